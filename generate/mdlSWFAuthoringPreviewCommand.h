#pragma once

#include "generate/mdlSWFAuthoring.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class StringBuffer;
class clsFontAdmin;

namespace mdlSWFAuthoring {

// The preview window the shell installs: a player control sized to the movie.
class PreviewWindow {
public:
    virtual ~PreviewWindow() = default;
    // The movie's size in pixels: the player and the window around it follow.
    virtual void CanvasWidth(std::int32_t pixels) = 0;
    virtual void CanvasHeight(std::int32_t pixels) = 0;
    // Loads the movie and starts showing its frames.
    virtual void LoadSwf(const QString& path) = 0;
    virtual bool Visible() const = 0;
    // Shown modeless and on top.
    virtual void Show() = 0;
};

// What the preview commands need of the main window: the edited timeline, the project's values,
// the window's own steps as callbacks, and the paths of the last preview files.
struct PreviewMainWindow {
    QString ProjectPath;           // stored form; empty before the project is first saved
    QString ProgramFolder;         // native: the run's private folder of preview files
    std::int32_t CanvasWidth = 0;  // pixels: the movie, or the sprite open for editing
    std::int32_t CanvasHeight = 0; // pixels
    std::int32_t SWFVersion = 8;   // the project's
    float ProjectFrameRate = 12;
    const SymbolCollection* colSymbol = nullptr;
    std::shared_ptr<LayerCollection> ColEditLayer;
    std::shared_ptr<clsFontAdmin> inFontAdmin;
    StatusBox* picStatus = nullptr;
    // The canvas's background colour, &HRRGGBB.
    std::function<std::int32_t()> BackgroundColor;
    // Commits the last active panel's edit and gives the canvas the focus.
    std::function<void()> FocusActiveForm;
    std::function<void()> UpdateEndFrame;
    std::function<void()> DispLayers;
    std::function<void(const QString&)> SetStatusText;
    // Set while a command runs: requests to open files from outside are ignored meanwhile.
    std::function<void(bool)> ShowModal;
    // The preview window, loaded when it is not loaded yet.
    std::function<PreviewWindow*()> PreView;

    // The last preview movie and page written (native paths; "" when none).
    QString strPreviewSwfPath;
    QString strPreviewHtmlPath;
};

// The folder of the preview and edit-view files: the project's folder when the project has a path
// and flgPrevPrjPath is on (linked movies must lie beside the preview), else the program's.
// Native, without a trailing separator.
QString GetEditSwfFolder(const PreviewMainWindow& window);

// Writes "_preview.swf" of the edited timeline into the preview folder (deleting the previous
// preview files when they lay elsewhere) and shows the time it took. The path, or "" after a
// failure, which the error box has reported.
QString MkPreviewSWF(PreviewMainWindow& window, StringBuffer* anchors);

// The preview in the preview window.
void mnuPreView_Click(PreviewMainWindow& window);
// The preview as a page in the desktop's browser.
void mnuPreViewBrowse_Click(PreviewMainWindow& window);
// The preview in the stand-alone player of the settings, or else the desktop's handler of movies.
void mnuPreViewStandAlone_Click(PreviewMainWindow& window);
// The preview button: the command of the DefaultPreview setting.
void m_CmdPreview_Click(PreviewMainWindow& window);
// Leaving the preview button clears the status box.
void m_CmdPreview_Leave(PreviewMainWindow& window);

// Starts the stand-alone player: the program with its argument vector, never through a shell.
using PlayerLauncher = std::function<bool(const QString& program, const QStringList& arguments)>;
// Replaces the player's launcher (tests record instead); an empty function restores the default.
void SetPlayerLauncher(PlayerLauncher launcher);

// How the browser preview's page reaches the user's browser, which plays movies only with the
// program's player and only from a web address: the markup that lets a page play its movie (the
// file at `moviePath`), and the page the browser is handed for it, a local one that forwards the
// browser to the page's address on the program's server (empty when the page cannot be served).
// The shell installs the program's loopback server; without one the page is opened as a file, as
// written.
struct PageServer {
    std::function<QString(const QString& moviePath)> PlayerMarkup;
    std::function<QString(const QString& pagePath)> ForwardingPage;
};
// Replaces the page server; an empty one restores opening the page as a file.
void SetPageServer(PageServer server);

} // namespace mdlSWFAuthoring
