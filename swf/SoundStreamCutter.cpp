#include "swf/SoundStreamCutter.h"

#include "platform/sound/MpegAudio.h"

#include <algorithm>
#include <climits>

namespace soundstream {

std::vector<Unit> Mp3Frames(const QByteArray& mp3) {
    std::vector<Unit> frames;
    std::int64_t p = 0;
    while (p < mp3.size()) {
        std::int32_t samples = 0;
        const std::int32_t length = sound::Mp3FrameLength(mp3, p, samples);
        if (length == 0)
            break; // an invalid frame ends the stream
        frames.push_back({p, length, samples});
        p += length;
    }
    return frames;
}

void CutUnits(const std::vector<Unit>& units, std::int32_t firstUnit, std::int64_t startSample,
              std::int32_t samplesPerFrame, std::int32_t playFrame, std::int32_t stopFrame,
              const AddBlock& add) {
    const auto count = std::int32_t(units.size());
    if (samplesPerFrame <= 0 || firstUnit < 0)
        return;
    // Skip the units before the start sample; the rest of the last one skipped is the seek.
    std::int32_t i = firstUnit;
    std::int64_t s = startSample;
    while (s > 0 && i < count)
        s -= units[size_t(i++)].samples;
    if (s > 0 || i >= count)
        return; // the start lies beyond the sound
    std::int64_t seek = 0;
    if (s < 0) {
        --i;
        seek = units[size_t(i)].samples + s;
    }

    Block block{playFrame, i, 0, 0, std::int32_t(seek)};
    std::int64_t c = seek + samplesPerFrame; // samples from unit i's start to the end of frame f
    std::int32_t f = playFrame;
    for (; i < count; ++i) {
        const std::int64_t n = units[size_t(i)].samples;
        if (n > c && block.count > 0) {
            if (!add(block) || f == stopFrame)
                return;
            block = Block{f + 1, i, 0, 0, std::int32_t(c)};
            c += samplesPerFrame;
            ++f;
        }
        bool emptied = false;
        while (n > c) {
            // Movie frame f ends inside this unit: it gets an empty block.
            if (!add(Block{f, i, 0, 0, 0}) || f == stopFrame)
                return;
            block = Block{f + 1, i, 0, 0, std::int32_t(c)};
            c += samplesPerFrame;
            ++f;
            emptied = true;
        }
        if (emptied && f == stopFrame)
            return;
        ++block.count;
        block.sampleCount += std::int32_t(n);
        c -= n;
    }
    if (block.count > 0)
        add(block);
}

void CutPcm(std::int64_t dataSize, std::int32_t bytesPerSample, std::int64_t startSample,
            std::int32_t samplesPerFrame, std::int32_t playFrame, std::int32_t stopFrame,
            const AddPcmBlock& add) {
    if (bytesPerSample <= 0 || samplesPerFrame <= 0)
        return;
    const std::int64_t k = std::int64_t(samplesPerFrame) * bytesPerSample;
    if (k > INT32_MAX)
        return;
    const std::int64_t last = dataSize - 1;
    std::int64_t o = std::max<std::int64_t>(startSample, 0) * bytesPerSample;
    std::int32_t f = playFrame;
    while (o + k < last) {
        if (!add(PcmBlock{f, o, std::int32_t(k), std::int32_t(k)}))
            return;
        if (f == stopFrame)
            return;
        o += k;
        ++f;
    }
    // The tail: a last block padded with zeros; a sound that ends on a block boundary gets none.
    if (f < stopFrame && o < last && o >= 0) {
        const std::int64_t left = last - o + 1;
        add(PcmBlock{f, o, std::int32_t(std::min(left, k)), std::int32_t(k)});
    }
}

} // namespace soundstream
