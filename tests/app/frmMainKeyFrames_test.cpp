// The key-frame editing inside the main window: the timeline's presses, keys and menu commands
// change the edited layer, record one step each, and the window's undo gives the layer back.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/TestApp.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/frmOption.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using namespace modelproject;
using Spans = std::vector<std::pair<int, int>>;

Spans spans(const clsLayer& layer) {
    Spans out;
    for (const auto& k : layer)
        out.emplace_back(k->StartFrame(), k->DispCount());
    return out;
}

// y inside the first row; x inside frame f with frame 1 shown first, 8 pixels a frame.
constexpr int RowY = 26 + 9;
int frameX(int f) {
    return (f - 1) * 8 + 3;
}

class frmMainKeyFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The text symbol has no glyphs gathered: no edit movie is written of it.
        window.Seams().canvas = std::make_shared<RecordingCanvas>();
        window.show();
        auto symbol = NewSymbol(SymbolType::Text);
        symbol->ID(1);
        window.Project().colSymbol().Add(symbol);
        symbol->Index(1);
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(symbol);
        AddKey(layer, 1, 4);
        AddKey(layer, 8, 3);
        AddKey(layer, 15, 2);
        window.ColEditLayer()->AddBefore(layer, 1);
        std::int32_t row = 1;
        std::int32_t key = 0;
        window.SetLayers(-1, row, key);
        window.AddUndoRedoData(1, QString());
        original = spans(*edited());
        layers = window.ColEditLayer()->Count();
    }

public:
    TimelineEditor& editor() { return window.Timeline().Editor(); }
    std::shared_ptr<clsLayer> edited() { return window.ColEditLayer()->Item(1); }
    void select(int from, int to) {
        window.SetSelFrame(0, from);
        window.SetSelFrame(1, to);
    }
    void trigger(const char* menu, const char* name) {
        for (QAction* a : window.PopupMenu(QString::fromUtf8(menu))->actions())
            if (a->objectName() == QLatin1String(name)) {
                a->setEnabled(true);
                a->trigger();
            }
    }

protected:
    QApplication& app = TestApp();
    ScriptedPrompt prompt;
    frmMain window;
    Spans original;
    std::int32_t layers = 0;
};

TEST_F(frmMainKeyFramesTest, EveryCommandIsOneStepThatUndoGivesBack) {
    struct Case {
        const char* name;
        std::function<void(frmMainKeyFramesTest&)> run;
        Spans after; // of the first row
    };
    const Case cases[] = {
        {"Ctrl press adds a key frame",
         [](frmMainKeyFramesTest& t) {
             QTest::mouseClick(&t.editor().picTimeLine(), Qt::LeftButton, Qt::ControlModifier,
                               QPoint(frameX(6), RowY));
         },
         {{1, 4}, {6, 1}, {8, 3}, {15, 2}}},
        {"Alt release deletes the selected frames",
         [](frmMainKeyFramesTest& t) {
             PictureBox& box = t.editor().picTimeLine();
             QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(frameX(5), RowY));
             QMouseEvent drag(QEvent::MouseMove, QPointF(frameX(7), RowY),
                              box.mapToGlobal(QPointF(frameX(7), RowY)), Qt::NoButton,
                              Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&box, &drag);
             QTest::mouseRelease(&box, Qt::LeftButton, Qt::AltModifier, QPoint(frameX(7), RowY));
         },
         {{1, 4}, {5, 3}, {12, 2}}},
        {"Delete key removes key frames",
         [](frmMainKeyFramesTest& t) {
             t.select(8, 20);
             QTest::keyClick(&t.editor().picTimeLine(), Qt::Key_Delete);
         },
         {{1, 4}}},
        {"copy and paste",
         [](frmMainKeyFramesTest& t) {
             t.select(8, 10);
             t.trigger("mnuTimeLine", "mnuCopyKeyFrames");
             t.select(30, 30);
             t.trigger("mnuTimeLine", "mnuPasteKeyFrames");
         },
         {{1, 4}, {8, 3}, {15, 2}, {30, 3}}},
        {"cut",
         [](frmMainKeyFramesTest& t) {
             t.select(8, 10);
             t.trigger("mnuTimeLine", "mnuCutKeyFrames");
         },
         {{1, 4}, {15, 2}}},
        {"copy and insert",
         [](frmMainKeyFramesTest& t) {
             t.select(15, 16);
             t.trigger("mnuTimeLine", "mnuCopyKeyFrames");
             t.select(2, 2);
             t.trigger("mnuTimeLine", "mnuInsertKeyFrames");
         },
         {{1, 1}, {2, 2}, {10, 3}, {17, 2}}},
        {"copy and overwrite",
         [](frmMainKeyFramesTest& t) {
             t.select(15, 16);
             t.trigger("mnuTimeLine", "mnuCopyKeyFrames");
             t.select(8, 8);
             t.trigger("mnuTimeLine", "mnuOverWriteKeyFrames");
         },
         {{1, 4}, {8, 2}, {15, 2}}},
        {"add key frame",
         [](frmMainKeyFramesTest& t) {
             t.select(12, 12);
             t.trigger("mnuTimeLine", "mnuAddKeyFrame");
         },
         {{1, 4}, {8, 3}, {12, 1}, {15, 2}}},
        {"shift right in every layer",
         [](frmMainKeyFramesTest& t) {
             t.select(3, 4);
             t.trigger("mnuTimeLine", "mnuShiftRightAll");
         },
         {{1, 6}, {10, 3}, {17, 2}}},
        {"shift left",
         [](frmMainKeyFramesTest& t) {
             t.select(3, 4);
             t.trigger("mnuTimeLine", "mnuShiftLeft");
         },
         {{1, 2}, {6, 3}, {13, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::int32_t row = 1;
        std::int32_t key = 1;
        window.SetLayers(-1, row, key);
        const std::int32_t steps = window.m_cUndoRedo()->TotalHistory();
        c.run(*this);
        EXPECT_EQ(spans(*edited()), c.after);
        EXPECT_EQ(window.m_cUndoRedo()->TotalHistory(), steps + 1);
        window.mnuUndoRedo_Click(0);
        EXPECT_EQ(spans(*edited()), original);
        EXPECT_EQ(window.EditLayer(), edited());
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(frmMainKeyFramesTest, LabelLayerInsertionIsUndone) {
    select(6, 6);
    for (QAction* a : window.PopupMenu(QStringLiteral("mnuDataTbl"))->actions())
        if (a->objectName() == QLatin1String("mnuAddFrameLabel")) {
            a->setEnabled(true);
            a->trigger();
        }
    ASSERT_EQ(window.ColEditLayer()->Count(), layers + 1);
    EXPECT_EQ(window.ColEditLayer()->Item(1)->SymbolData()->eType(), SymbolType::FrameLabel);
    EXPECT_EQ(spans(*window.ColEditLayer()->Item(1)), (Spans{{6, 1}}));
    window.mnuUndoRedo_Click(0);
    EXPECT_EQ(window.ColEditLayer()->Count(), layers);
    EXPECT_EQ(spans(*edited()), original);
}

TEST_F(frmMainKeyFramesTest, FrameBoxesShowTheSelectedKeyFrame) {
    auto* start = window.findChild<QLineEdit*>(QStringLiteral("txtSFrame"));
    auto* count = window.findChild<QLineEdit*>(QStringLiteral("txtFrameCnt"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(count, nullptr);
    QTest::mouseClick(&editor().picTimeLine(), Qt::LeftButton, {}, QPoint(frameX(9), RowY));
    EXPECT_EQ(edited()->SelectIndex(), 2);
    EXPECT_EQ(start->text(), QStringLiteral("8"));
    EXPECT_EQ(count->text(), QStringLiteral("3"));
    auto* label = window.findChild<QLabel*>(QStringLiteral("lblSelFrame"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("9[1]"));
}

// A start frame typed out of range is checked when another window takes over, not left as the
// value the box returns to: the range message comes then, the box shows the key frame's start
// again and leaving it later changes nothing, so the key frames stay in order.
TEST_F(frmMainKeyFramesTest, AnotherWindowTakingOverChecksTheTypedStartFrame) {
    auto* start = window.findChild<QLineEdit*>(QStringLiteral("txtSFrame"));
    ASSERT_NE(start, nullptr);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(&editor().picTimeLine(), Qt::LeftButton, {}, QPoint(frameX(9), RowY));
    ASSERT_EQ(edited()->SelectIndex(), 2);
    start->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), start);
    start->selectAll();
    // The key frame at 8 runs 3 frames; the next one starts at 15.
    QTest::keyClicks(start, QStringLiteral("20"));
    ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();

    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral(
                  "設定値は有効範囲を超えています。\n[5～12]の数値を入力してください。")});
    EXPECT_EQ(start->text(), QStringLiteral("8"));
    EXPECT_TRUE(QTest::qWaitForWindowActive(&window)) << "the window comes back";

    other.close();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QCoreApplication::processEvents();
    prompt.messages.clear();
    // Leaving the box.
    editor().picTimeLine().setFocus();
    QCoreApplication::processEvents();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(spans(*edited()), original);
}

// A start frame accepted and then typed again is checked again: the box takes the number box
// back from the count box it gave it to, with the range of the key frame's new place.
TEST_F(frmMainKeyFramesTest, AStartFrameTypedAgainAfterAnAcceptedOneIsChecked) {
    auto* start = window.findChild<QLineEdit*>(QStringLiteral("txtSFrame"));
    auto* count = window.findChild<QLineEdit*>(QStringLiteral("txtFrameCnt"));
    ASSERT_NE(start, nullptr);
    ASSERT_NE(count, nullptr);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(&editor().picTimeLine(), Qt::LeftButton, {}, QPoint(frameX(9), RowY));
    ASSERT_EQ(edited()->SelectIndex(), 2);
    const auto typeAndLeave = [&](const char* text) {
        start->setFocus(Qt::MouseFocusReason);
        start->selectAll();
        QTest::keyClicks(start, QString::fromLatin1(text));
        count->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
    };
    typeAndLeave("9");
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    const Spans moved{{1, 4}, {9, 3}, {15, 2}};
    EXPECT_EQ(spans(*edited()), moved);
    typeAndLeave("20");
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral(
                  "設定値は有効範囲を超えています。\n[5～12]の数値を入力してください。")});
    EXPECT_EQ(start->text(), QStringLiteral("9"));
    EXPECT_EQ(spans(*edited()), moved);
}

// On a real desktop (a window manager on a virtual X server) a start frame typed out of range
// is checked when another window of the program takes over: the range box comes at once and
// the window comes back. Another program taking over, or a modal dialog of the program, leaves
// the typed text alone; back in the window, leaving the box checks the text against the key
// frame's start, and the key frames stay as they were.
TEST_F(frmMainKeyFramesTest, InnerOnlyTheProgramsOwnWindowsCheckTheTypedStartFrame) {
    if (!virtualserver::Inner())
        GTEST_SKIP()
            << "runs under xvfb-run, started by SwitchesCheckTheTypedStartFrameInTheProgram";
    using namespace desktopwindows;
    constexpr int kWait = 10000;
    auto* start = window.findChild<QLineEdit*>(QStringLiteral("txtSFrame"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(Activate(Id(&window)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    QTest::mouseClick(&editor().picTimeLine(), Qt::LeftButton, {}, QPoint(frameX(9), RowY));
    ASSERT_EQ(edited()->SelectIndex(), 2);
    const std::uint64_t windowId = Id(&window);
    // The key frame at 8 runs 3 frames; the next one starts at 15.
    const QStringList rangeBox{
        QStringLiteral("設定値は有効範囲を超えています。\n[5～12]の数値を入力してください。")};
    const auto typeStartFrame = [&] {
        start->setFocus(Qt::MouseFocusReason);
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), start);
        start->selectAll();
        QTest::keyClicks(start, QStringLiteral("20"));
        ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    };
    // Lets the window's own handling of a switch run: what it posts runs before this returns.
    const auto settle = [] {
        bool ran = false;
        QTimer::singleShot(0, [&ran] { ran = true; });
        EXPECT_TRUE(QTest::qWaitFor([&ran] { return ran; }, kWait));
        QCoreApplication::processEvents();
    };

    // Another window of the program.
    typeStartFrame();
    QWidget own;
    own.setWindowTitle(QStringLiteral("own"));
    own.resize(200, 100);
    own.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&own));
    ASSERT_TRUE(Activate(Id(&own)));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompt.messages.empty(); }, kWait));
    EXPECT_EQ(prompt.Texts(), rangeBox);
    EXPECT_EQ(start->text(), QStringLiteral("8"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == windowId; }, kWait))
        << "the window comes back";
    own.close();
    prompt.messages.clear();

    // Another program.
    ASSERT_TRUE(Activate(windowId));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    typeStartFrame();
    QProcess other;
    other.start(QStringLiteral("xmessage"),
                {QStringLiteral("-name"), QStringLiteral("quillo-other-program"),
                 QStringLiteral("another program")});
    ASSERT_TRUE(other.waitForStarted());
    const auto otherId =
        run(QStringLiteral("xdotool"),
            {QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--classname"),
             QStringLiteral("quillo-other-program")});
    ASSERT_TRUE(otherId.has_value());
    const std::uint64_t otherWindow = otherId->split(u'\n').first().toULongLong();
    ASSERT_TRUE(Activate(otherWindow));
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeWindow(); }, kWait));
    settle();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(start->text(), QStringLiteral("20"));
    EXPECT_EQ(ActiveWindow(), otherWindow) << "the other program keeps the keyboard";

    // Back in the window, the box still holds the typed text; leaving it checks the text.
    ASSERT_TRUE(Activate(windowId));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), start);
    EXPECT_EQ(start->text(), QStringLiteral("20"));
    editor().picTimeLine().setFocus(Qt::MouseFocusReason);
    QCoreApplication::processEvents();
    EXPECT_EQ(prompt.Texts(), rangeBox);
    EXPECT_EQ(start->text(), QStringLiteral("8"));
    EXPECT_EQ(spans(*edited()), original);
    other.kill();
    other.waitForFinished();
    prompt.messages.clear();

    // A modal dialog of the program, chosen from the menu and closed with Escape: while it is up
    // nothing checks the box, and once it is gone the box keeps the typed text unchecked, to be
    // checked against the key frame's start when it is left by a click on another box. The
    // first key frame, tweened, runs up to the one at 8.
    auto* count = window.findChild<QLineEdit*>(QStringLiteral("txtFrameCnt"));
    ASSERT_NE(count, nullptr);
    edited()->Object(1)->blTween(true);
    ASSERT_TRUE(Click(&editor().picTimeLine(), QPoint(frameX(2), RowY)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return edited()->SelectIndex() == 1; }, kWait));
    ASSERT_EQ(start->text(), QStringLiteral("1"));
    const Spans shown = spans(*edited());
    ASSERT_EQ(shown, (Spans{{1, 7}, {8, 3}, {15, 2}}));
    ASSERT_TRUE(Click(start));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == start; }, kWait));
    ASSERT_TRUE(Keys({QStringLiteral("ctrl+a")}));
    ASSERT_TRUE(Type(QStringLiteral("20")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return start->text() == QLatin1String("20"); }, kWait));
    // The dialog runs its own event loop: it is closed from within, once it has the keyboard.
    bool optionShown = false;
    QTimer escape;
    escape.setInterval(20);
    QObject::connect(&escape, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || ActiveWindow() != Id(dialog))
            return;
        escape.stop();
        optionShown = dynamic_cast<frmOption*>(dialog) != nullptr;
        EXPECT_TRUE(Keys({QStringLiteral("Escape")}));
    });
    escape.start();
    QAction* option = window.MenuItem(QStringLiteral("mnuOption"));
    ASSERT_NE(option, nullptr);
    QMenuBar* bar = window.menuBar();
    QMenu* tools = nullptr;
    for (QAction* item : bar->actions())
        if (item->menu() && item->menu()->actions().contains(option))
            tools = item->menu();
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(Click(bar, bar->actionGeometry(tools->menuAction()).center()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == tools; }, kWait));
    ASSERT_TRUE(Click(tools, tools->actionGeometry(option).center()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return optionShown; }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([] { return !QApplication::activeModalWidget(); }, kWait));
    ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == windowId; }, kWait));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    settle();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(QApplication::focusWidget(), start);
    EXPECT_EQ(start->text(), QStringLiteral("20"));
    ASSERT_TRUE(Click(count));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !prompt.messages.empty(); }, kWait));
    settle();
    EXPECT_EQ(prompt.Texts(),
              QStringList{QStringLiteral(
                  "設定値は有効範囲を超えています。\n[1～7]の数値を入力してください。")});
    EXPECT_EQ(start->text(), QStringLiteral("1"));
    EXPECT_EQ(spans(*edited()), shown);
}

TEST(frmMainKeyFramesSwitches, SwitchesCheckTheTypedStartFrameInTheProgram) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral(
            "frmMainKeyFramesTest.InnerOnlyTheProgramsOwnWindowsCheckTheTypedStartFrame"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
