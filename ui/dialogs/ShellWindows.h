#pragma once

#include "ui/dialogs/PlayerHost.h"

class QSize;
class QString;
class QWidget;
class frmPreView;
class frmProgress;

// The shell's movie, preview, trace and progress windows as the main window uses them.
namespace ShellWindows {

// Installs the movie windows' player factory (empty: our own renderer) and makes the progress
// window, owned by `owner`, the one file readers report to. Call once the main window exists.
void InstallShellWindows(QWidget* owner, PlayerFactory factory);

// The installed progress window (nullptr before InstallShellWindows).
frmProgress* Progress();

// The one reused preview window of the main window's preview command, made when not loaded.
frmPreView* PreView(QWidget* owner);
// That window while it is loaded, else none.
frmPreView* LoadedPreView();
// Plays the movie at `path` in a new preview window sized to `size` (pixels), modal over `owner`,
// as the dialogs show their own preview movies; returns when it closes, releasing it. The reused
// window above is left as it is.
void PlayModalPreView(QWidget* owner, const QString& path, QSize size);

// The Help menu's help command: opens "Quillo.chm" beside the program with the desktop's
// handler, or says that it is missing.
void ShowHelp();

} // namespace ShellWindows
