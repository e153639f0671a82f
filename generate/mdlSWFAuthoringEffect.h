#pragma once

#include "model/effects/clsEffectParam.h"

#include <QString>

#include <cstdint>

class clsEffectData;

// The parameter declarations of effect templates.
namespace mdlSWFAuthoring {

// Appends to the template's colPrm, in order and without keys, one parameter per declaration of
// `script` ("var __name = default; // comment /* display name:kind:items */"). Names without the
// leading "__" are dropped; a declaration without ";" or without "=" before it ends the reading.
// The application installs it as the template reader's parser:
// EffectParamHook::Install(&mdlSWFAuthoring::ParseEffectParams).
void ParseEffectParams(const QString& script, clsEffectData& effect);

// The event script of one letter copy with its macros replaced: "__lettercount" (the letter's
// number from 0), "__lettertotal", "__frametotal", "__mcwidth", "__mcheight" (each also after
// "_parent." or "_root.") by the number, and "__" + a parameter's Name (letter case counts) by
// its Value as source text. Comments are passed over; string literals are not recognised.
QString ReplaceEffectMacros(const QString& script, std::int32_t letter, std::int32_t letters,
                            std::int32_t frames, std::int32_t width, std::int32_t height,
                            const EffectParamCollection* parameters);

} // namespace mdlSWFAuthoring
