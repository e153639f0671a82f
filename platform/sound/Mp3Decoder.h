#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

// MPEG audio on libmpg123, read from memory. The stream may carry ID3 tags and leading junk; the
// decoder finds the first frame itself.
namespace sound {

// The texts of an ID3 tag. Version 1 texts are the file's bytes (a code page the caller knows);
// version 2 texts are already Unicode.
struct Mp3Tag {
    bool present = false;
    QByteArray title, artist, album, year, comment;
    std::int32_t genre = -1; // version 1 genre number, -1 when none
};

struct Mp3Tag2 {
    bool present = false;
    QString title, artist, album, year, comment, genre;
};

struct Mp3Info {
    std::int32_t channels = 0;
    std::int32_t bitRate = 0;      // kbit/s of the first frame
    std::int32_t sampleRate = 0;   // Hz
    std::int64_t totalSamples = 0; // per channel, every frame counted (no gapless trimming)
    std::int64_t frames = 0;       // audio frames (an information frame is not counted)
    Mp3Tag tag1;
    Mp3Tag2 tag2;
};

struct DecodeOptions {
    std::int32_t rateDivisor = 1; // 1, 2 or 4: keep every sample, or average groups of 2 or 4
    bool mono = false;            // mix the channels down to one
};

// 16-bit PCM, channels interleaved.
struct Pcm16 {
    std::int32_t sampleRate = 0;
    std::int32_t channels = 0;
    std::vector<std::int16_t> samples;
};

class Mp3Decoder {
public:
    // Reads the stream's format, length and tags without decoding. Nothing when the data holds
    // no MPEG audio frame libmpg123 accepts.
    static std::optional<Mp3Info> Probe(QByteArrayView data);

    // Decodes the whole stream. `progress` (optional) gets the samples decoded so far and the
    // expected total; returning false from it stops decoding with failure. False when the data
    // holds no decodable audio.
    using Progress = std::function<bool(std::int64_t done, std::int64_t total)>;
    static bool Decode(QByteArrayView data, const DecodeOptions& options, Pcm16& out,
                       const Progress& progress = {});
};

} // namespace sound
