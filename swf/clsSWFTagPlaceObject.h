#pragma once

#include "swf/EventScript.h"
#include "swf/SWFPlacement.h"
#include "swf/SWFTag.h"
#include "swf/TweenPath.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class clsFilterData;
class clsFilterEditColor;

// One placement of a character on the display list: PlaceObject2 (26), or PlaceObject3 (70) in
// SWF 8 movies that use a blend mode or filters. The matrix is kept in decomposed form (scale,
// rotation, skew, translation, centre) so that tweens can interpolate two placements. PlaceCnt
// consecutive depths receive consecutive character IDs, one tag each.
class clsSWFTagPlaceObject : public SWFTag, public SWFPlacement {
public:
    // One clip-event handler of a movie-clip placement: its event flags, key code and actions.
    using ClipAction = CompiledHandler;

    // 3 for a SWF 8 (or later) movie when a blend mode or a filter is written, else 2. The
    // setter keeps a value nothing reads.
    std::int32_t Ver() const;
    void Ver(std::int32_t value) { Ver_ = value; }
    // 4, 26 or 70 by Ver; -1 for any other version.
    std::int32_t TagNum() const override;

    // Where the placement came from on the timeline (the edit canvas reads them back).
    std::int32_t LayerIndex() const { return LayerIndex_; }
    void LayerIndex(std::int32_t value) { LayerIndex_ = value; }
    std::int32_t ObjIndex() const { return ObjIndex_; }
    void ObjIndex(std::int32_t value) { ObjIndex_ = value; }

    const std::shared_ptr<clsFilterData>& inFilter() const { return inFilter_; }
    // Counts the enabled filters the file carries (not the edit colour, which becomes the colour
    // transform). Below SWF 8 the set is not kept and the count stays 0.
    void inFilter(std::shared_ptr<clsFilterData> value);
    std::int32_t FilterCount() const { return FilterCount_; }

    // 0 modifies the character already at the depth.
    std::int32_t PlaceID() const override { return PlaceID_; }
    void PlaceID(std::int32_t value) { PlaceID_ = value; }
    std::int32_t Depth() const { return Depth_; }
    void Depth(std::int32_t value) { Depth_ = value; }
    std::int32_t PlaceCnt() const override { return PlaceCnt_; }
    void PlaceCnt(std::int32_t value) { PlaceCnt_ = value; }
    // Relative to Depth; 0 = not a mask.
    std::int32_t ClippingDepth() const { return ClippingDepth_; }
    void ClippingDepth(std::int32_t value) { ClippingDepth_ = value; }
    // Morph progress 0..65535 or a video frame number; setting it writes it.
    std::int32_t Ratio() const { return Ratio_; }
    void Ratio(std::int32_t value);
    bool blHasRatio() const { return blHasRatio_; }
    const QString& Name() const { return Name_; }
    void Name(const QString& value) { Name_ = value; }

    // The action bytes of clip action `index` (from 0); empty outside the list.
    QByteArray MCAction(std::int32_t index) const;
    // Appends a clip action with key code 0.
    void MCAction(std::int32_t eventFlags, const QByteArray& actions);
    const std::vector<ClipAction>& ClipActions() const { return ClipActions_; }

    // Read on the later key placement of a tween: the in-between placements carry a matrix,
    // colour transform or filter list. The first two setters also set the presence flag.
    bool blMatrixMorphing() const { return blMatrixMorphing_; }
    void blMatrixMorphing(bool value);
    bool blColorMorphing() const { return blColorMorphing_; }
    void blColorMorphing(bool value);
    bool blFilterMorphing() const { return blFilterMorphing_; }
    void blFilterMorphing(bool value) { blFilterMorphing_ = value; }
    bool blHasMatrix() const { return blHasMatrix_; }
    void blHasMatrix(bool value) { blHasMatrix_ = value; }
    bool blHasColorTransform() const { return blHasColorTransform_; }
    void blHasColorTransform(bool value) { blHasColorTransform_ = value; }
    // Blend mode as the file numbers it; setting it writes it (SWF 8).
    std::int32_t eBlend() const { return eBlend_; }
    void eBlend(std::int32_t value);
    bool blHasBlend() const { return blHasBlend_; }
    void blHasBlend(bool value) { blHasBlend_ = value; }

    // Compiles a clip-action script (on/onClipEvent handlers) into clip actions. False when the
    // script does not parse (the actions stay as they were) or a handler does not compile (the
    // actions are emptied). Handlers that compile to nothing are left out.
    bool SetAnction(const QString& script);

    // Scales (1 = 100 %), angles in degrees, positions in twips.
    float ScaleX() const { return ScaleX_; }
    float ScaleY() const { return ScaleY_; }
    float Rotate() const { return Rotate_; }
    float SkewX() const { return SkewX_; }
    float SkewY() const { return SkewY_; }
    std::int32_t TranslateX() const { return TranslateX_; }
    std::int32_t TranslateY() const { return TranslateY_; }
    // The transformation centre, relative to the character's origin.
    std::int32_t CtrlX() const { return CtrlX_; }
    std::int32_t CtrlY() const { return CtrlY_; }
    // Multipliers 8.8 (256 = unchanged) and add terms.
    std::int32_t MultRed() const { return MultRed_; }
    std::int32_t MultGreen() const { return MultGreen_; }
    std::int32_t MultBlue() const { return MultBlue_; }
    std::int32_t MultAlpha() const { return MultAlpha_; }
    std::int32_t AddRed() const { return AddRed_; }
    std::int32_t AddGreen() const { return AddGreen_; }
    std::int32_t AddBlue() const { return AddBlue_; }
    std::int32_t AddAlpha() const { return AddAlpha_; }

    void SetMatrix(float scaleX, float scaleY, float rotate, std::int32_t translateX,
                   std::int32_t translateY, std::int32_t ctrlX, std::int32_t ctrlY, float skewX,
                   float skewY);
    // Unchanged colours; the presence flag is left alone.
    void InitColorTransform();
    // Red, green and blue add terms (brightness, 0..255 scale).
    void SetColorAddTerm(std::int32_t value);
    // The alpha multiplier (8.8).
    void SetColorAlpha(std::int32_t value);
    // The colour transform of an edit-colour filter (percent) with the element's brightness and
    // opacity (percent) folded in.
    void SetEditColorFilter(const clsFilterEditColor& filter, std::int32_t bright,
                            std::int32_t toumei);
    void SetColorTransform(std::int32_t multRed, std::int32_t multGreen, std::int32_t multBlue,
                           std::int32_t addRed, std::int32_t addGreen, std::int32_t addBlue,
                           std::int32_t multAlpha, std::int32_t addAlpha);

    bool CkMatrixDefault() const;
    bool CkColorDefault() const;
    // True when a matrix part (or colour term) differs from the other placement's.
    bool CkMatrixMorphing(const clsSWFTagPlaceObject& other) const;
    bool CkColorMorphing(const clsSWFTagPlaceObject& other) const;
    // True when a filter enabled here differs in a tweened value from the other's of its kind;
    // false without a filter set on either side.
    bool CkFilterMorphing(const clsSWFTagPlaceObject& other) const;

    // A new placement of the same characters, matrix, colour, clip depth, name and ratio (and,
    // when this writes PlaceObject3, blend mode and filters); no clip actions, default flags.
    std::shared_ptr<clsSWFTagPlaceObject> Copy() const;

    void Save() override;

    // The OR of the event flags of all clip actions.
    std::int32_t GetClipEventFlags() const;

    // Where the path search of one tween run stands: the segment, and on a curve the parameter
    // and arc length the length search continues from (on a straight segment 1 - the fraction).
    struct TweenSearch {
        std::int32_t Segment = 0;
        double Param = 0;
        double Length = 0;
    };
    // The in-between placement toward `end`: the position at `positionRatio` (0..65535) along
    // the path, everything else mixed by `propertyRatio`, each part only where `end` asks for it
    // (its morphing flags). It modifies the character at this placement's depth.
    clsSWFTagPlaceObject InterpolatePlace(const clsSWFTagPlaceObject& end, std::int32_t positionRatio,
                     std::int32_t propertyRatio, const TweenPath& path, TweenSearch& search);

private:
    // The clip actions the file carries: below SWF 6 the event field has 16 bits, and a
    // handler with no event left there would end the list early, so it is left out.
    std::vector<const ClipAction*> writtenClipActions() const;
    void saveOne(std::int32_t i, const std::vector<const ClipAction*>& actions);

    std::int32_t Ver_ = 2;
    std::int32_t LayerIndex_ = 0;
    std::int32_t ObjIndex_ = 0;
    std::int32_t PlaceID_ = 0;
    std::int32_t Depth_ = 0;
    std::int32_t PlaceCnt_ = 1;
    bool blHasMatrix_ = false;
    float ScaleX_ = 0;
    float ScaleY_ = 0;
    float Rotate_ = 0;
    float SkewX_ = 0;
    float SkewY_ = 0;
    std::int32_t TranslateX_ = 0;
    std::int32_t TranslateY_ = 0;
    std::int32_t CtrlX_ = 0;
    std::int32_t CtrlY_ = 0;
    bool blHasColorTransform_ = false;
    std::int32_t MultRed_ = 256;
    std::int32_t MultGreen_ = 256;
    std::int32_t MultBlue_ = 256;
    std::int32_t MultAlpha_ = 256;
    std::int32_t AddRed_ = 0;
    std::int32_t AddGreen_ = 0;
    std::int32_t AddBlue_ = 0;
    std::int32_t AddAlpha_ = 0;
    bool blMatrixMorphing_ = true;
    bool blColorMorphing_ = false;
    bool blFilterMorphing_ = true;
    std::int32_t ClippingDepth_ = 0;
    QString Name_;
    bool blHasRatio_ = false;
    std::int32_t Ratio_ = 0;
    std::vector<ClipAction> ClipActions_;
    std::int32_t eBlend_ = 0;
    bool blHasBlend_ = false;
    std::int32_t FilterCount_ = 0;
    std::shared_ptr<clsFilterData> inFilter_;
    // The position ratio of the previous interpolation: steers the direction of the path search.
    std::int32_t prevPositionRatio_ = 0;
};
