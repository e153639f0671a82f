#pragma once

#include "core/PointTypes.h"
#include "core/vb/List.h"
#include "model/timeline/KeyFrameObject.h"

#include <cstdint>
#include <memory>

class clsEdgingTable;
class clsFilterData;
class clsTweenPointData;
class PlainLayerObjElement;

using TweenPointList = vb::List<std::shared_ptr<clsTweenPointData>>;

// The placed-element interface: how everything outside the element kinds reads and edits the
// element of a key frame whose symbol is placed on the stage (bitmap, text, vector, sprite,
// movie, empty video, button, frame-by-frame). The base implementation, which holds the
// placement, is PlainLayerObjElement (eType 0); each kind holds one and forwards to it.
//
// Units: positions and offsets in stage pixels, scales as factors, angles and skews in degrees;
// scale, angle and skew are held as whole numbers times 10000.
class clsLayerObjElement : public KeyFrameObject {
public:
    // Stored to one decimal place: the value's "#0.0" text read back. Load stores file values
    // as they are.
    virtual float X() const = 0;
    virtual void X(float value) = 0;
    virtual float Y() const = 0;
    virtual void Y(float value) = 0;
    // The transformation centre relative to the symbol.
    virtual float OffsetX() const = 0;
    virtual void OffsetX(float value) = 0;
    virtual float OffsetY() const = 0;
    virtual void OffsetY(float value) = 0;

    // The editors keep the aspect ratio when scaling.
    virtual bool chkFixedRatio() const = 0;
    virtual void chkFixedRatio(bool value) = 0;

    // Clamped to -16384 .. 16383.99.
    virtual float ScaleX() const = 0;
    virtual void ScaleX(float value) = 0;
    virtual float ScaleY() const = 0;
    virtual void ScaleY(float value) = 0;

    // Brightness and opacity in percent (100 opaque); not range-checked.
    virtual std::int32_t Bright() const = 0;
    virtual void Bright(std::int32_t value) = 0;
    virtual std::int32_t Toumei() const = 0;
    virtual void Toumei(std::int32_t value) = 0;

    // Clamped to -32768 .. 32767.99 degrees.
    virtual float Angle() const = 0;
    virtual void Angle(float value) = 0;
    // Clamped to -89 .. 89 degrees.
    virtual float SkewX() const = 0;
    virtual void SkewX(float value) = 0;
    virtual float SkewY() const = 0;
    virtual void SkewY(float value) = 0;

    // Easing e of the tween that starts here: the eased fraction at time t is
    // t + e·sin(πt)/(255π). Positive starts fast. Not range-checked.
    virtual std::int32_t Edging() const = 0;
    virtual void Edging(std::int32_t value) = 0;

    // The custom curves replace Edging.
    virtual bool blCustomEdging() const = 0;
    virtual void blCustomEdging(bool value) = 0;

    // The curve that drives the position (enm 0) or the other properties (any other enm).
    virtual std::shared_ptr<clsEdgingTable> EdgingTbl(std::int32_t enm) const = 0;

    // EdgingAllMode values: which curve drives what.
    enum : std::int32_t {
        EdgingSeparate = 0, // "NON": the position follows the XY curve, the rest the PRM curve
        EdgingAllXY = 1,    // "XY": the XY curve drives everything
        EdgingAllPrm = 2,   // "PRM": the PRM curve drives everything
    };
    virtual std::int32_t EdgingAllMode() const = 0;
    virtual void EdgingAllMode(std::int32_t value) = 0;

    virtual std::shared_ptr<clsEdgingTable> EdgingTblXY() const = 0;
    virtual void EdgingTblXY(std::shared_ptr<clsEdgingTable> value) = 0;
    virtual std::shared_ptr<clsEdgingTable> EdgingTblPrm() const = 0;
    virtual void EdgingTblPrm(std::shared_ptr<clsEdgingTable> value) = 0;

    // Blend mode, numbered as in the SWF 8 placement (0 normal); any value is stored.
    virtual std::int32_t eBlend() const = 0;
    virtual void eBlend(std::int32_t value) = 0;

    virtual std::shared_ptr<clsFilterData> inFilter() const = 0;
    virtual void inFilter(std::shared_ptr<clsFilterData> value) = 0;

    // The tween points in path order, the collection itself.
    virtual std::shared_ptr<TweenPointList> colTweenPoint() const = 0;
    virtual std::int32_t tpCount() const = 0;
    // 1-based; a position outside 1..tpCount raises the subscript error 9.
    virtual std::shared_ptr<clsTweenPointData> TweenPoint(std::int32_t Index) const = 0;
    // Inserts before position Index (1..tpCount), or appends when Index is 0.
    virtual void Addtp(std::shared_ptr<clsTweenPointData> ins, std::int32_t Index) = 0;
    void Addtp(std::shared_ptr<clsTweenPointData> ins) { Addtp(std::move(ins), 0); }
    virtual void Removetp(std::int32_t Index) = 0;
    // Replaces the collection by a new empty one.
    virtual void Cleartp() = 0;

    // True when position, scales, angle and skews are equal (and, with blCkTp, the tween
    // points); kinds with settings of their own compare those too. Without blCkTp the tween
    // points take no part.
    virtual bool Compare(const clsLayerObjElement& ins, bool blCkTp) const = 0;
    bool Compare(const clsLayerObjElement& ins) const { return Compare(ins, false); }

    // A new element of the same kind; the tween points are copied unless blTPCopy is False.
    virtual std::shared_ptr<clsLayerObjElement> Copy(bool blTPCopy) const = 0;
    std::shared_ptr<clsLayerObjElement> Copy() const { return Copy(true); }

    // Copies the placement into `inLObjElement` through its setters (so its decimal and clamp
    // rules apply), and a kind's own settings when the target is of the same kind. An empty
    // target receives a new plain element.
    virtual void CopyTo(std::shared_ptr<clsLayerObjElement>& inLObjElement,
                        bool blTPCopy) const = 0;
    void CopyTo(std::shared_ptr<clsLayerObjElement>& inLObjElement) const {
        CopyTo(inLObjElement, true);
    }

    // Replaces the target's tween points by copies of this element's.
    virtual void TPCopyTo(clsLayerObjElement& inLObjElement) const = 0;

    // X and Y, OffsetX and OffsetY as one value; each coordinate is stored as X stores it.
    virtual PointF Point() const = 0;
    virtual void Point(PointF value) = 0;
    virtual PointF Offset() const = 0;
    virtual void Offset(PointF value) = 0;

private:
    friend class PlainLayerObjElement;
    // The plain element that holds this element's placement: the element itself or the one its
    // kind holds. Copying writes a placement there directly, by the setters' rules.
    virtual PlainLayerObjElement& placement() = 0;

    std::shared_ptr<KeyFrameObject> copyObject() const override { return Copy(true); }
    // A frame object as the target keeps its values: an element has nothing to give it.
    void copyObjectTo(std::shared_ptr<KeyFrameObject>& target) const override;
};
