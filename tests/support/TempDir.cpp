/*
 * Adds a test failure when no temporary folder could be made, and lets the test go on.
 */
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

TempDir::TempDir() {
    if (!dir_.isValid())
        ADD_FAILURE() << "cannot create a temporary folder: " << dir_.errorString().toStdString();
}
