#pragma once

#include "core/vb/List.h"
#include "ui/main/EditState.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class TimelineEditor;
class clsLayer;
class clsSymbolData;

// The search of the project's free-text scripts for the script editor: frame actions key frame
// by key frame, and the event scripts of button and sprite layers. From the edited layer's shown
// key frame it walks the rest of the edited timeline, with `whole` the sprites and the main
// timeline, and wraps round to the shown key frame; the first script holding the text is
// selected (the edited timeline switched when it lies in another) and its row scrolled into view.
// Nothing in the project changes.
namespace ScriptSearch {

using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;
using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;

// What the search reads and asks of the main window.
struct Window {
    std::shared_ptr<EditState> edit;
    TimelineEditor* editor = nullptr;
    const SymbolCollection* colSymbol = nullptr;
    std::shared_ptr<LayerCollection> colMainLayer;
    // The edited timeline's layers and edited layer, read again after a switch.
    std::function<std::shared_ptr<LayerCollection>()> ColEditLayer;
    std::function<std::shared_ptr<clsLayer>()> EditLayer;
    // Edits the timeline (-1 the main one, else a sprite's list position) at the row and key
    // frame (0 keeps the layer's selection).
    std::function<void(std::int32_t sprite, std::int32_t row, std::int32_t key)> SetLayers;
    // The key-frame pane shows the edited layer's selected key frame.
    std::function<void()> ShowEditFrame;
    // After a switch of the edited timeline: records what it is now, as the sprite menu does.
    std::function<void()> Switched;
};

// compMethod 0 compares exactly, 1 ignores letter case. True when a script was found (also the
// shown one, found again after the walk round).
bool SeekScriptText(const Window& window, const QString& strSeek, bool blWhole,
                    std::int32_t compMethod);
// The same search backwards.
bool SeekScriptTextRev(const Window& window, const QString& strSeek, bool blWhole,
                       std::int32_t compMethod);

} // namespace ScriptSearch
