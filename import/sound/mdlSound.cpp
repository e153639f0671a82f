/*
 * Reads RIFF chunks and the headers of MLD and SMAF files. RIFF lookups go through
 * sound::FindRiffChunk, on file bytes from soundfile::MappedFile or on an array already loaded.
 * The MLD and SMAF parsers walk size-prefixed tags and stop at the first one that runs past its
 * bounds. Each text is decoded by vb::cp932 and cut at its first NUL.
 */
#include "import/sound/mdlSound.h"

#include "core/mdlMain.h"
#include "core/vb/cp932.h"
#include "core/vb/text.h"
#include "import/sound/SoundFileBytes.h"
#include "import/sound/VBMP3.h"
#include "platform/sound/ByteOrder.h"
#include "platform/sound/Riff.h"

#include <algorithm>

namespace mdlSound {
namespace {

using sound::be16;
using sound::be32;
using sound::le16;
using sound::le32;

// File texts are in the system code page; a NUL ends them.
QString fileText(QByteArrayView bytes) {
    return VBMP3::TrimNull(vb::cp932::Decode(bytes));
}

} // namespace

std::optional<WaveFormat> ReadWaveFormat(QByteArrayView riff) {
    const auto fmt = sound::FindRiffChunk(riff, "fmt ", false);
    if (!fmt || fmt->size < 16)
        return std::nullopt;
    const qsizetype o = fmt->offset;
    WaveFormat f;
    // The fmt chunk layout: the tag at offset 0, channels at 2, the sampling rate at 4 and bits
    // per sample at 14; the tag is read as signed 16 bits to compare with the kWaveFormat
    // constants.
    f.formatTag = std::int16_t(le16(riff, o));
    f.channels = le16(riff, o + 2);
    // The stored rate is unsigned 32 bits; clamping to INT32_MAX keeps a value of 2^31 or more
    // from turning negative.
    f.sampleRate = std::int32_t(std::min<std::uint32_t>(le32(riff, o + 4), INT32_MAX));
    f.bitsPerSample = le16(riff, o + 14);
    return f;
}

bool ReadWaveData(const QString& path, QByteArray& data) {
    const soundfile::MappedFile file(path);
    const auto chunk = sound::FindRiffChunk(file.bytes(), "data", true);
    if (!chunk || chunk->size == 0)
        return false;
    // toByteArray copies the payload, so data does not depend on the mapped file released on
    // return.
    data = file.bytes().sliced(chunk->offset, chunk->size).toByteArray();
    return true;
}

std::int16_t GetWaveFormatTag(const QString& path) {
    const soundfile::MappedFile file(path);
    const auto fmt = sound::FindRiffChunk(file.bytes(), "fmt ", false);
    // Only the two tag bytes are read, so a chunk of 2 bytes is enough here, unlike
    // ReadWaveFormat's 16.
    if (!fmt || fmt->size < 2)
        return -1;
    return std::int16_t(le16(file.bytes(), fmt->offset));
}

std::int32_t FindWaveDataChunk(const QByteArray& data, std::int32_t& length) {
    const auto chunk = sound::FindRiffChunk(data, "data", false);
    if (!chunk)
        return 0;
    length = std::int32_t(chunk->size);
    return std::int32_t(chunk->offset);
}

MldHeader ParseMldHeader(QByteArrayView d) {
    MldHeader h;
    if (d.size() < 10 || d.first(4) != QByteArrayView("melo"))
        return h;
    // Bytes 8-9 give the header length counted from byte 10, and tags start at byte 13. Example: a
    // length of 20 puts end at 30; a tag at 13 with n = 5 spans 13-23, and the next starts at 24,
    // where 6 bytes remain for one empty tag.
    const qsizetype end = std::min<qsizetype>(10 + be16(d, 8), d.size());
    qsizetype pos = 13;
    while (end - pos >= 6) {
        const QByteArrayView name = d.sliced(pos, 4);
        const qsizetype n = be16(d, pos + 4);
        if (n > end - pos - 6)
            break; // a tag running past the header
        const QByteArrayView body = d.sliced(pos + 6, n);
        if (name == QByteArrayView("titl")) {
            h.Title = fileText(body);
        } else if (name == QByteArrayView("sorc")) {
            // Only the first byte of the sorc tag is taken; an empty tag gives 0.
            h.Source = n > 0 ? std::uint8_t(body[0]) : 0;
        } else if (name == QByteArrayView("vers")) {
            bool ok = false;
            // A text that is not an integer leaves Version empty.
            const int value = fileText(body).trimmed().toInt(&ok);
            if (ok)
                h.Version = vb::FormatFixed(value / 100.0, 1);
        } else if (name == QByteArrayView("date")) {
            h.Date = fileText(body);
        } else if (name == QByteArrayView("copy")) {
            h.Copyright = fileText(body);
        } else if (name == QByteArrayView("prot")) {
            h.Protection = fileText(body);
        }
        pos += n + 6;
    }
    return h;
}

MldHeader ReadMldHeader(const QString& path) {
    QByteArray data;
    if (!mdlMain::LoadFileToArray(data, path))
        return {};
    return ParseMldHeader(data);
}

MmfHeader ParseMmfHeader(QByteArrayView d) {
    MmfHeader h;
    if (d.size() < 8 || d.first(4) != QByteArrayView("MMMD"))
        return h;
    // Chunk: 4-byte name, big-endian 32-bit size, payload. Sizes are cut to the data.
    const auto span = [&](qsizetype pos, qsizetype end) {
        // Cuts a chunk's stored size to what lies between its 8-byte head and end. Example: end
        // 100, pos 40 and a stored size of 1000 give 52.
        return qsizetype(std::min<std::uint64_t>(be32(d, pos + 4), std::uint64_t(end - pos - 8)));
    };
    qsizetype pos = 8;
    // At the top level, CNTI is skipped by its size, OPDA is read, and any other chunk name ends
    // the walk.
    while (d.size() - pos >= 8) {
        const QByteArrayView name = d.sliced(pos, 4);
        const qsizetype size = span(pos, d.size());
        if (name == QByteArrayView("OPDA")) {
            const qsizetype opdaEnd = pos + 8 + size;
            qsizetype sub = pos + 8;
            // The sub-chunk walk stops at the first one not named "Dch". Only a Dch whose fourth
            // byte is NUL is read for texts; the others are skipped by their size.
            while (opdaEnd - sub >= 8 && d.sliced(sub, 3) == QByteArrayView("Dch")) {
                const qsizetype subEnd = sub + 8 + span(sub, opdaEnd);
                if (d[sub + 3] == '\0') {
                    qsizetype tag = sub + 8;
                    while (subEnd - tag >= 4) {
                        QByteArrayView id = d.sliced(tag, 2);
                        // Each tag has a 2-byte id, a big-endian 16-bit length, then the text; a
                        // tag running past its sub-chunk ends the walk.
                        const qsizetype n = be16(d, tag + 2);
                        if (n > subEnd - tag - 4)
                            break;
                        const QString text = fileText(d.sliced(tag + 4, n));
                        // Clearing the id keeps an empty tag from overwriting a text already
                        // found.
                        if (n == 0)
                            id = QByteArrayView(); // an empty text sets nothing
                        if (id == QByteArrayView("ST"))
                            h.Title = text;
                        else if (id == QByteArrayView("CR"))
                            h.Copyright = text;
                        else if (id == QByteArrayView("AN"))
                            h.Artist = text;
                        else if (id == QByteArrayView("WW"))
                            h.Lyricist = text;
                        else if (id == QByteArrayView("SW"))
                            h.Composer = text;
                        else if (id == QByteArrayView("AW"))
                            h.Arranger = text;
                        else if (id == QByteArrayView("VN"))
                            h.Vendor = text;
                        tag += n + 4;
                    }
                }
                sub = subEnd;
            }
        } else if (name != QByteArrayView("CNTI")) {
            break;
        }
        pos += 8 + size;
    }
    return h;
}

MmfHeader ReadMmfHeader(const QString& path) {
    QByteArray data;
    if (!mdlMain::LoadFileToArray(data, path))
        return {};
    return ParseMmfHeader(data);
}

} // namespace mdlSound
