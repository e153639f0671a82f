#include "platform/sound/MidiFile.h"

#include "platform/sound/ByteOrder.h"

#include <algorithm>

namespace sound {
namespace {

// Reads a variable-length quantity of at most 4 bytes at `pos`; false at the end of the track.
bool readVarLen(QByteArrayView track, qsizetype& pos, std::uint32_t& value) {
    value = 0;
    for (int i = 0; i < 4; ++i) {
        if (pos >= track.size())
            return false;
        const auto b = std::uint8_t(track[pos++]);
        value = (value << 7) | (b & 0x7F);
        if ((b & 0x80) == 0)
            return true;
    }
    return false;
}

// Where a track's intact events end: `end` bytes from its start, `ended` when the last of them
// is the end-of-track event.
struct TrackExtent {
    qsizetype end = 0;
    bool ended = false;
    // The delta time of a damaged last event, which the track's length counts.
    std::uint32_t delta = 0;
};

// A variable-length quantity.
QByteArray varLen(std::uint32_t value) {
    QByteArray bytes(1, char(value & 0x7F));
    while ((value >>= 7) != 0)
        bytes.prepend(char(0x80 | (value & 0x7F)));
    return bytes;
}

// Walks one track's events; gives its length in ticks, its first name event and its tempo
// changes, their ticks counted from `start`, and how far its events are intact.
std::int64_t walkTrack(QByteArrayView track, QByteArray* name, std::int64_t start,
                       std::vector<TempoChange>& tempos, TrackExtent* extent = nullptr) {
    qsizetype pos = 0;
    std::int64_t ticks = 0;
    std::uint8_t status = 0;
    for (;;) {
        if (extent) {
            extent->end = pos; // every event before this one is whole
            extent->delta = 0;
        }
        if (pos >= track.size())
            break;
        std::uint32_t delta = 0;
        if (!readVarLen(track, pos, delta) || pos >= track.size())
            break;
        ticks += delta;
        if (extent)
            extent->delta = delta;
        std::uint8_t b = std::uint8_t(track[pos]);
        if (b >= 0x80) {
            ++pos;
            if (b < 0xF0)
                status = b; // running status holds only for channel messages
        } else {
            if (status == 0)
                break; // data byte without a status: damaged
            b = status;
        }
        if (b == 0xFF) {
            if (pos >= track.size())
                break;
            const auto type = std::uint8_t(track[pos++]);
            std::uint32_t len = 0;
            if (!readVarLen(track, pos, len) || len > std::uint64_t(track.size() - pos))
                break;
            if (type == 0x03 && name != nullptr && name->isNull())
                *name = track.sliced(pos, len).toByteArray();
            if (type == 0x51 && len == 3) {
                const std::int32_t tempo = std::int32_t((std::uint8_t(track[pos]) << 16) |
                                                        (std::uint8_t(track[pos + 1]) << 8) |
                                                        std::uint8_t(track[pos + 2]));
                if (tempo > 0)
                    tempos.push_back({start + ticks, tempo});
            }
            pos += len;
            if (type == 0x2F) {
                if (extent)
                    *extent = {pos, true, 0};
                return ticks; // end of track
            }
        } else if (b == 0xF0 || b == 0xF7) {
            std::uint32_t len = 0;
            if (!readVarLen(track, pos, len) || len > std::uint64_t(track.size() - pos))
                break;
            pos += len;
        } else if (b >= 0xF0) {
            break; // system common messages do not occur in files
        } else {
            const int dataBytes = (b & 0xF0) == 0xC0 || (b & 0xF0) == 0xD0 ? 1 : 2;
            if (track.size() - pos < dataBytes)
                break;
            pos += dataBytes;
        }
    }
    return ticks;
}

} // namespace

std::optional<MidiFile> MidiFile::Parse(QByteArrayView data) {
    if (data.size() < 14 || data.first(4) != QByteArrayView("MThd"))
        return std::nullopt;
    const std::uint32_t headerSize = be32(data, 4);
    if (headerSize < 6 || headerSize > std::uint64_t(data.size() - 8))
        return std::nullopt;
    MidiFile midi;
    midi.format = std::int16_t(be16(data, 8));
    midi.tracks = std::int16_t(be16(data, 10));
    midi.division = std::int16_t(be16(data, 12));

    qsizetype pos = 8 + qsizetype(headerSize);
    bool first = true;
    while (data.size() - pos >= 8) {
        const std::uint32_t size = be32(data, pos + 4);
        const qsizetype start = pos + 8;
        const qsizetype length = qsizetype(std::min<std::uint64_t>(size, data.size() - start));
        if (data.sliced(pos, 4) == QByteArrayView("MTrk")) {
            // Format 2 plays its tracks one after another; the others play them together.
            const std::int64_t ticks =
                walkTrack(data.sliced(start, length), first ? &midi.title : nullptr,
                          midi.format == 2 ? midi.lengthTicks : 0, midi.tempos);
            if (midi.format == 2)
                midi.lengthTicks += ticks;
            else
                midi.lengthTicks = std::max(midi.lengthTicks, ticks);
            first = false;
        }
        pos = start + length;
    }
    std::stable_sort(midi.tempos.begin(), midi.tempos.end(),
                     [](const TempoChange& a, const TempoChange& b) { return a.tick < b.tick; });
    return midi;
}

QByteArray MidiFile::Intact(QByteArrayView data) {
    if (data.size() < 14 || data.first(4) != QByteArrayView("MThd"))
        return {};
    const std::uint32_t headerSize = be32(data, 4);
    if (headerSize < 6 || headerSize > std::uint64_t(data.size() - 8))
        return {};
    QByteArray tracks;
    int count = 0;
    std::vector<TempoChange> ignored;
    qsizetype pos = 8 + qsizetype(headerSize);
    while (data.size() - pos >= 8 && count < 0xFFFF) {
        const std::uint32_t size = be32(data, pos + 4);
        const qsizetype start = pos + 8;
        const qsizetype length = qsizetype(std::min<std::uint64_t>(size, data.size() - start));
        if (data.sliced(pos, 4) == QByteArrayView("MTrk")) {
            TrackExtent extent;
            walkTrack(data.sliced(start, length), nullptr, 0, ignored, &extent);
            QByteArray events = data.sliced(start, extent.end).toByteArray();
            if (!extent.ended)
                events.append(varLen(extent.delta) + QByteArray("\xFF\x2F\x00", 3));
            const auto n = std::uint32_t(events.size());
            tracks.append("MTrk", 4);
            for (const int shift : {24, 16, 8, 0})
                tracks.append(char(n >> shift));
            tracks.append(events);
            ++count;
        }
        pos = start + length;
    }
    if (count == 0)
        return {};
    QByteArray file("MThd\x00\x00\x00\x06", 8);
    file.append(data.sliced(8, 2).toByteArray()); // format
    file.append(char(count >> 8));
    file.append(char(count));
    file.append(data.sliced(12, 2).toByteArray()); // division
    return file + tracks;
}

} // namespace sound
