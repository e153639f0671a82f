#include "import/sound/VBMP3.h"

#include "core/vb/VbError.h"
#include "import/sound/SoundFileBytes.h"
#include "import/sound/mdlSound.h"

#include <algorithm>
#include <limits>

namespace VBMP3 {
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
constexpr std::int32_t kRates[3][3] = {{44100, 48000, 32000}, {22050, 24000, 16000},
                                       {11025, 12000, 8000}};

// The syncsafe size of an ID3v2 header or footer at `at` (bytes 6 to 9 taken whole) and the
// tag's whole length: 10 header bytes, plus 10 footer bytes when flag 0x10 says there is one.
std::int64_t id3v2Length(const QByteArray& d, qsizetype at) {
    const auto b = [&](int i) { return std::int64_t(std::uint8_t(d[at + i])); };
    const std::int64_t size = (b(6) << 21) + (b(7) << 14) + (b(8) << 7) + b(9);
    return size + ((b(5) & 0x10) ? 20 : 10);
}

} // namespace

QString TrimNull(const QString& text) {
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

std::int32_t GetMP3FrameInfo(const QByteArray& data, std::int32_t o, std::int32_t& samples) {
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
    int table;
    if (version == 0)
        table = layer - 1;
    else
        table = layer == 1 && version == 1 ? 3 : 4;
    const std::int64_t br = kBitRates[table][bitRateIndex - 1];
    const std::int64_t r = kRates[version][rateIndex];

    std::int64_t length;
    if (layer == 1) {
        samples = 384;
        length = (br * 12000 / r + padding) * 4;
    } else if (version == 0 || layer == 2) {
        // Layer II has 1152 samples in every version; MPEG-1 Layer III too.
        samples = 1152;
        length = br * 144000 / r + padding;
    } else {
        samples = 576;
        length = br * 72000 / r + padding;
    }
    return std::int32_t(std::min<std::int64_t>(length, data.size() - o));
}

void LoadMP3Data(QByteArray& result, const QString& path, std::int32_t subFormat) {
    QByteArray d;
    const bool read = subFormat == 3 ? soundfile::LoadWhole(path, d)
                                     : mdlSound::ReadWaveData(path, d);
    result.clear();
    if (!read)
        return;

    // ID3v1 at the end.
    if (d.size() >= 128 && QByteArrayView(d).sliced(d.size() - 128, 3) == QByteArrayView("TAG"))
        d.chop(128);
    // An appended ID3v2 tag, found by its footer.
    if (d.size() >= 10 && QByteArrayView(d).sliced(d.size() - 10, 3) == QByteArrayView("3DI")) {
        const std::int64_t length = id3v2Length(d, d.size() - 10);
        if (length > d.size())
            return;
        d.chop(qsizetype(length));
    }
    // A leading ID3v2 tag.
    std::int64_t start = 0;
    if (d.size() >= 10 && d.startsWith("ID3")) {
        start = id3v2Length(d, 0);
        if (start > d.size())
            return;
    }
    if (start >= d.size())
        return;
    // The first frame sync; the last byte when there is none.
    qsizetype p = d.size() - 1;
    for (qsizetype i = qsizetype(start); i + 1 < d.size(); ++i) {
        if (std::uint8_t(d[i]) == 0xFF && (std::uint8_t(d[i + 1]) & 0xE0) == 0xE0) {
            p = i;
            break;
        }
    }
    result = d.sliced(p);
}

std::int32_t CeilDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (b == 0)
        vb::raise(vb::err::DivisionByZero, QStringLiteral("CeilDiv"));
    const std::int64_t product = std::int64_t(a) * c;
    std::int64_t q = product / b;
    if (product % b != 0)
        ++q;
    return std::int32_t(std::clamp<std::int64_t>(q, std::numeric_limits<std::int32_t>::min(),
                                                  std::numeric_limits<std::int32_t>::max()));
}

QString FormatTimeText(std::int32_t n, std::int32_t u) {
    if (u == 0)
        vb::raise(vb::err::DivisionByZero, QStringLiteral("FormatTimeText"));
    const std::int64_t s = std::int64_t(n) / u;
    const std::int64_t rest = std::int64_t(n) % u;
    QString text = s < 60 ? QString::number(s)
                          : QString::number(s / 60) + QLatin1Char(':') + QString::number(s % 60);
    if (u < 10)
        return text;
    const int digits = u == 100 ? 2 : u == 1000 ? 3 : 1;
    const QString padded = QString(digits - 1, QLatin1Char('0')) + QString::number(rest);
    return text + QLatin1Char('.') + padded.right(digits);
}

} // namespace VBMP3
