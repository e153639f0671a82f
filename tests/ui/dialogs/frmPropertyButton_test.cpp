/*
 * Tests for the button property dialog against an in-memory project library, a headless font
 * source and a fake target that records previews. one() and several() each build a fresh dialog.
 * They hand it the library and the fonts, then load one button or a collection. Those helpers
 * replace the dialog member, so a test can open dialogs one after another. The tests fill the
 * state lists, open the transform and 9-slice editors through scripted handlers, press OK, Cancel
 * or Preview inside RunModal, and then check the button's stored states, names, grid and matrices,
 * and the messages that were shown.
 */
#include "model/symbols/clsButtonMatrix.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/ButtonDialogs.h"
#include "tests/ui/dialogs/PreviewMovies.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frm9ScaleEdit.h"
#include "ui/dialogs/frmButtonMatrix.h"
#include "ui/dialogs/frmPropertyButton.h"
#include "ui/dialogs/frmPropertyKoma.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace modelproject;
using buttondialogs::FakeTarget;
using buttondialogs::FirstFrame;
using symboldialogs::Collection;
using symboldialogs::RunModal;
using symboldialogs::TypeInto;

namespace {

// Short form for the button properties of a symbol.
clsPropertyButton& buttonOf(const Symbol& s) {
    return PropertyOf<clsPropertyButton>(s);
}

class ButtonDialogTest : public ::testing::Test, protected WithApplication {
protected:
    // Assigning to the dialog member destroys the previous dialog. The library and the fonts are
    // set before SymbolData, so the lists can be filled from the library when the symbol loads.
    frmPropertyButton& one(const Symbol& s) {
        dialog = std::make_unique<frmPropertyButton>(target);
        dialog->colSymbol(project.colSymbol);
        dialog->FontAdmin(generation.Fonts());
        dialog->SymbolData(s);
        return *dialog;
    }
    frmPropertyButton& several(std::initializer_list<Symbol> symbols) {
        dialog = std::make_unique<frmPropertyButton>(target);
        dialog->colSymbol(project.colSymbol);
        dialog->FontAdmin(generation.Fonts());
        dialog->colEditSymbol(Collection(symbols));
        return *dialog;
    }
    // The list entry whose item data is the symbol's position.
    static int entryOf(const QComboBox* list, const Symbol& s) {
        // Gives -1, as findData does, when the list does not offer the symbol.
        return list->findData(s->Index());
    }
    // The button is added to the project's library, so it can appear in the lists of later
    // dialogs.
    Symbol newButton(const QString& name) {
        auto b = NewSymbol(SymbolType::Button, &project);
        buttonOf(b).ButtonName(name);
        return b;
    }

    headless::Generation generation;
    ScriptedPrompt prompt;
    // Records each preview the dialog shows, as a path and a stage size, in shown.
    FakeTarget target;
    ProjectContent project;
    std::unique_ptr<frmPropertyButton> dialog;
};

} // namespace

// The lists offer bitmaps, texts, vector images, sprites and links to them, in list order, as
// "ID |type |name" with their positions; down, over and hit area start with an empty entry. A
// new button has no up state: nothing to edit, and OK is refused.
TEST_F(ButtonDialogTest, StateListsOfferTheFourKinds) {
    // A sound, a button and a movie are created among the offered kinds, to check that they are
    // left out of the lists.
    const auto bitmap = Bitmap(project, Color(255, 0, 0), 40, 20);
    NewSymbol(SymbolType::Sound, &project);
    const auto text = NewSymbol(SymbolType::Text, &project);
    const auto vector = NewSymbol(SymbolType::Vector, &project);
    const auto sprite = Sprite(project, QStringLiteral("S"));
    NewSymbol(SymbolType::Button, &project);
    NewSymbol(SymbolType::Movie, &project);
    const auto link = Link(project, QStringLiteral("a.swf"), QStringLiteral("n"), 7);
    const auto fresh = newButton(QStringLiteral("ボタン1"));
    one(fresh);
    const std::vector<Symbol> offered = {bitmap, text, vector, sprite, link};
    // The up list has no empty entry. The other three lists each start with one, whose data is 0.
    ASSERT_EQ(dialog->cboUpID->count(), int(offered.size()));
    for (QComboBox* list : {dialog->cboDownID, dialog->cboOverID, dialog->cboAreaID}) {
        ASSERT_EQ(list->count(), int(offered.size()) + 1);
        EXPECT_EQ(list->itemText(0), QString());
        EXPECT_EQ(list->itemData(0).toInt(), 0);
    }
    for (std::size_t i = 0; i < offered.size(); ++i) {
        const int row = int(i);
        EXPECT_EQ(dialog->cboUpID->itemText(row), frmPropertyKoma::SymbolRow(*offered[i]));
        EXPECT_EQ(dialog->cboUpID->itemData(row).toInt(), offered[i]->Index());
        EXPECT_EQ(dialog->cboAreaID->itemData(row + 1).toInt(), offered[i]->Index());
    }
    // ID 1 is printed as four digits.
    EXPECT_TRUE(dialog->cboUpID->itemText(0).startsWith(QStringLiteral("0001 |画像    |")));
    EXPECT_EQ(dialog->cboUpID->currentIndex(), -1);
    for (QPushButton* b : {dialog->cmdMatrixEditDown, dialog->cmdMatrixEditOver,
                           dialog->cmd9ScaleEdit, dialog->cmdPreview})
        EXPECT_FALSE(b->isEnabled());
    EXPECT_TRUE(dialog->picFraLinkage->isHidden());
    RunModal(*dialog, [&] {
        // With no up symbol, OK shows the required-item message and the dialog stays open.
        dialog->cmdOK->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->cboUpID->setCurrentIndex(0);
        EXPECT_TRUE(dialog->cmdPreview->isEnabled());
        dialog->cmdOK->click();
    });
    ASSERT_GE(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("通常時のシンボルが設定されていません。"));
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("必須項目未設定"));
    EXPECT_FALSE(dialog->blCancel());
    EXPECT_EQ(buttonOf(fresh).UpSymbol(), bitmap);
}

// The labels of the down and over rows take the up symbol; a chosen hit area turns the automatic
// one off.
TEST_F(ButtonDialogTest, ShortcutLabelsAndTheAutomaticHitArea) {
    const auto a = Bitmap(project, Color(255, 0, 0), 10, 10);
    const auto b = Bitmap(project, Color(0, 255, 0), 10, 10);
    const auto c = Bitmap(project, Color(0, 0, 255), 10, 10);
    auto button = newButton(QStringLiteral("B"));
    buttonOf(button).blAutoHitTest(true);
    one(button);
    dialog->show();
    // Clicking the label copies the up list's choice into the down list. With nothing chosen, that
    // is the empty entry.
    QTest::mouseClick(dialog->lblDown, Qt::LeftButton);
    EXPECT_EQ(dialog->cboDownID->currentIndex(), 0) << "no up symbol: the empty entry";
    // Index 2 of the up list is c, the third bitmap. The down list shows c at index 3 because its
    // empty entry comes first.
    dialog->cboUpID->setCurrentIndex(2);
    QTest::mouseClick(dialog->lblDown, Qt::LeftButton);
    QTest::mouseClick(dialog->lblOver, Qt::LeftButton);
    EXPECT_EQ(dialog->cboDownID->currentIndex(), 3);
    EXPECT_EQ(dialog->cboDownID->currentData().toInt(), c->Index());
    EXPECT_EQ(dialog->cboOverID->currentData().toInt(), c->Index());

    EXPECT_TRUE(dialog->chkAutoHitTest->isEnabled());
    EXPECT_TRUE(dialog->chkAutoHitTest->isChecked());
    // Choosing a hit area disables the automatic check box, and choosing the empty entry enables
    // it again.
    dialog->cboAreaID->setCurrentIndex(entryOf(dialog->cboAreaID, a));
    EXPECT_FALSE(dialog->chkAutoHitTest->isEnabled());
    dialog->cboAreaID->setCurrentIndex(0);
    EXPECT_TRUE(dialog->chkAutoHitTest->isEnabled());
    dialog->cboAreaID->setCurrentIndex(entryOf(dialog->cboAreaID, b));
    dialog->hide();
    RunModal(*dialog, [&] { dialog->cmdOK->click(); });
    EXPECT_EQ(buttonOf(button).HitTestSymbol(), b);
    // The stored flag is false: the box stays checked but is disabled.
    EXPECT_FALSE(buttonOf(button).blAutoHitTest()) << "checked, but disabled";
    EXPECT_EQ(buttonOf(button).DownSymbol(), c);
}

// A state without a symbol of its own is edited on the up symbol, which it takes after OK; the
// editor is captioned with the name and the state.
TEST_F(ButtonDialogTest, TransformEditingFallsBackToTheUpSymbol) {
    const auto red = Bitmap(project, Color(255, 0, 0), 40, 20);
    auto button = newButton(QStringLiteral("ボタン1"));
    buttonOf(button).UpSymbol(red);
    one(button);
    RunModal(*dialog, [&] {
        // The handler runs when the next editor window opens, while the modal loop is running.
        previewmovies::WhenShown<frmButtonMatrix>([&](frmButtonMatrix& editor) {
            EXPECT_EQ(editor.windowTitle(), QStringLiteral("ボタン1 [押下時]"));
            // The editor's movie is sized to the 40 x 20 up symbol.
            EXPECT_EQ(editor.MovieSize(), editor.picPreView->size()) << "the up symbol, 40 x 20";
            TypeInto(editor.txtOffsetX, QStringLiteral("30"));
            editor.cmdCancel->click();
        });
        dialog->cmdMatrixEditDown->click();
        // A cancelled editor leaves the down state empty and its offset at 0.
        EXPECT_EQ(dialog->cboDownID->currentIndex(), 0) << "cancelled: still empty";
        EXPECT_EQ(dialog->WorkingDown()->TranslatePosX(), 0);
        previewmovies::WhenShown<frmButtonMatrix>([&](frmButtonMatrix& editor) {
            TypeInto(editor.txtOffsetX, QStringLiteral("30"));
            editor.cmdOK->click();
        });
        dialog->cmdMatrixEditDown->click();
        // After OK, the down state takes the up symbol along with the edited offset of 30.
        EXPECT_EQ(dialog->cboDownID->currentData().toInt(), red->Index());
        EXPECT_EQ(dialog->WorkingDown()->TranslatePosX(), 30);
        dialog->txtButtonName->clear();
        previewmovies::WhenShown<frmButtonMatrix>([&](frmButtonMatrix& editor) {
            // The caption is the name followed by the state, so an empty name leaves a leading
            // space.
            EXPECT_EQ(editor.windowTitle(), QStringLiteral(" [マウスカーソル通過]"));
            editor.cmdCancel->click();
        });
        dialog->cmdMatrixEditOver->click();
        EXPECT_EQ(dialog->cboOverID->currentIndex(), 0);
        dialog->cmdOK->click();
    });
    EXPECT_EQ(buttonOf(button).DownSymbol(), red);
    EXPECT_EQ(buttonOf(button).matrixDown()->TranslatePosX(), 30);
    EXPECT_EQ(buttonOf(button).OverSymbol(), nullptr);
}

// The 9-slice rectangle is taken on the up symbol: a sprite with its base point, other symbols
// from their corner; an up symbol without a size cannot have one.
TEST_F(ButtonDialogTest, NineSliceOnTheUpSymbol) {
    auto sprite = Sprite(project, QStringLiteral("S"), 100, 50);
    PropertyOf<clsPropertySprite>(sprite).baseX(10);
    PropertyOf<clsPropertySprite>(sprite).baseY(5);
    const auto red = Bitmap(project, Color(255, 0, 0), 40, 20);
    const auto flat = Sprite(project, QStringLiteral("flat"), 0, 50);
    struct Case {
        const char* name;
        Symbol up;
        QString xmin; // the editor's first box
        QSize movie;
    };
    // The first box counts from the symbol's origin. The sprite is 100 wide with base 10, so 100/4
    // - 10 = 15. The bitmap is 40 wide and counts from its corner, so 40/4 = 10.
    const std::vector<Case> cases = {
        {"sprite", sprite, QStringLiteral("15"), QSize(100, 50)},
        {"bitmap", red, QStringLiteral("10"), QSize(40, 20)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto button = newButton(QStringLiteral("B"));
        buttonOf(button).UpSymbol(c.up);
        one(button);
        RunModal(*dialog, [&] {
            previewmovies::WhenShown<frm9ScaleEdit>([&](frm9ScaleEdit& editor) {
                EXPECT_EQ(editor.txtXMin->text(), c.xmin);
                EXPECT_EQ(editor.Canvas().MovieSize(), c.movie);
                editor.cmdOK->click();
            });
            dialog->cmd9ScaleEdit->click();
            dialog->chk9Scale->setChecked(true);
            dialog->cmdOK->click();
        });
        EXPECT_TRUE(buttonOf(button).bl9Scale());
        // The grid runs from a quarter to three quarters of each side, at 20 units per pixel. 100
        // x 50 gives 500, 250, 1500, 750, and 40 x 20 gives 200, 100, 600, 300.
        EXPECT_EQ(buttonOf(button).ScaleGrid(),
                  (ScaleGridRect{c.movie.width() * 5, c.movie.height() * 5, c.movie.width() * 15,
                                 c.movie.height() * 15}));
    }
    auto button = newButton(QStringLiteral("B"));
    buttonOf(button).UpSymbol(flat);
    one(button);
    // A zero-width up symbol gets the size message instead of the editor.
    dialog->cmd9ScaleEdit->click();
    ASSERT_FALSE(prompt.messages.empty());
    EXPECT_EQ(prompt.messages.back().text, QStringLiteral("サイズが不正です。\n設定できません。"));

    // Applied without ever editing the guides: OK is refused and nothing is written.
    auto unedited = newButton(QStringLiteral("B"));
    buttonOf(unedited).UpSymbol(sprite);
    one(unedited);
    // The count is taken first, so the check below can require exactly one new message.
    const std::size_t shown = prompt.messages.size();
    RunModal(*dialog, [&] {
        dialog->chk9Scale->setChecked(true);
        dialog->cmdOK->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->cmdCancel->click();
    });
    ASSERT_EQ(prompt.messages.size(), shown + 1);
    EXPECT_EQ(prompt.messages.back().text, QStringLiteral("９スライスの編集がされていません。"));
    EXPECT_EQ(prompt.messages.back().title, QStringLiteral("未編集項目"));
    EXPECT_FALSE(buttonOf(unedited).bl9Scale());
}

// A sprite that holds the button on a layer cannot become one of its states: OK shows the path
// and puts the states back; the preview of the same choice is built, its button held nowhere.
TEST_F(ButtonDialogTest, ACircularReferenceIsRefused) {
    const auto red = Bitmap(project, Color(255, 0, 0), 40, 20);
    auto button = newButton(QStringLiteral("B"));
    buttonOf(button).UpSymbol(red);
    auto holder = Sprite(project, QStringLiteral("S"));
    // The holder sprite holds the button at a key on one of its layers.
    AddKey(AddLayer(LayersOf(holder), button), 1, 1);
    one(button);
    RunModal(*dialog, [&] {
        // Making the holder a state of the button would close a cycle between them.
        dialog->cboDownID->setCurrentIndex(entryOf(dialog->cboDownID, holder));
        dialog->txtButtonName->setText(QStringLiteral("new"));
        dialog->cmdOK->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->cmdPreview->click();
    });
    ASSERT_EQ(prompt.messages.size(), 1u);
    // The message shows the path, with the holder on a line indented by an ideographic space.
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("循環参照になります。\n設定できません。\n\n「B」\n") + QChar(0x3000) +
                  QStringLiteral("└「S」"));
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("循環参照"));
    EXPECT_EQ(buttonOf(button).DownSymbol(), nullptr);
    EXPECT_EQ(buttonOf(button).UpSymbol(), red);
    EXPECT_EQ(buttonOf(button).ButtonName(), QStringLiteral("B"));
    // The preview is built once even though OK was refused.
    EXPECT_EQ(target.shown.size(), 1u) << "the preview";
}

// Several buttons: shared states and names shown, the rest left as it was.
TEST_F(ButtonDialogTest, SeveralButtons) {
    const auto a = Bitmap(project, Color(255, 0, 0), 10, 10);
    const auto b = Bitmap(project, Color(0, 255, 0), 10, 10);
    auto one1 = newButton(QStringLiteral("A"));
    auto two = newButton(QStringLiteral("B"));
    buttonOf(one1).UpSymbol(a);
    buttonOf(two).UpSymbol(b);
    several({one1, two});
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("ボタンのプロパティ-複数選択"));
    // The two up symbols differ, so nothing is chosen. Both buttons lack a down symbol, so the
    // down list shows the empty entry.
    EXPECT_EQ(dialog->cboUpID->currentIndex(), -1);
    EXPECT_EQ(dialog->cboDownID->currentIndex(), 0) << "both without a down symbol";
    EXPECT_EQ(dialog->txtButtonName->text(), QString());
    for (QWidget* w :
         {static_cast<QWidget*>(dialog->txtID), static_cast<QWidget*>(dialog->chk9Scale),
          static_cast<QWidget*>(dialog->cmd9ScaleEdit), static_cast<QWidget*>(dialog->cmdPreview),
          static_cast<QWidget*>(dialog->cmdMatrixEditDown)})
        EXPECT_FALSE(w->isEnabled());
    RunModal(*dialog, [&] { dialog->cmdOK->click(); });
    EXPECT_EQ(buttonOf(one1).UpSymbol(), a);
    EXPECT_EQ(buttonOf(two).UpSymbol(), b);
    EXPECT_EQ(buttonOf(one1).ButtonName(), QStringLiteral("A"));

    // Once both names are equal, the shared name is shown.
    buttonOf(two).ButtonName(QStringLiteral("A"));
    several({one1, two});
    EXPECT_EQ(dialog->txtButtonName->text(), QStringLiteral("A"));
    RunModal(*dialog, [&] {
        dialog->cboUpID->setCurrentIndex(entryOf(dialog->cboUpID, b));
        // The chosen up symbol and the cleared name are written to both buttons.
        dialog->txtButtonName->clear();
        dialog->cmdOK->click();
    });
    EXPECT_EQ(buttonOf(one1).UpSymbol(), b);
    EXPECT_EQ(buttonOf(two).UpSymbol(), b);
    EXPECT_EQ(buttonOf(one1).ButtonName(), QString());
    EXPECT_EQ(buttonOf(two).ButtonName(), QString());
}

// "ButtonPrev.swf": the button's centre at the stage's centre, its down and over states
// recoloured; the library is left as it was, also when the preview fails.
TEST_F(ButtonDialogTest, ThePreviewHoldsTheButtonAtTheStageCentre) {
    const auto red = Bitmap(project, Color(255, 0, 0), 100, 40);
    auto button = newButton(QStringLiteral("B"));
    buttonOf(button).UpSymbol(red);
    // A state shows its transform with a symbol of its own.
    buttonOf(button).DownSymbol(red);
    buttonOf(button).OverSymbol(red);
    // MultR(50) shows up in the movie as a red multiplier of 0.5.
    buttonOf(button).matrixDown()->inEditColor->MultR(50);
    buttonOf(button).matrixOver()->inEditColor->MultR(50);
    buttonOf(button).matrixOver()->inEditColor->AddG(10);
    one(button);
    const std::int32_t count = project.colSymbol.Count();
    RunModal(*dialog, [&] { dialog->cmdPreview->click(); });
    ASSERT_EQ(target.shown.size(), 1u);
    EXPECT_EQ(target.shown[0].first, target.ButtonPrev());
    // The stage is 550 x 400 unless the target's stage is changed.
    EXPECT_EQ(target.shown[0].second, QSize(550, 400));
    std::shared_ptr<const player::SwfMovie> movie;
    const auto placed = FirstFrame(target.ButtonPrev(), &movie);
    ASSERT_EQ(placed.size(), 1u);
    // The 100 x 40 button is centred at ((550-100)/2, (400-40)/2) = (225, 180), which is 4500,
    // 3600 at 20 units per pixel.
    EXPECT_EQ(QPointF(placed[0].matrix.dx(), placed[0].matrix.dy()), QPointF(225, 180) * 20);
    const player::Character* character = movie->Find(placed[0].character);
    ASSERT_TRUE(character && character->button);
    int recoloured = 0;
    for (const auto& record : character->button->records)
        if (!record.cxform.IsIdentity()) {
            ++recoloured;
            EXPECT_DOUBLE_EQ(record.cxform.rm, 0.5);
        }
    EXPECT_EQ(recoloured, 2) << "down and over";
    // The library has as many symbols as before the preview.
    EXPECT_EQ(project.colSymbol.Count(), count);

    // A preview that fails leaves nothing in the library either.
    target.stage = QSize(200000000, 400);
    target.shown.clear();
    one(button);
    RunModal(*dialog, [&] { dialog->cmdPreview->click(); });
    EXPECT_TRUE(target.shown.empty());
    ASSERT_FALSE(prompt.messages.empty());
    // The message starts with the name of the procedure that failed.
    EXPECT_TRUE(prompt.messages.back().text.startsWith(QStringLiteral("Sub cmdPreview_Click()\n")));
    EXPECT_EQ(project.colSymbol.Count(), count);
}

// Everything OK writes is looked up before the first write: an entry whose symbol is not in the
// library stops OK with the error and leaves the button as it was.
TEST_F(ButtonDialogTest, AnErrorDuringOKWritesNothing) {
    const auto red = Bitmap(project, Color(255, 0, 0), 40, 20);
    const auto green = Bitmap(project, Color(0, 255, 0), 40, 20);
    auto button = newButton(QStringLiteral("B"));
    buttonOf(button).UpSymbol(red);
    one(button);
    RunModal(*dialog, [&] {
        dialog->cboUpID->setCurrentIndex(entryOf(dialog->cboUpID, red));
        dialog->cboDownID->setCurrentIndex(entryOf(dialog->cboDownID, green));
        dialog->txtButtonName->setText(QStringLiteral("new"));
        // A list entry whose symbol the library no longer has.
        dialog->cboDownID->setItemData(dialog->cboDownID->currentIndex(), 99);
        // Looking up item data 99 fails with error 9, and the dialog stays open.
        dialog->cmdOK->click();
        EXPECT_TRUE(dialog->isVisible());
    });
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral("Err Number：9\n")));
    // Neither the down state nor the new name was written, although the name was set before OK.
    EXPECT_EQ(buttonOf(button).DownSymbol(), nullptr);
    EXPECT_EQ(buttonOf(button).ButtonName(), QStringLiteral("B"));
}
