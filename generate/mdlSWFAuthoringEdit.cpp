#include "generate/mdlSWFAuthoringEdit.h"

#include "core/vb/VbError.h"
#include "core/vb/rounding.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagVideoFrame.h"

#include <algorithm>
#include <limits>

namespace mdlSWFAuthoring {

std::int32_t AddEditVideoFrame(clsSWFAdmin& swf, std::int32_t videoID,
                               const clsPropertyMovie& property, std::int32_t n) {
    const auto movie = clsMovie::Of(property);
    if (!movie)
        throw vb::VbError::standard(9, QStringLiteral("AddEditVideoFrame"));
    const std::int64_t t0 = movie->VideoFrameRec(property.StartFrame() - 1).Time;
    // A rate below 0.5 rounds to 0 frames per second; one frame a second is the slowest.
    const auto rate =
        std::max<std::int64_t>(1, static_cast<std::int64_t>(vb::RoundHalfEven(swf.FrameRate())));
    const std::int64_t t = std::clamp<std::int64_t>(t0 + std::int64_t(n) * 1000 / rate,
                                                    std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    const std::int32_t index = movie->CkKeyFrame(movie->GetFrameNum(static_cast<std::int32_t>(t)));
    swf.AddTag(1, movie->VideoFrameTag(index, videoID), false);
    return index;
}

} // namespace mdlSWFAuthoring
