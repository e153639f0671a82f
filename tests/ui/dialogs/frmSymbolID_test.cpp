/*
 * Tests the ID editing dialog under a test application, with a scripted prompt that records
 * message boxes instead of showing them. One test checks the starting state and how the two
 * options enable their text boxes. Another runs a table of typed values against three symbols and
 * checks which values are accepted, which are refused and with what message. The last one leaves
 * by cancel and by the close box. Each case sets MinID, MaxID and IDCount before RunModal and does
 * all its clicking inside the modal run.
 */
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmSymbolID.h"

#include <QRadioButton>

#include <gtest/gtest.h>

using namespace symboldialogs;

namespace {

class SymbolIDTest : public ::testing::Test, protected WithApplication {
protected:
    // Shared by every case in a test, so the table-driven test clears it before each case.
    ScriptedPrompt prompt;
};

// Builds the refusal text the dialog is expected to show; QString::arg prints whole doubles
// without decimals, so -4 appears as "-4".
QString range(double min, double max) {
    return QStringLiteral("設定値は有効範囲を超えています。\n[%1～%2]の数値を入力してください。")
        .arg(min)
        .arg(max);
}

} // namespace

TEST_F(SymbolIDTest, LoadsWithOrderedNumberingChosen) {
    frmSymbolID dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ID編集"));
    EXPECT_TRUE(dialog.optID[0]->isChecked());
    EXPECT_EQ(dialog.optID[0]->text(), QStringLiteral("順番に割り振る"));
    EXPECT_EQ(dialog.optID[1]->text(), QStringLiteral("IDに指定の値を加算"));
    EXPECT_EQ(dialog.txtStartID->text(), QStringLiteral("1"));
    EXPECT_EQ(dialog.txtAddID->text(), QStringLiteral("0"));
    EXPECT_TRUE(dialog.txtStartID->isEnabled());
    EXPECT_FALSE(dialog.txtAddID->isEnabled());
    // A disabled text box is painted grey (224, 224, 224), and the enabled one is white once its
    // option is chosen.
    EXPECT_EQ(dialog.txtAddID->palette().color(QPalette::Disabled, QPalette::Base),
              QColor(224, 224, 224));
    dialog.optID[1]->click();
    EXPECT_FALSE(dialog.txtStartID->isEnabled());
    EXPECT_TRUE(dialog.txtAddID->isEnabled());
    EXPECT_EQ(dialog.txtAddID->palette().color(QPalette::Active, QPalette::Base),
              QColor(255, 255, 255));
}

// Three symbols with IDs 5, 9 and 12.
TEST_F(SymbolIDTest, LimitsKeepEveryResultInsideTheIDRange) {
    struct Case {
        const char* name;
        int option;
        QString typed;
        QString message; // empty: accepted
        std::int32_t mode, num;
    };
    // With IDs 5 to 12, an offset of -4 takes the lowest ID to 1 and 9987 takes the highest to
    // 9999. A start of 9997 numbers the three symbols 9997 to 9999, so 9998 and 0 are refused.
    const std::vector<Case> cases = {
        {"lowest offset", 1, "-4", "", 1, -4},
        {"highest offset", 1, "9987", "", 1, 9987},
        {"offset below", 1, "-5", range(-4, 9987), 0, 0},
        {"offset above", 1, "9988", range(-4, 9987), 0, 0},
        {"highest start", 0, "9997", "", 0, 9997},
        {"start above", 0, "9998", range(1, 9997), 0, 0},
        {"start zero", 0, "0", range(1, 9997), 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        frmSymbolID dialog;
        dialog.MinID(5);
        dialog.MaxID(12);
        dialog.IDCount(3);
        bool open = false;
        RunModal(dialog, [&] {
            dialog.optID[c.option]->click();
            TypeInto(c.option == 1 ? dialog.txtAddID : dialog.txtStartID, c.typed);
            dialog.cmdOK->click();
            // A refused value keeps the dialog open, so cancel is clicked to end the modal run;
            // open keeps the state from just after OK.
            open = dialog.isVisible();
            if (open)
                dialog.cmdCancel->click();
        });
        // Accepted cases must close with no message and report the chosen mode and number.
        if (c.message.isEmpty()) {
            EXPECT_FALSE(dialog.blCancel());
            EXPECT_TRUE(prompt.messages.empty());
            EXPECT_EQ(dialog.IDMode(), c.mode);
            EXPECT_EQ(dialog.IDNum(), c.num);
            continue;
        }
        // A refused value shows exactly one message titled as a bad number, and the dialog ends
        // cancelled.
        EXPECT_TRUE(open);
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, c.message);
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("数値が異常です"));
        EXPECT_TRUE(dialog.blCancel());
    }
}

TEST_F(SymbolIDTest, CancelAndTheCloseBoxCancel) {
    // Whatever was typed, leaving without OK must report the dialog as cancelled.
    for (Leave how : {Leave::Cancel, Leave::CloseBox}) {
        frmSymbolID dialog;
        dialog.MinID(1);
        dialog.MaxID(3);
        dialog.IDCount(3);
        RunModal(dialog, [&] {
            TypeInto(dialog.txtStartID, QStringLiteral("40"));
            LeaveBy(dialog, how, dialog.cmdOK, dialog.cmdCancel);
        });
        EXPECT_TRUE(dialog.blCancel());
    }
}
