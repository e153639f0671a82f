#pragma once

#include "core/CommonDialog.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

// The program-wide services of the main module that every layer uses: file names, whole-file
// reading and writing, the shell, the file dialogs and the list of installed fonts. Paths are in
// the stored form (core/StoredPath.h).
namespace mdlMain {

// The text after the last "\"; the whole path when it has none.
QString GetFileName(const QString& path);

// When the last "." comes after the last "\": the folder up to and including the last "\" and the
// rest as name. Otherwise the whole path is the folder ("\" appended unless it ends with one) and
// the name is empty.
void SplitPath(QString& folder, QString& name, const QString& path);

// Reads exactly buffer.size() bytes from the start of the file into the buffer. False when the
// file cannot be opened or is shorter.
bool ReadFileToArray(QByteArray& buffer, const QString& path);

// Reads a whole file. Without sizes (size1 -1) an empty buffer is sized to the file and a
// filled one must hold exactly as many bytes as the file; with sizes the buffer gets
// (size1 + 1) * (size2 + 1) * (size3 + 1) bytes (a size of -1 left out), which must be the file's
// length. A missing file raises the file-not-found error 53; an empty file read into an empty
// buffer shows the subscript error's description and gives False; every other failure gives False.
bool LoadFileToArray(QByteArray& buffer, const QString& path, std::int32_t size1 = -1,
                     std::int32_t size2 = -1, std::int32_t size3 = -1);

// Writes the buffer (held as 1, 2 or 3 dimensions by the caller; any other count gives False and
// touches nothing) as the whole file. The new file is written beside the old one and takes its
// place only when every byte reached the disk, so a failure leaves the old file as it was. No
// folder is created. True when the file was completely written.
bool SaveArrayToFile(const QByteArray& buffer, const QString& path, std::int32_t dimensions);

// The version text that a file's version resource carries; "" when it has none. The libraries
// and plug-ins of this system carry none.
QString GetFileVersion(const QString& path);

// Starts a program: `program` with `arguments`, never through a shell. True when it started.
using Launcher = std::function<bool(const QString& program, const QStringList& arguments)>;

// Replaces the launcher of OpenWithShell (tests record instead of starting); an empty function
// restores the default. The default first makes sure that the desktop's helper ("xdg-open",
// "sensible-browser") will find a program (the default program of the file's type, or a browser)
// and shows OpenWithShell's warning when there is none; then it starts the helper on its own,
// never waiting for it: how the program it starts ends later is not a failure to open.
void SetShellLauncher(Launcher launcher);

// Opens an existing file or folder, or an http, https or mailto address, with the desktop's
// handler. Operations "", "Open", "Edit" and "Explore" (any case) are known. Executable files
// (programs, scripts, desktop entries) are never run; `parameters` and `showCmd` are therefore
// unused. A relative file is taken in `directory`. Failures show a warning and give False: no
// program for the file or address shows "関連付けられているファイルがありません。".
bool OpenWithShell(std::uintptr_t hWndOwner, const QString& operation, const QString& file,
                   const QString& parameters, const QString& directory, std::int32_t showCmd);

// Starts a program the user chose with `arguments` (each one argument, blanks and all), through
// the launcher of OpenWithShell, never through a shell. A failed start shows OpenWithShell's
// warning and gives False.
bool StartProgram(const QString& program, const QStringList& arguments);

// Opens a page, a path of this system or a web address, in the system's default web browser
// ("sensible-browser", which follows $BROWSER and the system's choice of browser), started through
// the launcher of OpenWithShell. No browser or a failed start shows the warning and gives False.
bool OpenInDefaultBrowser(const QString& page);

// The folder browser titled "フォルダの選択", starting in `initialFolder`. The chosen folder, or ""
// when cancelled.
QString BrowseForFolder(std::uintptr_t hWndOwner, const QString& initialFolder);

// Shows the open (bOpen) or save dialog with the filter ("description|patterns|..."), the 0-based
// filter index and flags Or &H1004. The chosen file name, also left in dialog.FileName; "" when
// cancelled.
QString ShowFileDialog(CommonDialog& dialog, const QString& filter, bool bOpen,
                       std::int32_t filterIndex, std::int32_t flags);
// The open dialog for a program to start, titled and placed as `dialog` says, under the filter
// "実行ファイル": it lists folders and the files this system can run (programs have no extension
// here). The chosen file, also left in dialog.FileName; "" when cancelled.
QString ShowProgramDialog(CommonDialog& dialog);

// Number of the next waveform file (sound import writes them); reset to 1 when a project is
// created or opened.
inline std::int32_t WavFileCounter = 1;

// The folder of the waveform files: a private folder of this run, removed at exit, unless one was
// set.
QString WaveFileFolder();
void SetWaveFileFolder(const QString& folder);

// "_wav" n ".tmp" in the waveform folder.
QString WaveFilePath(std::int32_t n);

// The installed font face names in ascending order (code unit by code unit), Windows face names
// whose stand-in is installed included; filled by BuildFontList.
extern QStringList FontNameList;

// "ＭＳ ゴシック": the font that stands in when neither the asked font nor the default is there.
QString FallbackFont();

// Fills FontNameList from the installed fonts; "ＭＳ ゴシック" alone when there are none.
void BuildFontList();

// True for a device font ("_sans", ...) and for every name in FontNameList (exact match).
bool FontExists(const QString& name);

// The font of new text symbols and the replacement of missing fonts ([Setting] DefaultFont). The
// settings are read above this layer; until the program installs its source, "ＭＳ ゴシック".
QString GetDefaultFont();
void SetDefaultFontSource(std::function<QString()> source);

// Removes every item of a collection; nothing for no collection.
template <typename Collection>
void ClearCollection(Collection* collection) {
    if (collection)
        collection->Clear();
}

} // namespace mdlMain
