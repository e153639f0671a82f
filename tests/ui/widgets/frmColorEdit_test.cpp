/*
 * Tests for the frmColorEdit colour dialog, driven through its three bars hsc, its number boxes
 * txt, the code box txtCode, the swatches and the colour map, with ScriptedPrompt collecting its
 * error boxes. The tests cover how a start colour fills the controls, which colour codes are
 * accepted, how picks on the map are clamped, entry in a number box, and how OK differs from
 * Cancel and the close box.
 */
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/frmColorEdit.h"

#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using SysColor::RGB;

class ColorEdit : public ::testing::Test, WithApplication {
protected:
    ScriptedPrompt prompt;
    frmColorEdit dialog;
};

TEST_F(ColorEdit, StartColourSetsBarsCodeAndSwatches) {
    // The bars take red, green and blue in order, and the code shows them as hex bytes: 18, 52, 86
    // is #123456.
    dialog.EditColor(RGB(18, 52, 86));
    EXPECT_EQ(dialog.hsc[0]->value(), 18);
    EXPECT_EQ(dialog.hsc[1]->value(), 52);
    EXPECT_EQ(dialog.hsc[2]->value(), 86);
    EXPECT_EQ(dialog.txt[1]->text(), QStringLiteral("52"));
    EXPECT_EQ(dialog.txtCode->text(), QStringLiteral("#123456"));
    EXPECT_EQ(dialog.picColor->Point(5, 5), RGB(18, 52, 86));
    EXPECT_EQ(dialog.picColor0->Point(5, 5), RGB(18, 52, 86));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("カラー選択"));
}

TEST_F(ColorEdit, ColourCodes) {
    const struct {
        const char* code;
        std::uint32_t colour;
    } cases[] = {
        {"0xff", RGB(0, 0, 255)},        {"255", RGB(0, 0, 255)},
        {"#FFFFFF", RGB(255, 255, 255)}, {"&HFF0000", RGB(255, 0, 0)},
        {"#123456", RGB(18, 52, 86)},    {"0x1FF0000", RGB(255, 0, 0)}, // higher bytes ignored
    };
    for (const auto& c : cases) {
        dialog.txtCode->setText(QString::fromLatin1(c.code));
        EXPECT_TRUE(dialog.ApplyCode()) << c.code;
        EXPECT_EQ(dialog.BarColor(), c.colour) << c.code;
    }
    EXPECT_TRUE(prompt.messages.empty());
    // A bad code brings up an exclamation box and resets the code box to the current colour, the
    // red applied last.
    dialog.txtCode->setText(QStringLiteral("12g"));
    EXPECT_FALSE(dialog.ApplyCode());
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("不正な値が入力されました。")});
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    EXPECT_EQ(dialog.txtCode->text(), QStringLiteral("#FF0000"));
    // Enter in the code box applies it and is dropped.
    dialog.txtCode->setText(QStringLiteral("#00FF00"));
    QTest::keyClick(dialog.txtCode, Qt::Key_Return);
    EXPECT_EQ(dialog.BarColor(), RGB(0, 255, 0));
}

TEST_F(ColorEdit, ColourMapPicksAreClampedToTheMap) {
    // Both coordinates are clamped to the map, so (200, -5) picks its last column and first row.
    dialog.PickFromMap(200, -5); // past the right edge, above the top: last column, first row
    EXPECT_EQ(dialog.BarColor(), dialog.picColorMap->Point(frmColorEdit::MapWidth - 1, 0));
    EXPECT_EQ(dialog.BarColor(), RGB(255, 255, 255));
    dialog.PickFromMap(0, 0);
    EXPECT_EQ(dialog.BarColor(), RGB(0, 0, 0));
    dialog.PickFromMap(frmColorEdit::MapWidth / 2, 0);
    EXPECT_EQ(dialog.BarColor(), RGB(255, 0, 0)); // the saturated hue in the middle column
    EXPECT_EQ(dialog.picColor->Point(5, 5), RGB(255, 0, 0));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(22, 0), QPointF(22, 0), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    dialog.EditColor(0);
    // A press at (22, 0) on the map picks the same red as the middle-column pick above.
    QApplication::sendEvent(dialog.picColorMap, &press);
    EXPECT_EQ(dialog.BarColor(), RGB(255, 0, 0));
}

TEST_F(ColorEdit, NumberBoxSetsItsBar) {
    dialog.txt[2]->setText(QStringLiteral("200"));
    QTest::keyClick(dialog.txt[2], Qt::Key_Return);
    EXPECT_EQ(dialog.hsc[2]->value(), 200);
    dialog.txt[2]->setText(QStringLiteral("300"));
    // A value outside 0 to 255 brings up one error box and leaves the bar at 200.
    QTest::keyClick(dialog.txt[2], Qt::Key_Return); // out of range: refused
    EXPECT_EQ(dialog.hsc[2]->value(), 200);
    EXPECT_EQ(prompt.messages.size(), 1u);
}

TEST_F(ColorEdit, OkStoresCancelAndTheCloseBoxKeepTheStart) {
    dialog.EditColor(RGB(1, 2, 3));
    dialog.hsc[0]->setValue(100);
    dialog.show();
    // The close box counts as Cancel, so EditColor returns the start colour. OK returns the bar
    // colour, here (100, 2, 3).
    dialog.close(); // the close box
    EXPECT_TRUE(dialog.blCancel());
    EXPECT_EQ(dialog.EditColor(), RGB(1, 2, 3));
    frmColorEdit other;
    other.EditColor(RGB(1, 2, 3));
    other.hsc[0]->setValue(100);
    other.cmdOK->click();
    EXPECT_FALSE(other.blCancel());
    EXPECT_EQ(other.EditColor(), RGB(100, 2, 3));
}

} // namespace
