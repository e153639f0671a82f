#pragma once

#include "core/vb/List.h"

#include <memory>

class clsFontAdmin;
class clsPropertySprite;
class clsSymbolData;

// Writes the preview movie of a sprite symbol (clsPropertySprite::PreView): frame 1 of its
// layers. The movie writer lives above the model, so generation implements this and installs it
// at start-up.
class SpritePreview {
public:
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;

    virtual ~SpritePreview() = default;

    // `symbols` is the project's library, `fonts` the font administrator whose fonts the movie
    // embeds.
    virtual void PreView(const clsPropertySprite& sprite, const SymbolCollection& symbols,
                         const std::shared_ptr<clsFontAdmin>& fonts) = 0;

    // The writer the property objects call; none until one is installed.
    static SpritePreview* Installed();
    static void Install(std::shared_ptr<SpritePreview> writer);
};
