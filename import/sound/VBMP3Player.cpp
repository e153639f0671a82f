// The playback calls of VBMP3: one open sound file played through the program's sound player.
#include "import/sound/SoundFileBytes.h"
#include "import/sound/VBMP3.h"
#include "import/sound/mdlSound.h"
#include "platform/sound/MpegAudio.h"
#include "platform/sound/PcmSource.h"
#include "platform/sound/Riff.h"
#include "platform/sound/SoundPlayer.h"

namespace VBMP3 {
namespace {

std::unique_ptr<sound::SoundPlayer>& player() {
    static std::unique_ptr<sound::SoundPlayer> p;
    if (!p)
        p = std::make_unique<sound::SoundPlayer>();
    return p;
}

// The sound of a file: PCM of a WAVE file, or the MPEG audio of an MP3 file, a RIFF MP3 file or
// an MPEG WAVE file, found as the sound readers find it (the RIFF "data" chunk, the MP3 stream
// without its tags) and then read from the file as it plays.
std::unique_ptr<sound::PcmSource> openSource(const QString& path, bool& pcm) {
    const soundfile::MappedFile file(path);
    const QByteArrayView bytes = file.bytes();
    if (bytes.isEmpty())
        return nullptr;
    const bool rmp3 = sound::IsRiffForm(bytes, "RMP3");
    const bool wave = sound::IsRiffForm(bytes, "WAVE");
    QByteArrayView mpeg = bytes;
    if (rmp3 || wave) {
        const auto data = sound::FindRiffChunk(bytes, "data", true);
        if (!data || data->size == 0)
            return nullptr;
        mpeg = bytes.sliced(data->offset, data->size);
        const auto format = mdlSound::ReadWaveFormat(bytes);
        if (wave && format && format->formatTag == mdlSound::kWaveFormatPcm) {
            pcm = true;
            return sound::OpenPcmSource({path, data->offset, data->size}, format->sampleRate,
                                        format->channels, format->bitsPerSample);
        }
        // A WAVE file holds PCM or MPEG audio; any other coding is not played.
        if (wave && (!format || format->formatTag != mdlSound::kWaveFormatMpegLayer3))
            return nullptr;
    }
    const auto stream = sound::Mp3Stream(mpeg);
    if (!stream || stream->isEmpty())
        return nullptr;
    return sound::OpenMp3Source({path, stream->data() - bytes.data(), stream->size()});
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
    bool pcm = false;
    std::unique_ptr<sound::PcmSource> source = openSource(path, pcm);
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
