#pragma once

#include "ui/dialogs/PlayerHost.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QApplication;
class QTranslator;
class frmMain;

namespace mdlMain {

// Installs, once per process, everything the lower layers wait for from the program: the
// settings file, the project services (media, fonts, text sizes), vector symbols and the movie
// previews in `previewFolder`, generation's bridges, the sound output and the plug-in collection.
void InstallServices(const QString& previewFolder);

// From now on the first write of the settings file that fails tells the user, once: the settings
// of this run are then not all kept. Main installs it for the run; each call starts afresh.
void InstallSettingsWriteWarning();

// Qt's own texts (standard buttons, file dialogs) in Japanese, from Qt's translation "qtbase_ja" in
// Qt's translations folder, installed in the application while the result lives; null when the
// translation cannot be loaded (the texts stay English).
std::unique_ptr<QTranslator> InstallQtTranslation();

// The smallest screen the program starts on, in pixels: a smaller one is told in a box and
// false is returned.
bool CheckScreenSize(const QSize& screen);

// What stands here for one of the six outside libraries: the program's own executable that must
// be present at start, or none where the library's work is linked into the program (the system's
// loader then refuses to start without it).
struct OutsideLibrary {
    QString name; // aclib, zlib, imgctl, susiectl, VBMP3, stools
    QString file; // native path; empty when linked in
};
// The six in their loading order. Only the plug-in host is a file of its own.
std::vector<OutsideLibrary> OutsideLibraries();

// Checks the libraries in order and starts the sound output after VBMP3's; the first whose file
// is missing or not executable is named in the box "Dll読込エラー" and false is returned, the
// later ones are not tried. FreeDlls stops and closes the sound output when it was started.
bool LoadDlls(const std::vector<OutsideLibrary>& libraries);
bool LoadDlls();
void FreeDlls();

// Runs the start's steps from the libraries on; a run-time failure among them shows the
// "Sub Main()" error box. False when a step failed or `steps` gave false.
bool RunStartSteps(const std::function<bool()>& steps);

// The widget toolkit provides the tree view of the sprite tree.
inline constexpr bool blMSComCtl = true;

// Removes the keyword list "keyword/default/keyword5.txt" below the program folder when it is
// there. A folder the user may not change keeps it: start-up goes on either way.
void DeleteDefaultKeywordFile();

// The run's private folder of preview files (native), removed at exit; outside Main, one of
// the process's own.
QString PreviewFolder();

// The player of the movie windows: the web player when it can run here, else our own renderer
// (no scripts), saying why on the standard error output.
PlayerFactory MoviePlayerFactory();

// Loads the main window while the start-up movie plays (when the settings ask for it), the
// window disabled meanwhile; the wait for the movie's end comes after a load that succeeded.
// `clock` is the movie window's (frmLoad::Clock); tests replace it.
void LoadWithStartUpMovie(frmMain& window, std::function<std::int64_t()> clock = {});

// The program: hands the first argument (made absolute) to a running instance and returns 0, or
// becomes the running instance (listening for later starts where the socket can be private) and
// runs the main window until it closes. A screen too small, a missing library or a failing start
// step ends it with 1.
int Main(QApplication& app);

} // namespace mdlMain
