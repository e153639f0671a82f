#pragma once

#include "core/PointTypes.h"
#include "model/symbols/PropertyObject.h"
#include "swf/FitShapeSource.h"

#include <array>
#include <cstdint>
#include <memory>

class clsSymbolData;
class clsVectorData;
class clsVectorData2;

// The settings of a vector symbol (type 6): its image, size, morph target, division, own free
// transformation by four corners and the stroke settings forced onto every line from SWF 8 on;
// with the output shapes the movie builder takes and the morph check.
class clsPropertyVector : public PropertyObject, public FitShapeSource {
public:
    std::int32_t eType() const;
    QString TypeText() const override;

    // The image; the free-transformed copy when blFreeTrans is on.
    const std::shared_ptr<clsVectorData>& inVector() const { return inVector_; }
    void inVector(std::shared_ptr<clsVectorData> value) { inVector_ = std::move(value); }

    // The morph target: another vector symbol or none. Any other symbol is stored as none.
    const std::shared_ptr<clsSymbolData>& MorphSymbol() const { return MorphSymbol_; }
    void MorphSymbol(std::shared_ptr<clsSymbolData> value);
    // The target's 1-based list position and its ID; 0 without a target.
    std::int32_t MorphIndex() const override;
    std::int32_t MorphID() const;

    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }
    std::optional<QSize> PixelSize() const override { return QSize(Width_, height_); }

    // False without a morph target, whatever is stored; the stored value is saved and copied.
    bool blDivide() const override { return MorphSymbol_ && blDivide_; }
    void blDivide(bool value) { blDivide_ = value; }
    bool blFreeTrans() const { return blFreeTrans_; }
    void blFreeTrans(bool value) { blFreeTrans_ = value; }
    // Corner i (0 upper left, 1 upper right, 2 lower right, 3 lower left), twips of the box.
    POINT FreeTransPoint(std::int32_t i) const { return corners_.at(static_cast<size_t>(i)); }
    void FreeTransPoint(std::int32_t i, POINT value) {
        corners_.at(static_cast<size_t>(i)) = value;
    }

    bool blLineOption() const override { return blLineOption_; }
    void blLineOption(bool value) { blLineOption_ = value; }
    bool blNoLineScale() const { return blNoLineScale_; }
    void blNoLineScale(bool value) { blNoLineScale_ = value; }
    bool blPixelHinting() const { return blPixelHinting_; }
    void blPixelHinting(bool value) { blPixelHinting_ = value; }
    // 0 round, 1 none, 2 square.
    std::int32_t CapStyle() const { return CapStyle_; }
    void CapStyle(std::int32_t value) { CapStyle_ = value; }
    // 0 round, 1 bevel, 2 miter.
    std::int32_t JoinStyle() const { return JoinStyle_; }
    void JoinStyle(std::int32_t value) { JoinStyle_ = value; }
    // 8.8 fixed point.
    std::int32_t MiterLimit() const { return MiterLimit_; }
    void MiterLimit(std::int32_t value) { MiterLimit_ = value; }

    // Output shapes: one sub-shape of the image alone; the whole image merged, its sub-shapes'
    // styles brought in as new styles (true) or gathered in one flat list (false). New objects;
    // the image is not changed.
    std::shared_ptr<clsVectorData2> SetPrmVector2(const clsVectorData2& sub) const;
    std::shared_ptr<clsVectorData2> inVector2(bool blNewStyles) const;
    // 0 when this image and the target's can morph into each other, else the first difference
    // found (1 to 9). A target without an image raises error 91.
    std::int32_t CheckMorph(const clsPropertyVector& target) const;

    // Writes the symbol preview movie. All four zero: the stage is the image's box; otherwise
    // the values are widened to the shape's bounds and make the stage.
    void PreView(std::int32_t& xMin, std::int32_t& xMax, std::int32_t& yMin, std::int32_t& yMax);

    // Reads the symbol's image from a stored path; on success sets the size and keeps the image
    // or, with blFreeTrans, its free-transformed copy (6, overflow, for a box of more twips than
    // 32 bits hold).
    bool LoadImage(const QString& storedPath);

    void CopyTo(PropertyObject& target) const override;
    // Copies into `target`, creating it when none.
    void CopyTo(std::shared_ptr<clsPropertyVector>& target) const;
    void CopyToLineOption(clsPropertyVector& target) const;
    // 16 cells; older rows end after cell 1 or cell 10.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

    // A button's hit area: one rectangle (x, y, w, h twips) filled with colour 0.
    void MakeRectShape(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) override;
    const SWFShapeSource* FirstSubShape() const override;

    // The folder PreView writes into (the run's preview folder).
    static void PreviewFolder(const QString& folder);
    static QString PreviewFolder();

private:
    bool lineOptionsInForce() const;
    std::shared_ptr<clsVectorData2> MergeWithNewStyles() const;
    std::shared_ptr<clsVectorData2> MergeFlat() const;

    std::shared_ptr<clsVectorData> inVector_;
    std::shared_ptr<clsSymbolData> MorphSymbol_;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
    bool blDivide_ = false;
    bool blFreeTrans_ = false;
    std::array<POINT, 4> corners_{};
    bool blLineOption_ = false;
    bool blNoLineScale_ = false;
    bool blPixelHinting_ = false;
    std::int32_t CapStyle_ = 0;
    std::int32_t JoinStyle_ = 0;
    std::int32_t MiterLimit_ = 1024;
};
