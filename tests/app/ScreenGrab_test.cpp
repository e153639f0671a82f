// The main window on a real X server (a virtual one): what the screen shows in the window's
// area is what the window drew, at its stored size, at the smallest size and maximised. The test
// runs itself again under xvfb-run; the screen grabs are kept in the build folder
// (window-grab.png, window-grab-least.png, window-grab-maximised.png).
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "tests/app/TestApp.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

const QString kGrab = QStringLiteral(QUILLO_BUILD_DIR "/window-grab.png");
const QString kGrabSmall = QStringLiteral(QUILLO_BUILD_DIR "/window-grab-least.png");
const QString kGrabMaximised = QStringLiteral(QUILLO_BUILD_DIR "/window-grab-maximised.png");

// Runs in the process under the virtual X server only.
TEST(ScreenGrab, InnerWindowAreaMatchesWhatTheWindowDrew) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by WindowUnderVirtualServer";
    TestApp();
    QTemporaryDir user;
    QTemporaryDir dir;
    mdlMain::SetUserFileFolder(user.path());
    ScriptedPrompt prompt;
    const QString project = dir.filePath(QStringLiteral("v0_6_4.jxv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES "/projects/v0_6_4.jxv"), project));
    frmMain window;
    window.Load();
    window.strCommandLine = project;
    window.move(40, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    window.activateWindow();
    QTest::qWait(800);
    ASSERT_FALSE(window.Project().ProjectPath().isEmpty()) << "opened on the first activation";

    // What the screen shows in the window's area against what the window drew, kept as a PNG.
    // A busy machine may still be drawing a pane (the canvas's movie comes a little later):
    // the two are compared again, a bounded number of times, until the screen caught up.
    const auto matches = [&window](const QString& png) {
        qint64 differ = 0;
        qint64 limit = 0;
        qint64 pixels = 0;
        for (int attempt = 0; attempt < 40; ++attempt) {
            if (attempt > 0)
                QTest::qWait(250);
            const QImage drawn = window.grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QImage screen =
                window.screen()->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
            ASSERT_TRUE(screen.save(png));
            const QPoint origin = window.mapToGlobal(QPoint(0, 0));
            const QImage area = screen.copy(QRect(origin, drawn.size()));
            ASSERT_EQ(area.size(), drawn.size());
            differ = 0;
            for (int y = 0; y < drawn.height(); ++y)
                for (int x = 0; x < drawn.width(); ++x)
                    if (area.pixel(x, y) != drawn.pixel(x, y))
                        ++differ;
            pixels = qint64(drawn.width()) * drawn.height();
            // A caret or a tip may blink in between; the rest is the same, pixel for pixel.
            limit = pixels / 200;
            if (differ <= limit)
                break;
        }
        EXPECT_LE(differ, limit) << differ << " of " << pixels << " pixels differ in "
                                 << png.toStdString();
    };
    matches(kGrab);

    // The smallest window: asked for less, it keeps its least size.
    const QSize least = window.minimumSize();
    ASSERT_FALSE(least.isEmpty());
    window.resize(320, 240);
    QTest::qWait(500);
    EXPECT_EQ(window.size(), least);
    matches(kGrabSmall);

    // Maximised; without a window manager the window takes the screen's area itself.
    window.showMaximized();
    QTest::qWait(500);
    const QRect area = window.screen()->availableGeometry();
    if (window.geometry() != area) {
        window.setGeometry(area);
        QTest::qWait(500);
    }
    ASSERT_TRUE(window.updatesEnabled());
    matches(kGrabMaximised);
    window.close();
    mdlMain::SetUserFileFolder(QString());
}

TEST(ScreenGrab, WindowUnderVirtualServer) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    for (const QString& png : {kGrab, kGrabSmall, kGrabMaximised})
        QFile::remove(png);
    virtualserver::RunInner(QStringLiteral("ScreenGrab.InnerWindowAreaMatchesWhatTheWindowDrew"));
    if (IsSkipped() || HasFatalFailure())
        return;
    for (const QString& png : {kGrab, kGrabSmall, kGrabMaximised})
        EXPECT_TRUE(QFile::exists(png)) << png.toStdString();
}

} // namespace
