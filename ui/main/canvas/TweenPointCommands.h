#pragma once

#include "core/PointTypes.h"

#include <cstdint>
#include <optional>

class clsEditBounds;
class clsLayerObjElement;

// The tween-point commands on the handles' working copy. Each works on the point the last hit
// test found (TweenNum), writes the result into `key`, the element of the edited layer's
// selected key frame, and clears the hover code (LocalStatus). Each returns true when the key
// frame changed, so that an undo step is due. The point commands expect TweenNum to name a tween
// point (1 to tpCount), as the menu offers them only then.
namespace TweenPointCommands {

// A straight point at the hit point, in stage pixels at the zoom `zoomPercent` (the zoom box's
// item data): inserted before point TweenNum, or appended when TweenNum lies beyond the last
// point (the hit segment ends at the next key frame). Nothing without a working copy.
bool AddTweenPoint(clsEditBounds& bounds, clsLayerObjElement& key, std::int32_t zoomPercent);

// Toggles point TweenNum between a straight and a curve point.
bool ChangeTPType(clsEditBounds& bounds, clsLayerObjElement& key);

// Gives point TweenNum the coordinates typed into the dialog (stage pixels); none when the
// dialog was cancelled. Values equal to the point's change nothing.
bool InputTweenPoint(clsEditBounds& bounds, clsLayerObjElement& key, std::optional<PointF> typed);

// Removes point TweenNum; the key frame takes only the points.
bool RemoveTweenPoint(clsEditBounds& bounds, clsLayerObjElement& key);

// Removes every point; the key frame takes only the points. Nothing (the hover code included)
// changes when there are none.
bool RemoveTPAll(clsEditBounds& bounds, clsLayerObjElement& key);

} // namespace TweenPointCommands
