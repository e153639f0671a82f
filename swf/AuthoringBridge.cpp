/*
 * Forwards script parsing and tween geometry calls to one process-wide services pointer set by
 * Install. Each function has its own fallback for when no services are installed.
 */
#include "swf/AuthoringBridge.h"

namespace AuthoringBridge {

namespace {
AuthoringServices* installed = nullptr;
}

void Install(AuthoringServices* services) {
    installed = services;
}

bool ParseEventBlock(const QString& script, std::int32_t& position, ScriptEventBlock& block,
                     std::int32_t mode) {
    if (!installed) {
        block.Text = QStringLiteral("no script parser is installed");
        return false;
    }
    return installed->ParseEventBlock(script, position, block, mode);
}

bool BuildCurveTable(EasingCurveTable& table, const std::vector<PointF>& curve) {
    // Without services the result is false and the table is left untouched.
    return installed && installed->BuildCurveTable(table, curve);
}

void BuildTweenPath(TweenPath& path, const clsLayerObjElement& element, PointF endPoint,
                    POINT origin) {
    if (installed) {
        installed->BuildTweenPath(path, element, endPoint, origin);
        return;
    }
    // The fallback path is a single straight segment whose two points are both the zero point and
    // whose numeric fields are zero.
    path.assign(1, TweenSegment{TweenSegment::Straight, {PointF{}, PointF{}}, 0, 0, 0});
}

} // namespace AuthoringBridge
