#pragma once

#include <QByteArray>

#include <cstdint>

// Standard MIDI Files laid out byte by byte, as sequencers write them.
namespace fixtures {

// A chunk: 4-byte name, 32-bit big-endian size, body.
inline QByteArray MidiChunk(const char* name, const QByteArray& body) {
    QByteArray out(name);
    const auto n = std::uint32_t(body.size());
    out.append(char(n >> 24)).append(char(n >> 16)).append(char(n >> 8)).append(char(n));
    return out + body;
}

// "MThd" with the format, track count and division.
inline QByteArray MidiHeader(int format, int tracks, int division) {
    QByteArray body;
    for (const int v : {format, tracks, division})
        body.append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
    return MidiChunk("MThd", body);
}

// Division 480. A piano note from tick 0 to 1920; 120 beats a minute until tick 960 (960 ticks a
// second, so one second), then 60 (480 ticks a second); the track ends at tick 2400, three
// seconds later: four seconds in all.
inline QByteArray TempoChangeSong() {
    const QByteArray track = QByteArray::fromHex("00FF510307A120"   // tempo 500000
                                                 "00C000"           // piano
                                                 "00903C64"         // note on
                                                 "8740FF51030F4240" // at 960: tempo 1000000
                                                 "8740803C00"       // at 1920: note off
                                                 "8360FF2F00");     // end at 2400
    return MidiHeader(0, 1, 480) + MidiChunk("MTrk", track);
}

} // namespace fixtures
