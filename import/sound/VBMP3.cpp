/*
 * Small VBMP3 helpers: frame lengths and MP3 streams come from the platform MPEG audio reader,
 * while CeilDiv and FormatTimeText do their arithmetic in 64 bits and raise division by zero on a
 * zero divisor.
 */
#include "import/sound/VBMP3.h"

#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "core/vb/wrap.h"
#include "import/sound/mdlSound.h"
#include "platform/sound/MpegAudio.h"

namespace VBMP3 {
QString TrimNull(const QString& text) {
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? text : text.left(at);
}

std::int32_t GetMP3FrameInfo(const QByteArray& data, std::int32_t o, std::int32_t& samples) {
    return sound::Mp3FrameLength(data, o, samples);
}

void LoadMP3Data(QByteArray& result, const QString& path, std::int32_t subFormat) {
    QByteArray d;
    const bool read =
        subFormat == 3 ? mdlMain::LoadFileToArray(d, path) : mdlSound::ReadWaveData(path, d);
    // Cleared before any return, so a failed read leaves result empty instead of holding an
    // earlier stream.
    result.clear();
    if (!read)
        return;
    if (const auto stream = sound::Mp3Stream(d))
        result = stream->toByteArray();
}

std::int32_t CeilDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
    if (b == 0)
        vb::raise(vb::err::DivisionByZero, QStringLiteral("CeilDiv"));
    const std::int64_t product = std::int64_t(a) * c;
    // Example: a = 7, c = 3, b = 2 gives 21 / 2 = 10 with remainder 1, so 11.
    std::int64_t q = product / b;
    if (product % b != 0)
        ++q;
    return vb::ClampLong(q);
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
    // The remainder is left-padded to the digit count: 5/100 gives "05" and 7/1000 gives "007";
    // for any other u, only its last digit stays.
    const QString padded = QString(digits - 1, QLatin1Char('0')) + QString::number(rest);
    return text + QLatin1Char('.') + padded.right(digits);
}

} // namespace VBMP3
