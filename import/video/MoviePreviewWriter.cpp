#include "import/video/MoviePreviewWriter.h"

#include "core/StageSize.h"
#include "core/vb/VbError.h"
#include "import/SymbolPreviewFile.h"
#include "import/video/clsMovie.h"
#include "model/symbols/clsPropertyMovie.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineVideoStream.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/clsSWFTagVideoFrame.h"

namespace {

// Depth of the video object in both previews.
constexpr std::int32_t kDepth = 256;
// The stream is the movie's only definition.
constexpr std::int32_t kStreamID = 1;

// The loaded movie with at least one frame; otherwise error 5 from `source`.
const clsMovie& framesOf(const clsPropertyMovie& property, const QString& source) {
    const auto movie = clsMovie::Of(property);
    if (!movie || movie->FrameCount() < 1)
        vb::raise(vb::err::InvalidArgument, source);
    return *movie;
}

// The stage of the movie's picture, its frame rate, and its stream in frame 1.
void startMovie(clsSWFAdmin& swf, const clsPropertyMovie& property) {
    const QString source = QStringLiteral("clsPropertyMovie.PreView");
    swf.SetDimension(0, StageSize::Twips(property.Width(), source), 0,
                     StageSize::Twips(property.height(), source), 0);
    swf.FrameRate(property.FrameRate());
    swf.AddTag(1, swf.GetNewVideoStream(property), true);
}

std::shared_ptr<clsSWFTagPlaceObject> showing(std::int32_t characterID, std::int32_t frame) {
    auto place = std::make_shared<clsSWFTagPlaceObject>();
    place->PlaceID(characterID);
    place->Depth(kDepth);
    place->Ratio(frame);
    return place;
}

} // namespace

MoviePreviewWriter::MoviePreviewWriter(QString folder) : folder_(std::move(folder)) {}

QString MoviePreviewWriter::Path() const {
    return SymbolPreviewFile(folder_);
}

void MoviePreviewWriter::PreView(const clsPropertyMovie& property, std::int32_t n) {
    const QString source = QStringLiteral("clsPropertyMovie.PreView");
    const clsMovie& movie = framesOf(property, source);
    if (n < 0)
        vb::raise(vb::err::InvalidArgument, source);
    if (n >= movie.FrameCount())
        n %= movie.FrameCount();
    clsSWFAdmin swf;
    startMovie(swf, property);
    // The decoder needs every frame from the key frame on.
    for (std::int32_t i = movie.CkKeyFrame(n); i <= n; ++i)
        swf.AddTag(1, movie.VideoFrameTag(i, kStreamID), false);
    swf.AddPlaceObj(1, showing(kStreamID, n));
    swf.Save(Path());
}

void MoviePreviewWriter::Preview2(const clsPropertyMovie& property, std::int32_t n) {
    const QString source = QStringLiteral("clsPropertyMovie.Preview2");
    const clsMovie& movie = framesOf(property, source);
    if (n < 0 || n >= movie.FrameCount())
        vb::raise(vb::err::InvalidArgument, source);
    clsSWFAdmin swf;
    startMovie(swf, property);
    const std::int32_t first = movie.CkKeyFrame(n);
    const std::int32_t last = movie.GetNextKeyFrame(n) - 1;
    for (std::int32_t k = first; k <= last; ++k) {
        const std::int32_t frame = k - first + 1;
        swf.AddTag(frame, movie.VideoFrameTag(k, kStreamID), false);
        // The first placement puts the stream at the depth; the later ones move its frame on.
        swf.AddPlaceObj(frame, showing(k == first ? kStreamID : 0, k));
    }
    swf.Save(Path());
}
