#pragma once

#include "app/QuilloApplication.h"

// The program's application, made once before any window and never destroyed (as TestApp, which
// then keeps it): errors that reach the event loop are reported as in the program.
inline QuilloApplication& ProgramApp() {
    static int argc = 1;
    static char name[] = "window_tests";
    static char* argv[] = {name, nullptr};
    static auto* app = new QuilloApplication(argc, argv);
    return *app;
}
