// The folder of the canvas's edit movie: the project's while it has a path and the option is on,
// else the run's own; the movie written elsewhere before is deleted.
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/main/CanvasServicesStandIn.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/canvas/MainCanvas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString withSeparator(const QString& folder) {
    return QDir::toNativeSeparators(folder + u'/');
}

TEST(MainCanvasFolder, ProjectFolderOnlyWithAPathAndTheOptionOn) {
    testApplication();
    ScriptedPrompt prompt;
    QTemporaryDir settings, run, project;
    mdlMain::SetUserFileFolder(settings.path());
    CanvasServicesStandIn services;
    services.Preview = run.path();
    MainCanvas canvas({}, std::make_shared<EditState>(), services);
    canvas.SetCanvasSize(40, 30);
    const QString inProject = QDir(project.path()).filePath(QStringLiteral("p.jxv"));
    struct Case {
        const char* name;
        bool hasPath;
        const char* ini;
        QString folder;
    };
    const Case cases[] = {
        {"no path", false, "", withSeparator(run.path())},
        {"a path, option on by default", true, "", withSeparator(project.path())},
        {"a path, option off", true, "[Setting]\r\nflgPrevPrjPath=0\r\n",
         withSeparator(run.path())},
        {"a path, option on", true, "[Setting]\r\nflgPrevPrjPath=1\r\n",
         withSeparator(project.path())},
    };
    QString previous;
    for (const Case& c : cases) {
        QFile ini(QDir(settings.path()).filePath(QStringLiteral("app.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ini.write(c.ini);
        ini.close();
        services.Project = c.hasPath ? StoredPath::FromNative(inProject) : QString();
        EXPECT_EQ(canvas.GetEditSwfFolder(), c.folder) << c.name;
        canvas.ShowEditSWFBitmap(0);
        const QString written = c.folder + QStringLiteral("_edit.swf");
        EXPECT_EQ(services.path, written) << c.name;
        EXPECT_TRUE(QFileInfo::exists(written)) << c.name;
        // The movie written into the other folder is gone; one in the same place is rewritten.
        if (!previous.isEmpty() && previous != written) {
            EXPECT_FALSE(QFileInfo::exists(previous)) << c.name;
        }
        previous = written;
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    mdlMain::SetUserFileFolder(QString());
}

} // namespace
