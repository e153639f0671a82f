/*
 * Reads what the program shows about a sound file and builds its waveform display file. MPEG
 * audio, bare or inside a WAVE or RMP3 RIFF form, is probed for rate, length and ID3 tags. PCM
 * WAVE is accepted only in layouts a movie can take unchanged, and MIDI, MLD and MMF headers give
 * a title and text. Rates outside the four a SWF sound holds exactly raise a warning but are still
 * accepted. MakeWaveDisplayFile reduces PCM or decoded MPEG audio to one unsigned byte per sample
 * and saves it under the next WavFileCounter number.
 */
#include "import/sound/SoundInfo.h"

#include "core/progress.h"
#include "core/prompt.h"
#include "core/vb/cp932.h"
#include "import/sound/STools.h"
#include "import/sound/SoundFileBytes.h"
#include "import/sound/VBMP3.h"
#include "import/sound/mdlSound.h"
#include "platform/sound/ByteOrder.h"
#include "platform/sound/Mp3Decoder.h"
#include "platform/sound/Riff.h"

#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <limits>

namespace mdlMain {
namespace {

const QString kCrLf = QStringLiteral("\r\n");

std::int32_t clamp32(std::int64_t v) {
    // Negative values become 0 and anything above the int32 range becomes 2147483647, so
    // 3,000,000,000 gives 2147483647.
    return std::int32_t(std::clamp<std::int64_t>(v, 0, std::numeric_limits<std::int32_t>::max()));
}

// The rates a SWF sound can hold exactly.
bool isMovieRate(std::int32_t rate) {
    return rate == 5512 || rate == 11025 || rate == 22050 || rate == 44100;
}

void warnRate(const QString& path, std::int32_t rate) {
    // This is only a warning: the caller still returns the file's information afterwards.
    prompt::MsgBox(QStringLiteral("「") + path + QStringLiteral("」\nサンプリングレート:") +
                       QString::number(rate) +
                       QStringLiteral("Hz\n\n非対応のサンプリングレートです。\n"
                                      "5512Hz, 11025Hz, 22050Hz, "
                                      "44100Hzのいずれかに変換することをお勧めします。"),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}

void refuseWave(const QString& path) {
    prompt::MsgBox(path + QStringLiteral("は、\n対応していないフォーマットのWaveファイルです。"),
                   prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}

// An ID3 text: the version 2 text when there is one, else the version 1 bytes in the system
// code page.
QString tagText(const QString& v2, const QByteArray& v1) {
    // Any non-empty version 2 text wins, even when version 1 also has one, and both pass through
    // TrimNull.
    return VBMP3::TrimNull(!v2.isEmpty() ? v2 : vb::cp932::Decode(v1));
}

std::optional<SoundFileInfo> mp3Info(const QString& path, QByteArrayView mp3,
                                     std::int32_t subFormat) {
    const auto probed = sound::Mp3Decoder::Probe(mp3);
    // A stream Probe does not recognise gives no information and no message.
    if (!probed)
        return std::nullopt;
    SoundFileInfo info;
    info.eFormat = 2;
    info.eSubFormat = subFormat;
    info.sampleRate = probed->sampleRate;
    if (!isMovieRate(info.sampleRate))
        warnRate(path, info.sampleRate);
    info.BitRate = probed->bitRate;
    // Whole seconds, rounded down: 1,323,000 samples at 44100 Hz give 30. max keeps a zero rate
    // from dividing by zero.
    info.TotalSec = clamp32(probed->totalSamples / std::max(1, probed->sampleRate));
    info.blStereo = probed->channels > 1;
    info.SamplesCount = clamp32(probed->totalSamples);
    info.Frames = clamp32(probed->frames);
    // Set for MPEG regardless of the stream, matching the 16-bit samples MakeWaveDisplayFile
    // decodes it to.
    info.bl16Bits = true;

    const sound::Mp3Tag& t1 = probed->tag1;
    const sound::Mp3Tag2& t2 = probed->tag2;
    // A version 1 genre number becomes its decimal text, and a negative one becomes empty.
    const QByteArray genre1 = t1.genre >= 0 ? QByteArray::number(t1.genre) : QByteArray();
    info.strTitle = tagText(t2.title, t1.title);
    info.strInfo = QStringLiteral("アーティスト：") + tagText(t2.artist, t1.artist) + kCrLf +
                   QStringLiteral("アルバム名  ：") + tagText(t2.album, t1.album) + kCrLf +
                   QStringLiteral("リリース年号：") + tagText(t2.year, t1.year) + kCrLf +
                   QStringLiteral("コメント    ：") + tagText(t2.comment, t1.comment) + kCrLf +
                   QStringLiteral("ジャンル    ：") + tagText(t2.genre, genre1);
    return info;
}

std::optional<SoundFileInfo> pcmInfo(const QString& path, QByteArrayView riff) {
    const auto format = mdlSound::ReadWaveFormat(riff);
    // Only 8- and 16-bit PCM of one or two channels can go into a movie as it is.
    if (!format || format->formatTag != mdlSound::kWaveFormatPcm ||
        (format->bitsPerSample != 8 && format->bitsPerSample != 16) ||
        (format->channels != 1 && format->channels != 2) || format->sampleRate <= 0) {
        // Refused formats get a message, unlike a missing data chunk below, which fails silently.
        refuseWave(path);
        return std::nullopt;
    }
    const auto data = sound::FindRiffChunk(riff, "data", false);
    // Bytes per sample frame: 4 for 16-bit stereo, 1 for 8-bit mono. Data shorter than one frame
    // counts as no sound.
    const std::int32_t frameBytes = format->channels * format->bitsPerSample / 8;
    if (!data || data->size < frameBytes)
        return std::nullopt; // no sound to read
    if (!isMovieRate(format->sampleRate))
        warnRate(path, format->sampleRate);
    SoundFileInfo info;
    info.eFormat = 3;
    info.eSubFormat = 6;
    info.sampleRate = format->sampleRate;
    // Bits per sample times rate, without channels: 16-bit at 44100 Hz gives 705600.
    info.BitRate = clamp32(std::int64_t(format->bitsPerSample) * format->sampleRate);
    info.blStereo = format->channels > 1;
    // Counts sample frames: 176400 data bytes of 16-bit stereo give 44100, which is 1 second at
    // 44100 Hz. The rate was checked positive above, so the division is defined.
    info.SamplesCount = clamp32(data->size / frameBytes);
    info.TotalSec = info.SamplesCount / info.sampleRate;
    info.Frames = 0;
    info.bl16Bits = format->bitsPerSample == 16;
    // The same labels as the MPEG text, left blank, so both kinds show the same layout.
    info.strInfo = QStringLiteral("アーティスト：") + kCrLf + QStringLiteral("アルバム名  ：") +
                   kCrLf + QStringLiteral("リリース年号：") + kCrLf +
                   QStringLiteral("コメント    ：") + kCrLf + QStringLiteral("ジャンル    ：");
    return info;
}

// The MPEG audio of a sound file: the RIFF data payload, or the whole file.
QByteArrayView mp3Bytes(QByteArrayView file) {
    // An RIFF form without a data chunk gives empty bytes; a non-RIFF file is taken whole.
    if (sound::IsRiffForm(file, "WAVE") || sound::IsRiffForm(file, "RMP3")) {
        const auto data = sound::FindRiffChunk(file, "data", true);
        return data ? file.sliced(data->offset, data->size) : QByteArrayView();
    }
    return file;
}

} // namespace

std::optional<SoundFileInfo> ReadWaveFileInfo(const QString& path) {
    const soundfile::MappedFile file(path);
    const QByteArrayView bytes = file.bytes();
    // A missing, empty, oversized or unmappable file gives no information.
    if (bytes.isEmpty())
        return std::nullopt;
    // RMP3 is tested first; a WAVE whose format tag is MPEG layer 3 is also read as MPEG, and any
    // other WAVE as PCM. Everything that is not RIFF is tried as bare MPEG audio.
    if (sound::IsRiffForm(bytes, "RMP3"))
        return mp3Info(path, mp3Bytes(bytes), 5);
    if (sound::IsRiffForm(bytes, "WAVE")) {
        const auto format = mdlSound::ReadWaveFormat(bytes);
        if (format && format->formatTag == mdlSound::kWaveFormatMpegLayer3)
            return mp3Info(path, mp3Bytes(bytes), 4);
        return pcmInfo(path, bytes);
    }
    return mp3Info(path, bytes, 3);
}

std::optional<SoundFileInfo> ReadMidiFileInfo(const QString& path, const QString& extension) {
    SoundFileInfo info;
    info.eFormat = 15;
    // The extension is compared exactly, so "MID" falls through to the MMF branch, as does any
    // extension other than "mid" and "mld".
    if (extension == QLatin1String("mid")) {
        info.eSubFormat = 0;
        const soundfile::MappedFile file(path);
        const auto midi = sound::MidiFile::Parse(file.bytes());
        // Only "mid" can fail: a parse failure or a length of zero ticks gives nothing. The MLD
        // and MMF branches always return information.
        if (!midi || midi->lengthTicks == 0)
            return std::nullopt;
        // For MIDI this field holds the length in ticks, not in samples.
        info.SamplesCount = clamp32(midi->lengthTicks);
        info.strTitle = VBMP3::TrimNull(STools::GetMidiTitle(*midi));
        info.strInfo = QStringLiteral("フォーマット：") + QString::number(midi->format) + kCrLf +
                       QStringLiteral("トラック数  ：") + QString::number(midi->tracks) + kCrLf +
                       QStringLiteral("分解能      ：") + QString::number(midi->division);
    } else if (extension == QLatin1String("mld")) {
        info.eSubFormat = 1;
        const mdlSound::MldHeader h = mdlSound::ReadMldHeader(path);
        info.strTitle = h.Title;
        info.strInfo = QStringLiteral("バージョン  ：") + h.Version + kCrLf +
                       QStringLiteral("著作権      ：") + h.Copyright + kCrLf +
                       QStringLiteral("作成日      ：") + h.Date;
    } else {
        info.eSubFormat = 2;
        const mdlSound::MmfHeader h = mdlSound::ReadMmfHeader(path);
        info.strTitle = h.Title;
        info.strInfo = QStringLiteral("アーティスト：") + h.Artist + kCrLf +
                       QStringLiteral("作詞        ：") + h.Lyricist + kCrLf +
                       QStringLiteral("作曲        ：") + h.Composer + kCrLf +
                       QStringLiteral("編曲        ：") + h.Arranger + kCrLf +
                       QStringLiteral("著作権      ：") + h.Copyright;
    }
    return info;
}

// Little-endian signed 16-bit samples become unsigned 8-bit samples. -32768 gives 0, -1 gives 128
// because the division truncates toward zero, and 32767 gives 255. An odd trailing byte is
// dropped.
QByteArray WaveBytesFrom16(QByteArrayView samples) {
    QByteArray out(samples.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto v = std::int16_t(sound::le16(samples, 2 * i));
        out[i] = char(v / 256 + 128);
    }
    return out;
}

QByteArray LargerOfPairs(QByteArrayView values) {
    QByteArray out(values.size() / 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < out.size(); ++i)
        out[i] = char(std::max(std::uint8_t(values[2 * i]), std::uint8_t(values[2 * i + 1])));
    return out;
}

std::int32_t MakeWaveDisplayFile(const QString& soundPath, std::int32_t eFormat, bool bl16Bits,
                                 bool blStereo) {
    progress::Progress& window = progress::Current();
    window.StatusText(QStringLiteral("サウンドファイル処理中...[") +
                      QFileInfo(soundPath).fileName() + QStringLiteral("]"));
    // The Hide guard hides the progress window on every return below, including the early ones.
    window.ShowEx();
    struct Hide {
        progress::Progress& w;
        ~Hide() { w.HideEx(); }
    } hide{window};

    const soundfile::MappedFile file(soundPath);
    QByteArray values;
    if (eFormat == 3) {
        const auto data = sound::FindRiffChunk(file.bytes(), "data", false);
        if (!data || data->size == 0)
            return 0;
        const QByteArrayView payload = file.bytes().sliced(data->offset, data->size);
        // 16-bit data is reduced to 8 bits before stereo pairs are folded, so LargerOfPairs always
        // sees one byte per sample.
        values = bl16Bits ? WaveBytesFrom16(payload) : payload.toByteArray();
        if (blStereo)
            values = LargerOfPairs(values);
    } else {
        sound::Pcm16 pcm;
        const bool decoded = sound::Mp3Decoder::Decode(mp3Bytes(file.bytes()), {4, true}, pcm,
                                                       [&](std::int64_t done, std::int64_t total) {
                                                           window.Disp(done, total);
                                                           return true;
                                                       });
        if (!decoded)
            return 0;
        // The decoded samples are viewed as bytes, two for each sample, for the same 16-to-8-bit
        // reduction.
        values = WaveBytesFrom16(QByteArrayView(reinterpret_cast<const char*>(pcm.samples.data()),
                                                qsizetype(pcm.samples.size() * 2)));
    }
    if (values.isEmpty())
        return 0;

    // The file takes the current counter value. The counter advances only after a successful
    // commit, so a failed write leaves the number for the next file, and QSaveFile never leaves a
    // partly written file in place.
    const std::int32_t n = WavFileCounter;
    QSaveFile out(WaveFilePath(n));
    if (!out.open(QIODevice::WriteOnly) || out.write(values) != values.size() || !out.commit())
        return 0;
    ++WavFileCounter;
    return n;
}

} // namespace mdlMain
