#pragma once

#include "platform/sound/MidiFile.h"
#include "platform/sound/PcmSource.h"
#include "platform/sound/TempoMap.h"

#include <QByteArray>
#include <QString>

#include <memory>

namespace sound {

// The rate MIDI is synthesised at, in Hz.
inline constexpr std::int32_t kMidiSampleRate = 44100;

// A Standard MIDI File synthesised by WildMIDI with the instrument patches of its configuration,
// in stereo at kMidiSampleRate. Its length is the file's length in ticks through its tempo map;
// where WildMIDI cannot play the file, or has no patches, the sound is silence of that length.
class MidiSource final : public PcmSource {
public:
    // Null when the data is no MIDI file.
    static std::unique_ptr<MidiSource> Open(QByteArray file);
    ~MidiSource() override;

    PcmFormat Format() const override { return {kMidiSampleRate, 2}; }
    std::int64_t TotalFrames() const override { return total_; }
    bool Seek(std::int64_t frame) override;
    std::int64_t Read(std::int16_t* out, std::int64_t frames) override;

    const MidiFile& File() const { return midi_; }
    const TempoMap& Tempo() const { return tempo_; }
    bool Synthesised() const { return handle_ != nullptr; }

private:
    MidiSource(QByteArray file, MidiFile midi);
    void openSong();
    void closeSong();

    QByteArray file_;
    // What the synthesiser reads (MidiFile::Intact), with zero bytes past its end.
    QByteArray song_;
    MidiFile midi_;
    TempoMap tempo_;
    std::int64_t total_;
    std::int64_t pos_ = 0;
    void* handle_ = nullptr; // WildMIDI's song
};

// The WildMIDI configuration naming the instrument patches; read when the next MIDI source opens
// with no other open. Default: the system's.
void SetMidiPatchConfig(const QString& path);

} // namespace sound
