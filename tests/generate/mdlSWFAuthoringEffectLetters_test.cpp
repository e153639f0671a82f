#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/clsEffectData.h"
#include "model/effects/clsEffectElement.h"
#include "model/effects/clsEffectParam.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/timeline/clsObjFrameAction.h"
#include "tests/generate/EffectTemplateSamples.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

using namespace mdlSWFAuthoring;

namespace {

using Order = std::vector<std::int32_t>;

TEST(EffectLetterOrder, EveryOrderForSeveralLetterCounts) {
    struct Case {
        std::int32_t type;
        std::int32_t n;
        Order order;
    };
    const Case cases[] = {
        {clsEffectElement::FromLeft, 1, {0}},
        {clsEffectElement::FromLeft, 5, {0, 1, 2, 3, 4}},
        {clsEffectElement::FromRight, 4, {3, 2, 1, 0}},
        {clsEffectElement::FromRight, 5, {4, 3, 2, 1, 0}},
        {clsEffectElement::FromCenter, 1, {0}},
        {clsEffectElement::FromCenter, 2, {1, 0}},
        {clsEffectElement::FromCenter, 3, {2, 0, 1}},
        {clsEffectElement::FromCenter, 4, {3, 1, 0, 2}},
        {clsEffectElement::FromCenter, 5, {4, 2, 0, 1, 3}},
        {clsEffectElement::FromCenter, 6, {5, 3, 1, 0, 2, 4}},
        {clsEffectElement::FromEdges, 1, {0}},
        {clsEffectElement::FromEdges, 2, {1, 0}},
        {clsEffectElement::FromEdges, 3, {1, 2, 0}},
        {clsEffectElement::FromEdges, 4, {1, 3, 2, 0}},
        {clsEffectElement::FromEdges, 5, {1, 3, 4, 2, 0}},
        {clsEffectElement::FromEdges, 6, {1, 3, 5, 4, 2, 0}},
        {7, 5, {0, 0, 0, 0, 0}},
        {-1, 3, {0, 0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(EffectLetterOrder(c.type, c.n), c.order) << "type " << c.type << ", n " << c.n;
}

TEST(EffectLetterOrder, RandomOrderIsAPermutationOfTheLetters) {
    for (const std::int32_t n : {1, 2, 7, 40}) {
        Order order = EffectLetterOrder(clsEffectElement::RandomOrder, n);
        std::sort(order.begin(), order.end());
        Order expected(static_cast<std::size_t>(n));
        std::iota(expected.begin(), expected.end(), 0);
        EXPECT_EQ(order, expected) << n;
    }
}

struct KeySpec {
    std::int32_t start;
    std::int32_t count;
    bool tween = false;
    bool fixed = false;
};

std::shared_ptr<clsLayer> layerOf(const std::vector<KeySpec>& keys) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(TemplateBuilder::builtIn(SymbolType::Sprite));
    for (const KeySpec& k : keys) {
        TemplateBuilder::Key(*layer, k.start, k.count, 0, 0, k.tween);
        layer->Object(layer->ObjectCount())->blFixed(k.fixed);
    }
    return layer;
}

// Start and end frame of each key frame.
std::vector<std::pair<std::int32_t, std::int32_t>> spans(const clsLayer& layer) {
    std::vector<std::pair<std::int32_t, std::int32_t>> out;
    for (const auto& key : layer)
        out.emplace_back(key->StartFrame(), key->endFrame());
    return out;
}

TEST(RetimeEffectLayer, ScalesStartsAndLengthsAndDelays) {
    using Spans = std::vector<std::pair<std::int32_t, std::int32_t>>;
    struct Case {
        const char* name;
        std::vector<KeySpec> keys;
        std::int32_t T, F, off;
        Spans expected;
    };
    const Case cases[] = {
        {"stretched twice", {{1, 10}, {11, 10}}, 20, 40, 0, {{1, 20}, {21, 40}}},
        {"compressed to half", {{1, 10}, {11, 10}}, 20, 10, 0, {{1, 5}, {6, 10}}},
        {"delayed", {{1, 10}, {11, 10}}, 20, 10, 7, {{8, 12}, {13, 17}}},
        {"lengths taken up to a whole frame", {{1, 3}, {4, 4}}, 7, 3, 0, {{1, 1}, {2, 3}}},
        // A tween keeps its stored length and ends right before the next key frame.
        {"tween ends before the next", {{1, 9, true}, {10, 1}}, 10, 30, 0, {{1, 27}, {28, 30}}},
        {"held ends before the next",
         {{1, 2, false, true}, {10, 1}},
         10,
         20,
         0,
         {{1, 18}, {19, 20}}},
        // A plain key frame keeps its gap to the next.
        {"gap kept", {{1, 2}, {10, 1}}, 10, 20, 0, {{1, 4}, {19, 20}}},
        // Two key frames landing on one start: the later one stays.
        {"same start", {{1, 1}, {2, 1}, {3, 8}}, 10, 2, 0, {{1, 2}}},
        // After such a removal the key frame that stays is measured against the next one, so
        // it does not run into it.
        {"no overlap after a removal", {{1, 1}, {2, 10}, {12, 9}}, 20, 5, 0, {{1, 2}, {3, 5}}},
    };
    for (const Case& c : cases) {
        auto layer = layerOf(c.keys);
        RetimeEffectLayer(*layer, c.T, c.F, c.off);
        EXPECT_EQ(spans(*layer), c.expected) << c.name;
    }
}

// An in-memory template: `layers` effect layers of the given key frames over T frames, each
// running `script`.
std::shared_ptr<clsEffectData> templateOf(const std::vector<std::vector<KeySpec>>& layers,
                                          std::int32_t T, const QString& script = {}) {
    auto effect = std::make_shared<clsEffectData>();
    for (const auto& keys : layers) {
        auto layer = layerOf(keys);
        if (!script.isEmpty())
            setEventScript(*layer, script);
        effect->colLayer()->Add(layer);
    }
    effect->endFrame(T);
    return effect;
}

class EffectExpansionTest : public ::testing::Test {
protected:
    void expand(std::int32_t n, std::int32_t L) {
        x.effect = effect.get();
        x.settings = &settings;
        x.width = 40;
        x.height = 30;
        x.sprite = &sprite;
        for (std::int32_t k = 0; k < n; ++k) {
            letters.push_back(TemplateBuilder::builtIn(SymbolType::Sprite));
            x.letters.push_back({letters.back(), 10.0F * static_cast<float>(k), 5, 0});
        }
        if (settings.EffectType() == clsEffectElement::EffectLoop)
            BuildEffectLetters(x);
        else
            ExpandEffectInOut(x, L);
    }
    const clsPropertySprite::LayerCollection& list() const { return *sprite.colLayer(); }
    // Layers showing the letter (letter copies and hold layers) in list order.
    std::vector<std::shared_ptr<clsLayer>> of(std::int32_t letter) const {
        std::vector<std::shared_ptr<clsLayer>> out;
        for (const auto& layer : list())
            if (layer->SymbolData() == letters[static_cast<std::size_t>(letter)])
                out.push_back(layer);
        return out;
    }
    void expectStopAt(std::int32_t frame) const {
        const auto& last = list()(list().Count());
        ASSERT_EQ(last->SymbolData()->eType(), SymbolType::FrameAction);
        ASSERT_EQ(last->ObjectCount(), 1);
        EXPECT_EQ(last->Object(1)->StartFrame(), frame);
        const auto& action = dynamic_cast<const clsObjFrameAction&>(*last->Object(1)->Object());
        EXPECT_EQ(action.Script(), QStringLiteral("stop();"));
    }

    std::shared_ptr<clsEffectData> effect = templateOf({{{1, 9, true}, {10, 1}}}, 10);
    clsEffectElement settings;
    clsPropertySprite sprite;
    std::vector<std::shared_ptr<clsSymbolData>> letters;
    EffectExpansion x;
};

// Five letters, 30 frames, interval 10: the interval is limited to 7, the stagger is 28 and each
// letter lasts 2 frames, starting at its slot times 7.
TEST_F(EffectExpansionTest, IntervalIsLimitedAndLettersStagger) {
    settings.EffectType(clsEffectElement::EffectOut);
    settings.EffectInterval(10);
    settings.EfIntervalType(clsEffectElement::FromCenter);
    expand(5, 30);
    const std::int32_t turns[] = {4, 2, 0, 1, 3};
    for (std::int32_t k = 0; k < 5; ++k) {
        SCOPED_TRACE(k);
        const auto layers = of(k);
        const auto& copy = layers.back();
        EXPECT_EQ(copy->Object(1)->StartFrame(), turns[k] * 7 + 1);
        EXPECT_EQ(copy->Object(copy->ObjectCount())->endFrame(), turns[k] * 7 + 2);
        // An out effect's letter waits where it rests; the first one needs no hold.
        ASSERT_EQ(layers.size(), turns[k] == 0 ? 1U : 2U);
        if (turns[k] > 0) {
            EXPECT_EQ(layers[0]->ObjectCount(), 1);
            EXPECT_EQ(layers[0]->Object(1)->StartFrame(), 1);
            EXPECT_EQ(layers[0]->Object(1)->endFrame(), turns[k] * 7);
            EXPECT_FLOAT_EQ(layers[0]->Object(1)->Element()->X(), 10.0F * k);
            EXPECT_FLOAT_EQ(layers[0]->Object(1)->Element()->Y(), 5);
        }
    }
    expectStopAt(30);
}

TEST_F(EffectExpansionTest, AllStopEndsEveryLetterAtTheLastFrame) {
    settings.EffectType(clsEffectElement::EffectIn);
    settings.EffectInterval(4);
    settings.blAllStop(true);
    expand(3, 20);
    for (std::int32_t k = 0; k < 3; ++k) {
        const auto layers = of(k);
        ASSERT_EQ(layers.size(), 1U) << k; // nothing to hold: every letter ends at frame 20
        EXPECT_EQ(layers[0]->Object(1)->StartFrame(), 4 * k + 1);
        EXPECT_EQ(layers[0]->Object(layers[0]->ObjectCount())->endFrame(), 20);
    }
    expectStopAt(20);
}

TEST_F(EffectExpansionTest, InEffectHoldsEachLetterAfterItArrives) {
    settings.EffectType(clsEffectElement::EffectIn);
    settings.EffectInterval(3);
    expand(3, 20);
    // S = 6, F = 14: letter k runs from 3k + 1 to 3k + 14, then rests until frame 20. The hold
    // goes in at the position of the copy that asked for it.
    ASSERT_EQ(list().Count(), 3 + 2 + 1);
    for (std::int32_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        const auto layers = of(k);
        const auto& copy = k < 2 ? layers[1] : layers[0];
        EXPECT_EQ(copy->Object(1)->StartFrame(), 3 * k + 1);
        EXPECT_EQ(copy->Object(copy->ObjectCount())->endFrame(), 3 * k + 14);
        if (k < 2) {
            const auto& hold = layers[0];
            EXPECT_EQ(hold->Object(1)->StartFrame(), 3 * k + 15);
            EXPECT_EQ(hold->Object(1)->endFrame(), 20);
            EXPECT_FALSE(hold->Object(1)->blTween());
        }
    }
    expectStopAt(20);
}

TEST_F(EffectExpansionTest, WholeSymbolFillsTheKeyFrameExactly) {
    settings.EffectType(clsEffectElement::EffectIn);
    settings.EffectInterval(5);
    expand(1, 40);
    ASSERT_EQ(list().Count(), 2);
    EXPECT_EQ(spans(*list()(1)),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 36}, {37, 40}}));
    // The template's positions moved to the letter's place.
    EXPECT_FLOAT_EQ(list()(1)->Object(1)->Element()->X(), 0);
    EXPECT_FLOAT_EQ(list()(1)->Object(1)->Element()->Y(), 5);
    // The template itself is not changed.
    EXPECT_EQ(spans(*effect->colLayer()->Item(1)),
              (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 9}, {10, 10}}));
    EXPECT_FLOAT_EQ(effect->colLayer()->Item(1)->Object(1)->Element()->Y(), 0);
    expectStopAt(40);
}

TEST_F(EffectExpansionTest, OutEffectHoldsOnlyWhereTheTemplateStartsAtOnce) {
    effect = templateOf({{{1, 10}}, {{4, 7}}}, 10);
    settings.EffectType(clsEffectElement::EffectOut);
    settings.EffectInterval(5);
    expand(2, 20);
    // Letter 1 starts 5 frames late: its copy of the first layer gets a hold, its copy of the
    // second (which starts late in the template too) stays invisible until it begins.
    const auto layers = of(1);
    ASSERT_EQ(layers.size(), 3U);
    EXPECT_EQ(spans(*layers[0]), (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 5}}));
    EXPECT_EQ(of(0).size(), 2U);
}

TEST_F(EffectExpansionTest, MacrosGetEachLettersNumbersAndTheParameters) {
    effect = templateOf({{{1, 10}}}, 10,
                        QStringLiteral("onClipEvent (load) { trace(__lettercount + \"/\" + "
                                       "_parent.__lettertotal + \"/\" + __frametotal + \"/\" + "
                                       "__mcwidth + \"/\" + __size); }"));
    settings.EffectType(clsEffectElement::EffectIn);
    settings.EffectInterval(2);
    auto params = std::make_shared<EffectParamCollection>();
    auto size = std::make_shared<clsEffectParam>();
    size->Name(QStringLiteral("size"));
    size->Value(QStringLiteral("12"));
    params->Add(size, size->Name());
    settings.colEffectPrm(params);
    expand(3, 20);
    for (std::int32_t k = 0; k < 3; ++k)
        EXPECT_TRUE(of(k).back()->Script().contains(QStringLiteral("trace(%1 + \"/\" + 3 + \"/\" + "
                                                                   "16 + \"/\" + 40 + \"/\" + 12)")
                                                        .arg(k)))
            << of(k).back()->Script().toStdString();
}

// Settings outside the effect dialog's ranges, as a project file may carry them, are taken
// within them instead of failing the key frame model or building sprites of billions of frames.
TEST_F(EffectExpansionTest, SettingsOutsideTheDialogsRangesAreTakenWithinThem) {
    settings.EffectType(clsEffectElement::EffectLoop);
    settings.EffectInterval(-4);
    settings.EffectFrames(0);
    expand(3, 20);
    // Interval 0: every letter starts at once, without holds; one frame per pass.
    ASSERT_EQ(list().Count(), 4);
    for (std::int32_t i = 1; i <= 3; ++i) {
        EXPECT_EQ(list()(i)->Object(1)->StartFrame(), 1);
        const auto& own =
            dynamic_cast<const clsPropertySprite&>(*list()(i)->SymbolData()->PropertyData());
        const auto& layer = own.colLayer()->Item(1);
        EXPECT_EQ(layer->Object(layer->ObjectCount())->endFrame(), 1);
    }
    expectStopAt(1);
}

TEST_F(EffectExpansionTest, HugeLoopSettingsAreCapped) {
    settings.EffectType(clsEffectElement::EffectLoop);
    settings.EffectInterval(2000000000);
    settings.EffectFrames(2000000000);
    expand(2, 20);
    const auto& own =
        dynamic_cast<const clsPropertySprite&>(*list()(1)->SymbolData()->PropertyData());
    const auto& layer = own.colLayer()->Item(1);
    EXPECT_EQ(layer->Object(layer->ObjectCount())->endFrame(), kMaxEffectFrames);
    expectStopAt(kMaxEffectInterval + 1);
}

// Loop: each letter sprite repeats the template over EffectFrames frames; letters start in their
// order, waiting letters are held at their first position, and the effect sprite stops once the
// last one has started.
TEST_F(EffectExpansionTest, LoopLettersStartInOrderAndRepeatOnTheirOwn) {
    effect = templateOf({{{1, 5, true}, {6, 5, true}, {11, 1}}}, 11);
    settings.EffectType(clsEffectElement::EffectLoop);
    settings.EffectInterval(4);
    settings.EffectFrames(22);
    settings.EfIntervalType(clsEffectElement::FromRight);
    expand(3, 99);
    // Letters (right to left: turns 2, 1, 0) and two holds, then the stop at E = 9.
    ASSERT_EQ(list().Count(), 3 + 2 + 1);
    std::vector<std::pair<std::int32_t, std::int32_t>> keys;
    std::vector<std::pair<std::int32_t, std::int32_t>> holds;
    for (std::int32_t i = 1; i < list().Count(); ++i) {
        const auto& layer = list()(i);
        const auto* own =
            dynamic_cast<const clsPropertySprite*>(layer->SymbolData()->PropertyData().get());
        if (own && own->colLayer()->Count() == 1) {
            keys.emplace_back(layer->Object(1)->StartFrame(), layer->Object(1)->endFrame());
            EXPECT_EQ(
                spans(*own->colLayer()->Item(1)),
                (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 10}, {11, 20}, {21, 22}}));
        } else {
            holds.emplace_back(layer->Object(1)->StartFrame(), layer->Object(1)->endFrame());
        }
    }
    EXPECT_EQ(keys, (std::vector<std::pair<std::int32_t, std::int32_t>>{{9, 9}, {5, 9}, {1, 9}}));
    EXPECT_EQ(holds, (std::vector<std::pair<std::int32_t, std::int32_t>>{{1, 8}, {1, 4}}));
    expectStopAt(9);
}

} // namespace
