#pragma once

#include <QString>

#include <functional>

class clsEffectData;

// The parser of a template's parameter declarations lives in SWF generation, a higher layer; the
// application installs it at start-up:
// EffectParamHook::Install(&mdlSWFAuthoring::ParseEffectParams).
namespace EffectParamHook {

using Parser = std::function<void(const QString& script, clsEffectData& effect)>;

// Installs `parser`; an empty one removes it. Returns the one it replaces.
Parser Install(Parser parser);

// Hands the script of a template's "param" layer to the installed parser; without one the
// template declares no parameters. Errors of the parser reach the caller.
void ParseEffectParams(const QString& script, clsEffectData& effect);

} // namespace EffectParamHook
