#include "platform/sound/MpegAudio.h"

#include <algorithm>

namespace sound {
namespace {

// kbit/s by bit-rate index 1..14.
constexpr std::int32_t kBitRates[5][14] = {
    {32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG-1 Layer I
    {32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},    // MPEG-1 Layer II
    {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},     // MPEG-1 Layer III
    {32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},    // MPEG-2 Layer I
    {8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},         // MPEG-2 II, III; 2.5
};

// Hz by version (MPEG-1, MPEG-2, MPEG-2.5) and sampling-rate index 0..2.
constexpr std::int32_t kRates[3][3] = {
    {44100, 48000, 32000}, {22050, 24000, 16000}, {11025, 12000, 8000}};

// The whole length of an ID3v2 tag from its header or footer at `at`: the syncsafe size of bytes
// 6 to 9 (taken whole), plus 10 header bytes and 10 more when flag 0x10 says there is a footer.
std::int64_t id3v2Length(QByteArrayView d, qsizetype at) {
    const auto b = [&](int i) { return std::int64_t(std::uint8_t(d[at + i])); };
    const std::int64_t size = (b(6) << 21) + (b(7) << 14) + (b(8) << 7) + b(9);
    return size + ((b(5) & 0x10) ? 20 : 10);
}

} // namespace

std::int32_t Mp3FrameLength(QByteArrayView data, std::int64_t o, std::int32_t& samples) {
    samples = 0;
    if (o < 0 || data.size() - o < 3)
        return 0;
    const auto b1 = std::uint8_t(data[o + 1]);
    const auto b2 = std::uint8_t(data[o + 2]);
    if (std::uint8_t(data[o]) != 0xFF || (b1 & 0xE0) != 0xE0)
        return 0;
    const int versionBits = (b1 >> 3) & 3;
    const int layer = 4 - ((b1 >> 1) & 3);
    const int bitRateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 3;
    const int padding = (b2 >> 1) & 1;
    // Layer bits 0 are reserved; bit-rate index 0 is free format and 15 is forbidden; rate index
    // 3 is reserved. None describes a frame whose length can be known.
    if (layer == 4 || bitRateIndex == 0 || bitRateIndex == 15 || rateIndex == 3)
        return 0;
    const int version = versionBits == 3 ? 0 : versionBits == 2 ? 1 : 2; // 1, 2, 2.5
    const int table = version == 0 ? layer - 1 : (layer == 1 && version == 1 ? 3 : 4);
    const std::int64_t br = kBitRates[table][bitRateIndex - 1];
    const std::int64_t r = kRates[version][rateIndex];

    std::int64_t length;
    if (layer == 1) {
        samples = 384;
        length = (br * 12000 / r + padding) * 4;
    } else if (version == 0 || layer == 2) {
        samples = 1152;
        length = br * 144000 / r + padding;
    } else {
        samples = 576;
        length = br * 72000 / r + padding;
    }
    return std::int32_t(std::min<std::int64_t>(length, data.size() - o));
}

std::optional<QByteArrayView> Mp3Stream(QByteArrayView d) {
    if (d.size() >= 128 && d.sliced(d.size() - 128, 3) == QByteArrayView("TAG"))
        d.chop(128);
    if (d.size() >= 10 && d.sliced(d.size() - 10, 3) == QByteArrayView("3DI")) {
        const std::int64_t length = id3v2Length(d, d.size() - 10);
        if (length > d.size())
            return std::nullopt;
        d.chop(qsizetype(length));
    }
    std::int64_t start = 0;
    if (d.size() >= 10 && d.first(3) == QByteArrayView("ID3")) {
        start = id3v2Length(d, 0);
        if (start > d.size())
            return std::nullopt;
    }
    if (start >= d.size())
        return QByteArrayView();
    qsizetype p = d.size() - 1;
    for (qsizetype i = qsizetype(start); i + 1 < d.size(); ++i) {
        if (std::uint8_t(d[i]) == 0xFF && (std::uint8_t(d[i + 1]) & 0xE0) == 0xE0) {
            p = i;
            break;
        }
    }
    return d.sliced(p);
}

} // namespace sound
