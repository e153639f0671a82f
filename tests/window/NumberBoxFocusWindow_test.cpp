// Number boxes on a real X server (a virtual one; the mouse and the keyboard worked through it, as
// a user works them), in the program's own application object. A box left unchecked (for a
// control that does not check it, or for another program) is checked as the focus next reaches
// another box of its window, whichever box of its shared number box that is; a box whose value
// failed to be applied takes, checks and applies what is typed next.
//
// Without a window manager, a click into a window of the program while another program has the
// keyboard reaches the window before the program activates it, as on desktops whose manager leaves
// that to the program; the shared number boxes are also driven under one.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/vb/VbError.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterEditColor.h"
#include "model/symbols/clsButtonMatrix.h"
#include "model/timeline/clsObjSound.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/ButtonDialogs.h"
#include "tests/window/NumberBoxWindow.h"
#include "tests/window/ProgramApp.h"
#include "ui/dialogs/frmButtonMatrix.h"
#include "ui/dialogs/frmFilterEdit.h"
#include "ui/dialogs/frmFreeTransformation.h"
#include "ui/dialogs/frmInputXY.h"
#include "ui/main/KeyFramePanels.h"
#include "ui/main/TimelineEditor.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

using namespace numberboxwindow;

// A box with a shared number box: an out-of-range value typed, the focus taken without the box
// being checked, another box of the number box clicked. The box is checked before the other box
// takes the focus: the range box comes once, the box gets back the value last taken, which stays
// stored, and keeps the focus. Letters typed then never reach it; a value typed then is taken, by
// OK in a dialog.
TEST_F(NumberBoxFocusWindowTest, InnerASharedNumberBoxFollowsTheFocusToEveryBox) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by NumberBoxFocusWindow.SharedNumberBoxes";
    struct Parts {
        QLineEdit* box;
        QLineEdit* sibling; // another box of the same number box
        QWidget* unchecked; // a control that does not check the box; none: the keyboard goes to
                            // another program
        QAbstractButton* ok; // none for a panel: its values are taken as the box is left
    };
    // The box is left unchecked, and the sibling box clicked: by a press on a control that does
    // not check the box, dragged off before the release, and a click on the sibling; or another
    // program taking the keyboard and a click straight into the sibling.
    const auto leaveUnchecked = [](const Parts& p) {
        if (p.unchecked) {
            PressDraggedOff(p.unchecked);
            ASSERT_TRUE(Click(p.sibling));
        } else {
            QProcess other;
            ASSERT_NO_FATAL_FAILURE(AnotherProgramTakesTheKeyboard(other));
            ASSERT_TRUE(Click(p.sibling));
            ASSERT_TRUE(waitFor([&] { return QApplication::activeWindow() == p.box->window(); }));
            other.kill();
            other.waitForFinished();
        }
    };
    struct Row {
        const char* name;
        // Shows the dialog or panel and runs `drive` on it; returns once the dialog closed.
        std::function<void(const std::function<void(QWidget&)>& drive)> show;
        std::function<Parts(QWidget&)> parts;
        const char* outOfRange;
        QString refusal;
        const char* restored; // the box's text, the value last taken
        std::function<std::int32_t()> stored;
        const char* accepted; // typed in the end
        std::int32_t storedAfter;
    };

    QuietFilterTarget filterTarget;
    clsFilterData filters;
    buttondialogs::FakeTarget buttonTarget;
    const frmButtonMatrix::SymbolCollection noSymbols;
    auto matrix = std::make_shared<clsButtonMatrix>();
    clsPropertyVector vector;
    vector.Width(40);
    vector.height(30);
    clsVector image;
    image.SetRectShape(0, 0, 800, 600, static_cast<std::int32_t>(0xFF0000FF));
    vector.inVector(image.inVector());
    const auto sound = [&] {
        return std::dynamic_pointer_cast<clsObjSound>(row(2)->Object(1)->Object());
    };

    const Row rows[] = {
        {"filter editor, colour page",
         [&](const auto& drive) {
             DriveModal([&] { FilterEdit::Run(filters, filterTarget, &window); }, drive);
         },
         [](QWidget& shown) {
             auto& d = dynamic_cast<frmFilterEdit&>(shown);
             return Parts{d.txtMult[0], d.txtMult[1], d.cmdCancel, d.cmdOK};
         },
         "9999", rangeBox("-200～200"), "100", [&] { return filters.fltEditColor()->MultR(); },
         "50", 50},
        {"button state transform editor",
         [&](const auto& drive) {
             DriveModal(
                 [&] {
                     frmButtonMatrix editor(buttonTarget, noSymbols, nullptr, &window);
                     editor.matrixData(*matrix);
                     matrix = editor.matrixData();
                     editor.exec();
                 },
                 drive);
         },
         [](QWidget& shown) {
             auto& e = dynamic_cast<frmButtonMatrix&>(shown);
             return Parts{e.txtMult[0], e.txtMult[1], e.picFraEditColor, e.cmdOK};
         },
         "9999", rangeBox("-200～200"), "100", [&] { return matrix->inEditColor->MultR(); },
         "50", 50},
        {"free transformation editor",
         [&](const auto& drive) {
             DriveModal(
                 [&] {
                     frmFreeTransformation editor(&window);
                     editor.inPropertyVector(vector);
                     editor.exec();
                 },
                 drive);
         },
         [](QWidget& shown) {
             auto& e = dynamic_cast<frmFreeTransformation&>(shown);
             // Another corner's box: leaving a box checks both boxes of its corner.
             return Parts{e.txtX[0], e.txtX[1], nullptr, e.cmdOK};
         },
         // Not convex: the upper left corner beyond the upper right one.
         "9999", QStringLiteral("範囲外の数値が入力されました。"), "0",
         [&] { return vector.FreeTransPoint(0).x; }, "5", 100},
        {"sound panel",
         [&](const auto& drive) {
             select(2, 1);
             drive(window);
         },
         [&](QWidget&) {
             return Parts{panelControl<QLineEdit>(FramePanel::Sound, "txtSoundVolumeL"),
                          panelControl<QLineEdit>(FramePanel::Sound, "txtSoundVolumeR"), nullptr,
                          nullptr};
         },
         "200", rangeBox("0～100"), "100", [&] { return sound()->VolumeL(); }, "50", 50},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        prompt.messages.clear();
        r.show([&](QWidget& shown) {
            const Parts p = r.parts(shown);
            ASSERT_NE(p.box, nullptr);
            ASSERT_NE(p.sibling, nullptr);
            const std::int32_t before = r.stored();
            typeInto(p.box, QString::fromLatin1(r.outOfRange));
            leaveUnchecked(p);
            EXPECT_TRUE(waitFor([&] { return !prompt.messages.empty(); }))
                << "the box is checked before the sibling takes the focus";
            settle();
            EXPECT_EQ(prompt.Texts(), QStringList{r.refusal});
            EXPECT_EQ(p.box->text(), QString::fromLatin1(r.restored));
            EXPECT_TRUE(p.box->hasFocus());
            EXPECT_FALSE(p.sibling->hasFocus());
            EXPECT_EQ(r.stored(), before);
            prompt.messages.clear();

            ASSERT_TRUE(Type(QStringLiteral("abc")));
            settle();
            EXPECT_EQ(p.box->text(), QString::fromLatin1(r.restored));
            EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();

            ASSERT_TRUE(Keys({QStringLiteral("ctrl+a")}));
            ASSERT_TRUE(Type(QString::fromLatin1(r.accepted)));
            ASSERT_TRUE(waitFor([&] { return p.box->text() == QLatin1String(r.accepted); }));
            ASSERT_TRUE(Click(p.ok ? static_cast<QWidget*>(p.ok) : p.sibling));
            EXPECT_TRUE(waitFor([&] { return r.stored() == r.storedAfter; }));
            if (p.ok) {
                EXPECT_TRUE(waitFor([&] { return !shown.isVisible(); })) << "OK closes it";
            }
        });
        EXPECT_EQ(r.stored(), r.storedAfter);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    }
}

// A dialog whose boxes each have a number box of their own: a value out of range is refused when
// the box is left for the other box, the box going back to the value last taken; a value taken
// becomes the one to go back to; letters never get in; a box left for キャンセル (which does not
// validate) is checked as the focus reaches the other box, which does not get it then; OK takes
// what the boxes hold.
TEST_F(NumberBoxFocusWindowTest, InnerBoxesWithNumberBoxesOfTheirOwnCheckAndTakeTheirValues) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by NumberBoxFocusWindow.OwnNumberBoxes";
    frmInputXY dialog(&window);
    dialog.X(5);
    dialog.Y(6);
    const QStringList refused{rangeBox("-10000～10000")};
    const auto leaveFor = [&](QWidget* other, const QStringList& boxes) {
        prompt.messages.clear();
        ASSERT_TRUE(Click(other));
        if (!boxes.isEmpty())
            ASSERT_TRUE(waitFor([&] { return !prompt.messages.empty(); }));
        else
            ASSERT_TRUE(waitFor([&] { return other->hasFocus(); }));
        settle();
        EXPECT_EQ(prompt.Texts(), boxes);
    };
    DriveModal([&] { dialog.exec(); },
               [&](QWidget&) {
                   typeInto(dialog.txtX, QStringLiteral("20000"));
                   leaveFor(dialog.txtY, refused);
                   EXPECT_EQ(dialog.txtX->text(), QStringLiteral("5"));
                   EXPECT_TRUE(dialog.txtX->hasFocus());

                   typeInto(dialog.txtX, QStringLiteral("7"));
                   leaveFor(dialog.txtY, {});

                   ASSERT_TRUE(Click(dialog.txtX));
                   ASSERT_TRUE(waitFor([&] { return dialog.txtX->hasFocus(); }));
                   ASSERT_TRUE(Type(QStringLiteral("abc")));
                   settle();
                   EXPECT_EQ(dialog.txtX->text(), QStringLiteral("7"));

                   typeInto(dialog.txtX, QStringLiteral("40000"));
                   leaveFor(dialog.txtY, refused);
                   EXPECT_EQ(dialog.txtX->text(), QStringLiteral("7"));

                   prompt.messages.clear();
                   typeInto(dialog.txtX, QStringLiteral("30000"));
                   PressDraggedOff(dialog.cmdCancel);
                   EXPECT_TRUE(dialog.cmdCancel->hasFocus());
                   EXPECT_TRUE(dialog.isVisible());
                   EXPECT_TRUE(prompt.messages.empty());
                   leaveFor(dialog.txtY, refused);
                   EXPECT_EQ(dialog.txtX->text(), QStringLiteral("7"));
                   EXPECT_TRUE(dialog.txtX->hasFocus());
                   EXPECT_FALSE(dialog.txtY->hasFocus());

                   prompt.messages.clear();
                   ASSERT_TRUE(Click(dialog.cmdOK));
                   EXPECT_TRUE(waitFor([&] { return !dialog.isVisible(); })) << "OK closes it";
               });
    EXPECT_FALSE(dialog.blCancel());
    EXPECT_EQ(dialog.X(), 7.0f);
    EXPECT_EQ(dialog.Y(), 6.0f);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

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

TEST(NumberBoxFocusWindow, SharedNumberBoxes) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInnerOnBothDesktops(
        QStringLiteral("NumberBoxFocusWindowTest.InnerASharedNumberBoxFollowsTheFocusToEveryBox"));
}

TEST(NumberBoxFocusWindow, OwnNumberBoxes) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral(
            "NumberBoxFocusWindowTest.InnerBoxesWithNumberBoxesOfTheirOwnCheckAndTakeTheirValues"),
        virtualserver::Desktop::WindowManager);
}

TEST(NumberBoxFocusWindow, AfterAFailure) {
    ProgramApp();
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("NumberBoxFocusWindowTest.InnerABoxTakesTheValuesTypedAfterAFailedOne"));
}

} // namespace
