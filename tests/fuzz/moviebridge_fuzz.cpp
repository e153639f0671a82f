// What the web player reads of a movie before serving it, and the copy with the frame bridge, on
// arbitrary file bytes. A crash or sanitizer report is a finding, and so is a bridged copy that
// our own reader refuses, or whose header length is not its size.
#include "platform/player/SwfReader.h"
#include "platform/webplayer/MovieBridge.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A small file; the bounds on sizes are tested in full elsewhere.
    if (size > (1u << 20))
        return 0;
    const QByteArrayView file(data, static_cast<qsizetype>(size));
    const webplayer::MovieFacts facts = webplayer::ReadMovieFacts(file);
    const QByteArray bridged = webplayer::WithFrameBridge(file);
    if (bridged.isEmpty())
        return 0;
    if (!facts.readable || bridged.size() < 8)
        std::abort();
    const std::uint32_t length = std::uint8_t(bridged[4]) | std::uint8_t(bridged[5]) << 8 |
                                 std::uint8_t(bridged[6]) << 16 |
                                 std::uint32_t(std::uint8_t(bridged[7])) << 24;
    if (length != std::uint32_t(bridged.size()))
        std::abort();
    player::ReadLimits limits;
    limits.maxBitmapPixels = std::int64_t{1} << 16;
    limits.maxTotalPixels = std::int64_t{1} << 18;
    limits.maxFrames = 256;
    static_cast<void>(player::ReadSwf(bridged, limits));
    return 0;
}
