#pragma once

#include "model/elements/clsLayerObjElement.h"

// The base implementation of the placed-element interface: the placement of one key frame. On
// its own (eType 0) it results only from Copy or from CopyTo into an empty target; every element
// kind holds one and forwards to it.
class PlainLayerObjElement : public clsLayerObjElement {
public:
    PlainLayerObjElement() = default;
    PlainLayerObjElement(const PlainLayerObjElement&) = delete;
    PlainLayerObjElement& operator=(const PlainLayerObjElement&) = delete;

    std::int32_t eType() const override { return 0; }

    float X() const override { return x_; }
    void X(float value) override;
    float Y() const override { return y_; }
    void Y(float value) override;
    float OffsetX() const override { return offsetX_; }
    void OffsetX(float value) override;
    float OffsetY() const override { return offsetY_; }
    void OffsetY(float value) override;
    bool chkFixedRatio() const override { return chkFixedRatio_; }
    void chkFixedRatio(bool value) override { chkFixedRatio_ = value; }
    float ScaleX() const override;
    void ScaleX(float value) override;
    float ScaleY() const override;
    void ScaleY(float value) override;
    std::int32_t Bright() const override { return bright_; }
    void Bright(std::int32_t value) override { bright_ = value; }
    std::int32_t Toumei() const override { return toumei_; }
    void Toumei(std::int32_t value) override { toumei_ = value; }
    float Angle() const override;
    void Angle(float value) override;
    float SkewX() const override;
    void SkewX(float value) override;
    float SkewY() const override;
    void SkewY(float value) override;
    std::int32_t Edging() const override { return edging_; }
    void Edging(std::int32_t value) override { edging_ = value; }
    bool blCustomEdging() const override { return blCustomEdging_; }
    void blCustomEdging(bool value) override { blCustomEdging_ = value; }
    std::shared_ptr<clsEdgingTable> EdgingTbl(std::int32_t enm) const override;
    std::int32_t EdgingAllMode() const override { return edgingAllMode_; }
    void EdgingAllMode(std::int32_t value) override { edgingAllMode_ = value; }
    std::shared_ptr<clsEdgingTable> EdgingTblXY() const override { return curveXY(); }
    void EdgingTblXY(std::shared_ptr<clsEdgingTable> value) override;
    std::shared_ptr<clsEdgingTable> EdgingTblPrm() const override { return curvePrm(); }
    void EdgingTblPrm(std::shared_ptr<clsEdgingTable> value) override;
    std::int32_t eBlend() const override { return eBlend_; }
    void eBlend(std::int32_t value) override { eBlend_ = value; }
    std::shared_ptr<clsFilterData> inFilter() const override { return filters(); }
    void inFilter(std::shared_ptr<clsFilterData> value) override;
    std::shared_ptr<TweenPointList> colTweenPoint() const override { return points(); }
    std::int32_t tpCount() const override { return colTweenPoint_ ? colTweenPoint_->Count() : 0; }
    std::shared_ptr<clsTweenPointData> TweenPoint(std::int32_t Index) const override;
    using clsLayerObjElement::Addtp;
    void Addtp(std::shared_ptr<clsTweenPointData> ins, std::int32_t Index) override;
    void Removetp(std::int32_t Index) override;
    void Cleartp() override;
    using clsLayerObjElement::Compare;
    bool Compare(const clsLayerObjElement& ins, bool blCkTp) const override;
    using clsLayerObjElement::Copy;
    std::shared_ptr<clsLayerObjElement> Copy(bool blTPCopy) const override;
    using clsLayerObjElement::CopyTo;
    void CopyTo(std::shared_ptr<clsLayerObjElement>& inLObjElement, bool blTPCopy) const override;
    void TPCopyTo(clsLayerObjElement& inLObjElement) const override;

    // The element's cells. Row 1 continues the key frame's row: X, Y, OffsetX, OffsetY,
    // chkFixedRatio, the stored ScaleX, ScaleY, Bright, Toumei, the stored Angle, SkewX, SkewY
    // (from file version 0.6.2), Edging, the easing mode, blCustomEdging and the two curves.
    // Row 2: eBlend, the filter cells and the tween point count, then the points ("On"/"Off", x,
    // y) on a row of their own. The cursor is left on the cell after the last one, where a
    // kind's own cells follow.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) const override;

    PointF Point() const override { return {x_, y_}; }
    void Point(PointF value) override;
    PointF Offset() const override { return {offsetX_, offsetY_}; }
    void Offset(PointF value) override;

private:
    PlainLayerObjElement& placement() override { return *this; }

    float x_ = 0;
    float y_ = 0;
    float offsetX_ = 0;
    float offsetY_ = 0;
    bool chkFixedRatio_ = true;
    std::int32_t scaleX_ = 10000;
    std::int32_t scaleY_ = 10000;
    std::int32_t bright_ = 0;
    std::int32_t toumei_ = 100;
    std::int32_t angle_ = 0;
    std::int32_t skewX_ = 0;
    std::int32_t skewY_ = 0;
    std::int32_t edging_ = 0;
    std::int32_t eBlend_ = 0;
    bool blCustomEdging_ = false;
    std::int32_t edgingAllMode_ = EdgingAllXY;
    // The filter set and both curves, made when first asked for: most elements keep them as they
    // are made, and a file's element whose cells say so is read without making them. None
    // stands for a new one. Once made, all three are.
    mutable std::shared_ptr<clsFilterData> inFilter_;
    mutable std::shared_ptr<clsEdgingTable> edgingTblXY_;
    mutable std::shared_ptr<clsEdgingTable> edgingTblPrm_;
    bool partsMade() const { return inFilter_ || edgingTblXY_ || edgingTblPrm_; }
    // Makes those still missing, all in one allocation.
    void makeParts() const;
    const std::shared_ptr<clsFilterData>& filters() const;
    const std::shared_ptr<clsEdgingTable>& curveXY() const;
    const std::shared_ptr<clsEdgingTable>& curvePrm() const;
    // Loads one of the two curves.
    void loadCurve(clsCSV& inCSV, std::shared_ptr<clsEdgingTable>& curve);
    // The collection, made when first asked for: most elements never have a point.
    const std::shared_ptr<TweenPointList>& points() const;
    // None stands for a new, empty collection.
    mutable std::shared_ptr<TweenPointList> colTweenPoint_;
};
