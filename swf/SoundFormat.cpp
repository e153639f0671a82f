/*
 * Maps sampling rates to SWF rate codes and reads a sound file back into the bytes a sound tag
 * carries. It maps the file into memory and, depending on the format, takes the RIFF data chunk,
 * the tag-free MP3 stream, or the whole file. Each failure throws a VbError whose text is the
 * standard description with the path appended.
 */
#include "swf/SoundFormat.h"

#include "core/vb/VbError.h"
#include "platform/sound/MpegAudio.h"
#include "platform/sound/Riff.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Sound files above this size are not read into a movie.
constexpr qint64 kMaxSoundFile = qint64(1) << 30;

[[noreturn]] void fail(std::int32_t number, const QString& source, const QString& path) {
    throw vb::VbError(number, source,
                      vb::standardDescription(number) + QStringLiteral(": ") + path);
}

} // namespace

// Each upper bound is inclusive: 11025 Hz gives 1, 22050 gives 2 and 44100 gives 3.
std::int32_t SoundRateCode(std::int32_t sampleRate) {
    if (sampleRate <= 8000)
        return 0;
    if (sampleRate <= 16000)
        return 1;
    if (sampleRate <= 32000)
        return 2;
    return 3;
}

QByteArray LoadSoundData(const SoundFormat& format, const QString& path, const QString& source) {
    const QFileInfo info(path);
    if (!info.exists() || info.isDir())
        fail(vb::err::FileNotFound, source, path);
    QFile file(path);
    // A file that is too large and a file that cannot be opened raise the same access error as a
    // file without sound data.
    if (info.size() > kMaxSoundFile || !file.open(QIODevice::ReadOnly))
        fail(vb::err::PathFileAccess, source, path);
    // An empty file is not mapped, so its data stays empty and raises the access error below.
    const uchar* mapped = info.size() > 0 ? file.map(0, info.size()) : nullptr;
    const QByteArrayView bytes = mapped ? QByteArrayView(mapped, info.size()) : QByteArrayView();

    QByteArrayView data;
    if (format.eFormat == 2 || format.eFormat == 3) {
        data = bytes;
        // A plain MP3 file is read whole; every other file is RIFF and gives its data payload.
        if (format.eFormat == 3 || format.eSubFormat != 3) {
            const auto chunk = sound::FindRiffChunk(bytes, "data", true);
            data = chunk ? bytes.sliced(chunk->offset, chunk->size) : QByteArrayView();
        }
        if (format.eFormat == 2) {
            const auto stream = sound::Mp3Stream(data);
            data = stream ? *stream : QByteArrayView();
        }
    } else {
        data = bytes;
    }
    if (data.isEmpty())
        fail(vb::err::PathFileAccess, source, path);
    // Copies the bytes out of the mapping, which ends when the QFile is destroyed.
    return data.toByteArray();
}
