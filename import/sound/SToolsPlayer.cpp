// The MIDI playback calls of STools: one loaded file synthesised through the sound player.
#include "import/sound/STools.h"
#include "import/sound/SoundFileBytes.h"
#include "platform/sound/MidiSource.h"
#include "platform/sound/SoundPlayer.h"

#include <memory>

namespace STools {
namespace {

struct MidiPlayback {
    sound::SoundPlayer player;
    const sound::MidiSource* song = nullptr; // owned by the player while loaded
};

MidiPlayback& playback() {
    static MidiPlayback p;
    return p;
}

} // namespace

bool MTReadFile(const QString& path) {
    MidiPlayback& p = playback();
    p.player.Close();
    p.song = nullptr;
    const soundfile::MappedFile file(path);
    auto song = sound::MidiSource::Open(file.bytes().toByteArray());
    if (!song)
        return false;
    p.song = song.get();
    p.player.Open(std::move(song));
    return true;
}

void MTSetVolume(std::int32_t volume) {
    playback().player.SetVolume(volume, volume);
}

void MTSetLoop(std::int32_t loop) {
    playback().player.SetLoop(loop != 0);
}

void MTPlay() {
    playback().player.SetPosition(0);
    playback().player.Play();
}

void MTStop() {
    playback().player.Stop();
}

void MTCont() {
    playback().player.Play();
}

std::int32_t MTIsPlay() {
    return playback().player.GetState() == sound::SoundPlayer::Playing ? 1 : 0;
}

std::int64_t MTGetPlayCount() {
    const MidiPlayback& p = playback();
    if (p.song == nullptr)
        return 0;
    // The last tick of the file where the synthesised sound ends at it.
    return std::min(p.song->Tempo().TickAt(playback().player.Position()),
                    p.song->File().lengthTicks);
}

void MTSetPlayCount(std::int64_t ticks) {
    MidiPlayback& p = playback();
    if (p.song != nullptr)
        p.player.SetPosition(p.song->Tempo().SampleAt(ticks));
}

std::int64_t MTGetLength() {
    return playback().song != nullptr ? playback().song->File().lengthTicks : 0;
}

} // namespace STools
