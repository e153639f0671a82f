#include "generate/mdlSWFAuthoringEdit.h"

#include "core/vb/VbError.h"
#include "core/vb/rounding.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/video/clsMovie.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsSymbolData.h"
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

std::shared_ptr<clsSymbolData> NewRectSymbol(std::int32_t width, std::int32_t height) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(SymbolType::Vector);
    auto* property = dynamic_cast<clsPropertyVector*>(symbol->PropertyData().get());
    if (!property) // the vector kind is installed at start-up
        throw vb::VbError::standard(91, QStringLiteral("NewRectSymbol"));
    clsVector loader;
    constexpr std::int32_t kOpaqueBlack = std::int32_t(0xFF000000u); // RGBA, alpha high
    loader.SetRectShape(0, 0, width * 20, height * 20, kOpaqueBlack);
    property->inVector(loader.inVector());
    property->Width(width * 20);
    property->height(height * 20);
    return symbol;
}

} // namespace mdlSWFAuthoring
