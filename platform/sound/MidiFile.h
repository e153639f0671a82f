#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <cstdint>
#include <optional>
#include <vector>

namespace sound {

// What the program reads of a Standard MIDI File: the header, the length and the title. The
// length is in ticks (the MIDI library's play position): the end of the longest track.
// A tempo meta event: from `tick` on, a quarter note lasts `microsPerQuarter` microseconds.
struct TempoChange {
    std::int64_t tick = 0;
    std::int32_t microsPerQuarter = 0;
};

struct MidiFile {
    std::int16_t format = 0;
    std::int16_t tracks = 0;
    std::int16_t division = 0;
    std::int64_t lengthTicks = 0;
    QByteArray title; // the first track's first name event, as stored (no code page applied)
    std::vector<TempoChange> tempos; // of every track, in tick order; tempo 0 is left out

    // Nothing when the data does not start with a complete "MThd" header. Tracks are walked as
    // far as they are intact; a damaged track ends where its damage starts.
    static std::optional<MidiFile> Parse(QByteArrayView data);

    // The file as Parse reads it, for the synthesiser, whose own reader trusts the lengths it
    // finds: each track cut where its damage starts and closed by an end-of-track event, other
    // chunks left out, the header counting the tracks kept. Empty for a file Parse refuses or
    // one without tracks. An intact file comes back byte for byte when its header is the usual
    // six bytes long and counts its tracks.
    static QByteArray Intact(QByteArrayView data);
};

} // namespace sound
