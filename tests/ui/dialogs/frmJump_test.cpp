/*
 * Tests for the frame jump dialog and the Jump helpers. FrameNum sets the number shown and reads
 * back the accepted frame. The step buttons add or subtract 1, 10 or 100 within 1 to 16000 and
 * repeat through Timer1 while held. SetLabelTbl fills the label list from every label layer plus a
 * closing last-frame entry. Enter in the list or the number box accepts, Cancel or the close box
 * leave the frame as set, and Jump::Run drives a scroll bar from the chosen frame.
 */
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmJump.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace modelproject;

class frmJumpTest : public ::testing::Test, protected WithApplication {
protected:
    ScriptedPrompt prompt;
};

// Pairs each entry's text with its frame in the item data, as "text=frame", so one comparison
// checks both.
QStringList entries(const QComboBox& combo) {
    QStringList texts;
    for (int i = 0; i < combo.count(); ++i)
        texts << combo.itemText(i) + u'=' + QString::number(combo.itemData(i).toInt());
    return texts;
}

TEST_F(frmJumpTest, OpeningShowsTheFrameSelectedSoTypingReplacesIt) {
    frmJump dialog;
    dialog.FrameNum(37);
    EXPECT_EQ(dialog.txtFrameNum->text(), "37");
    EXPECT_EQ(dialog.txtFrameNum->selectedText(), "37");
    EXPECT_EQ(dialog.windowTitle(), "ジャンプ");
    EXPECT_EQ(dialog.cmdMinus[2]->text(), "-100");
    EXPECT_EQ(dialog.cmdPlus[1]->text(), "+10");
}

TEST_F(frmJumpTest, StepButtonsStayWithinOneTo16000) {
    struct Case {
        QString shown;
        bool plus;
        std::size_t button;
        QString expected;
    };
    // Index 0, 1 and 2 step by 1, 10 and 100. For example, 15950 + 100 stops at 16000, 5 - 10
    // stops at 1, and 9 + 100 gives 109. An empty box gives 1 either way.
    const Case cases[] = {
        {"15950", true, 2, "16000"}, {"5", false, 1, "1"},    {"100", false, 0, "99"},
        {"16000", true, 0, "16000"}, {"1", false, 2, "1"},    {"", true, 0, "1"},
        {"", false, 0, "1"},         {"120", true, 1, "130"}, {"9", true, 2, "109"},
    };
    for (const Case& c : cases) {
        frmJump dialog;
        dialog.txtFrameNum->setText(c.shown);
        QPushButton* button = c.plus ? dialog.cmdPlus[c.button] : dialog.cmdMinus[c.button];
        // The press applies one step at once; the release must leave the repeat timer stopped.
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_EQ(dialog.txtFrameNum->text(), c.expected) << c.shown.toStdString();
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_FALSE(dialog.Timer1.isActive());
    }
}

// Stepping from the typed 20000 clamps it to 16000 without the range message and leaves focus in
// the number box.
TEST_F(frmJumpTest, SteppingDoesNotValidateTheTypedNumber) {
    frmJump dialog;
    dialog.FrameNum(5);
    dialog.show();
    dialog.txtFrameNum->setFocus();
    dialog.txtFrameNum->setText("20000");
    QTest::mouseClick(dialog.cmdPlus[0], Qt::LeftButton);
    EXPECT_EQ(dialog.txtFrameNum->text(), "16000");
    EXPECT_EQ(dialog.focusWidget(), dialog.txtFrameNum);
    EXPECT_TRUE(prompt.messages.empty());
}

// Timer1_Timer is called directly instead of waiting. The first tick applies the step kept in
// Timer1Tag and switches from FirstInterval to RepeatInterval.
TEST_F(frmJumpTest, HoldingAButtonRepeatsAfterHalfASecondThenEveryTenth) {
    frmJump dialog;
    dialog.FrameNum(50);
    QTest::mousePress(dialog.cmdPlus[1], Qt::LeftButton);
    EXPECT_EQ(dialog.txtFrameNum->text(), "60");
    EXPECT_TRUE(dialog.Timer1.isActive());
    EXPECT_EQ(dialog.Timer1.interval(), frmJump::FirstInterval);
    EXPECT_EQ(dialog.Timer1Tag, "10");
    dialog.Timer1_Timer();
    EXPECT_EQ(dialog.txtFrameNum->text(), "70");
    EXPECT_EQ(dialog.Timer1.interval(), frmJump::RepeatInterval);
    dialog.Timer1_Timer();
    EXPECT_EQ(dialog.txtFrameNum->text(), "80");
    QTest::mouseRelease(dialog.cmdPlus[1], Qt::LeftButton);
    EXPECT_FALSE(dialog.Timer1.isActive());
    EXPECT_EQ(dialog.txtFrameNum->text(), "80");
}

// Labels from both label layers merge into one list ordered by frame, and the two at frame 5 are
// ordered by name, alpha before beta. The bitmap layer adds nothing. Frames are right-aligned in
// five-wide brackets, and the last frame gets braces instead.
TEST_F(frmJumpTest, ListRunsThroughLabelsInFrameOrderAndEndsWithTheLastFrame) {
    ProjectContent project;
    LayerCollection layers;
    auto labels = AddLayer(layers, SymbolType::FrameLabel);
    Label(labels, 12, "x");
    Label(labels, 5, "beta");
    AddKey(AddLayer(layers, Bitmap(project, Color(1, 2, 3), 2, 2)), 1, 30);
    auto more = AddLayer(layers, SymbolType::FrameLabel);
    Label(more, 5, "alpha");
    Label(more, 100, "終わり");
    frmJump dialog;
    dialog.FrameNum(7);
    dialog.SetLabelTbl(layers, 120);
    EXPECT_EQ(entries(*dialog.cboLabel),
              QStringList({"[    5] alpha=5", "[    5] beta=5", "[   12] x=12",
                           "[  100] 終わり=100", "{  120} *** 最終フレーム ***=120"}));
    // Filling chooses nothing: the number shown stays.
    EXPECT_EQ(dialog.cboLabel->currentIndex(), -1);
    EXPECT_EQ(dialog.txtFrameNum->text(), "7");
}

TEST_F(frmJumpTest, TimelineWithoutLabelsListsOnlyTheLastFrame) {
    ProjectContent project;
    LayerCollection layers;
    AddKey(AddLayer(layers, Bitmap(project, Color(1, 2, 3), 2, 2)), 1, 30);
    frmJump dialog;
    dialog.SetLabelTbl(layers, 123456);
    // The field keeps the last five digits.
    EXPECT_EQ(entries(*dialog.cboLabel), QStringList({"{23456} *** 最終フレーム ***=123456"}));
}

TEST_F(frmJumpTest, ChoosingAnEntryShowsItsFrameAndEnterInTheListJumps) {
    LayerCollection layers;
    Label(AddLayer(layers, SymbolType::FrameLabel), 42, "intro");
    frmJump dialog;
    dialog.FrameNum(3);
    dialog.SetLabelTbl(layers, 60);
    dialog.show();
    dialog.cboLabel->setFocus();
    // Down chooses the first entry, which writes its frame 42 into the number box; Return in the
    // list then accepts.
    QTest::keyClick(dialog.cboLabel, Qt::Key_Down);
    EXPECT_EQ(dialog.txtFrameNum->text(), "42");
    QTest::keyClick(dialog.cboLabel, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.blCancel());
    EXPECT_EQ(dialog.FrameNum(), 42);
}

TEST_F(frmJumpTest, EnterInTheNumberBoxJumpsUnlessTheNumberIsRefused) {
    frmJump dialog;
    dialog.FrameNum(3);
    dialog.show();
    // 20000 is refused with the [1～16000] message, the text returns to 3, and the dialog stays;
    // 250 is then accepted.
    dialog.txtFrameNum->setText("20000");
    QTest::keyClick(dialog.txtFrameNum, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              "設定値は有効範囲を超えています。\n[1～16000]の数値を入力してください。");
    EXPECT_EQ(dialog.txtFrameNum->text(), "3");
    dialog.txtFrameNum->setText("250");
    QTest::keyClick(dialog.txtFrameNum, Qt::Key_Return);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(dialog.blCancel());
    EXPECT_EQ(dialog.FrameNum(), 250);
}

TEST_F(frmJumpTest, CancelAndTheCloseBoxLeaveWithoutAFrame) {
    for (const bool closeBox : {false, true}) {
        frmJump dialog;
        dialog.FrameNum(8);
        dialog.show();
        dialog.txtFrameNum->setText("99");
        if (closeBox)
            dialog.close();
        else
            QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.blCancel());
        // The 99 typed in the box is dropped on both ways out.
        EXPECT_EQ(dialog.FrameNum(), 8);
    }
}

TEST(JumpLastFrame, IsTheLaterOfTheEndFrameAndTheEditedLayersLastKeyFrame) {
    WithApplication app;
    LayerCollection layers;
    auto layer = AddLayer(layers, SymbolType::FrameLabel);
    AddKey(layer, 1, 4);
    AddKey(layer, 10, 6); // ends at 15
    // A null layer gives 1 whatever the end frame. Otherwise the result is the larger of the given
    // end frame and the layer's last key end: 12 gives 15, and 40 gives 40.
    EXPECT_EQ(Jump::LastFrame(nullptr, 80), 1);
    EXPECT_EQ(Jump::LastFrame(layer.get(), 12), 15);
    EXPECT_EQ(Jump::LastFrame(layer.get(), 40), 40);
}

// Runs the command on the bar; `drive` acts on the modal dialog once it shows.
void runJump(QScrollBar& bar, const LayerCollection& layers, prompt::ModalFlag& modal,
             const std::function<void(frmJump&)>& drive) {
    // The zero-delay timer runs once Run's modal dialog is up, inside its event loop, so `drive`
    // can act on the active modal widget while the modal flag is raised.
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<frmJump*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(modal);
        drive(*dialog);
    });
    Jump::Run(nullptr, bar, layers, nullptr, 1, modal);
}

TEST_F(frmJumpTest, JumpPastTheScrollRangeRaisesTheMaximumSoTheFrameComesFirst) {
    QScrollBar bar(Qt::Horizontal);
    bar.setRange(1, 101);
    bar.setPageStep(10);
    bar.setValue(3);
    LayerCollection layers;
    prompt::ModalFlag modal;
    runJump(bar, layers, modal, [](frmJump& dialog) {
        EXPECT_EQ(dialog.txtFrameNum->text(), "3");
        dialog.txtFrameNum->setText("500");
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    EXPECT_FALSE(modal);
    // 500 lies past the maximum of 101, so the maximum becomes 510, that is 500 plus the page step
    // of 10, and the bar moves to 500.
    EXPECT_EQ(bar.maximum(), 510);
    EXPECT_EQ(bar.value(), 500);

    // Within the range the maximum stays; Cancel leaves the bar alone.
    runJump(bar, layers, modal, [](frmJump& dialog) {
        dialog.txtFrameNum->setText("20");
        QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    });
    EXPECT_EQ(bar.maximum(), 510);
    EXPECT_EQ(bar.value(), 20);
    runJump(bar, layers, modal, [](frmJump& dialog) {
        dialog.txtFrameNum->setText("40");
        QTest::mouseClick(dialog.cmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(bar.value(), 20);
}

} // namespace
