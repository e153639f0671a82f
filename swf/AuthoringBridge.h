#pragma once

#include "core/PointTypes.h"
#include "swf/ScriptEventBlock.h"
#include "swf/TweenPath.h"

#include <QString>

#include <cstdint>
#include <vector>

class clsLayerObjElement;

// The services of SWF generation, a higher layer, that tags call while they are built: the
// script parser of button and clip-action scripts, and the geometry of tweens. Generation
// installs its implementation at start-up.
class AuthoringServices {
public:
    virtual ~AuthoringServices() = default;
    // Reads the next handler of `script` after `position` (1-based; the caller adds 1 before
    // each call, starting from 0). True with the block and `position` on its closing brace; true
    // with `position` 0 at the end of the script; false with the error in the block. `mode`: 1
    // button script, 2 clip-action script.
    virtual bool ParseEventBlock(const QString& script, std::int32_t& position,
                                 ScriptEventBlock& block, std::int32_t mode) = 0;
    // The pieces of a custom easing curve (its points, the last one (1, 1)); false, leaving the
    // table alone, when the curve has only its end point.
    virtual bool BuildCurveTable(EasingCurveTable& table, const std::vector<PointF>& curve) = 0;
    // The motion path of `element` from its position through its tween points to `endPoint`
    // (pixels), in twips relative to `origin` (pixels).
    virtual void BuildTweenPath(TweenPath& path, const clsLayerObjElement& element, PointF endPoint,
                                POINT origin) = 0;
};

namespace AuthoringBridge {

// Installs `services` (not owned; they must outlive their installation); nullptr removes them.
void Install(AuthoringServices* services);

// The installed parser's result; without one every parse fails with an error text.
bool ParseEventBlock(const QString& script, std::int32_t& position, ScriptEventBlock& block,
                     std::int32_t mode);

// The installed services' results; without them no table is built and the path is one straight
// segment of no length at the origin.
bool BuildCurveTable(EasingCurveTable& table, const std::vector<PointF>& curve);
void BuildTweenPath(TweenPath& path, const clsLayerObjElement& element, PointF endPoint,
                    POINT origin);

} // namespace AuthoringBridge
