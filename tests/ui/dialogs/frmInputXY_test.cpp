/*
 * Tests for the X/Y coordinate dialog. X and Y set before show fill two number boxes as plain
 * decimals. OK reads both boxes back as floats and closes the dialog. A box refuses a value
 * outside [-10000～10000] with a message and restores its previous text, keeping the dialog open.
 * Cancel or the close box leave the point as set and raise blCancel. ScriptedPrompt records the
 * messages the dialog raises so tests can count and read them.
 */
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmInputXY.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The prompt is declared before the dialog, so it is built first and destroyed last, and it
// outlives every message the dialog can raise.
class frmInputXYTest : public ::testing::Test, protected WithApplication {
protected:
    // A dialog opened for the point (12.5, -3).
    void open() {
        dialog.X(12.5f);
        dialog.Y(-3.0f);
        dialog.show();
    }
    ScriptedPrompt prompt;
    frmInputXY dialog;
};

TEST_F(frmInputXYTest, ShowsThePointAsPlainDecimals) {
    open();
    EXPECT_EQ(dialog.windowTitle(), "座標値入力");
    EXPECT_EQ(dialog.lblBmp[0]->text(), "X：");
    EXPECT_EQ(dialog.lblBmp[1]->text(), "Y：");
    EXPECT_EQ(dialog.txtX->text(), "12.5");
    EXPECT_EQ(dialog.txtY->text(), "-3");
    EXPECT_EQ(dialog.m_ntxtX->mode(), 3);
    EXPECT_FALSE(dialog.blCancel());
}

TEST_F(frmInputXYTest, OkTakesBothBoxesAsSingles) {
    struct Case {
        QString x, y;
        float X, Y;
    };
    // Each row gives the text typed into each box and the floats OK must yield, starting from the
    // point (12.5, -3).
    const Case cases[] = {
        {"12.5", "-3", 12.5f, -3.0f}, // unchanged
        {"-10000", "10000", -10000, 10000},
        {"0.1", "-", 0.1f, 0.0f}, // a lone "-" counts as 0
        {"", "7", 12.5f, 7.0f},   // an empty box restores its value
    };
    for (const Case& c : cases) {
        // A fresh dialog per case keeps values accepted in one case from leaking into the next.
        frmInputXY d;
        d.X(12.5f);
        d.Y(-3.0f);
        d.show();
        d.txtX->setText(c.x);
        d.txtY->setText(c.y);
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible()) << c.x.toStdString();
        EXPECT_FALSE(d.blCancel());
        EXPECT_EQ(d.X(), c.X) << c.x.toStdString();
        EXPECT_EQ(d.Y(), c.Y) << c.y.toStdString();
    }
    // Every typed value lies within range, so no case may raise a message.
    EXPECT_TRUE(prompt.messages.empty());
}

TEST_F(frmInputXYTest, ValueOutsideTheRangeRestoresThePreviousText) {
    open();
    dialog.txtY->setFocus();
    dialog.txtY->setText("10001");
    // The refusal shows as the text going back to "-3" and one recorded message, not as a false
    // return.
    EXPECT_TRUE(dialog.m_ntxtY->m_Object_Validate());
    EXPECT_EQ(dialog.txtY->text(), "-3");
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              "設定値は有効範囲を超えています。\n[-10000～10000]の数値を入力してください。");
    EXPECT_EQ(prompt.messages[0].title, "数値が異常です");

    // OK with a refused value keeps the dialog open and the point unchanged.
    dialog.txtX->setText("-20000");
    // OK validates txtX too: -20000 is refused, the text returns to 12.5, a second message is
    // recorded, and the dialog stays shown.
    QTest::mouseClick(dialog.cmdOK, Qt::LeftButton);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.txtX->text(), "12.5");
    EXPECT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(dialog.X(), 12.5f);
}

TEST_F(frmInputXYTest, CancelAndTheCloseBoxKeepThePoint) {
    for (const bool closeBox : {false, true}) {
        frmInputXY d;
        d.X(1.5f);
        d.Y(2.0f);
        d.show();
        d.txtX->setText("99");
        if (closeBox)
            d.close();
        else
            QTest::mouseClick(d.cmdCancel, Qt::LeftButton);
        EXPECT_FALSE(d.isVisible());
        EXPECT_TRUE(d.blCancel());
        // The 99 typed into txtX is dropped; X still reads the 1.5 set before show.
        EXPECT_EQ(d.X(), 1.5f);
        EXPECT_EQ(d.Y(), 2.0f);
    }
}

} // namespace
