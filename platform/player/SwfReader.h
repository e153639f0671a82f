#pragma once

#include "platform/player/SwfMovie.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <memory>

namespace player {

// What a movie may ask of the reader before it is refused. Every count and size a field gives is
// checked against these before anything is allocated for it.
struct ReadLimits {
    std::uint32_t maxFileBytes = 256u << 20;              // the uncompressed file
    std::int64_t maxBitmapPixels = std::int64_t{1} << 24; // one bitmap: 4096 x 4096
    std::int64_t maxTotalPixels = std::int64_t{1} << 26;  // every bitmap of the movie
    std::uint32_t maxFrames = 16000;                      // frames of one timeline
    std::uint32_t maxCharacters = 65535;
    int maxImportChain = 4; // movies importing from movies importing from ...
};

struct ReadResult {
    std::shared_ptr<const SwfMovie> movie; // null when the file was refused
    QString error;                         // why, when it was
};

// A whole FWS or CWS file in memory. Imported characters stay unresolved (ImportKind). A tag that
// does not read is left out, and a file cut short gives the frames it holds whole; a file is
// refused when its header does not read or it passes one of the limits.
ReadResult ReadSwf(QByteArrayView file, const ReadLimits& limits = {});

// A movie file and, once each, the movies it imports characters from: by file name in the
// movie's own folder only, at most `limits.maxImportChain` movies deep.
ReadResult LoadSwfFile(const QString& path, const ReadLimits& limits = {});

} // namespace player
