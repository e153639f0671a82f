/*
 * Keeps one writer in a function-local static: Install replaces it, and Installed returns it, or
 * null before any Install.
 */
#include "model/symbols/SpritePreview.h"

namespace {

std::shared_ptr<SpritePreview>& installed() {
    static std::shared_ptr<SpritePreview> writer;
    return writer;
}

} // namespace

SpritePreview* SpritePreview::Installed() {
    return installed().get();
}

void SpritePreview::Install(std::shared_ptr<SpritePreview> writer) {
    installed() = std::move(writer);
}
