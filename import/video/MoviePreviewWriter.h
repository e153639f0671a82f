#pragma once

#include "model/symbols/MoviePreview.h"

#include <QString>

#include <cstdint>

// The preview movies of movie symbols, written as "SyblPrev.swf" in a folder of the run: the
// video stream of the symbol's loaded movie (character 1) with the movie's size and frame rate.
// A movie symbol without a loaded movie, a movie without frames and a frame outside what a
// preview takes raise error 5 and write nothing.
class MoviePreviewWriter : public MoviePreview {
public:
    explicit MoviePreviewWriter(QString folder);

    // The file both previews write.
    QString Path() const;

    // One SWF frame holding the video frames from the key frame at or before n up to n, and a
    // placement at depth 256 showing n. n at or past the frame count wraps.
    void PreView(const clsPropertyMovie& movie, std::int32_t n) override;
    // SWF frame i shows movie frame k + i - 1, from the key frame k at or before n up to the
    // frame before the next key frame.
    void Preview2(const clsPropertyMovie& movie, std::int32_t n) override;

private:
    QString folder_;
};
