// The effect template reader on arbitrary file bytes, plain or compressed, with the parser of
// the parameter declarations installed as the program installs it, and the expansion of what it
// reads into the layers of an effect sprite (in or out, and loop, for three letters). A crash, a
// read outside the data (the sanitizers), an error raised by the expansion or a template that is
// read without the layers of its effect object is a finding.
#include "FuzzInput.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/EffectParamHook.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/clsEffectElement.h"
#include "model/effects/mdlMainEffect.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool installed =
        (EffectParamHook::Install(&mdlSWFAuthoring::ParseEffectParams), true);
    (void)installed;
    const QString path =
        StoredPath::FromNative(fuzz::InputFile(QStringLiteral("input.jxv"), data, size));
    // The kind picks the reference key frame (1: the first, others: the last); the input's
    // length varies it without taking bytes from the file.
    const std::int32_t kind = std::int32_t(size % 3);
    clsEffectData effect;
    if (!mdlMain::LoadEffectFile(path, effect, kind, true))
        return 0;
    if (effect.colLayer()->Count() == 0 || effect.endFrame() < 1)
        std::abort();

    clsEffectElement settings;
    settings.EffectType(kind);
    settings.EffectInterval(std::int32_t(size % 7));
    settings.EffectFrames(1 + std::int32_t(size % 40));
    settings.EfIntervalType(std::int32_t(size % 4));
    settings.blAllStop(size % 2 == 0);
    settings.colEffectPrm3(effect.colPrm());
    clsPropertySprite sprite;
    mdlSWFAuthoring::EffectExpansion x;
    x.effect = &effect;
    x.settings = &settings;
    x.width = 40;
    x.height = 30;
    x.sprite = &sprite;
    for (int k = 0; k < 3; ++k) {
        auto letter = std::make_shared<clsSymbolData>();
        letter->eType(SymbolType::Sprite);
        x.letters.push_back({letter, 10.0F * static_cast<float>(k), 0, 0});
    }
    if (kind == clsEffectElement::EffectLoop)
        mdlSWFAuthoring::BuildEffectLetters(x);
    else
        mdlSWFAuthoring::ExpandEffectInOut(x, 1 + std::int32_t(size % 60));
    return 0;
}
