#pragma once

#include "ui/main/KeyFramePanels.h"

#include <QString>

#include <cstdint>
#include <optional>

class clsLayer;

// What the script editor command opens the editor on for the edited layer: the panel form whose
// script takes the committed text and the script shown with its kind (0 frame action, 1 button
// actions, 2 clip actions, 3 nothing attached: locked). Without a panel the editor only gets
// ScriptType 3.
struct ScriptEditorChoice {
    std::optional<FramePanel> panel;
    std::int32_t kind = 3;
    QString text;
};

// Sprite layers edit their clip actions through the element panel, action layers the selected
// key frame's free script through the action panel, button layers their free button script
// through the element panel; a simple script, any other layer or none gives nothing to edit.
ScriptEditorChoice ChooseScriptEditorTarget(const clsLayer* layer);
