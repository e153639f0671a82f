#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <vector>

// How a streamed sound is cut into one block per movie frame. The cutting is apart from the
// movie: it hands each block to a callback, which puts it into its frame and answers false when
// that frame already had a block (the stream then ends).
namespace soundstream {

// One piece of compressed sound that cannot be split: an MP3 frame, or an FLV audio block.
struct Unit {
    std::int64_t offset = 0; // first byte within the sound data
    std::int32_t length = 0; // bytes
    std::int32_t samples = 0;
};

// The units [first, first + count) as the block of movie frame `frame`; count 0 is an empty
// block. `seek` counts the samples of the first unit that belong to earlier movie frames.
struct Block {
    std::int32_t frame = 0;
    std::int32_t first = 0;
    std::int32_t count = 0;
    std::int32_t sampleCount = 0;
    std::int32_t seek = 0;
};

// Answers false when the frame already had a block.
using AddBlock = std::function<bool(const Block&)>;

// The MP3 frames of a stream, in order, up to the first invalid frame or the end of the data.
std::vector<Unit> Mp3Frames(const QByteArray& mp3);

// Cuts a stream of units: the movie frame `playFrame` onwards, `samplesPerFrame` samples each,
// until `stopFrame` or the end of the units. The stream starts `startSample` samples in (those
// before it are skipped whole units at a time, the rest becoming the first block's seek); the
// units begin at `firstUnit`. Each block holds the units that end within its movie frame's time;
// movie frames whose time ends inside one unit get an empty block.
void CutUnits(const std::vector<Unit>& units, std::int32_t firstUnit, std::int64_t startSample,
              std::int32_t samplesPerFrame, std::int32_t playFrame, std::int32_t stopFrame,
              const AddBlock& add);

// A block of uncompressed sound: `length` bytes from `offset` of the data, padded with zeros up
// to `size` bytes when the data ends first.
struct PcmBlock {
    std::int32_t frame = 0;
    std::int64_t offset = 0;
    std::int32_t length = 0;
    std::int32_t size = 0;
};
using AddPcmBlock = std::function<bool(const PcmBlock&)>;

// Cuts uncompressed sound of `bytesPerSample` bytes per sample frame (all channels) into blocks of
// exactly `samplesPerFrame` sample frames, from `startSample`, frame `playFrame` to `stopFrame`.
void CutPcm(std::int64_t dataSize, std::int32_t bytesPerSample, std::int64_t startSample,
            std::int32_t samplesPerFrame, std::int32_t playFrame, std::int32_t stopFrame,
            const AddPcmBlock& add);

} // namespace soundstream
