/*
 * Drives a PictureBox inside a shown window and checks the mouse and key notifications it emits.
 * The Box fixture records each notification as text: "m" or "M" for a move without or with a
 * button, "D" and "U" for press and release, and "L" for leave. Coordinates are relative to the
 * box, so window point (50, 50) reads as (30, 30). In the key tests the table gives Shift 1, Ctrl
 * 2 and Alt 4. A modifier being pressed counts its own bit whether or not the event reports it,
 * and one being released drops it.
 */
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/PictureBox.h"

#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>

namespace {

// A box of 100 x 80 pixels at (20, 20) in a shown window of 200 x 200, recording its mouse and
// key notifications.
struct Box : WithApplication {
    QWidget window;
    // The box is parented to the window, which deletes it along with itself.
    PictureBox* box = new PictureBox(&window);
    std::string events;
    // KeyDown and KeyUp as "D<code>/<shift> " and "U<code>/<shift> ".
    std::string keys;
    int keyCode = -1;
    int shift = -1;

    Box() {
        window.resize(200, 200);
        box->setGeometry(20, 20, 100, 80);
        // Pixel scale mode makes the reported coordinates plain widget pixels, which the expected
        // strings assume.
        box->ScaleMode(PictureBox::ScaleModes::Pixels);
        window.show();
        // Mouse events sent to the window are only routed once the window is exposed.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The float coordinates are truncated, so fractional positions are written as whole
        // pixels.
        const auto at = [](float x, float y) {
            return "(" + std::to_string(int(x)) + "," + std::to_string(int(y)) + ")";
        };
        QObject::connect(box, &PictureBox::MouseDown,
                         [this, at](int, int, float x, float y) { events += "D" + at(x, y); });
        QObject::connect(box, &PictureBox::MouseMove, [this, at](int b, int, float x, float y) {
            events += (b ? "M" : "m") + at(x, y);
        });
        QObject::connect(box, &PictureBox::MouseUp,
                         [this, at](int, int, float x, float y) { events += "U" + at(x, y); });
        QObject::connect(box, &PictureBox::MouseLeave, [this] { events += "L"; });
        const auto key = [this](const char* kind) {
            // Both handlers store the last code and shift, so a test can check a single event
            // without parsing keys.
            return [this, kind](int& code, int s) {
                keyCode = code;
                shift = s;
                keys += kind + std::to_string(code) + "/" + std::to_string(s) + " ";
            };
        };
        QObject::connect(box, &PictureBox::KeyDown, key("D"));
        QObject::connect(box, &PictureBox::KeyUp, key("U"));
    }
    // The mouse grab is global to the application, so a grab left behind by one test would steer
    // the next test's events.
    ~Box() {
        if (QWidget::mouseGrabber())
            QWidget::mouseGrabber()->releaseMouse();
    }
    // Mouse events go to the window, which hands them to the widget under the mouse (or to the
    // one holding it) with the enter and leave notifications a real mouse gives.
    void move(QPoint pos) { QTest::mouseMove(window.windowHandle(), pos); }
    void press(QPoint pos) { QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, pos); }
    void release(QPoint pos) {
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, pos);
    }
};

TEST(PictureBoxKeys, AModifierKeyCountsItsOwnBitWhilePressed) {
    struct Case {
        const char* name;
        QEvent::Type type;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int keyCode;
        int shift;
    };
    const Case cases[] = {
        // X11 reports the modifiers held before the key; other systems include the key.
        {"Ctrl pressed alone", QEvent::KeyPress, Qt::Key_Control, Qt::NoModifier, 17, 2},
        {"Ctrl pressed, its bit given", QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier, 17,
         2},
        {"Shift pressed with Ctrl", QEvent::KeyPress, Qt::Key_Shift, Qt::ControlModifier, 16, 3},
        {"Alt pressed alone", QEvent::KeyPress, Qt::Key_Alt, Qt::NoModifier, 18, 4},
        {"Alt pressed with Ctrl", QEvent::KeyPress, Qt::Key_Alt, Qt::ControlModifier, 18, 6},
        {"Shift pressed with Alt", QEvent::KeyPress, Qt::Key_Shift, Qt::AltModifier, 16, 5},
        {"a letter with Ctrl", QEvent::KeyPress, Qt::Key_A, Qt::ControlModifier, 65, 2},
        {"a letter alone", QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 65, 0},
        {"Ctrl released", QEvent::KeyRelease, Qt::Key_Control, Qt::ControlModifier, 17, 0},
        {"Ctrl released, its bit gone", QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier, 17, 0},
        {"Ctrl released with Shift held", QEvent::KeyRelease, Qt::Key_Control,
         Qt::ControlModifier | Qt::ShiftModifier, 17, 1},
        {"Alt released with Ctrl held", QEvent::KeyRelease, Qt::Key_Alt,
         Qt::ControlModifier | Qt::AltModifier, 18, 2},
        {"a letter released with Shift", QEvent::KeyRelease, Qt::Key_A, Qt::ShiftModifier, 65, 1},
    };
    Box t;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both values are reset before each case, so a case that emits nothing fails instead of
        // reading the previous case's values.
        t.keyCode = t.shift = -1;
        QKeyEvent event(c.type, c.key, c.modifiers);
        // The event goes straight to the box, so no focus is needed. For example, "Alt pressed
        // with Ctrl" expects 6, which is Ctrl's 2 plus Alt's own 4. "Alt released with Ctrl held"
        // expects 2, because Alt's bit is dropped even though the event still reports it.
        QApplication::sendEvent(t.box, &event);
        EXPECT_EQ(t.keyCode, c.keyCode);
        EXPECT_EQ(t.shift, c.shift);
    }
}

TEST(PictureBoxKeys, TypedModifierKeysReachKeyDownWithTheirBits) {
    Box t;
    t.box->setFocus();
    // QTest presses Ctrl, then Alt, and releases them in reverse order.
    QTest::keyPress(t.box, Qt::Key_Alt, Qt::ControlModifier);
    QTest::keyRelease(t.box, Qt::Key_Alt, Qt::ControlModifier);
    // Each step adds or drops its key's bit: Ctrl down gives 2, Alt down gives 2 + 4 = 6, Alt up
    // goes back to 2, and Ctrl up gives 0.
    EXPECT_EQ(t.keys, "D17/2 D18/6 U18/2 U17/0 ");
}

TEST(PictureBoxMouse, LeavingTheBoxIsNotified) {
    Box t;
    t.move({50, 50});
    t.move({60, 55});
    // (150, 150) lies outside the box, which spans window x 20 to 119 and y 20 to 99. So the box
    // reports only the leave, with no move at that point.
    t.move({150, 150});
    EXPECT_EQ(t.events, "m(30,30)m(40,35)L");

    // The notification of the widget's own leave event.
    t.events.clear();
    QEvent leave(QEvent::Leave);
    // A Leave sent straight to the widget, without a real mouse, is also turned into a
    // notification.
    QApplication::sendEvent(t.box, &leave);
    EXPECT_EQ(t.events, "L");
}

TEST(PictureBoxMouse, AHeldButtonKeepsTheMouseUntilItsRelease) {
    Box t;
    t.move({50, 50});
    t.press({50, 50});
    // While the button is held, events stay with the box even though the mouse is outside. Moves
    // report "M" with coordinates beyond its edges, including the negative y of (160, 10), which
    // is 10 - 20 = -10.
    t.move({150, 150});
    t.move({160, 10});
    t.release({160, 10});
    // The leave is reported only after the release, since the mouse is then outside.
    EXPECT_EQ(t.events, "m(30,30)D(30,30)M(130,130)M(140,-10)U(140,-10)L");
}

} // namespace
