/*
 * Tests the sprite-property dialog against sprites built in a model project, with a headless
 * generation supplying fonts and a scripted prompt recording messages. `one` and `several` each
 * make a fresh dialog, give it the project's symbol list and fonts, then the symbol or collection.
 * The fixture keeps the dialog so that checks made after RunModal can still read it. The tests
 * cover the multi-selection display, OK's refusals, the base-point shortcuts and the 9-slice
 * editor. That includes runs where the preview writer is swapped for BrokenPreview and restored at
 * the end.
 */
#include "core/vb/VbError.h"
#include "generate/mdlSWFAuthoringEdit.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/SpritePreview.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/PreviewMovies.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frm9ScaleEdit.h"
#include "ui/dialogs/frmPropertySprite.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace modelproject;
using symboldialogs::Collection;
using symboldialogs::Leave;
using symboldialogs::LeaveBy;
using symboldialogs::RunModal;
using symboldialogs::TypeInto;

namespace {

clsPropertySprite& spriteOf(const Symbol& s) {
    return PropertyOf<clsPropertySprite>(s);
}

// A preview writer that writes nothing, or fails.
class BrokenPreview : public SpritePreview {
public:
    // With `raise` set, PreView throws a VbError; otherwise it returns without writing any file.
    explicit BrokenPreview(bool raise) : raise_(raise) {}
    void PreView(const clsPropertySprite&, const SymbolCollection&,
                 const std::shared_ptr<clsFontAdmin>&) override {
        if (raise_)
            throw vb::VbError(7, QStringLiteral("PreView"),
                              QStringLiteral("メモリが不足しています。"));
    }

private:
    bool raise_;
};

class SpriteDialogTest : public ::testing::Test, protected WithApplication {
protected:
    Symbol sprite(const QString& name, int w = 100, int h = 50) {
        return Sprite(project, name, w, h);
    }
    // Symbol list and fonts are set before SymbolData, in the same order `several` uses before
    // colEditSymbol.
    frmPropertySprite& one(const Symbol& s) {
        dialog = std::make_unique<frmPropertySprite>();
        dialog->colSymbol(project.colSymbol);
        dialog->FontAdmin(generation.Fonts());
        dialog->SymbolData(s);
        return *dialog;
    }
    frmPropertySprite& several(std::initializer_list<Symbol> symbols) {
        dialog = std::make_unique<frmPropertySprite>();
        dialog->colSymbol(project.colSymbol);
        dialog->FontAdmin(generation.Fonts());
        dialog->colEditSymbol(Collection(symbols));
        return *dialog;
    }

    headless::Generation generation;
    ScriptedPrompt prompt;
    ProjectContent project;
    // Path of the preview file in the vector preview folder; AFailedPreviewShowsNoOldPicture
    // plants a stale movie there.
    QString preview = SymbolPreviewFile(clsPropertyVector::PreviewFolder());
    // Held by the fixture so the dialog outlives the RunModal lambda and each test's later checks.
    std::unique_ptr<frmPropertySprite> dialog;
};

} // namespace

// Several sprites: what all share is shown, differing values show empty and stay as they were.
TEST_F(SpriteDialogTest, SeveralSpritesShowWhatTheyShare) {
    struct Sp {
        QString name;
        int width, baseX;
        bool exported;
        QString identifier;
    };
    struct Case {
        const char* name;
        std::vector<Sp> sprites;
        QString shownName, shownWidth, shownBaseX;
        Qt::CheckState exportState;
        bool exportEnabled;
        std::optional<QString> typeName; // typed before OK
        std::vector<QString> namesAfter;
        std::vector<int> widthsAfter;
    };
    const QString a = QStringLiteral("A"), b = QStringLiteral("B"), e;
    // Shared values are shown and differing ones are empty, except that widths all equal to 0
    // still show empty. Export states that differ give a partial check. An unnamed sprite without
    // an identifier disables export. A typed name goes to every sprite, and an empty typed name
    // clears them all.
    const std::vector<Case> cases = {
        {"all named A, name cleared",
         {{a, 100, 0, true, e}, {a, 100, 0, true, e}},
         a,
         "100",
         "0",
         Qt::Checked,
         true,
         e,
         {e, e},
         {100, 100}},
        {"A and B, untouched",
         {{a, 100, 3, false, e}, {b, 120, 4, false, e}},
         e,
         e,
         e,
         Qt::Unchecked,
         true,
         std::nullopt,
         {a, b},
         {100, 120}},
        {"widths all 0 show empty",
         {{a, 0, 5, true, e}, {b, 0, 5, false, e}, {a, 0, 5, true, e}},
         e,
         e,
         "5",
         Qt::PartiallyChecked,
         true,
         std::nullopt,
         {a, b, a},
         {0, 0, 0}},
        {"an unnamed sprite without identifier cannot be exported",
         {{e, 100, 0, false, e}, {a, 100, 0, false, e}},
         e,
         "100",
         "0",
         Qt::Unchecked,
         false,
         std::nullopt,
         {e, a},
         {100, 100}},
        {"an unnamed sprite with an identifier can",
         {{e, 100, 0, false, QStringLiteral("id")}, {a, 100, 0, false, e}},
         e,
         "100",
         "0",
         Qt::Unchecked,
         true,
         QStringLiteral("C"),
         {QStringLiteral("C"), QStringLiteral("C")},
         {100, 100}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Symbol> symbols;
        SymbolPropertyDialog::SymbolCollection list;
        for (const Sp& s : c.sprites) {
            auto symbol = sprite(s.name, s.width);
            spriteOf(symbol).baseX(s.baseX);
            symbol->blExport(s.exported);
            symbol->ObjectName(s.identifier);
            symbols.push_back(symbol);
            list.Add(symbol);
        }
        // Built directly from the case's list, without the project's symbol list or fonts.
        dialog = std::make_unique<frmPropertySprite>();
        dialog->colEditSymbol(list);
        EXPECT_EQ(dialog->windowTitle(), QStringLiteral("スプライトのプロパティ-複数選択"));
        EXPECT_EQ(dialog->txtSpriteName->text(), c.shownName);
        EXPECT_EQ(dialog->txtWidth->text(), c.shownWidth);
        EXPECT_EQ(dialog->txtBaseX->text(), c.shownBaseX);
        EXPECT_EQ(dialog->chkExport->checkState(), c.exportState);
        EXPECT_EQ(dialog->chkExport->isEnabled(), c.exportEnabled);
        // ID and 9-slice controls are disabled for several sprites, while export-top stays
        // enabled.
        EXPECT_FALSE(dialog->txtID->isEnabled());
        EXPECT_FALSE(dialog->chk9Scale->isEnabled());
        EXPECT_FALSE(dialog->cmd9ScaleEdit->isEnabled());
        EXPECT_TRUE(dialog->chkExportTop->isEnabled());
        RunModal(*dialog, [&] {
            if (c.typeName)
                dialog->txtSpriteName->setText(*c.typeName);
            dialog->cmdOK->click();
        });
        EXPECT_FALSE(dialog->blCancel());
        for (std::size_t i = 0; i < symbols.size(); ++i) {
            EXPECT_EQ(spriteOf(symbols[i]).SpriteName(), c.namesAfter[i]) << i;
            EXPECT_EQ(spriteOf(symbols[i]).Width(), c.widthsAfter[i]) << i;
            // No case touches the export box, so each sprite keeps its own export state.
            EXPECT_EQ(symbols[i]->blExport(), c.sprites[i].exported) << i;
        }
    }
}

// OK refuses export without any name and 9-slice without a rectangle, writing nothing.
TEST_F(SpriteDialogTest, OKRefusals) {
    struct Case {
        const char* name;
        QString spriteName, identifier;
        bool exported, scaled;
        ScaleGridRect rect;
        QString refusal, title; // empty: accepted
    };
    const QString noName = QStringLiteral("シンボル書き出し用の識別子を設定して下さい。");
    const QString noRect = QStringLiteral("９スライスの編集がされていません。");
    // Export needs a sprite name or an identifier, and 9-slice needs an edited rectangle. The {10,
    // 10, 0, 30} case shows that a rectangle with Xmax 0 and Ymax 30 is accepted. Turning 9-slice
    // off accepts even an empty rectangle.
    const std::vector<Case> cases = {
        {"export, no name, no identifier", "", "", true, false, {}, noName, ""},
        {"export, a name", "S", "", true, false, {}, "", ""},
        {"export, an identifier", "", "id", true, false, {}, "", ""},
        {"9-slice never edited", "S", "", false, true, {}, noRect, QStringLiteral("未編集項目")},
        {"Xmax 0 and Ymax 30 count as set", "S", "", false, true, {10, 10, 0, 30}, "", ""},
        {"9-slice off keeps an empty rectangle", "S", "", false, false, {}, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = sprite(QStringLiteral("old"));
        spriteOf(s).ScaleGrid(c.rect);
        one(s);
        // Counts the messages already shown so that only this case's messages are checked.
        const std::size_t shown = prompt.messages.size();
        RunModal(*dialog, [&] {
            dialog->txtSpriteName->setText(c.spriteName);
            dialog->txtObjectName->setText(c.identifier);
            dialog->chkExport->setChecked(c.exported);
            dialog->chk9Scale->setChecked(c.scaled);
            // Width 77 is typed in every case; after a refusal the stored width must still be 100.
            dialog->txtWidth->setText(QStringLiteral("77"));
            dialog->cmdOK->click();
            // A refusal keeps the dialog open, while acceptance closes it.
            EXPECT_EQ(dialog->isVisible(), !c.refusal.isEmpty());
            if (!c.refusal.isEmpty() && c.refusal == noName) {
                EXPECT_EQ(dialog->focusWidget(), dialog->txtObjectName);
            }
        });
        if (c.refusal.isEmpty()) {
            EXPECT_EQ(prompt.messages.size(), shown);
            EXPECT_EQ(spriteOf(s).Width(), 77);
            EXPECT_EQ(spriteOf(s).bl9Scale(), c.scaled);
            EXPECT_EQ(spriteOf(s).ScaleGrid(), c.rect);
        } else {
            ASSERT_EQ(prompt.messages.size(), shown + 1);
            EXPECT_EQ(prompt.messages.back().text, c.refusal);
            EXPECT_EQ(prompt.messages.back().title,
                      c.title.isEmpty() ? prompt::ApplicationTitle() : c.title);
            EXPECT_EQ(spriteOf(s).Width(), 100) << "nothing written";
            EXPECT_EQ(spriteOf(s).SpriteName(), QStringLiteral("old"));
        }
    }
}

// "X ：" and "Y ：" put the centre of the typed size into the base point.
TEST_F(SpriteDialogTest, BasePointShortcuts) {
    one(sprite(QStringLiteral("S")));
    dialog->show();
    dialog->txtWidth->setText(QStringLiteral("101"));
    dialog->txtHeight->setText(QStringLiteral("41"));
    // Each label click puts half the typed size into the base point, rounding down: 101/2 gives 50
    // and 41/2 gives 20.
    QTest::mouseClick(dialog->lblBX, Qt::LeftButton);
    QTest::mouseClick(dialog->lblBY, Qt::LeftButton);
    EXPECT_EQ(dialog->txtBaseX->text(), QStringLiteral("50"));
    EXPECT_EQ(dialog->txtBaseY->text(), QStringLiteral("20"));
    // Without a width there is nothing to take.
    dialog->txtWidth->clear();
    dialog->txtBaseX->setText(QStringLiteral("3"));
    QTest::mouseClick(dialog->lblBX, Qt::LeftButton);
    EXPECT_EQ(dialog->txtBaseX->text(), QStringLiteral("3"));
}

// The editor shows the sprite at the size being typed, with its base point; the stored size is
// the old one again afterwards and the rectangle reaches the sprite only through OK.
TEST_F(SpriteDialogTest, TheEditorOpensAtTheTypedSizeAndLeavesTheStoredSize) {
    auto s = sprite(QStringLiteral("S"), 100, 50);
    spriteOf(s).baseX(10);
    spriteOf(s).baseY(5);
    one(s);
    RunModal(*dialog, [&] {
        TypeInto(dialog->txtWidth, QStringLiteral("200"));
        previewmovies::WhenShown<frm9ScaleEdit>([&](frm9ScaleEdit& editor) {
            // While the editor is open, the stored width is the typed 200 for the preview.
            EXPECT_EQ(spriteOf(s).Width(), 200) << "the preview's size";
            EXPECT_EQ(editor.Canvas().MovieSize(), QSize(200, 50));
            // The rectangle numbers are one quarter and three quarters of 4000 and 1000, that is
            // 20 times the 200×50 size. The X minimum 1000/20 = 50, minus base X 10, gives the 40
            // shown.
            EXPECT_EQ(editor.Rect9(), (ScaleGridRect{1000, 250, 3000, 750}));
            EXPECT_EQ(editor.txtXMin->text(), QStringLiteral("40")) << "from the base point";
            editor.cmdCancel->click();
        });
        dialog->cmd9ScaleEdit->click();
        // Cancelling the editor leaves the working rectangle empty and restores the stored width
        // to 100.
        EXPECT_EQ(dialog->WorkingRect(), ScaleGridRect{}) << "cancelled";
        EXPECT_EQ(spriteOf(s).Width(), 100);
        previewmovies::WhenShown<frm9ScaleEdit>(
            [&](frm9ScaleEdit& editor) { editor.cmdOK->click(); });
        dialog->cmd9ScaleEdit->click();
        // The editor's OK fills only the dialog's working rectangle; the sprite's width stays 100
        // until the dialog's own OK.
        EXPECT_EQ(dialog->WorkingRect(), (ScaleGridRect{1000, 250, 3000, 750}));
        EXPECT_EQ(spriteOf(s).Width(), 100);
        dialog->cmdCancel->click();
    });
    EXPECT_TRUE(dialog->blCancel());
    EXPECT_EQ(spriteOf(s).Width(), 100);
    // The dialog was cancelled, so the sprite's scale grid stays empty.
    EXPECT_EQ(spriteOf(s).ScaleGrid(), ScaleGridRect{});
}

// A preview that is not written leaves the editor without a picture, never with the file an
// earlier preview left; one that fails is reported, and the stored size stays.
TEST_F(SpriteDialogTest, AFailedPreviewShowsNoOldPicture) {
    auto s = sprite(QStringLiteral("S"), 100, 50);
    // Leaves another symbol's 30×30 preview in the file the editor would load.
    previewmovies::WriteHalves(preview, 30, 30); // another symbol's preview
    for (bool raise : {false, true}) {
        SCOPED_TRACE(raise);
        // Installed before each dialog is made, so its 9-slice button uses this writer.
        SpritePreview::Install(std::make_shared<BrokenPreview>(raise));
        one(s);
        bool shown = false;
        RunModal(*dialog, [&] {
            TypeInto(dialog->txtWidth, QStringLiteral("200"));
            // A throwing preview shows no editor, so the callback is queued only when nothing is
            // thrown.
            if (!raise)
                previewmovies::WhenShown<frm9ScaleEdit>([&](frm9ScaleEdit& editor) {
                    shown = true;
                    EXPECT_FALSE(editor.Canvas().HasMovie());
                    editor.cmdOK->click();
                });
            dialog->cmd9ScaleEdit->click();
        });
        if (raise) {
            ASSERT_FALSE(prompt.messages.empty());
            // The reported error starts with the name of the click handler.
            EXPECT_TRUE(prompt.messages.back().text.startsWith(
                QStringLiteral("Sub cmd9ScaleEdit_Click()\n")));
            EXPECT_EQ(dialog->WorkingRect(), ScaleGridRect{});
        } else {
            EXPECT_TRUE(shown);
        }
        EXPECT_EQ(spriteOf(s).Width(), 100);
    }
    // Puts back the standard preview writer so that later tests in this process do not use
    // BrokenPreview.
    SpritePreview::Install(std::make_shared<mdlSWFAuthoring::SpritePreviewWriter>());
}
