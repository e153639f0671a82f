/*
 * Provides the AuthoringServices object that the SWF writer calls back through. Each override
 * forwards unchanged to the free function of the same name in the script and tween modules.
 * Services() builds the single instance on its first call and returns it every time after.
 */
#include "generate/mdlSWFAuthoringServices.h"

#include "generate/mdlSWFAuthoringScript.h"
#include "generate/mdlSWFAuthoringTween.h"

namespace mdlSWFAuthoring {
namespace {

class GenerationServices : public AuthoringServices {
public:
    bool ParseEventBlock(const QString& script, std::int32_t& position, ScriptEventBlock& block,
                         std::int32_t mode) override {
        return mdlSWFAuthoring::ParseEventBlock(script, position, block, mode);
    }
    bool BuildCurveTable(EasingCurveTable& table, const std::vector<PointF>& curve) override {
        return mdlSWFAuthoring::BuildCurveTable(table, curve);
    }
    void BuildTweenPath(TweenPath& path, const clsLayerObjElement& element, PointF endPoint,
                        POINT origin) override {
        mdlSWFAuthoring::BuildTweenPath(path, element, endPoint, origin);
    }
};

} // namespace

// This is a function-local static, so the object lives until program exit and every call returns
// the same instance.
AuthoringServices& Services() {
    static GenerationServices services;
    return services;
}

} // namespace mdlSWFAuthoring
