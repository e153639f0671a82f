/*
 * Implements the vector symbol's property. It turns the image, a list of sub-shapes, into single
 * SWF shapes, checks that two images can morph, writes the preview movie, loads the image, and
 * copies, saves and loads the settings as CSV. Replay copies each style change record with the
 * fill and line offsets given, shares edge records, and moves the output's pen so its bounds
 * enclose every point widened by the current stroke. MergeWithNewStyles attaches each sub-shape's
 * styles as new styles on its first style change. MergeFlat gathers all styles in one list. When
 * line options are in force, every line style is copied with the symbol's stroke settings and the
 * version becomes 4.
 */
#include "import/vector/clsPropertyVector.h"

#include "core/StageSize.h"
#include "core/StoredPath.h"
#include "core/TwipsField.h"
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTShapeCurveEdge.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

namespace {

// A function-local static exists on first use, whatever the order of static initialisation.
// PreviewFolder(folder) sets it and PreView reads it.
QString& previewFolder() {
    static QString folder;
    return folder;
}

// Raises ObjectNotSet with the calling method's name as the source when the image is null. The
// returned pointer keeps the image alive for the caller's whole operation.
std::shared_ptr<clsVectorData> requireImage(const std::shared_ptr<clsVectorData>& image,
                                            const char* source) {
    if (!image)
        vb::raise(vb::err::ObjectNotSet, QString::fromLatin1(source));
    return image;
}

// Appends the records of `source` to `out` point by point, so that the bounds enclose every
// point widened by the stroke of the line style in force.
struct Replay {
    clsSWFTShapeRecords& out;
    // Whose line styles the records' line indices select, for the bounds margin.
    const SWFLineStyleList* marginLines;
    // Version passed to GetLineWidth when a stroke width is looked up for the bounds margin.
    std::int32_t ver;
    // Passed to Copy for each style change record. MergeFlat sets them to the fill and line counts
    // of earlier sub-shapes; the other callers leave them 0.
    std::int32_t fillOffset = 0;
    std::int32_t lineOffset = 0;

    // `first` is called on the copy of the first style change record.
    template <typename First>
    void run(const clsSWFTShapeRecords& source, First&& first) {
        // Only the first style change record of the source reaches the callback.
        bool seenFirst = false;
        for (const auto& record : source.colShapeRecords()) {
            switch (record->RecordType()) {
            case SWFShapeRecord::kStyleChange: {
                const auto& change = static_cast<const clsSWFTShapeStyleChange&>(*record);
                auto copy = change.Copy(fillOffset, lineOffset);
                if (!seenFirst) {
                    seenFirst = true;
                    first(*copy);
                }
                // When the record selects a line style, the output's line width becomes that
                // style's width, so later SetXY calls widen the bounds by it. Style 0 selects no
                // line, hence width 0.
                if (copy->StateLineStyle())
                    out.LineWidth(copy->LineStyle() == 0
                                      ? 0
                                      : marginLines->Item(copy->LineStyle())->GetLineWidth(ver));
                // A move updates the pen and bounds before the record is stored.
                if (copy->StateMoveTo())
                    out.SetXY(copy->MoveX(), copy->MoveY());
                out.colShapeRecords().Add(std::move(copy));
                break;
            }
            // Edges are never changed once drawn: the merged shape shares them, with the bounds
            // and pen moved as drawing them again would.
            case SWFShapeRecord::kStraightEdge: {
                const auto& edge = static_cast<const clsSWFTShapeStraightEdge&>(*record);
                out.colShapeRecords().Add(record);
                out.SetXY(edge.DrawX(), edge.DrawY());
                break;
            }
            case SWFShapeRecord::kCurveEdge: {
                const auto& edge = static_cast<const clsSWFTShapeCurveEdge&>(*record);
                out.colShapeRecords().Add(record);
                // The control point goes into the bounds as well as the anchor, so the box covers
                // the curve's hull.
                out.SetXY(edge.ControlX(), edge.ControlY());
                out.SetXY(edge.AnchorX(), edge.AnchorY());
                break;
            }
            // Records of any other type are not added to the output.
            default:
                break;
            }
        }
    }
    void run(const clsSWFTShapeRecords& source) {
        run(source, [](clsSWFTShapeStyleChange&) {});
    }
};

// Room in `out` for the records of every sub-shape of `image`, taken once.
void reserveRecords(clsSWFTShapeRecords& out, const clsVectorData& image) {
    // Starts from the records already in out and adds each sub-shape's count. The 64-bit sum is
    // capped at INT32_MAX because Reserve takes a 32-bit count. For example, an empty out and
    // sub-shapes of 10 and 25 records reserve 35.
    std::int64_t count = out.colShapeRecords().Count();
    for (const auto& sub : *image.colShapeData())
        count += sub->inSWFTShapeRecords()->colShapeRecords().Count();
    out.colShapeRecords().Reserve(
        static_cast<std::int32_t>(std::min<std::int64_t>(count, INT32_MAX)));
}

// The first style change of a merged sub-shape states all three selections.
void explicitZeros(clsSWFTShapeStyleChange& record) {
    // Setting a selection that reads 0 to 0 marks it as stated in the record. A merged sub-shape
    // then starts with no fill or line rather than keeping those selected by the previous
    // sub-shape's records.
    if (record.FillStyle0() == 0)
        record.FillStyle0(0);
    if (record.FillStyle1() == 0)
        record.FillStyle1(0);
    if (record.LineStyle() == 0)
        record.LineStyle(0);
}

} // namespace

std::int32_t clsPropertyVector::eType() const {
    return SymbolType::Vector;
}

QString clsPropertyVector::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::Vector);
}

void clsPropertyVector::MorphSymbol(std::shared_ptr<clsSymbolData> value) {
    // A position read from a damaged file can name a symbol of another kind, which the morph
    // check and generation would take for a vector.
    if (value && !dynamic_cast<const clsPropertyVector*>(value->PropertyData().get()))
        value = nullptr;
    MorphSymbol_ = std::move(value);
}

std::int32_t clsPropertyVector::MorphIndex() const {
    return MorphSymbol_ ? MorphSymbol_->Index() : 0;
}

std::int32_t clsPropertyVector::MorphID() const {
    return MorphSymbol_ ? MorphSymbol_->ID() : 0;
}

bool clsPropertyVector::lineOptionsInForce() const {
    // Stroke settings apply only when the symbol enables them and the movie being written is SWF 8
    // or later. Otherwise lines keep their own styles and versions.
    return blLineOption_ && mdlSWFTag::CurrentSWFVersion >= 8;
}

namespace {

// The line list of an output sub-shape: the source's styles, or copies with the symbol's stroke
// settings when those are in force.
void addLines(SWFLineStyleList& out, const SWFLineStyleList& source,
              const clsPropertyVector* options) {
    // No exact reserve here: the flat merge appends every sub-shape's lines to one list, which
    // an exact reserve per call would copy whole each time.
    for (const auto& style : source) {
        // Without options, each source style is added as it is.
        if (!options) {
            out.Add(style);
            continue;
        }
        // One cap setting serves both ends, and no-line-scale sets both the horizontal and
        // vertical flags.
        auto copy = style->Copy(false);
        copy->blNoHScaleFlag(options->blNoLineScale());
        copy->blNoVScaleFlag(options->blNoLineScale());
        copy->blPixelHintingFlag(options->blPixelHinting());
        copy->StartCapStyle(options->CapStyle());
        copy->EndCapStyle(options->CapStyle());
        copy->JoinStyle(options->JoinStyle());
        copy->MiterLimitFactor(options->MiterLimit());
        out.Add(std::move(copy));
    }
}

} // namespace

// Builds one sub-shape alone as an output shape. The fill list is taken over, lines go through
// addLines, and the records are replayed against the result's own line list for the bounds margin.
// For example, a version 3 sub-shape under SWF 8 with blLineOption_ set comes out as version 4.
std::shared_ptr<clsVectorData2> clsPropertyVector::SetPrmVector2(const clsVectorData2& sub) const {
    const bool forced = lineOptionsInForce();
    auto result = std::make_shared<clsVectorData2>();
    result->colFillStyles(sub.colFillStyles());
    addLines(*result->colLineStyles(), *sub.colLineStyles(), forced ? this : nullptr);
    const std::int32_t ver = forced ? 4 : sub.Ver();
    Replay{*result->inSWFTShapeRecords(), result->colLineStyles().get(), ver}.run(
        *sub.inSWFTShapeRecords());
    result->Ver(ver);
    // Under forced options the two flags are exclusive, one being blNoLineScale_ and the other its
    // negation. Otherwise both are taken from the sub-shape.
    result->blUsesNonScalingStrokes(forced ? blNoLineScale_ : sub.blUsesNonScalingStrokes());
    result->blUsesScalingStrokes(forced ? !blNoLineScale_ : sub.blUsesScalingStrokes());
    return result;
}

std::shared_ptr<clsVectorData2> clsPropertyVector::inVector2(bool blNewStyles) const {
    return blNewStyles ? MergeWithNewStyles() : MergeFlat();
}

// Appends every sub-shape's records to one record list with offsets 0. Each sub-shape's first
// style change gets explicit zero selections. Unless that record already has new styles, or the
// sub-shape has no styles, it also gets the sub-shape's fills and lines as new styles. The
// sub-shape's own 1-based style indices then apply to those lists. The result keeps empty fill and
// line lists of its own.
std::shared_ptr<clsVectorData2> clsPropertyVector::MergeWithNewStyles() const {
    const auto image = requireImage(inVector_, "clsPropertyVector.inVector2");
    const bool forced = lineOptionsInForce();
    auto result = std::make_shared<clsVectorData2>();
    auto& out = *result->inSWFTShapeRecords();
    // Greatest version among the sub-shapes, which the merged shape takes. Versions 2, 3, 2 give
    // 3; an image without sub-shapes gives 0.
    std::int32_t highest = 0;
    // Under forced options the flags are fixed. Otherwise each becomes true if any sub-shape sets
    // it.
    bool nonScaling = forced && blNoLineScale_;
    bool scaling = forced && !blNoLineScale_;
    // The line list attached last serves the margins until another is attached.
    auto marginLines = std::make_shared<SWFLineStyleList>();
    reserveRecords(out, *image);
    for (const auto& sub : *image->colShapeData()) {
        const std::int32_t ver = forced ? 4 : sub->Ver();
        highest = std::max(highest, ver);
        if (!forced) {
            nonScaling = nonScaling || sub->blUsesNonScalingStrokes();
            scaling = scaling || sub->blUsesScalingStrokes();
        }
        // A fresh Replay per sub-shape lets the lambda redirect its margin list. The callback runs
        // before the first record's width lookup, so even that record is measured against its own
        // new lines.
        Replay replay{out, marginLines.get(), ver};
        replay.run(*sub->inSWFTShapeRecords(), [&](clsSWFTShapeStyleChange& first) {
            explicitZeros(first);
            // Skip when the record already carries new styles, or when the sub-shape has no styles
            // to bring.
            if (first.hasNewStyles() ||
                (sub->colFillStyles()->IsEmpty() && sub->colLineStyles()->IsEmpty()))
                return;
            // The fill list is a new list constructed from the sub-shape's. Lines go through
            // addLines so that forced stroke settings apply.
            auto fills = std::make_shared<SWFFillStyleList>(*sub->colFillStyles());
            auto lines = std::make_shared<SWFLineStyleList>();
            addLines(*lines, *sub->colLineStyles(), forced ? this : nullptr);
            first.colFillStyles(std::move(fills));
            first.colLineStyles(lines);
            marginLines = lines;
            replay.marginLines = lines.get();
        });
    }
    result->Ver(highest);
    result->blUsesNonScalingStrokes(nonScaling);
    result->blUsesScalingStrokes(scaling);
    return result;
}

// Gathers every sub-shape's fills and lines, in order, into the result's single lists. Each
// sub-shape's records are replayed with running offsets, and marginLines is the flat line list.
// For example, with sub-shapes of 2 and 3 fills, the first replays with fillOffset 0 and the
// second with 2.
std::shared_ptr<clsVectorData2> clsPropertyVector::MergeFlat() const {
    const auto image = requireImage(inVector_, "clsPropertyVector.inVector2");
    const bool forced = lineOptionsInForce();
    auto result = std::make_shared<clsVectorData2>();
    auto& fills = *result->colFillStyles();
    auto& lines = *result->colLineStyles();
    std::int32_t highest = 0;
    bool nonScaling = forced && blNoLineScale_;
    bool scaling = forced && !blNoLineScale_;
    std::int32_t fillOffset = 0;
    std::int32_t lineOffset = 0;
    reserveRecords(*result->inSWFTShapeRecords(), *image);
    for (const auto& sub : *image->colShapeData()) {
        const std::int32_t ver = forced ? 4 : sub->Ver();
        highest = std::max(highest, ver);
        if (!forced) {
            nonScaling = nonScaling || sub->blUsesNonScalingStrokes();
            scaling = scaling || sub->blUsesScalingStrokes();
        }
        // The list grows by doubling: an exact reserve per sub-shape would copy it whole each
        // time.
        for (const auto& fill : *sub->colFillStyles())
            fills.Add(fill);
        addLines(lines, *sub->colLineStyles(), forced ? this : nullptr);
        // explicitZeros is the first-record callback, so each sub-shape starts with all three
        // selections stated.
        Replay{*result->inSWFTShapeRecords(), &lines, ver, fillOffset, lineOffset}.run(
            *sub->inSWFTShapeRecords(), explicitZeros);
        // Offsets grow only after the replay, so a sub-shape's records use the counts of earlier
        // sub-shapes alone.
        fillOffset += sub->colFillStyles()->Count();
        lineOffset += sub->colLineStyles()->Count();
    }
    result->Ver(highest);
    result->blUsesNonScalingStrokes(nonScaling);
    result->blUsesScalingStrokes(scaling);
    return result;
}

// Compares in a fixed order and returns the first mismatch. First come bitmap count (4) and
// sub-shape count (9). Then, for each sub-shape in turn: record count 3, fill count 1, line count
// 2, fill types 4, line fill presence 8, record types 5, fill selections 6 and line selection 7.
// Code 4 serves two different checks.
std::int32_t clsPropertyVector::CheckMorph(const clsPropertyVector& target) const {
    const auto mine = requireImage(inVector_, "clsPropertyVector.CheckMorph");
    const auto theirs = requireImage(target.inVector_, "clsPropertyVector.CheckMorph");
    if (mine->colBitmap()->Count() != theirs->colBitmap()->Count())
        return 4;
    if (mine->colShapeData()->Count() != theirs->colShapeData()->Count())
        return 9;
    // Sub-shapes pair by 1-based position; their counts are already known to be equal.
    for (std::int32_t k = 1; k <= mine->colShapeData()->Count(); ++k) {
        const clsVectorData2& a = *mine->ShapeDataTbl(k);
        const clsVectorData2& b = *theirs->ShapeDataTbl(k);
        const auto& recordsA = a.inSWFTShapeRecords()->colShapeRecords();
        const auto& recordsB = b.inSWFTShapeRecords()->colShapeRecords();
        const auto& fillsA = *a.colFillStyles();
        const auto& fillsB = *b.colFillStyles();
        const auto& linesA = *a.colLineStyles();
        const auto& linesB = *b.colLineStyles();
        if (recordsA.Count() != recordsB.Count())
            return 3;
        if (fillsA.Count() != fillsB.Count())
            return 1;
        if (linesA.Count() != linesB.Count())
            return 2;
        for (std::int32_t i = 1; i <= fillsA.Count(); ++i)
            if (fillsA(i)->FillType() != fillsB(i)->FillType())
                return 4;
        // Line fills are compared only for SWF 8 or later output, and when this image's sub-shape
        // has version 4 or more.
        if (mdlSWFTag::CurrentSWFVersion >= 8 && a.Ver() >= 4)
            for (std::int32_t i = 1; i <= linesA.Count(); ++i)
                if (!linesA(i)->inFillStyle() != !linesB(i)->inFillStyle())
                    return 8;
        for (std::int32_t i = 1; i <= recordsA.Count(); ++i) {
            if (recordsA(i)->RecordType() != recordsB(i)->RecordType())
                return 5;
            // Beyond their type, only style change records are compared, so edges may differ in
            // coordinates.
            if (recordsA(i)->RecordType() != SWFShapeRecord::kStyleChange)
                continue;
            const auto& ra = static_cast<const clsSWFTShapeStyleChange&>(*recordsA(i));
            const auto& rb = static_cast<const clsSWFTShapeStyleChange&>(*recordsB(i));
            if (ra.FillStyle0() != rb.FillStyle0() || ra.FillStyle1() != rb.FillStyle1())
                return 6;
            if (ra.LineStyle() != rb.LineStyle())
                return 7;
        }
    }
    return 0;
}

// Builds an in-memory movie at 24 frames per second. It defines the bitmaps, then adds the image
// merged with new styles as a shape, places the admin's last defined ID at depth 256 in frame 1,
// and saves the movie as the preview file.
void clsPropertyVector::PreView(std::int32_t& xMin, std::int32_t& xMax, std::int32_t& yMin,
                                std::int32_t& yMax) {
    const auto image = requireImage(inVector_, "clsPropertyVector.PreView");
    clsSWFAdmin swf;
    swf.FrameRate(24.0f);
    for (const auto& bitmap : *image->colBitmap()) {
        // The image's own bitmap objects get their IDs here, running on from the admin's last.
        // Starting at 0, three bitmaps get 1, 2 and 3.
        bitmap->ID(swf.DefineID() + 1);
        swf.DefineID(bitmap->ID());
        // Registered under its ID, so that the position in the registry stays the ID.
        swf.colDefineObj()->Add(bitmap);
        swf.AddTag(1, bitmap, false);
    }
    const auto merged = inVector2(true);
    swf.AddTag(1, swf.GetNewShape(3, merged.get()), false);
    // When any bound is nonzero, the caller's box is widened to take in the merged shape's clamped
    // bounds. For example, a caller x range of 0..2000 with shape XMin -100 and XMax 1500 gives
    // -100..2000.
    if (xMin != 0 || xMax != 0 || yMin != 0 || yMax != 0) {
        // The stage covers the shape as far as a movie's coordinates reach.
        const auto& records = *merged->inSWFTShapeRecords();
        xMin = std::min(xMin, TwipsField::Clamp(records.XMin()));
        yMin = std::min(yMin, TwipsField::Clamp(records.YMin()));
        xMax = std::max(xMax, TwipsField::Clamp(records.XMax()));
        yMax = std::max(yMax, TwipsField::Clamp(records.YMax()));
        swf.SetDimension(xMin, xMax, yMin, yMax, 0);
    } else {
        const QString source = QStringLiteral("clsPropertyVector.PreView");
        // With all four bounds zero, the stage is 0..Width_ by 0..height_, converted to twips by
        // StageSize::Twips.
        swf.SetDimension(0, StageSize::Twips(Width_, source), 0, StageSize::Twips(height_, source),
                         0);
    }
    auto place = std::make_shared<clsSWFTagPlaceObject>();
    place->PlaceID(swf.DefineID());
    place->Depth(256);
    swf.AddPlaceObj(1, place);
    // Saves into the folder set through PreviewFolder(folder).
    swf.Save(SymbolPreviewFile(previewFolder()));
}

// On failure the method returns false and leaves the size and image unchanged. Both are set only
// after a successful read.
bool clsPropertyVector::LoadImage(const QString& storedPath) {
    clsVector loader;
    if (!loader.LoadFromFile(StoredPath::ToNative(storedPath)))
        return false;
    Width_ = loader.Width();
    height_ = loader.height();
    const QString source = QStringLiteral("clsPropertyVector.LoadImage");
    // With blFreeTrans_, the image kept is the one GetFreeTransVector returns for the image's box
    // in twips and the four stored corners.
    inVector_ = blFreeTrans_
                    ? loader.inVector()->GetFreeTransVector(
                          StageSize::Twips(Width_, source), StageSize::Twips(height_, source),
                          corners_[0], corners_[1], corners_[2], corners_[3])
                    : loader.inVector();
    return true;
}

void clsPropertyVector::CopyTo(PropertyObject& target) const {
    // A dynamic_cast on a reference throws std::bad_cast when the target is not a
    // clsPropertyVector.
    auto& t = dynamic_cast<clsPropertyVector&>(target);
    t.blDivide_ = blDivide_;
    t.Width_ = Width_;
    t.height_ = height_;
    t.blFreeTrans_ = blFreeTrans_;
    t.corners_ = corners_;
    // Copying the shared pointers leaves source and target sharing one image object and one morph
    // target symbol.
    t.inVector_ = inVector_;
    t.MorphSymbol_ = MorphSymbol_;
    CopyToLineOption(t);
}

void clsPropertyVector::CopyTo(std::shared_ptr<clsPropertyVector>& target) const {
    if (!target)
        target = std::make_shared<clsPropertyVector>();
    CopyTo(static_cast<PropertyObject&>(*target));
}

void clsPropertyVector::CopyToLineOption(clsPropertyVector& target) const {
    target.blLineOption_ = blLineOption_;
    target.blNoLineScale_ = blNoLineScale_;
    target.blPixelHinting_ = blPixelHinting_;
    target.CapStyle_ = CapStyle_;
    target.JoinStyle_ = JoinStyle_;
    target.MiterLimit_ = MiterLimit_;
}

// Reads cells in save order: divide, free transform, four corners as x then y, then the six line
// options. An empty cell after the first cell or after the tenth ends the read. Fields not reached
// keep their current values.
void clsPropertyVector::Load(clsCSV& inCSV) {
    blDivide_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    if (inCSV.ValueView().isEmpty())
        return;
    blFreeTrans_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    for (auto& corner : corners_) {
        corner.x = vb::CLng(inCSV.ValueView());
        inCSV.Right();
        corner.y = vb::CLng(inCSV.ValueView());
        inCSV.Right();
    }
    if (inCSV.ValueView().isEmpty())
        return;
    blLineOption_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    blNoLineScale_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    blPixelHinting_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    CapStyle_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    JoinStyle_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    MiterLimit_ = vb::CLng(inCSV.ValueView());
}

// Writes all 16 cells. Each put moves right, and the last cell is written without a move.
void clsPropertyVector::Save(clsCSV& inCSV) {
    const auto put = [&](const QString& text) {
        inCSV.Value(text);
        inCSV.Right();
    };
    put(vb::CStr(blDivide_));
    put(vb::CStr(blFreeTrans_));
    for (const auto& corner : corners_) {
        put(vb::CStr(corner.x));
        put(vb::CStr(corner.y));
    }
    put(vb::CStr(blLineOption_));
    put(vb::CStr(blNoLineScale_));
    put(vb::CStr(blPixelHinting_));
    put(vb::CStr(CapStyle_));
    put(vb::CStr(JoinStyle_));
    inCSV.Value(vb::CStr(MiterLimit_));
}

// The symbol's size becomes w by h, as SetRectShape sets it, and the image becomes that single
// rectangle.
void clsPropertyVector::MakeRectShape(std::int32_t x, std::int32_t y, std::int32_t w,
                                      std::int32_t h) {
    clsVector loader;
    loader.SetRectShape(x, y, w, h, 0);
    Width_ = loader.Width();
    height_ = loader.height();
    inVector_ = loader.inVector();
}

// Null when there is no image or the image has no sub-shapes. Otherwise returns sub-shape 1 of the
// 1-based list.
const SWFShapeSource* clsPropertyVector::FirstSubShape() const {
    if (!inVector_ || inVector_->colShapeData()->IsEmpty())
        return nullptr;
    return inVector_->ShapeDataTbl(1).get();
}

void clsPropertyVector::PreviewFolder(const QString& folder) {
    previewFolder() = folder;
}

QString clsPropertyVector::PreviewFolder() {
    return previewFolder();
}
