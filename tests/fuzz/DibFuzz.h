#pragma once

#include "platform/image/Dib.h"

#include <cstdint>
#include <cstdlib>

// What every decoder's result must satisfy: rows as long as the header says, readable by the
// drawing and the JPEG writer.
inline void CheckDecoded(const image::DecodedDib& dib) {
    const auto rgb = image::DibToRgb32(dib.info, dib.bits);
    if (!rgb || rgb->pixels.size() != std::size_t(rgb->width) * std::size_t(rgb->height))
        std::abort();
}

// Small pictures only, so that no input asks for more memory than the fuzzer allows.
inline constexpr std::int64_t kFuzzMaxPixels = std::int64_t{1} << 20;
