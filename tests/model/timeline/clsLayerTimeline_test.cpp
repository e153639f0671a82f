/*
 * Exercises clsLayer's timeline editing: adding, removing and moving key frames, shifting or
 * removing frame ranges, finding tween runs and blocks, counting depths, hit-testing the timeline
 * and layer table, and mouse dragging. Most cases build a fresh layer, make one call and compare
 * framesOf, the start and end of each key frame in order. In a Frames initializer the third field
 * makes a key frame tweened and the fourth makes it held, as the case names in ChangeStartFrame
 * show. Hit tests and drags place frames at 8 pixels each, counted from FirstFrame.
 */
#include "model/elements/clsObjVector.h"
#include "model/symbols/SymbolType.h"
#include "tests/model/timeline/LayerFixture.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using FrameList = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Common starting point for the timeline cases: a Sprite layer from layerOf with 1, given the
// listed key frames by addFrames, so each case only states its frames.
std::shared_ptr<clsLayer> spriteLayer(std::initializer_list<Frames> frames) {
    auto layer = layerOf(SymbolType::Sprite, 1);
    addFrames(*layer, frames);
    return layer;
}

} // namespace

TEST(LayerTimeline, Add) {
    struct Case {
        std::int32_t start;
        std::int32_t index;
        FrameList after;
    };
    // Start 5 falls in the gap after 1-3 and gets index 2. Start 10 already holds a key frame, so
    // Add returns 0 and changes nothing. Starts 0 and -4 both append one frame past the last end,
    // at 11. Start 20 is placed as given. The selection stays at 2 even when the new key frame
    // lands before it.
    const Case cases[] = {
        {5, 2, {{1, 3}, {5, 5}, {10, 10}}},    {10, 0, {{1, 3}, {10, 10}}},
        {0, 3, {{1, 3}, {10, 10}, {11, 11}}},  {-4, 3, {{1, 3}, {10, 10}, {11, 11}}},
        {20, 3, {{1, 3}, {10, 10}, {20, 20}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto layer = spriteLayer({{1, 3}, {10, 10}});
        layer->SelectIndex(2);
        EXPECT_EQ(layer->Add(c.start, nullptr), c.index);
        EXPECT_EQ(framesOf(*layer), c.after);
        EXPECT_EQ(layer->SelectIndex(), 2);
    }
    // On a FrameLabel layer a start of 0 or -1 lands right after the last end: 0 on the empty
    // layer gives frame 1, and -1 after key frames 1, 2 and 4 gives frame 5. Start 2 is slotted
    // between 1 and 4 as index 2.
    auto empty = layerOf(SymbolType::FrameLabel);
    EXPECT_EQ(empty->Add(0, nullptr), 1);
    EXPECT_EQ(empty->Add(4, nullptr), 2);
    EXPECT_EQ(empty->Add(2, nullptr), 2);
    EXPECT_EQ(empty->Add(-1, nullptr), 4); // after the last one's end, 4
    EXPECT_EQ(framesOf(*empty), (FrameList{{1, 1}, {2, 2}, {4, 4}, {5, 5}}));
    EXPECT_EQ(empty->Object(1)->SymbolType(), SymbolType::FrameLabel);
}

TEST(LayerTimeline, Remove) {
    // A layer's only key frame survives Remove, so the count stays at 1.
    auto single = spriteLayer({{1, 3}});
    single->Remove(1);
    EXPECT_EQ(single->ObjectCount(), 1);

    struct Case {
        std::int32_t selected;
        std::int32_t index;
        std::int32_t selectedAfter;
        std::int32_t count;
    };
    // Removing index 2 while 3 is selected pulls the selection down to 2. Removing at or after the
    // selection leaves it alone. Index 4 is past the three key frames, so nothing is removed and
    // the count stays 3.
    for (const Case c : {Case{3, 2, 2, 2}, Case{1, 2, 1, 2}, Case{1, 1, 1, 2}, Case{2, 4, 2, 3},
                         Case{2, 3, 2, 2}}) {
        SCOPED_TRACE(testing::Message() << c.selected << " " << c.index);
        auto layer = spriteLayer({{1, 1}, {2, 2}, {3, 3}});
        layer->SelectIndex(c.selected);
        layer->Remove(c.index);
        EXPECT_EQ(layer->SelectIndex(), c.selectedAfter);
        EXPECT_EQ(layer->ObjectCount(), c.count);
    }
}

TEST(LayerTimeline, ChangeStartFrame) {
    struct Case {
        const char* name;
        Frames a;
        std::int32_t bStart;
        std::int32_t timelineEnd;
        FrameList after;
    };
    // B starts at 20 and is pulled to 8 before the call. A held or tweened A grows to end at 7,
    // just before B. A plain A reaching past 8 is cut to 7, and a plain A already ending at 4
    // keeps its end. In every case B is now a plain last key frame and ends at its new start.
    const Case cases[] = {
        {"held A stretches", {1, 3, false, true}, 8, 100, {{1, 7}, {8, 8}}},
        {"tweened A stretches", {1, 3, true, false}, 8, 100, {{1, 7}, {8, 8}}},
        {"plain A is cut", {1, 10}, 8, 100, {{1, 7}, {8, 8}}},
        {"plain A ending before stays", {1, 4}, 8, 100, {{1, 4}, {8, 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = spriteLayer({c.a, {20, 20}});
        layer->Object(2)->StartFrame(c.bStart);
        layer->ChangeStartFrame(2, c.timelineEnd);
        EXPECT_EQ(framesOf(*layer), c.after);
    }
    // A held last key frame's end becomes the timeline end, 50. With a timeline end of 10, earlier
    // than its start of 20, the end stays at 20.
    for (auto [timelineEnd, end] : {std::pair{50, 50}, std::pair{10, 20}}) {
        auto layer = spriteLayer({{1, 3}, {20, 20, false, true}});
        layer->ChangeStartFrame(2, timelineEnd);
        EXPECT_EQ(layer->Object(2)->endFrame(), end);
    }
    // A tweened last key frame keeps its end of 22 rather than reaching the timeline end.
    auto tweenedLast = spriteLayer({{1, 3}, {20, 22, true}});
    tweenedLast->ChangeStartFrame(2, 50);
    EXPECT_EQ(tweenedLast->Object(2)->endFrame(), 22);

    // A held first key frame stretches up to the frame before the next key frame: 5 - 1 = 4.
    auto held = spriteLayer({{1, 3, false, true}, {5, 5}});
    held->ChangeStartFrame(1, 50);
    EXPECT_EQ(held->Object(1)->endFrame(), 4);

    // Moving B's start to 3, before A's start at 5, breaks the key-frame order, and
    // ChangeStartFrame raises the error code checked below.
    auto disordered = spriteLayer({{5, 6}, {8, 8}});
    disordered->Object(2)->StartFrame(3);
    EXPECT_EQ(errorOf([&] { disordered->ChangeStartFrame(2, 50); }),
              static_cast<std::int32_t>(0x80040000u));
}

TEST(LayerTimeline, ShiftRight) {
    struct Case {
        std::initializer_list<Frames> before;
        std::int32_t frame0, frame1;
        bool result;
        FrameList after;
    };
    // The range covers frame1 - frame0 + 1 frames in either order. So 5-7 adds 3: 1-10 grows to 13
    // and 11-12 moves to 14-15. A key frame ending before the range (1-4) is not stretched. One
    // starting at the range start (1 with range 1-2) moves. A range past the last end (20) returns
    // false and leaves the layer as it was. A one-frame range on the last key frame lengthens it
    // by one.
    const Case cases[] = {
        {{{1, 10}, {11, 12}}, 5, 7, true, {{1, 13}, {14, 15}}},
        {{{1, 10}, {11, 12}}, 7, 5, true, {{1, 13}, {14, 15}}},
        {{{1, 4}, {11, 12}}, 5, 7, true, {{1, 4}, {14, 15}}},
        {{{1, 10}, {11, 12}}, 20, 22, false, {{1, 10}, {11, 12}}},
        {{{1, 10}, {11, 12}}, 1, 2, true, {{3, 12}, {13, 14}}},
        {{{1, 10}, {11, 12}}, 12, 12, true, {{1, 10}, {11, 13}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame0 << "-" << c.frame1);
        auto layer = spriteLayer(c.before);
        EXPECT_EQ(layer->ShiftRight(c.frame0, c.frame1), c.result);
        EXPECT_EQ(framesOf(*layer), c.after);
    }
}

TEST(LayerTimeline, ShiftLeft) {
    struct Case {
        const char* name;
        std::initializer_list<Frames> before;
        std::int32_t frame0, frame1;
        bool result;
        FrameList after;
    };
    // The frames frame0..frame1 are taken out, and later key frames move left by their count. So
    // 5-7 removes 3: 11-12 becomes 8-9 and the covering 1-10 shrinks to 1-7. A key frame starting
    // inside the range is removed. A lone key frame inside the range blocks the call, which then
    // returns false. With two inside (3-4 and 6 in 2-7), the second goes and the first moves to
    // the range start, keeping its length.
    const Case cases[] = {
        {"P covers the range", {{1, 10}, {11, 12}}, 5, 7, true, {{1, 7}, {8, 9}}},
        {"in either order", {{1, 10}, {11, 12}}, 7, 5, true, {{1, 7}, {8, 9}}},
        {"P before the range", {{1, 3}, {5, 6}, {11, 12}}, 5, 7, true, {{1, 3}, {8, 9}}},
        {"tweened P reaches the next",
         {{1, 4, true}, {5, 5}, {11, 11}},
         5,
         7,
         true,
         {{1, 7}, {8, 8}}},
        {"only key frame in the range", {{3, 3}}, 2, 5, false, {{3, 3}}},
        {"after the last end", {{1, 3}, {5, 6}}, 7, 9, false, {{1, 3}, {5, 6}}},
        {"the last one left moves to the start", {{3, 4}, {6, 6}}, 2, 7, true, {{2, 3}}},
        {"no key frame before", {{5, 6}, {11, 12}}, 1, 4, true, {{1, 2}, {7, 8}}},
        // A plain P ending inside the range keeps its frames before the range.
        {"P ends inside", {{1, 6}, {9, 9}}, 5, 8, true, {{1, 4}, {5, 5}}},
        {"P ends inside, next moved onto it", {{1, 6}, {9, 9}}, 3, 8, true, {{1, 2}, {3, 3}}},
        {"P only key frame left, ends inside", {{1, 6}}, 3, 8, true, {{1, 2}}},
        {"tweened last P ends inside", {{1, 6, true}}, 5, 8, true, {{1, 4}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = spriteLayer(c.before);
        EXPECT_EQ(layer->ShiftLeft(c.frame0, c.frame1), c.result);
        EXPECT_EQ(framesOf(*layer), c.after);
    }
}

TEST(LayerTimeline, RemoveRange) {
    struct Case {
        std::initializer_list<Frames> before;
        std::int32_t frame0, frame1;
        bool removeAll;
        bool result;
        FrameList after;
    };
    // Without removeAll the last key frame is kept while the call still returns true; with
    // removeAll the layer ends empty. Key frames starting in 4..6 go even with the arguments
    // reversed, and the earlier 1-2 is not stretched. false means no key frame starts inside the
    // range. In 1-8 both key frames start inside, and the first is kept.
    const Case cases[] = {
        {{{3, 3}}, 2, 5, false, true, {{3, 3}}},
        {{{3, 3}}, 2, 5, true, true, {}},
        {{{1, 2}, {4, 4}, {6, 6}, {9, 9}}, 6, 4, false, true, {{1, 2}, {9, 9}}},
        {{{1, 2}, {4, 4}}, 5, 8, false, false, {{1, 2}, {4, 4}}},
        {{{1, 2}, {4, 4}}, 1, 8, false, true, {{1, 2}}},
    };
    for (const Case& c : cases) {
        auto layer = spriteLayer(c.before);
        layer->SelectIndex(2);
        EXPECT_EQ(layer->RemoveRange(c.frame0, c.frame1, c.removeAll), c.result);
        EXPECT_EQ(framesOf(*layer), c.after);
    }
}

TEST(LayerTimeline, TweenRunsAndBlocks) {
    // 1-2 tween, 3-5 tween, 6-6 plain, 8-9 hidden, 10-12 plain.
    auto layer = spriteLayer({{1, 2, true}, {3, 5, true}, {6, 6}, {8, 9}, {10, 12}});
    // The fourth key frame (8-9) is hidden, and the cases below show it still joins the block that
    // follows it.
    layer->Object(4)->blVisible(false);
    struct Case {
        std::int32_t index;
        std::int32_t tweenStart, tweenEnd, blockStart, blockEnd;
    };
    // Key frames 1-3 share the tween run 1-6: the two tweened ones plus the plain 6 that ends
    // them. A plain key frame outside such a run gets only its start frame. Blocks join touching
    // key frames. The gap at frame 7 ends the first block at 6, while 8-9 runs straight into
    // 10-12, so index 4's block reaches 12. Index 5 still starts its own block at 10.
    const Case cases[] = {
        {1, 1, 6, 1, 6}, {2, 1, 6, 1, 6}, {3, 1, 6, 1, 6}, {4, 8, 8, 8, 12}, {5, 10, 10, 10, 12},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(layer->tweenStartFrame(c.index), c.tweenStart);
        EXPECT_EQ(layer->tweenEndFrame(c.index), c.tweenEnd);
        EXPECT_EQ(layer->blockStartFrame(c.index), c.blockStart);
        EXPECT_EQ(layer->blockEndFrame(c.index), c.blockEnd);
    }
}

TEST(LayerTimeline, DepthCounts) {
    // The shape counter is a static hook. Returning 4 makes a divided vector after a tween stand
    // apart from the plain count of 1.
    clsLayer::SetShapeCounter([](const clsSymbolData&) { return 4; });
    struct Case {
        const char* name;
        std::int32_t type;
        bool visible;
        std::int32_t clipping;
        bool tweenedDividedElement;
        bool check;
        std::int32_t depths;
    };
    // Labels, sounds, actions and folders take no depth. Background and vector layers take 1, even
    // a hidden vector, while a hidden sprite takes 0. Only a checked layer with no clipping and a
    // divided element after a tween gets the counter's 4. Unchecked, or with clipping depth 1, it
    // counts 1.
    const Case cases[] = {
        {"label", SymbolType::FrameLabel, true, 0, false, true, 0},
        {"sound", SymbolType::Sound, true, 0, false, true, 0},
        {"action", SymbolType::FrameAction, true, 0, false, true, 0},
        {"folder", SymbolType::LayerFolder, true, 0, false, true, 0},
        {"background", SymbolType::Background, true, 0, false, true, 1},
        {"hidden sprite", SymbolType::Sprite, false, 0, false, true, 0},
        {"vector", SymbolType::Vector, true, 0, false, true, 1},
        {"vector, hidden counts", SymbolType::Vector, false, 0, false, true, 1},
        {"divided in a tween", SymbolType::Vector, true, 0, true, true, 4},
        {"divided, not checked", SymbolType::Vector, true, 0, true, false, 1},
        {"mask", SymbolType::Vector, true, 1, true, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = layerOf(c.type, 1);
        addFrames(*layer, {{1, 2, c.tweenedDividedElement}, {3, 3}});
        layer->Visible(true, c.visible);
        layer->ClippingDepth(c.clipping);
        if (c.tweenedDividedElement) {
            // Turns the element of key frame 2, the one after the tween 1-2, into a divided
            // free-transform vector. It does this by moving point 0 to (5, 0) and setting the
            // divide flag.
            auto& v = dynamic_cast<clsObjVector&>(*layer->Object(2)->Object());
            v.blFreeTrans(true);
            v.FreeTransPoint(0, {5, 0});
            v.blDivide(true);
        }
        EXPECT_EQ(layer->DepthCnt(c.check), c.depths);
    }
    // Clears the static hook so the lambda does not reach later tests.
    clsLayer::SetShapeCounter(nullptr);
}

TEST(LayerTimeline, HitTests) {
    // The selected key frame 3-4 covers x 16..31: 8 pixels per frame, counted from frame 1.
    auto layer = spriteLayer({{1, 2}, {3, 4}});
    layer->SelectIndex(2);
    layer->Top(100);
    layer->Bottom(117);
    layer->FrameWidth(8);
    layer->FirstFrame(1);
    struct Case {
        std::int32_t x;
        std::int32_t mode;
    };
    // Mode 1 is the start edge, x 13..15, just left of 16. Mode 2 is the body, up to 30. Mode 3 is
    // the end edge, from 31 (frame 4's last pixel) to 33. x 12 and x 34 hit nothing. EditMode
    // keeps the last result.
    for (const Case c : {Case{12, 0}, Case{13, 1}, Case{15, 1}, Case{16, 2}, Case{30, 2},
                         Case{31, 3}, Case{33, 3}, Case{34, 0}}) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(layer->CheckBoundsTimeLine(c.x, 105), c.mode);
        EXPECT_EQ(layer->EditMode(), c.mode);
    }
    // y 99 lies above Top 100, so nothing is hit.
    EXPECT_EQ(layer->CheckBoundsTimeLine(20, 99), 0);

    // For label, sound and action layers both edges count as body: 13 and 32 give 2 like the
    // middle, and 40 past the key frame gives 0. These layers keep the default selection, key
    // frame 1.
    for (std::int32_t type : {SymbolType::FrameLabel, SymbolType::Sound, SymbolType::FrameAction})
        for (const Case c : {Case{13, 2}, Case{20, 2}, Case{32, 2}, Case{40, 0}}) {
            auto other = layerOf(type, 1);
            addFrames(*other, {{3, 4}});
            other->Top(0);
            other->Bottom(17);
            other->FrameWidth(8);
            other->FirstFrame(1);
            EXPECT_EQ(other->CheckBoundsTimeLine(c.x, 5), c.mode);
        }

    // Rows from Top 100 to Bottom 117 split into bands. 100..103 is band 1, band 2 starts at 104,
    // 115 is band 4, and 116..117 is band 5. 99 and 118 fall outside.
    for (auto [y, band] :
         {std::pair{99, 0}, std::pair{100, 1}, std::pair{103, 1}, std::pair{104, 2},
          std::pair{115, 4}, std::pair{116, 5}, std::pair{117, 5}, std::pair{118, 0}})
        EXPECT_EQ(layer->CheckRow(y), band) << y;
    layer->SetInVisible();
    EXPECT_EQ(layer->CheckRow(-1), 0);

    auto frames = spriteLayer({{1, 2}, {3, 4}});
    frames->FrameWidth(8);
    frames->FirstFrame(1);
    // x 0 is frame 1, and x 17 is frame 3 (17 / 8 = 2, plus FirstFrame 1).
    EXPECT_EQ(frames->CheckFrame(0), 1);
    EXPECT_EQ(frames->CheckFrame(17), 3);
    // x 17 hits frame 3, the start of key frame 2. x 8 is frame 2, inside key frame 1 but not its
    // start, and gives 0.
    EXPECT_EQ(frames->GetCursorObjIndex(17), 2);
    EXPECT_EQ(frames->GetCursorObjIndex(8), 0);
    // A negative FirstFrame still answers no lower than frame 1. A layer never given a width or
    // first frame also answers frame 1.
    frames->FirstFrame(-5);
    EXPECT_EQ(frames->CheckFrame(0), 1);
    clsLayer undrawn;
    EXPECT_EQ(undrawn.CheckFrame(40), 1);
}

TEST(LayerTimeline, LayerTableHitTest) {
    struct Case {
        std::int32_t type;
        std::int32_t x, y;
        std::int32_t area;
    };
    // With ColumnsX 100, x 100..115 gives area 2 and x 116 gives 7. x 20, left of the columns,
    // gives 1, and y 30, below Bottom 17, gives 0. A folder's box at ExpandBoxX 20 answers 6 from
    // (20, 3) to (32, 15), and 1 just outside it at x 33 or y 2. A background layer answers 0 even
    // at x 200.
    const Case cases[] = {
        {SymbolType::Background, 200, 5, 0}, {SymbolType::Sprite, 100, 5, 2},
        {SymbolType::Sprite, 115, 5, 2},     {SymbolType::Sprite, 116, 5, 7},
        {SymbolType::Sprite, 20, 5, 1},      {SymbolType::Sprite, 20, 30, 0},
        {SymbolType::LayerFolder, 20, 3, 6}, {SymbolType::LayerFolder, 32, 15, 6},
        {SymbolType::LayerFolder, 33, 5, 1}, {SymbolType::LayerFolder, 20, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.x << "," << c.y);
        auto layer = layerOf(c.type, 1);
        layer->Top(0);
        layer->Bottom(17);
        layer->ColumnsX(100);
        layer->ExpandBoxX(20);
        EXPECT_EQ(layer->CheckBoundsDataTbl(c.x, c.y), c.area);
    }
}

TEST(LayerTimeline, Drag) {
    struct Case {
        const char* name;
        std::initializer_list<Frames> frames;
        std::int32_t selected;
        std::int32_t mode;
        std::int32_t dx; // pixels, FrameWidth 8
        std::int32_t start, end;
    };
    // Each dx is divided by 8 and rounded to even: -4 is -0.5 and moves nothing, -12 is -1.5 and
    // moves 2, and 20 is 2.5 and moves 2. Moves clamp at frame 1, before the next key frame (3-4
    // by +5 stops at 6-7 since 8 is taken) and after the previous end (8 by -5 stops at 5). Edge
    // drags never pass each other. Tweened key frames ignore body and end-edge drags. 20 is the
    // last frame that a held last key frame stretches to.
    const Case cases[] = {
        {"body left past frame 1", {{3, 4}, {8, 8}}, 1, 2, -40, 1, 2},
        {"body half a frame rounds to even", {{3, 4}, {8, 8}}, 1, 2, -4, 3, 4},
        {"body one and a half frames", {{3, 4}, {8, 8}}, 1, 2, -12, 1, 2},
        {"body right stops before next", {{3, 4}, {8, 8}}, 1, 2, 40, 6, 7},
        {"body right, last key frame", {{3, 4}, {8, 8}}, 2, 2, 20, 10, 10},
        {"body left stops after previous", {{3, 4}, {8, 8}}, 2, 2, -40, 5, 5},
        {"tweened middle body does nothing", {{1, 2}, {3, 7, true}, {8, 8}}, 2, 2, 16, 3, 7},
        {"held last stretches to the end", {{1, 2}, {3, 4, false, true}}, 2, 2, 8, 4, 20},
        {"end edge right stops before next", {{3, 4}, {8, 8}}, 1, 3, 80, 3, 7},
        {"end edge left stops at start", {{3, 4}, {8, 8}}, 1, 3, -80, 3, 3},
        {"end edge of tweened does nothing", {{3, 4, true}, {8, 8}}, 1, 3, 8, 3, 4},
        {"start edge right stops at end", {{3, 4}, {8, 8}}, 1, 1, 80, 4, 4},
        {"start edge left past tweened previous", {{1, 2, true}, {3, 4}}, 2, 1, -40, 2, 4},
        {"no part hit", {{3, 4}, {8, 8}}, 1, 0, 40, 3, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto layer = spriteLayer(c.frames);
        layer->FrameWidth(8);
        layer->SelectIndex(c.selected);
        layer->EditMode(c.mode);
        const auto s = layer->SelectObject();
        // Records the press at x 100 with the key frame's current frames. Later moves measure dx
        // from this point.
        layer->SetMouseEditData(100, s->StartFrame(), s->endFrame());
        std::int32_t start = s->StartFrame();
        std::int32_t end = s->endFrame();
        // MouseEditMove reports the new frames only through start and end.
        layer->MouseEditMove(100 + c.dx, start, end, 20);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
        std::int32_t upStart = s->StartFrame();
        std::int32_t upEnd = s->endFrame();
        // changed compares the expected frames with what the key frame holds before MouseEditUp.
        // So MouseEditUp must return true exactly when it still has something to move.
        const bool changed = c.start != s->StartFrame() || c.end != s->endFrame();
        EXPECT_EQ(layer->MouseEditUp(100 + c.dx, upStart, upEnd, 20), changed);
        EXPECT_EQ(s->StartFrame(), c.start);
        EXPECT_EQ(s->endFrame(), c.end);
    }

    // On a label layer an end-edge drag of 2 frames leaves 3-3, while a body drag of the same 16
    // pixels moves the label to 5-5.
    auto label = layerOf(SymbolType::FrameLabel, 1);
    addFrames(*label, {{3, 3}});
    label->FrameWidth(8);
    label->EditMode(3);
    label->SetMouseEditData(0, 3, 3);
    std::int32_t start = 3, end = 3;
    label->MouseEditMove(16, start, end, 20);
    EXPECT_EQ(std::pair(start, end), std::pair(3, 3));
    label->EditMode(2);
    label->MouseEditMove(16, start, end, 20);
    EXPECT_EQ(std::pair(start, end), std::pair(5, 5));
}
