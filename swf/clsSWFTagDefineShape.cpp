/*
 * Builds and writes every shape definition tag from style lists and shape records filled through
 * the Add methods. Plain shapes write their bounds (plus edge bounds and stroke flags for version
 * 4), the fill and line style arrays, and the records, with index bit widths taken from the style
 * counts. Morphs write start and end bounds, a 4-byte offset placeholder, the paired style arrays,
 * the start records, then patch the offset to where the end edges begin. Adding a line style
 * records whether scaling or non-scaling strokes are in use, which versions 4 and -2 write as
 * flags.
 */
#include "swf/clsSWFTagDefineShape.h"

#include "core/TwipsField.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTFillStyleBitmap.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"

#include <algorithm>

namespace {

// The bounds of a list, or an empty RECT for a list that has received no point (its bounds
// still hold their starting extremes, which no RECT can carry). A stroke around points at the
// end of what a movie holds reaches past it: its bounds stop there.
void setBounds(std::int32_t xmin, std::int32_t ymin, std::int32_t xmax, std::int32_t ymax) {
    using TwipsField::Clamp;
    if (xmin > xmax || ymin > ymax)
        mdlSWFTag::SetRect(0, 0, 0, 0);
    else
        mdlSWFTag::SetRect(Clamp(xmin), Clamp(xmax), Clamp(ymin), Clamp(ymax));
}

// The records' own stored extremes give the shape bounds.
void setShapeBounds(const clsSWFTShapeRecords& records) {
    setBounds(records.XMin(), records.YMin(), records.XMax(), records.YMax());
}

void setEdgeBounds(const clsSWFTShapeRecords& records) {
    // The four outputs start at 0 before GetEdgeBounds fills them.
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    records.GetEdgeBounds(left, top, right, bottom);
    setBounds(left, top, right, bottom);
}

// The byte of 6 reserved bits and the two stroke flags, from the next byte boundary.
void setStrokeFlags(bool nonScaling, bool scaling) {
    mdlSWFTag::AlignByte(true);
    // Bit 1 marks non-scaling strokes and bit 0 scaling strokes; a shape with both writes 3.
    mdlSWFTag::SetBytes(1, (nonScaling ? 2 : 0) | (scaling ? 1 : 0));
}

std::int32_t widthFor(std::int32_t count) {
    // Style indices run from 1 to Count, so the width is that of the count itself; an empty list
    // still takes 1 bit.
    return count == 0 ? 1 : mdlSWFTag::GetBitLength(count, true);
}

} // namespace

// Starts with empty start-half lists and records; the end-half members stay null until set, and
// Save then reuses the start half for them.
clsSWFTagDefineShape::clsSWFTagDefineShape()
    : colFillStyles_(std::make_shared<SWFFillStyleList>()),
      colLineStyles_(std::make_shared<SWFLineStyleList>()),
      ShapeRecords_(std::make_shared<clsSWFTShapeRecords>()) {}

std::int32_t clsSWFTagDefineShape::TagNum() const {
    switch (Ver_) {
    case 1:
        return 2;
    case 2:
        return 22;
    case 3:
        return 32;
    case 4:
        return 83;
    case -1:
        return 46;
    case -2:
        return 84;
    default:
        return -1;
    }
}

std::int32_t clsSWFTagDefineShape::AddNewFillStyle(std::shared_ptr<SWFFillStyle> style) {
    colFillStyles_->Add(std::move(style));
    // The index is the count after adding, so the first style is 1.
    return colFillStyles_->Count();
}

std::int32_t clsSWFTagDefineShape::AddNewLineStyle(std::int32_t width, std::int32_t color) {
    colLineStyles_->Add(clsSWFTLineStyle::Create(width, color));
    blUsesScalingStrokes_ = true;
    return colLineStyles_->Count();
}

std::int32_t clsSWFTagDefineShape::AddNewLineStyle2(std::int32_t width, std::int32_t color,
                                                    std::int32_t startCap, std::int32_t join,
                                                    std::int32_t endCap, bool pixelHinting,
                                                    bool noHScale, bool noVScale, bool noClose,
                                                    std::int32_t miterLimit,
                                                    std::shared_ptr<clsSWFTFillStyle> fill) {
    colLineStyles_->Add(clsSWFTLineStyle::Create2(width, color, startCap, join, endCap,
                                                  pixelHinting, noHScale, noVScale, noClose,
                                                  miterLimit, std::move(fill)));
    // Only a stroke with both no-scale flags counts as non-scaling; one that scales in a single
    // direction counts as scaling.
    if (noHScale && noVScale)
        blUsesNonScalingStrokes_ = true;
    else
        blUsesScalingStrokes_ = true;
    return colLineStyles_->Count();
}

std::int32_t clsSWFTagDefineShape::AddBitmapFill(std::int32_t bitmapID, std::int32_t width,
                                                 std::int32_t height) {
    // Width and height are stored on the style for its own writer.
    auto style = std::make_shared<clsSWFTFillStyleBitmap>();
    style->BitmapID(bitmapID);
    style->Width(width);
    style->height(height);
    return AddNewFillStyle(style);
}

void clsSWFTagDefineShape::Save() {
    using namespace mdlSWFTag;
    // An unplaced shape writes nothing, not even a tag header.
    if (PlaceCnt_ == 0)
        return;
    const bool morph = Ver_ < 0;
    // A morph without its end half morphs into itself.
    const auto& end = ShapeRecords2_ ? ShapeRecords2_ : ShapeRecords_;
    const auto& endFills = colFillStyles2_ ? colFillStyles2_ : colFillStyles_;
    const auto& endLines = colLineStyles2_ ? colLineStyles2_ : colLineStyles_;

    const std::int32_t body = StartLongTag(TagNum());
    SetBytes(2, ID_);
    setShapeBounds(*ShapeRecords_);
    // Position of the morph's 4-byte end-edges offset; unused for plain shapes.
    std::int32_t offsetField = 0;
    if (morph) {
        setShapeBounds(*end);
        if (Ver_ == -2) {
            setEdgeBounds(*ShapeRecords_);
            setEdgeBounds(*end);
            setStrokeFlags(blUsesNonScalingStrokes_, blUsesScalingStrokes_);
        }
        // Placeholder for the offset to the end edges, patched once their position is known.
        SetBytes(4, 0);
        offsetField = BytePos - 4;
        SetMorphStyleArray(*colFillStyles_, *endFills, Ver_);
        SetMorphStyleArray(*colLineStyles_, *endLines, Ver_);
    } else {
        if (Ver_ == 4) {
            setEdgeBounds(*ShapeRecords_);
            setStrokeFlags(blUsesNonScalingStrokes_, blUsesScalingStrokes_);
        }
        SetStyleArray(*colFillStyles_, Ver_);
        SetStyleArray(*colLineStyles_, Ver_);
    }
    // Widths come from the start lists only; the end edges are written without them.
    const std::int32_t fillBits = widthFor(colFillStyles_->Count());
    const std::int32_t lineBits = widthFor(colLineStyles_->Count());
    if (!morph) {
        AlignByte(true);
        ShapeRecords_->Save(fillBits, lineBits, Ver_);
    } else {
        // Long edges are cut into pieces; paired edges of the two halves are cut alike so the
        // halves keep pairing record for record.
        std::vector<std::int32_t> pieces = ShapeRecords_->EdgePieces();
        const std::vector<std::int32_t> endPieces = end->EdgePieces();
        // When the halves have different edge counts nothing is merged and the start half's own
        // cuts are used.
        if (pieces.size() == endPieces.size())
            for (size_t i = 0; i < pieces.size(); ++i)
                pieces[i] = std::max(pieces[i], endPieces[i]);
        AlignByte(true);
        ShapeRecords_->Save(fillBits, lineBits, Ver_, pieces);
        AlignByte(true);
        // The offset counts from the byte after the field: a field at 100 and end edges starting
        // at 180 give 76.
        const auto offset = static_cast<std::uint32_t>(BytePos - (offsetField + 4));
        // Patched low byte first into the reserved field.
        for (int i = 0; i < 4; ++i)
            SWFBuffer[offsetField + i] = static_cast<char>(offset >> (8 * i));
        // The end edges are cut with the same pieces as the start records, so the halves keep
        // pairing.
        end->SaveEndEdges(Ver_, pieces);
    }
    FinishLongTag(body);
}
