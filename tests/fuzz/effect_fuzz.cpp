// The effect template reader on arbitrary file bytes, plain or compressed, with the parser of
// the parameter declarations installed as the program installs it. A crash, a read outside the
// data (the sanitizers) or a template that is read without the layers of its effect object is a
// finding.
#include "FuzzInput.h"
#include "core/StoredPath.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/EffectParamHook.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/mdlMainEffect.h"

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
    return 0;
}
