/*
 * Tests adding symbols from the symbol list as layers of the edited timeline. The fixture's
 * Timeline helper rebuilds the edited layer list from (name, member count) rows, and Tree turns a
 * layer list into one compact string to compare against. Each test shows symbols in the list,
 * builds a timeline, and then runs AddSymbolsToLayers directly or through the menu command. It
 * then checks the returned count and the Tree string, and also the new layers' start frames, the
 * message shown, or the result of undo.
 */
#include "app/MainTimeline.h"
#include "model/symbols/SymbolsByID.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "tests/app/SymbolListEditing.h"
#include "ui/main/TimelineEditor.h"

#include <QAction>

namespace {

using namespace symbollist_test;
using namespace Qt::StringLiterals;
using Layers = vb::List<std::shared_ptr<clsLayer>>;

// A layer counts as a folder only when it has symbol data of the LayerFolder kind. Its first
// object must then hold a clsLayerFolder, otherwise the dynamic_cast gives null as well.
const clsLayerFolder* FolderOf(const clsLayer& layer) {
    if (!layer.SymbolData() || layer.SymbolData()->eType() != SymbolType::LayerFolder)
        return nullptr;
    return dynamic_cast<const clsLayerFolder*>(layer.FastObject()->Object().get());
}

// Each layer as its name, with the depth of its folder nesting as leading dots and a folder's
// member count in brackets.
QString Tree(const Layers& layers) {
    // Depth is counted by walking ParentFolder links up to the top, so a layer inside T inside S
    // gets "..". The bracketed count is the folder's stored LayerCount, not a count of the layers
    // that follow it, so a stored count that is out of step shows up in the string.
    QStringList rows;
    for (const auto& l : layers) {
        std::int32_t depth = 0;
        for (auto p = l->ParentFolder(); p; p = p->ParentFolder())
            ++depth;
        QString row = QString(depth, u'.') + l->LayerNameView();
        if (const clsLayerFolder* f = FolderOf(*l))
            row += u'[' + QString::number(f->LayerCount()) + u']';
        rows << row;
    }
    return rows.join(u' ');
}

class SymbolLayersTest : public SymbolEditingTest {
protected:
    // Dereferences ColEditLayer without a check, so the window must already have an edited layer
    // list.
    Layers& L() { return *window.ColEditLayer(); }
    // Replaces the edited timeline's layers with plain layers named by `names` (a folder "+N"
    // holds the next N; "-" after a name collapses it).
    void Timeline(const std::vector<std::pair<QString, std::int32_t>>& rows,
                  bool collapse = false) {
        L().Clear();
        // A row with members >= 0 is a folder with that many members, and -1 is a plain layer.
        // `open` is a stack of folders still waiting for members, each with the number left.
        // Worked through for x, y, F(1), z: F is pushed with 1, z takes F as its parent, and F's
        // count drops to 0. A further row would pop F at the top of the loop and land at the top
        // level.
        std::vector<std::pair<std::shared_ptr<clsLayer>, std::int32_t>> open;
        for (const auto& [name, members] : rows) {
            while (!open.empty() && open.back().second == 0)
                open.pop_back();
            auto layer = std::make_shared<clsLayer>();
            // Folder layers get a built-in symbol and one object, whose folder object takes the
            // member count and, unless collapse is set, is expanded. Plain layers all share a
            // symbol with ID 90, which the tests use to tell these layers from newly added ones.
            if (members >= 0) {
                layer->SymbolData(NewBuiltInSymbol(-4));
                layer->Add(1, nullptr);
                auto* folder = const_cast<clsLayerFolder*>(FolderOf(*layer));
                folder->LayerCount(members);
                folder->Expand(!collapse);
            } else {
                layer->SymbolData(Build({S("layer", 90)})[0]);
                layer->Add(1, nullptr);
            }
            layer->LayerName(name);
            if (!open.empty())
                layer->ParentFolder(open.back().first);
            // Every open folder is decremented, not just the innermost one, so members of a nested
            // folder also use up the outer folder's count. For example, S(4) holds a, T(1), t and
            // b.
            for (auto& o : open)
                --o.second;
            L().Add(layer);
            if (members >= 0)
                open.emplace_back(layer, members);
        }
        // Refreshes the timeline so its rows match the rebuilt list before any layer position is
        // passed in.
        window.Timeline().Refresh(true);
    }
};

// row and rowSel are the selected symbol-grid rows, and position is the target layer row. into
// places the new layers inside that folder row, and after places them after the target instead of
// before it. Each case starts from x y F[1] .z. For example, "into a layer folder" uses position 3
// (F) with into set: a and b follow F's row, and F's count grows from 1 to 3.
TEST_F(SymbolLayersTest, SymbolsBecomeLayersAtTheCursorNestedAsTheirFolders) {
    struct Case {
        const char* what;
        std::vector<Entry> symbols;
        std::int32_t row, rowSel; // grid rows
        std::int32_t position;    // layer row
        bool into, after;
        const char* tree;
        std::int32_t added;
    };
    const Case cases[] = {
        {"one symbol before the row",
         {S("a", 1), S("b", 2)},
         1,
         1,
         2,
         false,
         false,
         "x b y F[1] .z",
         1},
        {"a folder with its members",
         {F("S", 2), S("a", 1), S("b", 2)},
         0,
         0,
         1,
         false,
         false,
         "S[2] .a .b x y F[1] .z",
         3},
        {"nested folders are mirrored",
         {F("S", 4), S("a", 1), F("T", 1), S("t", 2), S("b", 3)},
         0,
         0,
         1,
         false,
         false,
         "S[4] .a .T[1] ..t .b x y F[1] .z",
         5},
        {"an empty nested folder keeps the next member out",
         {F("S", 2), F("E", 0), S("b", 3)},
         0,
         0,
         1,
         false,
         false,
         "S[2] .E[0] .b x y F[1] .z",
         3},
        {"a selection ending inside a folder that starts in it takes the whole folder",
         {S("a", 1), F("S", 2), S("b", 2), S("c", 3)},
         0,
         2,
         1,
         false,
         false,
         "a S[2] .b .c x y F[1] .z",
         4},
        {"past the last layer: appended at the top level",
         {S("a", 1)},
         0,
         0,
         9,
         false,
         false,
         "x y F[1] .z a",
         1},
        {"into a layer folder, right after its row",
         {S("a", 1), S("b", 2)},
         0,
         1,
         3,
         true,
         false,
         "x y F[3] .a .b .z",
         2},
        {"before a folder member joins that folder",
         {S("a", 1)},
         0,
         0,
         4,
         false,
         false,
         "x y F[2] .a .z",
         1},
        {"after a row", {S("a", 1)}, 0, 0, 1, false, true, "x a y F[1] .z", 1},
    };
    for (const Case& c : cases) {
        Show(c.symbols);
        Timeline({{u"x"_s, -1}, {u"y"_s, -1}, {u"F"_s, 1}, {u"z"_s, -1}});
        // Sets the current frame to 7, so the loop below can confirm that each new layer starts
        // there.
        window.Edit()->nSelFrame = 7;
        const std::int32_t added =
            list->AddSymbolsToLayers(c.position, c.row, c.rowSel, c.into, c.after);
        EXPECT_EQ(added, c.added) << c.what;
        EXPECT_EQ(Tree(L()), QString::fromUtf8(c.tree)) << c.what;
        // Layers with symbol ID 90 are the ones Timeline made. Every other non-folder layer was
        // added by the call and must hold exactly one object starting at frame 7.
        for (const auto& l : L())
            if (!FolderOf(*l) && l->SymbolData()->ID() != 90) {
                ASSERT_EQ(l->ObjectCount(), 1) << c.what;
                EXPECT_EQ(l->FastObject()->StartFrame(), 7) << c.what;
            }
    }
}

// F is collapsed and holds z, and the drop goes after row 2 (z). The expected tree "F[1] .z a y"
// puts a at the top level, and F's count stays 1.
TEST_F(SymbolLayersTest, NewLayersNeverGoIntoACollapsedFolder) {
    // A drop after a collapsed folder names the last row of its block.
    Show({S("a", 1)});
    Timeline({{u"F"_s, 1}, {u"z"_s, -1}, {u"y"_s, -1}}, true);
    EXPECT_EQ(list->AddSymbolsToLayers(2, 0, 0, false, true), 1);
    EXPECT_EQ(Tree(L()), u"F[1] .z a y"_s);
}

// Layer row 3 is selected and symbol-grid row 1 (b) is selected. The command must insert b above
// w, make the new layer item 3 the edited layer, and record a step that undo reverses.
TEST_F(SymbolLayersTest, TheMenuCommandPlacesAboveTheSelectedRowsAndIsUndone) {
    Show({S("a", 1), S("b", 2)});
    Timeline({{u"x"_s, -1}, {u"y"_s, -1}, {u"w"_s, -1}, {u"v"_s, -1}, {u"u"_s, -1}});
    window.Edit()->nSelFrame = 3;
    window.AddUndoRedoData(0, QString());
    window.Timeline().Editor().SelectLayers(3, 0, 3);
    Select(1, 1);
    list->SetSymbolMenu();
    QAction* item = window.MenuItem(u"mnuAddToEvents"_s);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    EXPECT_EQ(Tree(L()), u"x y b w v u"_s);
    EXPECT_EQ(window.Edit()->nSelLayer, 3);
    EXPECT_EQ(window.EditLayer(), L().Item(3));
    ASSERT_TRUE(window.mnuUndoRedo(0)->isEnabled());
    window.mnuUndoRedo_Click(0);
    EXPECT_EQ(Tree(*window.ColEditLayer()), u"x y w v u"_s);
}

// Symbol s (ID 1) is the sprite being edited. Adding the selection s and a must add only a: one
// layer more, one exclamation message naming the edited sprite, and no layer whose symbol is s.
TEST_F(SymbolLayersTest, ASpriteThatWouldContainItselfIsRefused) {
    auto symbols = Show({S("s", 1), S("a", 2)});
    window.ChangeSprite(1);
    ASSERT_EQ(window.Edit()->nEditSprite, 1);
    // The caption is read before the command because the expected message text embeds it.
    const QString edited = window.lblEditName()->text();
    const auto before = L().Count();
    Select(0, 1);
    list->SetSymbolMenu();
    window.MenuItem(u"mnuAddToEvents"_s)->trigger();
    // The sprite is taken out again; the other symbol stays.
    EXPECT_EQ(L().Count(), before + 1);
    ASSERT_EQ(prompt.messages.size(), 1u);
    const auto& m = prompt.messages[0];
    EXPECT_TRUE(m.text.startsWith(u"循環参照になります。\nイベントに追加できません。\n\n「"_s +
                                  edited + u"」\n"_s))
        << m.text.toStdString();
    EXPECT_EQ(m.title, u"循環参照"_s);
    EXPECT_EQ(m.icon, prompt::Icon::Exclamation);
    for (const auto& l : L())
        EXPECT_NE(l->SymbolData(), symbols[0]);
    // The sprite alone adds nothing and records no step.
    prompt.messages.clear();
    Select(0, 0);
    const auto count = L().Count();
    // With only the sprite selected, the call returns 0, leaves the layer count unchanged and
    // still shows the message once.
    EXPECT_EQ(list->AddSymbolsToLayers(1, 0, 0, false, false), 0);
    EXPECT_EQ(L().Count(), count);
    EXPECT_EQ(prompt.messages.size(), 1u);
}

} // namespace
