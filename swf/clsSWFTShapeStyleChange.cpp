/*
 * Builds and writes STYLECHANGERECORDs. Each setter stores a value and raises its state flag, and
 * Save reads those flags to choose which fields to write. New fill and line styles go into lists
 * that Save installs in a record of their own before the record proper. Copy makes a record for an
 * appended list, sharing those lists and shifting the selections. Save passes the new bit widths
 * and the move point back through its reference arguments, so later records written by the caller
 * use them.
 */
#include "swf/clsSWFTShapeStyleChange.h"

#include "swf/clsSWFTFillStyle.h"
#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"

// Both lists are made here so hasNewStyles and Save have lists to read on a fresh record.
clsSWFTShapeStyleChange::clsSWFTShapeStyleChange()
    : colFillStyles_(std::make_shared<SWFFillStyleList>()),
      colLineStyles_(std::make_shared<SWFLineStyleList>()) {}

void clsSWFTShapeStyleChange::FillStyle0(std::int32_t value) {
    FillStyle0_ = value;
    StateFillStyle0_ = true;
}

void clsSWFTShapeStyleChange::FillStyle1(std::int32_t value) {
    FillStyle1_ = value;
    StateFillStyle1_ = true;
}

void clsSWFTShapeStyleChange::LineStyle(std::int32_t value) {
    LineStyle_ = value;
    StateLineStyle_ = true;
}

void clsSWFTShapeStyleChange::MoveX(std::int32_t value) {
    MoveX_ = value;
    StateMoveTo_ = true;
}

void clsSWFTShapeStyleChange::MoveY(std::int32_t value) {
    MoveY_ = value;
    StateMoveTo_ = true;
}

void clsSWFTShapeStyleChange::AddNewFillStyle(std::shared_ptr<SWFFillStyle> style) {
    colFillStyles_->Add(std::move(style));
}

void clsSWFTShapeStyleChange::AddNewLineStyle(std::int32_t width, std::int32_t color) {
    colLineStyles_->Add(clsSWFTLineStyle::Create(width, color));
}

void clsSWFTShapeStyleChange::AddNewLineStyle2(std::int32_t width, std::int32_t color,
                                               std::int32_t startCap, std::int32_t join,
                                               std::int32_t endCap, bool pixelHinting,
                                               bool noHScale, bool noVScale, bool noClose,
                                               std::int32_t miterLimit,
                                               std::shared_ptr<clsSWFTFillStyle> fill) {
    colLineStyles_->Add(clsSWFTLineStyle::Create2(width, color, startCap, join, endCap,
                                                  pixelHinting, noHScale, noVScale, noClose,
                                                  miterLimit, std::move(fill)));
}

std::shared_ptr<clsSWFTShapeStyleChange> clsSWFTShapeStyleChange::Copy(std::int32_t fillNum,
                                                                       std::int32_t lineNum) const {
    auto copy = std::make_shared<clsSWFTShapeStyleChange>();
    // Only the pointers are copied: a style added through this record or a copy is seen by both.
    copy->colFillStyles_ = colFillStyles_;
    copy->colLineStyles_ = colLineStyles_;
    // Both coordinates are copied together, since MoveX and MoveY each raise the one move flag.
    if (StateMoveTo_) {
        copy->MoveX(MoveX_);
        copy->MoveY(MoveY_);
    }
    // 0 selects no style and stays 0; any other index is shifted past the styles of earlier lists,
    // so fill 2 with fillNum 3 becomes 5.
    auto shift = [](std::int32_t index, std::int32_t by) { return index == 0 ? 0 : index + by; };
    if (StateFillStyle0_)
        copy->FillStyle0(shift(FillStyle0_, fillNum));
    if (StateFillStyle1_)
        copy->FillStyle1(shift(FillStyle1_, fillNum));
    if (StateLineStyle_)
        copy->LineStyle(shift(LineStyle_, lineNum));
    return copy;
}

void clsSWFTShapeStyleChange::Save(std::int32_t& nFillBits, std::int32_t& nLineBits,
                                   std::int32_t& sx, std::int32_t& sy, std::int32_t ver) const {
    using namespace mdlSWFTag;
    if (hasNewStyles()) {
        // A record that only installs the new arrays: all three selections set to 0 at the
        // widths in force before it (a width of 0 holds no bits).
        SetBits(6, 0x1E); // TypeFlag 0, StateNewStyles, line, fill 1, fill 0, no move
        // The order fill 0, fill 1, line matches the selection fields of the record proper below.
        for (const std::int32_t width : {nFillBits, nFillBits, nLineBits})
            if (width > 0)
                SetBits(width, 0);
        SetStyleArray(*colFillStyles_, ver);
        SetStyleArray(*colLineStyles_, ver);
        // The new widths come from the counts of the new arrays; an empty array still gets a width
        // of 1.
        nFillBits = colFillStyles_->IsEmpty() ? 1 : GetBitLength(colFillStyles_->Count(), true);
        nLineBits = colLineStyles_->IsEmpty() ? 1 : GetBitLength(colLineStyles_->Count(), true);
        // NumFillBits and NumLineBits close the new-styles part, and the updated widths reach the
        // caller for every later record.
        SetBits(4, nFillBits);
        SetBits(4, nLineBits);
    }
    // A record with no flag set is the end of the shape: one that selects nothing is left out.
    if (!StateLineStyle_ && !StateFillStyle1_ && !StateFillStyle0_ && !StateMoveTo_)
        return;
    SetBits(2, 0); // TypeFlag, StateNewStyles
    SetBits(1, StateLineStyle_ ? 1 : 0);
    SetBits(1, StateFillStyle1_ ? 1 : 0);
    SetBits(1, StateFillStyle0_ ? 1 : 0);
    SetBits(1, StateMoveTo_ ? 1 : 0);
    if (StateMoveTo_) {
        // A signed width wide enough for both coordinates, stored in the 5-bit MoveBits field.
        const std::int32_t bits =
            MaxValue(GetBitLength(MoveX_, false), GetBitLength(MoveY_, false));
        SetBits(5, bits);
        SetBits(bits, MoveX_);
        SetBits(bits, MoveY_);
        // The pen jumps to the absolute move point, so the next edge's deltas are measured from
        // there.
        sx = MoveX_;
        sy = MoveY_;
    }
    // Selections use the widths in force, which are the ones just installed when this record
    // carried new styles.
    if (StateFillStyle0_)
        SetBits(nFillBits, FillStyle0_);
    if (StateFillStyle1_)
        SetBits(nFillBits, FillStyle1_);
    if (StateLineStyle_)
        SetBits(nLineBits, LineStyle_);
}
