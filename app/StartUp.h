#pragma once

#include "ui/dialogs/PlayerHost.h"

#include <QString>

class QApplication;
class frmMain;

namespace mdlMain {

// Installs, once per process, everything the lower layers wait for from the program: the
// settings file, the project services (media, fonts, text sizes), vector symbols and the movie
// previews in `previewFolder`, generation's bridges, the sound output and the plug-in collection.
void InstallServices(const QString& previewFolder);

// The libraries are linked into the program: loading them cannot fail. Freeing them stops and
// closes the sound output.
bool LoadDlls();
void FreeDlls();

// The widget toolkit provides the tree view of the sprite tree.
inline constexpr bool blMSComCtl = true;

// Removes the keyword list "keyword/default/keyword5.txt" below the program folder when it is
// there. A folder the user may not change keeps it: start-up goes on either way.
void DeleteDefaultKeywordFile();

// The run's private folder of preview files (native), removed at exit; empty outside Main.
QString PreviewFolder();

// The player of the movie windows: the web player when it can run here, else our own renderer
// (no scripts), saying why on the standard error output.
PlayerFactory MoviePlayerFactory();

// Loads the main window while the start-up movie plays (when the settings ask for it), the
// window disabled meanwhile; the wait for the movie's end comes after a load that succeeded.
void LoadWithStartUpMovie(frmMain& window);

// The program: hands the first argument (made absolute) to a running instance and returns 0, or
// becomes the running instance (listening for later starts where the socket can be private) and
// runs the main window until it closes.
int Main(QApplication& app);

} // namespace mdlMain
