#pragma once

#include "core/PointTypes.h"

#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class clsLayer;
class clsLayerObjElement;
class clsPropertySprite;
class clsSymbolData;
class PictureBox;
class PictureBoxCanvas;
class PictureCanvas;
class QWidget;

// The canvas's editor of the selected key frame's element: a working copy of the element with its
// tween points, the stage origin on the canvas, the symbol size, the handle positions of the last
// drawing, hit codes and cursors.
//
// Two coordinate systems meet here: stage pixels (the element's own units) and canvas pixels. A
// stage point (x, y) lies on the canvas at (Left + zoom * x, Top + zoom * y). Canvas positions are
// kept as Singles and compared in floating point, so an element far outside the canvas (large
// scales at a high zoom) never overflows a pixel integer.
//
// Hit codes: 0 nothing, 1 body, 2 to 5 corners (top-left, top-right, bottom-right, bottom-left of
// the symbol's own rectangle), 6 to 9 edges (top, right, bottom, left), 10 control point, 11
// rotation handle, 12 motion-path point, 13 motion-path segment, 14 all points (set by the canvas
// code, never by CkBounds).
class clsEditBounds {
public:
    // Cursor numbers of the canvas.
    enum : std::int32_t {
        CursorDefault = 0,
        CursorSizeAll = 5,
        CursorSizeNESW = 6,
        CursorSizeNS = 7,
        CursorSizeNWSE = 8,
        CursorSizeWE = 9,
        CursorCustom = 99,
    };

    clsEditBounds();
    ~clsEditBounds();
    clsEditBounds(const clsEditBounds&) = delete;
    clsEditBounds& operator=(const clsEditBounds&) = delete;

    // Setting loads the working copy from the layer's selected key frame; a layer without such a
    // key frame, or one without an element, leaves no working copy. The base point of a sprite
    // (or of a button whose up state is a sprite) is added to the working copy's offsets.
    const std::shared_ptr<clsLayer>& EditLayer() const { return EditLayer_; }
    void EditLayer(std::shared_ptr<clsLayer> value);

    // The working copy; empty when no element is loaded.
    const std::shared_ptr<clsLayerObjElement>& Element() const { return Element_; }

    // The sprite whose base point a symbol's placements are drawn from: a sprite's own, a
    // button's up state when that is a sprite; none otherwise (a button without an up state).
    static const clsPropertySprite* BaseSprite(const std::shared_ptr<clsSymbolData>& symbol);

    // Writes what the handles edit into the target: position, offsets less the base point,
    // scales, angle, skews and tween points. Everything else of the target stays, so a change
    // made elsewhere since the load (easing, opacity, filters ...) is never undone by a drag.
    void ElementCopyTo(clsLayerObjElement& target) const;

    // 0 transform handles, 1 tween-point editing.
    std::int32_t mode() const { return mode_; }
    void mode(std::int32_t value) { mode_ = value; }

    // The stage origin on the canvas, in canvas pixels.
    std::int32_t Left() const { return Left_; }
    void Left(std::int32_t value) { Left_ = value; }
    std::int32_t Top() const { return Top_; }
    void Top(std::int32_t value) { Top_ = value; }

    // The symbol's size in stage pixels.
    float Width() const { return Width_; }
    void Width(float value) { Width_ = value; }
    float height() const { return height_; }
    void height(float value) { height_ = value; }

    // The working copy's values (0, and setting ignored, without one).
    float Angle() const;
    void Angle(float value);
    float OffsetX() const;
    void OffsetX(float value);
    float OffsetY() const;
    void OffsetY(float value);
    float ScaleX() const;
    void ScaleX(float value);
    float ScaleY() const;
    void ScaleY(float value);
    float X() const;
    void X(float value);
    float Y() const;
    void Y(float value);

    std::int32_t DragStatus() const { return DragStatus_; }
    void DragStatus(std::int32_t value) { DragStatus_ = value; }
    std::int32_t LocalStatus() const { return LocalStatus_; }
    void LocalStatus(std::int32_t value) { LocalStatus_ = value; }
    std::int32_t TweenNum() const { return TweenNum_; }
    void TweenNum(std::int32_t value) { TweenNum_ = value; }

    // Keep the aspect ratio while scaling; also set on the working copy.
    bool blFixedRatio() const { return blFixedRatio_; }
    void blFixedRatio(bool value);
    // Also draw the motion paths of the neighbouring key frames.
    bool blDrawAllLine() const { return blDrawAllLine_; }
    void blDrawAllLine(bool value) { blDrawAllLine_ = value; }

    // The cursor number for a hit code. For the control point, the rotation handle and the path
    // codes (10 to 13) it is CursorCustom, and a given canvas gets the matching cursor image.
    std::int32_t MousePointer(std::int32_t code) const;
    std::int32_t MousePointer(std::int32_t code, QWidget* canvas) const;

    void SetDragMovePoint(float x, float y) { ptDrag_ = PointF{x, y}; }

    // Starts a drag at canvas point (x, y): keeps a copy of the working copy and the handle
    // positions of the last drawing, from which every step is computed anew.
    void InitDragPoint(float x, float y);
    // True when the working copy differs from the drag's start: position, scales, angle, skews,
    // offsets, and in tween-point mode the tween points.
    bool CkUpDate() const;
    // One drag step to canvas point (x, y) for the hit code in DragStatus; zoom s in canvas
    // pixels per stage pixel, shift the sum of 1 Shift, 2 Ctrl, 4 Alt (only Shift alone locks
    // the axis, only Alt alone scales about the control point), grid the snapping step in stage
    // pixels (0 none).
    void MoveDragPoint(float x, float y, float s, std::int32_t shift, std::int32_t grid);
    // The scaling part of a handle drag (codes 2 to 9); tx and ty the tangents of the skews.
    void SetScale(float x, float y, double tx, double ty, float s, std::int32_t shift);
    // (x, y) to the grid of the step: step * (round(v + step \ 2) \ step) each; a step below 1
    // leaves the point as it is.
    static PointF SnapToGrid(float x, float y, std::int32_t step);

    // Sounds when a scaling step is refused; the system beep unless replaced.
    std::function<void()> Beep;

    // The hit code at canvas point (x, y), against the positions of the last drawing. A handle
    // is hit within 3 pixels either way (a difference below 3.5, as whole pixels rounded half to
    // even would give). Sets HitPoint, LocalStatus and, for path hits, TweenNum.
    std::int32_t CkBounds(std::int32_t x, std::int32_t y);

    // Draws the overlay onto the canvas at the zoom (canvas pixels per stage pixel) and stores
    // the handle and path positions it drew. Nothing changes without a working copy.
    void Show(PictureBox& canvas, float zoom);

    // The canvas point of the last CkBounds.
    POINT HitPoint() const { return HitPoint_; }
    void HitPoint(POINT value) { HitPoint_ = value; }

    // Positions of the last drawing, in canvas pixels. Corners and edges in the order of their
    // hit codes; the control point in whole pixels; the path: the element's position, its tween
    // points, then the next key frame's position (only the first entry when there is no path).
    const std::array<PointF, 4>& ptCorner() const { return ptCorner_; }
    const std::array<PointF, 4>& ptSide() const { return ptSide_; }
    PointF ptCtrl() const { return ptCtrl_; }
    PointF ptRotate() const { return ptRotate_; }
    const std::vector<PointF>& ptTween() const { return ptTween_; }

    // The working copy's X and Y, and its offsets, as pairs.
    PointF Point() const;
    void Point(PointF value);
    PointF Offset() const;
    void Offset(PointF value);

    // One motion path from the canvas point `current` (where the pen stands; the path's end on
    // return) through the element's tween points to the stage point `end`. Quadratic pieces (a
    // control point between two path points; two control points imply a path point midway) go
    // out as the cubic of the same shape. A piece whose pixels do not fit is skipped; lines are
    // cut to the reach of pixel integers first.
    void DrawTweenCurve(PictureCanvas& canvas, float zoom, const clsLayerObjElement& element,
                        PointF& current, PointF end) const;
    // Value labels near (x, y): two lines "<word>X:" and "<word>Y:" with their integer parts
    // aligned, or one line; on a pale copy of the pixels beneath, kept inside the canvas.
    // The two lines of an XY label: "<word>X:" and "<word>Y:" with their values, the shorter
    // integer part padded with spaces after the colon.
    static QStringList XYLabelLines(float valueX, float valueY, const QString& word);
    void DrawXYLabel(PictureBox& box, PictureBoxCanvas& canvas, std::int32_t x, std::int32_t y,
                     float valueX, float valueY, const QString& word) const;
    void DrawTextLabel(PictureBox& box, PictureBoxCanvas& canvas, std::int32_t x, std::int32_t y,
                       const QString& text) const;
    // Lightens the canvas's pixels in the box (each channel v becomes v / 3 + 170) and outlines
    // it with the pen; the fill stays hollow.
    void DrawLabelFrame(PictureBox& box, PictureBoxCanvas& canvas, std::int32_t left,
                        std::int32_t top, std::int32_t right, std::int32_t bottom) const;

private:
    // Canvas position of a stage point.
    PointF canvasOf(float x, float y, float zoom) const;
    // The motion paths (the selected key frame's dotted, its neighbours' dash-dot with
    // blDrawAllLine), the path points in tween-point mode and the end circle. Rebuilds ptTween in
    // tween-point mode and resets it to the element's position when no path starts here.
    void drawTweenLines(PictureBox& box, PictureBoxCanvas& canvas, float zoom);
    void drawLabel(PictureBox& box, PictureBoxCanvas& canvas, std::int32_t x, std::int32_t y,
                   const QStringList& lines) const;
    // The label of the handle under the mouse or being dragged.
    void drawValueLabel(PictureBox& box, PictureBoxCanvas& canvas);
    bool hitsPath(std::int32_t x, std::int32_t y);

    std::array<PointF, 4> ptCorner_{};
    std::array<PointF, 4> ptSide_{};
    PointF ptCtrl_;
    PointF ptRotate_;
    std::int32_t Left_ = 0;
    std::int32_t Top_ = 0;
    std::vector<PointF> ptTween_;
    std::shared_ptr<clsLayerObjElement> Element_;
    std::shared_ptr<clsLayerObjElement> inStartElement_;
    std::array<PointF, 4> ptStartCorner_{};
    PointF ptStartCtrl_;
    float Width_ = 0;
    float height_ = 0;
    PointF ptDragStart_;
    PointF ptDrag_;
    std::int32_t DragStatus_ = 0;
    std::int32_t LocalStatus_ = 0;
    std::int32_t mode_ = 0;
    POINT HitPoint_;
    std::int32_t TweenNum_ = 0;
    bool blFixedRatio_ = false;
    bool blDrawAllLine_ = false;
    std::int32_t nBaseX_ = 0;
    std::int32_t nBaseY_ = 0;
    std::shared_ptr<clsLayer> EditLayer_;
};
