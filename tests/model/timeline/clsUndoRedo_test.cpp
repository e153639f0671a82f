/*
 * Exercises clsUndoRedo, a history of copied timeline states (clsUndoRedoData). Init stores the
 * first state, Record and Change add steps, and Undo and Redo move through them, handing back a
 * state along with the sprite and selection to show. Ondo and Next read stored states without
 * stepping. The helpers build states of Background layers, a library whose symbols know their
 * 1-based positions, and layer lists showing given symbols. listAfterUndo runs one Change and one
 * Undo to see which symbols an undo puts back into the list. Init must come before Change or Undo,
 * which otherwise fail.
 */
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/model/project/FakeKinds.h"
#include "tests/model/timeline/LayerFixture.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/PeakHeap.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Symbols = clsUndoRedo::SymbolCollection;

// The live state of one timeline: `rows` layers of the symbol, for the sprite or the main movie.
clsUndoRedoData stateOf(std::int32_t rows, const std::shared_ptr<clsSymbolData>& sprite = nullptr,
                        std::int32_t selIndex = 1, std::int32_t objIndex = 0) {
    // Layers are added one per row, so the state's layer collection counts `rows`. SelIndex
    // defaults to 1, which later tests rely on to have the first layer selected.
    clsUndoRedoData state;
    for (std::int32_t i = 0; i < rows; ++i)
        state.ColEditLayer()->Add(layerOf(SymbolType::Background));
    // A null sprite leaves the state on the main movie's timeline; the undo test below checks that
    // stepping from a sprite state back to such a state clears the caller's sprite.
    state.inSprite(sprite);
    state.SelIndex = selIndex;
    state.ObjIndex = objIndex;
    return state;
}

using SymbolList = std::vector<std::shared_ptr<clsSymbolData>>;

// A symbol of the library at the next position.
std::shared_ptr<clsSymbolData> addTo(Symbols& library, std::int32_t type, std::int32_t id) {
    // Index is set after Add from the new count, so positions are 1-based: the first symbol added
    // gets 1 and the seventh gets 7, as the removal test's comments number them.
    auto s = symbolOf(type, id);
    library.Add(s);
    s->Index(library.Count());
    return s;
}

// One layer for each symbol, in order.
std::shared_ptr<clsUndoRedoData::LayerCollection> layersShowing(const SymbolList& symbols) {
    // Each layer carries nothing but its symbol; the undo tests read the symbols a restored state
    // refers to from these layers.
    auto layers = std::make_shared<clsUndoRedoData::LayerCollection>();
    for (const auto& s : symbols) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(s);
        layers->Add(layer);
    }
    return layers;
}

// The symbol list after undoing a step whose state before showed `shown`, the list holding
// `listed` when the step is undone.
SymbolList listAfterUndo(const SymbolList& shown, const SymbolList& listed) {
    // This state's layers show `shown`, and it is the state the single Undo below returns to.
    clsUndoRedoData state;
    state.ColEditLayer(layersShowing(shown));
    clsUndoRedo history;
    history.Init(&state);
    // An empty state is stored on top so that one Undo has a step to take back, to the state
    // showing `shown`.
    history.Change(clsUndoRedoData(), 0);
    // The list handed to Undo starts as `listed`; Undo may append symbols to it, and the whole
    // list is returned.
    Symbols symbols;
    for (const auto& s : listed)
        symbols.Add(s);
    std::shared_ptr<clsUndoRedoData> out;
    std::shared_ptr<clsSymbolData> inSprite;
    std::int32_t sel = 0;
    std::int32_t obj = 0;
    // A failed undo is reported here, and the list is returned either way.
    EXPECT_TRUE(history.Undo(out, symbols, inSprite, sel, obj));
    return SymbolList(symbols.begin(), symbols.end());
}

// One step of the replayed runs. Edit and EditSprite record a one-layer state of the main movie or
// of the sprite under `tag`. PendingSprite records a two-layer sprite state with 2 in place of 1.
// Save zeroes the counter and marks the history saved. Max sets the limit from `value`.
struct Step {
    enum Op { Edit, EditSprite, PendingSprite, Undo, Redo, Save, Max };
    Op op;
    // An empty tag becomes an empty QString; the cases expect such edits never to merge.
    const char* tag = "";
    std::int32_t value = 0;
};

// What the history reads after a run. Count includes the state Init stored, and Position counts
// back from the newest stored state, 1 being the newest. TotalHistory is the net of unmerged steps
// plus redos minus undos since it was last zeroed. Modified compares the live state with the one
// marked saved, not the counter.
struct Expected {
    std::int32_t count;
    std::int32_t position;
    std::int32_t total;
    bool modified;
};

TEST(clsUndoRedo, HistoryAfterEachRunOfSteps) {
    using S = Step;
    struct Case {
        const char* name;
        std::vector<Step> steps;
        Expected expected;
    };
    // In "a new step drops the undone ones", Init leaves 1 state and three edits make 4 with a
    // total of 3. Two undos move Position to 3 and the total to 1. The fourth edit drops the two
    // undone states and adds its own: 3 states, Position 1, total 2.
    const Case cases[] = {
        {"just started", {}, {1, 1, 0, false}},
        {"a new step drops the undone ones",
         {{S::Edit}, {S::Edit}, {S::Edit}, {S::Undo}, {S::Undo}, {S::Edit}},
         {3, 1, 2, true}},
        {"undo past the oldest does nothing", {{S::Edit}, {S::Undo}, {S::Undo}}, {2, 2, 0, false}},
        {"redo past the newest does nothing", {{S::Edit}, {S::Redo}}, {2, 1, 1, true}},
        {"limit of two keeps three states",
         {{S::Max, "", 2}, {S::Edit}, {S::Edit}, {S::Edit}, {S::Edit}, {S::Edit}},
         {3, 1, 5, true}},
        {"lowering the limit drops the oldest at once",
         {{S::Edit}, {S::Edit}, {S::Edit}, {S::Edit}, {S::Max, "", 1}},
         {2, 1, 4, true}},
        {"edits under one tag merge",
         {{S::Edit, "x"}, {S::Edit, "x"}, {S::Edit, "x"}, {S::Edit, "y"}},
         {3, 1, 2, true}},
        {"an untagged edit never merges", {{S::Edit}, {S::Edit}}, {3, 1, 2, true}},
        // The net counter reads 0 in the next two, yet the project did change.
        {"merging after a save", {{S::Edit, "x"}, {S::Save}, {S::Edit, "x"}}, {2, 1, 0, true}},
        {"save, undo, edit", {{S::Edit}, {S::Save}, {S::Undo}, {S::Edit}}, {2, 1, 0, true}},
        {"undo past the save", {{S::Edit}, {S::Save}, {S::Undo}}, {2, 2, -1, true}},
        {"redo back to the save", {{S::Edit}, {S::Save}, {S::Undo}, {S::Redo}}, {2, 1, 0, false}},
        // After an undo a merge replaces the newer step, not the current one: the live state
        // is then that newer step's.
        {"merging after undo and a save",
         {{S::Edit, "x"}, {S::Undo}, {S::Save}, {S::Edit, "x"}},
         {2, 2, 0, true}},
        {"undo and redo back to the save after that merge",
         {{S::Edit}, {S::Edit, "x"}, {S::Undo}, {S::Save}, {S::Edit, "x"}, {S::Undo}, {S::Redo}},
         {3, 2, 0, false}},
        {"saved after that merge, redo to the merged step",
         {{S::Edit}, {S::Edit, "x"}, {S::Undo}, {S::Edit, "x"}, {S::Save}, {S::Redo}},
         {3, 1, 1, false}},
        {"saved after that merge, undo",
         {{S::Edit}, {S::Edit, "x"}, {S::Undo}, {S::Edit, "x"}, {S::Save}, {S::Undo}},
         {3, 3, -1, true}},
        {"saved state dropped by a new step",
         {{S::Edit}, {S::Save}, {S::Undo}, {S::Edit}, {S::Undo}, {S::Redo}},
         {2, 1, 0, true}},
        {"pending sprite state, main step", {{S::PendingSprite}, {S::Edit}}, {2, 1, 1, true}},
        {"pending sprite state, sprite step",
         {{S::PendingSprite}, {S::EditSprite}},
         {3, 1, 2, true}},
        {"pending state alone changes nothing", {{S::PendingSprite}}, {1, 1, 0, false}},
    };
    // One sprite serves every case, so EditSprite and PendingSprite steps refer to the same
    // timeline.
    const auto sprite = symbolOf(SymbolType::Sprite, 5);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh history and an empty symbol list.
        clsUndoRedo history;
        // Init with no state still stores one, since "just started" expects a Count of 1.
        history.Init(nullptr);
        Symbols symbols;
        for (const Step& s : c.steps) {
            // Undo and Redo need these outputs, but neither their values nor whether the call
            // succeeded are checked here.
            std::shared_ptr<clsUndoRedoData> out;
            std::shared_ptr<clsSymbolData> inSprite;
            std::int32_t sel = 0;
            std::int32_t obj = 0;
            switch (s.op) {
            case Step::Edit:
                history.Record(1, QString::fromUtf8(s.tag), stateOf(1));
                break;
            case Step::EditSprite:
                history.Record(1, QString::fromUtf8(s.tag), stateOf(1, sprite));
                break;
            case Step::PendingSprite:
                // The cases expect this pending sprite state to be dropped when a main-movie step
                // follows (2 states) and kept when a sprite step follows (3 states). Alone, it
                // changes nothing.
                history.Record(2, QString(), stateOf(2, sprite));
                break;
            case Step::Undo:
                history.Undo(out, symbols, inSprite, sel, obj);
                break;
            case Step::Redo:
                history.Redo(out, symbols, inSprite, sel, obj);
                break;
            case Step::Save:
                // The counter is zeroed before SetSaved, so after a save TotalHistory reads the
                // steps taken since, going negative after undoing past it.
                history.TotalHistory(0);
                history.SetSaved();
                break;
            case Step::Max:
                // Lowering the limit below the stored steps drops the oldest at once: four edits
                // and a limit of 1 leave 2 states.
                history.MaxHistory(s.value);
                break;
            }
        }
        EXPECT_EQ(history.Count(), c.expected.count);
        EXPECT_EQ(history.Position(), c.expected.position);
        EXPECT_EQ(history.TotalHistory(), c.expected.total);
        EXPECT_EQ(history.Modified(), c.expected.modified);
    }
}

TEST(clsUndoRedo, EventsTellWhetherOlderAndNewerStatesExist) {
    clsUndoRedo history;
    std::vector<std::pair<char, bool>> events;
    history.OnUndo = [&](bool on) { events.emplace_back('u', on); };
    history.OnRedo = [&](bool on) { events.emplace_back('r', on); };
    // Raised before Init, with no history yet; it still reports both directions.
    history.RaiseOnUndoRedo();
    history.Init(nullptr);
    history.Change(stateOf(1), 0);
    Symbols symbols;
    std::shared_ptr<clsUndoRedoData> out;
    std::shared_ptr<clsSymbolData> inSprite;
    std::int32_t sel = 0;
    std::int32_t obj = 0;
    EXPECT_TRUE(history.Undo(out, symbols, inSprite, sel, obj));
    EXPECT_TRUE(history.Redo(out, symbols, inSprite, sel, obj));
    // Each call raises one pair. RaiseOnUndoRedo and Init report neither direction open, and
    // Change opens undo. Undo raises redo first (open), then undo (closed at the oldest). Redo
    // raises undo open, then redo closed.
    EXPECT_EQ(events, (std::vector<std::pair<char, bool>>{{'u', false},
                                                          {'r', false},
                                                          {'u', false},
                                                          {'r', false},
                                                          {'u', true},
                                                          {'r', false},
                                                          {'r', true},
                                                          {'u', false},
                                                          {'u', true},
                                                          {'r', false}}));
}

TEST(clsUndoRedo, BeforeInitChangeAndUndoFail) {
    clsUndoRedo history;
    Symbols symbols;
    std::shared_ptr<clsUndoRedoData> out;
    std::shared_ptr<clsSymbolData> inSprite;
    std::int32_t sel = 0;
    std::int32_t obj = 0;
    // Without Init both calls fail with the error code errorOf reports as 9, and the history stays
    // unmodified.
    EXPECT_EQ(errorOf([&] { history.Change(stateOf(1), 0); }), 9);
    EXPECT_EQ(errorOf([&] { history.Undo(out, symbols, inSprite, sel, obj); }), 9);
    EXPECT_FALSE(history.Modified());
}

TEST(clsUndoRedo, StoredStatesAreCopiesAndStayUnchanged) {
    clsUndoRedo history;
    auto live = stateOf(2);
    // Init copies `live`, so the rename and the removal that follow must not reach the stored
    // state.
    history.Init(&live);
    live.ColEditLayer()->Item(1)->LayerName(QStringLiteral("changed"));
    live.ColEditLayer()->Remove(2);
    Symbols symbols;
    std::shared_ptr<clsUndoRedoData> first;
    std::shared_ptr<clsUndoRedoData> second;
    // Ondo hands back the current stored state; changing that copy must leave the next one
    // untouched.
    ASSERT_TRUE(history.Ondo(first, symbols));
    first->ColEditLayer()->Remove(1);
    ASSERT_TRUE(history.Ondo(second, symbols));
    ASSERT_EQ(second->ColEditLayer()->Count(), 2);
    // The stored first layer keeps its name from before the rename.
    EXPECT_EQ(second->ColEditLayer()->Item(1)->LayerName(), QString());
    // EditLayer is set from SelIndex 1 to the copy's own first layer.
    EXPECT_EQ(second->EditLayer, second->ColEditLayer()->Item(1));
    // The copy's layers are new objects, not the live ones.
    EXPECT_NE(second->ColEditLayer()->Item(1), live.ColEditLayer()->Item(1));
}

TEST(clsUndoRedo, UndoReportsTheSelectionOfTheStepLeftWithinOneTimeline) {
    FakeKinds kinds;
    const auto sprite = symbolOf(SymbolType::Sprite, 7);
    struct Case {
        const char* name;
        std::shared_ptr<clsSymbolData> newer;
        std::int32_t sel, obj;
        std::shared_ptr<clsSymbolData> expectSprite;
    };
    const Case cases[] = {
        {"same timeline: the state left", nullptr, 3, 4, nullptr},
        {"from a sprite to the main movie: the restored one", sprite, 1, 2, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsUndoRedo history;
        // The older state is on the main movie with selection 1, 2; the newer one takes its sprite
        // from the case and always selects 3, 4.
        auto older = stateOf(3, nullptr, 1, 2);
        history.Init(&older);
        history.Change(stateOf(3, c.newer, 3, 4), 0);
        Symbols symbols;
        std::shared_ptr<clsUndoRedoData> out;
        // Starting from the sprite shows Undo overwriting the caller's sprite rather than leaving
        // it.
        std::shared_ptr<clsSymbolData> inSprite = sprite;
        std::int32_t sel = 0;
        std::int32_t obj = 0;
        // Within one timeline, Undo reports the selection of the newer state it left (3, 4).
        // Across timelines it reports the restored state's own (1, 2) and the main movie's null
        // sprite.
        ASSERT_TRUE(history.Undo(out, symbols, inSprite, sel, obj));
        EXPECT_EQ(inSprite, c.expectSprite);
        EXPECT_EQ(sel, c.sel);
        EXPECT_EQ(obj, c.obj);
        // Redo always lands on the newer state and reports its sprite and selection.
        ASSERT_TRUE(history.Redo(out, symbols, inSprite, sel, obj));
        EXPECT_EQ(inSprite, c.newer);
        EXPECT_EQ(sel, 3);
        EXPECT_EQ(obj, 4);
    }
}

TEST(clsUndoRedo, RestoredSelectionIsClampedToTheLayers) {
    struct Case {
        std::int32_t rows, sel, expectSel;
    };
    // Two rows with selection 5 clamp to 2, no rows clamp 1 to 0, and a selection within the
    // layers is kept.
    for (const Case& c : {Case{2, 5, 2}, Case{0, 1, 0}, Case{3, 2, 2}}) {
        SCOPED_TRACE(c.rows);
        clsUndoRedo history;
        auto state = stateOf(c.rows, nullptr, c.sel, 9);
        history.Init(&state);
        Symbols symbols;
        std::shared_ptr<clsUndoRedoData> out;
        ASSERT_TRUE(history.Ondo(out, symbols));
        EXPECT_EQ(out->SelIndex, c.expectSel);
        // ObjIndex is not clamped: 9 stays 9 even with no layers.
        EXPECT_EQ(out->ObjIndex, 9);
        // EditLayer follows the clamped selection and is null when it is 0.
        EXPECT_EQ(out->EditLayer, c.expectSel ? out->ColEditLayer()->Item(c.expectSel) : nullptr);
    }
}

TEST(clsUndoRedo, RestoringASpriteStateGivesTheSpriteTheRestoredLayers) {
    FakeKinds kinds;
    const auto sprite = symbolOf(SymbolType::Sprite, 7);
    clsUndoRedo history;
    auto state = stateOf(2, sprite);
    history.Init(&state);
    Symbols symbols;
    std::shared_ptr<clsUndoRedoData> out;
    ASSERT_TRUE(history.Ondo(out, symbols));
    // The sprite's layers become the very collection handed back, compared by pointer.
    EXPECT_EQ(SymbolReferences::Layers(*sprite), out->ColEditLayer());
    EXPECT_EQ(out->inSprite(), sprite);
}

TEST(clsUndoRedo, RestoredLayerFoldersGetTheirMembersBack) {
    auto folder = layerOf(SymbolType::LayerFolder);
    folder->Add(1, nullptr);
    // The object made by Add(1, nullptr) carries the clsLayerFolder record; a LayerCount of 1 puts
    // the one layer after the folder inside it.
    auto* record = dynamic_cast<clsLayerFolder*>(folder->Object(1)->Object().get());
    ASSERT_TRUE(record);
    record->LayerCount(1);
    clsUndoRedoData state;
    state.ColEditLayer()->Add(folder);
    state.ColEditLayer()->Add(layerOf(SymbolType::Background));
    state.ColEditLayer()->Add(layerOf(SymbolType::Background));
    clsUndoRedo history;
    history.Init(&state);
    Symbols symbols;
    std::shared_ptr<clsUndoRedoData> out;
    ASSERT_TRUE(history.Ondo(out, symbols));
    const auto& layers = *out->ColEditLayer();
    // Only layer 2 is linked to the folder at 1, and layer 3 lies outside it; the links come from
    // the record's LayerCount.
    EXPECT_EQ(layers(2)->ParentFolder(), layers(1));
    EXPECT_EQ(layers(3)->ParentFolder(), nullptr);
}

TEST(clsUndoRedo, UndoPastARemovalPutsTheRemovedSymbolsBack) {
    FakeKinds kinds;
    // The library: 1 morph target, 2 vector, 3 up state, 4 button, 5 picture, 6 animation,
    // 7 a folder holding the vector.
    Symbols library;
    const auto add = [&](std::int32_t type, std::int32_t id) { return addTo(library, type, id); };
    const auto target = add(SymbolType::Bitmap, 11);
    const auto vector = add(SymbolType::Vector, 12);
    const auto up = add(SymbolType::Bitmap, 13);
    const auto button = add(SymbolType::Button, 14);
    const auto picture = add(SymbolType::Bitmap, 15);
    const auto koma = add(SymbolType::Koma, 16);
    const auto folder = add(SymbolType::SymbolFolder, 17);
    SymbolReferences::Linked(*vector, SymbolReferences::Link::Morph, target);
    SymbolReferences::Linked(*button, SymbolReferences::Link::Up, up);
    auto pictures = std::make_shared<clsPropertyKoma::Pictures>();
    pictures->Add(picture);
    pictures->Add(target);
    dynamic_cast<clsPropertyKoma&>(*koma->PropertyData()).colKomas(pictures);
    vector->ParentFolder(folder);

    // The user removed everything but the animation's first picture (position 5 kept) and the
    // folder: the list now holds other symbols at the old positions.
    const auto other = symbolOf(SymbolType::Bitmap, 20);
    const SymbolList expected{other, other, other, other, picture, vector, target, button, up, koma};
    // Undo appends vector with its morph target, then button with its up state, then the
    // animation. Its pictures are already listed (picture at 5, target just restored), so nothing
    // follows it, and the folder does not come back.
    EXPECT_EQ(listAfterUndo({vector, button, koma}, {other, other, other, other, picture}),
              expected);
    // Restored symbols come back with Index 0 rather than their old positions, while a symbol
    // still listed keeps its own.
    for (const auto& s : {vector, target, button, up, koma})
        EXPECT_EQ(s->Index(), 0);
    EXPECT_EQ(picture->Index(), 5);
    // The vector's folder is not in the list, so its parent link is cleared.
    EXPECT_EQ(vector->ParentFolder(), nullptr);
}

// A symbol that comes back brings back every symbol it refers to that the list no longer has,
// whatever removed it: removed after the symbol, its states, fit shape and layers were never
// cleared. Each in the order its references are held, after the symbol; one still listed stays
// where it is; a loop of references ends.
TEST(clsUndoRedo, RestoredSymbolsBringBackEverySymbolTheyReferTo) {
    FakeKinds kinds;
    Symbols library;
    const auto add = [&](std::int32_t type, std::int32_t id) { return addTo(library, type, id); };
    using Link = SymbolReferences::Link;
    // 1 up, 2 down, 3 over, 4 hit (kept), 5 button; 6 shape, 7 text fitted to it; 8 inner
    // text, 9 inner sprite showing it and the button, 10 sprite showing the inner sprite and
    // a vector that morphs to that sprite; 11 the vector.
    const auto up = add(SymbolType::Sprite, 1);
    const auto down = add(SymbolType::Sprite, 2);
    const auto over = add(SymbolType::Bitmap, 3);
    const auto hit = add(SymbolType::Sprite, 4);
    const auto button = add(SymbolType::Button, 5);
    for (const auto& [link, target] :
         {std::pair{Link::Up, up}, {Link::Down, down}, {Link::Over, over}, {Link::HitTest, hit}})
        SymbolReferences::Linked(*button, link, target);
    const auto shape = add(SymbolType::Vector, 6);
    const auto text = add(SymbolType::Text, 7);
    SymbolReferences::Linked(*text, Link::FitShape, shape);
    const auto inner = add(SymbolType::Text, 8);
    const auto innerSprite = add(SymbolType::Sprite, 9);
    const auto outer = add(SymbolType::Sprite, 10);
    const auto vector = add(SymbolType::Vector, 11);
    SymbolReferences::Linked(*vector, Link::Morph, outer);
    const auto background = symbolOf(SymbolType::Background, -1);
    // The sprites' layers carry their references; the Background symbol with id -1 on each is not
    // expected back in the list.
    SymbolReferences::Layers(*innerSprite, layersShowing({inner, button, background}));
    SymbolReferences::Layers(*outer, layersShowing({innerSprite, vector, background}));

    // The main timeline showed the text and the outer sprite; only the hit state is still
    // listed, at its old position.
    const auto other = symbolOf(SymbolType::Bitmap, 20);
    const SymbolList expected{other, other,       other, hit,    text, shape, outer,
                              innerSprite, inner, button, up, down, over, vector};
    // Traced depth first: text, then its fit shape. Next comes outer, then innerSprite, whose
    // layers bring inner and button. Button brings up, down and over but not the listed hit. Last
    // comes vector, whose morph back to outer ends the loop.
    EXPECT_EQ(listAfterUndo({text, outer}, {other, other, other, hit}), expected);
    EXPECT_EQ(hit->Index(), 4);
    EXPECT_EQ(SymbolReferences::Linked(*button, Link::HitTest), hit);
    EXPECT_EQ(SymbolReferences::Linked(*text, Link::FitShape), shape);
    // The loop of shared symbols would outlive the test.
    SymbolReferences::Linked(*vector, Link::Morph, nullptr);
}

// An edited timeline: layers of each placed kind whose key frames carry, in turn, nothing but
// a placement, a drop shadow, tween points and a custom easing curve.
clsUndoRedoData editedTimeline(std::int32_t layers, std::int32_t keyFrames) {
    // The kinds are taken in turn by layer, so layer 6 is a Bitmap again.
    const std::int32_t kinds[] = {SymbolType::Bitmap, SymbolType::Text, SymbolType::Sprite,
                                  SymbolType::Vector, SymbolType::Button};
    clsUndoRedoData state;
    for (std::int32_t l = 0; l < layers; ++l) {
        auto layer = layerOf(kinds[l % std::size(kinds)], l + 1);
        for (std::int32_t k = 0; k < keyFrames; ++k) {
            // Key frames go at odd frames 1, 3, 5 and so on; Add returns the index of the new
            // object.
            const std::int32_t i = layer->Add(k * 2 + 1, nullptr);
            const auto e = layer->Object(i)->Element();
            // A kind that yields no element is reported and its key frame left bare, so the
            // allocation count still runs.
            if (!e) {
                ADD_FAILURE() << "no element for kind " << kinds[l % std::size(kinds)];
                continue;
            }
            e->X(static_cast<float>(k));
            // k % 4 picks the extra: 0 none, 1 a drop shadow at distance 3, 2 three tween points,
            // 3 a custom easing curve of two points.
            switch (k % 4) {
            case 1:
                e->inFilter()->blDropShadow(true);
                e->inFilter()->fltDropShadow()->Distance(3.0f);
                break;
            case 2:
                for (std::int32_t p = 0; p < 3; ++p)
                    e->Addtp(std::make_shared<clsTweenPointData>());
                break;
            case 3:
                e->blCustomEdging(true);
                e->EdgingTblXY()->EdgingArray({{0.5f, 0.8f}, {1, 1}});
                break;
            default:
                break;
            }
        }
        state.ColEditLayer()->Add(layer);
    }
    return state;
}

// An undo step hands back a copy of the stored timeline and the window lets the one it showed
// go: a few blocks per key frame, however many key frames there are.
TEST(clsUndoRedo, UndoStepAllocatesAFewBlocksPerKeyFrame) {
    if (!PeakHeap::Counted())
        GTEST_SKIP() << "allocations are counted under AddressSanitizer only";
    // Two sizes, four times apart, show the count growing with the key frames and no faster.
    for (const std::int32_t keyFrames : {40, 160}) {
        SCOPED_TRACE(keyFrames);
        constexpr std::int32_t kLayers = 10;
        const clsUndoRedoData live = editedTimeline(kLayers, keyFrames);
        clsUndoRedo history;
        // Init and Change with the same timeline give one step to undo.
        history.Init(&live);
        history.Change(live, 0);
        Symbols symbols;
        std::shared_ptr<clsSymbolData> inSprite;
        std::int32_t sel = 0;
        std::int32_t obj = 0;
        // `shown` holds a copy before the measured undo, so replacing it falls inside the measured
        // scope.
        std::shared_ptr<clsUndoRedoData> shown = live.Copy();
        std::int64_t allocations = 0;
        {
            // Allocations are counted only while `heap` lives.
            const PeakHeap heap;
            std::shared_ptr<clsUndoRedoData> restored;
            ASSERT_TRUE(history.Undo(restored, symbols, inSprite, sel, obj));
            shown = std::move(restored);
            // Read before `heap` goes out of scope.
            allocations = heap.Allocations();
        }
        ASSERT_EQ(shown->ColEditLayer()->Count(), kLayers);
        // A key frame and its element take one block; filters and curves one more, a curve's
        // points another; tween points one for the collection, its room and the points.
        const std::int64_t all = std::int64_t{kLayers} * keyFrames;
        // With 40 key frames there are 400 in all, so at most 1250 blocks; with 160 there are
        // 1600, so at most 4850.
        EXPECT_LE(allocations, all * 3 + 5 * kLayers);
    }
}

} // namespace

// The state an undo or a redo would restore is shown without moving: the stored state itself,
// none at either end of the history.
TEST(clsUndoRedo, NextShowsTheStateAStepWouldRestoreWithoutMoving) {
    clsUndoRedo history;
    // With nothing stored, both directions give null.
    EXPECT_EQ(history.Next(true), nullptr);
    EXPECT_EQ(history.Next(false), nullptr);
    const clsUndoRedoData one = stateOf(1);
    history.Init(&one);
    // A single state has nothing older to undo to.
    EXPECT_EQ(history.Next(true), nullptr);
    history.Change(stateOf(2), 0);
    history.Change(stateOf(3), 0);
    // Kept to show that Next does not move the history.
    const std::int32_t position = history.Position();
    ASSERT_NE(history.Next(true), nullptr);
    // An undo would restore the middle state, the one with two layers.
    EXPECT_EQ(history.Next(true)->ColEditLayer()->Count(), 2);
    EXPECT_EQ(history.Next(false), nullptr);
    EXPECT_EQ(history.Position(), position);
    Symbols symbols;
    std::shared_ptr<clsUndoRedoData> out;
    std::shared_ptr<clsSymbolData> inSprite;
    std::int32_t sel = 0;
    std::int32_t obj = 0;
    ASSERT_TRUE(history.Undo(out, symbols, inSprite, sel, obj));
    ASSERT_TRUE(history.Undo(out, symbols, inSprite, sel, obj));
    // After two undos the history is at its oldest state, and a redo would restore the two-layer
    // state.
    EXPECT_EQ(history.Next(true), nullptr);
    ASSERT_NE(history.Next(false), nullptr);
    EXPECT_EQ(history.Next(false)->ColEditLayer()->Count(), 2);
}
