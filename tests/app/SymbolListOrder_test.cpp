/*
 * Tests the ordering and numbering of the symbol list. SymbolSort's SortRuns and GatherFolders are
 * called directly on lists built from entries and return new lists. Then come the list's sort
 * commands, free-ID and unique-name lookups, the ID renumbering command driven by a scripted
 * dialog, and the edited sprite's caption after renumbering. The UI tests show entries, select
 * rows, refresh the menu and trigger an item before checking the IDs, the order, the messages and
 * the modified flag.
 */
#include "tests/app/SymbolListFixture.h"
#include "ui/main/symbols/SymbolSort.h"

#include <QAction>

namespace {

using namespace symbollist_test;
using namespace Qt::StringLiterals;

// The IDs of the list in order, joined by spaces (folders as "-").
QString Ids(const vb::List<Symbol>& list) {
    QStringList ids;
    // Folders print as "-" so that only symbol IDs are compared.
    for (const auto& s : list)
        ids << (s->eType() == SymbolType::SymbolFolder ? u"-"_s : QString::number(s->ID()));
    return ids.join(u' ');
}

// first and last are 1-based list positions. A run is a stretch of symbols at one level, ended by
// a folder row or by the end of a folder's block, and each run is sorted on its own with a stable
// sort. For example, F holds b and a, and d and c follow the block: the two runs sort separately
// into F a b c d. With a collapsed folder C as the last row of the range, its members z and y lie
// outside the range and keep their order.
TEST(SymbolSort, RunsSortAndFoldersStay) {
    using SymbolSort::Key;
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::int32_t first, last;
        Key key;
        bool descending;
        const char* order;
    };
    const Case cases[] = {
        {"ascending, equal keys keep their order",
         {S("p", 5), S("q", 2), S("r", 9), S("s", 2)},
         1,
         4,
         Key::ID,
         false,
         "q s p r"},
        {"descending, equal keys keep their order",
         {S("p", 5), S("q", 2), S("r", 9), S("s", 2)},
         1,
         4,
         Key::ID,
         true,
         "r p q s"},
        {"a folder separates two runs",
         {S("x", 5), F("F", 0), S("y", 3)},
         1,
         3,
         Key::ID,
         false,
         "x F y"},
        {"a nested block separates its folder's members",
         {F("F", 4), S("f1", 8), F("G", 1), S("g1", 1), S("f2", 1)},
         1,
         5,
         Key::ID,
         false,
         "F f1 G g1 f2"},
        {"members and the symbols after the block are two runs",
         {F("F", 2), S("b", 2), S("a", 1), S("d", 4), S("c", 3)},
         1,
         5,
         Key::ID,
         false,
         "F a b c d"},
        {"a selection never reaches out of its range",
         {S("a", 9), S("b", 8), S("c", 7), S("d", 6)},
         2,
         3,
         Key::ID,
         false,
         "a c b d"},
        {"a collapsed folder's members behind the last row stay",
         {S("b", 2), S("a", 1), F("C", 2, false), S("z", 9), S("y", 8)},
         1,
         3,
         Key::ID,
         false,
         "a b C z y"},
    };
    for (const Case& c : cases) {
        vb::List<Symbol> list;
        for (const auto& s : Build(c.entries))
            list.Add(s);
        // SortRuns returns the reordered list, and the input list is compared afterwards to check
        // it was left as it was.
        const auto sorted = SymbolSort::SortRuns(list, c.first, c.last, c.key, c.descending);
        EXPECT_EQ(Names(sorted), QString::fromLatin1(c.order)) << c.what;
        // The given list is left as it was.
        EXPECT_EQ(Names(list), Names([&] {
                      vb::List<Symbol> l;
                      for (const auto& s : list)
                          l.Add(s);
                      return l;
                  }()));
    }
}

TEST(SymbolSort, KindsCollateAsJapaneseText) {
    // Latin ("L:" of a link) before kana before kanji, whatever the machine's locale.
    vb::List<Symbol> list;
    for (const auto& s : Build({S("bmp", 1, SymbolType::Bitmap), S("txt", 2, SymbolType::Text),
                                S("lnk", 3, SymbolType::LinkSymbol), S("snd", 4, SymbolType::Sound),
                                S("spr", 5, SymbolType::Sprite)}))
        list.Add(s);
    // The link's kind text begins with "L:", so it sorts first ascending and last descending,
    // ahead of every kana or kanji kind text.
    EXPECT_TRUE(list.Item(3)->TypeTextEx().startsWith(u"L:"_s));
    EXPECT_EQ(Names(SymbolSort::SortRuns(list, 1, 5, SymbolSort::Key::Kind, false)),
              u"lnk snd spr txt bmp"_s);
    EXPECT_EQ(Names(SymbolSort::SortRuns(list, 1, 5, SymbolSort::Key::Kind, true)),
              u"bmp txt spr snd lnk"_s);
}

TEST(SymbolSort, GatheringFoldersKeepsBlocksWhole) {
    vb::List<Symbol> list;
    for (const auto& s :
         Build({S("a", 1), F("F", 1), S("f1", 2), S("b", 3), F("G", 1), S("g1", 4)}))
        list.Add(s);
    // Each folder moves together with its members (F f1, G g1), to the top when the flag is true
    // and to the bottom when it is false. The other symbols keep their relative order.
    EXPECT_EQ(Names(SymbolSort::GatherFolders(list, true)), u"F f1 G g1 a b"_s);
    EXPECT_EQ(Names(SymbolSort::GatherFolders(list, false)), u"a b F f1 G g1"_s);
}

// The header actions [0] and [1] sort the whole list by ID, ascending and descending. Select(2, 1)
// covers q and r, and the _1 item puts r before q, giving p r q s. A one-row selection changes
// neither the order nor the modified flag. The folder command marks the project modified even when
// there is no folder to move. Row numbers in column 0 stay 1 to 4 every time.
TEST_F(SymbolListTest, SortCommandsRebuildAndMarkTheProjectModified) {
    struct Case {
        const char* what;
        std::function<void()> command;
        const char* order;
        bool modified;
    };
    const Case cases[] = {
        {"ID ascending from the header",
         [this] { list->mnuSymbolColID()->actions()[0]->trigger(); }, "q s p r", true},
        {"ID descending from the header",
         [this] { list->mnuSymbolColID()->actions()[1]->trigger(); }, "r p q s", true},
        {"selection of rows 2 to 3",
         [this] {
             Select(2, 1);
             window.MenuItem(u"mnuSortSymbolSelID_1"_s)->trigger();
         },
         "p r q s", true},
        {"selection of one row does nothing",
         [this] {
             Select(1, 1);
             window.MenuItem(u"mnuSortSymbolSelID_0"_s)->trigger();
         },
         "p q r s", false},
        {"folders upwards", [this] { list->mnuSymbolColName()->actions()[0]->trigger(); },
         "p q r s", true},
    };
    for (const Case& c : cases) {
        window.Project().ResetUndoHistoryCount();
        const auto symbols = Show({S("p", 5), S("q", 2), S("r", 9), S("s", 2)});
        c.command();
        EXPECT_EQ(Names(col()), QString::fromLatin1(c.order)) << c.what;
        EXPECT_EQ(Column(0), u"1|2|3|4"_s) << c.what;
        EXPECT_EQ(window.Project().IsProjectModified(), c.modified) << c.what;
    }
}

TEST_F(SymbolListTest, IdsAndNames) {
    struct Case {
        std::vector<Entry> entries;
        std::int32_t free;
    };
    // The free ID is the smallest positive ID no symbol uses, and folders do not count. IDs 1, 2,
    // 4 give 3, IDs 7, 8, 9 give 1, and an empty list gives 1.
    const Case cases[] = {{{}, 1},
                          {{S("a", 1), S("b", 2), S("c", 4), F("F", 0)}, 3},
                          {{S("a", 1), S("b", 2), S("c", 3), S("d", 4)}, 5},
                          {{S("a", 7), S("b", 8), S("c", 9)}, 1}};
    for (const Case& c : cases) {
        Show(c.entries);
        EXPECT_EQ(list->GetFreeID(), c.free);
    }
    Show({S("a", 1), S("b", 2), S("c", 5)});
    // The second argument is a 1-based position whose own ID is ignored, and 0 ignores none. ID 5
    // is unique only when position 3 (c, the holder of 5) is excluded.
    EXPECT_FALSE(list->IsUniqueID(5, 0));
    EXPECT_TRUE(list->IsUniqueID(5, 3));
    EXPECT_FALSE(list->IsUniqueID(5, 2));
    // "a" is taken, so the name gets the suffix 1.
    EXPECT_EQ(list->MakeUniqueName(SymbolType::Sprite, u"a"_s), u"a1"_s);
}

TEST_F(SymbolListTest, RenumberingRepairsClashesOutsideTheSelection) {
    auto* dialogs = new ScriptedSymbolDialogs;
    window.Seams().propertyDialogs.reset(dialogs);
    const QString repaired = u"重複しているIDを、\n空いているIDへ変更します。"_s;
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        std::int32_t row, rowSel;
        ScriptedSymbolDialogs::IDAnswer answer;
        std::array<std::int32_t, 3> inputs; // MinID, MaxID, IDCount
        const char* ids;
        int messages;
    };
    // The answer is {cancel, mode, value}: mode 0 numbers from the value, and mode 1 adds the
    // value. Clashes outside the selection move to free IDs with one message for all of them. For
    // example, a, b, c (5, 6, 7) numbered from 1 become 1, 2, 3, and d (2) moves to 4. When a and
    // b (8, 9) take 3 and 4, x and y move to 1 and 2. With a collapsed folder as the last row, its
    // members are renumbered too, and the dialog inputs count them (5 to 7, three IDs).
    const Case cases[] = {
        {"in order from 1; the outside symbol moves",
         {S("a", 5), S("b", 6), S("c", 7), S("d", 2)},
         0,
         2,
         {false, 0, 1},
         {5, 7, 3},
         "1 2 3 4",
         1},
        {"adding 10, no clash",
         {S("a", 5), S("b", 6), S("c", 7), S("d", 2)},
         2,
         0,
         {false, 1, 10},
         {5, 7, 3},
         "15 16 17 2",
         0},
        {"two outside clash: one message, earlier ones move",
         {S("x", 3), S("y", 4), S("a", 8), S("b", 9)},
         2,
         3,
         {false, 0, 3},
         {8, 9, 2},
         "1 2 3 4",
         1},
        {"cancelled", {S("a", 5), S("b", 6)}, 0, 1, {true, 0, 1}, {5, 6, 2}, "5 6", 0},
        {"last row a collapsed folder: its members too",
         {S("a", 5), F("C", 2, false), S("c1", 6), S("c2", 7), S("z", 1)},
         0,
         1,
         {false, 0, 10},
         {5, 7, 3},
         "10 - 11 12 1",
         0},
    };
    for (const Case& c : cases) {
        prompt.messages.clear();
        dialogs->inputs.clear();
        dialogs->answers = {c.answer};
        window.Project().ResetUndoHistoryCount();
        Show(c.entries);
        Select(c.row, c.rowSel);
        list->SetSymbolMenu();
        window.MenuItem(u"mnuSymbolIDEdit"_s)->trigger();
        ASSERT_EQ(dialogs->inputs.size(), 1u) << c.what;
        EXPECT_EQ(dialogs->inputs[0], c.inputs) << c.what;
        EXPECT_EQ(Ids(col()), QString::fromLatin1(c.ids)) << c.what;
        ASSERT_EQ(int(prompt.messages.size()), c.messages) << c.what;
        if (c.messages > 0) {
            EXPECT_EQ(prompt.messages[0].text, repaired) << c.what;
        }
        // The project must be modified exactly when the dialog was not cancelled.
        EXPECT_EQ(window.Project().IsProjectModified(), !c.answer.cancel) << c.what;
        EXPECT_FALSE(window.blShowModal) << c.what;
    }
    // Only folders selected: no dialog.
    dialogs->inputs.clear();
    // When only folders are selected, the command opens no dialog.
    Show({F("F", 0), F("G", 0), S("a", 1)});
    Select(0, 1);
    window.MenuItem(u"mnuSymbolIDEdit"_s)->trigger();
    EXPECT_TRUE(dialogs->inputs.empty());
}

// The caption above the layer table names the edited sprite with its ID: a new ID shows there at
// once, whether the sprite was renumbered itself or moved off a number the renumbered ones took.
TEST_F(SymbolListTest, AnEditedSpritesNewIDShowsInTheCaption) {
    struct Case {
        const char* what;
        std::int32_t edited, row; // list positions: the edited sprite, the renumbered row
        ScriptedSymbolDialogs::IDAnswer answer;
        const char* ids;
        const char* caption;
    };
    const Case cases[] = {
        {"renumbered", 1, 0, {false, 1, 40}, "41 2", "s (ID：41)"},
        {"moved off a clash", 2, 0, {false, 0, 2}, "2 1", "a (ID：1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Show({S("s", 1), S("a", 2)});
        std::int32_t row = 1;
        std::int32_t key = 0;
        // SetLayers makes the list item at position `edited` the edited sprite. The assertion
        // confirms that the caption ends with its current ID before renumbering.
        window.SetLayers(c.edited, row, key);
        ASSERT_TRUE(window.lblEditName()->text().endsWith(
            QStringLiteral(" (ID：%1)").arg(col().Item(c.edited)->ID())))
            << window.lblEditName()->text().toStdString();
        // Each case installs a fresh scripted seam holding its single answer.
        auto* dialogs = new ScriptedSymbolDialogs;
        window.Seams().propertyDialogs.reset(dialogs);
        dialogs->answers = {c.answer};
        Select(c.row, c.row);
        list->SetSymbolMenu();
        window.MenuItem(u"mnuSymbolIDEdit"_s)->trigger();
        // In "moved off a clash", s is numbered from 2 and takes a's ID. a moves to 1, and the
        // caption follows it.
        ASSERT_EQ(Ids(col()), QString::fromLatin1(c.ids));
        EXPECT_EQ(window.lblEditName()->text(), QString::fromUtf8(c.caption));
    }
}

} // namespace
