#pragma once

// A project as a user's looks, at a scale: 500 symbols and 500 layers of 10 key frames each
// times the scale, every value thrown from a fixed seed, so each scale is always the same
// project. Elements are placed, scaled, turned, faded, eased (some on custom curves),
// filtered and moved along paths as the editors leave them.
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsTweenPointData.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterGlow.h"
#include "model/project/ProjectContent.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

namespace userlike {

constexpr std::int32_t kSymbols = 500;
constexpr std::int32_t kLayers = 500;
constexpr std::int32_t kKeyFramesPerLayer = 10;

// A fixed sequence of pseudo-random numbers, so that every run writes the same project.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : engine_(seed) {}
    std::int32_t between(std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(engine_);
    }
    // True in `percent` of the throws.
    bool chance(std::int32_t percent) { return between(1, 100) <= percent; }
    // A value of low..high in steps of 1 / divisor, as a user types or drags it.
    float step(std::int32_t low, std::int32_t high, std::int32_t divisor) {
        return static_cast<float>(between(low * divisor, high * divisor)) /
               static_cast<float>(divisor);
    }
    template <typename T, std::size_t N>
    const T& pick(const T (&items)[N]) {
        return items[static_cast<std::size_t>(between(0, static_cast<std::int32_t>(N) - 1))];
    }

private:
    std::mt19937 engine_;
};

// A text symbol as the text dialog leaves it: a typed text, a device font, a size, a colour.
inline void makeText(clsSymbolData& s, std::int32_t i, Dice& dice) {
    static const QString fonts[] = {QStringLiteral("_sans"), QStringLiteral("_serif"),
                                    QStringLiteral("_typewriter")};
    static const QString texts[] = {QStringLiteral("スタート"),
                                    QStringLiteral("Score: %1"),
                                    QStringLiteral("ようこそ！ ステージ%1へ"),
                                    QStringLiteral("「つづきから」を選んでください"),
                                    QStringLiteral("Copyright (c) 2006, \"Studio %1\""),
                                    QStringLiteral("第%1話　はじまりの朝"),
                                    QStringLiteral("次へ ▶"),
                                    QStringLiteral("残り時間 %1 秒")};
    s.eType(SymbolType::Text);
    s.ObjectName(QStringLiteral("テキスト%1").arg(i));
    auto& text = dynamic_cast<clsPropertyText&>(*s.PropertyData());
    text.FontName(dice.pick(fonts));
    QString typed = dice.pick(texts);
    if (typed.contains(QLatin1String("%1")))
        typed = typed.arg(dice.between(1, 999));
    text.InitialText(typed);
    text.FontSize(dice.pick({12, 14, 16, 18, 20, 24, 32, 48}));
    text.FontBold(dice.chance(30));
    text.FontItalic(dice.chance(10));
    text.Alignment(dice.between(0, 2));
    text.Width(dice.between(40, 400));
    text.height(dice.between(16, 120));
}

// An element as the placement panel and the mouse leave it: dragged to a place on the stage,
// often scaled, turned or faded, now and then eased, filtered or moved along a path.
inline void placeElement(clsLayerObjElement& e, Dice& dice) {
    e.X(dice.step(-50, 600, 10));
    e.Y(dice.step(-50, 450, 10));
    if (dice.chance(20))
        e.Offset({dice.step(-100, 100, 10), dice.step(-100, 100, 10)});
    if (dice.chance(40)) {
        const float scale = dice.step(20, 300, 1) / 100;
        e.ScaleX(scale);
        e.ScaleY(dice.chance(70) ? scale : dice.step(20, 300, 1) / 100);
    }
    if (dice.chance(30))
        e.Angle(dice.step(-180, 180, 1));
    if (dice.chance(5))
        e.SkewX(dice.step(-45, 45, 1));
    if (dice.chance(30))
        e.Toumei(dice.between(0, 100));
    if (dice.chance(10))
        e.Bright(dice.between(-100, 100));
    if (dice.chance(25))
        e.Edging(dice.between(-100, 100));
    if (dice.chance(5)) {
        e.blCustomEdging(true);
        std::vector<PointF> curve;
        for (std::int32_t n = dice.between(1, 4), k = 1; k <= n; ++k)
            curve.push_back({static_cast<float>(k) / (n + 1), dice.step(0, 100, 100)});
        curve.push_back({1, 1});
        e.EdgingTblXY()->EdgingArray(std::move(curve));
    }
    if (dice.chance(5))
        e.eBlend(dice.between(1, 13));
    if (dice.chance(8)) {
        const auto filters = e.inFilter();
        switch (dice.between(0, 2)) {
        case 0:
            filters->blDropShadow(true);
            filters->fltDropShadow()->Distance(dice.step(1, 20, 1));
            filters->fltDropShadow()->Angle(dice.step(0, 360, 1));
            filters->fltDropShadow()->BlurX(dice.step(0, 20, 1));
            filters->fltDropShadow()->BlurY(dice.step(0, 20, 1));
            break;
        case 1:
            filters->blBlur(true);
            filters->fltBlur()->BlurX(dice.step(1, 30, 1));
            filters->fltBlur()->BlurY(dice.step(1, 30, 1));
            break;
        default:
            filters->blGlow(true);
            filters->fltGlow()->GlowColor(dice.between(0, 0xFFFFFF));
            filters->fltGlow()->Strength(dice.step(1, 5, 10));
            break;
        }
    }
    if (dice.chance(5))
        for (std::int32_t n = dice.between(2, 5), k = 0; k < n; ++k) {
            auto point = std::make_shared<clsTweenPointData>();
            point->PointType(k % 2 ? clsTweenPointData::Control : clsTweenPointData::OnPath);
            point->PointXY({dice.step(0, 550, 10), dice.step(0, 400, 10)});
            e.Addtp(std::move(point));
        }
}

// A project as a user's looks: texts and empty video clips of their own sizes in the library;
// layers named by the user, each with key frames at their own frames and lengths and elements
// placed each its own way; a label layer and an action layer with frame scripts. Key frames
// differ as the editors leave them, so the file compresses as a user's does, not as a table of
// repeated rows.
inline ProjectContent MakeProject(std::int32_t scale) {
    static const QString layerNames[] = {QStringLiteral("背景"),   QStringLiteral("タイトル"),
                                         QStringLiteral("ボタン"), QStringLiteral("キャラ"),
                                         QStringLiteral("雲"),     QStringLiteral("text"),
                                         QStringLiteral("score"),  QStringLiteral("エフェクト")};
    static const QString scripts[] = {
        QStringLiteral("stop();"), QStringLiteral("gotoAndPlay(\"loop\");"),
        QStringLiteral(
            "_root.score += 10;\r\nif (_root.score > 100) {\r\n\tgotoAndStop(\"clear\");\r\n}"),
        QStringLiteral("var i = 0;\r\nfor (i = 0; i < 5; i++) {\r\n\tduplicateMovieClip(\"star\", "
                       "\"s\" + i, i);\r\n}"),
        QStringLiteral("trace(\"frame %1\");")};
    Dice dice(20061213u + static_cast<std::uint32_t>(scale));
    ProjectContent c;
    const std::int32_t symbols = kSymbols * scale;
    for (std::int32_t i = 1; i <= symbols; ++i) {
        auto s = std::make_shared<clsSymbolData>();
        if (dice.chance(70)) {
            makeText(*s, i, dice);
        } else {
            s->eType(SymbolType::MovieEmpty);
            s->ObjectName(QStringLiteral("clip%1").arg(i));
            auto& movie = dynamic_cast<clsPropertyMovieEmp&>(*s->PropertyData());
            movie.Width(dice.between(16, 550));
            movie.height(dice.between(16, 400));
        }
        s->ID(i);
        s->Index(i);
        c.colSymbol.Add(s);
    }
    std::int32_t lastFrame = 1;
    for (std::int32_t l = 1; l <= kLayers * scale; ++l) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(c.colSymbol(dice.between(1, symbols)));
        layer->LayerName(dice.pick(layerNames) + QString::number(l));
        std::int32_t frame = dice.between(1, 30);
        for (std::int32_t k = 0; k < kKeyFramesPerLayer; ++k) {
            const std::int32_t i = layer->Add(frame, nullptr);
            const std::int32_t length = dice.between(1, 40);
            layer->Object(i)->endFrame(frame + length - 1);
            layer->Object(i)->blTween(dice.chance(50));
            if (auto* e = dynamic_cast<clsLayerObjElement*>(layer->Object(i)->Object().get()))
                placeElement(*e, dice);
            frame += length + (dice.chance(30) ? dice.between(1, 20) : 0);
        }
        lastFrame = std::max(lastFrame, frame);
        c.colMainLayer->Add(layer);
    }
    auto labels = std::make_shared<clsLayer>();
    labels->SymbolData(NewBuiltInSymbol(-2));
    labels->LayerName(QStringLiteral("ラベル"));
    auto actions = std::make_shared<clsLayer>();
    actions->SymbolData(NewBuiltInSymbol(-3));
    actions->LayerName(QStringLiteral("アクション"));
    for (std::int32_t frame = 1, n = 1; frame < lastFrame; frame += dice.between(5, 60), ++n) {
        const std::int32_t i = labels->Add(frame, nullptr);
        if (auto* label = dynamic_cast<clsObjFrameLabel*>(labels->Object(i)->Object().get()))
            label->LabelName(QStringLiteral("scene%1").arg(n));
        const std::int32_t j = actions->Add(frame, nullptr);
        if (auto* action = dynamic_cast<clsObjFrameAction*>(actions->Object(j)->Object().get())) {
            QString script = dice.pick(scripts);
            action->Script(script.contains(QLatin1String("%1")) ? script.arg(frame) : script);
        }
    }
    c.colMainLayer->Add(labels);
    c.colMainLayer->Add(actions);
    return c;
}

} // namespace userlike
