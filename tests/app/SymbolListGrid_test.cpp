/*
 * Tests drive the main window's symbol list through the fixture: each one fills the project's list
 * with Show, then acts by direct calls, mouse events on the grid's picture box or menu keys. It
 * then checks grid columns, symbol fields, folder member counts or menu states. Table-driven tests
 * loop over cases and call Show again each time, so every case starts from a rebuilt list. Mouse
 * positions come from RowY and IconX, so they depend on the fixed row height and icon offset those
 * helpers assume. Scripted prompts and dialogs answer what the list asks for, and their recorded
 * requests are checked afterwards.
 */
#include "model/symbols/clsPropertyText.h"
#include "tests/app/SymbolListFixture.h"

#include <QAction>
#include <QFontMetricsF>
#include <QMenu>
#include <QTest>

#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace symbollist_test;
using namespace Qt::StringLiterals;

// In these cases an expanded folder's icon cell is 14, a collapsed one 13 and a sprite 7. Depth
// counts enclosing folders: in "nested expanded" F holds G, X and Y, and G holds X, so the depths
// are 0, 1, 2, 1.
TEST_F(SymbolListTest, RowsFollowTheFolderTree) {
    struct Case {
        const char* what;
        std::vector<Entry> entries;
        const char* index; // INDEX cells
        const char* flags; // tree flags
        const char* icons;
        const char* depth;
    };
    // INDEX cells are list positions, so hidden members still use up numbers. With F collapsed
    // over G, X and Y, only F and Z have rows, and Z's index is 5 because it is fifth in the list.
    const Case cases[] = {
        {"nested expanded",
         {F("F", 3), F("G", 1), S("X", 1), S("Y", 2)},
         "1|2|3|4",
         "|1|1,0|0",
         "14|14|7|7",
         "0|1|2|1"},
        {"collapsed folder: one row, members numbered",
         {F("F", 3, false), F("G", 1), S("X", 1), S("Y", 2), S("Z", 3)},
         "1|5",
         "|",
         "13|7",
         "0|0"},
        {"expanded folder inside a collapsed one stays hidden",
         {F("F", 2, false), F("G", 1, true), S("X", 1), S("Z", 2)},
         "1|4",
         "|",
         "13|7",
         "0|0"},
        {"expanded empty folder", {F("E", 0), S("A", 1)}, "1|2", "|", "14|7", "0|0"},
        {"members after a nested block",
         {F("F", 4), S("a", 1), F("G", 1), S("g", 2), S("b", 3), S("t", 4)},
         "1|2|3|4|5|6",
         "|3|1|1,0|0|",
         "14|7|14|7|7|7",
         "0|1|1|2|1|0"},
    };
    for (const Case& c : cases) {
        const auto symbols = Show(c.entries);
        EXPECT_EQ(Column(0), QString::fromLatin1(c.index)) << c.what;
        EXPECT_EQ(Column(4), QString::fromLatin1(c.flags)) << c.what;
        EXPECT_EQ(Column(3), QString::fromLatin1(c.icons)) << c.what;
        EXPECT_EQ(Column(5), QString::fromLatin1(c.depth)) << c.what;
        // Every symbol, hidden or not, gets its 1-based list position as Index from the rebuild.
        for (std::size_t i = 0; i < symbols.size(); ++i)
            EXPECT_EQ(symbols[i]->Index(), std::int32_t(i) + 1) << c.what;
    }
    // An empty list leaves the grid with zero rows; Column(0) would then join nothing.
    Show({});
    EXPECT_EQ(grid->Rows(), 0);
}

// The folder row shows an empty ID cell, so column 1 reads "12|".
TEST_F(SymbolListTest, RowTextShowsIdTypeAndExportName) {
    const auto symbols = Show({S("a", 12), F("F", 0)});
    symbols[0]->blExport(true);
    // The name cell keeps the sprite's own name "a" from Build and adds the object name in braces
    // only because export is on.
    symbols[0]->ObjectName(u"exp"_s);
    // Changes made after Show reach the grid only through another rebuild.
    list->RefreshSymbolGrid();
    EXPECT_EQ(Column(1), u"12|"_s);
    EXPECT_EQ(grid->TextMatrix(0, 2), symbols[0]->TypeTextEx() + symbols[0]->OptionText());
    EXPECT_EQ(grid->TextMatrix(0, 6), u"a {書き出し：exp}"_s);
}

// nEditSprite holds the list position of the sprite being edited, and -1 for the main timeline.
// The rebuild must move it when rows shift.
TEST_F(SymbolListTest, EditedSpriteFollowsItsRowOnRebuild) {
    // The edited sprite was at position 5.
    struct Case {
        const char* what;
        std::int32_t edited;
        std::function<void()> change;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"a symbol inserted before it", 5,
         [this] { list->InsertSymbolAt(2, Build({S("n", 9)})[0], false, false); }, 6},
        {"main timeline edited", -1,
         [this] { list->InsertSymbolAt(2, Build({S("n", 9)})[0], false, false); }, -1},
        // A moved folder carries its new place as Index: the sprite is still the one matched.
        {"a folder moved onto its old position", 5,
         [this] {
             auto folder = Build({F("M", 0)})[0];
             // The new folder's Index equals the old position 5, so matching by Index alone would
             // pick the folder and not sprite "e", which now sits at 6.
             folder->Index(5);
             col().AddBefore(folder, 5);
         },
         6},
    };
    for (const Case& c : cases) {
        Show({S("a", 1), S("b", 2), S("c", 3), S("d", 4), S("e", 5)});
        // Set before the change, so that only the rebuild below can update it.
        window.Edit()->nEditSprite = c.edited;
        c.change();
        list->RefreshSymbolGrid();
        EXPECT_EQ(window.Edit()->nEditSprite, c.expected) << c.what;
    }
}

// In the tree, O holds C, c1 to c4 and x (6 members), C holds c1 to c4, and t is top-level.
TEST_F(SymbolListTest, InsertAndRemoveKeepFolderCounts) {
    // Outer folder O holds C (collapsed, 4 members) and x.
    const std::vector<Entry> tree = {F("O", 6),  F("C", 4, false), S("c1", 1), S("c2", 2),
                                     S("c3", 3), S("c4", 4),       S("x", 5),  S("t", 6)};
    struct Case {
        const char* what;
        std::int32_t position;
        bool into, after;
        std::int32_t result;
        const char* order;
        std::int32_t outer, inner; // member counts of O and C afterwards
    };
    // "after a collapsed folder" skips C's 4 members: 2 + 4 + 1 = 7, still inside O, so only O
    // grows. "into a folder" puts n first in C, so both counts grow. "past the end" appends at 9
    // outside every folder.
    const Case cases[] = {
        {"past the end", 20, false, false, 9, "O C c1 c2 c3 c4 x t n", 6, 4},
        {"into a folder", 2, true, false, 3, "O C n c1 c2 c3 c4 x t", 7, 5},
        {"after a collapsed folder", 2, false, true, 7, "O C c1 c2 c3 c4 n x t", 7, 4},
        {"before a member", 7, false, false, 7, "O C c1 c2 c3 c4 n x t", 7, 4},
        {"before a folder", 2, false, false, 2, "O n C c1 c2 c3 c4 x t", 7, 4},
    };
    for (const Case& c : cases) {
        const auto symbols = Show(tree);
        auto n = Build({S("n", 9)})[0];
        // The returned value is the list position the new symbol takes.
        EXPECT_EQ(list->InsertSymbolAt(c.position, n, c.into, c.after), c.result) << c.what;
        EXPECT_EQ(Names(col()), QString::fromLatin1(c.order)) << c.what;
        EXPECT_EQ(symbols[0]->PropertyData()->LayerCount(), c.outer) << c.what;
        EXPECT_EQ(symbols[1]->PropertyData()->LayerCount(), c.inner) << c.what;
        // Nothing renumbered until the rebuild.
        EXPECT_EQ(n->Index(), 0) << c.what;
    }
    const auto symbols = Show(tree);
    // Removing folder C at position 2 removes its four members with it, so O's count drops from 6
    // to 1.
    list->RemoveSymbolAt(2);
    EXPECT_EQ(Names(col()), u"O x t"_s);
    EXPECT_EQ(symbols[0]->PropertyData()->LayerCount(), 1);
    // Position 2 is now x, O's last member, so O ends empty.
    list->RemoveSymbolAt(2);
    EXPECT_EQ(symbols[0]->PropertyData()->LayerCount(), 0);
}

// Appending with -1 adds one grid row, moves the selection onto it, fires SelChange once and sets
// the symbol's Index.
TEST_F(SymbolListTest, AddedRowIsAppendedOrTheGridRebuilt) {
    Show({S("a", 1), S("b", 2), S("c", 3), S("d", 4), S("e", 5)});
    Select(0, 0);
    int changes = 0;
    QObject::connect(grid, &clsFlexGrid::SelChange, [&changes] { ++changes; });
    auto n = Build({S("n", 9)})[0];
    list->AddSymbolRow(n, -1);
    EXPECT_EQ(grid->Rows(), 6);
    EXPECT_EQ(grid->Row(), 5);
    EXPECT_EQ(n->Index(), 6);
    EXPECT_EQ(changes, 1);
    auto m = Build({S("m", 10)})[0];
    // Inserting at position 3 rebuilds the grid, so every INDEX cell is renumbered, 1 to 7.
    list->AddSymbolRow(m, 3);
    EXPECT_EQ(Names(col()), u"a b m c d e n"_s);
    EXPECT_EQ(Column(0), u"1|2|3|4|5|6|7"_s);
    // The selected row number stays.
    EXPECT_EQ(grid->Row(), 5);
}

// F holds only a; b is top-level at row 2.
TEST_F(SymbolListTest, FolderIconTogglesAndDoubleClickLeavesIt) {
    const auto symbols = Show({F("F", 1), S("a", 1), S("b", 2)});
    auto* folder = dynamic_cast<clsPropertySymbolFolder*>(symbols[0]->PropertyData().get());
    Select(2, 2);
    // The click on F's icon collapses it: the rows become F and b (indexes 1 and 3), and the
    // selection is on b, now at row 1.
    Click(IconX(0), RowY(0));
    EXPECT_FALSE(folder->Expand());
    EXPECT_EQ(Column(0), u"1|3"_s);
    // The press on the icon selected nothing.
    EXPECT_EQ(grid->Row(), 1);
    // The folder's position stays recorded after the release.
    EXPECT_EQ(list->nPressedFolder(), 1);
    // Pressed on the icon, released on the name: nothing.
    Mouse(QEvent::MouseButtonPress, IconX(0), RowY(0), Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, 200, RowY(0), Qt::LeftButton);
    EXPECT_FALSE(folder->Expand());
    // A double click toggles twice and opens no dialog.
    DoubleClick(IconX(0), RowY(0));
    EXPECT_FALSE(folder->Expand());
    EXPECT_TRUE(prompt.messages.empty());
    // A press elsewhere clears the pressed folder.
    Click(200, RowY(1));
    EXPECT_EQ(list->nPressedFolder(), 0);
    // The click on row 1 selects that row.
    EXPECT_EQ(grid->Row(), 1);
}

TEST_F(SymbolListTest, RightClickPopsUpTheMenus) {
    Show({S("a", 1), F("F", 0)});
    // The window's seam takes the scripted dialogs; having dialogs at all is what lets renumbering
    // be enabled below.
    auto* ids = new ScriptedSymbolDialogs;
    window.Seams().propertyDialogs.reset(ids);
    const auto enabled = [this](const char* name) {
        return window.MenuItem(QString::fromLatin1(name))->isEnabled();
    };
    struct Case {
        const char* what;
        int x;
        int y;
        QMenu* menu;
    };
    // Presses at y 8 fall in the 16-pixel header; x picks the ID, type or name column.
    const Case headers[] = {{"ID", 10, 8, list->mnuSymbolColID()},
                            {"type", 60, 8, list->mnuSymbolColType()},
                            {"name", 200, 8, list->mnuSymbolColName()}};
    for (const Case& c : headers) {
        Mouse(QEvent::MouseButtonPress, c.x, c.y, Qt::RightButton);
        // The press alone pops the menu up, checked before any release.
        EXPECT_TRUE(c.menu->isVisible()) << c.what;
        EXPECT_FALSE(grid->blColForcus()) << c.what;
        // Each menu is hidden by the test so none stays open into the next case.
        c.menu->hide();
        Mouse(QEvent::MouseButtonRelease, c.x, c.y, Qt::RightButton);
    }
    QMenu* popup = window.PopupMenu(u"mnuSymbol"_s);
    // With a sprite and a folder listed, row 1 is the folder.
    Select(1, 1); // the folder row
    Mouse(QEvent::MouseButtonPress, 200, RowY(1), Qt::RightButton);
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    Mouse(QEvent::MouseButtonRelease, 200, RowY(1), Qt::RightButton);
    EXPECT_TRUE(enabled("mnuSymbolIDEdit"));
    EXPECT_TRUE(enabled("mnuSortSymbolSelID_0"));
    EXPECT_TRUE(enabled("mnuSortSymbolSelType_1"));
    EXPECT_TRUE(enabled("mnuAddToEvents"));
    // A folder has no file.
    for (const char* name : {"mnuSymbolFileOpen", "mnuSymbolReLoad"})
        EXPECT_FALSE(enabled(name)) << name;
    // A folder is copied, removed and renamed.
    for (const char* name : {"mnuCopySymbolItem", "mnuRemoveSymbolItem", "mnuSymbolProperty"})
        EXPECT_TRUE(enabled(name)) << name;
    // Empty list: nothing to renumber; the menu still pops up.
    Show({});
    // RowY(0) lies under the header even with no rows.
    Mouse(QEvent::MouseButtonPress, 200, RowY(0), Qt::RightButton);
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    Mouse(QEvent::MouseButtonRelease, 200, RowY(0), Qt::RightButton);
    EXPECT_FALSE(enabled("mnuSymbolIDEdit"));
    // Without the dialogs renumbering stays off.
    Show({S("a", 1)});
    window.Seams().propertyDialogs.reset();
    // With the dialogs gone, SetSymbolMenu recomputes the enabled states without another right
    // click.
    list->SetSymbolMenu();
    EXPECT_FALSE(enabled("mnuSymbolIDEdit"));
}

// The symbol pop-up menu as laid out: its items with their captions, separators ("-") and the
// adding and sorting sub-menus. Letters clash nowhere inside one menu (the short-cut tests check
// every menu), so the adding sub-menu takes "A".
TEST_F(SymbolListTest, SymbolMenuHoldsTheAddingAndSortingSubMenus) {
    // The lambda calls itself for sub-menus, so it goes through a std::function declared before
    // its body.
    const std::function<QString(const QMenu*)> layout = [&layout](const QMenu* menu) {
        QStringList items;
        for (const QAction* a : menu->actions()) {
            // Only the caption before a tab is kept, dropping any short-cut text.
            const QString caption = a->text().section(u'\t', 0, 0);
            if (a->isSeparator())
                items << u"-"_s;
            else if (a->menu())
                items << a->menu()->objectName() + u'=' + caption + u'[' + layout(a->menu()) +
                             u']';
            else
                items << a->objectName() + u'=' + caption;
        }
        return items.join(u' ');
    };
    EXPECT_EQ(layout(window.PopupMenu(u"mnuSymbol"_s)),
              u"mnuAddToEvents=レイヤーに追加(&L) - "
              "mnuAddSymbolItem=アイテムを追加(&A)["
              "mnuAddSymbolItem_File=ファイル追加(&F) mnuAddSymbolItem_Text=テキスト追加(&T) "
              "mnuAddSymbolItem_Sprite=スプライト追加(&S) mnuAddSymbolItem_Button=ボタン追加(&B) "
              "mnuAddSymbolItem_Koma=コマ動画追加(&K) "
              "mnuAddSymbolItem_LinkSymbol=リンクシンボル追加(&L) "
              "mnuAddSymbolItem_EmpMovie=空の動画追加(&M) - "
              "mnuAddSymbolItem_SymbolFolder=フォルダ追加(&G)] "
              "mnuCopySymbolItem=アイテムを複製(&C) mnuRemoveSymbolItem=アイテムを削除(&D) - "
              "mnuSymbolFileOpen=ファイルを開く(&O) mnuSymbolFileEdit=ファイルを編集(&E) "
              "mnuSymbolFileDir=ディレクトリを開く(&Y) mnuSymbolReLoad=リロード(&R) - "
              "mnuSortSymbolSel=選択範囲を並び替え["
              "mnuSortSymbolSelID_0=[ID]昇順で並び替え(&U) "
              "mnuSortSymbolSelID_1=[ID]降順で並び替え(&D) "
              "mnuSortSymbolSelType_0=[種別]昇順で並び替え(&A) "
              "mnuSortSymbolSelType_1=[種別]降順で並び替え(&Z)] "
              "mnuSymbolIDEdit=ID編集(&I) mnuSymbolProperty=プロパティ(&P)"_s);
}

// The sub-menus' items run their commands: typed letters open the adding sub-menu and add a
// folder; a mouse click opens the sorting sub-menu and sorts the selection.
TEST_F(SymbolListTest, SubMenuItemsRunTheirCommands) {
    Show({S("a", 1), S("b", 2), S("c", 3)});
    QMenu* popup = window.PopupMenu(u"mnuSymbol"_s);
    // Rows 0 to 2 are selected before the right click, and the lambda waits until the pop-up is
    // shown.
    const auto open = [&] {
        Select(0, 2);
        Mouse(QEvent::MouseButtonPress, 200, RowY(0), Qt::RightButton);
        Mouse(QEvent::MouseButtonRelease, 200, RowY(0), Qt::RightButton);
        return QTest::qWaitForWindowExposed(popup);
    };

    ASSERT_TRUE(open());
    // The text answer is queued before the key, because adding a folder asks for its name.
    prompt.QueueText(u"まとめ"_s);
    // The A mnemonic opens the adding sub-menu; G then adds a folder.
    QTest::keyClick(popup, Qt::Key_A);
    QMenu* add = popup->findChild<QMenu*>(u"mnuAddSymbolItem"_s);
    ASSERT_NE(add, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(add));
    QTest::keyClick(add, Qt::Key_G);
    ASSERT_EQ(prompt.textRequests.size(), 1u);
    ASSERT_EQ(col().Count(), 4);
    // The new folder goes before the selected row 0, so it becomes position 1.
    EXPECT_EQ(col().Item(1)->eType(), SymbolType::SymbolFolder) << "before the selected row";
    EXPECT_EQ(col().Item(1)->Value(), u"まとめ"_s);
    EXPECT_FALSE(popup->isVisible());

    // Show restores the three sprites, so the sort starts from IDs 1 2 3.
    Show({S("a", 1), S("b", 2), S("c", 3)});
    ASSERT_TRUE(open());
    QMenu* sort = popup->findChild<QMenu*>(u"mnuSortSymbolSel"_s);
    ASSERT_NE(sort, nullptr);
    const QPoint sortAt = popup->actionGeometry(sort->menuAction()).center();
    // The mouse is moved onto the sort item before clicking, as a real pointer would.
    QTest::mouseMove(popup, sortAt);
    QTest::mouseClick(popup, Qt::LeftButton, {}, sortAt);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(sort));
    QAction* descending = window.MenuItem(u"mnuSortSymbolSelID_1"_s);
    QTest::mouseClick(sort, Qt::LeftButton, {}, sort->actionGeometry(descending).center());
    // Descending ID order turns 1 2 3 into 3 2 1.
    EXPECT_EQ(SymbolIds(col()), u"3 2 1"_s);
    EXPECT_FALSE(popup->isVisible());
}

TEST_F(SymbolListTest, EscapeShrinksTheSelection) {
    Show({S("a", 1), S("b", 2), S("c", 3)});
    box->setFocus();
    Select(0, 2);
    // The first Escape collapses the selection of rows 0 to 2 to row 0.
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->Row(), 0);
    EXPECT_EQ(grid->RowSel(), 0);
    // A second Escape on a single row leaves it unchanged.
    Key(Qt::Key_Escape);
    EXPECT_EQ(grid->RowSel(), 0);
    Show({});
    // Delete on an empty list removes nothing.
    Key(Qt::Key_Delete);
    EXPECT_EQ(col().Count(), 0);
}

TEST_F(SymbolListTest, SelectionTests) {
    const auto symbols = Show({S("a", 1, SymbolType::Bitmap), S("b", 2, SymbolType::Text),
                               S("c", 3, SymbolType::Sprite)});
    symbols[0]->FilePathName(u"C:\\p.png"_s);
    struct Case {
        std::int32_t row;
        bool file, reloadable;
    };
    // Only the bitmap with a file path counts as a file symbol and as reloadable; the text and
    // sprite count as neither.
    for (const Case& c : {Case{0, true, true}, Case{1, false, false}, Case{2, false, false}}) {
        Select(c.row, c.row);
        EXPECT_EQ(list->IsFileSymbolSelected(), c.file) << c.row;
        EXPECT_EQ(list->IsReloadableSymbolSelected(), c.reloadable) << c.row;
    }
    // With nothing listed, no file symbol is selected.
    Show({});
    EXPECT_FALSE(list->IsFileSymbolSelected());
}

TEST_F(SymbolListTest, FolderTipListsItsDirectMembers) {
    // F holds pic, G (holding g1) and sp; top is top-level.
    const auto symbols = Show({F("F", 4), S("pic", 1, SymbolType::Bitmap), F("G", 1), S("g1", 2),
                               S("sp", 3), S("top", 4)});
    symbols[1]->FilePathName(u"C:\\pic.png"_s);
    const QString folder = symbols[0]->TypeTextEx() + u"："_s;
    // Each direct member gets its own line: pic shows its file path, G only its name (g1 is not
    // listed), and the last member takes └ and not ├.
    EXPECT_EQ(SymbolList::ToolTipOf(col(), 1),
              folder + u"F\r\n ├"_s + symbols[1]->TypeTextEx() + u"：C:\\pic.png\r\n ├"_s + folder +
                  u"G\r\n └"_s + symbols[4]->TypeTextEx() + u"：sp"_s);
    // A symbol outside any folder gets just its own type and name.
    EXPECT_EQ(SymbolList::ToolTipOf(col(), 6), symbols[5]->TypeTextEx() + u"：top"_s);
    // The tip follows the row under the mouse.
    Mouse(QEvent::MouseMove, 200, RowY(5), Qt::NoButton);
    Mouse(QEvent::MouseMove, 200, RowY(0), Qt::NoButton);
}

} // namespace

namespace {

// The name column of a text symbol: the beginning of its text, cut to what the key-frame panel
// shows in its bold 9-point font.
TEST_F(SymbolListTest, LongTextNamesAreCutToThePanelsWidth) {
    QFont listed(u"ＭＳ Ｐゴシック"_s, 9);
    listed.setBold(true);
    const QFontMetricsF metrics(listed);
    // Pixel widths are turned into twips at 15 twips a pixel.
    const auto twips = [&](const QString& s) { return metrics.horizontalAdvance(s) * 15.0; };
    // The panel's widths of a text's beginnings are the font's widths of them.
    const QString sample = u"[漢字とkana、Latin]"_s;
    // One width comes for each prefix of the text, and each must match the font within 15 twips,
    // one pixel.
    const std::vector<double> widths = SymbolList::PanelTextWidths(sample);
    ASSERT_EQ(widths.size(), std::size_t(sample.size()));
    for (qsizetype n = 1; n <= sample.size(); ++n)
        EXPECT_NEAR(widths[std::size_t(n - 1)], twips(sample.left(n)), 15.0) << n;
    const QString longText = QString(50, u'漢');
    // The long text must be wider than the 4845-twip limit, so that it has to be cut.
    ASSERT_GT(twips(u'[' + longText), 4845.0);
    const auto symbols = Show({S("short", 1, SymbolType::Text), S("long", 2, SymbolType::Text)});
    const auto text = [&](std::size_t i) {
        return dynamic_cast<clsPropertyText*>(symbols[i]->PropertyData().get());
    };
    text(0)->InitialText(u"Hello"_s);
    text(1)->InitialText(longText);
    list->RefreshSymbolGrid();
    // A text that fits is listed whole, inside brackets.
    EXPECT_EQ(grid->TextMatrix(0, 6), u"[Hello]"_s);
    const QString cut = grid->TextMatrix(1, 6);
    ASSERT_TRUE(cut.endsWith(u"...]"_s)) << cut.toStdString();
    const QString kept = cut.chopped(4);
    EXPECT_TRUE(longText.startsWith(kept.mid(1)));
    // What is kept, bracket included, fits within the limit less the width of "...", and one more
    // character would not fit, so the cut keeps the longest fitting start.
    EXPECT_LE(twips(kept), std::round(4845.0 - twips(u"..."_s)));
    EXPECT_GT(twips(kept + u'漢'), std::round(4845.0 - twips(u"..."_s)));
    // A cut never falls inside a character of two halves.
    text(1)->InitialText(QString(20, u'W') +
                         QString::fromStdU32String(std::u32string(15, U'\U00020BB7')));
    list->RefreshSymbolGrid();
    const QString pairs = grid->TextMatrix(1, 6);
    ASSERT_TRUE(pairs.endsWith(u"...]"_s)) << pairs.toStdString();
    // The kept part does not end on half of a pair.
    EXPECT_FALSE(pairs.chopped(4).back().isHighSurrogate());
    // At least one whole pair is kept before the cut.
    EXPECT_TRUE(pairs.contains(QString::fromStdU32String(U"\U00020BB7"))) << pairs.toStdString();
    // A changed text is listed anew at the next rebuild.
    text(1)->InitialText(u"Bye"_s);
    // The rebuild reads the text again, so no earlier cut result stays.
    list->RefreshSymbolGrid();
    EXPECT_EQ(grid->TextMatrix(1, 6), u"[Bye]"_s);
}

} // namespace
