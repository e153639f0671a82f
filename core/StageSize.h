#pragma once

#include "core/vb/VbError.h"

#include <QString>

#include <cstdint>
#include <limits>

// The movie's stage in pixels. The project properties take a width and a height from Min to Max;
// a project file, a drawing or a setting that holds another size is refused where it is read,
// so that every stage the program shows or writes has a size of this range.
namespace StageSize {

inline constexpr std::int32_t Min = 1;
inline constexpr std::int32_t Max = 2000;

constexpr bool Accepts(std::int64_t pixels) {
    return pixels >= Min && pixels <= Max;
}

// A length in pixels as twips (20 to the pixel), multiplied in 64 bits. Sizes that did not pass
// a reader's bound (a sprite's, a video's) may be anything: a result that 32 bits cannot hold
// raises 6 (overflow) from `source`.
inline std::int32_t Twips(std::int64_t pixels, const QString& source) {
    const std::int64_t twips = pixels * 20;
    if (twips < std::numeric_limits<std::int32_t>::min() ||
        twips > std::numeric_limits<std::int32_t>::max())
        vb::raise(vb::err::Overflow, source);
    return static_cast<std::int32_t>(twips);
}

} // namespace StageSize
