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

} // namespace fixtures
