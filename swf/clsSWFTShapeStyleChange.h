#pragma once

#include "swf/SWFFillStyle.h"
#include "swf/SWFShapeRecord.h"
#include "swf/clsSWFTLineStyle.h"

#include <cstdint>
#include <memory>

class clsSWFTFillStyle;

// STYLECHANGERECORD: style selections (1-based into the styles in force, 0 = none), an absolute
// move-to point, and new style arrays that replace the styles in force from here on. Setting a
// value sets its state flag; nothing clears one.
class clsSWFTShapeStyleChange : public SWFShapeRecord {
public:
    clsSWFTShapeStyleChange();

    std::int32_t RecordType() const override { return kStyleChange; }
    bool hasNewStyles() const { return !colFillStyles_->IsEmpty() || !colLineStyles_->IsEmpty(); }
    std::int32_t FillStyle0() const { return FillStyle0_; }
    void FillStyle0(std::int32_t value);
    std::int32_t FillStyle1() const { return FillStyle1_; }
    void FillStyle1(std::int32_t value);
    std::int32_t LineStyle() const { return LineStyle_; }
    void LineStyle(std::int32_t value);
    bool StateFillStyle0() const { return StateFillStyle0_; }
    bool StateFillStyle1() const { return StateFillStyle1_; }
    bool StateLineStyle() const { return StateLineStyle_; }
    bool StateMoveTo() const { return StateMoveTo_; }
    std::int32_t MoveX() const { return MoveX_; }
    void MoveX(std::int32_t value);
    std::int32_t MoveY() const { return MoveY_; }
    void MoveY(std::int32_t value);
    // Shared with copies of this record.
    const std::shared_ptr<SWFFillStyleList>& colFillStyles() const { return colFillStyles_; }
    void colFillStyles(std::shared_ptr<SWFFillStyleList> value) {
        colFillStyles_ = std::move(value);
    }
    const std::shared_ptr<SWFLineStyleList>& colLineStyles() const { return colLineStyles_; }
    void colLineStyles(std::shared_ptr<SWFLineStyleList> value) {
        colLineStyles_ = std::move(value);
    }

    void AddNewFillStyle(std::shared_ptr<SWFFillStyle> style);
    void AddNewLineStyle(std::int32_t width, std::int32_t color);
    void AddNewLineStyle2(std::int32_t width, std::int32_t color, std::int32_t startCap,
                          std::int32_t join, std::int32_t endCap, bool pixelHinting, bool noHScale,
                          bool noVScale, bool noClose, std::int32_t miterLimit,
                          std::shared_ptr<clsSWFTFillStyle> fill);

    // A record sharing the new-style lists, with the move point and the given selections; a
    // selection other than 0 is shifted by fillNum (fills) or lineNum (line).
    std::shared_ptr<clsSWFTShapeStyleChange> Copy(std::int32_t fillNum, std::int32_t lineNum) const;
    // With new styles, first a record installing them (which changes the widths); then the
    // record itself. A move makes (sx, sy) the move point.
    void Save(std::int32_t& nFillBits, std::int32_t& nLineBits, std::int32_t& sx, std::int32_t& sy,
              std::int32_t ver) const;

private:
    std::int32_t FillStyle0_ = 0;
    std::int32_t FillStyle1_ = 0;
    std::int32_t LineStyle_ = 0;
    bool StateFillStyle0_ = false;
    bool StateFillStyle1_ = false;
    bool StateLineStyle_ = false;
    bool StateMoveTo_ = false;
    std::int32_t MoveX_ = 0;
    std::int32_t MoveY_ = 0;
    std::shared_ptr<SWFFillStyleList> colFillStyles_;
    std::shared_ptr<SWFLineStyleList> colLineStyles_;
};
