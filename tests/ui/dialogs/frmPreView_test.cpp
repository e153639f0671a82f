/*
 * Drives the preview window against a ScriptedPlayer that the fixture installs, with a ten-frame
 * preview movie and a one-frame movie. Each test loads a movie and moves the scripted player with
 * Advance, Stop or Send. It calls the window's timer handler by hand through tick(), then checks
 * the window size, the play button caption, the frame slider and the frame label. Teardown
 * destroys the window before it clears the player factory and the trace buffer, so none of them
 * carries into the next test.
 */
#include "tests/support/PaintCounter.h"
#include "tests/ui/dialogs/ScriptedPlayer.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmTrace.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/clsCmdPictureBox.h"

#include <QLabel>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// SetUp scripts this path with ten frames, so once it loads its slider runs from 0 to 9.
const QString kMovie = QStringLiteral("/tmp/preview/_preview.swf");
// Play button caption while the movie plays; kStanding is the caption once it stops or fails to
// load.
const QString kPlaying = QStringLiteral("□");
const QString kStanding = QStringLiteral("▼");

class PreviewWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testApplication();
        // Install fills the player pointer, and each listed path loads with that many frames; an
        // unlisted path, such as the missing one below, does not load.
        ScriptedPlayer::Install(&player, {{kMovie, 10}, {QStringLiteral("/tmp/one.swf"), 1}});
        window = std::make_unique<frmPreView>();
    }
    void TearDown() override {
        window.reset();
        InstallPlayerFactory({});
        mdlMain::TraceBuffer().Clear();
    }
    // Calls the timer handler directly, so tests step the window without waiting on its 20 ms
    // timer.
    void tick() { window->Timer1_Timer(); }

    ScriptedPlayer* player = nullptr;
    std::unique_ptr<frmPreView> window;
};

// One window size: the movie size set, then the expected client size, movie left edge and slider
// width.
struct SizeCase {
    std::int32_t width, height;    // pixels asked for
    int clientWidth, clientHeight; // pixels
    int movieLeft;                 // pixels
    int sliderWidth;               // pixels
};

TEST_F(PreviewWindowTest, SizesTheWindowAroundTheMovieAndTheControlRow) {
    const SizeCase cases[] = {
        {550, 400, 550, 425, 0, 458}, {121, 100, 121, 125, 0, 29}, // exactly the least width
        {120, 100, 121, 125, 0, 29}, // 7 twips each side: less than a pixel
        {50, 20, 121, 45, 35, 29},   // narrower than the control row: centred
        {0, 0, 121, 25, 60, 29},
    };
    for (const SizeCase& c : cases) {
        window->CanvasWidth(c.width);
        window->CanvasHeight(c.height);
        QWidget* movie = window->ShockwaveFlash1.view;
        EXPECT_EQ(window->size(), QSize(c.clientWidth, c.clientHeight)) << c.width;
        // The movie sits below the 25-pixel control row and is centred when it is narrower than
        // the 121-pixel least width: (121 - 50) / 2 gives 35, with the half pixel dropped.
        EXPECT_EQ(movie->geometry(), QRect(c.movieLeft, 25, c.width, c.height)) << c.width;
        // The slider starts at x 92 and runs to the right edge: 550 - 92 = 458, and 121 - 92 = 29
        // at the least width.
        EXPECT_EQ(window->hscFrame->geometry(), QRect(92, 0, c.sliderWidth, 25)) << c.width;
    }
}

TEST_F(PreviewWindowTest, LoadsThroughWindowAndStartsPlaying) {
    window->LoadSwf(kMovie);
    // The scripted player records a Window entry before the path, so this also checks the order of
    // the two.
    EXPECT_EQ(player->loads, (QStringList{QStringLiteral("Window"), kMovie}));
    EXPECT_EQ(player->Quality(), 1);
    // Slider frames count from zero: ten frames give a maximum of 9.
    EXPECT_EQ(window->hscFrame->maximum(), 9);
    EXPECT_EQ(window->m_CmdPlay->Caption(), kPlaying);
    EXPECT_EQ(window->Timer1.interval(), 20);
    EXPECT_TRUE(window->Timer1.isActive());
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("プレビュー"));

    window->LoadSwf(QStringLiteral("/tmp/one.swf"));
    EXPECT_EQ(window->hscFrame->minimum(), 0);
    EXPECT_EQ(window->hscFrame->maximum(), 0);
}

TEST_F(PreviewWindowTest, AMovieThatDidNotLoadHoldsTheSliderAtZero) {
    window->LoadSwf(QStringLiteral("/tmp/missing.swf"));
    EXPECT_EQ(window->hscFrame->minimum(), 0);
    EXPECT_EQ(window->hscFrame->maximum(), 0);
    EXPECT_EQ(window->m_CmdPlay->Caption(), kStanding);
    tick();
    // A failed load labels frame 0, while a loaded movie's label counts from 1.
    EXPECT_EQ(window->lblFrameNum->text(), QStringLiteral("0"));
}

TEST_F(PreviewWindowTest, TheTimerFollowsThePlayingFrameAndTheSliderOnlyLabelsMeanwhile) {
    window->LoadSwf(kMovie);
    player->Advance(4);
    tick();
    EXPECT_EQ(window->hscFrame->value(), 4);
    EXPECT_EQ(window->lblFrameNum->text(), QStringLiteral("5"));

    window->hscFrame->setValue(7); // dragged while playing
    // While the movie plays, the slider only relabels; the player keeps its frame, and the next
    // tick pulls the slider back to it.
    EXPECT_EQ(window->lblFrameNum->text(), QStringLiteral("8"));
    EXPECT_EQ(player->FrameNum(), 4);
    tick();
    EXPECT_EQ(window->hscFrame->value(), 4);
}

TEST_F(PreviewWindowTest, StoppingPutsTheSliderOnTheFrameAndTheSliderThenShowsFrames) {
    window->LoadSwf(kMovie);
    player->Advance(6);
    // Clicking while playing stops the player and puts the slider on the frame it stopped at.
    emit window->m_CmdPlay->Click();
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_EQ(window->hscFrame->value(), 6);
    EXPECT_EQ(window->m_CmdPlay->Caption(), kStanding);

    window->hscFrame->setValue(2);
    // Once stopped, the slider seeks the player to its value.
    EXPECT_EQ(player->FrameNum(), 2);
    EXPECT_EQ(window->lblFrameNum->text(), QStringLiteral("3"));

    emit window->m_CmdPlay->Click();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(window->m_CmdPlay->Caption(), kPlaying);
}

TEST_F(PreviewWindowTest, APlayerWithoutACurrentFrameKeepsLabelAndSliderAsLoaded) {
    player->noCurrentFrame = true;
    window->LoadSwf(kMovie);
    tick();
    EXPECT_EQ(window->lblFrameNum->text(), QStringLiteral("1"));
    EXPECT_FALSE(window->hscFrame->isEnabled());
    EXPECT_EQ(window->hscFrame->maximum(), 9);
}

// A player that loads in the background tells the frame once the movie runs.
TEST_F(PreviewWindowTest, TheSliderWakesWhenThePlayerFirstTellsItsFrame) {
    player->noCurrentFrame = true;
    window->LoadSwf(kMovie);
    tick();
    EXPECT_FALSE(window->hscFrame->isEnabled());
    player->noCurrentFrame = false;
    player->Advance(3);
    tick();
    EXPECT_TRUE(window->hscFrame->isEnabled());
    EXPECT_EQ(window->hscFrame->value(), 3);
    EXPECT_EQ(window->lblFrameNum->text(), QStringLiteral("4"));
}

// Each tick asks the player; the button is drawn again only when its caption changes.
TEST_F(PreviewWindowTest, TicksRedrawThePlayButtonOnlyWhenItsCaptionChanges) {
    window->LoadSwf(kMovie);
    window->show();
    QCoreApplication::processEvents();
    // Counting starts here, so paints from showing the window are left out.
    PaintCounter button(*window->picCmdPlay);
    for (int i = 0; i < 50; ++i) {
        tick();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(button.paints, 0);
    player->Stop();
    for (int i = 0; i < 50; ++i) {
        tick();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(window->m_CmdPlay->Caption(), kStanding);
    // The switch to the stopped caption may cost at most one paint across the fifty ticks.
    EXPECT_LE(button.paints, 1);
}

TEST_F(PreviewWindowTest, OnlyTheExactTraceCommandReachesTheTraceLog) {
    window->LoadSwf(kMovie);
    // Cleared after loading, so only what the Send calls add is counted.
    mdlMain::TraceBuffer().Clear();
    player->Send(QStringLiteral("velmoratrace"), QStringLiteral("lower"));
    player->Send(QStringLiteral("VELMORATRACE"), QStringLiteral("upper"));
    player->Send(QStringLiteral("blEnd"), QStringLiteral("true"));
    // Other letter cases of the trace command, and other commands, leave the log empty.
    EXPECT_EQ(mdlMain::TraceBuffer().Length(), 0);
    player->Send(QStringLiteral("VelmoraTrace"), QStringLiteral("x=1"));
    EXPECT_EQ(mdlMain::TraceBuffer().Text(), QStringLiteral("x=1\n"));
}

} // namespace
