/*
 * Checks the tool tip window that mToolTips::CreateToolTipWindow builds: its style and colors for
 * each common controls version, the notifications its owner receives when a tip shows and pops,
 * and the user actions that end a tip. A tip is raised by sending a ToolTip help event straight to
 * the tool. The shown label is reached through Tip(), which is null while no tip is up.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/clsSubClass.h"
#include "ui/widgets/mToolTips.h"

#include <QDialog>
#include <QHelpEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

class ToolTips : public ::testing::Test, WithApplication {
protected:
    QWidget owner;
};

TEST_F(ToolTips, LookFollowsTheCommonControlsVersion) {
    const QColor fallback = QGuiApplication::palette().color(QPalette::ToolTipBase);
    // Each case gives a version, whether balloons are expected and the expected back color. 6.0
    // and 5.80 get balloons. 4.71 keeps the plain style but still takes the fixed color, and 4.0
    // falls back to the palette's tool tip base.
    const struct {
        int major, minor;
        bool balloon;
        QColor back;
    } cases[] = {
        {6, 0, true, QColor(56, 112, 168)},
        {5, 80, true, QColor(56, 112, 168)},
        {4, 71, false, QColor(56, 112, 168)},
        {4, 0, false, fallback},
    };
    for (const auto& c : cases) {
        // Whatever the version, the tips must be parented to owner, use the always-tip style and
        // cap tip width at 1000. Each window is deleted before the next case.
        ToolTipWindow* tips = mToolTips::CreateToolTipWindow(&owner, c.major, c.minor);
        EXPECT_EQ(tips->parent(), &owner);
        EXPECT_EQ(bool(tips->Style() & ToolTipWindow::TTS_BALLOON), c.balloon) << c.major;
        EXPECT_TRUE(tips->Style() & ToolTipWindow::TTS_ALWAYSTIP);
        EXPECT_EQ(tips->MaxTipWidth(), 1000);
        EXPECT_EQ(tips->TipBkColor(), c.back) << c.major << "." << c.minor;
        delete tips;
    }
    // Called without a version, the factory's own default must give balloons with white text.
    ToolTipWindow* current = mToolTips::CreateToolTipWindow(&owner);
    EXPECT_TRUE(current->Style() & ToolTipWindow::TTS_BALLOON);
    EXPECT_EQ(current->TipTextColor(), QColor(255, 255, 255));
}

TEST_F(ToolTips, ShowingAndHidingATipNotifiesTheOwner) {
    QWidget* tool = new QWidget(&owner);
    ToolTipWindow* tips = mToolTips::CreateToolTipWindow(&owner);
    tips->AddTool(tool, QStringLiteral("SWF 8\nfilters"), 8);
    clsSubClass sub;
    // Subclassing routes owner's window messages through the WndProc signal, which the lambda
    // below watches.
    sub.SubClass(&owner);
    std::vector<std::pair<std::int32_t, std::intptr_t>> notes;
    QObject::connect(&sub, &clsSubClass::WndProc,
                     [&](QWidget*, std::uint32_t uMsg, std::intptr_t&, std::intptr_t& lParam,
                         std::intptr_t&, bool&) {
                         if (uMsg != modSubClass::WM_NOTIFY)
                             return;
                         // For WM_NOTIFY, lParam points to the header: hwndFrom must be the tips
                         // and idFrom the id given to AddTool, here 8.
                         const auto* header = reinterpret_cast<const modSubClass::NMHDR*>(lParam);
                         EXPECT_EQ(header->hwndFrom, tips);
                         notes.emplace_back(header->code, header->idFrom);
                     });
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), QPoint(50, 50));
    QApplication::sendEvent(tool, &help);
    ASSERT_NE(tips->Tip(), nullptr);
    EXPECT_EQ(tips->Tip()->text(), QStringLiteral("SWF 8\nfilters"));
    EXPECT_LE(tips->Tip()->width(), 1000);
    // A Leave on the tool pops the tip, so the owner must have seen TTN_SHOW then TTN_POP, both
    // for id 8, and nothing else.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(tool, &leave);
    EXPECT_EQ(tips->Tip(), nullptr);
    EXPECT_EQ(notes, (std::vector<std::pair<std::int32_t, std::intptr_t>>{
                         {ToolTipWindow::TTN_SHOW, 8}, {ToolTipWindow::TTN_POP, 8}}));
}

struct EndCase {
    const char* name;
    std::function<void(QWidget& window, QWidget& tool, QWidget& other)> act;
    bool ends;
};

// A tip stays while the mouse rests on its tool and goes with whatever takes the user elsewhere;
// it is a window of the owner's window, never one kept above other programs.
TEST_F(ToolTips, ATipGoesWhenTheUserTurnsElsewhereAndStaysAboveItsWindowOnly) {
    const auto moveOver = [](QWidget& widget) {
        QMouseEvent move(QEvent::MouseMove, QPointF(3, 3), widget.mapToGlobal(QPointF(3, 3)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(&widget, &move);
    };
    const EndCase cases[] = {
        {"the mouse moves on its tool", [&](QWidget&, QWidget& tool, QWidget&) { moveOver(tool); },
         false},
        {"the mouse moves over another control",
         [&](QWidget&, QWidget&, QWidget& other) { moveOver(other); }, true},
        {"a context menu opens",
         [](QWidget& window, QWidget&, QWidget&) {
             auto* menu = new QMenu(&window);
             menu->addAction(QStringLiteral("item"));
             menu->popup(window.mapToGlobal(QPoint(10, 10)));
         },
         true},
        {"a dialog opens",
         [](QWidget& window, QWidget&, QWidget&) { (new QDialog(&window))->show(); }, true},
        {"its window is no longer the active one",
         [](QWidget& window, QWidget&, QWidget&) {
             QEvent deactivate(QEvent::WindowDeactivate);
             QApplication::sendEvent(&window, &deactivate);
         },
         true},
        {"a click elsewhere",
         [](QWidget&, QWidget&, QWidget& other) { QTest::mouseClick(&other, Qt::LeftButton); },
         true},
        {"a key", [](QWidget&, QWidget&, QWidget& other) { QTest::keyClick(&other, Qt::Key_A); },
         true},
    };
    // Each case builds a fresh window with the tool at the left and the other control at the
    // right, so no state is carried from one case to the next. Menus and dialogs made by act are
    // children of window and go with it.
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.resize(200, 100);
        auto* tool = new QWidget(&window);
        tool->setGeometry(0, 0, 50, 50);
        auto* other = new QWidget(&window);
        other->setGeometry(100, 0, 50, 50);
        window.show();
        // The tool itself is the owner here, yet the label must be a child of the top-level
        // window, and be neither a Qt tool tip window nor one kept on top.
        ToolTipWindow* tips = mToolTips::CreateToolTipWindow(tool);
        tips->AddTool(tool, QStringLiteral("上書き保存"), 1);
        QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), tool->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(tool, &help);
        const QLabel* tip = tips->Tip();
        ASSERT_NE(tip, nullptr);
        EXPECT_TRUE(tip->isVisible());
        EXPECT_EQ(tip->parentWidget(), &window);
        EXPECT_NE(tip->windowType(), Qt::ToolTip);
        EXPECT_FALSE(tip->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_FALSE(tip->windowFlags() & Qt::X11BypassWindowManagerHint);
        // The label taken before act is read again after it. An ending action must leave Tip()
        // null and that label hidden, and a move on the tool must leave both as they were.
        c.act(window, *tool, *other);
        EXPECT_EQ(tips->Tip() == nullptr, c.ends);
        EXPECT_EQ(tip->isVisible(), !c.ends);
    }
}

} // namespace
