/*
 * Tween-point edits on the handles' working copy. Each command changes the copy's path through its
 * element, then `store` writes the result into the key frame and clears the hover code. The
 * working copy carries the sprite base added to its offsets, and ElementCopyTo takes that base off
 * again. The point-only store copies just the path points, so the key frame's position, scale and
 * angle are left untouched.
 */
#include "ui/main/canvas/TweenPointCommands.h"

#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "ui/main/canvas/clsEditBounds.h"

#include <memory>

namespace TweenPointCommands {

namespace {

// The working copy goes into the key frame whole (what the handles edit) or only its points.
bool store(clsEditBounds& bounds, clsLayerObjElement& key, bool pointsOnly) {
    if (pointsOnly)
        bounds.Element()->TPCopyTo(key);
    else
        bounds.ElementCopyTo(key);
    // Clearing the hover code here means the next Show draws no hit highlight left over from the
    // menu's hit test.
    bounds.LocalStatus(0);
    // Always true, so a command that reaches `store` reports a changed key frame.
    return true;
}

clsTweenPointData& hitPoint(const clsEditBounds& bounds) {
    return *bounds.Element()->TweenPoint(bounds.TweenNum());
}

} // namespace

bool AddTweenPoint(clsEditBounds& bounds, clsLayerObjElement& key, std::int32_t zoomPercent) {
    clsLayerObjElement* element = bounds.Element().get();
    if (!element)
        return false;
    // Canvas pixels to stage pixels. With zoomPercent 200 a hit 80 pixels right of the handles'
    // Left lands at X 40.
    const double perPixel = 100.0 / zoomPercent;
    auto point = std::make_shared<clsTweenPointData>();
    point->PointType(clsTweenPointData::OnPath);
    // Widened to 64 bits before subtracting, so a hit far from the stage corner cannot overflow
    // the difference.
    point->X(float(double(std::int64_t(bounds.HitPoint().x) - bounds.Left()) * perPixel));
    point->Y(float(double(std::int64_t(bounds.HitPoint().y) - bounds.Top()) * perPixel));
    if (bounds.TweenNum() > element->tpCount())
        element->Addtp(point);
    else
        element->Addtp(point, bounds.TweenNum());
    // The whole copy is stored, because the new point was inserted into the copy's own point list.
    return store(bounds, key, false);
}

bool ChangeTPType(clsEditBounds& bounds, clsLayerObjElement& key) {
    clsTweenPointData& point = hitPoint(bounds);
    point.PointType(point.PointType() == clsTweenPointData::OnPath ? clsTweenPointData::Control
                                                                   : clsTweenPointData::OnPath);
    return store(bounds, key, false);
}

bool InputTweenPoint(clsEditBounds& bounds, clsLayerObjElement& key, std::optional<PointF> typed) {
    bool changed = false;
    if (typed) {
        clsTweenPointData& point = hitPoint(bounds);
        if (typed->x != point.X() || typed->y != point.Y()) {
            point.PointXY(*typed);
            changed = store(bounds, key, false);
        }
    }
    // Cleared even when the dialog was cancelled or nothing changed, so the hit highlight always
    // goes.
    bounds.LocalStatus(0);
    return changed;
}

bool RemoveTweenPoint(clsEditBounds& bounds, clsLayerObjElement& key) {
    bounds.Element()->Removetp(bounds.TweenNum());
    // Only the points are stored, since removal touches nothing else of the element.
    return store(bounds, key, true);
}

bool RemoveTPAll(clsEditBounds& bounds, clsLayerObjElement& key) {
    const auto& element = bounds.Element();
    // An element without points returns before `store`, so LocalStatus is kept and no undo step is
    // due.
    if (!element || element->tpCount() == 0)
        return false;
    element->Cleartp();
    return store(bounds, key, true);
}

} // namespace TweenPointCommands
