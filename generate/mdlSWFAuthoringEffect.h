#pragma once

#include "model/effects/clsEffectParam.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class clsEffectData;
class clsEffectElement;
class clsLayer;
class clsLayerObject;
class clsPropertySprite;
class clsSWFAdmin;
class clsSymbolData;

// Effect templates: their parameter declarations and macros, and the expansion of a template into
// the effect sprite of one text or sprite key frame.
namespace mdlSWFAuthoring {

// Appends to the template's colPrm, in order and without keys, one parameter per declaration of
// `script` ("var __name = default; // comment /* display name:kind:items */"). Names without the
// leading "__" are dropped; a declaration without ";" or without "=" before it ends the reading.
// The application installs it as the template reader's parser:
// EffectParamHook::Install(&mdlSWFAuthoring::ParseEffectParams).
void ParseEffectParams(const QString& script, clsEffectData& effect);

// The effect settings of a text or sprite key frame; none for the other kinds.
clsEffectElement* EffectOf(const clsLayerObject& key);

// The event script of one letter copy with its macros replaced: "__lettercount" (the letter's
// number from 0), "__lettertotal", "__frametotal", "__mcwidth", "__mcheight" (each also after
// "_parent." or "_root.") by the number, and "__" + a parameter's Name (letter case counts) by
// its Value as source text. Comments are passed over; string literals are not recognised.
QString ReplaceEffectMacros(const QString& script, std::int32_t letter, std::int32_t letters,
                            std::int32_t frames, std::int32_t width, std::int32_t height,
                            const EffectParamCollection* parameters);

// The effect settings a project file may carry outside the ranges the effect dialog allows are
// taken within them: letter interval 0 to 1000 frames, loop length 1 to 9999 frames.
inline constexpr std::int32_t kMaxEffectInterval = 1000;
inline constexpr std::int32_t kMaxEffectFrames = 9999;

// The slot of each of `n` letters in the order `intervalType` (EfIntervalType) chooses: letter k
// starts slot x interval frames late. Random order shuffles the left-to-right order anew at every
// call; an unknown type starts every letter together.
std::vector<std::int32_t> EffectLetterOrder(std::int32_t intervalType, std::int32_t n);

// Stretches or compresses the key frames of a template layer from the template's `T` frames to
// `F` frames and delays them by `off` frames. Key frames that land on one start keep the later
// one; a key frame that tweens, is held or would overlap the next ends right before it.
void RetimeEffectLayer(clsLayer& layer, std::int32_t T, std::int32_t F, std::int32_t off);

// One letter of an expansion (or the whole symbol): the sprite its copies show and where it
// stands relative to the key frame's symbol, pixels and degrees.
struct EffectLetter {
    std::shared_ptr<clsSymbolData> symbol;
    float dx = 0;
    float dy = 0;
    float da = 0;
};

// What one expansion works from: the template (shared by the run, never changed), the key
// frame's effect settings with their parameters already matched, the letters, the size of the
// key frame's symbol in pixels, and the effect sprite whose layer list receives the layers.
struct EffectExpansion {
    const clsEffectData* effect = nullptr;
    const clsEffectElement* settings = nullptr;
    std::vector<EffectLetter> letters;
    std::int32_t width = 0;
    std::int32_t height = 0;
    clsPropertySprite* sprite = nullptr;
};

// The in and out expansion over a key frame of `L` frames: every template layer copied per
// letter, staggered in the letters' order and retimed so that the effect fills the key frame;
// hold layers keep letters visible before an out effect and after an in effect, and a closing
// "stop();" at frame L.
void ExpandEffectInOut(const EffectExpansion& x, std::int32_t L);

// The loop expansion: one letter sprite per letter repeating the template over EffectFrames
// frames, the letters starting in their order; the effect sprite stops once all have started.
void BuildEffectLetters(const EffectExpansion& x);

// The template of an effect type by name: from the run's cache, else read from the template folder
// and cached under its title. None for an empty name, for a name no template file bears (said
// once a run, naming it) or for a template that cannot be read (the reader has warned; a failing
// file is tried again at the name's next use).
std::shared_ptr<clsEffectData> FindEffectTemplate(std::int32_t effectType, const QString& name);

// Defines the effect sprite of a text or sprite key frame (`L` frames from `startFrame`) into the
// movie being generated and gives its character ID; 0 when the key frame is placed without effect
// (no generation run, no template, a per-letter effect on a text without letters, or a template
// met again inside its own expansion). The key frame's parameters become the template's, with the
// values it held. `swf` is the builder of the timeline being written.
std::int32_t ApplyEffect(clsSWFAdmin& swf, const std::shared_ptr<clsSymbolData>& symbol,
                         clsEffectElement& effect, std::int32_t startFrame, std::int32_t L);

} // namespace mdlSWFAuthoring
