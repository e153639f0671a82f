#include "core/ProgramFolder.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/ScriptedPlayer.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/WindowPlacementOf.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmTrace.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <vector>

namespace {

// The trace window keeps its rectangle, the preview window its place (its size follows the
// movie), each in its own section, from closing to the next opening.
TEST(ShellWindowPlacements, TraceAndPreviewReopenWhereTheyClosed) {
    testApplication();
    TempDir user;
    mdlMain::SetUserFileFolder(user.path());
    frmTrace::ShowTrace(nullptr);
    frmTrace::Loaded()->setGeometry(110, 120, 400, 300);
    frmTrace::Loaded()->close();
    frmTrace::ShowTrace(nullptr);
    EXPECT_EQ(frmTrace::Loaded()->geometry(), QRect(110, 120, 400, 300));
    delete frmTrace::Loaded();

    ScriptedPlayer* player = nullptr;
    ScriptedPlayer::Install(&player, {});
    QSize size;
    {
        frmPreView preview;
        preview.move(70, 80);
        size = preview.size();
    }
    {
        frmPreView again;
        EXPECT_EQ(again.pos(), QPoint(70, 80));
        EXPECT_EQ(again.size(), size);
    }
    InstallPlayerFactory({});
    mdlMain::SetUserFileFolder({});
}

// Opened the first time, the trace window's frame, its title bar included, stands at the
// screen's available corner, and its placement keeps the frame's corner.
TEST(ShellWindowPlacements, TheTraceWindowFirstOpensWithItsFrameOnTheScreen) {
    testApplication();
    TempDir user;
    mdlMain::SetUserFileFolder(user.path());
    frmTrace::ShowTrace(nullptr);
    const QRect frame = frmTrace::Loaded()->frameGeometry();
    EXPECT_EQ(frame.topLeft(), QGuiApplication::primaryScreen()->availableGeometry().topLeft());
    frmTrace::Loaded()->close();
    const mdlMain::WindowPlacement stored =
        mdlMain::LoadWindowPlacement(QStringLiteral("Trace"), {}, 1 << 20, 1 << 20);
    EXPECT_EQ(QPoint(stored.left, stored.top), frame.topLeft());
    mdlMain::SetUserFileFolder({});
}

TEST(PlaceOnScreens, KeepsVisibleRectanglesAndBringsBackLostOnes) {
    const QList<QRect> screens = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};
    const QSize fallback(1024, 768);
    struct Case {
        QRect stored;
        QRect placed;
    };
    const std::vector<Case> cases = {
        {QRect(100, 100, 800, 600), QRect(100, 100, 800, 600)},     // on the first screen
        {QRect(2000, 50, 800, 600), QRect(2000, 50, 800, 600)},     // on the second screen
        {QRect(-700, -500, 800, 600), QRect(-700, -500, 800, 600)}, // partly visible
        {QRect(5000, 5000, 800, 600), QRect(0, 0, 800, 600)},       // off every screen
        {QRect(-5000, 200, 800, 600), QRect(0, 0, 800, 600)},
        {QRect(100, 100, 0, 0), QRect(100, 100, 1024, 768)},    // no size
        {QRect(100, 100, 800, 20), QRect(100, 100, 1024, 768)}, // too low to use
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacementOf::PlaceOnScreens(c.stored, screens, fallback), c.placed)
            << c.stored.x();
    EXPECT_EQ(WindowPlacementOf::PlaceOnScreens(QRect(5, 5, 0, 0), {}, fallback),
              QRect(5, 5, 1024, 768));
}

} // namespace
