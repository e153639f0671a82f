// Our SWF player on arbitrary file bytes: the reader, then the first and last frames drawn small
// through the display list, shape assembly and every kind of fill. A crash, a sanitizer report or
// a movie read without any frame is a finding.
//
// Each input's work is bounded so that thousands run a second: a small file, few and small
// bitmaps, few frames, a stage drawn at 1/16 and a small share of the renderer's budget for each
// frame (layers, filter passes, characters visited). Those bounds are tested in full elsewhere.
#include "FuzzInput.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"

#include <cstddef>
#include <cstdint>

// Fontconfig keeps state of its own that it never frees (texts drawn with device fonts reach
// it); what is lost there is not the player's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

// Each input allocates and frees bitmaps and layer pictures of up to a few hundred KiB. With
// ASan's default 256 MiB quarantine of freed blocks, the process's pages grew to 2 GiB over a
// few minutes while the live heap stayed near 25 MiB; a smaller quarantine, given back to the
// system, still catches a use after free of the last inputs' blocks.
extern "C" const char* __asan_default_options() {
    return "quarantine_size_mb=64:allocator_release_to_os_interval_ms=500";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    player::ReadLimits limits;
    limits.maxFileBytes = 1u << 20;
    limits.maxBitmapPixels = std::int64_t{1} << 16;
    limits.maxTotalPixels = std::int64_t{1} << 18;
    limits.maxFrames = 256;
    const player::ReadResult read =
        player::ReadSwf(QByteArrayView(data, static_cast<qsizetype>(size)), limits);
    if (!read.movie)
        return 0;
    if (read.movie->timeline.frames.empty())
        std::abort();
    player::SwfRenderer renderer(read.movie);
    player::RenderOptions options;
    options.scale = 1.0 / 16;
    options.workShare = 1.0 / 1024;
    QImage image(32, 24, QImage::Format_ARGB32_Premultiplied);
    renderer.Render(image, 0, options);
    options.antialias = false;
    renderer.Render(image, std::uint32_t(read.movie->timeline.frames.size() - 1), options);
    return 0;
}
