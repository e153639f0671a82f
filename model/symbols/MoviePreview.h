#pragma once

#include <cstdint>
#include <memory>

class clsPropertyMovie;

// Writes the preview movies of a movie symbol (clsPropertyMovie::PreView and Preview2). The SWF
// writer and the FLV reader live above the model, so the layer that has both implements this and
// the application installs it at start-up.
class MoviePreview {
public:
    virtual ~MoviePreview() = default;

    // One frame showing movie frame n, decoded from its key frame.
    virtual void PreView(const clsPropertyMovie& movie, std::int32_t n) = 0;
    // The key-frame interval around movie frame n, one movie frame per SWF frame.
    virtual void Preview2(const clsPropertyMovie& movie, std::int32_t n) = 0;

    // The writer the property objects call; none until one is installed.
    static MoviePreview* Installed();
    static void Install(std::shared_ptr<MoviePreview> writer);
};
