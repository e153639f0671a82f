// The RIFF WAVE readers on arbitrary file bytes: the chunk walk, the format chunk, the sound
// information of sound import, the timeline's waveform and the cutting of the samples into the
// blocks of a streamed sound. A crash, a read outside the data (the sanitizers), a chunk or block
// outside the file, or a waveform of another length than the sound's sample count is a finding.
#include "SoundChecks.h"
#include "import/sound/mdlSound.h"
#include "platform/sound/Riff.h"
#include "swf/SoundStreamCutter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void checkInside(const std::optional<sound::RiffChunk>& chunk, std::size_t size) {
    if (chunk && (chunk->offset < 12 || chunk->size < 0 ||
                  std::uint64_t(chunk->offset + chunk->size) > size))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto payload = sound::FindRiffChunk(file, "data", true);
    checkInside(payload, size);
    checkInside(sound::FindRiffChunk(file, "fmt ", false), size);
    mdlSound::ReadWaveFormat(file);
    std::int32_t length = 0;
    if (const std::int32_t at = mdlSound::FindWaveDataChunk(file, length);
        at != 0 && (length < 0 || std::int64_t(at) + length > file.size()))
        std::abort();

    const QString path = fuzz::InputFile(QStringLiteral("input.wav"), data, size);
    QByteArray bytes;
    if (mdlSound::ReadWaveData(path, bytes) &&
        (bytes.isEmpty() || !payload || bytes != file.mid(payload->offset, payload->size)))
        std::abort();
    const auto info = mdlMain::ReadWaveFileInfo(path);
    if (!info || info->eFormat != 3)
        return 0;
    if (info->sampleRate <= 0 || info->SamplesCount <= 0 || !payload)
        std::abort();
    const std::int64_t values = fuzz::WaveDisplayFileSize(path, *info);
    if (values != info->SamplesCount)
        std::abort();

    // A 16-bit stereo sample frame is 4 bytes; 12 movie frames a second at 11.025 kHz.
    const std::int32_t frameBytes = (info->bl16Bits ? 2 : 1) * (info->blStereo ? 2 : 1);
    soundstream::CutPcm(payload->size, frameBytes, 0, 919, 1, 1 << 20,
                        [&](const soundstream::PcmBlock& b) {
                            if (b.offset < 0 || b.length <= 0 || b.length > b.size ||
                                b.offset + b.length > payload->size)
                                std::abort();
                            return true;
                        });
    return 0;
}
