#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

// Sound files for tests, made at test time: RIFF WAVE files by our own code, MP3 files by the
// lame encoder from such a file.
namespace fixtures {

// A RIFF WAVE file of `frames` sample frames of a 440 Hz tone (`bits` 8, 16, 24 or 32 per
// sample, little-endian; 8-bit samples unsigned). `formatTag` other than 1 keeps the PCM
// layout but labels it differently.
QByteArray PcmWave(std::int32_t rate, std::int32_t channels, std::int32_t bits, std::int32_t frames,
                   std::int16_t formatTag = 1);

// A RIFF file of the form type `form` ("WAVE", "RMP3") holding the given chunks, each a name
// and a body; odd bodies are followed by a pad byte.
QByteArray Riff(const QByteArray& form, const QList<QPair<QByteArray, QByteArray>>& chunks);

// Writes `bytes` to `path`; false when it cannot.
bool WriteFile(const QString& path, const QByteArray& bytes);

// Encodes a tone of `seconds` at `rate` Hz with lame (constant bit rate `kbps`, no information
// frame) into `path`. Empty text on success, else what went wrong.
QString MakeMp3(const QString& path, std::int32_t rate, std::int32_t channels, std::int32_t kbps,
                double seconds, const QStringList& extraArgs = {});

} // namespace fixtures
