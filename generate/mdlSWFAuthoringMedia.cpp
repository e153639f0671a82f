/*
 * Turns sound layers and FLV movie layers into SWF tags. AddLayerSounds walks a layer's key
 * frames. It writes event keys as StartSound tags on one sound definition and gathers streaming
 * keys into ranges for AddTagStreaming. DefineVideoStream adds a movie's stream definition and
 * returns its ID. AddVideoFrames then copies the movie's frame tags into one run of SWF frames,
 * using VideoFrameRate and VideoFrameOffset for timing, and carries `next` from one run to the
 * next.
 */
#include "generate/mdlSWFAuthoringMedia.h"

#include "core/prompt.h"
#include "core/vb/rounding.h"
#include "generate/mdlSWFAuthoringDefine.h"
#include "import/video/clsMovie.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjSound.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineVideoStream.h"
#include "swf/clsSWFTagVideoFrame.h"
#include "swf/mdlSWFTag.h"

#include <algorithm>

namespace mdlSWFAuthoring {
namespace {

// Event points, lengths and fades are counted in samples at this rate, whatever the sound's own.
constexpr std::int32_t kEventRate = 44100;
// The frame a sound is defined in when its first use is not in frame 1.
constexpr std::int32_t kSoundDefineFrame = 2;
constexpr std::int32_t kMidiFormat = 15;

} // namespace

// The 64-bit product keeps large percents from overflowing. For example, 50 gives 16384 and 33
// gives 1081344 / 100 = 10813.
std::int32_t SoundLevel(std::int32_t percent) {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(percent) * 32768 / 100);
}

void AddLayerSounds(clsSWFAdmin& swf, clsLayer& layer) {
    if (!layer.SymbolData())
        return;
    clsSymbolData& symbol = *layer.SymbolData();
    // A linked symbol skips the property check and always plays as plain events.
    bool plainEvents = symbol.eType() == SymbolType::LinkSymbol;
    std::int32_t rate = 0;
    if (!plainEvents) {
        // A symbol that is neither linked nor backed by a sound property writes nothing.
        const auto* p = dynamic_cast<const clsPropertySound*>(symbol.PropertyData().get());
        if (!p)
            return;
        plainEvents = p->eFormat() == kMidiFormat;
        // The sound's own rate is used only for a stream's start sample; event points use
        // kEventRate.
        rate = p->sampleRate();
    }
    if (plainEvents) {
        // The plain-event sound is defined before the loop, even when the layer has no sound keys.
        // Each key gets a StartSound with no in or out points and no fades.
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
    // streamOpen marks a playing stream range still waiting for its end. streamFirst and
    // streamSample hold that range's first frame and its start sample.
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
            // A new stream key closes the open range. If the new key plays, the range ends the
            // frame before it: a stream from frame 5 with a playing key at 12 gives 5..11, then a
            // new range from 12. If the new key stops, the range runs through the key's own frame:
            // 5..12.
            if (streamOpen)
                swf.AddTagStreaming(streamFirst, sound->blPlay() ? start - 1 : start, streamSample,
                                    symbol);
            streamOpen = sound->blPlay();
            streamFirst = start;
            streamSample = sound->StartSample(rate);
            continue;
        }
        // Zero means the event sound is not yet defined, so a layer with only stream keys defines
        // none.
        if (eventID == 0)
            eventID = GetSymbolDefineID(swf, &layer, symbol, kSoundDefineFrame);
        swf.AddTag(
            start,
            swf.GetNewStartSound(eventID, sound->blPlay(), sound->Loops(),
                                 SoundLevel(sound->VolumeL()), SoundLevel(sound->VolumeR()),
                                 sound->StartSample(kEventRate), sound->StopSample(kEventRate),
                                 sound->FadeInSample(kEventRate), sound->FadeOutSample(kEventRate)),
            false);
    }
    // A range still playing after the last key is passed with -1 as its end.
    if (streamOpen)
        swf.AddTagStreaming(streamFirst, -1, streamSample, symbol);
}

// Only a warning is shown: codec ID 3 up to SWF 6, or 4 to 6 up to SWF 7, still gets its stream.
// The codec name is left blank when the movie cannot be loaded.
std::int32_t DefineVideoStream(clsSWFAdmin& swf, const clsPropertyMovie& movie,
                               std::int32_t frame) {
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    const std::int32_t codec = movie.CodecID();
    const bool screenVideo = codec == 3 && version <= 6;
    const bool vp6OrScreenV2 = (codec == 4 || codec == 5 || codec == 6) && version <= 7;
    if (screenVideo || vp6OrScreenV2) {
        const auto loaded = clsMovie::Of(movie);
        prompt::MsgBox(QStringLiteral("SWF") + QString::number(version) + QStringLiteral("では") +
                           (loaded ? loaded->CodecName() : QString()) +
                           QStringLiteral("形式のFLVは再生できない可能性があります。"),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    }
    // DefineID is read right after AddTag, so it gives the ID of the stream just defined.
    swf.AddTag(frame, swf.GetNewVideoStream(movie), true);
    return swf.DefineID();
}

std::int32_t VideoFrameRate(const clsSWFAdmin& swf) {
    // For example, 12.5 fps becomes 12 (ties go to even), and 0.3 fps becomes 0 and is raised to
    // 1.
    return std::max(static_cast<std::int32_t>(vb::RoundHalfEven(swf.FrameRate())), 1);
}

std::int64_t VideoFrameOffset(std::int32_t n, std::int32_t rate) {
    // Multiplying before dividing avoids drift. At rate 12, frame 3 gives 3000 / 12 = 250, where 3
    // × (1000 / 12) would give 249.
    return std::int64_t(n) * 1000 / rate;
}

void AddVideoFrames(clsSWFAdmin& swf, std::int32_t streamID, const clsPropertyMovie& movie,
                    std::int32_t first, std::int32_t last, std::vector<std::int32_t>& table,
                    std::int32_t& next) {
    // A reversed range gives a run of 0. The table always gets one slot more than the run, and
    // that extra slot stays 0.
    const std::int32_t runLength = std::max(last - first + 1, 0);
    table.assign(static_cast<std::size_t>(runLength) + 1, 0);
    const auto loaded = clsMovie::Of(movie);
    const std::int32_t count = loaded ? loaded->FrameCount() : 0;
    // With no frames, the table stays all zeros, `next` is unchanged and no sound is streamed.
    if (count == 0)
        return;
    // A start past the end (the file replaced by a shorter one) shows the last frame.
    const std::int32_t start = std::clamp(next + std::max(movie.StartFrame(), 1) - 1, 0, count - 1);
    const std::int32_t t0 = loaded->VideoFrameRec(start).Time;
    // `i` is the next movie frame whose tag is copied. A continuing run resumes at `next`, capped
    // at count. A fresh start begins at CkKeyFrame(start), so decoding starts from a key frame.
    std::int32_t i = next != 0 ? std::min(next, count) : loaded->CkKeyFrame(start);
    const std::int32_t r = VideoFrameRate(swf);
    std::int32_t f = start;
    for (std::int32_t j = 0; j < runLength; ++j) {
        // 499 / r moves each sample point ahead by nearly half a frame. At r = 12, frame j = 2
        // looks up t0 + 41 + 166 = t0 + 207. Every movie frame from i through f goes into SWF
        // frame first + j, including ones no SWF frame shows, because decoding needs them. When f
        // is below i, nothing is copied and the previous picture stays.
        f = loaded->GetFrameNum(static_cast<std::int32_t>(t0 + 499 / r + VideoFrameOffset(j, r)));
        for (; i <= f; ++i)
            swf.AddTag(first + j, loaded->VideoFrameTag(i, streamID), true);
        table[static_cast<std::size_t>(j)] = f;
    }
    // With a run of 0, f is still start, so `next` becomes start + 1.
    next = f + 1;
    // The movie's sound is streamed over the whole run from t0, and only when the FLV has audio
    // and the property asks for it.
    if (loaded->HasAudio() && movie.blSound())
        swf.AddTagStreaming2(first, last, t0, *loaded);
}

} // namespace mdlSWFAuthoring
