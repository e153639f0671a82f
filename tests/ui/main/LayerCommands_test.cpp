// The layer commands and the layer clipboard over small timelines with nested folders.
#include "tests/ui/main/LayerTables.h"

#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertySprite.h"
#include "tests/support/ScriptedPrompt.h"

#include <gtest/gtest.h>

#include <functional>

using namespace layer_tables;

namespace {

// Chooses which editor entry a case runs; DelKey goes through the table's key handling rather than
// calling an editor method.
enum class Command { CopyPaste, Cut, Remove, AddFolder, DelKey };

// One table-driven case. Timelines and expected lists use the describe notation: names are layers,
// "F{ ... }" an open folder with its members, "bg" the background, and "" an empty list. Row
// numbers are 1-based list indices.
struct CommandCase {
    const char* name;
    const char* timeline;
    bool main;
    int copyAnchor, copyEnd; // the rows copied first (0: none)
    // The anchor may lie below the end, as in 3, 2, which the command must handle as the same
    // range taken in order.
    int anchor, end;         // the selection the command runs on
    Command command;
    const char* expected;
    // The selection expected after the command, compared with what t.selection() returns.
    int selLayer, selLayerEnd;
    // Undo entries the command must add: 1 for every change, 0 when Del leaves the list as it was.
    int undoSteps;
};

// Worked cases: copying row 2 of "A F{ B G{ C } } D bg" copies the whole folder block of four
// layers, so pasting at row 1 puts it before A and selects rows 1 to 4. Copying rows 2 to 3 of "A
// B bg" includes the background, but only B is pasted. With anchor 3 and end 2 the top row is 2, a
// member of F, so the paste lands inside F.
const CommandCase kCommands[] = {
    {"paste before a row", "A B C bg", true, 1, 1, 3, 3, Command::CopyPaste, "A B A C bg", 3, 3, 1},
    {"copy leaves the background out", "A B bg", true, 2, 3, 3, 3, Command::CopyPaste,
     "A B B bg", 3, 3, 1},
    {"a folder with members past the selection", "A F{ B G{ C } } D bg", true, 2, 2, 1, 1,
     Command::CopyPaste, "F{ B G{ C } } A F{ B G{ C } } D bg", 1, 4, 1},
    {"paste into the folder of the top row", "F{ A B } C bg", true, 4, 4, 3, 2,
     Command::CopyPaste, "F{ C A B } C bg", 2, 2, 1},
    {"paste deep in nested folders", "F{ G{ A } } C bg", true, 4, 4, 3, 3, Command::CopyPaste,
     "F{ G{ C A } } C bg", 3, 3, 1},
    {"paste a folder in a sprite", "A F{ B }", false, 2, 2, 3, 3, Command::CopyPaste,
     "A F{ F{ B } B }", 3, 4, 1},
    {"cut", "A B C bg", true, 0, 0, 1, 2, Command::Cut, "C bg", 1, 1, 1},
    {"remove a nested folder block", "F{ G{ A } B } C bg", true, 0, 0, 2, 2, Command::Remove,
     "F{ B } C bg", 2, 2, 1},
    {"remove to the end of a sprite", "A F{ B } C", false, 0, 0, 2, 3, Command::Remove, "A C", 2,
     2, 1},
    {"remove every layer of a sprite", "A B", false, 0, 0, 1, 2, Command::Remove, "", 1, 1, 1},
    {"remove stops above the background", "A B bg", true, 0, 0, 3, 2, Command::Remove, "A bg", 2,
     2, 1},
    {"add a folder beside a member", "F{ A B } C bg", true, 0, 0, 3, 3, Command::AddFolder,
     "F{ A { } B } C bg", 3, 3, 1},
    {"add a folder to an empty sprite", "", false, 0, 0, 1, 1, Command::AddFolder, "{ }", 1, 1, 1},
    {"add a folder before the background", "bg", true, 0, 0, 1, 1, Command::AddFolder, "{ } bg", 1,
     1, 1},
    {"Del removes several rows anchored on the background", "A B bg", true, 0, 0, 3, 2,
     Command::DelKey, "A bg", 2, 2, 1},
    {"Del leaves the background alone", "A bg", true, 0, 0, 2, 2, Command::DelKey, "A bg", 2, 2,
     0},
};

// Each case starts from a fresh table. Copying uses the menu action so that the action wiring is
// exercised too. The list must pass check() (empty means consistent), and the edited layer must
// follow the first selected row.
TEST(LayerCommands, EachCommandKeepsTheListConsistent) {
    for (const CommandCase& c : kCommands) {
        SCOPED_TRACE(c.name);
        LayerTable t(QString::fromUtf8(c.timeline), c.main);
        if (c.copyAnchor != 0) {
            t.select(c.copyAnchor, c.copyEnd);
            t.item("mnuCopyLayer")->trigger();
        }
        t.select(c.anchor, c.end);
        // Counted after any copy, so only the steps added by the command itself are compared.
        const std::size_t steps = t.services.undo.size();
        switch (c.command) {
        case Command::CopyPaste:
            t.editor.mnuPasteLayer_Click();
            break;
        case Command::Cut:
            t.editor.mnuCutLayer_Click();
            break;
        case Command::Remove:
            t.editor.mnuRemoveLayer_Click();
            break;
        case Command::AddFolder:
            t.editor.mnuAddLayerFolder_Click();
            break;
        case Command::DelKey:
            t.key(Qt::Key_Delete);
            break;
        }
        EXPECT_EQ(t.text(), QString::fromUtf8(c.expected));
        EXPECT_EQ(t.check(), "");
        EXPECT_EQ(t.selection(), (std::vector<int>{c.selLayer, c.selLayerEnd}));
        EXPECT_EQ(t.services.undo.size() - steps, std::size_t(c.undoSteps));
        // Every step the command records must carry stage 1.
        for (std::size_t k = steps; k < t.services.undo.size(); ++k)
            EXPECT_EQ(t.services.undo[k].stage, 1);
        // Removing every layer leaves nothing to edit, so an empty list must have no edited layer.
        if (!t.list().IsEmpty())
            EXPECT_EQ(t.editor.EditLayer(), t.layer(c.selLayer));
        else
            EXPECT_EQ(t.editor.EditLayer(), nullptr);
    }
}

// Rows of the result: 1 F, 2 B, 3 F, 4 B, 5 A, 6 F, 7 B, 8 bg. Layer 7 is the original B, and
// layers 2 and 4 are its two pasted copies.
TEST(LayerCommands, PastingTwiceGivesIndependentBlocks) {
    LayerTable t("A F{ B } bg", true);
    t.select(2, 2);
    t.editor.mnuCopyLayer_Click();
    t.select(1, 1);
    t.editor.mnuPasteLayer_Click();
    t.editor.mnuPasteLayer_Click();
    EXPECT_EQ(t.text(), "F{ B } F{ B } A F{ B } bg");
    EXPECT_EQ(t.check(), "");
    // Three different folder objects, each with its own member; the symbols are shared.
    EXPECT_NE(t.layer(1), t.layer(3));
    EXPECT_NE(t.layer(2), t.layer(4));
    EXPECT_EQ(t.layer(2)->ParentFolder(), t.layer(1));
    EXPECT_EQ(t.layer(4)->ParentFolder(), t.layer(3));
    EXPECT_EQ(t.layer(2)->SymbolData(), t.layer(7)->SymbolData());
    // The clipboard keeps its own copies, linked among themselves.
    ASSERT_EQ(t.editor.colLayerClip().Count(), 2);
    EXPECT_EQ(t.editor.colLayerClip().Item(2)->ParentFolder(), t.editor.colLayerClip().Item(1));
}

// Rows are 1 F, 2 A, 3 G, 4 B, 5 C. A and C get the same symbol, so dropping that symbol from the
// clipboard must remove two layers from different depths and shrink F's member count to match.
TEST(LayerCommands, ARemovedSymbolLeavesTheClipboard) {
    LayerTable t("F{ A G{ B } } C", false);
    auto removed = symbolOf(SymbolType::Text);
    removed->ID(7);
    for (const int row : {2, 5}) // A and C
        t.layer(row)->SymbolData(removed);
    t.select(1, 5);
    t.editor.mnuCopyLayer_Click();
    t.editor.RemoveSymbolFromLayerClip(*removed);
    EXPECT_EQ(describe(t.editor.colLayerClip()), "F{ G{ B } }");
    EXPECT_EQ(consistency(t.editor.colLayerClip(), false), "");
    // The timeline itself is the symbol list's to purge.
    EXPECT_EQ(t.list().Count(), 5);
}

// The only layer of a sprite is removed. The frame selection falls back to frame 1 and is passed
// on to the services as the pair (1, 1).
TEST(LayerCommands, RemovingTheLastLayerPutsTheFrameSelectionOnFrameOne) {
    LayerTable t("A", false);
    t.edit->nSelFrame = 5;
    t.editor.mnuRemoveLayer_Click();
    EXPECT_EQ(t.edit->nSelFrame, 1);
    EXPECT_EQ(t.services.selFrames, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 1}}));
    // Nothing to remove any more: no step.
    t.editor.mnuRemoveLayer_Click();
    EXPECT_EQ(t.services.undo.size(), 1u);
}

// InsertLayerAt on a bare list, with no table. Worked cases: row 2 of "A F{ B }" with into makes X
// the first member, at 3. After the collapsed F( B ) X follows the whole block, at 4. Before the
// member B, X stays inside F. Row 5 past a one-layer list appends at 2.
TEST(LayerCommands, InsertLayerAtTakesTheLevelOfTheRow) {
    struct Case {
        const char* timeline;
        int row;
        bool into, after;
        const char* expected;
        int result;
    };
    const Case cases[] = {
        {"A F{ B }", 2, true, false, "A F{ X B }", 3},
        {"A F( B ) C", 2, false, true, "A F( B ) X C", 4},
        {"A F{ B } C", 3, false, false, "A F{ X B } C", 3},
        {"A F{ B } C", 3, false, true, "A F{ B X } C", 4},
        {"A", 5, false, false, "A X", 2},
        // Nothing selected: the top, never below the last row.
        {"A B", 0, false, false, "X A B", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.timeline);
        auto list = build(QString::fromUtf8(c.timeline));
        auto layer = layerOf(SymbolType::Text, {{1}});
        layer->LayerName(QStringLiteral("X"));
        // The return value is the list index where X ended up.
        EXPECT_EQ(TimelineEditor::InsertLayerAt(*list, c.row, layer, c.into, c.after), c.result);
        EXPECT_EQ(describe(*list), QString::fromUtf8(c.expected));
        EXPECT_EQ(consistency(*list, false), "");
    }
}

// offered() reads the enabled state of eight menu items in a fixed order. At first the clipboard
// is empty, so only paste is disabled. With the background alone selected, everything that acts on
// the selected layers is disabled, while paste is enabled because of the earlier copy.
TEST(LayerCommands, TheMenuOffersWhatTheSelectionAllows) {
    LayerTable t("A bg", true);
    const auto offered = [&] {
        std::vector<bool> out;
        for (const char* name : {"mnuAddFrameLabel", "mnuAddFrameAction", "mnuAddLayerFolder",
                                 "mnuCutLayer", "mnuCopyLayer", "mnuPasteLayer",
                                 "mnuRemoveLayer", "mnuLayerProperty"})
            out.push_back(t.item(name)->isEnabled());
        return out;
    };
    // A right press on row 1 opens the context menu.
    t.mouse(QEvent::MouseButtonPress, 50, rowY(1), Qt::RightButton);
    EXPECT_TRUE(t.menu.isVisible());
    EXPECT_EQ(offered(), (std::vector<bool>{true, true, true, true, true, false, true, true}));
    t.menu.hide();
    t.item("mnuCopyLayer")->trigger();
    // The background alone: nothing to copy, cut, remove or edit; the clipboard can be pasted.
    t.editor.SelectLayers(2, 0, 1);
    t.mouse(QEvent::MouseButtonPress, 50, rowY(1), Qt::RightButton);
    EXPECT_EQ(offered(), (std::vector<bool>{true, true, true, false, false, true, false, false}));
    // The right button leaves the selection as it was.
    EXPECT_EQ(t.selection(), (std::vector<int>{2, 2}));
    t.menu.hide();
    t.item("mnuPasteLayer")->trigger();
    EXPECT_EQ(t.text(), "A A bg");
}

// A paste that fails part-way (a folder of the clipboard claims more members than follow it,
// as a damaged list can) leaves the list as it was, selects nothing new and records no step.
TEST(LayerCommands, AFailedPasteChangesNothing) {
    // The existing comment above states the outcome. ScriptedPrompt collects the messages shown
    // while it exists, and they are read back at the end.
    LayerTable t("A B bg", true);
    ScriptedPrompt prompt;
    auto clip = build("F{ X }");
    // F claims five members, but only X follows it.
    folderOf(*clip->Item(1)).LayerCount(5);
    // Layers go straight into the clipboard, bypassing the copy command that would have repaired
    // the count.
    for (const auto& layer : *clip)
        t.editor.colLayerClip().Add(layer);
    t.select(2, 2);
    t.editor.mnuPasteLayer_Click();
    EXPECT_EQ(t.text(), "A B bg");
    EXPECT_EQ(t.check(), "");
    EXPECT_EQ(t.selection(), (std::vector<int>{2, 2}));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(2));
    EXPECT_TRUE(t.services.undo.empty());
    ASSERT_EQ(prompt.messages.size(), 1u);
    // The message text begins with the name of the routine that failed.
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral("Sub PasteLayers()\n")));
}

// A paste into a sprite's timeline of a layer that would make the sprite contain itself,
// directly or through another sprite, a button's state or an animation's picture, is refused
// with the warning headed by the edited timeline, then the loop's path from the pasted layer's
// symbol: the list stays as it was and no step is recorded.
TEST(LayerCommands, APasteThatPutsTheEditedSpriteInsideItselfIsRefused) {
    using Symbol = std::shared_ptr<clsSymbolData>;
    // Makes a sprite symbol with the given name whose timeline is the given layer list.
    const auto sprite = [](const QString& name, std::shared_ptr<Layers> layers) {
        auto s = symbolOf(SymbolType::Sprite);
        auto& p = dynamic_cast<clsPropertySprite&>(*s->PropertyData());
        p.SpriteName(name);
        p.colLayer(std::move(layers));
        return s;
    };
    // A layer of the symbol's own type with one key frame at frame 1 that shows the symbol.
    const auto showing = [](const Symbol& s) { return layerOf(s->eType(), {{1}}, s); };
    struct Case {
        const char* name;
        // The symbol the pasted layer shows, given the edited sprite S.
        std::function<Symbol(const Symbol&)> shown;
        // The expected tail of the warning. Each sprite on the loop's path starts a new, further
        // indented line; a button or animation passed through is joined to its line after a bar.
        const char* path;
    };
    const Case cases[] = {
        {"S itself", [](const Symbol& S) { return S; },
         "　└「S」"},
        {"a sprite showing S",
         [&](const Symbol& S) {
             auto layers = std::make_shared<Layers>();
             layers->Add(showing(S));
             return sprite(QStringLiteral("T"), layers);
         },
         "　└「T」"},
        {"a button whose over state is S",
         [](const Symbol& S) {
             auto b = symbolOf(SymbolType::Button);
             auto& p = dynamic_cast<clsPropertyButton&>(*b->PropertyData());
             p.ButtonName(QStringLiteral("B"));
             p.UpSymbol(symbolOf(SymbolType::Text));
             p.OverSymbol(S);
             return b;
         },
         "　└「B」"},
        {"an animation with S among its pictures",
         [](const Symbol& S) {
             auto k = symbolOf(SymbolType::Koma);
             auto& p = dynamic_cast<clsPropertyKoma&>(*k->PropertyData());
             p.KomaName(QStringLiteral("K"));
             auto pictures = std::make_shared<clsPropertyKoma::Pictures>();
             pictures->Add(symbolOf(SymbolType::Text));
             pictures->Add(S);
             p.colKomas(pictures);
             return k;
         },
         "　└「K」"},
        {"a button whose up state is an animation with S among its pictures",
         [](const Symbol& S) {
             auto k = symbolOf(SymbolType::Koma);
             auto& p = dynamic_cast<clsPropertyKoma&>(*k->PropertyData());
             p.KomaName(QStringLiteral("K"));
             auto pictures = std::make_shared<clsPropertyKoma::Pictures>();
             pictures->Add(S);
             p.colKomas(pictures);
             auto b = symbolOf(SymbolType::Button);
             auto& button = dynamic_cast<clsPropertyButton&>(*b->PropertyData());
             button.ButtonName(QStringLiteral("B"));
             button.UpSymbol(k);
             return b;
         },
         "　└「B | K」"},
        {"a sprite showing a button whose up state shows S",
         [&](const Symbol& S) {
             auto inner = std::make_shared<Layers>();
             inner->Add(showing(S));
             auto b = symbolOf(SymbolType::Button);
             auto& button = dynamic_cast<clsPropertyButton&>(*b->PropertyData());
             button.ButtonName(QStringLiteral("B"));
             button.UpSymbol(sprite(QStringLiteral("U"), inner));
             auto layers = std::make_shared<Layers>();
             layers->Add(showing(b));
             return sprite(QStringLiteral("T"), layers);
         },
         "　└「T | B」\n　　└「U」"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayerTable t("A B", false);
        ScriptedPrompt prompt;
        // S's timeline is the very list the table edits, so any clipboard layer that reaches S
        // closes a loop.
        const Symbol S = sprite(QStringLiteral("S"), t.services.layers);
        t.services.editName = QStringLiteral("S (ID：1)");
        // The clipboard: a plain layer, then the one that closes the loop.
        t.editor.colLayerClip().Add(build("X")->Item(1));
        t.editor.colLayerClip().Add(showing(c.shown(S)));
        t.select(2, 2);
        t.editor.mnuPasteLayer_Click();
        EXPECT_EQ(t.text(), "A B");
        EXPECT_EQ(t.check(), "");
        EXPECT_EQ(t.selection(), (std::vector<int>{2, 2}));
        EXPECT_TRUE(t.services.undo.empty());
        ASSERT_EQ(prompt.messages.size(), 1u);
        // The text is the fixed warning lines, then the edited name in brackets, then the case's
        // path.
        EXPECT_EQ(prompt.messages[0].text,
                  QStringLiteral("循環参照になります。\nイベントに追加できません。\n\n「S (ID：1)」\n") +
                      QString::fromUtf8(c.path))
            << prompt.messages[0].text.toStdString();
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("循環参照"));
    }
    // The same layers pasted into another sprite's timeline or the main timeline close no loop.
    LayerTable other("A B", false);
    ScriptedPrompt prompt;
    const Symbol S = sprite(QStringLiteral("S"), std::make_shared<Layers>());
    other.editor.colLayerClip().Add(showing(S));
    other.select(1, 1);
    other.editor.mnuPasteLayer_Click();
    EXPECT_EQ(other.list().Count(), 3);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// After the last member of a collapsed folder that is itself inside a collapsed folder, the
// pasted layers go after the outermost collapsed folder, at its level.
TEST(LayerCommands, PasteAfterNestedCollapsedFoldersLandsAfterTheOutermost) {
    // Rows are 1 C, 2 F, 3 G, 4 A, 5 D. Row 4 is A, hidden inside both collapsed folders.
    LayerTable t("C F( G( A ) ) D", false);
    t.select(1, 1);
    t.editor.mnuCopyLayer_Click();
    EXPECT_EQ(t.editor.PasteLayers(t.editor.colLayerClip(), 4, false, true), 4);
    EXPECT_EQ(t.text(), "C F( G( A ) ) C D");
    EXPECT_EQ(t.check(), "");
    // Before a hidden row the layers stay at that row's own level.
    EXPECT_EQ(t.editor.PasteLayers(t.editor.colLayerClip(), 4, false, false), 4);
    EXPECT_EQ(t.text(), "C F( G( C A ) ) C D");
    EXPECT_EQ(t.check(), "");
}

// F claims four members, but only B follows it, so removing F's block would run past the end of
// the list. Nothing is removed, one message is shown and no step is recorded.
TEST(LayerCommands, ARemovalThatRunsPastTheListRemovesNothing) {
    LayerTable t("A F{ B }", false);
    ScriptedPrompt prompt;
    folderOf(*t.layer(2)).LayerCount(4);
    t.select(2, 2);
    t.editor.mnuRemoveLayer_Click();
    EXPECT_EQ(t.list().Count(), 3);
    EXPECT_TRUE(t.services.undo.empty());
    EXPECT_EQ(prompt.messages.size(), 1u);
}

} // namespace
