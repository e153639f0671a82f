#pragma once

#include "swf/SWFPlaceCounted.h"
#include "swf/SWFTag.h"

#include <cstdint>
#include <memory>

// CSMTextSettings (74): the anti-aliasing settings of a text (SWF 8).
class clsSWFTagCSMTextSettings : public SWFTag {
public:
    std::int32_t TagNum() const override { return 74; }
    void TextID(std::int32_t value) { TextID_ = value; }
    // The text's definition when it is written only once placed: the settings of a text left out
    // are left out too (a player rejects settings of a character the file does not define).
    void Text(std::weak_ptr<const SWFPlaceCounted> value) { Text_ = std::move(value); }
    // 1 advanced anti-aliasing, 0 normal.
    void UseFlashType(std::int32_t value) { UseFlashType_ = value; }
    void GridFit(std::int32_t value) { GridFit_ = value; }
    void Thickness(float value) { Thickness_ = value; }
    void Sharpness(float value) { Sharpness_ = value; }
    void Save() override;

private:
    std::int32_t TextID_ = 0;
    std::weak_ptr<const SWFPlaceCounted> Text_;
    std::int32_t UseFlashType_ = 0;
    std::int32_t GridFit_ = 0;
    float Thickness_ = 0;
    float Sharpness_ = 0;
};
