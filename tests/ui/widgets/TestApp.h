#pragma once

#include <QApplication>

// One application for the whole run, never destroyed: Qt's own globals are torn down at exit in
// an order that a destroyed application does not survive.
inline QApplication& testApplication() {
    static int argc = 1;
    static char name[] = "ui_widgets_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

// A fixture base that makes the application before any widget member exists.
struct WithApplication {
    WithApplication() { testApplication(); }
};
