// The sprite and button dialogs as the symbol list's Properties command runs them in the real
// window, with the 9-slice guide editor and the button state transform editor opened from them.
// Property changes are not undone: OK writes the symbols without an undo step; Cancel and the close
// box leave the project file as it was.
#include "model/symbols/clsButtonMatrix.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/SymbolListFixture.h"
#include "tests/support/FileBytes.h"
#include "tests/ui/dialogs/PreviewMovies.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "ui/dialogs/frm9ScaleEdit.h"
#include "ui/dialogs/frmButtonMatrix.h"
#include "ui/dialogs/frmPropertyButton.h"
#include "ui/dialogs/frmPropertySprite.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace symbollist_test;
using symboldialogs::Leave;
using symboldialogs::LeaveBy;
using symboldialogs::TypeInto;

namespace {

class SpriteButtonWindowTest : public SymbolListTest {
protected:
    void SetUp() override {
        SymbolListTest::SetUp();
        const auto symbols = Show({S("S", 1), S("B", 2, SymbolType::Button)});
        sprite = symbols[0];
        button = symbols[1];
        auto& s = PropertyOf<clsPropertySprite>(sprite);
        s.Width(100);
        s.height(50);
        s.ScaleGrid({100, 100, 600, 400});
        auto& b = PropertyOf<clsPropertyButton>(button);
        b.ButtonName(QStringLiteral("B"));
        b.UpSymbol(sprite);
        b.matrixDown()->TranslatePosX(1);
        list->RefreshSymbolGrid();
        window.Project().ResetUndoHistoryCount();
    }

    template <class P>
    static P& PropertyOf(const Symbol& symbol) {
        return dynamic_cast<P&>(*symbol->PropertyData());
    }

    QByteArray written() {
        const QString path = folder.filePath(QStringLiteral("p%1.jxv").arg(++saves));
        EXPECT_TRUE(window.Project().SaveProject(path));
        return ReadFileBytes(path);
    }
    std::int32_t steps() const { return window.m_cUndoRedo()->Count(); }

    // Runs Properties on the symbol's row; `drive` acts on the dialog of class D once it shows.
    template <class D>
    void properties(std::int32_t row, const std::function<void(D&)>& drive) {
        previewmovies::WhenShown<D>([this, drive](D& dialog) {
            EXPECT_EQ(dialog.parentWidget(), &window);
            EXPECT_TRUE(bool(window.blShowModal));
            drive(dialog);
        });
        Select(row, row);
        list->SetSymbolMenu();
        QAction* item = window.MenuItem(QStringLiteral("mnuSymbolProperty"));
        ASSERT_TRUE(item && item->isEnabled());
        item->trigger();
        EXPECT_FALSE(bool(window.blShowModal));
    }

    // The sprite dialog after edits in it and in the 9-slice editor (taken by OK there), left as
    // `how` says.
    void editSprite(Leave how) {
        properties<frmPropertySprite>(0, [how](frmPropertySprite& d) {
            d.txtSpriteName->setText(QStringLiteral("S2"));
            d.txtWidth->setText(QStringLiteral("300"));
            d.txtBaseX->setText(QStringLiteral("7"));
            d.chk9Scale->setChecked(true);
            previewmovies::WhenShown<frm9ScaleEdit>([](frm9ScaleEdit& e) {
                TypeInto(e.txtXMin, QStringLiteral("3"));
                e.txtXMax->setFocus();
                QApplication::processEvents();
                e.cmdOK->click();
                EXPECT_FALSE(e.blCancel());
            });
            d.cmd9ScaleEdit->click();
            LeaveBy(d, how, d.cmdOK, d.cmdCancel);
        });
    }

    // The button dialog after edits in it and in the state transform editor (taken by OK
    // there), left as `how` says.
    void editButton(Leave how) {
        properties<frmPropertyButton>(1, [how](frmPropertyButton& d) {
            d.txtButtonName->setText(QStringLiteral("B2"));
            d.chkAutoHitTest->setChecked(true);
            previewmovies::WhenShown<frmButtonMatrix>([](frmButtonMatrix& e) {
                TypeInto(e.txtOffsetY, QStringLiteral("5"));
                e.txtAdd[0]->setFocus();
                QApplication::processEvents();
                e.cmdOK->click();
                EXPECT_FALSE(e.blCancel());
            });
            d.cmdMatrixEditOver->click();
            LeaveBy(d, how, d.cmdOK, d.cmdCancel);
        });
    }

    QTemporaryDir folder;
    Symbol sprite, button;
    int saves = 0;
};

} // namespace

TEST_F(SpriteButtonWindowTest, CancelAndTheCloseBoxLeaveTheProjectAsItWas) {
    const QByteArray before = written();
    const std::int32_t history = steps();
    for (Leave how : {Leave::Cancel, Leave::CloseBox}) {
        SCOPED_TRACE(how == Leave::Cancel ? "Cancel" : "close box");
        editSprite(how);
        editButton(how);
        EXPECT_EQ(written(), before);
        EXPECT_EQ(steps(), history);
        EXPECT_FALSE(window.Project().IsProjectModified());
    }
    EXPECT_EQ(Column(6), QStringLiteral("S|B"));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// OK writes what the dialogs and their editors show into the symbols and the list's rows, and
// marks the project modified; no undo step is recorded, so the history stays as it was.
TEST_F(SpriteButtonWindowTest, OKWritesTheSymbolsWithoutAnUndoStep) {
    const QByteArray before = written();
    const std::int32_t history = steps();

    editSprite(Leave::OK);
    const auto& s = PropertyOf<clsPropertySprite>(sprite);
    EXPECT_EQ(s.SpriteName(), QStringLiteral("S2"));
    EXPECT_EQ(s.Width(), 300);
    // 3 pixels from the base point at 7.
    EXPECT_EQ(s.ScaleGrid().Xmin, 200);
    EXPECT_EQ(steps(), history);
    EXPECT_TRUE(window.Project().IsProjectModified());
    const QByteArray afterSprite = written();
    EXPECT_NE(afterSprite, before);

    editButton(Leave::OK);
    const auto& b = PropertyOf<clsPropertyButton>(button);
    EXPECT_EQ(b.ButtonName(), QStringLiteral("B2"));
    EXPECT_EQ(b.matrixOver()->TranslatePosY(), 5);
    EXPECT_EQ(b.matrixDown()->TranslatePosX(), 1);
    EXPECT_EQ(steps(), history);
    EXPECT_NE(written(), afterSprite);
    EXPECT_EQ(Column(6), QStringLiteral("S2|B2"));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}
