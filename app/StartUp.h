#pragma once

#include <QString>

class QApplication;

namespace mdlMain {

// Installs, once per process, everything the lower layers wait for from the program: the
// settings file, vector symbols with their previews in `previewFolder`, generation's bridges and
// the plug-in collection.
void InstallServices(const QString& previewFolder);

// The program: hands the first argument (made absolute) to a running instance and returns 0, or
// becomes the running instance and runs the main window until it closes.
int Main(QApplication& app);

} // namespace mdlMain
