/*
 * Turns an effect template into layers of an effect sprite, with one copy of the template per
 * letter of a text, or one for a whole symbol. ExpandEffectInOut serves in and out effects. It
 * staggers the letters' copies by EffectLetterOrder and the interval, and stretches each copy with
 * RetimeEffectLayer so that the key frame's length L is filled. It then adds hold layers for
 * letters that are waiting or done, and ends with a stop. BuildEffectLetters serves loop effects:
 * each letter gets its own sprite of template copies timed to the effect's frame count, and these
 * sprites start one after another. Both read the EffectExpansion that ApplyEffect fills, and
 * append to the layer list of its sprite.
 */
#include "core/MdlSort.h"
#include "core/vb/rounding.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsScriptData.h"

#include <algorithm>
#include <numeric>

namespace mdlSWFAuthoring {
namespace {

// The spacing between the starts of two letters, in frames, kept between 0 and kMaxEffectInterval
// whatever the settings hold.
std::int32_t interval(const clsEffectElement& settings) {
    return std::clamp(settings.EffectInterval(), 0, kMaxEffectInterval);
}

// A frame number from 64-bit arithmetic; templates are short, but a hand-edited one must not
// wrap around.
std::int32_t frames(std::int64_t value) {
    // Zero and negative results become 1, so a retimed key frame never starts before frame 1 and
    // never lasts no frames.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, 1, INT32_MAX));
}

// A copy of every template layer for the letter, moved to the letter's place.
std::vector<std::shared_ptr<clsLayer>> letterCopies(const clsEffectData& effect,
                                                    const EffectLetter& letter) {
    std::vector<std::shared_ptr<clsLayer>> out;
    // Each template layer keeps its own key frames and timing. Only the symbol shown and the
    // positions change, so every letter plays the same motion around its own place.
    for (const auto& source : *effect.colLayer()) {
        auto copy = source->Copy();
        copy->SymbolData(letter.symbol);
        for (const auto& key : *copy) {
            const auto element = key->Element();
            if (!element)
                continue;
            element->X(element->X() + letter.dx);
            element->Y(element->Y() + letter.dy);
            if (letter.da != 0)
                element->Angle(element->Angle() + letter.da);
            // Tween path points move by the same offset but are not turned by da; only the key
            // frame's own angle takes the turn.
            if (const auto points = element->colTweenPoint())
                for (const auto& point : *points) {
                    point->X(point->X() + letter.dx);
                    point->Y(point->Y() + letter.dy);
                }
        }
        out.push_back(std::move(copy));
    }
    return out;
}

void replaceMacros(clsLayer& layer, std::int32_t letter, std::int32_t letters,
                   std::int32_t letterFrames, const EffectExpansion& x) {
    const QString script = layer.Script();
    if (script.isEmpty())
        return;
    // The macros get the letter's index, the letter count, the frames the letter's effect lasts,
    // the effect sprite's size and the element's effect parameters.
    const QString replaced = ReplaceEffectMacros(script, letter, letters, letterFrames, x.width,
                                                 x.height, x.settings->colEffectPrm().get());
    // A simple script reads back wrapped in its event handler: the copy keeps that text.
    layer.inScript()->eScriptMode(clsScriptData::ModeFreeText);
    layer.inScript()->Script(replaced);
}

// A layer of one key frame from `first` to `last` showing `symbol` still at (x, y), turned.
std::shared_ptr<clsLayer> holdLayer(const std::shared_ptr<clsSymbolData>& symbol,
                                    std::int32_t first, std::int32_t last, float x, float y,
                                    float angle) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbol);
    const auto key = layer->Object(layer->Add(first, nullptr));
    // DispCount counts both ends, so first 1 and last 5 give 5 frames.
    key->DispCount(last - first + 1);
    if (const auto element = key->Element()) {
        element->X(x);
        element->Y(y);
        element->Angle(angle);
    }
    return layer;
}

// The frame action that stops the effect sprite on frame `frame` instead of starting over.
std::shared_ptr<clsLayer> stopLayer(std::int32_t frame) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(SymbolType::FrameAction);
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbol);
    const auto key = layer->Object(layer->Add(frame, nullptr));
    auto& action = dynamic_cast<clsObjFrameAction&>(*key->Object());
    action.eScriptMode(clsScriptData::ModeFreeText);
    action.Script(QStringLiteral("stop();"));
    return layer;
}

} // namespace

// order[k] is the rank at which letter k starts; callers multiply it by the interval. For five
// letters, FromCenter gives [4,2,0,1,3]: the middle starts first, then the letters right and left
// of it alternately. FromEdges gives [1,3,4,2,0]: the rightmost starts first and the middle last.
// An unknown type leaves every rank 0, so all letters start together. A negative n gives an empty
// order.
std::vector<std::int32_t> EffectLetterOrder(std::int32_t intervalType, std::int32_t n) {
    std::vector<std::int32_t> order(static_cast<std::size_t>(std::max(n, 0)), 0);
    const auto at = [&](std::int32_t k) -> std::int32_t& {
        return order[static_cast<std::size_t>(k)];
    };
    switch (intervalType) {
    case clsEffectElement::FromLeft:
        std::iota(order.begin(), order.end(), 0);
        break;
    case clsEffectElement::FromRight:
        for (std::int32_t k = 0; k < n; ++k)
            at(k) = n - 1 - k;
        break;
    case clsEffectElement::FromCenter: {
        std::int32_t next = 0;
        if (n % 2 == 1)
            at(n / 2) = next++;
        // For even n the right letter of the middle pair goes first: n=4 gives [3,1,0,2].
        for (std::int32_t j = n / 2 - 1; j >= 0; --j, next += 2) {
            at(n - 1 - j) = next;
            at(j) = next + 1;
        }
        break;
    }
    case clsEffectElement::FromEdges: {
        std::int32_t next = 0;
        for (std::int32_t j = 0; j < n / 2; ++j, next += 2) {
            at(n - 1 - j) = next;
            at(j) = next + 1;
        }
        if (n % 2 == 1)
            at(n / 2) = next;
        break;
    }
    case clsEffectElement::RandomOrder:
        std::iota(order.begin(), order.end(), 0);
        MdlSort::ShuffleLongs(order, n);
        break;
    default:
        break;
    }
    return order;
}

// T is the template's length and F the length wanted. Starts scale by F/T rounding down, and plain
// key frames' lengths by F/T rounding up, before off is added. For T=20, F=10 and off=3, a key
// frame at frame 11 lasting 5 moves to frame 9 and lasts 3. Tween and fixed key frames keep their
// length count and are instead cut to end just before the next key frame.
void RetimeEffectLayer(clsLayer& layer, std::int32_t T, std::int32_t F, std::int32_t off) {
    const std::int64_t t = std::max(T, 1);
    const std::int64_t f = F;
    std::shared_ptr<clsLayerObject> reference;
    for (std::int32_t i = 1; i <= layer.ObjectCount(); ++i) {
        const auto key = layer.Object(i);
        if (!key->blTween() && !key->blFixed())
            key->DispCount(frames((key->DispCount() * f + t - 1) / t));
        key->StartFrame(frames((key->StartFrame() - 1) * f / t + 1 + off));
        if (!reference) {
            reference = key;
        } else if (reference->StartFrame() < key->StartFrame()) {
            // A plain key frame that still ends before the next one keeps its scaled length and
            // leaves the gap; one that would overlap is shortened.
            if (reference->blTween() || reference->blFixed() ||
                reference->endFrame() >= key->StartFrame())
                reference->endFrame(key->StartFrame() - 1);
            reference = key;
        } else {
            // Two key frames on one start: the later one stays, and it is the one the next key
            // frame is measured against, so no two key frames of the layer overlap.
            layer.Remove(i - 1);
            --i;
            reference = key;
        }
    }
}

// L is the key frame's length in the parent timeline. When the interval would push the last
// letter's start to L or beyond, it shrinks to (L-1)/(n-1). For example L=10, n=4 and interval 5
// give v=3, so the letters start 0, 3, 6 and 9 frames late and S=9. Each copy then lasts F=L-S
// frames, so the last letter ends on frame L. With blAllStop, S is each letter's own delay, so
// every letter is stretched to end on frame L.
void ExpandEffectInOut(const EffectExpansion& x, std::int32_t L) {
    const clsEffectData& effect = *x.effect;
    const clsEffectElement& settings = *x.settings;
    auto& list = *x.sprite->colLayer();
    const std::int32_t T = std::max(effect.endFrame(), 1);
    const std::int32_t nT = effect.colLayer()->Count();
    const auto n = static_cast<std::int32_t>(x.letters.size());
    if (nT == 0 || n == 0 || L < 1)
        return;
    std::int32_t v = 0;
    std::int32_t S = 0;
    std::vector<std::int32_t> order(1, 0);
    if (n > 1) {
        v = interval(settings);
        if (static_cast<std::int64_t>(L) <= static_cast<std::int64_t>(n - 1) * v)
            v = (L - 1) / (n - 1);
        S = (n - 1) * v;
        order = EffectLetterOrder(settings.EfIntervalType(), n);
    }

    std::vector<std::shared_ptr<clsLayer>> copies;
    // Copies go letter by letter, nT per letter, so j / nT is the letter and j % nT the template
    // layer it came from.
    for (const EffectLetter& letter : x.letters)
        for (auto& copy : letterCopies(effect, letter)) {
            list.Add(copy);
            copies.push_back(std::move(copy));
        }

    for (std::int32_t j = 0; j < static_cast<std::int32_t>(copies.size()); ++j) {
        clsLayer& copy = *copies[static_cast<std::size_t>(j)];
        // A layer without key frames (a hand-made template) shows nothing and needs no timing.
        if (copy.ObjectCount() == 0)
            continue;
        const std::int32_t letter = j / nT;
        const std::int32_t off =
            std::min(order[static_cast<std::size_t>(letter)] * v, std::max(L - 1, 0));
        if (settings.blAllStop())
            S = off;
        const std::int32_t F = L - S;
        RetimeEffectLayer(copy, T, F, off);
        const auto last = copy.Object(copy.ObjectCount());
        // The last key frame is held to the letter's end, L - S frames after its delay, but is
        // never made to end before it starts.
        last->endFrame(std::max(L + off - S, last->StartFrame()));
        replaceMacros(copy, letter, n, F, x);

        std::shared_ptr<clsLayer> hold;
        // An out effect whose template starts on frame 1 keeps a delayed letter standing still at
        // its first position until its own effect begins. An in effect keeps a letter that
        // finished early standing at its last position through frame L.
        if (settings.EffectType() == clsEffectElement::EffectOut) {
            const auto first = copy.Object(1);
            const auto& source = effect.colLayer()->Item(j % nT + 1);
            const auto sourceFirst = source->ObjectCount() > 0 ? source->Object(1) : nullptr;
            if (first->StartFrame() != 1 && sourceFirst && sourceFirst->StartFrame() == 1) {
                const auto e = first->Element();
                hold = holdLayer(copy.SymbolData(), 1, first->StartFrame() - 1, e ? e->X() : 0,
                                 e ? e->Y() : 0, e ? e->Angle() : 0);
            }
        } else if (last->endFrame() < L) {
            const auto e = last->Element();
            hold = holdLayer(copy.SymbolData(), last->endFrame() + 1, L, e ? e->X() : 0,
                             e ? e->Y() : 0, e ? e->Angle() : 0);
        }
        if (hold)
            list.AddBefore(std::move(hold), j + 1);
    }
    // Without the stop, the effect sprite would go back to its first frame after L.
    list.Add(stopLayer(L));
}

// A loop effect never ends on its own: each letter's sprite replays the template retimed to F
// frames for as long as it is shown. The effect sprite runs only until E, the frame on which the
// last letter starts, and stops there. For three letters at interval 4 (FromLeft), E is 9 and the
// letters appear on frames 1, 5 and 9.
void BuildEffectLetters(const EffectExpansion& x) {
    const clsEffectData& effect = *x.effect;
    const clsEffectElement& settings = *x.settings;
    auto& list = *x.sprite->colLayer();
    const std::int32_t T = std::max(effect.endFrame(), 1);
    const std::int32_t F = std::clamp(settings.EffectFrames(), 1, kMaxEffectFrames);
    const auto n = static_cast<std::int32_t>(x.letters.size());
    const std::int32_t v = n > 1 ? interval(settings) : 0;
    const std::int32_t E = (n - 1) * v + 1;
    const std::vector<std::int32_t> order =
        n > 1 ? EffectLetterOrder(settings.EfIntervalType(), n) : std::vector<std::int32_t>(1, 0);

    std::vector<std::shared_ptr<clsLayer>> letterLayers;
    for (const EffectLetter& letter : x.letters) {
        auto symbol = std::make_shared<clsSymbolData>();
        symbol->eType(SymbolType::Sprite);
        auto& sprite = dynamic_cast<clsPropertySprite&>(*symbol->PropertyData());
        sprite.Width(x.width);
        sprite.height(x.height);
        for (auto& copy : letterCopies(effect, letter))
            sprite.colLayer()->Add(std::move(copy));
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(symbol);
        layer->Add(1, nullptr);
        list.Add(layer);
        letterLayers.push_back(std::move(layer));
    }

    for (std::int32_t i = 0; i < n; ++i) {
        clsLayer& layer = *letterLayers[static_cast<std::size_t>(i)];
        const auto& sprite =
            dynamic_cast<const clsPropertySprite&>(*layer.SymbolData()->PropertyData());
        for (const auto& own : *sprite.colLayer()) {
            RetimeEffectLayer(*own, T, F, 0);
            replaceMacros(*own, i, n, F, x);
        }
        const std::int32_t delay = order[static_cast<std::size_t>(i)] * v;
        const auto key = layer.Object(1);
        key->StartFrame(delay + 1);
        key->endFrame(E);
        // A letter that starts late stands still in the meantime, shown as its first template
        // layer's first key frame, with its position rounded half to even to whole units.
        if (delay > 0 && sprite.colLayer()->Count() > 0) {
            const auto& first = sprite.colLayer()->Item(1);
            const auto e = first->ObjectCount() > 0 ? first->Object(1)->Element() : nullptr;
            const auto whole = [](float value) {
                return static_cast<float>(vb::RoundHalfEven(static_cast<double>(value)));
            };
            list.AddBefore(holdLayer(first->SymbolData(), 1, delay, e ? whole(e->X()) : 0,
                                     e ? whole(e->Y()) : 0, e ? e->Angle() : 0),
                           i + 1);
        }
    }
    list.Add(stopLayer(E));
}

} // namespace mdlSWFAuthoring
