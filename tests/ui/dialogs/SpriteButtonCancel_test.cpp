// Cancel and the close box of the sprite and button dialogs and of the two editors they open,
// after edits in each: the project is written as it was, the caller's rectangle and transforms
// unchanged.
#include "core/clsCSV.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/clsButtonMatrix.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/ButtonDialogs.h"
#include "tests/ui/dialogs/PreviewMovies.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frm9ScaleEdit.h"
#include "ui/dialogs/frmButtonMatrix.h"
#include "ui/dialogs/frmPropertyButton.h"
#include "ui/dialogs/frmPropertySprite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace modelproject;
using symboldialogs::Leave;
using symboldialogs::LeaveBy;
using symboldialogs::RunModal;
using symboldialogs::TypeInto;

namespace {

// The fixture holds a project and the services the dialogs need, with a prompt that records
// messages instead of showing them.
class SpriteButtonCancelTest : public ::testing::Test, protected WithApplication {
protected:
    // Writes the project's table as CSV text with the temp directory as its base path; comparing
    // this text before and after shows whether any dialog wrote to the project.
    QString written() {
        clsCSV csv;
        ProjectWriter::WriteTable(csv, project, dir.path() + u'/');
        return csv.Text();
    }

    headless::Generation generation;
    ScriptedPrompt prompt;
    buttondialogs::FakeTarget target;
    TempDir dir;
    ProjectContent project;
};

} // namespace

TEST_F(SpriteButtonCancelTest, NothingChangesAfterEditsInAllFourForms) {
    // The two bitmaps let the button's up symbol be switched from red to green in the dialog.
    const auto red = Bitmap(project, Color(255, 0, 0), 40, 20);
    const auto green = Bitmap(project, Color(0, 255, 0), 40, 20);
    auto sprite = Sprite(project, QStringLiteral("S"), 100, 50);
    // The sprite's grid is set so a canceled guide edit can be seen to have left it as it was.
    PropertyOf<clsPropertySprite>(sprite).ScaleGrid({100, 100, 600, 400});
    auto button = NewSymbol(SymbolType::Button, &project);
    auto& b = PropertyOf<clsPropertyButton>(button);
    b.ButtonName(QStringLiteral("B"));
    b.UpSymbol(red);
    // The down matrix is moved by 1, so the check after cancel can tell it was not reset to zero.
    b.matrixDown()->TranslatePosX(1);
    b.ScaleGrid({40, 40, 400, 200});
    // The snapshot is taken once; both ways of leaving are compared to it.
    const QString before = written();
    for (Leave how : {Leave::Cancel, Leave::CloseBox}) {
        SCOPED_TRACE(how == Leave::Cancel ? "Cancel" : "close box");
        // Resets the guides, types a new left edge and then leaves the guide editor the same way
        // as its dialog, so every editor is left by Cancel or by its close box in turn.
        const auto guideEdits = [how](frm9ScaleEdit& editor) {
            editor.cmdDefault->click();
            TypeInto(editor.txtXMin, QStringLiteral("3"));
            LeaveBy(editor, how, editor.cmdOK, editor.cmdCancel);
            EXPECT_TRUE(editor.blCancel());
        };
        frmPropertySprite spriteDialog;
        spriteDialog.colSymbol(project.colSymbol);
        spriteDialog.FontAdmin(generation.Fonts());
        spriteDialog.SymbolData(sprite);
        RunModal(spriteDialog, [&] {
            spriteDialog.txtSpriteName->setText(QStringLiteral("x"));
            spriteDialog.txtWidth->setText(QStringLiteral("300"));
            spriteDialog.txtBaseX->setText(QStringLiteral("7"));
            spriteDialog.chk9Scale->setChecked(true);
            spriteDialog.chkExport->setChecked(true);
            spriteDialog.txtID->setText(QStringLiteral("77"));
            // WhenShown is armed before the click, because the click opens the editor modally and
            // returns only after it closes.
            previewmovies::WhenShown<frm9ScaleEdit>(guideEdits);
            spriteDialog.cmd9ScaleEdit->click();
            // The second opening of the guide editor ends with OK, so the edit reaches the dialog;
            // canceling the dialog must still drop it.
            previewmovies::WhenShown<frm9ScaleEdit>([](frm9ScaleEdit& e) { e.cmdOK->click(); });
            spriteDialog.cmd9ScaleEdit->click();
            LeaveBy(spriteDialog, how, spriteDialog.cmdOK, spriteDialog.cmdCancel);
        });
        EXPECT_TRUE(spriteDialog.blCancel());

        frmPropertyButton buttonDialog(target);
        buttonDialog.colSymbol(project.colSymbol);
        buttonDialog.FontAdmin(generation.Fonts());
        buttonDialog.SymbolData(button);
        RunModal(buttonDialog, [&] {
            buttonDialog.txtButtonName->setText(QStringLiteral("x"));
            // The combo box items carry the symbol index as data, so the green bitmap is found by
            // its index.
            buttonDialog.cboUpID->setCurrentIndex(buttonDialog.cboUpID->findData(green->Index()));
            buttonDialog.chkAutoHitTest->setChecked(true);
            buttonDialog.chk9Scale->setChecked(true);
            previewmovies::WhenShown<frmButtonMatrix>([how](frmButtonMatrix& e) {
                TypeInto(e.txtOffsetX, QStringLiteral("9"));
                // Focus moves to another box and events are processed, so the typed offset is
                // handled as it would be when the user leaves the box.
                e.txtAdd[0]->setFocus();
                QApplication::processEvents();
                LeaveBy(e, how, e.cmdOK, e.cmdCancel);
                EXPECT_TRUE(e.blCancel());
            });
            buttonDialog.cmdMatrixEditDown->click();
            // The over matrix editor is accepted with OK; only the button dialog's own Cancel must
            // keep the change from the symbol.
            previewmovies::WhenShown<frmButtonMatrix>([](frmButtonMatrix& e) {
                TypeInto(e.txtOffsetY, QStringLiteral("5"));
                e.cmdOK->click();
            });
            buttonDialog.cmdMatrixEditOver->click();
            previewmovies::WhenShown<frm9ScaleEdit>(guideEdits);
            buttonDialog.cmd9ScaleEdit->click();
            previewmovies::WhenShown<frm9ScaleEdit>([](frm9ScaleEdit& e) { e.cmdOK->click(); });
            buttonDialog.cmd9ScaleEdit->click();
            // The preview is opened as well; it must not write the dialog's values into the
            // symbol.
            buttonDialog.cmdPreview->click();
            LeaveBy(buttonDialog, how, buttonDialog.cmdOK, buttonDialog.cmdCancel);
        });
        EXPECT_TRUE(buttonDialog.blCancel());
        EXPECT_EQ(written(), before);
        EXPECT_EQ(b.matrixDown()->TranslatePosX(), 1);
        // The over matrix is still 0 though its editor was accepted with OK.
        EXPECT_EQ(b.matrixOver()->TranslatePosY(), 0);
        EXPECT_EQ(b.ScaleGrid(), (ScaleGridRect{40, 40, 400, 200}));
        EXPECT_EQ(PropertyOf<clsPropertySprite>(sprite).ScaleGrid(),
                  (ScaleGridRect{100, 100, 600, 400}));
        // The width of 300 typed into the sprite dialog did not reach the sprite.
        EXPECT_EQ(PropertyOf<clsPropertySprite>(sprite).Width(), 100);
    }
    // Four symbols: the two bitmaps, the sprite and the button; neither dialog added one.
    EXPECT_EQ(project.colSymbol.Count(), 4);
}
