/*
 * Builds a shape's record list as the pen moves and draws, keeping the pen position and two boxes:
 * one grown by LineWidth_ around each point and one of the bare points. Moves and style choices
 * collect in the last record when it is a style change, and a new one starts after any edge.
 * EdgePieces and save both walk the list from pen (0, 0), one entry per record, so counts taken by
 * one line up with the records the other writes.
 */
#include "swf/clsSWFTShapeRecords.h"

#include "core/vb/VbError.h"
#include "core/vb/wrap.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

void clsSWFTShapeRecords::GetCurrentXY(float& x, float& y) const {
    x = static_cast<float>(CurrentX_);
    y = static_cast<float>(CurrentY_);
}

std::int32_t clsSWFTShapeRecords::BoundsWidth() const {
    // Returns the width of the stroke-padded box; BoundsEWidth and BoundsEHeight give the box of
    // the points alone.
    return vb::SubWrap(XMax_, XMin_);
}
std::int32_t clsSWFTShapeRecords::BoundsHeight() const {
    return vb::SubWrap(YMax_, YMin_);
}
std::int32_t clsSWFTShapeRecords::BoundsEWidth() const {
    return vb::SubWrap(right_, left_);
}
std::int32_t clsSWFTShapeRecords::BoundsEHeight() const {
    return vb::SubWrap(bottom_, top_);
}

void clsSWFTShapeRecords::SetXY(std::int32_t x, std::int32_t y) {
    CurrentX_ = x;
    CurrentY_ = y;
    // Each point extends the padded box by LineWidth_ on every side: a point at (100, 50) with
    // LineWidth_ 10 reaches out to 90..110 and 40..60.
    XMin_ = std::min(XMin_, vb::SubWrap(x, LineWidth_));
    XMax_ = std::max(XMax_, vb::AddWrap(x, LineWidth_));
    YMin_ = std::min(YMin_, vb::SubWrap(y, LineWidth_));
    YMax_ = std::max(YMax_, vb::AddWrap(y, LineWidth_));
    left_ = std::min(left_, x);
    right_ = std::max(right_, x);
    top_ = std::min(top_, y);
    bottom_ = std::max(bottom_, y);
}

clsSWFTShapeStyleChange& clsSWFTShapeRecords::trailingStyleChange() {
    // The list is 1-based, so item Count() is the last record.
    if (!colShapeRecords_.IsEmpty()) {
        const auto& last = colShapeRecords_(colShapeRecords_.Count());
        if (last->RecordType() == SWFShapeRecord::kStyleChange)
            return static_cast<clsSWFTShapeStyleChange&>(*last);
    }
    // After an edge, or on an empty list, a new style change starts, so style and move calls made
    // between two edges share one record.
    auto record = std::make_shared<clsSWFTShapeStyleChange>();
    colShapeRecords_.Add(record);
    return *record;
}

void clsSWFTShapeRecords::AddNewFillStyle(std::shared_ptr<SWFFillStyle> style) {
    trailingStyleChange().AddNewFillStyle(std::move(style));
}

void clsSWFTShapeRecords::AddNewLineStyle(std::int32_t width, std::int32_t color) {
    trailingStyleChange().AddNewLineStyle(width, color);
}

void clsSWFTShapeRecords::AddNewLineStyle2(std::int32_t width, std::int32_t color,
                                           std::int32_t startCap, std::int32_t join,
                                           std::int32_t endCap, bool pixelHinting, bool noHScale,
                                           bool noVScale, bool noClose, std::int32_t miterLimit,
                                           std::shared_ptr<clsSWFTFillStyle> fill) {
    trailingStyleChange().AddNewLineStyle2(width, color, startCap, join, endCap, pixelHinting,
                                           noHScale, noVScale, noClose, miterLimit,
                                           std::move(fill));
}

void clsSWFTShapeRecords::SetFill1(std::int32_t index) {
    trailingStyleChange().FillStyle1(index);
    FillStyle1_ = index;
}

void clsSWFTShapeRecords::SetFill0(std::int32_t index) {
    trailingStyleChange().FillStyle0(index);
    FillStyle0_ = index;
}

void clsSWFTShapeRecords::SetLine(std::int32_t index) {
    trailingStyleChange().LineStyle(index);
    LineStyle_ = index;
}

void clsSWFTShapeRecords::AddRecordCollection(const SWFShapeRecordList& records, std::int32_t xmin,
                                              std::int32_t ymin, std::int32_t xmax,
                                              std::int32_t ymax) {
    if (colShapeRecords_.IsEmpty()) {
        colShapeRecords_ = records;
        return;
    }
    std::int32_t first = 1;
    const auto& last = colShapeRecords_(colShapeRecords_.Count());
    // When this list ends in a style change, the incoming opening style change is merged into it.
    // Only its move is taken over, and copying starts from the second record.
    if (last->RecordType() == SWFShapeRecord::kStyleChange) {
        const auto& opening = records(1);
        // The incoming list must open with a style change here; otherwise a type-mismatch error is
        // raised.
        if (opening->RecordType() != SWFShapeRecord::kStyleChange)
            vb::raise(vb::err::TypeMismatch, QStringLiteral("AddRecordCollection"));
        const auto& move = static_cast<const clsSWFTShapeStyleChange&>(*opening);
        auto& target = static_cast<clsSWFTShapeStyleChange&>(*last);
        target.MoveX(move.MoveX());
        target.MoveY(move.MoveY());
        first = 2;
    }
    for (std::int32_t i = first; i <= records.Count(); ++i)
        colShapeRecords_.Add(records(i));
    // The given bounds replace the current ones rather than widening them.
    XMin_ = xmin;
    YMin_ = ymin;
    XMax_ = xmax;
    YMax_ = ymax;
}

void clsSWFTShapeRecords::MovePen(std::int32_t dx, std::int32_t dy) {
    // Moves relative to the pen. MovePenTo puts the absolute position in the trailing style change
    // and also widens the bounds.
    MovePenTo(vb::AddWrap(CurrentX_, dx), vb::AddWrap(CurrentY_, dy));
}

void clsSWFTShapeRecords::MovePenTo(std::int32_t x, std::int32_t y) {
    auto& record = trailingStyleChange();
    record.MoveX(x);
    record.MoveY(y);
    SetXY(x, y);
}

void clsSWFTShapeRecords::DrawLine(std::int32_t dx, std::int32_t dy) {
    DrawLineTo(vb::AddWrap(CurrentX_, dx), vb::AddWrap(CurrentY_, dy));
}

void clsSWFTShapeRecords::DrawLineTo(std::int32_t x, std::int32_t y) {
    auto edge = std::make_shared<clsSWFTShapeStraightEdge>();
    edge->DrawX(x);
    edge->DrawY(y);
    DrawLineTo(std::move(edge));
}

void clsSWFTShapeRecords::DrawLineTo(std::shared_ptr<clsSWFTShapeStraightEdge> edge) {
    // The end point is read before the edge is moved into the list, since edge is empty afterward.
    const std::int32_t x = edge->DrawX();
    const std::int32_t y = edge->DrawY();
    colShapeRecords_.Add(std::move(edge));
    SetXY(x, y);
}

void clsSWFTShapeRecords::DrawCurve(std::int32_t cdx, std::int32_t cdy, std::int32_t adx,
                                    std::int32_t ady) {
    // The control point is relative to the pen and the anchor is relative to the control point:
    // pen (100, 100) with (10, 0, 10, 20) gives control (110, 100) and anchor (120, 120).
    const std::int32_t cx = vb::AddWrap(CurrentX_, cdx);
    const std::int32_t cy = vb::AddWrap(CurrentY_, cdy);
    DrawCurveTo(cx, cy, vb::AddWrap(cx, adx), vb::AddWrap(cy, ady));
}

void clsSWFTShapeRecords::DrawCurveTo(std::int32_t cx, std::int32_t cy, std::int32_t ax,
                                      std::int32_t ay) {
    auto edge = std::make_shared<clsSWFTShapeCurveEdge>();
    edge->ControlX(cx);
    edge->ControlY(cy);
    edge->AnchorX(ax);
    edge->AnchorY(ay);
    DrawCurveTo(std::move(edge));
}

void clsSWFTShapeRecords::DrawCurveTo(std::shared_ptr<clsSWFTShapeCurveEdge> edge) {
    // SetXY runs for the control point too, so the bounds cover it, and it runs last for the
    // anchor so the pen ends there. The edge joins the list only after both reads.
    SetXY(edge->ControlX(), edge->ControlY());
    SetXY(edge->AnchorX(), edge->AnchorY());
    colShapeRecords_.Add(std::move(edge));
}

void clsSWFTShapeRecords::GetBounds(std::int32_t& xmin, std::int32_t& ymin, std::int32_t& xmax,
                                    std::int32_t& ymax) const {
    xmin = XMin_;
    ymin = YMin_;
    xmax = XMax_;
    ymax = YMax_;
}

void clsSWFTShapeRecords::GetEdgeBounds(std::int32_t& left, std::int32_t& top, std::int32_t& right,
                                        std::int32_t& bottom) const {
    left = left_;
    top = top_;
    right = right_;
    bottom = bottom_;
}

std::vector<std::int32_t> clsSWFTShapeRecords::EdgePieces() const {
    std::vector<std::int32_t> pieces;
    // The walk starts at (0, 0), as save does, so the counts here match those save computes.
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    for (const auto& record : colShapeRecords_) {
        if (record->RecordType() == SWFShapeRecord::kStyleChange) {
            const auto& change = static_cast<const clsSWFTShapeStyleChange&>(*record);
            if (change.StateMoveTo()) {
                sx = change.MoveX();
                sy = change.MoveY();
            }
            // Style changes get 1, so the vector holds one entry per record and its indexes line
            // up with save.
            pieces.push_back(1);
            continue;
        }
        const auto& edge = static_cast<const SWFShapeEdge&>(*record);
        pieces.push_back(edge.Pieces(sx, sy));
        if (record->RecordType() == SWFShapeRecord::kStraightEdge) {
            const auto& line = static_cast<const clsSWFTShapeStraightEdge&>(*record);
            sx = line.DrawX();
            sy = line.DrawY();
        } else {
            const auto& curve = static_cast<const clsSWFTShapeCurveEdge&>(*record);
            sx = curve.AnchorX();
            sy = curve.AnchorY();
        }
    }
    return pieces;
}

void clsSWFTShapeRecords::Save(std::int32_t numFillBits, std::int32_t numLineBits,
                               std::int32_t ver) const {
    Save(numFillBits, numLineBits, ver, {});
}

void clsSWFTShapeRecords::Save(std::int32_t numFillBits, std::int32_t numLineBits, std::int32_t ver,
                               const std::vector<std::int32_t>& pieces) const {
    save(numFillBits, numLineBits, ver, pieces, false);
}

void clsSWFTShapeRecords::SaveEndEdges(std::int32_t ver,
                                       const std::vector<std::int32_t>& pieces) const {
    save(0, 0, ver, pieces, true);
}

void clsSWFTShapeRecords::save(std::int32_t numFillBits, std::int32_t numLineBits, std::int32_t ver,
                               const std::vector<std::int32_t>& pieces, bool movesOnly) const {
    mdlSWFTag::SetBits(4, numFillBits);
    mdlSWFTag::SetBits(4, numLineBits);
    // Given counts are used only when there is one per record; otherwise each edge takes its own.
    const bool given = pieces.size() == static_cast<size_t>(colShapeRecords_.Count());
    std::int32_t sx = 0;
    std::int32_t sy = 0;
    size_t index = 0;
    for (const auto& record : colShapeRecords_) {
        if (record->RecordType() == SWFShapeRecord::kStyleChange) {
            const auto& change = static_cast<const clsSWFTShapeStyleChange&>(*record);
            if (!movesOnly) {
                change.Save(numFillBits, numLineBits, sx, sy, ver);
            } else if (change.StateMoveTo()) {
                clsSWFTShapeStyleChange move;
                move.MoveX(change.MoveX());
                move.MoveY(change.MoveY());
                move.Save(numFillBits, numLineBits, sx, sy, ver);
            }
        } else {
            const auto& edge = static_cast<const SWFShapeEdge&>(*record);
            const std::int32_t own = edge.Pieces(sx, sy);
            // An edge is split at least as finely as it needs itself, and more when the given
            // count is higher. For a curve, a count that is not a power of two is rounded up to
            // the next one by the split depth.
            edge.Save(sx, sy, given ? std::max(own, pieces[index]) : own);
        }
        // The index advances on every record, style changes included, matching EdgePieces.
        ++index;
    }
    // Six zero bits form the end record: type flag 0 and all five style-change flags clear.
    mdlSWFTag::SetBits(6, 0);
}
