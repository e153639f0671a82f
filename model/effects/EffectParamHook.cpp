/*
 * Keeps one parser in a function-local static; Install swaps it in, and ParseEffectParams calls it
 * only while one is installed.
 */
#include "model/effects/EffectParamHook.h"

#include <utility>

namespace EffectParamHook {

namespace {
Parser& installed() {
    static Parser parser;
    return parser;
}
} // namespace

Parser Install(Parser parser) {
    return std::exchange(installed(), std::move(parser));
}

void ParseEffectParams(const QString& script, clsEffectData& effect) {
    if (installed())
        installed()(script, effect);
}

} // namespace EffectParamHook
