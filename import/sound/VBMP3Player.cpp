// The playback calls of VBMP3: one open sound file played through the program's sound player.
#include "core/vb/VbError.h"
#include "import/sound/SoundFileBytes.h"
#include "import/sound/VBMP3.h"
#include "import/sound/mdlSound.h"
#include "platform/sound/PcmSource.h"
#include "platform/sound/Riff.h"
#include "platform/sound/SoundPlayer.h"

namespace VBMP3 {
namespace {

constexpr std::int16_t kWaveFormatPcm = 1;

std::unique_ptr<sound::SoundPlayer>& player() {
    static std::unique_ptr<sound::SoundPlayer> p;
    if (!p)
        p = std::make_unique<sound::SoundPlayer>();
    return p;
}

// The sound of a file: PCM of a WAVE file, or the MPEG audio of an MP3 file, a RIFF MP3 file or
// an MPEG WAVE file.
std::unique_ptr<sound::PcmSource> openSource(const QString& path, bool& pcm) {
    std::int32_t subFormat = 3;
    {
        const soundfile::MappedFile file(path);
        const QByteArrayView bytes = file.bytes();
        if (bytes.isEmpty())
            return nullptr;
        if (sound::IsRiffForm(bytes, "RMP3")) {
            subFormat = 5;
        } else if (sound::IsRiffForm(bytes, "WAVE")) {
            const auto format = mdlSound::ReadWaveFormat(bytes);
            if (format && format->formatTag == kWaveFormatPcm) {
                const auto data = sound::FindRiffChunk(bytes, "data", false);
                if (!data)
                    return nullptr;
                pcm = true;
                return sound::OpenPcmSource(bytes.sliced(data->offset, data->size).toByteArray(),
                                            format->sampleRate, format->channels,
                                            format->bitsPerSample);
            }
            subFormat = 4;
        }
    }
    QByteArray stream;
    LoadMP3Data(stream, path, subFormat);
    return stream.isEmpty() ? nullptr : sound::OpenMp3Source(std::move(stream));
}

} // namespace

void vbmp3_init() {
    player();
}

void vbmp3_free() {
    player().reset();
}

bool vbmp3_open(const QString& path, InputInfo& info) {
    vbmp3_close();
    std::unique_ptr<sound::PcmSource> source;
    bool pcm = false;
    try {
        source = openSource(path, pcm);
    } catch (const vb::VbError&) {
        return false; // the file went away between the two reads
    }
    if (!source)
        return false;
    const sound::PcmFormat format = source->Format();
    info = InputInfo{};
    if (pcm)
        info.trackName = info.artistName = QStringLiteral("WAVE_FORMAT_PCM");
    info.channels = format.channels;
    info.bitRate = source->BitRate();
    info.samplingRate = format.sampleRate;
    info.totalSec = std::int32_t(source->TotalFrames() / format.sampleRate);
    player()->Open(std::move(source));
    return true;
}

void vbmp3_close() {
    player()->Close();
}

bool vbmp3_play() {
    if (!player()->IsOpen())
        return false;
    player()->SetPosition(0);
    player()->Play();
    return true;
}

bool vbmp3_pause() {
    player()->Pause();
    return player()->IsOpen();
}

bool vbmp3_restart() {
    player()->Restart();
    return player()->IsOpen();
}

bool vbmp3_stop() {
    player()->Stop();
    return player()->IsOpen();
}

std::int32_t vbmp3_getState() {
    return player()->GetState();
}

bool vbmp3_setPlaySamples(std::int64_t samples) {
    player()->SetPosition(samples);
    return player()->IsOpen();
}

std::int64_t vbmp3_getPlaySamples() {
    return player()->Position();
}

bool vbmp3_setSoftVolume(std::int32_t left, std::int32_t right) {
    player()->SetVolume(left, right);
    return true;
}

} // namespace VBMP3
