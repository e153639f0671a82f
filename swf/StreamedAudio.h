#pragma once

#include "swf/SoundFormat.h"
#include "swf/SoundStreamCutter.h"

#include <QByteArray>

#include <algorithm>
#include <cstdint>
#include <vector>

// The audio track of a loaded movie as a streamed sound: its format and its audio blocks (the
// MPEG audio frames of one audio tag each, with their samples together) laid one after another
// in `data`.
struct StreamedAudio {
    SoundFormat format;
    QByteArray data;
    std::vector<soundstream::Unit> blocks;
    // The block playing at the stream's start.
    std::int32_t first = 0;

    // From any movie object with the getters of these names (inPropertySound, AudioCount,
    // AudioBlock, GetAudioIndex), starting at `movieTime` (ms). Only MP3 audio is streamed, so
    // the blocks of other formats are left out.
    template <class Movie>
    static StreamedAudio Of(const Movie& movie, std::int32_t movieTime) {
        StreamedAudio audio;
        if (const auto& sound = movie.inPropertySound())
            audio.format = SoundFormat::Of(*sound);
        if (audio.format.eFormat != 2)
            return audio;
        const std::int32_t count = movie.AudioCount();
        audio.blocks.reserve(size_t(std::max(count, 0)));
        for (std::int32_t i = 0; i < count; ++i) {
            const auto block = movie.AudioBlock(i);
            audio.blocks.push_back(
                {audio.data.size(), std::int32_t(block.Data.size()), block.SampleCount});
            audio.data += block.Data;
        }
        audio.first = count > 0 ? movie.GetAudioIndex(movieTime) : 0;
        return audio;
    }
};
