/*
 * Builds sound files for tests, in memory and on disk. Riff wraps named chunks in a RIFF
 * container, and PcmWave fills a "fmt " chunk and a "data" chunk with a sine tone and wraps them
 * through Riff. MakeMp3 writes such a wave beside the target path, runs the lame encoder on it,
 * and removes the wave only when encoding succeeds.
 */
#include "tests/support/SoundFixtures.h"

#include <QFile>
#include <QProcess>

#include <cmath>

namespace fixtures {
namespace {

// Appends the low `bytes` bytes of value, least significant first; for example 0x1234 with 2 bytes
// gives 0x34 then 0x12.
void le(QByteArray& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.append(char((value >> (8 * i)) & 0xFF));
}

} // namespace

QByteArray Riff(const QByteArray& form, const QList<QPair<QByteArray, QByteArray>>& chunks) {
    QByteArray body = form;
    for (const auto& [name, data] : chunks) {
        body += name;
        le(body, std::uint32_t(data.size()), 4);
        body += data;
        // An odd body gets a pad byte so the next chunk starts at an even offset; the size field
        // written before it leaves the pad out.
        if (data.size() & 1)
            body.append('\0');
    }
    QByteArray out = "RIFF";
    // The size counts the form type and every chunk with its pads, but not "RIFF" or this field.
    le(out, std::uint32_t(body.size()), 4);
    return out + body;
}

QByteArray PcmWave(std::int32_t rate, std::int32_t channels, std::int32_t bits, std::int32_t frames,
                   std::int16_t formatTag) {
    const int bytes = bits / 8;
    QByteArray fmt;
    le(fmt, std::uint16_t(formatTag), 2);
    le(fmt, std::uint32_t(channels), 2);
    le(fmt, std::uint32_t(rate), 4);
    // The byte rate: for example 44100 Hz, 2 channels and 16 bits give 176400.
    le(fmt, std::uint32_t(rate * channels * bytes), 4);
    le(fmt, std::uint32_t(channels * bytes), 2);
    le(fmt, std::uint32_t(bits), 2);
    QByteArray data;
    for (std::int32_t i = 0; i < frames; ++i) {
        const double v = std::sin(2 * M_PI * 440.0 * i / rate) * 0.5;
        for (std::int32_t c = 0; c < channels; ++c) {
            if (bits == 8)
                data.append(char(std::lround(128 + v * 127)));
            else
                le(data, std::uint32_t(std::lround(v * ((1u << (bits - 1)) - 1))), bytes);
        }
    }
    return Riff("WAVE", {{"fmt ", fmt}, {"data", data}});
}

bool WriteFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString MakeMp3(const QString& path, std::int32_t rate, std::int32_t channels, std::int32_t kbps,
                double seconds, const QStringList& extraArgs) {
    const QString wav = path + QStringLiteral(".src.wav");
    // The frame count is rate times seconds, truncated.
    if (!WriteFile(wav, PcmWave(rate, channels, 16, std::int32_t(rate * seconds))))
        return QStringLiteral("cannot write ") + wav;
    QProcess lame;
    QStringList args{QStringLiteral("--quiet"),
                     QStringLiteral("-t"),
                     QStringLiteral("--cbr"),
                     QStringLiteral("-b"),
                     QString::number(kbps),
                     QStringLiteral("--resample"),
                     QString::number(rate / 1000.0),
                     QStringLiteral("-m"),
                     channels == 1 ? QStringLiteral("m") : QStringLiteral("s")};
    args += extraArgs;
    args << wav << path;
    lame.start(QStringLiteral("lame"), args);
    if (!lame.waitForFinished(60000) || lame.exitStatus() != QProcess::NormalExit ||
        lame.exitCode() != 0)
        return QStringLiteral("lame failed: ") +
               QString::fromLocal8Bit(lame.readAllStandardError());
    QFile::remove(wav);
    return {};
}

} // namespace fixtures
