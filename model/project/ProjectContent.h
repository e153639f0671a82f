#pragma once

#include "core/vb/List.h"
#include "model/project/ProjectServices.h"

#include <cstdint>
#include <memory>
#include <optional>

class clsLayer;
class clsSymbolData;

// Everything a project file holds: the movie settings, the HTML row, the symbol library (with
// the sprites' layers inside their property objects) and the main timeline.
struct ProjectContent {
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    std::int32_t MainWidth = 550;
    std::int32_t MainHeight = 400;
    float FrameRate = 12.0F;
    std::int32_t SWFVersion = 8;
    // Present when the file carries the HTML row.
    std::optional<HtmlSettings> HTML;
    SymbolCollection colSymbol;
    std::shared_ptr<LayerCollection> colMainLayer = std::make_shared<LayerCollection>();
};
