// The movie builder's bitmap and video factories.
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineBitsJPEG.h"
#include "swf/clsSWFTagDefineBitsLossless.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagDefineVideoStream.h"

// The ID is the incremented DefineID_ and the tag is appended to colDefineObj_ last, so the tag's
// place in the registry matches its ID for as long as every numbered factory increments and
// appends in step.
std::shared_ptr<clsSWFTagDefineBitsLossless> clsSWFAdmin::GetNewBitmap(const QByteArray& data,
                                                                       std::int32_t bitCount,
                                                                       std::int32_t width,
                                                                       std::int32_t height) {
    auto tag = std::make_shared<clsSWFTagDefineBitsLossless>();
    tag->ID(++DefineID_);
    tag->Width(width);
    tag->height(height);
    tag->SetBitmap(data, bitCount);
    colDefineObj_->Add(tag);
    return tag;
}

std::shared_ptr<clsSWFTagDefineBitsJPEG> clsSWFAdmin::GetNewJpeg(const clsPropertyBmp& bitmap) {
    auto tag = std::make_shared<clsSWFTagDefineBitsJPEG>();
    tag->bufJpeg(bitmap.bufBmp());
    // Compressed before the ID is taken: a failure leaves the registry as it was.
    if (bitmap.HasAlphaTbl())
        tag->bufAlpha(bitmap.bufAlpha());
    tag->ID(++DefineID_);
    colDefineObj_->Add(tag);
    return tag;
}

std::shared_ptr<clsSWFTagDefineShape>
clsSWFAdmin::GetNewBitmapShape(std::int32_t bitmapID, std::int32_t width, std::int32_t height) {
    // A version 1 shape that GetNewShape numbers and registers, so called right after GetNewBitmap
    // or GetNewJpeg it takes the bitmap's ID plus one.
    auto shape = GetNewShape(1, nullptr);
    const std::int32_t fill = shape->AddBitmapFill(bitmapID, 0, 0);
    clsSWFTShapeRecords& records = *shape->ShapeRecords();
    records.SetFill0(fill);
    // Pixels to twips at 20 per pixel: a 10 x 4 bitmap gives W 200 and H 80.
    const std::int32_t W = width * 20;
    const std::int32_t H = height * 20;
    // The outline runs (W,H) to (0,H) to (0,0) to (W,0) and back to (W,H), so it closes on its
    // starting point.
    records.MovePenTo(W, H);
    records.DrawLineTo(0, H);
    records.DrawLineTo(0, 0);
    records.DrawLineTo(W, 0);
    records.DrawLineTo(W, H);
    return shape;
}

std::shared_ptr<clsSWFTagDefineVideoStream>
clsSWFAdmin::GetNewVideoStream(const clsPropertyMovie& movie) {
    // The size-only overload numbers and registers the stream; the movie's frame count, codec and
    // smoothing are set on it afterwards.
    auto tag = GetNewVideoStreamEmp(movie.Width(), movie.height());
    tag->FrameCount(movie.FrameCount());
    tag->CodecID(movie.CodecID());
    tag->blSmoothing(movie.blSmoothing());
    return tag;
}

std::shared_ptr<clsSWFTagDefineVideoStream>
clsSWFAdmin::GetNewVideoStreamEmp(const clsPropertyMovieEmp& movie) {
    // Only the size is taken; every other field stays as a new clsSWFTagDefineVideoStream has it.
    return GetNewVideoStreamEmp(movie.Width(), movie.height());
}

std::shared_ptr<clsSWFTagDefineVideoStream> clsSWFAdmin::GetNewVideoStreamEmp(std::int32_t width,
                                                                              std::int32_t height) {
    auto tag = std::make_shared<clsSWFTagDefineVideoStream>();
    tag->ID(++DefineID_);
    tag->Width(width);
    tag->height(height);
    colDefineObj_->Add(tag);
    return tag;
}
