#pragma once

#include <QString>

class QApplication;

namespace mdlMain {

// Installs, once per process, everything the lower layers wait for from the program: the
// settings file, vector symbols with their previews in `previewFolder`, generation's bridges and
// the plug-in collection.
void InstallServices(const QString& previewFolder);

// Removes the keyword list "keyword/default/keyword5.txt" below the program folder when it is
// there. A folder the user may not change keeps it: start-up goes on either way.
void DeleteDefaultKeywordFile();

// The program: hands the first argument (made absolute) to a running instance and returns 0, or
// becomes the running instance and runs the main window until it closes.
int Main(QApplication& app);

} // namespace mdlMain
