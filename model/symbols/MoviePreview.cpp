/*
 * Holds the one writer in a function-local static; Install replaces it, and Installed lends a raw
 * pointer, null before any install.
 */
#include "model/symbols/MoviePreview.h"

namespace {

std::shared_ptr<MoviePreview>& installed() {
    static std::shared_ptr<MoviePreview> writer;
    return writer;
}

} // namespace

MoviePreview* MoviePreview::Installed() {
    return installed().get();
}

void MoviePreview::Install(std::shared_ptr<MoviePreview> writer) {
    installed() = std::move(writer);
}
