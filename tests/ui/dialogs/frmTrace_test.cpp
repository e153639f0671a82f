/*
 * Tests the trace window against the trace buffer in mdlMain. Text appended while the window is
 * closed appears when it opens, and later appends reach both the window and the buffer. Clear
 * empties both, and ShowTrace on an open window keeps that same window. The buffer outlives each
 * window, so the fixture clears it before and after every test and deletes any loaded window.
 */
#include "tests/ui/dialogs/ScriptedPlayer.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmTrace.h"
#include "ui/widgets/clsCmdPictureBox.h"

#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace {

class TraceWindow : public ::testing::Test {
protected:
    void SetUp() override { mdlMain::TraceBuffer().Clear(); }
    void TearDown() override {
        // Deleting the loaded window before clearing keeps a window from one test reaching the
        // next.
        delete frmTrace::Loaded();
        mdlMain::TraceBuffer().Clear();
    }
};

TEST_F(TraceWindow, ShowsTheLogSentWhileClosedAndAddsNewLinesAtTheEnd) {
    testApplication();
    mdlMain::AppendTrace(QStringLiteral("before"));
    EXPECT_FALSE(mdlMain::IsFormLoaded<frmTrace>());
    frmTrace::ShowTrace(nullptr);
    frmTrace* window = frmTrace::Loaded();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("トレース"));
    EXPECT_EQ(window->txtTrace->toPlainText(), QStringLiteral("before\n"));
    mdlMain::AppendTrace(QStringLiteral("after"));
    EXPECT_EQ(window->txtTrace->toPlainText(), QStringLiteral("before\nafter\n"));
    EXPECT_EQ(mdlMain::TraceBuffer().Text(), QStringLiteral("before\nafter\n"));

    // The command while the window is open changes nothing.
    frmTrace::ShowTrace(nullptr);
    EXPECT_EQ(frmTrace::Loaded(), window);
}

TEST_F(TraceWindow, ClearEmptiesTheLogForGood) {
    testApplication();
    mdlMain::AppendTrace(QStringLiteral("one"));
    frmTrace::ShowTrace(nullptr);
    frmTrace* window = frmTrace::Loaded();
    // Clearing must empty the buffer too, not just the text box, as the reopened window below
    // shows only later text.
    emit window->m_CmdClear->Click();
    EXPECT_TRUE(window->txtTrace->toPlainText().isEmpty());
    EXPECT_EQ(mdlMain::TraceBuffer().Length(), 0);

    window->close();
    // Closing unloads the window, so the next ShowTrace builds a new one from the buffer.
    EXPECT_FALSE(mdlMain::IsFormLoaded<frmTrace>());
    mdlMain::AppendTrace(QStringLiteral("closed"));
    frmTrace::ShowTrace(nullptr);
    EXPECT_EQ(frmTrace::Loaded()->txtTrace->toPlainText(), QStringLiteral("closed\n"));
}

TEST_F(TraceWindow, TheBoxFillsTheClientBelowTheButton) {
    testApplication();
    frmTrace::ShowTrace(nullptr);
    frmTrace* window = frmTrace::Loaded();
    window->resize(400, 300);
    // The clear button takes the top 23 pixels, and the text box fills the rest: 300 - 23 = 277
    // high.
    EXPECT_EQ(window->txtTrace->geometry(), QRect(0, 23, 400, 277));
}

} // namespace
