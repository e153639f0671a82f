#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

#include <cstdint>
#include <cstring>
#include <functional>
#include <optional>

// Builds FLV files for the reader's tests: the header, then tags with their previous-tag sizes,
// and the data of audio, video and script tags.
class FlvWriter {
public:
    explicit FlvWriter(std::uint8_t version = 1) {
        bytes = QByteArray("FLV", 3);
        bytes.append(char(version));
        bytes.append(char(5));
        be(9, 4);
        be(0, 4);
    }

    // A tag; the previous-tag size is the right one unless given.
    FlvWriter& tag(std::uint8_t type, const QByteArray& data, std::uint32_t time,
                   std::optional<std::uint32_t> previousSize = std::nullopt) {
        bytes.append(char(type));
        be(static_cast<std::uint32_t>(data.size()), 3);
        be(time & 0xFFFFFF, 3);
        bytes.append(char(time >> 24));
        be(0, 3);
        bytes.append(data);
        be(previousSize.value_or(static_cast<std::uint32_t>(data.size()) + 11), 4);
        return *this;
    }
    FlvWriter& video(const QByteArray& data, std::uint32_t time) { return tag(9, data, time); }
    FlvWriter& audio(const QByteArray& data, std::uint32_t time) { return tag(8, data, time); }
    FlvWriter& script(const QByteArray& data) { return tag(18, data, 0); }

    // Video data: frame type (1 key, 2 inter) and codec in the first byte, then the payload.
    static QByteArray videoData(std::uint8_t frameType, std::uint8_t codec,
                                const QByteArray& payload) {
        return QByteArray(1, char((frameType << 4) | codec)) + payload;
    }
    // A Sorenson H.263 picture header: start code 1 (17 bits), version 0, temporal reference,
    // picture size code, and for the codes 0 and 1 the width and height; padded to whole bytes.
    static QByteArray h263Header(std::uint32_t sizeCode, std::uint32_t width = 0,
                                 std::uint32_t height = 0) {
        Bits b;
        b.put(1, 17);
        b.put(0, 5);
        b.put(7, 8);
        b.put(sizeCode, 3);
        if (sizeCode == 0 || sizeCode == 1) {
            const int n = sizeCode == 0 ? 8 : 16;
            b.put(width, n);
            b.put(height, n);
        }
        b.put(0, 8);
        return b.bytes;
    }
    // A whole Sorenson H.263 picture of at most 255 x 255 pixels whose 16 x 16 macroblocks are
    // flat: `level` (macroblock column, row from the top) gives a macroblock's luma (1 to 254,
    // not 128; the chroma is neutral), or none for a macroblock left as it was, which only an
    // inter picture may have. Every coded macroblock is intra with its DC terms only.
    static QByteArray sorensonPicture(int width, int height, bool intra,
                                      const std::function<std::optional<int>(int, int)>& level) {
        Bits b;
        b.put(1, 17); // start code
        b.put(0, 5);  // version
        b.put(0, 8);  // temporal reference
        b.put(0, 3);  // size: 8-bit width and height follow
        b.put(static_cast<std::uint32_t>(width), 8);
        b.put(static_cast<std::uint32_t>(height), 8);
        b.put(intra ? 0 : 1, 2); // picture type
        b.put(0, 1);             // deblocking
        b.put(8, 5);             // quantiser
        b.put(0, 1);             // no extra information
        for (int row = 0; row * 16 < height; ++row) {
            for (int column = 0; column * 16 < width; ++column) {
                const std::optional<int> y = level(column, row);
                if (!intra) {
                    b.put(y ? 0 : 1, 1); // COD: 1 = not coded
                    if (!y)
                        continue;
                    b.put(3, 5); // MCBPC of an intra macroblock in an inter picture: 00011
                } else {
                    b.put(1, 1); // MCBPC of an intra picture, no chroma coefficients
                }
                b.put(3, 4); // CBPY: no luma coefficients
                for (int block = 0; block < 4; ++block)
                    b.put(static_cast<std::uint32_t>(*y), 8); // INTRADC
                b.put(255, 8);                                // Cb, Cr: 255 codes the level 128
                b.put(255, 8);
            }
        }
        return b.bytes;
    }
    // A Screen Video header: block width, image width, block height, image height.
    static QByteArray screenHeader(std::uint32_t width, std::uint32_t height) {
        Bits b;
        b.put(1, 4);
        b.put(width, 12);
        b.put(1, 4);
        b.put(height, 12);
        return b.bytes;
    }
    // Audio data: format, rate, size and channel bits in the first byte, then the payload.
    static QByteArray audioData(std::uint8_t format, std::uint8_t rate, bool bits16, bool stereo,
                                const QByteArray& payload) {
        return QByteArray(1,
                          char((format << 4) | (rate << 2) | (bits16 ? 2 : 0) | (stereo ? 1 : 0))) +
               payload;
    }
    // The header of an MPEG-1 Layer III frame (128 kbit/s, 44.1 kHz) and some frame bytes.
    static QByteArray mp3Frame() { return QByteArray("\xFF\xFB\x90\x00\x11\x22", 6); }

    // AMF0 values.
    static QByteArray amfName(const QByteArray& name) { return u16(name.size()) + name; }
    static QByteArray amfNumber(double v) {
        std::uint64_t u;
        static_assert(sizeof u == sizeof v);
        std::memcpy(&u, &v, sizeof u);
        QByteArray out(1, char(0));
        for (int i = 7; i >= 0; --i)
            out.append(char(u >> (8 * i)));
        return out;
    }
    static QByteArray amfBool(bool v) { return QByteArray(1, char(1)) + char(v ? 1 : 0); }
    static QByteArray amfString(const QByteArray& s) { return QByteArray(1, char(2)) + amfName(s); }
    static QByteArray amfEnd() { return QByteArray("\0\0\x09", 3); }
    // A script tag "onMetaData" whose value is an ECMA array of the given properties.
    static QByteArray metaData(const QList<QPair<QByteArray, QByteArray>>& properties) {
        QByteArray out = amfString("onMetaData");
        out.append(char(8));
        out.append(u32(static_cast<std::uint32_t>(properties.size())));
        for (const auto& [name, value] : properties)
            out.append(amfName(name) + value);
        return out + amfEnd();
    }

    // A movie with sound as encoders write one: the onMetaData tag first, then the video and
    // audio tags in time order. `frames` Sorenson pictures of `width` x `height` (the first a key
    // frame) every `frameMs` ms, and MP3 audio (44.1 kHz, 128 kbit/s, stereo) in tags of one
    // whole frame each: 417 bytes, 1152 samples, every 26.12 ms, until the video ends.
    static QByteArray MovieWithSound(int frames, int width, int height, std::uint32_t frameMs) {
        const double seconds = frames * frameMs / 1000.0;
        FlvWriter w;
        w.script(metaData({{"duration", amfNumber(seconds)},
                           {"width", amfNumber(width)},
                           {"height", amfNumber(height)},
                           {"videodatarate", amfNumber(200)},
                           {"framerate", amfNumber(1000.0 / frameMs)},
                           {"videocodecid", amfNumber(2)},
                           {"audiodatarate", amfNumber(128)},
                           {"audiosamplerate", amfNumber(44100)},
                           {"audiosamplesize", amfNumber(16)},
                           {"stereo", amfBool(true)},
                           {"audiocodecid", amfNumber(2)},
                           {"encoder", amfString("Lavf58.76.100")}}));
        QByteArray mp3("\xFF\xFB\x90\x00", 4);
        mp3.append(QByteArray(417 - mp3.size(), '\0'));
        int audio = 0;
        const auto audioTime = [&audio] { return std::uint32_t(audio * 1152 * 1000 / 44100); };
        for (int i = 0; i < frames; ++i) {
            const std::uint32_t time = std::uint32_t(i) * frameMs;
            for (; audioTime() <= time; ++audio)
                w.audio(audioData(2, 3, true, true, mp3), audioTime());
            w.video(videoData(i == 0 ? 1 : 2, 2,
                              sorensonPicture(width, height, i == 0,
                                              [i](int, int) { return std::optional<int>(60 + i); })),
                    time);
        }
        for (; audioTime() < frames * frameMs; ++audio)
            w.audio(audioData(2, 3, true, true, mp3), audioTime());
        return w.bytes;
    }

    QByteArray bytes;

private:
    struct Bits {
        QByteArray bytes;
        int used = 8;
        void put(std::uint32_t value, int n) {
            for (int i = n - 1; i >= 0; --i) {
                if (used == 8) {
                    bytes.append(char(0));
                    used = 0;
                }
                if ((value >> i) & 1)
                    bytes[bytes.size() - 1] = char(bytes.back() | (0x80 >> used));
                ++used;
            }
        }
    };
    static QByteArray u16(qsizetype v) { return QByteArray(1, char(v >> 8)) + char(v & 0xFF); }
    static QByteArray u32(std::uint32_t v) {
        return QByteArray(1, char(v >> 24)) + char(v >> 16) + char(v >> 8) + char(v);
    }
    void be(std::uint32_t value, int n) {
        for (int i = n - 1; i >= 0; --i)
            bytes.append(char(value >> (8 * i)));
    }
};
