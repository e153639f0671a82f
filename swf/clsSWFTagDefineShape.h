#pragma once

#include "swf/SWFFillStyle.h"
#include "swf/SWFPlaceCounted.h"
#include "swf/SWFTag.h"
#include "swf/clsSWFTLineStyle.h"

#include <cstdint>
#include <memory>

class clsSWFTFillStyle;
class clsSWFTShapeRecords;

// Every shape definition: DefineShape 1 to 4 (Ver 1..4) and DefineMorphShape 1 and 2 (Ver -1,
// -2). A morph pairs the start styles and records with the end ones by position. Written only
// when something placed it (PlaceCnt).
class clsSWFTagDefineShape : public SWFTag, public SWFPlaceCounted {
public:
    clsSWFTagDefineShape();

    std::int32_t Ver() const { return Ver_; }
    void Ver(std::int32_t value) { Ver_ = value; }
    std::int32_t PlaceCnt() const override { return PlaceCnt_; }
    void PlaceCnt(std::int32_t count) override { PlaceCnt_ = count; }
    const std::shared_ptr<clsSWFTShapeRecords>& ShapeRecords() const { return ShapeRecords_; }
    void ShapeRecords(std::shared_ptr<clsSWFTShapeRecords> value) {
        ShapeRecords_ = std::move(value);
    }
    void ShapeRecords2(std::shared_ptr<clsSWFTShapeRecords> value) {
        ShapeRecords2_ = std::move(value);
    }
    const std::shared_ptr<SWFFillStyleList>& colFillStyles() const { return colFillStyles_; }
    void colFillStyles(std::shared_ptr<SWFFillStyleList> value) {
        colFillStyles_ = std::move(value);
    }
    void colFillStyles2(std::shared_ptr<SWFFillStyleList> value) {
        colFillStyles2_ = std::move(value);
    }
    const std::shared_ptr<SWFLineStyleList>& colLineStyles() const { return colLineStyles_; }
    void colLineStyles(std::shared_ptr<SWFLineStyleList> value) {
        colLineStyles_ = std::move(value);
    }
    void colLineStyles2(std::shared_ptr<SWFLineStyleList> value) {
        colLineStyles2_ = std::move(value);
    }
    bool blUsesNonScalingStrokes() const { return blUsesNonScalingStrokes_; }
    void blUsesNonScalingStrokes(bool value) { blUsesNonScalingStrokes_ = value; }
    bool blUsesScalingStrokes() const { return blUsesScalingStrokes_; }
    void blUsesScalingStrokes(bool value) { blUsesScalingStrokes_ = value; }
    // 2, 22, 32, 83 for versions 1..4; 46 and 84 for -1 and -2; -1 otherwise.
    std::int32_t TagNum() const override;
    std::int32_t ID() const { return ID_; }
    void ID(std::int32_t value) { ID_ = value; }

    // Each gives the new style's 1-based index.
    std::int32_t AddNewFillStyle(std::shared_ptr<SWFFillStyle> style);
    // Sets blUsesScalingStrokes.
    std::int32_t AddNewLineStyle(std::int32_t width, std::int32_t color);
    // Sets blUsesNonScalingStrokes when both no-scale flags are set, else blUsesScalingStrokes.
    std::int32_t AddNewLineStyle2(std::int32_t width, std::int32_t color, std::int32_t startCap,
                                  std::int32_t join, std::int32_t endCap, bool pixelHinting,
                                  bool noHScale, bool noVScale, bool noClose,
                                  std::int32_t miterLimit, std::shared_ptr<clsSWFTFillStyle> fill);
    // A clipped bitmap fill of the bitmap with that ID (clsSWFTFillStyleBitmap).
    std::int32_t AddBitmapFill(std::int32_t bitmapID, std::int32_t width, std::int32_t height);

    // Nothing while PlaceCnt is 0.
    void Save() override;

private:
    std::int32_t Ver_ = 3;
    std::int32_t PlaceCnt_ = 0;
    bool blUsesNonScalingStrokes_ = false;
    bool blUsesScalingStrokes_ = false;
    std::int32_t ID_ = 0;
    std::shared_ptr<SWFFillStyleList> colFillStyles_;
    std::shared_ptr<SWFLineStyleList> colLineStyles_;
    std::shared_ptr<SWFFillStyleList> colFillStyles2_;
    std::shared_ptr<SWFLineStyleList> colLineStyles2_;
    std::shared_ptr<clsSWFTShapeRecords> ShapeRecords_;
    std::shared_ptr<clsSWFTShapeRecords> ShapeRecords2_;
};
