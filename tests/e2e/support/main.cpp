// The end-to-end tests run in one process, so the browser player starts once for all of them.
// Widgets: one test drives the main window.
#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
