/*
 * Tests sprite definitions made by clsSWFAdmin::GetNewSprite and GetNewSpriteEdit. The timeline
 * pass is replaced by FakeTimeline, which installs itself through TimelineWriterBridge and runs a
 * callback from the test. Each test builds a sprite source from layers with key frames. Its
 * callback adds definitions, placements or init actions to the child movie, and the test then
 * checks frame counts, ID numbering, where definitions end up and the written bytes. The bridge is
 * static state, so the FakeTimeline must outlive every sprite call in its test.
 */
#include "SWFTestSupport.h"
#include "core/vb/VbError.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Stands in for the timeline pass of SWF generation while it lives.
class FakeTimeline : public TimelineWriter {
public:
    using Pass = std::function<void(clsSWFAdmin& swf, clsSWFAdmin& definer, POINT& origin)>;
    // Installs itself at once, so any sprite made while this object lives runs the given callback
    // instead of writing layers.
    explicit FakeTimeline(Pass pass) : pass_(std::move(pass)) {
        TimelineWriterBridge::Install(this);
    }
    // Uninstalls on destruction. Copying is deleted so that a copy's destructor cannot clear the
    // bridge while the original still lives.
    ~FakeTimeline() override { TimelineWriterBridge::Install(nullptr); }
    FakeTimeline(const FakeTimeline&) = delete;
    FakeTimeline& operator=(const FakeTimeline&) = delete;

    // Counts passes and keeps the layer collection, so a test can check which layers the sprite
    // handed over.
    void WriteLayers(clsSWFAdmin& swf, const std::shared_ptr<LayerCollection>& layers,
                     clsSWFAdmin& definer, POINT& origin) override {
        ++layerPasses;
        lastLayers = layers;
        pass_(swf, definer, origin);
    }
    // Checks that an edit pass asks for frame 1 of layer 0 with layer bounds 1 and -1, then
    // returns no placement.
    std::shared_ptr<clsSWFTagPlaceObject>
    WriteEditFrame(clsSWFAdmin& swf, const std::shared_ptr<LayerCollection>&,
                   std::int32_t selectedLayer, std::int32_t frame, clsSWFAdmin& definer,
                   POINT& origin, vb::List<std::shared_ptr<clsSWFTagPlaceObject>>&,
                   std::int32_t firstLayer, std::int32_t lastLayer, QString&) override {
        ++editPasses;
        EXPECT_EQ(selectedLayer, 0);
        EXPECT_EQ(frame, 1);
        EXPECT_EQ(firstLayer, 1);
        EXPECT_EQ(lastLayer, -1);
        pass_(swf, definer, origin);
        return nullptr;
    }

    int layerPasses = 0;
    std::shared_ptr<LayerCollection> lastLayers;
    int editPasses = 0;

private:
    Pass pass_;
};

// Each pair is the last frame of a key frame and its visibility. Key frames run back to back from
// frame 1, so {{10, true}, {30, false}} covers frames 1 to 10 and 11 to 30. The visible argument
// is passed as the second argument to Visible to hide the whole layer.
std::shared_ptr<clsLayer> layerWithKeys(std::initializer_list<std::pair<int, bool>> keys,
                                        bool visible = true) {
    auto layer = std::make_shared<clsLayer>();
    std::int32_t start = 1;
    for (const auto& [end, keyVisible] : keys) {
        const std::int32_t i = layer->Add(start, nullptr);
        layer->Object(i)->endFrame(end);
        layer->Object(i)->blVisible(keyVisible);
        start = end + 1;
    }
    layer->Visible(true, visible);
    return layer;
}

// Every source gets the same 100 by 50 box and base point (10, 20), which the origin checks
// expect.
SWFSpriteSource spriteOf(std::initializer_list<std::shared_ptr<clsLayer>> layers) {
    SWFSpriteSource sprite;
    sprite.colLayer = std::make_shared<LayerCollection>();
    for (const auto& layer : layers)
        sprite.colLayer->Add(layer);
    sprite.Width = 100;
    sprite.height = 50;
    sprite.BasePoint = POINT{10, 20};
    return sprite;
}

// In the second case the first layer's last visible key frame ends at 10 and the second's at 25.
// The third layer is hidden, so its frame 40 is ignored, giving 25. No layers, or no visible key
// frame, still gives one frame.
TEST(clsSWFTagDefineSprite, FrameCountIsTheLastVisibleKeyFrameOfTheVisibleLayers) {
    FakeTimeline timeline([](clsSWFAdmin&, clsSWFAdmin&, POINT&) {});
    struct {
        const char* name;
        SWFSpriteSource sprite;
        std::int32_t frames;
    } const cases[] = {
        {"no layers", spriteOf({}), 1},
        {"the last visible key frame counts; hidden layers do not",
         spriteOf({layerWithKeys({{10, true}, {30, false}}), layerWithKeys({{5, true}, {25, true}}),
                   layerWithKeys({{40, true}}, false)}),
         25},
        {"a layer without a visible key frame", spriteOf({layerWithKeys({{12, false}})}), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsSWFAdmin swf;
        auto sprite = swf.GetNewSprite(c.sprite, swf);
        EXPECT_EQ(sprite->inSWF()->FrameCount(), c.frames);
    }
}

TEST(clsSWFTagDefineSprite, NumbersAfterItsOwnDefinitionsAndHandsOnInitActions) {
    SWFVersionScope version(7);
    POINT seenOrigin;
    std::int32_t definesInPass = 0;
    FakeTimeline timeline([&](clsSWFAdmin& child, clsSWFAdmin& definer, POINT& origin) {
        seenOrigin = origin;
        EXPECT_EQ(child.Ver(), 7);
        EXPECT_EQ(child.FrameRate(), 24.0f);
        // The child movie defines into the definer's own list, so IDs taken in the pass are shared
        // with the parent.
        EXPECT_EQ(child.colDefineObj(), definer.colDefineObj());
        for (std::int32_t i = 0; i < definesInPass; ++i) {
            definer.colDefineObj()->Add(std::make_shared<MarkerTag>(1));
            definer.DefineID(definer.DefineID() + 1);
        }
        // The child's ID counter is synced after the extra definitions so the sprite's ID is taken
        // after them.
        child.DefineID(definer.DefineID());
        auto own = std::make_shared<clsSWFTagDoAction>();
        auto other = std::make_shared<clsSWFTagDoAction>();
        other->SpriteID(3);
        child.AddInitAction(own, 2);
        // The first action has no sprite ID and the second names sprite 3.
        child.AddInitAction(other, 1);
    });
    for (const std::int32_t defines : {0, 2}) {
        definesInPass = defines;
        clsSWFAdmin swf;
        // The parent's Ver is 5 but the child reports 7, so the child follows the version scope
        // rather than the parent's Ver.
        swf.Ver(5);
        swf.FrameRate(24);
        for (int i = 0; i < 7; ++i)
            swf.colDefineObj()->Add(std::make_shared<MarkerTag>(1));
        swf.DefineID(7);
        auto sprite = swf.GetNewSprite(spriteOf({}), swf);
        // With 7 existing definitions and 2 more made in the pass, the sprite gets 8 + 2 = 10.
        EXPECT_EQ(sprite->ID(), 8 + defines);
        EXPECT_EQ(swf.DefineID(), 8 + defines);
        EXPECT_EQ(swf.DefineObj(sprite->ID()), sprite);
        EXPECT_EQ(seenOrigin, (POINT{10, 20}));
        ASSERT_EQ(swf.colInitAction().Count(), 2);
        // The init actions move to the parent in the order added, not sorted by order number. The
        // one with no sprite ID takes this sprite's ID.
        EXPECT_EQ(swf.colInitAction()(1)->SpriteID(), sprite->ID());
        EXPECT_EQ(swf.colInitAction()(1)->OrderNum(), 2);
        EXPECT_EQ(swf.colInitAction()(2)->SpriteID(), 3);
        // The sprite's own movie keeps none of the init actions.
        EXPECT_TRUE(sprite->inSWF()->colInitAction().IsEmpty());
    }
}

TEST(clsSWFTagDefineSprite, WritesItsFramesAndAnEndTag) {
    FakeTimeline timeline([](clsSWFAdmin& child, clsSWFAdmin&, POINT&) {
        auto place = std::make_shared<clsSWFTagPlaceObject>();
        place->Depth(1);
        place->Ratio(1);
        child.AddPlaceObj(1, place);
    });
    clsSWFAdmin swf;
    auto sprite = swf.GetNewSprite(spriteOf({layerWithKeys({{1, true}})}), swf);
    // 39 is the DefineSprite code.
    EXPECT_EQ(sprite->TagNum(), 39);
    EXPECT_EQ(Written(*sprite), "FF 09 0F 00 00 00 01 00 01 00 85 06 11 01 00 01 00 40 00 00 00");
    sprite->Ver(2);
    // At version 2 the sprite writes nothing.
    EXPECT_EQ(Written(*sprite), "");
}

// A sprite's body holds its timeline only: what its timeline defines (a sprite inside it, and what
// that one defines, included) goes into the frame the sprite is added to, ahead of it, in the
// order it was made; video frames and placements stay in the body, and a definition does not
// lengthen the sprite.
TEST(clsSWFTagDefineSprite, DefinitionsOfItsTimelineGoAheadOfIt) {
    int level = 0;
    FakeTimeline timeline([&](clsSWFAdmin& child, clsSWFAdmin& definer, POINT&) {
        if (level == 1) {
            child.AddTag(1, std::make_shared<MarkerTag>(0xB1, 60), true);  // DefineVideoStream
            child.AddTag(1, std::make_shared<MarkerTag>(0xB2, 34), false); // DefineButton2
            return;
        }
        child.AddTag(2, std::make_shared<MarkerTag>(0xA1, 2), true);  // DefineShape
        child.AddTag(1, std::make_shared<MarkerTag>(0xC1, 61), true); // VideoFrame
        // The level counter makes the nested GetNewSprite's pass take the first branch, so the
        // callback does not nest again.
        ++level;
        auto inner = child.GetNewSprite(spriteOf({}), definer);
        --level;
        child.AddTag(1, inner, true);
        child.AddTag(1, std::make_shared<MarkerTag>(0xC2, 26), false); // PlaceObject2
    });
    clsSWFAdmin swf;
    auto outer = swf.GetNewSprite(spriteOf({}), swf);
    // The inner sprite was made first and took ID 1.
    EXPECT_EQ(outer->ID(), 2);
    EXPECT_EQ(outer->inSWF()->FrameCount(), 1);
    ASSERT_TRUE(swf.AddTag(3, outer, true));
    const QString inner = QStringLiteral("FF 09 08 00 00 00 01 00 01 00 40 00 00 00");
    const QString body = QStringLiteral("FF 09 0A 00 00 00 02 00 01 00 C1 C2 40 00 00 00");
    EXPECT_EQ(Written(*swf.Frame(3)), QStringLiteral("A1 B1 B2 ") + inner + QLatin1Char(' ') +
                                          body + QStringLiteral(" 40 00"));
    // Added once, the sprite holds nothing more for another frame.
    swf.FrameCount(3);
    ASSERT_TRUE(swf.AddTag(1, outer, true));
    EXPECT_EQ(Written(*swf.Frame(1)), body + QStringLiteral(" 40 00"));
}

TEST(clsSWFTagDefineSprite, AnEditSpriteShowsItsFirstFrameWithoutInitActions) {
    bool place = false;
    FakeTimeline timeline([&](clsSWFAdmin& child, clsSWFAdmin&, POINT&) {
        child.AddInitAction(std::make_shared<clsSWFTagDoAction>(), 1);
        if (place)
            child.AddPlaceObj(1, std::make_shared<clsSWFTagPlaceObject>());
    });
    clsSWFAdmin swf;
    // The edit pass runs once. With no placement its frame is written empty.
    auto empty = swf.GetNewSpriteEdit(spriteOf({layerWithKeys({{30, true}})}), swf);
    EXPECT_EQ(timeline.editPasses, 1);
    EXPECT_EQ(Written(*empty), "FF 09 06 00 00 00 01 00 00 00 00 00");
    // An edit sprite hands on none of its init actions.
    EXPECT_TRUE(swf.colInitAction().IsEmpty());
    place = true;
    auto shown = swf.GetNewSpriteEdit(spriteOf({layerWithKeys({{30, true}})}), swf);
    // The first edit sprite took ID 1.
    EXPECT_EQ(shown->ID(), 2);
    EXPECT_EQ(shown->inSWF()->FrameCount(), 1);
}

TEST(clsSWFTagDefineSprite, ASpriteHoldingItselfStopsWithAnError) {
    FakeTimeline timeline([](clsSWFAdmin& child, clsSWFAdmin& definer, POINT&) {
        // Every pass makes another sprite, so generation would nest without end; GetNewSprite
        // raises error 28 instead.
        child.GetNewSprite(spriteOf({}), definer);
    });
    clsSWFAdmin swf;
    EXPECT_EQ(errorOf([&] { swf.GetNewSprite(spriteOf({}), swf); }), 28);
}

TEST(clsSWFTagDefineSprite, WrittenFromASpritePropertyObject) {
    std::vector<POINT> origins;
    FakeTimeline timeline([&](clsSWFAdmin& child, clsSWFAdmin&, POINT& origin) {
        origins.push_back(origin);
        auto place = std::make_shared<clsSWFTagPlaceObject>();
        place->Depth(1);
        place->Ratio(1);
        child.AddPlaceObj(1, place);
    });
    clsPropertySprite sprite;
    sprite.Width(100);
    sprite.height(50);
    sprite.BasePoint(POINT{10, 20});
    sprite.colLayer()->Add(layerWithKeys({{1, true}}));
    // This layer is hidden, so its key frame ending at 9 does not lengthen the sprite.
    sprite.colLayer()->Add(layerWithKeys({{9, true}}, false));
    clsSWFAdmin swf;
    auto tag = swf.GetNewSprite(sprite, swf);
    // The sprite's own layers, its base point as the origin and its box as the child's stage.
    EXPECT_EQ(timeline.lastLayers, sprite.colLayer());
    ASSERT_EQ(origins.size(), 1u);
    EXPECT_EQ(origins[0].x, 10);
    EXPECT_EQ(origins[0].y, 20);
    EXPECT_EQ(tag->inSWF()->FrameCount(), 1);
    // The bytes are the same as those written from a SWFSpriteSource with the same content.
    EXPECT_EQ(Written(*tag), "FF 09 0F 00 00 00 01 00 01 00 85 06 11 01 00 01 00 40 00 00 00");

    auto edit = swf.GetNewSpriteEdit(sprite, swf);
    EXPECT_EQ(timeline.editPasses, 1);
    EXPECT_EQ(edit->ID(), 2);
    ASSERT_EQ(origins.size(), 2u);
    // The edit pass also gets the base point as its origin.
    EXPECT_EQ(origins[1].x, 10);
}

} // namespace
