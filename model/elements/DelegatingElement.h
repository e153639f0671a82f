/*
 * Each member forwards to inner_, so every kind stores values exactly as PlainLayerObjElement
 * does. The private placement() override hands that inner element to the plain element's CopyTo
 * and TPCopyTo, so copying onto an element of any kind writes into the target's inner_. The
 * using-declarations keep the base class's other overloads callable once one overload is
 * overridden.
 */
#pragma once

#include "model/elements/PlainLayerObjElement.h"

// The common part of the element kinds: each kind holds one plain element, part of it and never
// shared, and forwards every member of the interface to it, so that the plain element's
// decimal and clamp rules hold for every kind. A kind supplies its type code and its Copy, and
// extends Compare, CopyTo, Load and Save when it has settings of its own.
class DelegatingElement : public clsLayerObjElement {
public:
    // The plain setter keeps one decimal place: X(12.34f) reads back 12.3.
    float X() const override { return inner_.X(); }
    void X(float value) override { inner_.X(value); }
    float Y() const override { return inner_.Y(); }
    void Y(float value) override { inner_.Y(value); }
    float OffsetX() const override { return inner_.OffsetX(); }
    void OffsetX(float value) override { inner_.OffsetX(value); }
    float OffsetY() const override { return inner_.OffsetY(); }
    void OffsetY(float value) override { inner_.OffsetY(value); }
    bool chkFixedRatio() const override { return inner_.chkFixedRatio(); }
    void chkFixedRatio(bool value) override { inner_.chkFixedRatio(value); }
    // Stored times 10000 and clamped, so ScaleX(20000) reads back about 16383.99.
    float ScaleX() const override { return inner_.ScaleX(); }
    void ScaleX(float value) override { inner_.ScaleX(value); }
    float ScaleY() const override { return inner_.ScaleY(); }
    void ScaleY(float value) override { inner_.ScaleY(value); }
    std::int32_t Bright() const override { return inner_.Bright(); }
    void Bright(std::int32_t value) override { inner_.Bright(value); }
    std::int32_t Toumei() const override { return inner_.Toumei(); }
    void Toumei(std::int32_t value) override { inner_.Toumei(value); }
    float Angle() const override { return inner_.Angle(); }
    void Angle(float value) override { inner_.Angle(value); }
    // Clamped to ±89: SkewX(100) reads back 89.
    float SkewX() const override { return inner_.SkewX(); }
    void SkewX(float value) override { inner_.SkewX(value); }
    float SkewY() const override { return inner_.SkewY(); }
    void SkewY(float value) override { inner_.SkewY(value); }
    std::int32_t Edging() const override { return inner_.Edging(); }
    void Edging(std::int32_t value) override { inner_.Edging(value); }
    bool blCustomEdging() const override { return inner_.blCustomEdging(); }
    void blCustomEdging(bool value) override { inner_.blCustomEdging(value); }
    // When the edging mode is all-XY or all-Prm, that table is returned whatever `enm` is;
    // otherwise 0 gives XY and any other value gives Prm.
    std::shared_ptr<clsEdgingTable> EdgingTbl(std::int32_t enm) const override {
        return inner_.EdgingTbl(enm);
    }
    std::int32_t EdgingAllMode() const override { return inner_.EdgingAllMode(); }
    void EdgingAllMode(std::int32_t value) override { inner_.EdgingAllMode(value); }
    std::shared_ptr<clsEdgingTable> EdgingTblXY() const override { return inner_.EdgingTblXY(); }
    // A null table raises InvalidArgument in the plain element.
    void EdgingTblXY(std::shared_ptr<clsEdgingTable> value) override {
        inner_.EdgingTblXY(std::move(value));
    }
    std::shared_ptr<clsEdgingTable> EdgingTblPrm() const override { return inner_.EdgingTblPrm(); }
    void EdgingTblPrm(std::shared_ptr<clsEdgingTable> value) override {
        inner_.EdgingTblPrm(std::move(value));
    }
    std::int32_t eBlend() const override { return inner_.eBlend(); }
    void eBlend(std::int32_t value) override { inner_.eBlend(value); }
    std::shared_ptr<clsFilterData> inFilter() const override { return inner_.inFilter(); }
    void inFilter(std::shared_ptr<clsFilterData> value) override {
        inner_.inFilter(std::move(value));
    }
    std::shared_ptr<TweenPointList> colTweenPoint() const override {
        return inner_.colTweenPoint();
    }
    std::int32_t tpCount() const override { return inner_.tpCount(); }
    std::shared_ptr<clsTweenPointData> TweenPoint(std::int32_t Index) const override {
        return inner_.TweenPoint(Index);
    }
    using clsLayerObjElement::Addtp;
    // Index 0 appends; any other index inserts before that point.
    void Addtp(std::shared_ptr<clsTweenPointData> ins, std::int32_t Index) override {
        inner_.Addtp(std::move(ins), Index);
    }
    void Removetp(std::int32_t Index) override { inner_.Removetp(Index); }
    void Cleartp() override { inner_.Cleartp(); }
    using clsLayerObjElement::Compare;
    // Only position, scale, angle and skew are compared, plus the tween points when blCkTp is set.
    bool Compare(const clsLayerObjElement& ins, bool blCkTp) const override {
        return inner_.Compare(ins, blCkTp);
    }
    using clsLayerObjElement::Copy;
    using clsLayerObjElement::CopyTo;
    // An empty target receives a plain element, not one of this kind.
    void CopyTo(std::shared_ptr<clsLayerObjElement>& inLObjElement, bool blTPCopy) const override {
        inner_.CopyTo(inLObjElement, blTPCopy);
    }
    void TPCopyTo(clsLayerObjElement& inLObjElement) const override {
        inner_.TPCopyTo(inLObjElement);
    }
    void Load(clsCSV& inCSV) override { inner_.Load(inCSV); }
    void Save(clsCSV& inCSV) const override { inner_.Save(inCSV); }
    PointF Point() const override { return inner_.Point(); }
    void Point(PointF value) override { inner_.Point(value); }
    PointF Offset() const override { return inner_.Offset(); }
    void Offset(PointF value) override { inner_.Offset(value); }

protected:
    DelegatingElement() = default;

private:
    // PlainLayerObjElement's copy methods reach a target's fields through this.
    PlainLayerObjElement& placement() override { return inner_; }

    PlainLayerObjElement inner_;
};
