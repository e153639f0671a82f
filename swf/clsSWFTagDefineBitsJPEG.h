#pragma once

#include "swf/SWFTag.h"

#include <QByteArray>

#include <cstdint>

// DefineBitsJPEG2 (code 21) or, once an alpha plane is given, DefineBitsJPEG3 (code 35): a whole
// JPEG stream behind the FF D9 FF D8 prefix, and the zlib-compressed alpha plane.
class clsSWFTagDefineBitsJPEG : public SWFTag {
public:
    std::int32_t Ver() const { return Ver_; }
    // 21 for Ver 2, 35 for Ver 3, -1 otherwise.
    std::int32_t TagNum() const override;
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }
    // The bytes of a JPEG file, copied.
    void bufJpeg(const QByteArray& bytes) { jpeg_ = bytes; }
    // One opacity byte per pixel, rows top to bottom: compressed into the tag, which becomes a
    // DefineBitsJPEG3. When zlib fails the tag is left as it was and the error is raised
    // (number mdlSWFTag::kError, source "bufAlpha", zlib's code in the description).
    void bufAlpha(const QByteArray& bytes);

    // Always the long tag header.
    void Save() override;

private:
    std::int32_t Ver_ = 2;
    std::int32_t ID_ = 0;
    QByteArray jpeg_;
    QByteArray alpha_;
};
