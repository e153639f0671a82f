#pragma once

#include "swf/SWFTag.h"

#include <QByteArray>

#include <cstdint>

// DefineBitsLossless (code 20, the 15-bit form) or DefineBitsLossless2 (code 36, the 8-bit and
// 32-bit forms, which carry alpha): a bitmap's zlib-compressed pixels, written as they are.
class clsSWFTagDefineBitsLossless : public SWFTag {
public:
    std::int32_t Ver() const { return Ver_; }
    // 20 for Ver 1, 36 for Ver 2, -1 otherwise.
    std::int32_t TagNum() const override;
    // Written as its low 16 bits, like Width and height.
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }
    // 3 colour-mapped, 4 15-bit RGB, 5 32-bit.
    std::int32_t Format() const { return Format_; }
    // Pixels.
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }

    // Bit count 8 gives format 3, 16 format 4 (Ver 1), 32 format 5; 8 and 32 give Ver 2. The data
    // is copied. Any other bit count leaves Ver and Format unchanged.
    void SetBitmap(const QByteArray& data, std::int32_t bitCount);

    // Always the long tag header.
    void Save() override;

private:
    std::int32_t Ver_ = 2;
    std::int32_t ID_ = 0;
    std::int32_t Format_ = 0;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
    QByteArray data_;
};
