#pragma once

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

// The one application object of the test process (sockets and windows need one). It is never
// destroyed: at exit Qt's own statics may already be gone, and the pointing devices that mouse
// tests made would crash in the application's destructor.
inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    // A test program that makes its application in main (before it, the web player's setup
    // must run) keeps that one.
    static QApplication* instance = qApp ? qApp : new QApplication(argc, argv);
    return *instance;
}

// A runtime folder of the test's own while it lives, for the hand-over socket of the program and
// of the program's second starts: tests that start the program run side by side as separate
// processes, and would otherwise meet on one socket name.
class OwnRuntimeFolder {
public:
    OwnRuntimeFolder() : previous_(qgetenv("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folder_.path()));
    }
    ~OwnRuntimeFolder() {
        if (previous_.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", previous_);
    }
    OwnRuntimeFolder(const OwnRuntimeFolder&) = delete;
    OwnRuntimeFolder& operator=(const OwnRuntimeFolder&) = delete;

private:
    QTemporaryDir folder_;
    QByteArray previous_;
};
