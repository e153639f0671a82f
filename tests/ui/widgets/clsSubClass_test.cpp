/*
 * Tests for clsSubClass, which passes a widget's Qt events to handlers as Windows-style messages.
 * The WndProc signal runs before the window's own handling and can rewrite wParam and lParam, set
 * a return value and cancel. WndProcPostAfter runs afterwards. The Window test double answers
 * kCustom through WindowMessageEvent with 7 plus wParam, so results show whether the window was
 * reached. The tests cover cancelling, rewritten parameters, the messages made from keys, paste,
 * mouse, wheel and activation, several subclasses on one window, moving to another window, handler
 * exceptions and their reports, and hot keys.
 */
#include "core/HandlerFailure.h"
#include "core/vb/VbError.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/SendKey.h"
#include "ui/widgets/clsSubClass.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

using namespace modSubClass;

// Only messages with this number are answered by Window and logged by watch, so the widget's
// ordinary event traffic stays out of the logs.
constexpr std::uint32_t kCustom = 0x8001;

// A window that answers kCustom with 7 plus wParam, as its own handling.
class Window : public QWidget {
public:
    std::string handled;

protected:
    bool event(QEvent* event) override {
        // A message reaches the window's own handling as this event, and each delivery appends "w"
        // so the tests can tell whether, and how often, the window was called.
        if (event->type() == WindowMessageEvent::type()) {
            auto* m = static_cast<WindowMessageEvent*>(event);
            handled += "w";
            if (m->uMsg == kCustom)
                m->result = 7 + m->wParam;
            // Every message of this event type is taken as handled; only kCustom gets a result.
            return true;
        }
        return QWidget::event(event);
    }
};

class SubClass : public ::testing::Test, WithApplication {
protected:
    // Records the messages a subclass sees as "<name><phase><message>" entries.
    void watch(clsSubClass& sub, char name) {
        // '<' is logged before the window and '>' after it, so the nesting of several subclasses
        // shows in the order of the entries.
        QObject::connect(&sub, &clsSubClass::WndProc,
                         [this, name](QWidget*, std::uint32_t uMsg, std::intptr_t&, std::intptr_t&,
                                      std::intptr_t&, bool&) {
                             if (uMsg == kCustom)
                                 log += std::string{name, '<'};
                         });
        QObject::connect(
            &sub, &clsSubClass::WndProcPostAfter,
            [this, name](QWidget*, std::uint32_t uMsg, std::intptr_t&, std::intptr_t&) {
                if (uMsg == kCustom)
                    log += std::string{name, '>'};
            });
    }

    Window window;
    std::string log;
};

TEST_F(SubClass, CancelGivesTheResultAndPostAfterStillFollows) {
    clsSubClass sub;
    sub.SubClass(&window);
    watch(sub, 'a');
    // With no cancel the window answers 7 + 1 = 8.
    EXPECT_EQ(SendMessage(&window, kCustom, 1, 0), 8);
    EXPECT_EQ(window.handled, "w");
    // Connected after watch's handler, this one runs later on the same message. Its cancel keeps
    // the window from being called, so handled stays "w", and its ReturnValue of 1 becomes the
    // result.
    QObject::connect(&sub, &clsSubClass::WndProc,
                     [](QWidget*, std::uint32_t, std::intptr_t&, std::intptr_t&,
                        std::intptr_t& ReturnValue, bool& CancelDefault) {
                         ReturnValue = 1;
                         CancelDefault = true;
                     });
    EXPECT_EQ(SendMessage(&window, kCustom, 1, 0), 1);
    EXPECT_EQ(window.handled, "w");
    // The second "a<a>" shows WndProcPostAfter still runs after a cancelled message.
    EXPECT_EQ(log, "a<a>a<a>");
    // CallOldWindowProc reaches the window's own handling directly: 7 + 2 = 9.
    EXPECT_EQ(sub.CallOldWindowProc(kCustom, 2, 0), 9);
}

TEST_F(SubClass, ChangedParametersReachTheWindow) {
    QLineEdit edit;
    clsSubClass sub;
    sub.SubClass(&edit);
    // Rewriting wParam of WM_CHAR changes the character the box receives, so typing "aca" gives
    // "bcb".
    QObject::connect(&sub, &clsSubClass::WndProc,
                     [](QWidget*, std::uint32_t uMsg, std::intptr_t& wParam, std::intptr_t&,
                        std::intptr_t&, bool&) {
                         if (uMsg == WM_CHAR && wParam == 'a')
                             wParam = 'b';
                     });
    QTest::keyClicks(&edit, QStringLiteral("aca"));
    EXPECT_EQ(edit.text(), QStringLiteral("bcb"));
    std::intptr_t changed = 0;
    QObject::connect(&sub, &clsSubClass::WndProc,
                     [&](QWidget*, std::uint32_t uMsg, std::intptr_t& wParam, std::intptr_t&,
                         std::intptr_t&, bool&) {
                         if (uMsg == kCustom)
                             wParam = 5;
                     });
    QObject::connect(&sub, &clsSubClass::WndProcPostAfter,
                     [&](QWidget*, std::uint32_t uMsg, std::intptr_t& wParam, std::intptr_t&) {
                         if (uMsg == kCustom)
                             changed = wParam;
                     });
    // The handlers are connections on sub, so they stay attached across UnSubClass and SubClass to
    // a new window.
    sub.UnSubClass();
    sub.SubClass(&window);
    // wParam rewritten to 5 reaches the window, giving 7 + 5 = 12, and WndProcPostAfter sees the
    // rewritten 5.
    EXPECT_EQ(SendMessage(&window, kCustom, 1, 0), 12);
    EXPECT_EQ(changed, 5);
}

TEST_F(SubClass, KeysPasteMouseWheelAndActivation) {
    QLineEdit edit;
    clsSubClass sub;
    sub.SubClass(&edit);
    std::vector<std::pair<std::uint32_t, std::intptr_t>> seen;
    std::intptr_t lParam = 0;
    QObject::connect(&sub, &clsSubClass::WndProc,
                     [&](QWidget*, std::uint32_t uMsg, std::intptr_t& w, std::intptr_t& l,
                         std::intptr_t&, bool& cancel) {
                         // Returning before recording leaves cancel untouched for these key
                         // messages.
                         if ((uMsg == WM_KEYDOWN || uMsg == WM_KEYUP) && (w == 16 || w == 17))
                             return; // the modifier keys QTest presses
                         seen.emplace_back(uMsg, w);
                         lParam = l;
                         cancel = uMsg == WM_PASTE;
                     });
    // One key click gives a key down and a key up with code 65 and a WM_CHAR of 'a' between them.
    QTest::keyClick(&edit, Qt::Key_A);
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::intptr_t>>{
                        {WM_KEYDOWN, 65}, {WM_CHAR, 'a'}, {WM_KEYUP, 65}}));
    seen.clear();
    // Ctrl+V gives three messages: the key down, a WM_CHAR of 22, and WM_PASTE. The handler
    // cancels only WM_PASTE, so the text stays "a".
    QTest::keyPress(&edit, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], (std::pair<std::uint32_t, std::intptr_t>{WM_CHAR, 22}));
    EXPECT_EQ(seen[2].first, WM_PASTE);
    EXPECT_EQ(edit.text(), QStringLiteral("a")); // the paste was cancelled
    seen.clear();
    // The held left button with Shift gives wParam 5. lParam packs the local position with x in
    // the low 16 bits and y in the high 16 bits: 5 | 9 << 16.
    QMouseEvent move(QEvent::MouseMove, QPointF(5, 9), QPointF(5, 9), Qt::NoButton, Qt::LeftButton,
                     Qt::ShiftModifier);
    QApplication::sendEvent(&edit, &move);
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::intptr_t>>{{WM_MOUSEMOVE, 5}}));
    EXPECT_EQ(lParam, 5 | 9 << 16);
    seen.clear();
    // The wheel message carries the delta -120 in the high word of wParam, read back through a
    // 16-bit cast to keep its sign, and the Control state as 8 in the low word. lParam holds the
    // global position (30, 40), not the local (1, 1).
    QWheelEvent wheel(QPointF(1, 1), QPointF(30, 40), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(&edit, &wheel);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].first, 522u);
    EXPECT_EQ(std::int16_t(seen[0].second >> 16), -120);
    EXPECT_EQ(seen[0].second & 0xFFFF, 8);
    EXPECT_EQ(lParam, 30 | 40 << 16);
    seen.clear();
    // Activating the window gives WM_ACTIVATE with wParam 1.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(&edit, &activate);
    EXPECT_EQ(seen, (std::vector<std::pair<std::uint32_t, std::intptr_t>>{{WM_ACTIVATE, 1}}));
}

TEST_F(SubClass, TwoObjectsOnOneWindowBothSeeEveryMessage) {
    // Held by unique_ptr so this subclass can be destroyed partway through the test.
    auto first = std::make_unique<clsSubClass>();
    clsSubClass second;
    first->SubClass(&window);
    second.SubClass(&window);
    watch(*first, 'a');
    watch(second, 'b');
    EXPECT_EQ(SendMessage(&window, kCustom, 0, 0), 7);
    // The window is still called only once, so handled stays "w".
    EXPECT_EQ(log, "b<a<a>b>"); // the later one first, each around the other
    EXPECT_EQ(window.handled, "w");
    log.clear();
    second.UnSubClass();
    second.UnSubClass(); // nothing the second time
    EXPECT_EQ(SendMessage(&window, kCustom, 0, 0), 7);
    EXPECT_EQ(log, "a<a>");
    log.clear();
    second.SubClass(&window);
    // Destroying first unhooks it from the window, and second, subclassed after it, goes on seeing
    // messages alone.
    first.reset(); // destroying a watching object lets the window go
    EXPECT_EQ(SendMessage(&window, kCustom, 0, 0), 7);
    EXPECT_EQ(log, "b<b>");
}

TEST_F(SubClass, SubClassingAnotherWindowLetsTheFirstGo) {
    Window other;
    clsSubClass sub;
    watch(sub, 'a');
    sub.SubClass(&window);
    // After moving to other, messages sent to the first window no longer reach the handlers.
    sub.SubClass(&other);
    SendMessage(&window, kCustom, 0, 0);
    EXPECT_EQ(log, "");
    SendMessage(&other, kCustom, 0, 0);
    EXPECT_EQ(log, "a<a>");
}

TEST_F(SubClass, HandlerExceptionsAreContained) {
    clsSubClass sub;
    sub.SubClass(&window);
    // The exception is thrown before watch's WndProc handler, connected later, runs, so the log
    // lacks "a<". The cancel set before the throw does not count: the window still answers 7.
    // WndProcPostAfter still runs and logs "a>".
    QObject::connect(
        &sub, &clsSubClass::WndProc,
        [](QWidget*, std::uint32_t, std::intptr_t&, std::intptr_t&, std::intptr_t&, bool& cancel) {
            cancel = true;
            throw std::runtime_error("handler");
        });
    watch(sub, 'a');
    EXPECT_EQ(SendMessage(&window, kCustom, 0, 0), 7); // the window still handles it
    EXPECT_EQ(window.handled, "w");
    EXPECT_EQ(log, "a>");
}

// A failing handler is not silent: its error is reported as every handler error of the program
// (the error box with source, number and description, and the work's recovery copy), once for
// each handler that failed, and the message still reaches the window.
TEST_F(SubClass, HandlerErrorsAreReported) {
    // ScriptedPrompt collects the error boxes instead of showing them. The recovery scope counts
    // the recovery copies and supplies the path that appears in the report.
    ScriptedPrompt prompt;
    int copies = 0;
    const HandlerFailure::RecoveryScope recovery([&copies] {
        ++copies;
        return HandlerFailure::Recovery{true, QStringLiteral("/r/a.jxv"), {}, {}};
    });
    clsSubClass sub;
    sub.SubClass(&window);
    QObject::connect(
        &sub, &clsSubClass::WndProc,
        [](QWidget*, std::uint32_t uMsg, std::intptr_t&, std::intptr_t&, std::intptr_t&, bool&) {
            // A VbError is reported with its source, its number 13 and its description at the head
            // of the box text, followed by the recovery path.
            if (uMsg == kCustom)
                throw vb::VbError(13, QStringLiteral("m_inSC_WndProc"),
                                  QStringLiteral("型が一致しません。"));
        });
    // A plain std exception is reported with number 0 and its what() text.
    QObject::connect(&sub, &clsSubClass::WndProcPostAfter,
                     [](QWidget*, std::uint32_t uMsg, std::intptr_t&, std::intptr_t&) {
                         if (uMsg == kCustom)
                             throw std::runtime_error("after");
                     });
    // Both handlers threw, yet the window still answers 7 + 1 = 8.
    EXPECT_EQ(SendMessage(&window, kCustom, 1, 0), 8);
    EXPECT_EQ(window.handled, "w");
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(
        QStringLiteral("m_inSC_WndProc\nErr Number：13\n型が一致しません。\n\n")));
    EXPECT_TRUE(prompt.messages[0].text.contains(QStringLiteral("/r/a.jxv")));
    EXPECT_TRUE(
        prompt.messages[1].text.startsWith(QStringLiteral("Quillo\nErr Number：0\nafter\n")));
    // One recovery copy is made for each failed handler.
    EXPECT_EQ(copies, 2);
}

} // namespace

TEST_F(SubClass, HotKeysArriveAsMessagesInPlaceOfTheirKeys) {
    QWidget top;
    auto* edit = new QLineEdit(&top);
    top.show();
    top.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&top));
    edit->setFocus();
    clsSubClass sub;
    sub.SubClass(&top);
    std::vector<std::pair<std::intptr_t, std::intptr_t>> hot;
    QObject::connect(&sub, &clsSubClass::WndProc,
                     [&](QWidget*, std::uint32_t uMsg, std::intptr_t& w, std::intptr_t& l,
                         std::intptr_t&, bool&) {
                         if (uMsg == WM_HOTKEY)
                             hot.emplace_back(w, l);
                     });
    // RegisterHotKey takes a window, an id, a modifier mask and a key. The same combination cannot
    // be taken again for another window, and a null window is refused.
    ASSERT_TRUE(RegisterHotKey(&top, 0xC001, MOD_CONTROL | MOD_SHIFT, 'S'));
    ASSERT_TRUE(RegisterHotKey(&top, 0xC002, MOD_SHIFT, 'B'));
    EXPECT_FALSE(RegisterHotKey(edit, 0xC003, MOD_SHIFT, 'B')); // taken
    EXPECT_FALSE(RegisterHotKey(nullptr, 0xC003, MOD_ALT, 'B'));

    // Presses of letter keys that reach the box (QTest presses the modifier keys too).
    int reached = 0;
    // Counts letter-key presses that reach the box; returning false lets every event through.
    struct Counter : QObject {
        int& n;
        explicit Counter(int& n) : n(n) {}
        bool eventFilter(QObject*, QEvent* e) override {
            n += e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() >= Qt::Key_A &&
                 static_cast<QKeyEvent*>(e)->key() <= Qt::Key_Z;
            return false;
        }
    } counter(reached);
    edit->installEventFilter(&counter);
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        std::vector<std::pair<std::intptr_t, std::intptr_t>> hot;
        int reached;
    } cases[] = {
        {Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, {{0xC001, 6 | 'S' << 16}}, 0},
        {Qt::Key_B, Qt::ShiftModifier, {{0xC002, 4 | 'B' << 16}}, 0},
        // The modifiers must match exactly.
        {Qt::Key_B, Qt::NoModifier, {}, 1},
        {Qt::Key_B, Qt::ShiftModifier | Qt::AltModifier, {}, 1},
        {Qt::Key_S, Qt::ControlModifier, {}, 1},
    };
    for (const Case& c : cases) {
        // The trace tags failures with the key plus its modifier bits.
        SCOPED_TRACE(c.key + int(c.modifiers));
        hot.clear();
        reached = 0;
        QTest::keyPress(edit, c.key, c.modifiers);
        // The hot-key message is posted, so the queue is processed before the checks.
        QCoreApplication::processEvents(); // the message is posted
        EXPECT_EQ(hot, c.hot);
        EXPECT_EQ(reached, c.reached);
    }
    edit->removeEventFilter(&counter);

    // A handler passes its key on by synthesising it while the hot key is let go.
    QObject::connect(&sub, &clsSubClass::WndProc,
                     [&](QWidget* hwnd, std::uint32_t uMsg, std::intptr_t& w, std::intptr_t&,
                         std::intptr_t&, bool&) {
                         if (uMsg != WM_HOTKEY || w != 0xC002)
                             return;
                         // The key is sent only while the hot key is unregistered, so it reaches
                         // the box as an ordinary key; the hot key is registered again afterwards.
                         EXPECT_TRUE(UnregisterHotKey(hwnd, w));
                         mdlKeyFunc::SendKey('B', 0, true);
                         EXPECT_TRUE(RegisterHotKey(hwnd, w, MOD_SHIFT, 'B'));
                     });
    edit->clear();
    QTest::keyClick(edit, Qt::Key_B, Qt::ShiftModifier);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("b"));

    EXPECT_TRUE(UnregisterHotKey(&top, 0xC001));
    // Unregistering an id that is no longer held returns false, and the combination then gives no
    // message.
    EXPECT_FALSE(UnregisterHotKey(&top, 0xC001)); // nothing the second time
    hot.clear();
    QTest::keyClick(edit, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCoreApplication::processEvents();
    EXPECT_TRUE(hot.empty());

    // A hot key ends with its window.
    auto other = std::make_unique<QWidget>();
    // Destroying other releases its Alt+Q, so top can register the same combination.
    ASSERT_TRUE(RegisterHotKey(other.get(), 1, MOD_ALT, 'Q'));
    other.reset();
    EXPECT_TRUE(RegisterHotKey(&top, 2, MOD_ALT, 'Q'));
    EXPECT_TRUE(UnregisterHotKey(&top, 2));
    EXPECT_TRUE(UnregisterHotKey(&top, 0xC002));
}
