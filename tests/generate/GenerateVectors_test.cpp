// Vector symbols in generated movies: their embedded bitmaps, the three definition slots, divided
// morphs, the morph check and free-transformed copies.
#include "GenerationFixture.h"
#include "generate/mdlSWFAuthoringDefine.h"
#include "generate/mdlSWFAuthoringVector.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "model/elements/clsObjVector.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyText.h"
#include "swf/clsSWFAdmin.h"
#include "tests/support/VectorSquares.h"

#include <algorithm>
#include <map>
#include <set>

using namespace modelproject;

namespace {

bool isShape(int code) {
    return code == 2 || code == 22 || code == 32 || code == 83;
}
bool isMorph(int code) {
    return code == 46 || code == 84;
}
bool isBitmap(int code) {
    return code == 20 || code == 21 || code == 35 || code == 36;
}

// A drawing read from a movie of the vector fixtures (one checker bitmap, bitmap-filled shapes).
Symbol MovieVector(ProjectContent& project) {
    clsVector loader;
    EXPECT_TRUE(loader.LoadFromFile(QStringLiteral(QUILLO_FIXTURES_DIR "/vector/shapes_fws.swf")));
    return VectorOf(project, loader.inVector(), loader.Width(), loader.height());
}

// The definitions of the movie: code and ID, in file order.
std::vector<std::pair<int, int>> Definitions(const movietags::Movie& movie) {
    std::vector<std::pair<int, int>> out;
    for (const auto& tag : movie.tags)
        if (const auto id = movietags::DefinedID(tag))
            out.emplace_back(tag.code, *id);
    return out;
}

int Count(const std::vector<std::pair<int, int>>& defs, bool (*kind)(int)) {
    int n = 0;
    for (const auto& d : defs)
        n += kind(d.first) ? 1 : 0;
    return n;
}

} // namespace

// The bitmaps of a drawing (two here: the fixture's and a copy) are defined in frame 1 with IDs
// n + 1 and n + 2 even when the shape goes to a later frame, with ID n + 3.
TEST_F(GenerationTest, VectorBitmapsGoToFrameOneBeforeTheirShape) {
    const auto vector = MovieVector(project);
    const auto& bitmaps = *PropertyOf<clsPropertyVector>(vector).inVector()->colBitmap();
    ASSERT_EQ(bitmaps.Count(), 1);
    auto copy = std::make_shared<clsVectorBitmap>(*bitmaps.Item(1));
    PropertyOf<clsPropertyVector>(vector).inVector()->colBitmap()->Add(copy);
    auto sprite = Sprite(project, QStringLiteral("clip"));
    AddKey(AddLayer(LayersOf(sprite), vector), 1, 1);
    AddKey(AddLayer(layers(), Bitmap(project, Color(0, 0, 255), 4, 4)), 1, 2);
    AddKey(AddLayer(layers(), sprite), 2, 1);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    const int n = bitmaps.Item(1)->ID() - 1;
    EXPECT_EQ(copy->ID(), n + 2);
    QStringList drawing; // "frame:code:id" of the drawing's tags
    for (const auto& tag : movie.tags) {
        const int id = movietags::DefinedID(tag).value_or(0);
        if (id > n && id <= n + 3)
            drawing << QStringLiteral("%1:%2:%3").arg(tag.frame).arg(tag.code).arg(id);
    }
    const int code = bitmaps.Item(1)->TagNum();
    ASSERT_EQ(drawing.size(), 3) << drawing.join(QLatin1Char(' ')).toStdString();
    EXPECT_EQ(drawing[0], QStringLiteral("1:%1:%2").arg(code).arg(n + 1));
    EXPECT_EQ(drawing[1], QStringLiteral("1:%1:%2").arg(code).arg(n + 2));
    EXPECT_TRUE(drawing[2].startsWith(QStringLiteral("2:")));
    EXPECT_TRUE(isShape(drawing[2].section(QLatin1Char(':'), 1, 1).toInt()));
    EXPECT_TRUE(drawing[2].endsWith(QStringLiteral(":%1").arg(n + 3)));
}

// The same drawing on a normal and on a mask layer is defined twice (slots 0 and 1); the bitmap
// both share is defined once, so no ID names two tags.
TEST_F(GenerationTest, SharedVectorBitmapIsDefinedOncePerMovie) {
    const auto vector = MovieVector(project);
    AddKey(AddLayer(layers(), vector), 1, 1);
    auto mask = AddLayer(layers(), vector);
    mask->ClippingDepth(1);
    AddKey(mask, 1, 1);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    const auto defs = Definitions(movie);
    EXPECT_EQ(Count(defs, isBitmap), 1);
    EXPECT_EQ(Count(defs, isShape), 2);
    std::set<int> ids;
    for (const auto& d : defs)
        EXPECT_TRUE(ids.insert(d.second).second) << "ID " << d.second << " on two tags";
}

// The three slots of a morphing vector divided into three sub-shapes.
TEST_F(GenerationTest, VectorSlotsChooseStillOrMorphShapes) {
    struct Case {
        const char* use;
        int shapes, morphs;
    };
    for (const Case c :
         {Case{"layer", 0, 3}, Case{"mask", 0, 1}, Case{"button", 1, 0}, Case{"plain", 1, 0}}) {
        SCOPED_TRACE(c.use);
        project = ProjectContent();
        project.SWFVersion = 8;
        project.MainWidth = 200;
        project.MainHeight = 150;
        const auto start = Squares(project, 3, 200);
        const auto end = Squares(project, 3, 300);
        auto& p = PropertyOf<clsPropertyVector>(start);
        if (std::string(c.use) != "plain") {
            p.MorphSymbol(end);
            p.blDivide(true);
        }
        if (std::string(c.use) == "button") {
            AddKey(AddLayer(layers(), Button(project, start)), 1, 1);
        } else {
            auto layer = AddLayer(layers(), start);
            if (std::string(c.use) == "mask")
                layer->ClippingDepth(1);
            AddKey(layer, 1, 1);
        }
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        const auto defs = Definitions(movie);
        EXPECT_EQ(Count(defs, isShape), c.shapes);
        EXPECT_EQ(Count(defs, isMorph), c.morphs);
        std::vector<int> morphIDs;
        for (const auto& d : defs)
            if (isMorph(d.first))
                morphIDs.push_back(d.second);
        for (size_t i = 1; i < morphIDs.size(); ++i)
            EXPECT_EQ(morphIDs[i], morphIDs[i - 1] + 1);
    }
}

// A target the drawing cannot morph into is told with both IDs; the start drawing is defined as
// a still shape and generation goes on.
TEST_F(GenerationTest, FailedMorphCheckFallsBackToStillShape) {
    const auto start = Squares(project, 3, 200);
    const auto end = Squares(project, 2, 200);
    auto& p = PropertyOf<clsPropertyVector>(start);
    p.MorphSymbol(end);
    p.blDivide(true);
    AddKey(AddLayer(layers(), start), 1, 1);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text,
              QStringLiteral("モーフィングできませんでした。[ID：1→ID：2]"));
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("モーフィング正当性チェック"));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Critical);
    const auto defs = Definitions(movie);
    EXPECT_EQ(Count(defs, isShape), 1);
    EXPECT_EQ(Count(defs, isMorph), 0);
    // The layer places that one shape, not a span of three ending with it.
    const auto places = movietags::Places(movie);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].id.value_or(0), defs.back().second);
}

// Free-transformed copies: one still shape without a second element, morph shapes between two,
// divided only off a mask layer; they reuse the bitmaps already defined.
TEST_F(GenerationTest, FreeTransformedVectorCopies) {
    const auto squares = Squares(project, 3, 200);
    const auto& p = PropertyOf<clsPropertyVector>(squares);
    clsObjVector a, b;
    a.blFreeTrans(true);
    a.blDivide(true);
    a.FreeTransPoint(0, POINT{0, 0});
    a.FreeTransPoint(1, POINT{1200, 100});
    a.FreeTransPoint(2, POINT{1200, 500});
    a.FreeTransPoint(3, POINT{0, 400});
    b.blFreeTrans(true);
    b.FreeTransPoint(0, POINT{100, 0});
    b.FreeTransPoint(1, POINT{1000, 0});
    b.FreeTransPoint(2, POINT{1000, 400});
    b.FreeTransPoint(3, POINT{100, 400});
    struct Case {
        const clsObjVector* other;
        std::int32_t countIn, countOut, first;
    };
    clsSWFAdmin swf;
    swf.FrameCount(2);
    std::int32_t last = 0;
    for (const Case c : {Case{nullptr, 0, 1, 1}, Case{&b, 0, 3, 2}, Case{&b, 1, 1, 5}}) {
        std::int32_t count = c.countIn;
        EXPECT_EQ(mdlSWFAuthoring::DefineFreeTransVector(swf, p, a, c.other, 3, count), c.first);
        EXPECT_EQ(count, c.countOut);
        last = swf.DefineID();
    }
    EXPECT_EQ(last, 5);

    // A morph into a drawing of other sub-shapes fails its check: one still shape.
    const auto other = Squares(project, 2, 200);
    PropertyOf<clsPropertyVector>(squares).MorphSymbol(other);
    std::int32_t failed = 0;
    b.blFreeTrans(false);
    EXPECT_EQ(mdlSWFAuthoring::DefineFreeTransVector(swf, p, a, &b, 3, failed), 6);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(prompt.messages.size(), 1u);

    // A drawing with a bitmap: its copy names the bitmap defined for the symbol.
    const auto withBitmap = MovieVector(project);
    clsSWFAdmin movie;
    const std::int32_t id = mdlSWFAuthoring::GetSymbolDefineID(movie, nullptr, *withBitmap, 1);
    std::int32_t count = 0;
    a.blDivide(false);
    const std::int32_t copy = mdlSWFAuthoring::DefineFreeTransVector(
        movie, PropertyOf<clsPropertyVector>(withBitmap), a, nullptr, 1, count);
    EXPECT_EQ(copy, id + 1);
    EXPECT_EQ(movie.colDefineObj()->Count(), copy);
    const auto& bitmap = PropertyOf<clsPropertyVector>(withBitmap).inVector()->colBitmap()->Item(1);
    EXPECT_EQ(bitmap->ID(), 1);
    EXPECT_EQ(movie.DefineObj(1), bitmap);
}

// A divided morph tween: each sub-shape at its own depth, from ratio 0 to the end of the morph.
TEST_F(GenerationTest, DividedMorphTweenPlacesEachSubShape) {
    const auto start = Squares(project, 3, 200);
    const auto end = Squares(project, 3, 300);
    auto& p = PropertyOf<clsPropertyVector>(start);
    p.MorphSymbol(end);
    p.blDivide(true);
    auto layer = AddLayer(layers(), start);
    AddKey(layer, 1, 3, true);
    AddKey(layer, 4, 1);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    QStringList seen;
    for (const auto& place : movietags::Places(movie))
        seen << QStringLiteral("%1:%2:%3:%4")
                    .arg(place.frame)
                    .arg(place.depth)
                    .arg(place.id.value_or(0))
                    .arg(place.ratio.value_or(-1));
    const auto defs = Definitions(movie);
    ASSERT_EQ(Count(defs, isMorph), 3);
    const int first = defs.front().second;
    ASSERT_GE(seen.size(), 6);
    // Frame 1: three new placements of consecutive shapes at consecutive depths, ratio 0.
    QStringList frame1, frame4;
    for (const auto& s : seen) {
        if (s.startsWith(QStringLiteral("1:")))
            frame1 << s;
        if (s.startsWith(QStringLiteral("4:")))
            frame4 << s;
    }
    ASSERT_EQ(frame1.size(), 3);
    ASSERT_EQ(frame4.size(), 3);
    std::set<int> depths;
    for (int i = 0; i < 3; ++i) {
        const auto f = frame1[i].split(':');
        EXPECT_EQ(f[2].toInt(), first + i) << frame1.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(f[3].toInt(), 0);
        depths.insert(f[1].toInt());
        EXPECT_EQ(frame4[i].split(':')[3].toInt(), 65535)
            << frame4.join(QLatin1Char(' ')).toStdString();
    }
    EXPECT_EQ(depths.size(), 3u);
}

// A free-transformed key frame shows a shape of its own, defined in frame 1 for a key frame
// starting there; the library drawing is not used.
TEST_F(GenerationTest, FreeTransformedKeyFrameShowsItsOwnShape) {
    const auto square = Squares(project, 1, 200);
    auto layer = AddLayer(layers(), square);
    auto key = AddKey(layer, 1, 2);
    auto* v = dynamic_cast<clsObjVector*>(key->Object().get());
    ASSERT_NE(v, nullptr);
    v->blFreeTrans(true);
    v->FreeTransPoint(0, POINT{0, 0});
    v->FreeTransPoint(1, POINT{400, 100});
    v->FreeTransPoint(2, POINT{400, 300});
    v->FreeTransPoint(3, POINT{0, 400});
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    const auto places = movietags::Places(movie);
    ASSERT_EQ(places.size(), 1u);
    std::optional<int> shapeFrame;
    for (const auto& tag : movie.tags)
        if (isShape(tag.code) && movietags::DefinedID(tag) == places[0].id)
            shapeFrame = tag.frame;
    ASSERT_TRUE(shapeFrame);
    EXPECT_EQ(*shapeFrame, 1);
    const auto defs = Definitions(movie);
    EXPECT_EQ(Count(defs, isShape), 1);
}

// A button whose up state is a vector gets a rectangle of the up state's size as hit area.
TEST_F(GenerationTest, AutomaticHitAreaOfVectorButton) {
    const auto up = Squares(project, 1, 200);
    auto button = Button(project, up);
    auto& b = PropertyOf<clsPropertyButton>(button);
    b.blAutoHitTest(true);
    AddKey(AddLayer(layers(), button), 1, 1);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    ASSERT_NE(b.HitTestID(), 0);
    EXPECT_NE(b.HitTestID(), b.UpID());
    bool defined = false;
    for (const auto& d : Definitions(movie))
        defined = defined || (isShape(d.first) && d.second == b.HitTestID());
    EXPECT_TRUE(defined);
}

// A divided morph tween whose key frames are free-transformed: on a normal layer a morph shape
// per sub-shape, each placed; on a mask layer one morph shape in one piece, placed with the clip
// depth over the layer it masks.
TEST_F(GenerationTest, FreeTransformedMorphTweenOnNormalAndMaskLayers) {
    for (const bool mask : {false, true}) {
        SCOPED_TRACE(mask ? "mask" : "normal");
        project = ProjectContent();
        project.SWFVersion = 8;
        project.MainWidth = 200;
        project.MainHeight = 150;
        const auto start = Squares(project, 3, 200);
        auto& p = PropertyOf<clsPropertyVector>(start);
        p.MorphSymbol(Squares(project, 3, 300));
        p.blDivide(true);
        // A mask layer masks the layer above it in the table.
        AddKey(AddLayer(layers(), Bitmap(project, Color(0, 0, 255), 40, 40)), 1, 4);
        auto layer = AddLayer(layers(), start);
        if (mask)
            layer->ClippingDepth(1);
        for (const auto& key : {AddKey(layer, 1, 3, true), AddKey(layer, 4, 1)}) {
            auto& v = dynamic_cast<clsObjVector&>(*key->Object());
            v.blFreeTrans(true);
            v.FreeTransPoint(0, POINT{0, 0});
            v.FreeTransPoint(1, POINT{1600, 200});
            v.FreeTransPoint(2, POINT{1600, 600});
            v.FreeTransPoint(3, POINT{0, 400});
        }
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        EXPECT_TRUE(prompt.messages.empty());
        const auto defs = Definitions(movie);
        const int morphs = Count(defs, isMorph);
        EXPECT_EQ(morphs, mask ? 1 : 3);
        std::vector<int> morphIDs;
        for (const auto& d : defs)
            if (isMorph(d.first))
                morphIDs.push_back(d.second);
        std::vector<movietags::Place> first; // the morphs placed in frame 1
        for (const auto& place : movietags::Places(movie))
            if (place.frame == 1 && place.id &&
                std::find(morphIDs.begin(), morphIDs.end(), *place.id) != morphIDs.end())
                first.push_back(place);
        ASSERT_EQ(first.size(), static_cast<size_t>(morphs));
        for (size_t k = 0; k < first.size(); ++k) {
            EXPECT_EQ(*first[k].id, morphIDs[k]);
            EXPECT_EQ(first[k].ratio.value_or(-1), 0);
            EXPECT_EQ(first[k].clipDepth.has_value(), mask);
        }
        if (mask) { // the clip reaches the masked bitmap's depth
            std::optional<int> bitmapDepth;
            for (const auto& place : movietags::Places(movie))
                if (place.id &&
                    std::find(morphIDs.begin(), morphIDs.end(), *place.id) == morphIDs.end())
                    bitmapDepth = place.depth;
            ASSERT_TRUE(bitmapDepth);
            EXPECT_GT(*bitmapDepth, first[0].depth);
            EXPECT_GE(first[0].clipDepth.value_or(0), *bitmapDepth);
        }
    }
}

// A divided morph takes one depth per sub-shape. Layers in table order: a bitmap, a morphing
// vector divided into three sub-shapes, a text.
TEST_F(GenerationTest, DividedMorphTakesADepthSpan) {
    const struct {
        bool topToBottom;
        int bitmap, vector, text; // the vector's first (lowest) depth
    } cases[] = {{true, 16383, 16380, 16379}, {false, 261, 258, 257}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.topToBottom);
        project = ProjectContent();
        project.SWFVersion = 8;
        mdlMain::SaveFlgTopToBottom(c.topToBottom);
        const auto bitmap = Bitmap(project, Color(0, 0, 255), 4, 4);
        const auto vector = Squares(project, 3, 200);
        auto& p = PropertyOf<clsPropertyVector>(vector);
        p.MorphSymbol(Squares(project, 3, 300));
        p.blDivide(true);
        auto text = NewSymbol(SymbolType::Text, &project);
        auto& t = PropertyOf<clsPropertyText>(text);
        t.FontName(QStringLiteral("IPAGothic"));
        t.FontSize(12);
        t.InitialText(QStringLiteral("t"));
        AddKey(AddLayer(layers(), bitmap), 1, 1);
        AddKey(AddLayer(layers(), vector), 1, 1);
        AddKey(AddLayer(layers(), text), 1, 1);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        std::map<int, int> codeOf; // by ID
        for (const auto& [code, id] : Definitions(movie))
            codeOf[id] = code;
        std::vector<int> morphDepths;
        std::optional<int> bitmapDepth, textDepth;
        for (const auto& place : movietags::Places(movie)) {
            const int code = codeOf[place.id.value_or(0)];
            if (isMorph(code))
                morphDepths.push_back(place.depth);
            else if (isShape(code))
                bitmapDepth = place.depth;
            else if (code == 33)
                textDepth = place.depth;
        }
        std::sort(morphDepths.begin(), morphDepths.end());
        EXPECT_EQ(morphDepths, (std::vector<int>{c.vector, c.vector + 1, c.vector + 2}));
        EXPECT_EQ(bitmapDepth, c.bitmap);
        EXPECT_EQ(textDepth, c.text);
    }
    mdlMain::SaveFlgTopToBottom(true);
}

namespace {

// A free-transformed key frame of three frames tweened into a plain one of three, both at
// (50, 50) on the stage; after a plain key frame at frames 1-2 when `lead`, else from frame 1. On
// a mask layer over a bitmap when asked. In the main timeline, or in `into`.
void FreeTransformedTweenIntoPlainKey(ProjectContent& project, bool mask, bool lead,
                                      LayerCollection* into = nullptr) {
    auto& layers = into ? *into : *project.colMainLayer;
    if (mask) // a mask layer masks the layer above it in the table
        AddKey(AddLayer(layers, Bitmap(project, Color(0, 0, 255), 40, 40)), 1, 8);
    auto layer = AddLayer(layers, Squares(project, 1, 200));
    if (mask)
        layer->ClippingDepth(1);
    const std::int32_t start = lead ? 3 : 1;
    std::vector<Key> keys;
    if (lead)
        keys.push_back(AddKey(layer, 1, 2));
    keys.push_back(AddKey(layer, start, 3, true));
    keys.push_back(AddKey(layer, start + 3, 3));
    auto& v = dynamic_cast<clsObjVector&>(*keys[lead ? 1 : 0]->Object());
    v.blFreeTrans(true);
    v.FreeTransPoint(0, POINT{0, 0});
    v.FreeTransPoint(1, POINT{400, 100});
    v.FreeTransPoint(2, POINT{400, 300});
    v.FreeTransPoint(3, POINT{0, 400});
    for (const auto& key : keys)
        ElementOf(key).Point(PointF{50, 50});
}

} // namespace

// After a free-transformed tween the plain key frame is placed with its own matrix at (50, 50),
// not at the stage's corner.
TEST_F(GenerationTest, PlainKeyAfterFreeTransformedTweenKeepsItsMatrix) {
    FreeTransformedTweenIntoPlainKey(project, false, false);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    std::optional<movietags::Place> frame4;
    for (const auto& place : movietags::Places(movie))
        if (place.frame == 4)
            frame4 = place;
    ASSERT_TRUE(frame4);
    EXPECT_TRUE(frame4->hasMatrix);
    EXPECT_EQ(frame4->translateX, 1000);
    EXPECT_EQ(frame4->translateY, 1000);
}

// Every character a mask layer places, a free-transformed one made in place of a move included,
// carries the clip depth over the masked bitmap.
TEST_F(GenerationTest, MaskKeysBecomingNewCharactersKeepTheirClipDepth) {
    FreeTransformedTweenIntoPlainKey(project, true, true);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    std::optional<int> bitmapDepth;
    for (const auto& place : movietags::Places(movie))
        if (place.id && place.frame == 1 && !place.clipDepth)
            bitmapDepth = place.depth;
    ASSERT_TRUE(bitmapDepth);
    std::set<int> frames;
    for (const auto& place : movietags::Places(movie)) {
        if (!place.id || place.depth == *bitmapDepth)
            continue;
        SCOPED_TRACE(place.frame);
        frames.insert(place.frame);
        EXPECT_GE(place.clipDepth.value_or(0), *bitmapDepth);
    }
    EXPECT_TRUE(frames.count(3)) << "the free-transformed key frame is a new character";
}

// Free-transformed key frames and the tweens out of them inside a sprite: the shapes made for
// them while the sprite's timeline is written are defined ahead of the sprite, in its frame,
// and the sprite's body holds only its timeline.
TEST_F(GenerationTest, FreeTransformedShapesInASpriteAreDefinedBeforeTheSprite) {
    for (const bool mask : {false, true}) {
        SCOPED_TRACE(mask ? "mask layer" : "normal layer");
        project = ProjectContent{};
        project.SWFVersion = 8;
        auto clip = Sprite(project, QStringLiteral("clip"));
        FreeTransformedTweenIntoPlainKey(project, mask, mask, &LayersOf(clip));
        AddKey(AddLayer(layers(), clip), 2, 6);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        EXPECT_EQ(movietags::SpriteBodyFaults(movie), QStringList{});
        const int clipID = clip->DefineID();
        const auto body = movietags::Sprite(movie, clipID);
        ASSERT_TRUE(body.ok);
        std::set<int> placed;
        for (const auto& place : movietags::Places(body))
            if (place.id)
                placed.insert(*place.id);
        // The morph made for the free-transformed tween; after the lead-in on the mask layer
        // also the library drawing and the masked bitmap.
        EXPECT_EQ(placed.size(), mask ? 3u : 1u);
        int morphs = 0;
        for (const auto& tag : movie.tags) {
            const auto id = movietags::DefinedID(tag);
            if (id && placed.count(*id)) {
                SCOPED_TRACE(*id);
                EXPECT_EQ(tag.frame, 2); // the sprite's frame
                EXPECT_LT(*id, clipID);
                morphs += isMorph(tag.code) ? 1 : 0;
            }
        }
        EXPECT_EQ(morphs, 1);
    }
}
