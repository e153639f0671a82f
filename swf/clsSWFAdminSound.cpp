// The sound factories and streaming of the movie builder.
#include "core/StoredPath.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/rounding.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "swf/SoundStreamCutter.h"
#include "swf/clsSWFAdmin.h"

#include <algorithm>

namespace {

// Shows the overlap warning as an OK-only exclamation box; each caller shows it only while
// blStreamingWarning_ is set and then clears that flag, so one build warns at most once.
void warnOverlap() {
    prompt::MsgBox(QStringLiteral("サウンドのストリーミング定義が重複しています。\n"
                                  "ストリーミング再生は重複させることができません。"),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}

} // namespace

// Builds a DefineSound tag from the file at path, gives it the next definition ID and appends it
// to colDefineObj_. The rate, channel, sample count and bit-depth fields are copied only for
// formats 2 and 3; any other format keeps the tag's own values.
std::shared_ptr<clsSWFTagDefineSound> clsSWFAdmin::GetNewSound(const SoundFormat& sound,
                                                               const QString& path) {
    auto tag = std::make_shared<clsSWFTagDefineSound>();
    // The data first: a file that cannot be read defines nothing.
    const QByteArray data = LoadSoundData(sound, path, QStringLiteral("GetNewSound"));
    tag->eFormat(sound.eFormat); // a device sound gets the defaults of its format
    if (sound.eFormat == 2 || sound.eFormat == 3) {
        tag->sampleRate(sound.sampleRate);
        tag->blStereo(sound.blStereo);
        tag->SamplesCount(sound.SamplesCount);
        tag->Is16bits(sound.bl16Bits);
    }
    tag->SoundData(data);
    DefineID_ += 1;
    tag->ID(DefineID_);
    colDefineObj_->Add(tag);
    return tag;
}

// Builds a StartSound tag for definition soundID. EndPoint first holds the sound's length so the
// out point can be clamped to it. It is then rewritten as the played length over all loops, and
// the fade-out time is counted back from that length.
std::shared_ptr<clsSWFTagStartSound>
clsSWFAdmin::GetNewStartSound(std::int32_t soundID, bool blPlay, std::int32_t loops,
                              std::int32_t volumeL, std::int32_t volumeR, std::int64_t inPoint,
                              std::int64_t outPoint, std::int64_t fadeIn, std::int64_t fadeOut) {
    auto tag = std::make_shared<clsSWFTagStartSound>();
    tag->SoundID(soundID);
    tag->blPlay(blPlay);
    tag->Loops(loops);
    tag->VolumeL(volumeL);
    tag->VolumeR(volumeR);
    tag->InPoint(inPoint);
    // The sound's length in 44.1 kHz samples; a definition that is not a DefineSound (an
    // imported sound) has none, and its callers pass no points and no fades.
    const auto sound = std::dynamic_pointer_cast<clsSWFTagDefineSound>(DefineObj(soundID));
    tag->EndPoint(sound ? sound->SamplesCount2() : 0);
    // A negative out point is kept as given and means the sound's end. One before the in point is
    // raised to it, and one at or past the length becomes -1.
    if (outPoint < 0)
        tag->OutPoint(outPoint);
    else if (outPoint < inPoint)
        tag->OutPoint(inPoint);
    else if (outPoint < tag->EndPoint())
        tag->OutPoint(outPoint);
    else
        tag->OutPoint(-1); // to the end
    tag->FadeInTime(fadeIn);
    const std::int64_t end = tag->OutPoint() < 0 ? tag->EndPoint() : tag->OutPoint();
    // A loop count below 1 still plays the sound once.
    tag->EndPoint(std::int64_t(std::max(loops, 1)) * (end - inPoint));
    tag->FadeOutTime(tag->EndPoint() - fadeOut);
    return tag;
}

std::shared_ptr<clsSWFTagSoundStreamHead>
clsSWFAdmin::GetNewSoundStreamHead(const SoundFormat& sound) {
    auto tag = std::make_shared<clsSWFTagSoundStreamHead>();
    tag->eFormat(sound.eFormat);
    tag->sampleRate(sound.sampleRate);
    tag->blStereo(sound.blStereo);
    tag->Is16bits(sound.bl16Bits);
    // Samples per movie frame at the whole frame rate (at least 1 frame per second).
    const auto rate = std::max<std::int64_t>(std::int64_t(vb::RoundHalfEven(FrameRate_)), 1);
    // Example: 44100 Hz at a frame rate of 12.5 rounds half-even to 12 and gives 3675 samples per
    // frame. A rate of 0.4 rounds to 0, is raised to 1 and gives 44100.
    tag->SamplesSize(std::int32_t(sound.sampleRate / rate));
    return tag;
}

// Builds a stream block from count bytes of data at start. A zero count makes a block with no
// sound bytes, whatever start is. Otherwise the range must lie inside data or SubscriptOutOfRange
// is raised.
std::shared_ptr<clsSWFTagSoundStreamBlock>
clsSWFAdmin::GetNewSoundStreamBlock(const QByteArray& data, std::int64_t start, std::int32_t count,
                                    std::int32_t samples, std::int32_t seek, std::int32_t format) {
    auto tag = std::make_shared<clsSWFTagSoundStreamBlock>();
    if (count != 0) {
        if (start < 0 || count < 0 || start + count > data.size())
            vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("GetNewSoundStreamBlock"));
        tag->CopyBufSound(data.constData() + start, count);
    }
    tag->eFormat(format);
    tag->SampleCount(samples);
    tag->OffsetNum(seek);
    return tag;
}

// Puts a stream block into frame, growing the frame list to reach it. A frame below 1 or a null
// block is ignored yet reported as a success. False means the frame refused the block, and the
// one-time overlap warning reports it.
bool clsSWFAdmin::AddTagSoundBlock(std::int32_t frame,
                                   std::shared_ptr<clsSWFTagSoundStreamBlock> block) {
    if (frame < 1 || !block)
        return true;
    growFrames(frame);
    if (frames_(frame)->AddTagSoundBlock(std::move(block)))
        return true;
    if (blStreamingWarning_) {
        warnOverlap();
        blStreamingWarning_ = false;
    }
    return false;
}

// Decides whether a stream may begin at playFrame. A frame outside 1..FrameCount_ is refused
// silently, and one that already holds a sound block is refused with the one-time overlap warning.
bool clsSWFAdmin::streamStarts(std::int32_t playFrame) {
    if (playFrame < 1 || playFrame > FrameCount_)
        return false;
    if (!frames_(playFrame)->HasSoundBlock())
        return true;
    if (blStreamingWarning_) {
        warnOverlap();
        blStreamingWarning_ = false;
    }
    return false;
}

// Hands the MP3 units to the cutter, which groups them into per-frame blocks. Each block's bytes
// run from its first unit's offset to its last unit's end, so the units it groups must lie back to
// back in data.
void clsSWFAdmin::streamUnits(const QByteArray& data, const std::vector<soundstream::Unit>& units,
                              std::int32_t firstUnit, std::int64_t startSample,
                              std::int32_t samplesPerFrame, std::int32_t playFrame,
                              std::int32_t stopFrame) {
    soundstream::CutUnits(
        units, firstUnit, startSample, samplesPerFrame, playFrame, stopFrame,
        [&](const soundstream::Block& b) {
            if (b.count == 0)
                return AddTagSoundBlock(b.frame, std::make_shared<clsSWFTagSoundStreamBlock>());
            const soundstream::Unit& first = units[size_t(b.first)];
            const soundstream::Unit& last = units[size_t(b.first + b.count - 1)];
            // Example: units at offsets 100 and 518, each 418 bytes long, give 518 + 418 - 100 =
            // 836 bytes.
            const auto bytes = std::int32_t(last.offset + last.length - first.offset);
            return AddTagSoundBlock(b.frame, GetNewSoundStreamBlock(data, first.offset, bytes,
                                                                    b.sampleCount, b.seek, 2));
        });
}

// Streams a sound from playFrame to stopFrame (-1 for the movie's last frame), starting at
// startSample. The head is placed for any format that passes the start check, but only formats 2
// (MP3 units) and 3 (raw PCM) load data and get blocks.
void clsSWFAdmin::AddTagStreaming(std::int32_t playFrame, std::int32_t stopFrame,
                                  std::int64_t startSample, const SoundFormat& sound,
                                  const QString& path) {
    if (!streamStarts(playFrame))
        return;
    if (stopFrame == -1)
        stopFrame = FrameCount_;
    const bool cut = sound.eFormat == 2 || sound.eFormat == 3;
    const QByteArray data =
        cut ? LoadSoundData(sound, path, QStringLiteral("AddTagStreaming")) : QByteArray();
    const auto head = GetNewSoundStreamHead(sound);
    AddTag(playFrame, head, true);
    const std::int32_t samplesPerFrame = head->SamplesSize();

    if (sound.eFormat == 2) {
        streamUnits(data, soundstream::Mp3Frames(data), 0, startSample, samplesPerFrame, playFrame,
                    stopFrame);
    } else if (sound.eFormat == 3) {
        // Integer division: a bit rate of 705600 at 44100 Hz gives 88200 bytes a second and 2
        // bytes per sample, or 4 in stereo. A zero rate gives 0.
        std::int32_t bytesPerSample =
            sound.sampleRate > 0 ? (sound.BitRate / 8) / sound.sampleRate : 0;
        if (sound.blStereo)
            bytesPerSample *= 2;
        soundstream::CutPcm(
            data.size(), bytesPerSample, startSample, samplesPerFrame, playFrame, stopFrame,
            [&](const soundstream::PcmBlock& b) {
                // A block whose bytes fill its full size is copied straight from data.
                if (b.length == b.size)
                    return AddTagSoundBlock(b.frame, GetNewSoundStreamBlock(data, b.offset, b.size,
                                                                            samplesPerFrame, 0, 3));
                // The last block, padded with silence to the size of the others (8-bit samples
                // are unsigned: their silence is 128).
                QByteArray padded(b.size, sound.bl16Bits ? '\0' : char(0x80));
                std::copy_n(data.constData() + b.offset, b.length, padded.data());
                return AddTagSoundBlock(
                    b.frame, GetNewSoundStreamBlock(padded, 0, b.size, samplesPerFrame, 0, 3));
            });
    }
}

// Streams a symbol's sound, turning its stored path into a native one first. A symbol whose
// property data is not a sound property streams nothing.
void clsSWFAdmin::AddTagStreaming(std::int32_t playFrame, std::int32_t stopFrame,
                                  std::int64_t startSample, const clsSymbolData& symbol) {
    const auto sound = std::dynamic_pointer_cast<clsPropertySound>(symbol.PropertyData());
    if (!sound)
        return;
    AddTagStreaming(playFrame, stopFrame, startSample, SoundFormat::Of(*sound),
                    StoredPath::ToNative(symbol.FilePathName()));
}

// Checks that units first..last exist in audio.blocks and that count is exactly the bytes they
// span, then cuts the block from audio.data at the first unit's offset. A zero count skips the
// checks and makes an empty block.
std::shared_ptr<clsSWFTagSoundStreamBlock>
clsSWFAdmin::GetNewSoundStreamBlock2(const StreamedAudio& audio, std::int32_t first,
                                     std::int32_t last, std::int32_t count, std::int32_t samples,
                                     std::int32_t seek, std::int32_t format) {
    std::int64_t start = 0;
    if (count != 0) {
        const auto blocks = std::int32_t(audio.blocks.size());
        if (first < 0 || last < first || last >= blocks)
            vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("GetNewSoundStreamBlock2"));
        const soundstream::Unit& end = audio.blocks[size_t(last)];
        start = audio.blocks[size_t(first)].offset;
        if (end.offset + end.length - start != count)
            vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("GetNewSoundStreamBlock2"));
    }
    return GetNewSoundStreamBlock(audio.data, start, count, samples, seek, format);
}

// Streams already parsed audio. The head is placed for any format, but only format 2 gets blocks,
// cut from unit audio.first onward with no sample skipped.
void clsSWFAdmin::AddTagStreaming2(std::int32_t playFrame, std::int32_t stopFrame,
                                   const StreamedAudio& audio) {
    if (!streamStarts(playFrame))
        return;
    if (stopFrame == -1)
        stopFrame = FrameCount_;
    const auto head = GetNewSoundStreamHead(audio.format);
    AddTag(playFrame, head, true);
    if (audio.format.eFormat != 2)
        return;
    streamUnits(audio.data, audio.blocks, audio.first, 0, head->SamplesSize(), playFrame,
                stopFrame);
}
