/*
 * Writes the placements of a motion tween: the start placement at its frame, then one interpolated
 * placement for each in-between frame. Each comes from two eased ratios, one for position and one
 * for the other properties. The ratios come from a sine easing or from custom quadratic curve
 * tables searched forward frame by frame. The symbol's mode adds a morph ratio, a movie-clip frame
 * from the symbol table, or frame-by-frame picture swaps, and an edit frame yields a single
 * placement instead.
 */
#include "core/mdlMainGeometry.h"
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsLayerObjElement.h"
#include "swf/AuthoringBridge.h"
#include "swf/RoundedLong.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>
#include <cmath>

namespace {

enum TweenMode { Plain, Vector, Movie, Koma };

// Symbol types 6, 8 and 12 select the vector-morph, movie and frame-by-frame modes; any other type
// tweens plainly.
TweenMode modeOf(const SWFTweenSymbol& symbol) {
    switch (symbol.eTypeEx) {
    case 6:
        return Vector;
    case 8:
        return Movie;
    case 12:
        return Koma;
    default:
        return Plain;
    }
}

// A morph ratio: an eased ratio past either end of the tween shows that end's shape.
std::int32_t morphRatio(std::int32_t ratio) {
    return std::clamp(ratio, 0, 65535);
}

// The table entry, 0 outside the table.
std::int32_t entry(const std::vector<std::int32_t>& table, std::int32_t i) {
    return i >= 0 && i < static_cast<std::int32_t>(table.size()) ? table[static_cast<size_t>(i)]
                                                                 : 0;
}

// The eased ratio at frame fraction t: (k sin(t pi) + t) * 65535, rounded. Most tweens do not
// ease (k = 0): their sine, a call per placement, would add an exact zero.
std::int32_t easedRatio(float t, float k) {
    // Example: t 0.5 with k 0.1 gives (0.1 + 0.5) * 65535 = 39321.
    const double sine = k == 0 ? 0.0 : std::sin(static_cast<double>(t) * mdlMain::Pi);
    const double v = (static_cast<double>(k) * sine + static_cast<double>(t)) * 65535.0;
    return SaturatedLong(v);
}

// The two ratios of each frame of one tween: position and the other properties.
class TweenRatios {
public:
    // A preset edging becomes the sine factor k, and edging 0 gives linear ratios. The custom
    // edging leaves k at 0 and builds the position curve, plus a property curve only in separate
    // mode.
    TweenRatios(std::int32_t edging, const clsLayerObjElement& element) {
        if (edging != clsSWFAdmin::kCustomEdging) {
            k_ = static_cast<float>(edging / 801.1061266653965);
            return;
        }
        if (const auto curve = element.EdgingTbl(0))
            hasXY_ = AuthoringBridge::BuildCurveTable(xy_, curve->EdgingArray());
        separate_ = element.EdgingAllMode() == clsLayerObjElement::EdgingSeparate;
        if (separate_)
            if (const auto curve = element.EdgingTblPrm())
                hasPrm_ = AuthoringBridge::BuildCurveTable(prm_, curve->EdgingArray());
    }

    // Without a property curve, properties follow the position curve unless the modes are
    // separate, and take the linear ratio otherwise. The table indexes persist, so calls must come
    // in rising t.
    void At(float t, std::int32_t& position, std::int32_t& property) {
        const std::int32_t linear = easedRatio(t, k_);
        position = hasXY_ ? clsSWFAdmin::GetEdgingRatio(t, xy_, xyIndex_) : linear;
        if (hasPrm_)
            property = clsSWFAdmin::GetEdgingRatio(t, prm_, prmIndex_);
        else
            property = hasXY_ && !separate_ ? position : linear;
    }

private:
    float k_ = 0;
    bool hasXY_ = false;
    bool hasPrm_ = false;
    bool separate_ = true;
    EasingCurveTable xy_;
    EasingCurveTable prm_;
    std::int32_t xyIndex_ = 1;
    std::int32_t prmIndex_ = 1;
};

} // namespace

// Moves index forward to the first entry whose x0 is not below x, then evaluates the quadratic
// Bezier of the entry before it, scaled to 0..65535. An x past the last entry gives 0. Index is
// never below 1 and never moves back, so the caller keeps it between frames.
std::int32_t clsSWFAdmin::GetEdgingRatio(float x, const EasingCurveTable& table,
                                         std::int32_t& index) {
    const auto upper = static_cast<std::int32_t>(table.size()) - 1;
    index = std::max(index, 1);
    while (index <= upper && x > table[static_cast<size_t>(index)].x0)
        ++index;
    if (index > upper)
        return 0;
    const EasingCurveEntry& piece = table[static_cast<size_t>(index) - 1];
    const double s = mdlMain::SolveBezierParam(x, {piece.A, piece.B, piece.x0});
    const auto y = static_cast<float>((1 - s) * (1 - s) * piece.y0 + 2 * s * (1 - s) * piece.y1 +
                                      s * s * piece.y2);
    return SaturatedLong(static_cast<double>(y) * 65535.0);
}

void clsSWFAdmin::AddTweenPlaceObjects(std::int32_t frame, std::int32_t n,
                                       std::shared_ptr<clsSWFTagPlaceObject>& start,
                                       const std::shared_ptr<clsSWFTagPlaceObject>& end,
                                       const TweenPath& path, std::int32_t edging,
                                       const SWFTweenSymbol& symbol,
                                       std::vector<std::int32_t>& symbolTable, std::int32_t& index,
                                       const clsLayerObjElement& element, std::int32_t editFrame) {
    if (!start || !end)
        return;
    // When n is raised from below 1 to 1, no in-between frames are written.
    n = std::max(n, 1);
    const TweenMode mode = modeOf(symbol);
    const bool swf8 = mdlSWFTag::CurrentSWFVersion >= 8;
    TweenRatios ratios(edging, element);
    clsSWFTagPlaceObject& s = *start;
    clsSWFTagPlaceObject& e = *end;

    // An edit frame writes one placement, taken at the edit frame's fraction of the tween with
    // every morph flag on, into frame 1, and hands it back through start.
    if (editFrame != 0) {
        std::int32_t position = 0;
        std::int32_t property = 0;
        ratios.At(static_cast<float>(editFrame - frame) / static_cast<float>(n), position,
                  property);
        e.blMatrixMorphing(true);
        e.blColorMorphing(true);
        if (swf8)
            e.blFilterMorphing(true);
        clsSWFTagPlaceObject::TweenSearch search;
        auto between = std::make_shared<clsSWFTagPlaceObject>(
            s.InterpolatePlace(e, position, property, path, search));
        if (mode == Vector)
            between->Ratio(morphRatio(property));
        else if (mode == Movie)
            between->Ratio(s.Ratio());
        between->PlaceID(s.PlaceID());
        between->eBlend(s.eBlend());
        AddPlaceObj(1, between);
        start = between;
        return;
    }

    // A frame-by-frame symbol shows its next picture every table[1] frames: the old one is
    // removed first.
    auto countdown = [&](clsSWFTagPlaceObject& place, std::int32_t atFrame) {
        // Entry 0 counts down the frames, entry 1 is the period and entries 2 onward are picture
        // IDs. Example: {1, 3, 10, 11} with index 3 resets the count to 3, wraps index to 2 and
        // shows picture 10.
        const auto upper = static_cast<std::int32_t>(symbolTable.size()) - 1;
        if (upper < 2)
            return;
        if (symbolTable[0] == 1) {
            symbolTable[0] = symbolTable[1];
            index = index < upper ? index + 1 : 2;
            place.PlaceID(entry(symbolTable, index));
            AddTag(atFrame, GetNewRemoveObject(s.Depth(), s.PlaceCnt()), false);
        } else {
            --symbolTable[0];
        }
    };

    if (mode == Koma) {
        e.blMatrixMorphing(s.blHasMatrix() || e.blHasMatrix());
        e.blColorMorphing(s.blHasColorTransform() || e.blHasColorTransform());
        if (swf8)
            e.blFilterMorphing(s.FilterCount() + e.FilterCount() != 0);
    } else {
        // Matrix morphing is decided only for a single-point path; otherwise the end's flag is
        // left as it is.
        if (path.size() == 1)
            e.blMatrixMorphing(s.CkMatrixMorphing(e));
        e.blColorMorphing(s.CkColorMorphing(e));
        if (swf8)
            e.blFilterMorphing(mode == Vector && symbol.blMorph ? s.FilterCount() != 0
                                                                : s.CkFilterMorphing(e));
    }

    // The start placement gets morph ratio 0, the movie frame at index, or a countdown step for
    // frame-by-frame.
    if (mode == Koma)
        countdown(s, frame);
    else if (mode == Vector)
        s.Ratio(0);
    else if (mode == Movie)
        s.Ratio(entry(symbolTable, index));
    AddPlaceObj(frame, start);

    clsSWFTagPlaceObject::TweenSearch search;
    // Example: n 4 writes t 0.25, 0.5 and 0.75 at frames frame+1 to frame+3; one search object
    // serves the whole run.
    for (std::int32_t i = 1; i <= n - 1; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        std::int32_t position = 0;
        std::int32_t property = 0;
        ratios.At(t, position, property);
        // Nothing changes an in-between placement once made: the frame keeps its bytes.
        auto between = s.InterpolatePlace(e, position, property, path, search);
        if (mode == Vector)
            between.Ratio(morphRatio(property));
        else if (mode == Movie)
            between.Ratio(entry(symbolTable, index + i));
        else if (mode == Koma)
            countdown(between, frame + i);
        AddPlaceObjWritten(frame + i, between);
    }

    // The end placement is only given its ratio here; for a movie, index moves past the n frames
    // just used.
    if (mode == Vector) {
        e.Ratio(65535);
    } else if (mode == Movie) {
        index += n;
        e.Ratio(entry(symbolTable, index));
    }
}
