#include "generate/mdlSWFAuthoringMedia.h"

#include "generate/mdlSWFAuthoringDefine.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjSound.h"
#include "swf/clsSWFAdmin.h"

namespace mdlSWFAuthoring {
namespace {

// Event points, lengths and fades are counted in samples at this rate, whatever the sound's own.
constexpr std::int32_t kEventRate = 44100;
// The frame a sound is defined in when its first use is not in frame 1.
constexpr std::int32_t kSoundDefineFrame = 2;
constexpr std::int32_t kMidiFormat = 15;

} // namespace

std::int32_t SoundLevel(std::int32_t percent) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(percent) * 32768 / 100);
}

void AddLayerSounds(clsSWFAdmin& swf, clsLayer& layer) {
    if (!layer.SymbolData())
        return;
    clsSymbolData& symbol = *layer.SymbolData();
    bool plainEvents = symbol.eType() == SymbolType::LinkSymbol;
    std::int32_t rate = 0;
    if (!plainEvents) {
        const auto* p = dynamic_cast<const clsPropertySound*>(symbol.PropertyData().get());
        if (!p)
            return;
        plainEvents = p->eFormat() == kMidiFormat;
        rate = p->sampleRate();
    }
    if (plainEvents) {
        const std::int32_t id = GetSymbolDefineID(swf, &layer, symbol, kSoundDefineFrame);
        for (const auto& key : layer) {
            const auto* sound = dynamic_cast<const clsObjSound*>(key->Object().get());
            if (!sound)
                continue;
            swf.AddTag(key->StartFrame(),
                       swf.GetNewStartSound(id, sound->blPlay(), sound->Loops(),
                                            SoundLevel(sound->VolumeL()),
                                            SoundLevel(sound->VolumeR()), 0, -1, 0, 0),
                       false);
        }
        return;
    }
    bool streamOpen = false;
    std::int32_t streamFirst = 0;
    std::int64_t streamSample = 0;
    std::int32_t eventID = 0;
    for (const auto& key : layer) {
        const auto* sound = dynamic_cast<const clsObjSound*>(key->Object().get());
        if (!sound)
            continue;
        const std::int32_t start = key->StartFrame();
        if (sound->blStreaming()) {
            if (streamOpen)
                swf.AddTagStreaming(streamFirst, sound->blPlay() ? start - 1 : start, streamSample,
                                    symbol);
            streamOpen = sound->blPlay();
            streamFirst = start;
            streamSample = sound->StartSample(rate);
            continue;
        }
        if (eventID == 0)
            eventID = GetSymbolDefineID(swf, &layer, symbol, kSoundDefineFrame);
        swf.AddTag(start,
                   swf.GetNewStartSound(eventID, sound->blPlay(), sound->Loops(),
                                        SoundLevel(sound->VolumeL()), SoundLevel(sound->VolumeR()),
                                        sound->StartSample(kEventRate),
                                        sound->StopSample(kEventRate),
                                        sound->FadeInSample(kEventRate),
                                        sound->FadeOutSample(kEventRate)),
                   false);
    }
    if (streamOpen)
        swf.AddTagStreaming(streamFirst, -1, streamSample, symbol);
}

} // namespace mdlSWFAuthoring
