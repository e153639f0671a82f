// The FLV reader on arbitrary file bytes. A crash, a read outside the file (the sanitizers), a
// failure without LastError or a frame table that breaks its invariants is a finding.
#include "FuzzInput.h"
#include "core/StoredPath.h"
#include "import/video/clsMovie.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::InputFile(QStringLiteral("input.flv"), data, size);
    clsMovie movie;
    if (!movie.LoadFromFile(StoredPath::FromNative(path))) {
        if (movie.LastError() == 0 || movie.FrameCount() != 0)
            std::abort();
        return 0;
    }
    if (movie.FrameCount() < 1 || movie.VideoFrameRec(0).Time != 0)
        std::abort();
    for (std::int32_t i = 0; i < movie.FrameCount(); ++i) {
        if (movie.VideoFrameRec(i).FrameNum != i)
            std::abort();
    }
    movie.GetFrameNum(movie.EndTime() < 0 ? 0 : movie.EndTime());
    movie.GetAudioIndex(0);
    return 0;
}
