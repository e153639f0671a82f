/*
 * Tests the menu commands that create new symbols in the symbol list. Each command opens a
 * property dialog through the fixture's scripted `dialogs` seam, which records the call and can
 * cancel it or edit the symbol. The tests then check where the symbol was inserted, its ID, name,
 * preset size and parent folder, and the project's modified flag. Other tests cover per-kind name
 * numbering, ID clashes, per-sprite undo, commands disabled for missing dialogs and folder names
 * from an input box. The last one traces the text symbol size rule with worked numbers.
 */
#include "app/ShellProjectServices.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsFontData.h"
#include "swf/clsFontObject.h"
#include "tests/app/SymbolListEditing.h"

#include <QAction>

namespace {

using namespace symbollist_test;
using namespace Qt::StringLiterals;

// The kind's name field, or the empty text for kinds without one.
QString NameOf(const clsSymbolData& s) {
    // Tries each property class in turn, and the first dynamic_cast that succeeds picks the
    // getter. Any other kind, including text and link symbols, gives an empty string.
    const PropertyObject* p = s.PropertyData().get();
    if (const auto* x = dynamic_cast<const clsPropertySprite*>(p))
        return x->SpriteName();
    if (const auto* x = dynamic_cast<const clsPropertyButton*>(p))
        return x->ButtonName();
    if (const auto* x = dynamic_cast<const clsPropertyKoma*>(p))
        return x->KomaName();
    if (const auto* x = dynamic_cast<const clsPropertyMovieEmp*>(p))
        return x->MovieName();
    if (const auto* x = dynamic_cast<const clsPropertySymbolFolder*>(p))
        return x->FolderName();
    return {};
}

QSize SizeOf(const clsSymbolData& s) {
    // PixelSize is optional, so kinds without a size give an invalid QSize.
    return s.PropertyData()->PixelSize().value_or(QSize());
}

// One row per creation command. It holds the menu item's object name, the dialog name the seam
// must see, the expected kind and default name, an expected size (invalid means unchecked), and
// whether the dialog is modal and receives fonts.
struct Command {
    const char* item;
    const char* dialog;
    std::int32_t type;
    const char* name; // the name field on a list without the kind
    QSize size;       // preset, on a 550 x 400 stage
    bool modal;
    bool fonts;
};
// The link symbol expects an empty name because NameOf has no branch for its property class.
const Command kCommands[] = {
    {"mnuAddSymbolItem_Sprite", "frmPropertySprite", SymbolType::Sprite, "スプライト1",
     QSize(550, 400), true, true},
    {"mnuAddSymbolItem_Button", "frmPropertyButton", SymbolType::Button, "ボタン1", QSize(), true,
     true},
    {"mnuAddSymbolItem_Koma", "frmPropertyKoma", SymbolType::Koma, "コマ動画1", QSize(), true,
     false},
    {"mnuAddSymbolItem_LinkSymbol", "frmPropertyLinkSymbol", SymbolType::LinkSymbol, "",
     QSize(550, 400), true, false},
    {"mnuAddSymbolItem_EmpMovie", "frmPropertyEmpMovie", SymbolType::MovieEmpty, "空動画1",
     QSize(160, 120), false, false},
};

// The stage is set to 550 x 400 so the sprite and link presets can be compared. Each command runs
// on a fresh list a F(b, c) with row 2 (b) as the current row. The new symbol must land at item 3,
// just before b, take the next free ID 4 and become a member of F (symbols[1]). It must also leave
// the list consistent and renumber the grid's first column from 1 to 5.
TEST_F(SymbolEditingTest, NewSymbolsGoBeforeTheCurrentRowThroughTheirDialogs) {
    window.Project().MainWidth(550);
    window.Project().MainHeight(400);
    for (const Command& c : kCommands) {
        SCOPED_TRACE(c.item);
        // Clears the undo count so that the final modified check reflects only this command.
        window.Project().ResetUndoHistoryCount();
        // Row 2 is b, inside folder F.
        const auto symbols = Show({S("a", 1), F("F", 2), S("b", 2), S("c", 3)});
        Select(2, 2);
        dialogs->calls.clear();
        QAction* item = window.MenuItem(QString::fromLatin1(c.item));
        // SetSymbolMenu recomputes the enabled states for the current selection, so it must run
        // before isEnabled is checked.
        list->SetSymbolMenu();
        ASSERT_TRUE(item->isEnabled());
        item->trigger();
        ASSERT_EQ(dialogs->calls.size(), 1u);
        const auto& call = dialogs->calls[0];
        EXPECT_EQ(call.dialog, QString::fromLatin1(c.dialog));
        EXPECT_EQ(call.modal, c.modal);
        EXPECT_EQ(call.fonts, c.fonts);
        // The modal flag must be cleared again once the dialog returns.
        EXPECT_FALSE(window.blShowModal);
        ASSERT_EQ(col().Count(), 5);
        const auto& s = col().Item(3);
        EXPECT_EQ(s, call.symbol);
        EXPECT_EQ(s->eType(), c.type);
        EXPECT_EQ(s->FilePathName(), QString());
        EXPECT_EQ(s->ID(), 4);
        EXPECT_EQ(NameOf(*s), QString::fromUtf8(c.name));
        if (c.size.isValid()) {
            EXPECT_EQ(SizeOf(*s), c.size);
        }
        EXPECT_EQ(s->ParentFolder(), symbols[1]);
        EXPECT_EQ(Inconsistency(col()), QString());
        EXPECT_EQ(Column(0), u"1|2|3|4|5"_s);
        EXPECT_TRUE(window.Project().IsProjectModified());
    }
}

// The seam cancels every dialog. The list must keep only a, the grid must keep one row, the
// project must stay unmodified and no message may appear.
TEST_F(SymbolEditingTest, CancelledDialogsAddNothing) {
    dialogs->cancel = true;
    for (const Command& c : kCommands) {
        window.Project().ResetUndoHistoryCount();
        Show({S("a", 1)});
        window.MenuItem(QString::fromLatin1(c.item))->trigger();
        EXPECT_EQ(Names(col()), u"a"_s) << c.item;
        EXPECT_EQ(grid->Rows(), 1) << c.item;
        EXPECT_FALSE(window.Project().IsProjectModified()) << c.item;
    }
    EXPECT_TRUE(prompt.messages.empty());
}

// Names are numbered per kind. The second button gets 2 even though a movie was created between
// the two buttons, and IDs follow creation order: 1, 2, 3.
TEST_F(SymbolEditingTest, NamesCountPerKindAndAnEmptyListAppends) {
    Show({});
    const auto trigger = [this](const char* name) {
        window.MenuItem(QString::fromLatin1(name))->trigger();
    };
    trigger("mnuAddSymbolItem_Button");
    trigger("mnuAddSymbolItem_EmpMovie");
    // Moves the current row to the last row (the first button), so the third symbol is inserted
    // between the movie and that button.
    grid->Row(grid->Rows() - 1);
    trigger("mnuAddSymbolItem_Button");
    QStringList names;
    for (const auto& s : col())
        names << NameOf(*s) + u':' + QString::number(s->ID());
    // Each goes before the current row: the appended button's row, then the button's again.
    EXPECT_EQ(names.join(u' '), u"空動画1:2 ボタン2:3 ボタン1:1"_s);
    EXPECT_EQ(Inconsistency(col()), QString());
}

// The edit hook types ID 2, which b already holds. The creation shows one exclamation message, and
// the symbol takes 3, the lowest free ID once 1 and 2 are taken.
TEST_F(SymbolEditingTest, AConfirmedIdInUseIsReplacedWithAMessage) {
    Show({S("a", 1), S("b", 2)});
    dialogs->edit = [](clsSymbolData& s) { s.ID(2); };
    window.MenuItem(u"mnuAddSymbolItem_Koma"_s)->trigger();
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, u"IDが重複しています。\n空いているIDへ変更します。"_s);
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    EXPECT_EQ(col().Item(1)->ID(), 3);
    // An unused typed ID stays.
    prompt.messages.clear();
    dialogs->edit = [](clsSymbolData& s) { s.ID(40); };
    window.MenuItem(u"mnuAddSymbolItem_Koma"_s)->trigger();
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(col().Item(1)->ID(), 40);
}

// The new sprite's property holds its own undo history only when blUndoRedoSprite is set. The flag
// is restored to false at the end.
TEST_F(SymbolEditingTest, ANewSpriteGetsItsOwnHistoryOnlyInPerSpriteUndo) {
    for (const bool perSprite : {false, true}) {
        Show({});
        window.blUndoRedoSprite = perSprite;
        window.MenuItem(u"mnuAddSymbolItem_Sprite"_s)->trigger();
        ASSERT_EQ(col().Count(), 1);
        const auto* sprite =
            dynamic_cast<const clsPropertySprite*>(col().Item(1)->PropertyData().get());
        EXPECT_EQ(sprite->cUndoRedo() != nullptr, perSprite);
    }
    window.blUndoRedoSprite = false;
}

TEST_F(SymbolEditingTest, CommandsWhoseDialogIsNotOfferedAreDisabled) {
    // The seam reports no dialog for the sprite and text kinds. Only those two commands must be
    // disabled, and the button, folder and file commands stay enabled.
    dialogs->missing = {SymbolType::Sprite, SymbolType::Text};
    Show({S("a", 1)});
    list->SetSymbolMenu();
    EXPECT_FALSE(window.MenuItem(u"mnuAddSymbolItem_Sprite"_s)->isEnabled());
    EXPECT_FALSE(window.MenuItem(u"mnuAddSymbolItem_Text"_s)->isEnabled());
    EXPECT_TRUE(window.MenuItem(u"mnuAddSymbolItem_Button"_s)->isEnabled());
    EXPECT_TRUE(window.MenuItem(u"mnuAddSymbolItem_SymbolFolder"_s)->isEnabled());
    EXPECT_TRUE(window.MenuItem(u"mnuAddSymbolItem_File"_s)->isEnabled());
}

// The input box proposes the next folder number, 2, because a folder numbered 1 exists. Typed text
// names the new folder. An emptied box gives a folder with an empty name, hence the leading space
// in the joined string, and Cancel adds nothing. A created folder goes first in the list with ID
// -1.
TEST_F(SymbolEditingTest, FolderNamesComeFromTheInputBox) {
    struct Case {
        const char* what;
        std::optional<QString> typed;
        const char* names; // the list afterwards
    };
    const Case cases[] = {
        {"OK", u"素材"_s, "素材 フォルダ1 a"},
        {"OK on an emptied box", QString(), " フォルダ1 a"},
        {"Cancel", std::nullopt, "フォルダ1 a"},
    };
    for (const Case& c : cases) {
        Show({F("フォルダ1", 0), S("a", 1)});
        prompt.textRequests.clear();
        prompt.QueueText(c.typed);
        window.MenuItem(u"mnuAddSymbolItem_SymbolFolder"_s)->trigger();
        ASSERT_EQ(prompt.textRequests.size(), 1u) << c.what;
        EXPECT_EQ(prompt.textRequests[0].prompt, u"フォルダ名を入力して下さい。"_s);
        EXPECT_EQ(prompt.textRequests[0].title, u"フォルダ名入力"_s);
        EXPECT_EQ(prompt.textRequests[0].text, u"フォルダ2"_s);
        QStringList names;
        for (const auto& s : col())
            names << (s->eType() == SymbolType::SymbolFolder ? NameOf(*s) : s->ObjectName());
        EXPECT_EQ(names.join(u' '), QString::fromUtf8(c.names)) << c.what;
        if (c.typed) {
            EXPECT_EQ(col().Item(1)->ID(), -1) << c.what;
        }
        EXPECT_EQ(Inconsistency(col()), QString()) << c.what;
    }
}

// The dialog hook makes a password text with ID 1, which clashes with a, so the symbol ends up
// with ID 2 and one message. Its width is three star advances divided by 20 plus 4. Its height is
// 240 / 20 + 4 = 16 for font size 12.
TEST_F(SymbolEditingTest, ATextSymbolIsMeasuredAfterItsDialog) {
    Show({S("a", 1)});
    dialogs->edit = [](clsSymbolData& s) {
        auto* text = dynamic_cast<clsPropertyText*>(s.PropertyData().get());
        text->InitialText(u"abc"_s);
        text->FontName(u"Arial"_s);
        text->FontSize(12);
        text->blDynamic(true);
        text->blPassword(true);
        text->blAutoSize(true);
        s.ID(1);
    };
    window.MenuItem(u"mnuAddSymbolItem_Text"_s)->trigger();
    ASSERT_EQ(col().Count(), 2);
    const auto& s = col().Item(1);
    EXPECT_EQ(s->eType(), SymbolType::Text);
    EXPECT_EQ(s->ID(), 2);
    EXPECT_EQ(prompt.messages.size(), 1u);
    // A password field is measured as "*", which now has its outline.
    const auto fonts = ShellProjectServices::Installed()->inFontAdmin();
    const auto font = fonts->CinFontObject(clsFontAdmin::MkFontName(u"Arial"_s, false, false));
    const std::int32_t star = font->GetFontIndex(U'*');
    ASSERT_NE(star, 0);
    const auto* text = dynamic_cast<const clsPropertyText*>(s->PropertyData().get());
    EXPECT_EQ(text->Width(), 3 * font->FontData(star)->Advance() / 20 + 4);
    EXPECT_EQ(text->height(), 240 / 20 + 4);
}

// The size rule with a font whose every glyph advances 1024 units (the whole font height).
TEST(TextSymbolSize, WorkedNumbers) {
    struct Case {
        const char* what;
        const char* text;
        float leading;
        bool input;
        std::int32_t width, height;
    };
    const Case cases[] = {
        {"two characters", "ab", 0, false, 28, 16},
        {"input field", "ab", 0, true, 32, 16},
        {"a line break between them", "a\r\nb", 0, false, 16, 28},
        {"LF alone breaks too", "a\nb", 0, false, 16, 28},
        {"negative leading, one line", "ab", -12.5F, false, 28, 16},
        {"negative leading, two lines", "a\rb", -12.5F, false, 16, 16},
    };
    for (const Case& c : cases) {
        // A fresh font admin per case, so glyphs added in one case never reach the next.
        clsFontAdmin fonts;
        const auto font = fonts.CinFontObject(clsFontAdmin::MkFontName(u"F"_s, false, false));
        for (const char32_t ch : {U'a', U'b', U'*'}) {
            fonts::GlyphOutline outline;
            outline.character = ch;
            outline.cellIncX = 1024;
            font->AddGlyph(ch, outline);
        }
        clsPropertyText text;
        text.FontName(u"F"_s);
        text.FontSize(12);
        text.FontLeading(c.leading);
        text.blDynamic(true);
        text.blInput(c.input);
        text.blAutoSize(true);
        text.InitialText(QString::fromLatin1(c.text));
        UpdateTextSymbolSize(fonts, text);
        // Confirms the scaled advance of 244 that the expected widths are built on.
        EXPECT_EQ(font->FontData(1)->Advance(), 244) << c.what;
        EXPECT_EQ(text.Width(), c.width) << c.what;
        EXPECT_EQ(text.height(), c.height) << c.what;
    }
}

} // namespace
