#pragma once

#include <QByteArrayView>

#include <optional>

namespace sound {

// Position and size of a chunk's payload within its file.
struct RiffChunk {
    qsizetype offset = 0;
    qsizetype size = 0;
};

// The first chunk named `name` (4 bytes) of a RIFF file whose form is "WAVE" (or, with
// `acceptRmp3`, "RMP3"). Chunks are walked from byte 12; an odd-sized chunk is followed by a pad
// byte. The size is cut to the bytes the file has. Nothing when the data is not such a file or
// has no such chunk.
std::optional<RiffChunk> FindRiffChunk(QByteArrayView riff, QByteArrayView name, bool acceptRmp3);

// True when the data starts "RIFF", 4 bytes, then the 4-byte form type.
bool IsRiffForm(QByteArrayView data, QByteArrayView form);

} // namespace sound
