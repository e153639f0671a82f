#pragma once
// The main window of the program on a virtual X server, and what tests of its number boxes need:
// modal dialogs driven from within their event loop, boxes typed into and left as a user does.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/vb/VbError.h"
#include "model/timeline/clsObjSound.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/window/ProgramApp.h"
#include "ui/dialogs/frmFilterEdit.h"
#include "ui/main/KeyFramePanels.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"

#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace numberboxwindow {

using namespace desktopwindows;
using namespace modelproject;

// The longest wait for the program to act on what the server sent it.
constexpr int kWait = 10000;

inline bool waitFor(const std::function<bool()>& done) {
    return QTest::qWaitFor(done, kWait);
}

inline QString rangeBox(const char* range) {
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

struct QuietFilterTarget : FilterEditTarget {
    void ShowEditSWFBitmap2() override {}
    void blShowModal(bool) override {}
};

// Shows a modal dialog with `show`; `drive` acts on it once it has the keyboard, from within its
// event loop. A dialog still shown afterwards is closed.
inline void DriveModal(const std::function<void()>& show,
                       const std::function<void(QWidget&)>& drive) {
    bool driven = false;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (!dialog || QApplication::activeWindow() != dialog)
            return;
        poll.stop();
        driven = true;
        drive(*dialog);
        if (dialog->isVisible())
            dialog->close();
    });
    poll.start();
    show();
    EXPECT_TRUE(driven);
}

// The main window over a canvas that draws nothing (and fails on request). Row 1: a text layer
// with key frames at 1 (4 frames), 8 (3) and 15 (2); row 2: a sound layer with one key frame.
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
        // A sound of a MIDI file: the panel shows no time bars.
        const auto sound = AddLayer(*window.ColEditLayer(), SymbolType::Sound);
        PropertyOf<clsPropertySound>(sound->SymbolData()).eFormat(15);
        AddKey(sound, 1, 1);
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
    template <class T>
    T* panelControl(FramePanel panel, const char* name) {
        QWidget* frame = window.Seams().panels->FramehWnd(panel);
        return frame ? frame->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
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

// Another program (xmessage, away from the program's windows: no manager places it) takes the
// keyboard; it runs while `other` lives.
inline void AnotherProgramTakesTheKeyboard(QProcess& other) {
    other.start(QStringLiteral("xmessage"),
                {QStringLiteral("-name"), QStringLiteral("quillo-other-program"),
                 QStringLiteral("-geometry"), QStringLiteral("+1100+900"),
                 QStringLiteral("another program")});
    ASSERT_TRUE(other.waitForStarted());
    const auto id = run(QStringLiteral("xdotool"),
                        {QStringLiteral("search"), QStringLiteral("--sync"),
                         QStringLiteral("--classname"), QStringLiteral("quillo-other-program")});
    ASSERT_TRUE(id.has_value());
    ASSERT_TRUE(Focus(id->split(u'\n').first().toULongLong()));
    ASSERT_TRUE(waitFor([] { return !QApplication::activeWindow(); }));
}

// The point of `control` nearest its middle that no child covers (a frame's own face).
inline QPoint OwnSpot(const QWidget* control) {
    const QPoint middle = control->rect().center();
    QPoint best = middle;
    int bestDistance = -1;
    for (int y = 2; y < control->height() - 2; y += 3)
        for (int x = 2; x < control->width() - 2; x += 3) {
            const int distance = (QPoint(x, y) - middle).manhattanLength();
            if (!control->childAt(x, y) && (bestDistance < 0 || distance < bestDistance)) {
                best = QPoint(x, y);
                bestDistance = distance;
            }
        }
    return best;
}

// A press on `control` (on its own face, not a child's) dragged off it before the release, as a
// user who changes their mind: a button is not clicked. A control that takes the focus on a
// click has it once the press arrived.
inline void PressDraggedOff(QWidget* control) {
    ASSERT_NE(control, nullptr);
    const QPoint at = OwnSpot(control);
    ASSERT_TRUE(MoveTo(control, at));
    ASSERT_TRUE(Press());
    ASSERT_TRUE(waitFor([] { return QGuiApplication::mouseButtons() == Qt::LeftButton; }));
    if (control->focusPolicy() & Qt::ClickFocus) {
        ASSERT_TRUE(waitFor([control] { return control->hasFocus(); }));
    }
    ASSERT_TRUE(MoveTo(control, at - QPoint(0, 60)));
    ASSERT_TRUE(Release());
    ASSERT_TRUE(waitFor([] { return QGuiApplication::mouseButtons() == Qt::NoButton; }));
}

} // namespace numberboxwindow
