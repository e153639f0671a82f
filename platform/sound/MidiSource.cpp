#include "platform/sound/MidiSource.h"

#include <wildmidi_lib.h>

#include <algorithm>
#include <cstring>

namespace sound {
namespace {

// WildMIDI is one library state per process: initialised with a configuration and a rate, and
// initialised again only when no song is open.
struct Synthesiser {
    QString config = QStringLiteral("/etc/wildmidi/wildmidi.cfg");
    QString loadedConfig;
    bool initialised = false;
    bool tried = false;
    int open = 0;

    ~Synthesiser() {
        if (initialised && open == 0)
            WildMidi_Shutdown();
    }

    bool Ready() {
        if (open == 0 && (!tried || loadedConfig != config)) {
            if (initialised)
                WildMidi_Shutdown();
            // Without patches WildMIDI refuses to start; the sound is then silence.
            initialised = WildMidi_Init(config.toLocal8Bit().constData(), kMidiSampleRate, 0) == 0;
            loadedConfig = config;
            tried = true;
        }
        return initialised;
    }
};

Synthesiser& synthesiser() {
    static Synthesiser s;
    return s;
}

} // namespace

void SetMidiPatchConfig(const QString& path) {
    synthesiser().config = path;
}

std::unique_ptr<MidiSource> MidiSource::Open(QByteArray file) {
    auto midi = MidiFile::Parse(file);
    if (!midi)
        return nullptr;
    return std::unique_ptr<MidiSource>(new MidiSource(std::move(file), std::move(*midi)));
}

MidiSource::MidiSource(QByteArray file, MidiFile midi)
    : file_(std::move(file)), midi_(std::move(midi)), tempo_(midi_, kMidiSampleRate),
      total_(tempo_.SampleAt(midi_.lengthTicks)) {
    openSong();
}

MidiSource::~MidiSource() {
    closeSong();
}

void MidiSource::openSong() {
    Synthesiser& synth = synthesiser();
    if (!synth.Ready() || file_.size() > 0x1FFFFFFF)
        return;
    // The synthesiser's reader trusts the lengths it meets: it gets only whole events.
    if (song_.isNull()) {
        song_ = MidiFile::Intact(file_);
        if (song_.isEmpty())
            return;
        song_.append(QByteArray(16, '\0'));
    }
    handle_ = WildMidi_OpenBuffer(reinterpret_cast<std::uint8_t*>(song_.data()),
                                  std::uint32_t(song_.size() - 16));
    if (handle_ != nullptr)
        ++synth.open;
}

void MidiSource::closeSong() {
    if (handle_ != nullptr) {
        WildMidi_Close(handle_);
        handle_ = nullptr;
        --synthesiser().open;
    }
}

bool MidiSource::Seek(std::int64_t frame) {
    frame = std::clamp<std::int64_t>(frame, 0, total_);
    if (frame == pos_)
        return true;
    pos_ = frame;
    if (pos_ == 0) {
        // WildMIDI's seek drops the notes that start where it lands: the start is a new song.
        closeSong();
        openSong();
    } else if (handle_ != nullptr) {
        unsigned long at = static_cast<unsigned long>(pos_);
        WildMidi_FastSeek(handle_, &at);
    }
    return true;
}

std::int64_t MidiSource::Read(std::int16_t* out, std::int64_t frames) {
    const std::int64_t n = std::clamp<std::int64_t>(total_ - pos_, 0, frames);
    std::int64_t done = 0;
    // WildMIDI takes stereo 16-bit frames, 4 bytes each; its song may end before the file's last
    // tick (or go on a little after it): the rest is silence.
    constexpr std::int64_t kStep = 1 << 14;
    while (handle_ != nullptr && done < n) {
        const std::int64_t want = std::min(n - done, kStep);
        const int got = WildMidi_GetOutput(handle_, reinterpret_cast<std::int8_t*>(out + done * 2),
                                           std::uint32_t(want * 4));
        if (got <= 0)
            break;
        done += got / 4;
    }
    std::memset(out + done * 2, 0, size_t(n - done) * 4);
    pos_ += n;
    return n;
}

} // namespace sound
