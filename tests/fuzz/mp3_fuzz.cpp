// The MP3 readers on arbitrary file bytes: the stream inside a plain or RIFF-wrapped file, the
// walk over its frames and their cutting into the blocks of a streamed sound, the format probe of
// sound import and the decoding of the timeline's waveform. A crash, a read outside the data
// (the sanitizers), a frame or block outside the stream, blocks that skip or repeat frames or
// units, or a sound that is read but has no rate or length is a finding.
#include "SoundChecks.h"
#include "platform/sound/MpegAudio.h"
#include "swf/SoundStreamCutter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

void checkFrames(const QByteArray& mp3, const std::vector<soundstream::Unit>& units) {
    std::int64_t end = 0;
    for (const auto& u : units) {
        if (u.offset != end || u.length <= 0 || u.offset + u.length > mp3.size() ||
            (u.samples != 384 && u.samples != 576 && u.samples != 1152))
            std::abort();
        end = u.offset + u.length;
    }
}

// Blocks follow one another frame by frame from `playFrame`, each holding the units after the
// previous block's, and none comes after `stopFrame`.
void checkCut(const std::vector<soundstream::Unit>& units, std::int64_t startSample,
              std::int32_t samplesPerFrame, std::int32_t playFrame, std::int32_t stopFrame) {
    std::int32_t frame = playFrame;
    std::int32_t next = -1;
    soundstream::CutUnits(units, 0, startSample, samplesPerFrame, playFrame, stopFrame,
                          [&](const soundstream::Block& b) {
                              if (b.frame != frame || b.frame > stopFrame || b.first < 0 ||
                                  b.count < 0 || b.first + b.count > std::int64_t(units.size()) ||
                                  (next >= 0 && b.first != next))
                                  std::abort();
                              std::int64_t samples = 0;
                              for (std::int32_t i = b.first; i < b.first + b.count; ++i)
                                  samples += units[size_t(i)].samples;
                              if (samples != b.sampleCount)
                                  std::abort();
                              ++frame;
                              next = b.first + b.count;
                              return true;
                          });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView file(data, qsizetype(size));
    if (const auto stream = sound::Mp3Stream(file); stream && !stream->isEmpty()) {
        if (stream->data() < file.data() || stream->data() + stream->size() > file.data() + size)
            std::abort();
        const QByteArray mp3 = stream->toByteArray();
        const auto units = soundstream::Mp3Frames(mp3);
        checkFrames(mp3, units);
        // 30 frames a second at 44.1 kHz from the start; 12 a second at 11.025 kHz from a later
        // sample up to a stop frame.
        checkCut(units, 0, 1470, 1, 1 << 20);
        checkCut(units, 1000, 919, 3, 8);
    }

    const QString path = fuzz::InputFile(QStringLiteral("input.mp3"), data, size);
    const auto info = mdlMain::ReadWaveFileInfo(path);
    if (!info || info->eFormat != 2)
        return 0;
    if (info->sampleRate <= 0 || info->SamplesCount <= 0)
        std::abort();
    fuzz::WaveDisplayFileSize(path, *info);
    return 0;
}
