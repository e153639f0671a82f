#pragma once

#include <QString>

// The folders the program's own files lie in (native paths, no trailing "/").
namespace mdlMain {

// The folder of the running executable: the files shipped with the program lie beside it.
QString ProgramFolder();

// The folder of the files the user's work writes (settings, edited lists): the program folder
// when it is writable, else "quillo" in the XDG config folder, made when missing.
QString UserFileFolder();

// Replace the folders (tests); an empty path restores the default. The user folder follows a
// replaced program folder unless it is replaced itself.
void SetProgramFolder(const QString& folder);
void SetUserFileFolder(const QString& folder);
// The user folder while neither folder is replaced (tests: each test process's own, so that tests
// running side by side do not share the settings beside their executables); empty: as above.
void SetDefaultUserFileFolder(const QString& folder);

// The open project's folder in the stored form with its trailing backslash, empty while the
// project has never been saved: every generation run takes relative include paths in it. The
// project sets it whenever its path changes (New, Open, Save As).
const QString& ProjectFolder();
void SetProjectFolder(const QString& folder);

} // namespace mdlMain
