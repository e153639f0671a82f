#include "core/ProgramFolder.h"
#include "tests/support/TempDir.h"
#include "tests/support/WhenShown.h"
#include "tests/ui/dialogs/ScriptedPlayer.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/ShellWindows.h"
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

TEST(CentredOn, CentresOnTheOpenerAndKeepsWithinTheArea) {
    const QRect area(0, 0, 1920, 1040);
    struct Case {
        const char* name;
        QRect opener;
        QSize size;
        QPoint corner;
    };
    const std::vector<Case> cases = {
        {"middle", QRect(400, 200, 1000, 700), QSize(600, 400), QPoint(600, 350)},
        {"opener at the top-left corner", QRect(0, 0, 300, 200), QSize(600, 400), QPoint(0, 0)},
        {"opener past the bottom-right", QRect(1700, 900, 800, 600), QSize(600, 400),
         QPoint(1320, 640)},
        {"wider than the area", QRect(400, 200, 1000, 700), QSize(2500, 400), QPoint(0, 350)},
        {"taller than the area", QRect(400, 200, 1000, 700), QSize(600, 1500), QPoint(600, 0)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacementOf::CentredOn(c.opener, c.size, area),
                  QRect(c.corner, c.size))
            << c.name;
    // A second screen to the left, above the first.
    EXPECT_EQ(WindowPlacementOf::CentredOn(QRect(-1000, -800, 200, 100), QSize(300, 200),
                                           QRect(-1280, -1024, 1280, 1024)),
              QRect(-1049, -849, 300, 200));
}

// The dialogs' previews open centred on the dialog that opened them, their frames on the screen,
// whatever size the movie gives them, until a place of their own is stored.
TEST(ShellWindowPlacements, ModalPreviewsOpenCentredOnTheirOpenerWithinTheScreen) {
    testApplication();
    ScriptedPlayer* player = nullptr;
    const QString movie = QStringLiteral("/previews/EffectPrev.swf");
    ScriptedPlayer::Install(&player, {{movie, 5}});
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        QRect owner;
        QSize movie;
        bool moved; // by the screen's edge
    };
    const std::vector<Case> cases = {
        {"owner in the middle", QRect(area.center() - QPoint(200, 150), QSize(400, 300)),
         QSize(160, 90), false},
        {"owner at the bottom-right corner",
         QRect(area.bottomRight() - QPoint(150, 100), QSize(400, 300)), QSize(200, 150), true},
        {"movie larger than the owner", QRect(area.topLeft() + QPoint(80, 80), QSize(200, 150)),
         QSize(320, 240), false},
    };
    const auto near = [](QPoint a, QPoint b) {
        return std::abs(a.x() - b.x()) <= 2 && std::abs(a.y() - b.y()) <= 2;
    };
    for (const Case& c : cases) {
        // Nothing stored: each preview saves its place as it closes.
        TempDir user;
        mdlMain::SetUserFileFolder(user.path());
        QWidget owner;
        owner.setGeometry(c.owner);
        owner.show();
        QRect shown;
        WhenShown<frmPreView>([&](frmPreView& preview) { shown = preview.frameGeometry(); });
        ShellWindows::PlayModalPreView(&owner, movie, c.movie);
        ASSERT_TRUE(shown.isValid()) << c.name;
        EXPECT_TRUE(area.contains(shown)) << c.name;
        EXPECT_EQ(near(shown.center(), owner.frameGeometry().center()), !c.moved) << c.name;
        // Moved only as far as the screen asks.
        EXPECT_TRUE(near(shown.topLeft(),
                         WindowPlacementOf::CentredOn(owner.frameGeometry(), shown.size(), area)
                             .topLeft()))
            << c.name;
    }
    InstallPlayerFactory({});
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
