/*
 * The setters empty the old layer or parameter collection before installing the new one, unless
 * the new one is that same collection; PrmInit resets each parameter to its default.
 */
#include "model/effects/clsEffectData.h"

void clsEffectData::colLayer(std::shared_ptr<LayerCollection> value) {
    if (value == colLayer_)
        return;
    colLayer_->Clear();
    colLayer_ = value ? std::move(value) : std::make_shared<LayerCollection>();
}

void clsEffectData::colPrm(std::shared_ptr<EffectParamCollection> value) {
    if (value == colPrm_)
        return;
    colPrm_->Clear();
    colPrm_ = value ? std::move(value) : std::make_shared<EffectParamCollection>();
}

void clsEffectData::PrmInit() {
    colPrm_->ForEach([](const std::shared_ptr<clsEffectParam>& p) { p->Value(p->DefValue()); });
}
