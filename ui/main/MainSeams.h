#pragma once

#include "ui/main/CanvasEditing.h"
#include "ui/main/FilterEffectDialogs.h"
#include "ui/main/KeyFramePanels.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/SymbolListPanel.h"
#include "ui/main/SymbolPropertyDialogs.h"

#include <memory>

// Where the editing subsystems plug into the main window: each pointer stays empty until its
// subsystem installs itself, and the window skips what an empty one would have done.
struct MainSeams {
    std::shared_ptr<CanvasEditing> canvas;
    std::shared_ptr<KeyFramePanels> panels;
    std::shared_ptr<SymbolListPanel> symbols;
    std::shared_ptr<SymbolPropertyDialogs> propertyDialogs;
    std::shared_ptr<FilterEffectDialogs> filterDialogs;
    std::shared_ptr<ScriptEditing> script;
};
