// Every byte-level sound reader on random and damaged input: under the sanitizers a read past the
// data fails the test.
#include "import/sound/mdlSound.h"
#include "platform/sound/MidiFile.h"
#include "platform/sound/MpegAudio.h"
#include "platform/sound/Riff.h"
#include "swf/SoundStreamCutter.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Random bodies behind each format's magic, so that the walks get past their first test.
QByteArray randomInput(std::mt19937& rng) {
    static const QByteArray prefixes[] = {"",
                                          "RIFF\x20\0\0\0WAVE",
                                          "RIFF\x20\0\0\0RMP3",
                                          "melo\0\0\0\0\0\x40",
                                          "MMMD\0\0\0\0",
                                          "MThd\0\0\0\6",
                                          "ID3\3\0\0\0\0\0\x10",
                                          "\xFF\xFB\x90\0"};
    // Each prefix is equally likely.
    std::uniform_int_distribution<int> pick(0, std::size(prefixes) - 1);
    std::uniform_int_distribution<int> length(0, 200);
    std::uniform_int_distribution<int> byte(0, 255);
    QByteArray out = prefixes[pick(rng)];
    const int n = length(rng);
    // Up to 200 random bytes follow the chosen prefix.
    for (int i = 0; i < n; ++i) {
        // Small values make plausible sizes; names recur.
        const int r = byte(rng);
        // A quarter of the bytes are 0 to 7, an eighth are letters from the fixed string, and the
        // rest are raw.
        out.append(r < 64 ? char(r & 7) : r < 96 ? "dataOPDADchfmt titlST"[r % 21] : char(r));
    }
    return out;
}

} // namespace

TEST(MalformedSound, ReadersStayInsideTheirData) {
    // A fixed seed gives every run the same 20000 inputs, so a failing one comes back.
    std::mt19937 rng(20240601);
    for (int i = 0; i < 20000; ++i) {
        const QByteArray input = randomInput(rng);
        // The return values are ignored; these calls only have to stay inside the input.
        mdlSound::ParseMldHeader(input);
        mdlSound::ParseMmfHeader(input);
        mdlSound::ReadWaveFormat(input);
        std::int32_t length = 0;
        const std::int32_t at = mdlSound::FindWaveDataChunk(input, length);
        // A found data chunk's offset plus its length must end inside the input.
        if (at > 0) {
            ASSERT_LE(qsizetype(at) + length, input.size());
        }
        if (const auto chunk = sound::FindRiffChunk(input, "data", true)) {
            ASSERT_LE(chunk->offset + chunk->size, input.size());
        }
        sound::MidiFile::Parse(input);
        // A non-empty stream must point into the input and end within it.
        if (const auto stream = sound::Mp3Stream(input); stream && !stream->isEmpty()) {
            ASSERT_GE(stream->data(), input.data());
            ASSERT_LE(stream->data() + stream->size(), input.data() + input.size());
        }
        // Each frame found must end within the input.
        for (const auto& unit : soundstream::Mp3Frames(input))
            ASSERT_LE(unit.offset + unit.length, input.size());
    }
}
