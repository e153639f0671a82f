/*
 * Locates chunks in RIFF files. IsRiffForm checks the 12-byte header, and FindRiffChunk walks the
 * 8-byte chunk headers (name, then little-endian size) that follow it.
 */
#include "platform/sound/Riff.h"

#include "platform/sound/ByteOrder.h"

#include <algorithm>
#include <cstdint>

namespace sound {

bool IsRiffForm(QByteArrayView d, QByteArrayView form) {
    return d.size() >= 12 && d.first(4) == QByteArrayView("RIFF") && d.sliced(8, 4) == form;
}

std::optional<RiffChunk> FindRiffChunk(QByteArrayView riff, QByteArrayView name, bool acceptRmp3) {
    if (!IsRiffForm(riff, "WAVE") && !(acceptRmp3 && IsRiffForm(riff, "RMP3")))
        return std::nullopt;
    qsizetype pos = 12;
    while (riff.size() - pos >= 8) {
        const std::uint32_t size = le32(riff, pos + 4);
        const qsizetype start = pos + 8;
        const qsizetype left = riff.size() - start;
        if (riff.sliced(pos, 4) == name)
            return RiffChunk{start, qsizetype(std::min<std::uint64_t>(size, std::uint64_t(left)))};
        // Odd sizes carry a pad byte, so a 5-byte chunk steps 6 bytes past its header. Once the
        // step reaches the end, no further header can fit.
        const std::uint64_t step = std::uint64_t(size) + (size & 1);
        if (step >= std::uint64_t(left))
            break;
        pos = start + qsizetype(step);
    }
    return std::nullopt;
}

} // namespace sound
