#pragma once

#include <cstdint>
#include <memory>

class clsSWFTFillStyle;

// One stroke style of a shape: width (twips), colour (red in the low byte, alpha in the high
// byte) and the SWF 8 stroke settings. Writes LINESTYLE (shape 3, morph -1) or LINESTYLE2 (shape
// 4, morph -2); given an end style, the morph form.
class clsSWFTLineStyle {
public:
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t Color() const { return Color_; }
    void Color(std::int32_t value) { Color_ = value; }
    // Caps: 0 round, 1 none, 2 square. Join: 0 round, 1 bevel, 2 miter.
    std::int32_t StartCapStyle() const { return StartCapStyle_; }
    void StartCapStyle(std::int32_t value) { StartCapStyle_ = value; }
    std::int32_t EndCapStyle() const { return EndCapStyle_; }
    void EndCapStyle(std::int32_t value) { EndCapStyle_ = value; }
    std::int32_t JoinStyle() const { return JoinStyle_; }
    void JoinStyle(std::int32_t value) { JoinStyle_ = value; }
    // 8.8 fixed point.
    std::int32_t MiterLimitFactor() const { return MiterLimitFactor_; }
    void MiterLimitFactor(std::int32_t value) { MiterLimitFactor_ = value; }
    // Paints the stroke instead of Color; shared, not owned.
    const std::shared_ptr<clsSWFTFillStyle>& inFillStyle() const { return inFillStyle_; }
    void inFillStyle(std::shared_ptr<clsSWFTFillStyle> value) { inFillStyle_ = std::move(value); }
    bool blPixelHintingFlag() const { return blPixelHintingFlag_; }
    void blPixelHintingFlag(bool value) { blPixelHintingFlag_ = value; }
    bool blNoClose() const { return blNoClose_; }
    void blNoClose(bool value) { blNoClose_ = value; }
    bool blNoHScaleFlag() const { return blNoHScaleFlag_; }
    void blNoHScaleFlag(bool value) { blNoHScaleFlag_ = value; }
    bool blNoVScaleFlag() const { return blNoVScaleFlag_; }
    void blNoVScaleFlag(bool value) { blNoVScaleFlag_ = value; }

    // A new style of width and colour (scaling, round caps and join).
    static std::shared_ptr<clsSWFTLineStyle> Create(std::int32_t width, std::int32_t color);
    // A new style with every SWF 8 setting.
    static std::shared_ptr<clsSWFTLineStyle>
    Create2(std::int32_t width, std::int32_t color, std::int32_t startCap, std::int32_t join,
            std::int32_t endCap, bool pixelHinting, bool noHScale, bool noVScale, bool noClose,
            std::int32_t miterLimit, std::shared_ptr<clsSWFTFillStyle> fill);

    // How far the stroke reaches beyond a point of its path (twips).
    std::int32_t GetLineWidth(std::int32_t ver) const;
    // Width, colour, no-close and the fill; with blAll also caps, join, miter limit and flags.
    std::shared_ptr<clsSWFTLineStyle> Copy(bool blAll) const;
    void Save(std::int32_t ver);
    // A morph: width, colour and fill of `end` pair with this style's; the rest is this style's.
    void Save(std::int32_t ver, const clsSWFTLineStyle& end);

private:
    void save(std::int32_t ver, const clsSWFTLineStyle* end) const;

    std::int32_t Width_ = 0;
    std::int32_t Color_ = 0;
    std::int32_t StartCapStyle_ = 0;
    std::int32_t EndCapStyle_ = 0;
    std::int32_t JoinStyle_ = 0;
    std::int32_t MiterLimitFactor_ = 256;
    std::shared_ptr<clsSWFTFillStyle> inFillStyle_;
    bool blPixelHintingFlag_ = false;
    bool blNoClose_ = false;
    bool blNoHScaleFlag_ = false;
    bool blNoVScaleFlag_ = false;
};

#include "core/vb/List.h"

using SWFLineStyleList = vb::List<std::shared_ptr<clsSWFTLineStyle>>;
