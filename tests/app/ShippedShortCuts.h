#pragma once
// The short-cut keys the program ships with (F6 adds a key frame, Ctrl+S saves), in a program
// folder of the test's own.
#include "core/ProgramFolder.h"
#include "tests/support/FileBytes.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Copies the built short-cut defaults into `program` and makes it the program folder.
inline void InstallShippedShortCuts(const QTemporaryDir& program) {
    ASSERT_TRUE(program.isValid());
    const QByteArray shipped =
        ReadFileBytes(QStringLiteral(QUILLO_BUILD_DIR "/bin/shortcut/default/shortCutKey.ini"));
    ASSERT_FALSE(shipped.isEmpty());
    ASSERT_TRUE(QDir().mkpath(program.path() + QStringLiteral("/shortcut/default")));
    ASSERT_TRUE(WriteFileBytes(program.path() + QStringLiteral("/shortcut/default/shortCutKey.ini"),
                               shipped));
    mdlMain::SetProgramFolder(program.path());
}
