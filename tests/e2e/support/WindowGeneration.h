#pragma once
// Saving and generating through the main window's File menu, the file dialogs answered by the
// scripted prompt.
#include "app/frmMain.h"
#include "tests/support/ScriptedPrompt.h"

#include <QAction>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace e2e {

// Saves the window's project as `project`, then generates it into `movie` (a movie left there
// by an earlier run removed first). A failed save fails the test and generates nothing.
inline void SaveAndGenerate(frmMain& window, ScriptedPrompt& prompt, const QString& project,
                            const QString& movie) {
    prompt.QueueFiles({project});
    window.MenuItem(QStringLiteral("mnuSaveNew"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(project)) << prompt.Texts().join(u'|').toStdString();
    QFile::remove(movie);
    prompt.QueueFiles({movie});
    window.MenuItem(QStringLiteral("mnuAuthoring"))->trigger();
}

} // namespace e2e
