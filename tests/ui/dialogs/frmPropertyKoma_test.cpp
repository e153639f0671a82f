/*
 * Tests the animation property dialog against a fixed Library of ten symbols, which is given as
 * candidates through colSymbol. Each test binds an animation whose pictures are library symbols.
 * It then drives the candidate list lstSymbol, the picture list lstKomas and the Insert, Remove,
 * Up and Down buttons, followed by OK or Cancel. Rows are turned into letters through each item's
 * Qt::UserRole position, so a list compares as a string such as "A D B _", where "_" is the end
 * row after the pictures. OK is refused with nothing written for an empty list, an out-of-range
 * frame count, a picture no longer matching the library, or a circular reference. With several
 * animations, only the name and the frame count can be edited.
 */
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/timeline/clsLayer.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/SymbolDialogRun.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmPropertyKoma.h"

#include <QListWidget>

#include <gtest/gtest.h>

using namespace symboldialogs;

namespace {

// The library: A bitmap, B text, C vector image, a sound, D a link to a bitmap, a link to a
// sound, a sprite, a button, an FLV movie and another animation.
struct Library {
    // Filled in the order of types, so positions run 1 to 10. NewSymbol gets ID position + 10 and
    // the position as its third argument, which pictures later reads back through Index; A is
    // therefore ID 11 at position 1.
    SymbolPropertyDialog::SymbolCollection symbols;
    Library() {
        const std::int32_t types[] = {
            SymbolType::Bitmap,     SymbolType::Text,       SymbolType::Vector, SymbolType::Sound,
            SymbolType::LinkSymbol, SymbolType::LinkSymbol, SymbolType::Sprite, SymbolType::Button,
            SymbolType::Movie,      SymbolType::Koma};
        for (std::int32_t type : types) {
            const std::int32_t position = symbols.Count() + 1;
            symbols.Add(NewSymbol(type, position + 10, position));
        }
        // Positions 5 and 6 become links to a bitmap and to a sound; of these, only the bitmap
        // link is a candidate (D). Position 1 gets a size of 40 x 10, which the animation reports
        // after OK once A is its picture.
        PropertyOf<clsPropertyLinkSymbol>(symbols.Item(5)).eSymbolType(SymbolType::Bitmap);
        PropertyOf<clsPropertyLinkSymbol>(symbols.Item(6)).eSymbolType(SymbolType::Sound);
        PropertyOf<clsPropertyBmp>(symbols.Item(1)).Width(40);
        PropertyOf<clsPropertyBmp>(symbols.Item(1)).height(10);
    }
    const std::shared_ptr<clsSymbolData>& at(std::int32_t position) const {
        return symbols.Item(position);
    }
};

// The letter of a library position among A B C D (positions 1, 2, 3, 5); "_" for the end row.
QString letter(std::int32_t position) {
    // Any position other than the four candidates and the end row gives "?", so a wrong candidate
    // shows up in the compared string.
    switch (position) {
    case 0:
        return QStringLiteral("_");
    case 1:
        return QStringLiteral("A");
    case 2:
        return QStringLiteral("B");
    case 3:
        return QStringLiteral("C");
    case 5:
        return QStringLiteral("D");
    default:
        return QStringLiteral("?");
    }
}

std::int32_t position(QChar letter) {
    // The inverse of letter for A, B and C; every other character maps to 5, which is D.
    return letter == u'A' ? 1 : letter == u'B' ? 2 : letter == u'C' ? 3 : 5;
}

// The shown list as letters, a selected row marked with "*".
QString rows(const frmPropertyKoma& dialog) {
    QStringList out;
    for (int i = 0; i < dialog.lstKomas->count(); ++i) {
        const QListWidgetItem* item = dialog.lstKomas->item(i);
        // The end row carries 0 as its position, which letter turns into "_".
        out << letter(item->data(Qt::UserRole).toInt()) + (item->isSelected() ? "*" : "");
    }
    return out.join(u' ');
}

std::shared_ptr<clsSymbolData> animation(const Library& library, const QString& pictures,
                                         std::int32_t dispCount = 1) {
    // An animation with ID 50 and index 11 whose picture list holds the library symbols named by
    // the letters; for example, "AB" gives positions 1 and 2. The name is always "koma", which the
    // circular-reference message quotes.
    auto symbol = NewSymbol(SymbolType::Koma, 50, 11);
    auto list = std::make_shared<clsPropertyKoma::Pictures>();
    for (QChar c : pictures)
        list->Add(library.at(position(c)));
    auto& p = PropertyOf<clsPropertyKoma>(symbol);
    p.colKomas(list);
    p.DispCount(dispCount);
    p.KomaName(QStringLiteral("koma"));
    return symbol;
}

QString pictures(const std::shared_ptr<clsSymbolData>& symbol) {
    // Reads the stored pictures back as letters through each picture's Index; after OK, "AA" means
    // position 1 twice.
    QString out;
    for (const auto& picture : PropertyOf<clsPropertyKoma>(symbol))
        out += letter(picture->Index());
    return out;
}

class KomaTest : public ::testing::Test, protected WithApplication {
protected:
    ScriptedPrompt prompt;
    Library library;

    // Supplies the library as candidates, then binds the animation. The dialog is returned through
    // a unique_ptr so it outlives this helper.
    std::unique_ptr<frmPropertyKoma> open(const std::shared_ptr<clsSymbolData>& symbol) {
        auto dialog = std::make_unique<frmPropertyKoma>();
        dialog->colSymbol(library.symbols);
        dialog->SymbolData(symbol);
        return dialog;
    }
};

} // namespace

// Of the ten library symbols, only the bitmap, the text, the vector image and the link to a bitmap
// are listed; the sound link, sprite, button, movie and other animation are not. The fonts of both
// lists are checked too.
TEST_F(KomaTest, CandidatesAreBitmapsTextsAndVectorsLinkedOnesIncluded) {
    auto dialog = open(animation(library, QString()));
    QStringList candidates;
    for (int i = 0; i < dialog->lstSymbol->count(); ++i)
        candidates << letter(dialog->lstSymbol->item(i)->data(Qt::UserRole).toInt());
    EXPECT_EQ(candidates, (QStringList{"A", "B", "C", "D"}));
    EXPECT_EQ(dialog->lstSymbol->font().family(), QStringLiteral("ＭＳ ゴシック"));
    EXPECT_EQ(dialog->lstKomas->font().pointSize(), 9);
}

TEST_F(KomaTest, RowTextIsIDTypeColumnAndName) {
    struct Case {
        std::int32_t id;
        QString typeText, name, row;
    };
    // The ID is padded to four digits, and 12345, being longer, is shown whole. The type text is
    // padded with spaces, then comes the value. The second case replaces the bitmap built first
    // with a link to a bitmap whose SymbolName is the name.
    for (const Case& c : {Case{7, QStringLiteral("画像"), QStringLiteral("a.bmp"),
                               QStringLiteral("0007 |画像    |a.bmp")},
                          Case{12345, QStringLiteral("L:画像"), QStringLiteral("x"),
                               QStringLiteral("12345 |L:画像  |x")}}) {
        SCOPED_TRACE(c.row.toStdString());
        auto symbol = NewSymbol(SymbolType::Bitmap, c.id);
        symbol->FilePathName(QStringLiteral("C:\\pics\\") + c.name);
        if (c.typeText.startsWith(u'L')) {
            symbol = NewSymbol(SymbolType::LinkSymbol, c.id);
            auto& link = PropertyOf<clsPropertyLinkSymbol>(symbol);
            link.eSymbolType(SymbolType::Bitmap);
            link.SymbolName(c.name);
        }
        // These asserts confirm that the inputs produce the expected type text and value before
        // SymbolRow itself is checked.
        ASSERT_EQ(symbol->TypeTextEx() + symbol->OptionText(), c.typeText);
        ASSERT_EQ(symbol->Value(), c.name);
        EXPECT_EQ(frmPropertyKoma::SymbolRow(*symbol), c.row);
    }
}

// Each case selects shown rows, moves the current row, selects candidate rows and presses one
// button. In "insert before the current row", pictures AB with row 1 (B) current and candidate D
// give "A D B _". Removing rows 0 and 2 of "AB" deletes only A, because row 2 is the end row,
// which stays and is left selected. A selection holding the first row blocks Up entirely, and one
// holding C or the end row blocks Down, so those lists are unchanged.
TEST_F(KomaTest, ListEditsAroundTheEndRow) {
    enum class Action { Insert, InsertTwice, Remove, Up, Down };
    struct Case {
        const char* name;
        QString shown;               // the animation's pictures
        std::vector<int> selected;   // shown rows selected
        int current;                 // the shown list's current row
        std::vector<int> candidates; // candidate rows selected
        Action action;
        QString after;
    };
    const std::vector<Case> cases = {
        {"append two at the end row", "A", {}, 1, {1, 2}, Action::Insert, "A B C _"},
        {"insert before the current row", "AB", {}, 1, {3}, Action::Insert, "A D B _"},
        {"same candidate twice", "", {}, 0, {0}, Action::InsertTwice, "A A _"},
        {"remove keeps the end row", "AB", {0, 2}, 0, {}, Action::Remove, "B _*"},
        {"up with the first row selected", "ABC", {0, 2}, 0, {}, Action::Up, "A* B C* _"},
        {"up moves a block", "ABC", {1, 2}, 0, {}, Action::Up, "B* C* A _"},
        {"down with the last symbol row", "ABC", {0, 2}, 0, {}, Action::Down, "A* B C* _"},
        {"down with the end row", "ABC", {0, 3}, 0, {}, Action::Down, "A* B C _*"},
        {"down moves a block", "ABC", {0, 1}, 0, {}, Action::Down, "C A* B* _"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = open(animation(library, c.shown));
        for (int row : c.selected)
            dialog->lstKomas->item(row)->setSelected(true);
        // NoUpdate moves the current row without changing which rows are selected.
        dialog->lstKomas->setCurrentRow(c.current, QItemSelectionModel::NoUpdate);
        for (int row : c.candidates)
            dialog->lstSymbol->item(row)->setSelected(true);
        switch (c.action) {
        case Action::Insert:
            dialog->cmdInsert->click();
            break;
        case Action::InsertTwice:
            dialog->cmdInsert->click();
            // The current row returns to 0 between the two clicks, so candidate A inserted into an
            // empty list twice gives "A A _".
            dialog->lstKomas->setCurrentRow(0, QItemSelectionModel::NoUpdate);
            dialog->cmdInsert->click();
            break;
        case Action::Remove:
            dialog->cmdRemove->click();
            break;
        case Action::Up:
            dialog->cmdUp->click();
            break;
        case Action::Down:
            dialog->cmdDown->click();
            break;
        }
        EXPECT_EQ(rows(*dialog), c.after);
    }
}

TEST_F(KomaTest, AppendedRowsLeaveTheEndRowCurrent) {
    // Inserting two candidates at the end row appends them and leaves the end row current, now at
    // row 3, with the candidate selection kept.
    auto dialog = open(animation(library, QStringLiteral("A")));
    dialog->lstKomas->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    dialog->lstSymbol->item(1)->setSelected(true);
    dialog->lstSymbol->item(2)->setSelected(true);
    dialog->cmdInsert->click();
    EXPECT_EQ(dialog->lstKomas->currentRow(), 3);
    EXPECT_TRUE(dialog->lstSymbol->item(1)->isSelected());
}

TEST_F(KomaTest, AnEmptyListIsRefusedThenOKStoresThePicturesInOrder) {
    // The first OK, with only the end row, is refused with one message of the given title and
    // icon, and the dialog stays visible. A is then inserted twice and 3 typed, so the second OK
    // stores AA, a frame count of 3 and A's size of 40 x 10.
    auto symbol = animation(library, QString());
    auto dialog = open(symbol);
    EXPECT_EQ(rows(*dialog), QStringLiteral("_"));
    bool refusedOpen = false;
    RunModal(*dialog, [&] {
        dialog->cmdOK->click();
        refusedOpen = dialog->isVisible();
        dialog->lstSymbol->item(0)->setSelected(true);
        dialog->cmdInsert->click();
        dialog->cmdInsert->click();
        TypeInto(dialog->txtFrames, QStringLiteral("3"));
        dialog->cmdOK->click();
    });
    EXPECT_TRUE(refusedOpen);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QStringLiteral("表示するシンボルが登録されていません。"));
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("必須項目未設定"));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    EXPECT_FALSE(dialog->blCancel());
    EXPECT_EQ(pictures(symbol), QStringLiteral("AA"));
    const auto& p = PropertyOf<clsPropertyKoma>(symbol);
    EXPECT_EQ(p.DispCount(), 3);
    EXPECT_EQ(p.Width(), 40);
    EXPECT_EQ(p.height(), 10);
}

// A row whose picture is no longer in the library fails OK before anything is written.
TEST_F(KomaTest, AFailedOKWritesNothing) {
    // Index 99 on B means its row no longer matches the library. The single error message starts
    // with "Err Number：9", and the name, frame count, picture count and ID all keep their values
    // even though each was edited.
    auto symbol = animation(library, QStringLiteral("AB"), 2);
    library.at(2)->Index(99);
    auto dialog = open(symbol);
    bool stayedOpen = false;
    RunModal(*dialog, [&] {
        dialog->txtKomaName->setText(QStringLiteral("renamed"));
        TypeInto(dialog->txtFrames, QStringLiteral("5"));
        TypeInto(dialog->txtID, QStringLiteral("60"));
        dialog->cmdOK->click();
        stayedOpen = dialog->isVisible();
        dialog->cmdCancel->click();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral("Err Number：9\n")));
    const auto& p = PropertyOf<clsPropertyKoma>(symbol);
    EXPECT_EQ(p.KomaName(), QStringLiteral("koma"));
    EXPECT_EQ(p.DispCount(), 2);
    EXPECT_EQ(p.colKomas()->Count(), 2);
    EXPECT_EQ(symbol->ID(), 50);
}

TEST_F(KomaTest, SeveralAnimationsShareNameAndCountOnly) {
    struct Case {
        const char* name;
        std::int32_t first, second;
        QString shown;
        std::optional<QString> typed;
        std::int32_t afterFirst, afterSecond;
    };
    // Two animations with different pictures. The picture list and its four buttons are disabled,
    // the frame box shows a count only when both share it, and the shared name "koma" is shown.
    // Counts 2 and 3 show an empty box and are kept, while typing 4 sets both. The pictures are
    // never touched.
    for (const Case& c : {Case{"different counts kept", 2, 3, "", {}, 2, 3},
                          Case{"typed count set", 2, 3, "", QStringLiteral("4"), 4, 4},
                          Case{"shared count", 2, 2, "2", {}, 2, 2}}) {
        SCOPED_TRACE(c.name);
        auto a = animation(library, QStringLiteral("A"), c.first);
        auto b = animation(library, QStringLiteral("BC"), c.second);
        frmPropertyKoma dialog;
        dialog.colSymbol(library.symbols);
        dialog.colEditSymbol(Collection({a, b}));
        EXPECT_EQ(dialog.txtFrames->text(), c.shown);
        EXPECT_EQ(dialog.txtKomaName->text(), QStringLiteral("koma"));
        for (QWidget* w :
             {static_cast<QWidget*>(dialog.lstKomas), static_cast<QWidget*>(dialog.cmdInsert),
              static_cast<QWidget*>(dialog.cmdRemove), static_cast<QWidget*>(dialog.cmdUp),
              static_cast<QWidget*>(dialog.cmdDown)})
            EXPECT_FALSE(w->isEnabled());
        RunModal(dialog, [&] {
            if (c.typed)
                TypeInto(dialog.txtFrames, *c.typed);
            dialog.txtKomaName->clear();
            dialog.cmdOK->click();
        });
        EXPECT_EQ(PropertyOf<clsPropertyKoma>(a).DispCount(), c.afterFirst);
        EXPECT_EQ(PropertyOf<clsPropertyKoma>(b).DispCount(), c.afterSecond);
        // Clearing the shown shared name clears every name.
        EXPECT_EQ(PropertyOf<clsPropertyKoma>(a).KomaName(), QString());
        EXPECT_EQ(pictures(a), QStringLiteral("A"));
        EXPECT_EQ(pictures(b), QStringLiteral("BC"));
    }
}

TEST_F(KomaTest, FrameCountsOutsideTheRangeAreRefused) {
    // 0 and 32768 are both refused: the frame count stays 2, and the last message carries the
    // numeric-error title.
    for (const QString& typed : {QStringLiteral("0"), QStringLiteral("32768")}) {
        SCOPED_TRACE(typed.toStdString());
        auto symbol = animation(library, QStringLiteral("A"), 2);
        auto dialog = open(symbol);
        RunModal(*dialog, [&] {
            TypeInto(dialog->txtFrames, typed);
            dialog->cmdOK->click();
        });
        EXPECT_EQ(PropertyOf<clsPropertyKoma>(symbol).DispCount(), 2);
        ASSERT_FALSE(prompt.messages.empty());
        EXPECT_EQ(prompt.messages.back().title, QStringLiteral("数値が異常です"));
    }
}

// A picture that shows the animation (a sprite holding it on a layer, as a damaged file can
// leave it) is refused on OK with the circular reference box: the pictures stay as they were.
TEST_F(KomaTest, APictureThatShowsTheAnimationIsRefused) {
    // Position 7 is the sprite, named P for the message. It is added as a second picture and gets
    // a layer showing the animation, closing the loop animation, sprite, animation. The message
    // quotes "koma" and then, indented by a full-width space, P. The picture count stays 2.
    const auto& sprite = library.at(7);
    PropertyOf<clsPropertySprite>(sprite).SpriteName(QStringLiteral("P"));
    auto symbol = animation(library, QStringLiteral("A"));
    PropertyOf<clsPropertyKoma>(symbol).colKomas()->Add(sprite);
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbol);
    PropertyOf<clsPropertySprite>(sprite).colLayer()->Add(layer);
    auto dialog = open(symbol);
    bool stayedOpen = false;
    RunModal(*dialog, [&] {
        dialog->cmdOK->click();
        stayedOpen = dialog->isVisible();
    });
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("循環参照になります。\n設定できません。\n\n「koma」\n") +
                  QChar(0x3000) + QStringLiteral("└「P」"));
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("循環参照"));
    EXPECT_EQ(PropertyOf<clsPropertyKoma>(symbol).colKomas()->Count(), 2);
    // The library's sprite lets the animation go.
    PropertyOf<clsPropertySprite>(sprite).colLayer()->Clear();
}
