#pragma once

#include <QApplication>

// The one application object of the test process (sockets and windows need one).
inline QApplication& TestApp() {
    static int argc = 1;
    static char name[] = "app_tests";
    static char* argv[] = {name, nullptr};
    static QApplication instance(argc, argv);
    return instance;
}
