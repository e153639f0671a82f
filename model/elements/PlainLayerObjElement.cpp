#include "model/elements/PlainLayerObjElement.h"

#include "core/CellCursor.h"
#include "core/ProjectFileVersion.h"
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsTweenPointData.h"
#include "model/filters/clsFilterData.h"

#include <cmath>

namespace {

// The first file version whose element rows hold the two skew cells (0.6.2).
constexpr std::int32_t SkewCellsVersion = 0x60200;

// A coordinate kept to one decimal place: its "#0.0" text read back.
float oneDecimal(float value) {
    return vb::SingleOneDecimal(value);
}

// The limits of a value held times 10000. The upper limit is taken as a Single, and the upper
// store value is its single-precision product (16383.99 -> 163839904, not 163839900).
struct StoredRange {
    float lo;
    float hi;
    std::int32_t lowStore;
    std::int32_t highStore;
};
constexpr StoredRange ScaleRange{-16384.0f, 16383.99f, -163840000, 163839904};
constexpr StoredRange AngleRange{-32768.0f, 32767.99f, -327680000, 327679904};
constexpr StoredRange SkewRange{-89.0f, 89.0f, -890000, 890000};

std::int32_t toStore(float value, const StoredRange& range) {
    if (std::isnan(value) || value < range.lo)
        return range.lowStore;
    if (value > range.hi)
        return range.highStore;
    return static_cast<std::int32_t>(vb::RoundHalfEven(static_cast<double>(value) * 10000.0));
}

float fromStore(std::int32_t stored) {
    return static_cast<float>(stored) / 10000.0f;
}

// A stored value read through its getter and written back through its setter: not always the
// same value, since the getter's Single cannot hold every stored value.
std::int32_t throughSetter(std::int32_t stored, const StoredRange& range) {
    return toStore(fromStore(stored), range);
}

QString modeText(std::int32_t mode) {
    switch (mode) {
    case clsLayerObjElement::EdgingSeparate:
        return QStringLiteral("NON");
    case clsLayerObjElement::EdgingAllXY:
        return QStringLiteral("XY");
    case clsLayerObjElement::EdgingAllPrm:
        return QStringLiteral("PRM");
    default:
        return QString();
    }
}

template <typename T>
std::shared_ptr<T> required(std::shared_ptr<T> value) {
    if (!value)
        vb::raise(vb::err::InvalidArgument, QStringLiteral("clsLayerObjElement"));
    return value;
}

} // namespace

void PlainLayerObjElement::makeParts() const {
    if (inFilter_ && edgingTblXY_ && edgingTblPrm_)
        return;
    // One allocation, each pointer sharing it: copies of timelines make thousands of elements
    // at once.
    struct Parts {
        clsFilterData filters;
        clsEdgingTable xy;
        clsEdgingTable prm;
    };
    const auto parts = std::make_shared<Parts>();
    if (!inFilter_)
        inFilter_ = std::shared_ptr<clsFilterData>(parts, &parts->filters);
    if (!edgingTblXY_)
        edgingTblXY_ = std::shared_ptr<clsEdgingTable>(parts, &parts->xy);
    if (!edgingTblPrm_)
        edgingTblPrm_ = std::shared_ptr<clsEdgingTable>(parts, &parts->prm);
}

const std::shared_ptr<clsFilterData>& PlainLayerObjElement::filters() const {
    makeParts();
    return inFilter_;
}

const std::shared_ptr<clsEdgingTable>& PlainLayerObjElement::curveXY() const {
    makeParts();
    return edgingTblXY_;
}

const std::shared_ptr<clsEdgingTable>& PlainLayerObjElement::curvePrm() const {
    makeParts();
    return edgingTblPrm_;
}

void PlainLayerObjElement::X(float value) {
    x_ = oneDecimal(value);
}

void PlainLayerObjElement::Y(float value) {
    y_ = oneDecimal(value);
}

void PlainLayerObjElement::OffsetX(float value) {
    offsetX_ = oneDecimal(value);
}

void PlainLayerObjElement::OffsetY(float value) {
    offsetY_ = oneDecimal(value);
}

void PlainLayerObjElement::Point(PointF value) {
    X(value.x);
    Y(value.y);
}

void PlainLayerObjElement::Offset(PointF value) {
    OffsetX(value.x);
    OffsetY(value.y);
}

float PlainLayerObjElement::ScaleX() const {
    return fromStore(scaleX_);
}

void PlainLayerObjElement::ScaleX(float value) {
    scaleX_ = toStore(value, ScaleRange);
}

float PlainLayerObjElement::ScaleY() const {
    return fromStore(scaleY_);
}

void PlainLayerObjElement::ScaleY(float value) {
    scaleY_ = toStore(value, ScaleRange);
}

float PlainLayerObjElement::Angle() const {
    return fromStore(angle_);
}

void PlainLayerObjElement::Angle(float value) {
    angle_ = toStore(value, AngleRange);
}

float PlainLayerObjElement::SkewX() const {
    return fromStore(skewX_);
}

void PlainLayerObjElement::SkewX(float value) {
    skewX_ = toStore(value, SkewRange);
}

float PlainLayerObjElement::SkewY() const {
    return fromStore(skewY_);
}

void PlainLayerObjElement::SkewY(float value) {
    skewY_ = toStore(value, SkewRange);
}

std::shared_ptr<clsEdgingTable> PlainLayerObjElement::EdgingTbl(std::int32_t enm) const {
    if (edgingAllMode_ == EdgingAllXY)
        return curveXY();
    if (edgingAllMode_ == EdgingAllPrm)
        return curvePrm();
    return enm == 0 ? curveXY() : curvePrm();
}

void PlainLayerObjElement::EdgingTblXY(std::shared_ptr<clsEdgingTable> value) {
    edgingTblXY_ = required(std::move(value));
}

void PlainLayerObjElement::EdgingTblPrm(std::shared_ptr<clsEdgingTable> value) {
    edgingTblPrm_ = required(std::move(value));
}

void PlainLayerObjElement::inFilter(std::shared_ptr<clsFilterData> value) {
    inFilter_ = required(std::move(value));
}

std::shared_ptr<clsTweenPointData> PlainLayerObjElement::TweenPoint(std::int32_t Index) const {
    return points()->Item(Index);
}

void PlainLayerObjElement::Addtp(std::shared_ptr<clsTweenPointData> ins, std::int32_t Index) {
    if (Index == 0)
        points()->Add(std::move(ins));
    else
        points()->AddBefore(std::move(ins), Index);
}

void PlainLayerObjElement::Removetp(std::int32_t Index) {
    points()->Remove(Index);
}

void PlainLayerObjElement::Cleartp() {
    colTweenPoint_.reset();
}

const std::shared_ptr<TweenPointList>& PlainLayerObjElement::points() const {
    if (!colTweenPoint_)
        colTweenPoint_ = std::make_shared<TweenPointList>();
    return colTweenPoint_;
}

bool PlainLayerObjElement::Compare(const clsLayerObjElement& ins, bool blCkTp) const {
    if (ins.X() != X() || ins.Y() != Y())
        return false;
    if (ins.ScaleX() != ScaleX() || ins.ScaleY() != ScaleY() || ins.Angle() != Angle() ||
        ins.SkewX() != SkewX() || ins.SkewY() != SkewY())
        return false;
    if (!blCkTp)
        return true;
    if (ins.tpCount() != tpCount())
        return false;
    for (std::int32_t i = 1; i <= tpCount(); ++i) {
        const auto mine = TweenPoint(i);
        const auto theirs = ins.TweenPoint(i);
        if (theirs->PointType() != mine->PointType() || theirs->X() != mine->X() ||
            theirs->Y() != mine->Y())
            return false;
    }
    return true;
}

std::shared_ptr<clsLayerObjElement> PlainLayerObjElement::Copy(bool blTPCopy) const {
    std::shared_ptr<clsLayerObjElement> copy;
    CopyTo(copy, blTPCopy);
    return copy;
}

void PlainLayerObjElement::CopyTo(std::shared_ptr<clsLayerObjElement>& inLObjElement,
                                  bool blTPCopy) const {
    if (!inLObjElement)
        inLObjElement = std::make_shared<PlainLayerObjElement>();
    PlainLayerObjElement& target = inLObjElement->placement();
    // Each value as its setter stores it. Every value depends on its own field alone, so the
    // target may be this element itself.
    target.x_ = oneDecimal(x_);
    target.y_ = oneDecimal(y_);
    target.offsetX_ = oneDecimal(offsetX_);
    target.offsetY_ = oneDecimal(offsetY_);
    target.scaleX_ = throughSetter(scaleX_, ScaleRange);
    target.scaleY_ = throughSetter(scaleY_, ScaleRange);
    target.chkFixedRatio_ = chkFixedRatio_;
    target.angle_ = throughSetter(angle_, AngleRange);
    target.skewX_ = throughSetter(skewX_, SkewRange);
    target.skewY_ = throughSetter(skewY_, SkewRange);
    target.bright_ = bright_;
    target.toumei_ = toumei_;
    target.edging_ = edging_;
    target.blCustomEdging_ = blCustomEdging_;
    target.edgingAllMode_ = edgingAllMode_;
    target.eBlend_ = eBlend_;
    if (blTPCopy)
        TPCopyTo(target);
    // Between elements whose filters and curves are still new there is nothing to copy.
    if (!partsMade() && !target.partsMade())
        return;
    makeParts();
    target.makeParts();
    // Curve tables may be shared: writing the target's XY curve may change this Prm curve.
    if (target.edgingTblXY_ == edgingTblPrm_) {
        clsEdgingTable prmCurve = *edgingTblPrm_;
        *target.edgingTblXY_ = *edgingTblXY_;
        *target.edgingTblPrm_ = std::move(prmCurve);
    } else {
        *target.edgingTblXY_ = *edgingTblXY_;
        *target.edgingTblPrm_ = *edgingTblPrm_;
    }
    inFilter_->CopyTo(target.inFilter_);
}

void PlainLayerObjElement::TPCopyTo(clsLayerObjElement& inLObjElement) const {
    PlainLayerObjElement& target = inLObjElement.placement();
    // The target receives a new collection, as Cleartp gives; one that nothing else holds may
    // be refilled instead, which no one can tell apart. The copies are made before the target's
    // points go, so that copying an element's points onto itself keeps them.
    const std::int32_t count = tpCount();
    std::shared_ptr<TweenPointList> points;
    if (&target != this && target.colTweenPoint_.use_count() == 1) {
        points = std::move(target.colTweenPoint_);
        points->Clear();
    } else if (count > 0) {
        points = std::make_shared<TweenPointList>();
    }
    if (count == 0) {
        target.colTweenPoint_ = std::move(points);
        return;
    }
    // The copies share one allocation, each pointer keeping it: a point handed out lives on
    // when its collection changes or goes.
    const auto copies = std::make_shared<clsTweenPointData[]>(static_cast<std::size_t>(count));
    points->Reserve(count);
    std::size_t i = 0;
    for (const auto& point : *colTweenPoint_) {
        clsTweenPointData& copy = copies[i++];
        copy.PointType(point->PointType());
        copy.PointXY(point->PointXY());
        points->Add(std::shared_ptr<clsTweenPointData>(copies, &copy));
    }
    target.colTweenPoint_ = std::move(points);
}

void PlainLayerObjElement::Load(clsCSV& inCSV) {
    x_ = vb::CSng(TakeCellView(inCSV));
    y_ = vb::CSng(TakeCellView(inCSV));
    offsetX_ = vb::CSng(TakeCellView(inCSV));
    offsetY_ = vb::CSng(TakeCellView(inCSV));
    chkFixedRatio_ = vb::CBool(TakeCellView(inCSV));
    scaleX_ = vb::CLng(TakeCellView(inCSV));
    scaleY_ = vb::CLng(TakeCellView(inCSV));
    bright_ = vb::CLng(TakeCellView(inCSV));
    toumei_ = vb::CLng(TakeCellView(inCSV));
    angle_ = vb::CLng(TakeCellView(inCSV));
    if (ProjectFileVersion >= SkewCellsVersion) {
        skewX_ = vb::CLng(TakeCellView(inCSV));
        skewY_ = vb::CLng(TakeCellView(inCSV));
    }
    edging_ = vb::CLng(TakeCellView(inCSV));

    // A numeric cell here is the blend mode of a file older than the easing group: the group
    // and the line end before the blend row are absent.
    const QStringView mode = inCSV.ValueView();
    const bool modeWord = mode == QLatin1String("XY") || mode == QLatin1String("NON") ||
                          mode == QLatin1String("PRM") || mode == QLatin1String("ALL");
    if (modeWord || !vb::IsNumeric(mode)) {
        inCSV.Right();
        if (mode == QLatin1String("NON"))
            edgingAllMode_ = EdgingSeparate;
        else if (mode == QLatin1String("PRM"))
            edgingAllMode_ = EdgingAllPrm;
        else
            edgingAllMode_ = EdgingAllXY;
        blCustomEdging_ = vb::CBool(TakeCellView(inCSV));
        loadCurve(inCSV, edgingTblXY_);
        // Files that wrote "ALL" had one curve for everything.
        if (mode != QLatin1String("ALL")) {
            inCSV.Right();
            loadCurve(inCSV, edgingTblPrm_);
        }
        inCSV.CrLf();
    }

    eBlend_ = vb::CLng(TakeCellView(inCSV));
    // A new set stays unmade when the cells are those of a new set.
    if (partsMade() || !clsFilterData::SkipNewSet(inCSV))
        filters()->Load(inCSV);
    inCSV.Right();
    const std::int32_t count = vb::CLng(inCSV.ValueView());
    // A new collection, as Cleartp gives; one that nothing else holds is emptied instead.
    if (colTweenPoint_.use_count() == 1)
        colTweenPoint_->Clear();
    else
        colTweenPoint_.reset();
    if (count == 0) {
        inCSV.Right();
        return;
    }
    inCSV.CrLf();
    // Points are added as they are read: a count beyond the row ends at the first empty
    // coordinate cell, which fails to convert.
    for (std::int32_t i = 0; i < count; ++i) {
        auto point = std::make_shared<clsTweenPointData>();
        point->PointType(TakeCellView(inCSV) == QLatin1String("On") ? clsTweenPointData::OnPath
                                                                    : clsTweenPointData::Control);
        point->X(vb::CSng(TakeCellView(inCSV)));
        point->Y(vb::CSng(TakeCellView(inCSV)));
        points()->Add(std::move(point));
    }
}

void PlainLayerObjElement::loadCurve(clsCSV& inCSV, std::shared_ptr<clsEdgingTable>& curve) {
    // A curve without points read into a new curve leaves it new: it stays unmade.
    if (!partsMade() && inCSV.ValueView() == QLatin1String("0"))
        return;
    makeParts();
    curve->Load(inCSV);
}

void PlainLayerObjElement::Save(clsCSV& inCSV) const {
    PutCell(inCSV, x_);
    PutCell(inCSV, y_);
    PutCell(inCSV, offsetX_);
    PutCell(inCSV, offsetY_);
    PutCell(inCSV, chkFixedRatio_);
    PutCell(inCSV, scaleX_);
    PutCell(inCSV, scaleY_);
    PutCell(inCSV, bright_);
    PutCell(inCSV, toumei_);
    PutCell(inCSV, angle_);
    PutCell(inCSV, skewX_);
    PutCell(inCSV, skewY_);
    PutCell(inCSV, edging_);
    PutCell(inCSV, modeText(edgingAllMode_));
    PutCell(inCSV, blCustomEdging_);
    // Unmade parts are saved as the new ones they stand for.
    static const clsEdgingTable newCurve;
    (edgingTblXY_ ? *edgingTblXY_ : newCurve).Save(inCSV);
    inCSV.Right();
    (edgingTblPrm_ ? *edgingTblPrm_ : newCurve).Save(inCSV);
    inCSV.CrLf();

    PutCell(inCSV, eBlend_);
    if (inFilter_)
        inFilter_->Save(inCSV);
    else
        clsFilterData::SaveNewSet(inCSV);
    inCSV.Right();
    const std::int32_t count = tpCount();
    inCSV.Value(vb::CStr(count));
    if (count == 0) {
        inCSV.Right();
        return;
    }
    inCSV.CrLf();
    for (const auto& point : *colTweenPoint_) {
        PutCell(inCSV, point->PointType() == clsTweenPointData::OnPath ? QStringLiteral("On")
                                                                       : QStringLiteral("Off"));
        PutCell(inCSV, point->X());
        PutCell(inCSV, point->Y());
    }
}
