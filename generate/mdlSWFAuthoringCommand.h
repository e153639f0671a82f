#pragma once

#include "generate/mdlSWFAuthoring.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class clsFontAdmin;

namespace mdlSWFAuthoring {

// What the generate command needs of the main window: the project's values and the window's
// own steps before a run.
struct AuthoringWindow {
    QString ProjectPath;         // stored form; empty before the project is first saved
    std::int32_t MainWidth = 0;  // pixels
    std::int32_t MainHeight = 0; // pixels
    float ProjectFrameRate = 12;
    const SymbolCollection* colSymbol = nullptr;
    std::shared_ptr<LayerCollection> colMainLayer;
    std::shared_ptr<clsFontAdmin> inFontAdmin;
    StatusBox* picStatus = nullptr;
    // Commits the last active panel's edit and gives the canvas the focus.
    std::function<void()> FocusActiveForm;
    std::function<void()> UpdateEndFrame;
    std::function<void()> DispLayers;
    std::function<void(const QString&)> SetStatusText;
};

// The generate command of the main window: asks for the movie's file (proposing the project's
// title), asks before replacing a file, writes the main timeline's movie and shows the time it
// took; a failing run is reported in the standard error box and leaves no new file.
void mnuAuthoring_Click(const AuthoringWindow& window);

} // namespace mdlSWFAuthoring
