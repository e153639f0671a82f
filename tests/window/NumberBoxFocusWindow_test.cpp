// Number boxes on a real X server (a virtual one; the mouse and the keyboard worked through it, as
// a user works them), in the program's own application object: a box whose value failed to be
// applied takes, checks and applies what is typed next.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/vb/VbError.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/window/ProgramApp.h"
#include "ui/main/TimelineEditor.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using namespace desktopwindows;
using namespace modelproject;

// The longest wait for the program to act on what the server sent it.
constexpr int kWait = 10000;

bool waitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, kWait);
}

QString rangeBox(const char* range) {
    return QStringLiteral("設定値は有効範囲を超えています。\n[%1]の数値を入力してください。")
        .arg(QString::fromUtf8(range));
}

// A canvas whose next full redraw fails once it is told to.
struct FailingCanvas : RecordingCanvas {
    bool fail = false;
    void ShowEditSWFBitmap(std::int32_t) override {
        if (std::exchange(fail, false))
            throw vb::VbError::standard(vb::err::OutOfMemory, QStringLiteral("frmMain"));
    }
};

// The main window over a canvas that draws nothing (and fails on request), with a text layer of
// key frames at 1 (4 frames), 8 (3) and 15 (2).
class NumberBoxFocusWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallServicesOnce();
        window.Seams().canvas = canvas;
        window.show();
        window.ColEditLayer()->Clear();
        const auto text = AddLayer(*window.ColEditLayer(), SymbolType::Text);
        AddKey(text, 1, 4);
        AddKey(text, 8, 3);
        AddKey(text, 15, 2);
        select(1, 1);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    void select(std::int32_t row, std::int32_t key) {
        window.SetLayers(-1, row, key);
        window.AddUndoRedoData(0, QString());
    }
    std::shared_ptr<clsLayer> row(std::int32_t r) { return window.ColEditLayer()->Item(r); }
    QLineEdit* frameBox(const char* name) {
        return window.findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    // Lets the window's own handling of what came run: what it posts runs before this returns.
    static void settle() {
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        EXPECT_TRUE(waitFor([&ran] { return ran; }));
        QCoreApplication::processEvents();
    }
    // Clicks a box, selects its text and types `text` over it.
    static void typeInto(QLineEdit* box, const QString& text) {
        ASSERT_TRUE(Click(box));
        ASSERT_TRUE(waitFor([box] { return box->hasFocus(); }));
        ASSERT_TRUE(Keys({QStringLiteral("ctrl+a")}));
        ASSERT_TRUE(Type(text));
        ASSERT_TRUE(waitFor([box, text] { return box->text() == text; }));
    }

    QuilloApplication& app = ProgramApp();
    OwnDataHome data;
    ScriptedPrompt prompt;
    std::shared_ptr<FailingCanvas> canvas = std::make_shared<FailingCanvas>();
    frmMain window;
};

// A value whose commit fails shows the error box; the box then takes, checks and applies what is
// typed next, as before.
TEST_F(NumberBoxFocusWindowTest, InnerABoxTakesTheValuesTypedAfterAFailedOne) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by NumberBoxFocusWindow.AfterAFailure";
    QLineEdit* start = frameBox("txtSFrame");
    QLineEdit* count = frameBox("txtFrameCnt");
    ASSERT_NE(start, nullptr);
    ASSERT_NE(count, nullptr);
    // The last key frame, at 15: it may start from 11 on, after the one at 8.
    select(1, 3);
    ASSERT_EQ(start->text(), QStringLiteral("15"));
    const auto key = row(1)->Object(3);

    // Committed as the box is left for the count box, which takes the shared number box.
    typeInto(start, QStringLiteral("20"));
    canvas->fail = true;
    ASSERT_TRUE(Click(count));
    ASSERT_TRUE(waitFor([&] { return !prompt.messages.empty(); }));
    settle();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(
        QStringLiteral("frmMain\nErr Number：7\nメモリが不足しています。\n")))
        << prompt.messages[0].text.toStdString();
    EXPECT_FALSE(canvas->fail);
    prompt.messages.clear();

    typeInto(start, QStringLiteral("23"));
    ASSERT_TRUE(Keys({QStringLiteral("Tab")}));
    EXPECT_TRUE(waitFor([&] { return key->StartFrame() == 23; })) << "the value is applied";
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();

    typeInto(start, QStringLiteral("5"));
    ASSERT_TRUE(Keys({QStringLiteral("Tab")}));
    EXPECT_TRUE(waitFor([&] { return !prompt.messages.empty(); })) << "the value is checked";
    settle();
    EXPECT_EQ(prompt.Texts(), QStringList{rangeBox("11～32767")});
    EXPECT_EQ(start->text(), QStringLiteral("23"));
    EXPECT_EQ(key->StartFrame(), 23);
}

TEST(NumberBoxFocusWindow, AfterAFailure) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("NumberBoxFocusWindowTest.InnerABoxTakesTheValuesTypedAfterAFailedOne"));
}

} // namespace
