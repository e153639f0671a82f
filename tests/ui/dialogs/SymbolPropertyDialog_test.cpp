/*
 * Tests the shared base of the symbol property dialogs through three real dialog kinds and a small
 * ExportedKindDialog: captions and common controls for one or several symbols, how leaving sets
 * blCancel and writes only on OK, the three-state check boxes, export flags across several
 * symbols, and checking of the focused number box. A table of Kind entries drives the tests run
 * for each kind: each entry makes the dialog, changes every control it has, and turns a symbol
 * into one string of all the values the dialog edits, so before and after compare as two strings.
 * The fixture keeps the SWF version at 8 during each test and puts it back afterwards, and a
 * vector property factory is registered for the fixture's lifetime.
 */
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmPropertyEmpMovie.h"
#include "ui/dialogs/frmPropertyKoma.h"
#include "ui/dialogs/frmPropertyLinkSymbol.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QListWidget>
#include <QRadioButton>

#include <gtest/gtest.h>

using namespace symboldialogs;

namespace {

// A dialog of the kind with the export fields, as the exported kinds build it.
class ExportedKindDialog : public SymbolPropertyDialog {
public:
    // Builds only the ID box, the export group with its tooltip and the OK and Cancel buttons, so
    // the base class's handling of these is tested on its own.
    ExportedKindDialog() : SymbolPropertyDialog(QStringLiteral("スプライトのプロパティ"), nullptr) {
        CreateIDBox(this, QRect(0, 0, 30, 20), QRect(30, 0, 60, 20));
        CreateExportGroup(this, QRect(0, 30, 240, 100),
                          QStringLiteral("空欄時は「スプライト名」が識別子になります"));
        CreateButtons(QRect(0, 140, 80, 30), QRect(90, 140, 80, 30));
    }
    // Counts calls of ApplySymbolProperty; OK with three symbols bound applies it once for each.
    int applied = 0;

protected:
    // Binds and applies nothing of its own, so only the base class's fields change.
    void BindOne(clsSymbolData&) override {}
    void BindSeveral(const SymbolCollection&) override {}
    void ApplySymbolProperty(clsSymbolData&) override { ++applied; }
};

// One kind of dialog as the tables see it.
struct Kind {
    const char* name;
    std::int32_t type;
    QString title;
    // Kinds with several false are skipped in the check of the several-symbol caption.
    bool several; // may bind several symbols
    std::function<std::unique_ptr<SymbolPropertyDialog>()> make;
    // Changes every control of the dialog.
    std::function<void(SymbolPropertyDialog&)> editAll;
    // Every value the dialog edits, for comparing before and after.
    std::function<QString(const clsSymbolData&)> values;
};

// Of the three casts at most one can succeed, so the string is the ID and object name followed by
// that one kind's fields.
QString symbolValues(const clsSymbolData& s) {
    const auto* emp = dynamic_cast<const clsPropertyMovieEmp*>(s.PropertyData().get());
    const auto* koma = dynamic_cast<const clsPropertyKoma*>(s.PropertyData().get());
    const auto* link = dynamic_cast<const clsPropertyLinkSymbol*>(s.PropertyData().get());
    QString text = QStringLiteral("%1|%2|").arg(s.ID()).arg(s.ObjectName());
    if (emp)
        text +=
            QStringLiteral("%1|%2|%3").arg(emp->MovieName()).arg(emp->Width()).arg(emp->height());
    if (koma) {
        text += QStringLiteral("%1|%2|%3x%4|")
                    .arg(koma->KomaName())
                    .arg(koma->DispCount())
                    .arg(koma->Width())
                    .arg(koma->height());
        // The frames' symbol IDs follow in order, each with a trailing comma, so an inserted frame
        // changes the string.
        for (const auto& p : *koma->colKomas())
            text += QString::number(p->ID()) + QStringLiteral(",");
    }
    if (link)
        text += QStringLiteral("%1|%2|%3|%4x%5|%6")
                    .arg(link->SymbolName(), link->URL())
                    .arg(link->eSymbolType())
                    .arg(link->Width())
                    .arg(link->height())
                    .arg(link->objPropertyData() ? 1 : 0);
    return text;
}

// A single bitmap, ID 30 and index 1, made on first use; every frame-by-frame dialog lists this
// same object.
const std::shared_ptr<clsSymbolData>& pictureSymbol() {
    static auto bitmap = [] {
        auto s = NewSymbol(SymbolType::Bitmap, 30, 1);
        return s;
    }();
    return bitmap;
}

// The table is built anew on each call, so each test gets fresh functions.
std::vector<Kind> kinds() {
    return {
        {"EmptyMovieClip", SymbolType::MovieEmpty, QStringLiteral("空動画のプロパティ"), true,
         [] { return std::make_unique<frmPropertyEmpMovie>(); },
         [](SymbolPropertyDialog& d) {
             auto& e = dynamic_cast<frmPropertyEmpMovie&>(d);
             e.txtMovieName->setText(QStringLiteral("changed"));
             // Number boxes are filled with TypeInto so the last one keeps the focus when OK is
             // pressed, where the focused box is checked.
             TypeInto(e.txtWidth, QStringLiteral("321"));
             TypeInto(e.txtHeight, QStringLiteral("123"));
             TypeInto(e.txtID, QStringLiteral("77"));
         },
         symbolValues},
        {"FrameByFrame", SymbolType::Koma, QStringLiteral("コマ動画のプロパティ"), true,
         [] {
             auto d = std::make_unique<frmPropertyKoma>();
             // The frame-by-frame dialog lists the picture so the edit below has a symbol to
             // insert.
             d->colSymbol(Collection({pictureSymbol()}));
             return d;
         },
         [](SymbolPropertyDialog& d) {
             auto& k = dynamic_cast<frmPropertyKoma&>(d);
             k.txtKomaName->setText(QStringLiteral("changed"));
             // Selects the one picture and inserts it, adding a frame with ID 30.
             k.lstSymbol->item(0)->setSelected(true);
             k.cmdInsert->click();
             TypeInto(k.txtFrames, QStringLiteral("9"));
             TypeInto(k.txtID, QStringLiteral("77"));
         },
         symbolValues},
        {"LinkSymbol", SymbolType::LinkSymbol, QStringLiteral("リンクシンボルのプロパティ"), false,
         [] { return std::make_unique<frmPropertyLinkSymbol>(); },
         [](SymbolPropertyDialog& d) {
             auto& l = dynamic_cast<frmPropertyLinkSymbol&>(d);
             l.optType[3]->setChecked(true);
             l.txtSymbolName->setText(QStringLiteral("name"));
             l.txtURL->setText(QStringLiteral("lib.swf"));
             TypeInto(l.txtWidth, QStringLiteral("321"));
             TypeInto(l.txtHeight, QStringLiteral("123"));
             TypeInto(l.txtID, QStringLiteral("77"));
         },
         symbolValues},
    };
}

// Three sprites with IDs 1, 2 and 3, the first two exported.
SymbolPropertyDialog::SymbolCollection threeSprites() {
    // The collection is 1-based, as Item(1) to Item(3) here show.
    auto list = Collection({NewSymbol(SymbolType::Sprite, 1), NewSymbol(SymbolType::Sprite, 2),
                            NewSymbol(SymbolType::Sprite, 3)});
    list.Item(1)->blExport(true);
    list.Item(2)->blExport(true);
    return list;
}

class SymbolPropertyDialogTest : public ::testing::Test, protected WithApplication {
protected:
    // Records the messages instead of showing them, so the refused-value test can read the title.
    ScriptedPrompt prompt;
    // Links to vector images keep a vector property object.
    PropertyFactory::ScopedKind vectors{SymbolType::Vector,
                                        [] { return std::make_shared<clsPropertyVector>(); }};
    // Set when the fixture is made, before SetUp changes it, so TearDown restores the version that
    // was there.
    std::int32_t savedVersion = mdlSWFTag::CurrentSWFVersion;
    void SetUp() override { mdlSWFTag::CurrentSWFVersion = 8; }
    void TearDown() override { mdlSWFTag::CurrentSWFVersion = savedVersion; }
};

} // namespace

TEST_F(SymbolPropertyDialogTest, CaptionsAndCommonControlsByKindAndBinding) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        auto one = kind.make();
        one->SymbolData(NewSymbol(kind.type, 12));
        EXPECT_EQ(one->windowTitle(), kind.title);
        EXPECT_EQ(one->txtID->text(), QStringLiteral("12"));
        EXPECT_TRUE(one->txtID->isEnabled());
        // These kinds have no identifier or export box, so the base leaves those members null.
        EXPECT_EQ(one->txtObjectName, nullptr);
        EXPECT_EQ(one->chkExport, nullptr);
        EXPECT_EQ(one->cmdOK->text(), QStringLiteral("&OK"));
        EXPECT_EQ(one->cmdCancel->text(), QStringLiteral("キャンセル(&C)"));
        EXPECT_FALSE(one->blCancel());
        if (!kind.several)
            continue;
        auto several = kind.make();
        // Bound to several symbols the caption gets "-複数選択" and the ID box is blank and disabled,
        // since one ID cannot go to two symbols.
        several->colEditSymbol(Collection({NewSymbol(kind.type, 12), NewSymbol(kind.type, 13)}));
        EXPECT_EQ(several->windowTitle(), kind.title + QStringLiteral("-複数選択"));
        EXPECT_EQ(several->txtID->text(), QString());
        EXPECT_FALSE(several->txtID->isEnabled());
    }
}

TEST_F(SymbolPropertyDialogTest, LeavingSetsBlCancelAndOnlyOKWrites) {
    for (const Kind& kind : kinds())
        for (Leave how : {Leave::OK, Leave::Cancel, Leave::CloseBox}) {
            SCOPED_TRACE(std::string(kind.name) + " " + std::to_string(int(how)));
            auto symbol = NewSymbol(kind.type, 12);
            const QString before = kind.values(*symbol);
            auto dialog = kind.make();
            dialog->SymbolData(symbol);
            RunModal(*dialog, [&] {
                kind.editAll(*dialog);
                LeaveBy(*dialog, how, dialog->cmdOK, dialog->cmdCancel);
            });
            EXPECT_FALSE(dialog->isVisible());
            // Cancel and the close box both set blCancel; only OK clears it.
            EXPECT_EQ(dialog->blCancel(), how != Leave::OK);
            if (how == Leave::OK) {
                // After OK the values differ and the ID is the typed 77.
                EXPECT_NE(kind.values(*symbol), before);
                EXPECT_EQ(symbol->ID(), 77);
            } else {
                // After Cancel or the close box the symbol is exactly as before, though every
                // control was changed.
                EXPECT_EQ(kind.values(*symbol), before);
            }
        }
}

// 0 of n gives Unchecked, n of n gives Checked and anything between gives PartiallyChecked; with
// one symbol only the two plain states occur.
TEST_F(SymbolPropertyDialogTest, SetCheckValueCountsToStates) {
    struct Case {
        std::int32_t count, total;
        Qt::CheckState state;
    };
    for (const Case& c :
         {Case{0, 3, Qt::Unchecked}, Case{3, 3, Qt::Checked}, Case{2, 3, Qt::PartiallyChecked},
          Case{1, 3, Qt::PartiallyChecked}, Case{1, 1, Qt::Checked}, Case{0, 1, Qt::Unchecked}}) {
        SCOPED_TRACE(testing::Message() << c.count << "/" << c.total);
        QCheckBox box;
        SymbolPropertyDialog::SetCheckValue(&box, c.count, c.total);
        EXPECT_EQ(box.checkState(), c.state);
    }
}

TEST_F(SymbolPropertyDialogTest, ClickOnGrayedSetsAndTheUserNeverGrays) {
    ExportedKindDialog dialog;
    dialog.colEditSymbol(threeSprites());
    // Two of the three sprites are exported, so the box starts grayed.
    ASSERT_EQ(dialog.chkExport->checkState(), Qt::PartiallyChecked);
    dialog.show();
    QList<Qt::CheckState> states;
    // Clicks go from grayed to Checked and then toggle between Checked and Unchecked; the user can
    // never bring the grayed state back.
    for (int i = 0; i < 4; ++i) {
        QTest::mouseClick(dialog.chkExport, Qt::LeftButton);
        states << dialog.chkExport->checkState();
    }
    EXPECT_EQ(states,
              (QList<Qt::CheckState>{Qt::Checked, Qt::Unchecked, Qt::Checked, Qt::Unchecked}));
}

// Three symbols, two exported, all defined in the first frame.
TEST_F(SymbolPropertyDialogTest, GrayedBoxWritesNothingAndAClickedOneWritesAll) {
    // Without a click the grayed box writes nothing, so c stays unexported; a click makes it
    // Checked and every symbol is exported.
    for (bool click : {false, true}) {
        SCOPED_TRACE(click);
        ExportedKindDialog dialog;
        const auto sprites = threeSprites();
        const auto &a = sprites.Item(1), &b = sprites.Item(2), &c = sprites.Item(3);
        dialog.colEditSymbol(sprites);
        // All three symbols are defined in the first frame, so that box is plainly Checked.
        EXPECT_EQ(dialog.chkExportTop->checkState(), Qt::Checked);
        // The identifier box is disabled with several symbols, since one identifier cannot be
        // shared.
        EXPECT_FALSE(dialog.txtObjectName->isEnabled());
        RunModal(dialog, [&] {
            if (click)
                QTest::mouseClick(dialog.chkExport, Qt::LeftButton);
            dialog.cmdOK->click();
        });
        // All three symbols were applied whether or not the box was clicked.
        EXPECT_EQ(dialog.applied, 3);
        EXPECT_EQ(a->blExport(), true);
        EXPECT_EQ(b->blExport(), true);
        EXPECT_EQ(c->blExport(), click);
        for (const auto& s : {a, b, c})
            EXPECT_EQ(s->ID(), s == a ? 1 : s == b ? 2 : 3);
    }
}

TEST_F(SymbolPropertyDialogTest, OneSymbolTakesItsIDAndIdentifier) {
    ExportedKindDialog dialog;
    auto symbol = NewSymbol(SymbolType::Sprite, 4);
    symbol->ObjectName(QStringLiteral("old"));
    dialog.SymbolData(symbol);
    // A single symbol shows its identifier, and the box's tooltip is the text given to
    // CreateExportGroup.
    EXPECT_EQ(dialog.txtObjectName->text(), QStringLiteral("old"));
    EXPECT_EQ(dialog.txtObjectName->toolTip(),
              QStringLiteral("空欄時は「スプライト名」が識別子になります"));
    RunModal(dialog, [&] {
        // The cleared identifier is written as empty, the click exports the symbol and the typed
        // ID is taken.
        dialog.txtObjectName->clear();
        QTest::mouseClick(dialog.chkExport, Qt::LeftButton);
        TypeInto(dialog.txtID, QStringLiteral("9"));
        dialog.cmdOK->click();
    });
    EXPECT_EQ(symbol->ID(), 9);
    EXPECT_EQ(symbol->ObjectName(), QString());
    EXPECT_TRUE(symbol->blExport());
}

// The focused box is validated at OK: a refused value keeps the dialog open and writes nothing.
// Enter and Esc in it stay in the box.
TEST_F(SymbolPropertyDialogTest, FocusedNumberBoxIsCheckedAndKeepsItsKeys) {
    for (const Kind& kind : kinds()) {
        SCOPED_TRACE(kind.name);
        auto symbol = NewSymbol(kind.type, 12);
        const QString before = kind.values(*symbol);
        auto dialog = kind.make();
        dialog->SymbolData(symbol);
        bool stayedOpen = false;
        QString afterEsc;
        RunModal(*dialog, [&] {
            // 10000 is refused, so OK shows "数値が異常です" and leaves the dialog open.
            TypeInto(dialog->txtID, QStringLiteral("10000"));
            dialog->cmdOK->click();
            stayedOpen = dialog->isVisible();
            TypeInto(dialog->txtID, QStringLiteral("55"));
            // Esc in the box puts back the bound value 12 instead of closing the dialog.
            QTest::keyClick(dialog->txtID, Qt::Key_Escape);
            afterEsc = dialog->txtID->text();
            // Return stays in the box as well and does not press OK.
            QTest::keyClick(dialog->txtID, Qt::Key_Return);
            stayedOpen = stayedOpen && dialog->isVisible();
            // Cancel leaves at last, so nothing is written.
            dialog->cmdCancel->click();
        });
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(afterEsc, QStringLiteral("12"));
        ASSERT_FALSE(prompt.messages.empty());
        EXPECT_EQ(prompt.messages.front().title, QStringLiteral("数値が異常です"));
        EXPECT_TRUE(dialog->blCancel());
        EXPECT_EQ(kind.values(*symbol), before);
        // The messages are cleared so the next kind's check sees only its own.
        prompt.messages.clear();
    }
}

// A value that binding sets runs its control's rule only when it changes the control.
TEST_F(SymbolPropertyDialogTest, BoundValueRunsARuleOnlyWhenItChanges) {
    struct Case {
        std::int32_t linked;
        bool sizeShown;
    };
    // The size frame starts hidden on purpose: a bitmap (the option already chosen) does not
    // run the rule, a vector image does, a sound hides it.
    for (const Case& c : {Case{3, false}, Case{6, true}, Case{5, false}}) {
        SCOPED_TRACE(c.linked);
        frmPropertyLinkSymbol dialog;
        // The size frame starts hidden, so it shows only if binding ran the option's rule.
        dialog.picFraSize->setVisible(false);
        auto symbol = NewSymbol(SymbolType::LinkSymbol, 1);
        PropertyOf<clsPropertyLinkSymbol>(symbol).eSymbolType(c.linked);
        dialog.SymbolData(symbol);
        // Type 3 is the option already chosen and leaves the frame hidden, 6 shows it and 5 keeps
        // it hidden.
        EXPECT_EQ(dialog.picFraSize->isVisibleTo(&dialog), c.sizeShown);
    }
}
