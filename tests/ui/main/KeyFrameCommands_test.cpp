// The key-frame commands and the key-frame clipboard over small timelines.
#include "model/elements/clsLayerObjElement.h"
#include "model/filters/clsFilterData.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsScriptData.h"
#include "tests/support/RecordingScriptEditing.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/main/KeyFrameFixtures.h"
#include "ui/main/KeyFrameCommands.h"

#include <gtest/gtest.h>

#include <functional>

using namespace keyframe_test;

namespace {

// Builds a one-layer-type Text layer from the given key frames; a clipboard copied by copyFrom
// with its default type matches it, so paste is available on it.
std::shared_ptr<clsLayer> text(std::vector<KeyFrameSpec> keys) {
    return layerOf(SymbolType::Text, std::move(keys));
}

// Copies the range from a layer of the given key frames into the editor's clipboard.
void copyFrom(Frames& t, std::vector<KeyFrameSpec> keys, std::int32_t from, std::int32_t to,
              std::int32_t type = SymbolType::Text) {
    // The source layer goes in as the last row, so the edited rows keep their numbers, and it is
    // removed right after the copy; the clipboard keeps copies of the elements, as
    // ClipboardHoldsWholeElementsOfItsOwn shows, so the removal does not empty it.
    t.services.layers->Add(layerOf(type, std::move(keys)));
    // The row and frame selection are saved before SelectLayers moves them to the source row, so
    // the case's own selection can be put back afterwards.
    const std::int32_t edited = t.edit->nSelLayer;
    const std::int32_t sel0 = t.edit->nSelFrame;
    const std::int32_t sel1 = t.edit->nSelFrameEnd;
    t.editor.SelectLayers(t.services.layers->Count(), 0, 1);
    t.select(from, to);
    t.editor.mnuCopyKeyFrames_Click();
    t.services.layers->Remove(t.services.layers->Count());
    t.editor.SelectLayers(edited, 0, 1);
    t.select(sel0, sel1);
    // Clears the undo steps, shown frames and other records made while copying, so each case
    // counts only what its own command records.
    t.reset();
}

// Each case copies from one Text layer and reads the clipboard as (start, count) pairs rebased so
// the range's first frame is 1. For range 5..12 over keys at 3 (4 frames) and 7 (14 frames): the
// key at 3 starts before the range and is skipped, the one at 7 becomes 7 - 5 + 1 = 3 with its
// count cut to frames 7..12, i.e. 6, and the clipboard length is 12 - 5 + 1 = 8.
TEST(KeyFrameCommands, CopyRebasesTheKeyFramesStartingInTheRange) {
    struct Case {
        const char* name;
        std::vector<KeyFrameSpec> keys;
        std::int32_t from, to;
        Spans clip; // empty: no clipboard
        std::int32_t frames;
    };
    const Case cases[] = {
        {"a key frame reaching in is left out", {{3, 4}, {7, 14}}, 5, 12, {{3, 6}}, 8},
        {"either order", {{3, 4}, {7, 14}}, 12, 5, {{3, 6}}, 8},
        {"from the range's first frame",
         {{3, 4}, {7, 2}, {10, 1}},
         3,
         10,
         {{1, 4}, {5, 2}, {8, 1}},
         8},
        {"a tweened last one lasts one frame", {{3, 2}, {5, 9, true}}, 1, 20, {{3, 2}, {5, 1}}, 20},
        {"a held last one lasts one frame", {{5, 9, false, true, true}}, 5, 20, {{1, 1}}, 16},
        {"no key frame starts in the range", {{3, 4}, {7, 14}}, 4, 6, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames t({text(c.keys)});
        const Spans before = spans(*t.layer(1));
        t.select(c.from, c.to);
        t.editor.mnuCopyKeyFrames_Click();
        // With no key frame starting in the range there is no clipboard and paste is unavailable;
        // the zero length comes from the fresh editor, since EmptyCopyKeepsTheLengthOfTheLastOne
        // shows an empty copy leaves the previous length.
        if (c.clip.empty()) {
            EXPECT_FALSE(t.editor.colKeyFrameClip());
            EXPECT_FALSE(t.editor.CanPasteKeyFrames());
            EXPECT_EQ(t.editor.nKeyFrameClipFrames(), 0);
        } else {
            ASSERT_TRUE(t.editor.colKeyFrameClip());
            Spans clip;
            for (const auto& k : *t.editor.colKeyFrameClip())
                clip.emplace_back(k->StartFrame(), k->DispCount());
            EXPECT_EQ(clip, c.clip);
            EXPECT_EQ(t.editor.nKeyFrameClipFrames(), c.frames);
        }
        // The model is not touched.
        EXPECT_EQ(spans(*t.layer(1)), before);
        // Copying records no undo step.
        EXPECT_TRUE(t.services.undo.empty());
    }
}

// The first copy, 5..12, leaves a clipboard 8 frames long; the second, 4..6, finds no key frame
// starting there and drops the clipboard, yet the length stays 8 rather than becoming 3.
TEST(KeyFrameCommands, EmptyCopyKeepsTheLengthOfTheLastOne) {
    Frames t({text({{3, 4}, {7, 14}})});
    t.select(5, 12);
    t.editor.mnuCopyKeyFrames_Click();
    t.select(4, 6);
    t.editor.mnuCopyKeyFrames_Click();
    EXPECT_FALSE(t.editor.colKeyFrameClip());
    EXPECT_EQ(t.editor.nKeyFrameClipFrames(), 8);
}

// One command over one layer with a clipboard copied before.
struct CommandCase {
    const char* name;
    std::vector<KeyFrameSpec> keys;
    // Empty means the case runs without a clipboard; otherwise copyFrom copies from a Text layer
    // built from these keys.
    std::vector<KeyFrameSpec> clipKeys; // copied from frames clipFrom..clipTo of such a layer
    std::int32_t clipFrom, clipTo;
    std::int32_t from, to; // frame selection
    std::function<void(TimelineEditor&)> command;
    Spans after;
    // Expected nSelFrame and nSelFrameEnd after the command, kept as a two-item vector so a
    // mismatch prints both.
    std::vector<int> selectionAfter;
    // Undo steps expected from the command alone; copyFrom clears the records its copy made.
    std::size_t steps;
    // Zero keeps the fixture's end frame; any other value is written to nEndFrame, which a held
    // last item stretches to when pasted.
    std::int32_t endFrame = 0;
};

// Each case gets a fresh one-layer timeline and editor, so no clipboard, selection or undo record
// carries over between cases.
void runCases(const std::vector<CommandCase>& cases) {
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        Frames t({text(c.keys)});
        if (!c.clipKeys.empty())
            copyFrom(t, c.clipKeys, c.clipFrom, c.clipTo);
        if (c.endFrame != 0)
            t.edit->nEndFrame = c.endFrame;
        t.select(c.from, c.to);
        c.command(t.editor);
        EXPECT_EQ(spans(*t.layer(1)), c.after);
        // After a paste the selection spans the clipboard's whole length from the cursor, e.g.
        // length 8 pasted at 30 gives 30..37.
        EXPECT_EQ((std::vector<int>{t.edit->nSelFrame, t.edit->nSelFrameEnd}), c.selectionAfter);
        EXPECT_EQ(t.services.undo.size(), c.steps);
        // Every recorded step must carry an empty tag.
        for (const auto& step : t.services.undo)
            EXPECT_EQ(step.tag, QString());
    }
}

// The three clipboard commands as callables for the case tables.
const auto paste = [](TimelineEditor& e) { e.mnuPasteKeyFrames_Click(); };
const auto insert = [](TimelineEditor& e) { e.mnuInsertKeyFrames_Click(); };
const auto overwrite = [](TimelineEditor& e) { e.mnuOverWriteKeyFrames_Click(); };

// In "paste at a key frame's first frame makes room" the 4-frame clipboard lands at 5, so the key
// at 5 moves to 9 and the one at 10 to 14. In the tweened case the copy of 5..10 keeps only the
// key at 5, rebased to 1; pasted at 10 it runs up to 19, the frame before the key at 20, giving
// (10, 10). In the held case the single item pasted at 30 runs to end frame 40, giving (30, 11).
TEST(KeyFrameCommands, PasteInsertAndOverwrite) {
    // For insert at 5, the 4 frames first lengthen the key at 1 to 14 frames and push the key at
    // 20 to 24, then the paste cuts that key back to (1, 4). Overwrite at 3 with a 3-frame
    // clipboard replaces frames 3..5, so the key at 4 is gone while the one at 8 stays.
    runCases({
        {"paste lands at the cursor plus the offset",
         {{1, 2}},
         {{3, 4}, {7, 14}},
         5,
         12,
         30,
         30,
         paste,
         {{1, 2}, {32, 6}},
         {30, 37},
         1},
        {"paste at a key frame's first frame makes room",
         {{1, 4}, {5, 5}, {10, 3}},
         {{1, 4}},
         1,
         4,
         5,
         5,
         paste,
         {{1, 4}, {5, 4}, {9, 5}, {14, 3}},
         {5, 8},
         1},
        {"paste far enough before the next key frame moves nothing",
         {{1, 4}, {30, 2}},
         {{1, 4}},
         1,
         4,
         20,
         22,
         paste,
         {{1, 4}, {20, 4}, {30, 2}},
         {20, 23},
         1},
        {"a tweened last item stretches to the next key frame",
         {{1, 2}, {20, 3}},
         {{1, 3}, {5, 2, true}},
         5,
         10,
         10,
         10,
         paste,
         {{1, 2}, {10, 10}, {20, 3}},
         {10, 15},
         1},
        {"a held last item stretches to the end frame",
         {{1, 2}},
         {{5, 9, false, true, true}},
         5,
         20,
         30,
         30,
         paste,
         {{1, 2}, {30, 11}},
         {30, 45},
         1,
         40},
        {"several items: the first cuts the key frame before it",
         {{1, 10}},
         {{1, 2}, {4, 3}},
         1,
         6,
         5,
         5,
         paste,
         {{1, 4}, {5, 2}, {8, 3}},
         {5, 10},
         1},
        {"insert inside a key frame lengthens it and the paste cuts it",
         {{1, 10}, {20, 2}},
         {{1, 4}},
         1,
         4,
         5,
         5,
         insert,
         {{1, 4}, {5, 4}, {24, 2}},
         {5, 8},
         1},
        {"insert after the last frame moves nothing",
         {{1, 3}},
         {{1, 2}},
         1,
         2,
         10,
         10,
         insert,
         {{1, 3}, {10, 2}},
         {10, 11},
         1},
        {"overwrite over the only key frame",
         {{3, 5}},
         {{1, 2}, {4, 3}},
         1,
         6,
         3,
         3,
         overwrite,
         {{3, 2}, {6, 3}},
         {3, 8},
         1},
        {"overwrite keeps what starts after the pasted frames",
         {{1, 2}, {4, 2}, {8, 2}},
         {{1, 3}},
         1,
         3,
         3,
         3,
         overwrite,
         {{1, 2}, {3, 3}, {8, 2}},
         {3, 5},
         1},
        {"no clipboard", {{1, 2}}, {}, 0, 0, 5, 5, paste, {{1, 2}}, {5, 5}, 0},
    });
}

// Remove drops the key frames starting in the range, taken in either order, keeps a layer's only
// key, and returns false with no step when nothing starts there; the lone-key case still expects
// one undo step. Add cuts the key it falls in, refuses where a key already starts, and after a
// tweened key at 1 stretches it to 7 frames so it meets the new key at 8.
TEST(KeyFrameCommands, RemoveCutAndAdd) {
    runCases({
        {"remove what starts in the range",
         {{1, 2}, {5, 2}, {9, 2}},
         {},
         0,
         0,
         9,
         4,
         [](TimelineEditor& e) { EXPECT_TRUE(e.mnuRemoveKeyFrames_Click()); },
         {{1, 2}},
         {9, 4},
         1},
        {"remove keeps the only key frame",
         {{3, 5}},
         {},
         0,
         0,
         1,
         10,
         [](TimelineEditor& e) { e.mnuRemoveKeyFrames_Click(); },
         {{3, 5}},
         {1, 10},
         1},
        {"remove over a gap",
         {{3, 2}, {9, 2}},
         {},
         0,
         0,
         5,
         8,
         [](TimelineEditor& e) { EXPECT_FALSE(e.mnuRemoveKeyFrames_Click()); },
         {{3, 2}, {9, 2}},
         {5, 8},
         0},
        {"cut copies and removes",
         {{1, 2}, {5, 2}, {9, 2}},
         {},
         0,
         0,
         5,
         6,
         [](TimelineEditor& e) {
             // Cutting 5..6 leaves a one-item clipboard 2 frames long and removes the key at 5,
             // all in a single undo step.
             e.mnuCutKeyFrames_Click();
             ASSERT_TRUE(e.colKeyFrameClip());
             EXPECT_EQ(e.colKeyFrameClip()->Count(), 1);
             EXPECT_EQ(e.nKeyFrameClipFrames(), 2);
         },
         {{1, 2}, {9, 2}},
         {5, 6},
         1},
        {"add inside a plain key frame cuts it",
         {{1, 10}},
         {},
         0,
         0,
         4,
         4,
         [](TimelineEditor& e) { e.mnuAddKeyFrame_Click(); },
         {{1, 3}, {4, 1}},
         {4, 4},
         1},
        {"add where a key frame starts",
         {{1, 10}},
         {},
         0,
         0,
         1,
         1,
         [](TimelineEditor& e) { EXPECT_FALSE(e.AddKeyFrame()); },
         {{1, 10}},
         {1, 1},
         0},
        {"add after a tweened key frame",
         {{1, 2, true}},
         {},
         0,
         0,
         8,
         8,
         [](TimelineEditor& e) { EXPECT_TRUE(e.AddKeyFrame()); },
         {{1, 7}, {8, 1}},
         {8, 8},
         1},
    });
}

// Background and folder layers with one key refuse a new key frame: AddKeyFrame returns false, the
// layer keeps its one object and nothing is recorded.
TEST(KeyFrameCommands, AddRefusesBackgroundAndFolderLayers) {
    for (const std::int32_t type : {SymbolType::Background, SymbolType::LayerFolder}) {
        Frames t({layerOf(type, {{1}})});
        t.select(5, 5);
        EXPECT_FALSE(t.editor.AddKeyFrame());
        EXPECT_EQ(t.layer(1)->ObjectCount(), 1);
        EXPECT_TRUE(t.services.undo.empty());
    }
}

// Shift right inserts as many frames as the range is wide at its first frame: range 3..5 adds 3,
// so the key at 1 reaching the range grows from 10 to 13 frames and the key at 20 moves to 23.
// Shift left deletes them: 5..3 takes 10 down to 7 and 20 to 17. When every key starts in the
// range one key, (1, 1), is left at the range's start; a lone key is left as is with no step.
TEST(KeyFrameCommands, ShiftsInOneLayer) {
    runCases({
        {"right lengthens the key frame reaching the range",
         {{1, 10}, {20, 5}},
         {},
         0,
         0,
         3,
         5,
         [](TimelineEditor& e) { e.mnuShiftRight_Click(); },
         {{1, 13}, {23, 5}},
         {3, 5},
         1},
        {"right after the last frame",
         {{1, 3}},
         {},
         0,
         0,
         8,
         9,
         [](TimelineEditor& e) { e.mnuShiftRight_Click(); },
         {{1, 3}},
         {8, 9},
         0},
        {"left deletes the frames",
         {{1, 10}, {20, 5}},
         {},
         0,
         0,
         5,
         3,
         [](TimelineEditor& e) { e.mnuShiftLeft_Click(); },
         {{1, 7}, {17, 5}},
         {5, 3},
         1},
        {"left over every key frame keeps the first at the range",
         {{2, 1}, {3, 1}, {4, 1}},
         {},
         0,
         0,
         1,
         5,
         [](TimelineEditor& e) { e.mnuShiftLeft_Click(); },
         {{1, 1}},
         {1, 5},
         1},
        {"left over a single key frame changes nothing",
         {{3, 2}},
         {},
         0,
         0,
         1,
         5,
         [](TimelineEditor& e) { e.mnuShiftLeft_Click(); },
         {{3, 2}},
         {1, 5},
         0},
    });
    // Shift right shows the key frame in the boxes.
    Frames t({text({{1, 10}})});
    // Range 3..4 on a 10-frame key adds 2 frames; the frame-count box then reads 12, and the shown
    // frame is asked for with 0, which FrameServices turns into the selection start.
    t.select(3, 4);
    t.editor.mnuShiftRight_Click();
    EXPECT_EQ(t.txtFrameCnt.text(), QStringLiteral("12"));
    EXPECT_EQ(t.services.shownFrames, std::vector<std::int32_t>{0});
}

// A folder F holding A and a folder G that holds B, then C and the background.
std::vector<std::shared_ptr<clsLayer>> nested() {
    auto f = folderLayer(3, true);
    auto g = folderLayer(1, true);
    // Rows run F, A, G, B, C, background, so A is row 2 with key (1, 5), B row 4 with (4, 2), C
    // row 5 with (2, 3) and the background row 6 with (1, 9).
    return {f,
            text({{1, 5}}),
            g,
            text({{4, 2}}),
            text({{2, 3}}),
            layerOf(SymbolType::Background, {{1, 9}})};
}

// With frames 2..3 selected, shift right adds 2 frames: A's key, reaching the range, grows from 5
// to 7, B's key at 4 moves to 6, and C's key at 2 moves to 4 when C's row is included. Background
// keys never move. Shift left over rows 6..4 deletes frames 2..3, moving B's key from 4 to 2,
// while C's single key starting in the range stays.
TEST(KeyFrameCommands, ShiftsOverFoldersSeveralAndAllLayers) {
    struct Case {
        const char* name;
        std::int32_t row0, row1;
        std::function<void(TimelineEditor&)> command;
        std::vector<Spans> after; // rows 2, 4, 5, 6
        std::size_t steps;
    };
    const Case cases[] = {
        {"a folder row shifts its members, nested folders excepted",
         1,
         1,
         [](TimelineEditor& e) { e.mnuShiftRight_Click(); },
         {{{1, 7}}, {{6, 2}}, {{2, 3}}, {{1, 9}}},
         1},
        {"several rows skip folder and background rows",
         1,
         6,
         [](TimelineEditor& e) { e.mnuShiftRight_Click(); },
         {{{1, 7}}, {{6, 2}}, {{4, 3}}, {{1, 9}}},
         1},
        {"several rows, left",
         6,
         4,
         [](TimelineEditor& e) { e.mnuShiftLeft_Click(); },
         {{{1, 5}}, {{2, 2}}, {{2, 3}}, {{1, 9}}},
         1},
        {"all layers",
         2,
         2,
         [](TimelineEditor& e) { e.mnuShiftRightAll_Click(); },
         {{{1, 7}}, {{6, 2}}, {{4, 3}}, {{1, 9}}},
         1},
        {"all layers, nothing after the range",
         2,
         2,
         [](TimelineEditor& e) { e.mnuShiftRightAll_Click(); },
         {{{1, 5}}, {{4, 2}}, {{2, 3}}, {{1, 9}}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames t(nested());
        t.editor.SelectLayers(c.row0, 0, 1);
        // nSelLayerEnd is written directly after SelectLayers, making the row range row0..row1, in
        // either order.
        t.edit->nSelLayerEnd = c.row1;
        // Cases whose name contains "nothing" select 20..21, past every key frame, so the
        // all-layer shift moves nothing and records no step.
        if (std::string(c.name).find("nothing") != std::string::npos)
            t.select(20, 21);
        else
            t.select(2, 3);
        // Drops the records made while selecting, so only the command's undo step is counted.
        t.reset();
        c.command(t.editor);
        EXPECT_EQ((std::vector<Spans>{spans(*t.layer(2)), spans(*t.layer(4)), spans(*t.layer(5)),
                                      spans(*t.layer(6))}),
                  c.after);
        EXPECT_EQ(t.services.undo.size(), c.steps);
    }
}

// Rows 4..5, B and C, are selected; the new label or action layer goes in at row 4, pushing B
// down, for 7 rows in all. It gets one key at the selection start, (7, 1), becomes the edited
// layer, and sits in G, whose count becomes 2, while F reports 4.
TEST(KeyFrameCommands, LabelAndActionLayersAreInsertedAtTheUpperSelectedRow) {
    for (const std::int32_t type : {SymbolType::FrameLabel, SymbolType::FrameAction}) {
        SCOPED_TRACE(type);
        auto members = nested();
        Frames t(members);
        t.editor.SelectLayers(4, 0, 1);
        t.edit->nSelLayerEnd = 5;
        t.select(7, 9);
        t.reset();
        if (type == SymbolType::FrameLabel)
            t.editor.mnuAddFrameLabel_Click();
        else
            t.editor.mnuAddFrameAction_Click();
        ASSERT_EQ(t.services.layers->Count(), 7);
        const auto& added = t.layer(4);
        EXPECT_EQ(added->SymbolData()->eType(), type);
        EXPECT_EQ(spans(*added), (Spans{{7, 1}}));
        EXPECT_EQ(t.editor.EditLayer(), added);
        EXPECT_EQ(t.edit->nSelLayer, 4);
        // Beside B, inside both folders.
        EXPECT_EQ(added->ParentFolder(), members[2]);
        EXPECT_EQ(folderOf(*members[2]).LayerCount(), 2);
        EXPECT_EQ(folderOf(*members[0]).LayerCount(), 4);
        EXPECT_EQ(t.services.undo.size(), 1u);
    }
}

// The table shows paste, overwrite and insert enabled only when a clipboard exists and was copied
// from a layer of the edited layer's type, add disabled when a key starts at the cursor, only the
// shifts enabled on a folder layer, nothing layer-bound on a background layer, and the all-layer
// shifts always enabled.
TEST(KeyFrameCommands, MenuItemsFollowTheLayerAndTheClipboard) {
    enum Clip { None, TextKeys, BitmapKeys };
    struct Case {
        std::int32_t type;
        Clip clip;
        bool keyAtCursor;
        // cut/copy, paste/overwrite/insert, remove, add, shift right/left
        bool edit, paste, remove, add, shift;
    };
    const Case cases[] = {
        {SymbolType::Text, None, false, true, false, true, true, true},
        {SymbolType::Text, TextKeys, false, true, true, true, true, true},
        {SymbolType::Text, TextKeys, true, true, true, true, false, true},
        {SymbolType::Text, BitmapKeys, false, true, false, true, true, true},
        {SymbolType::Bitmap, BitmapKeys, false, true, true, true, true, true},
        {SymbolType::Bitmap, TextKeys, true, true, false, true, false, true},
        {SymbolType::FrameLabel, TextKeys, false, true, false, true, true, true},
        {SymbolType::Background, TextKeys, false, false, false, false, false, false},
        {SymbolType::LayerFolder, TextKeys, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.type << " clip " << c.clip << " key " << c.keyAtCursor);
        Frames t({layerOf(c.type, {{1, 2}, {5, 2}})});
        // The clipboard comes from a 3-frame key at 1 on a Text or Bitmap layer.
        if (c.clip != None)
            copyFrom(t, {{1, 3}}, 1, 3, c.clip == TextKeys ? SymbolType::Text : SymbolType::Bitmap);
        // From 5 puts the cursor on the key starting at 5; from 4 puts it between the key covering
        // 1..2 and the one at 5.
        t.select(c.keyAtCursor ? 5 : 4, 4);
        t.editor.EnableTimeLineMenu();
        EXPECT_EQ(t.enabled("mnuCutKeyFrames"), c.edit);
        EXPECT_EQ(t.enabled("mnuCopyKeyFrames"), c.edit);
        EXPECT_EQ(t.enabled("mnuPasteKeyFrames"), c.paste);
        EXPECT_EQ(t.enabled("mnuOverWriteKeyFrames"), c.paste);
        EXPECT_EQ(t.enabled("mnuInsertKeyFrames"), c.paste);
        EXPECT_EQ(t.enabled("mnuRemoveKeyFrames"), c.remove);
        EXPECT_EQ(t.enabled("mnuAddKeyFrame"), c.add);
        EXPECT_EQ(t.enabled("mnuShiftRight"), c.shift);
        EXPECT_EQ(t.enabled("mnuShiftLeft"), c.shift);
        EXPECT_TRUE(t.enabled("mnuShiftRightAll"));
        EXPECT_TRUE(t.enabled("mnuShiftLeftAll"));
    }
}

// The bitmap key gets X 5 and a blur filter before the copy; changing them afterwards must not
// reach the clipboard, and the two pastes must each get their own element and filter object
// carrying the copied values.
TEST(KeyFrameCommands, ClipboardHoldsWholeElementsOfItsOwn) {
    Frames t({layerOf(SymbolType::Bitmap, {{1, 2}})});
    const auto source = t.layer(1)->Object(1)->Element();
    source->X(5.0F);
    source->inFilter(std::make_shared<clsFilterData>());
    source->inFilter()->blBlur(true);
    t.select(1, 2);
    t.editor.mnuCopyKeyFrames_Click();
    // Later edits of the copied key frame do not reach the clipboard.
    source->X(99.0F);
    source->inFilter()->blBlur(false);
    for (const std::int32_t at : {20, 40}) {
        t.select(at, at);
        t.editor.mnuPasteKeyFrames_Click();
    }
    // The pastes at 20 and 40 land after the original key at 1, so they are objects 2 and 3.
    const auto first = t.layer(1)->Object(2)->Element();
    const auto second = t.layer(1)->Object(3)->Element();
    ASSERT_TRUE(first && second);
    for (const auto& pasted : {first, second}) {
        EXPECT_EQ(pasted->X(), 5.0F);
        ASSERT_TRUE(pasted->inFilter());
        EXPECT_TRUE(pasted->inFilter()->blBlur());
        EXPECT_NE(pasted->inFilter(), source->inFilter());
    }
    EXPECT_NE(first, second);
    EXPECT_NE(first->inFilter(), second->inFilter());
}

// Menu actions are found by object name. Copying 5..6 gives a 2-frame clipboard, pasted at 10 as
// (10, 2); shifting all layers right over the one-frame range 1..1 moves every key by 1. Copying
// adds no undo step, so two remain.
TEST(KeyFrameCommands, MenuItemsRunTheirCommands) {
    Frames t({text({{1, 2}, {5, 2}})});
    t.select(5, 6);
    t.trigger("mnuCopyKeyFrames");
    ASSERT_TRUE(t.editor.colKeyFrameClip());
    t.select(10, 10);
    t.trigger("mnuPasteKeyFrames");
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{1, 2}, {5, 2}, {10, 2}}));
    t.select(1, 1);
    t.trigger("mnuShiftRightAll");
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{2, 2}, {6, 2}, {11, 2}}));
    EXPECT_EQ(t.services.undo.size(), 2u);
}

// The clipboard is 20 frames long with items at 1 and 15; pasted at 2147483640, the second would
// start at 2147483654, above the 32-bit limit 2147483647. The layer, its selected object, the
// frame selection and the undo list must stay as before, and one error message naming
// PasteKeyFrames must reach the prompt.
TEST(KeyFrameCommands, PasteThatFailsPartWayGivesTheLayerBack) {
    ScriptedPrompt prompt;
    Frames t({text({{1, 2}})});
    // Two items 14 frames apart: the second lands past the last frame number there is.
    copyFrom(t, {{1, 1}, {15, 1}}, 1, 20);
    t.select(2147483640, 2147483640);
    t.editor.mnuPasteKeyFrames_Click();
    EXPECT_EQ(spans(*t.layer(1)), (Spans{{1, 2}}));
    EXPECT_EQ(t.layer(1)->SelectIndex(), 1);
    EXPECT_EQ(t.edit->nSelFrameEnd, 2147483640);
    EXPECT_TRUE(t.services.undo.empty());
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(
        prompt.Texts()[0].startsWith(QStringLiteral("Sub PasteKeyFrames()\nErr Number：6\n")))
        << prompt.Texts()[0].toStdString();
}

using FakeScriptEditor = RecordingScriptEditing;

// A ScriptTarget that ignores the text it is given; the test only compares its address with the
// target the script editor receives.
class FakeTarget : public ScriptTarget {
public:
    void Script(const QString&) override {}
};

// Builds a layer of the given type with one key (1, 2) and sets the script mode, and the text only
// for mode -1, on the layer's script data and, when the key's object is a clsObjFrameAction, on
// that object too.
std::shared_ptr<clsLayer> scripted(std::int32_t type, std::int32_t mode, const QString& script) {
    auto layer = layerOf(type, {{1, 2}});
    layer->inScript()->eScriptMode(mode);
    if (mode == -1)
        layer->inScript()->Script(script);
    if (auto* action = dynamic_cast<clsObjFrameAction*>(layer->Object(1)->Object().get())) {
        action->eScriptMode(mode);
        if (mode == -1)
            action->Script(script);
    }
    return layer;
}

// Layers in mode -1 that have a panel yield it with their script text: sprite and button the
// Bitmap panel with kinds 2 and 1, a frame action the Action panel with kind 0. No layer, a bitmap
// layer and the other modes yield kind 3 with empty text, the latter keeping their panel.
TEST(KeyFrameCommands, ScriptEditorChoiceFollowsTheLayer) {
    struct Case {
        const char* name;
        std::shared_ptr<clsLayer> layer;
        std::optional<FramePanel> panel;
        std::int32_t kind;
        QString text;
    };
    const QString code = QStringLiteral("stop();");
    const Case cases[] = {
        {"no layer", nullptr, std::nullopt, 3, {}},
        {"bitmap", scripted(SymbolType::Bitmap, -1, code), std::nullopt, 3, {}},
        {"sprite", scripted(SymbolType::Sprite, -1, code), FramePanel::Bitmap, 2, code},
        {"free frame action", scripted(SymbolType::FrameAction, -1, code), FramePanel::Action, 0,
         code},
        {"simple frame action",
         scripted(SymbolType::FrameAction, 1, code),
         FramePanel::Action,
         3,
         {}},
        {"free button", scripted(SymbolType::Button, -1, code), FramePanel::Bitmap, 1, code},
        {"simple button", scripted(SymbolType::Button, 0, code), FramePanel::Bitmap, 3, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScriptEditorChoice choice = ChooseScriptEditorTarget(c.layer.get());
        EXPECT_EQ(choice.panel, c.panel);
        EXPECT_EQ(choice.kind, c.kind);
        EXPECT_EQ(choice.text, c.text);
    }
}

// Row 1 holds a mode -1 frame action whose panel target is registered, so an unchecked click hands
// that target and the pair (0, "play();") to the editor and shows it once; a second unchecked
// click shows nothing new. A checked click unloads once and, with the dock marked visible, hides
// it. On the bitmap row the target becomes null, type 3 is set and no further text is loaded.
TEST(KeyFrameCommands, ScriptEditorCommandOpensAndCloses) {
    FakeScriptEditor script;
    FakeTarget action;
    Frames t({scripted(SymbolType::FrameAction, -1, QStringLiteral("play();")),
              layerOf(SymbolType::Bitmap, {{1}})});
    t.services.script = &script;
    t.services.targets[FramePanel::Action] = &action;
    t.editor.mnuScriptEditor_Click(false);
    EXPECT_EQ(script.target, &action);
    EXPECT_EQ(script.texts,
              (std::vector<std::pair<std::int32_t, QString>>{{0, QStringLiteral("play();")}}));
    EXPECT_EQ(script.shows, 1);
    // Loaded already: nothing.
    t.editor.mnuScriptEditor_Click(false);
    EXPECT_EQ(script.shows, 1);
    // Checked: unloaded, and the dock hidden when shown.
    t.services.dockVisible = true;
    t.editor.mnuScriptEditor_Click(true);
    EXPECT_EQ(script.unloads, 1);
    EXPECT_EQ(t.services.dockHidden, 1);
    // A bitmap layer: no panel, locked.
    t.editor.SelectLayers(2, 0, 1);
    t.editor.mnuScriptEditor_Click(false);
    EXPECT_EQ(script.target, nullptr);
    EXPECT_EQ(script.types, std::vector<std::int32_t>{3});
    EXPECT_EQ(script.texts.size(), 1u);
}

} // namespace
