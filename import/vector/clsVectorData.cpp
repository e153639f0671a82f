/*
 * Builds freely transformed copies of imported vector images and writes the bitmap tags they keep.
 * GetFreeTransVector hands each sub-shape to GetFreeTransShape. That method first stores the box
 * and corners on the source shape. It then maps every pen move, edge anchor and control point, and
 * each fill's gradient or bitmap placement, through MapFreeTransPoint. MapFreeTransPoint reads
 * those stored corners, so it gives the running transformation's points only once
 * GetFreeTransShape has set them. Line styles and the bitmap list are shared with the source
 * rather than copied.
 */
#include "import/vector/clsVectorData.h"

#include "model/elements/FreeTransform.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/mdlSWFTag.h"

clsVectorData2::clsVectorData2()
    : records_(std::make_shared<clsSWFTShapeRecords>()),
      fills_(std::make_shared<SWFFillStyleList>()), lines_(std::make_shared<SWFLineStyleList>()) {}

// Passes this shape's stored W_, H_ and corners_ to the free function, so each call depends on the
// last GetFreeTransShape having stored them.
POINT clsVectorData2::MapFreeTransPoint(std::int32_t x, std::int32_t y, float* angle) const {
    return ::MapFreeTransPoint(W_, H_, corners_, x, y, angle);
}

namespace {

// A copy of the style with its gradient or bitmap placement carried through the mapping.
std::shared_ptr<SWFFillStyle> mappedFill(const clsVectorData2& shape,
                                         const std::shared_ptr<SWFFillStyle>& source) {
    // Styles of any other type are handed back shared and unmapped.
    const auto style = std::dynamic_pointer_cast<clsSWFTFillStyle>(source);
    if (!style)
        return source;
    auto copy = style->Copy();
    // Mode 0 is the solid fill, as AddSolidFill sets it; it has no placement to move, so the copy
    // returns as it is.
    if (copy->FillMode() == 0)
        return copy;
    // With blMatrix2 only the matrix's translation is mapped and its scale and skew stay.
    // Otherwise the gradient centre is mapped, and the turn reported at that point is added to the
    // gradient's angle.
    if (copy->blMatrix2()) {
        SWFMatrix m = copy->GradMatrix();
        const POINT t = shape.MapFreeTransPoint(m.TranslateX, m.TranslateY);
        m.TranslateX = t.x;
        m.TranslateY = t.y;
        copy->GradMatrix(m);
    } else {
        float angle = 0;
        const POINT c = shape.MapFreeTransPoint(copy->GradCenterX(), copy->GradCenterY(), &angle);
        copy->GradCenterX(c.x);
        copy->GradCenterY(c.y);
        copy->GradAngle(copy->GradAngle() + angle);
    }
    return copy;
}

} // namespace

std::shared_ptr<clsVectorData2> clsVectorData2::GetFreeTransShape(std::int32_t W, std::int32_t H,
                                                                  POINT UL, POINT UR, POINT LR,
                                                                  POINT LL) {
    // Must be stored before any mapping, because mappedFill and the edge loop below reach these
    // through MapFreeTransPoint.
    W_ = W;
    H_ = H;
    corners_ = {UL, UR, LR, LL};
    auto result = std::make_shared<clsVectorData2>();
    auto& fills = *result->fills_;
    fills.Reserve(fills_->Count());
    for (const auto& fill : *fills_)
        fills.Add(mappedFill(*this, fill));
    result->lines_ = lines_;

    auto& out = *result->records_;
    out.colShapeRecords().Reserve(records_->colShapeRecords().Count());
    // The edges are made in two blocks, each edge's pointer keeping its block: one allocation
    // where an image of many edges would take one per edge.
    std::size_t lines = 0;
    // The first pass counts the edges so each block is sized exactly: 3 straight edges and 2
    // curves give blocks of 3 and 2, filled in the same order by the second pass.
    std::size_t curves = 0;
    for (const auto& record : records_->colShapeRecords()) {
        lines += record->RecordType() == SWFShapeRecord::kStraightEdge;
        curves += record->RecordType() == SWFShapeRecord::kCurveEdge;
    }
    const auto lineBlock = std::make_shared<clsSWFTShapeStraightEdge[]>(lines);
    const auto curveBlock = std::make_shared<clsSWFTShapeCurveEdge[]>(curves);
    lines = 0;
    curves = 0;
    for (const auto& record : records_->colShapeRecords()) {
        switch (record->RecordType()) {
        case SWFShapeRecord::kStyleChange: {
            const auto& change = static_cast<const clsSWFTShapeStyleChange&>(*record);
            auto copy = change.Copy(0, 0);
            // The style index is 1-based into lines_; the records get half of that style's width,
            // and the width itself is not scaled.
            if (change.LineStyle() != 0)
                out.LineWidth(lines_->Item(change.LineStyle())->Width() / 2);
            // Only a record that moves the pen has a point to map; a record that only changes
            // styles is copied with its move untouched.
            if (change.StateMoveTo()) {
                const POINT p = MapFreeTransPoint(change.MoveX(), change.MoveY());
                copy->MoveX(p.x);
                copy->MoveY(p.y);
                out.SetXY(p.x, p.y);
            }
            out.colShapeRecords().Add(std::move(copy));
            break;
        }
        case SWFShapeRecord::kStraightEdge: {
            const auto& edge = static_cast<const clsSWFTShapeStraightEdge&>(*record);
            const POINT p = MapFreeTransPoint(edge.DrawX(), edge.DrawY());
            clsSWFTShapeStraightEdge& line = lineBlock[lines++];
            line.DrawX(p.x);
            line.DrawY(p.y);
            // The aliasing constructor makes each edge's pointer share ownership of the whole
            // block, so the block lives until the last of its edges is released.
            out.DrawLineTo(std::shared_ptr<clsSWFTShapeStraightEdge>(lineBlock, &line));
            break;
        }
        case SWFShapeRecord::kCurveEdge: {
            const auto& edge = static_cast<const clsSWFTShapeCurveEdge&>(*record);
            const POINT c = MapFreeTransPoint(edge.ControlX(), edge.ControlY());
            const POINT a = MapFreeTransPoint(edge.AnchorX(), edge.AnchorY());
            clsSWFTShapeCurveEdge& curve = curveBlock[curves++];
            curve.ControlX(c.x);
            curve.ControlY(c.y);
            curve.AnchorX(a.x);
            curve.AnchorY(a.y);
            out.DrawCurveTo(std::shared_ptr<clsSWFTShapeCurveEdge>(curveBlock, &curve));
            break;
        }
        default:
            break;
        }
    }
    // The version and the two stroke-scaling flags carry over unchanged.
    result->Ver_ = Ver_;
    result->nonScaling_ = nonScaling_;
    result->scaling_ = scaling_;
    return result;
}

void clsVectorBitmap::Save() {
    // The length counts the body plus the 2-byte character ID written next.
    mdlSWFTag::SetTagHeader(TagNum_, bufBitmap_.size() + 2, true);
    mdlSWFTag::SetBytes(2, ID_);
    // An empty body leaves a tag holding only its header and ID.
    if (!bufBitmap_.isEmpty())
        mdlSWFTag::SetByteArray(bufBitmap_);
}

clsVectorData::clsVectorData()
    : shapes_(std::make_shared<VectorShapeList>()), bitmaps_(std::make_shared<VectorBitmapList>()) {
}

std::shared_ptr<clsVectorData> clsVectorData::GetFreeTransVector(std::int32_t W, std::int32_t H,
                                                                 POINT UL, POINT UR, POINT LR,
                                                                 POINT LL) const {
    auto result = std::make_shared<clsVectorData>();
    // Both images then hold the same bitmap list, so a bitmap renumbered through one is renumbered
    // in the other.
    result->bitmaps_ = bitmaps_;
    result->shapes_->Reserve(shapes_->Count());
    for (const auto& shape : *shapes_)
        result->shapes_->Add(shape->GetFreeTransShape(W, H, UL, UR, LR, LL));
    return result;
}
