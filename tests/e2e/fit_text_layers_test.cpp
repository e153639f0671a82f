// A static text fitted to a vector in a generated movie, in the independent player: the letters
// stand on the drawn outline, turned with it, and nowhere else.
#include "GeneratedProject.h"
#include "StageProbes.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsSWFTShapeRecords.h"
#include "tests/support/VectorSquares.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace modelproject;

namespace {

// The arch, pixels: a quadratic curve from (20, 130) over (100, -30) to (180, 130); its top is
// at (100, 50).
constexpr double kP0x = 20, kP0y = 130, kP1x = 100, kP1y = -30, kP2x = 180, kP2y = 130;

QPointF archAt(double u) {
    const double v = 1 - u;
    return {v * v * kP0x + 2 * u * v * kP1x + u * u * kP2x,
            v * v * kP0y + 2 * u * v * kP1y + u * u * kP2y};
}

double distanceToArch(QPointF p) {
    double best = 1e9;
    for (int k = 0; k <= 2000; ++k)
        best = std::min(best,
                        std::hypot(p.x() - archAt(k / 2000.0).x(), p.y() - archAt(k / 2000.0).y()));
    return best;
}

// The text's dark ink, apart from the red outline and its anti-aliased edge.
bool dark(QRgb c) {
    return qRed(c) < 110 && qGreen(c) < 110 && qBlue(c) < 110;
}

int darkIn(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
        for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1); ++x)
            n += dark(image.pixel(x, y)) ? 1 : 0;
    return n;
}

int redIn(const QImage& image, const QRect& area) {
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb c = image.pixel(x, y);
            n += qRed(c) > 200 && qGreen(c) < 90 && qBlue(c) < 90 ? 1 : 0;
        }
    return n;
}

class FitTextLayers : public e2e::GeneratedProject {
protected:
    // The arch as a vector symbol drawn with a red line 2 pixels wide.
    Symbol arch() {
        auto shape = RedStroke(40);
        auto& records = *shape->inSWFTShapeRecords();
        records.MovePenTo(kP0x * 20, kP0y * 20);
        records.DrawCurveTo(kP1x * 20, kP1y * 20, kP2x * 20, kP2y * 20);
        auto image = std::make_shared<clsVectorData>();
        image->colShapeData()->Add(std::move(shape));
        return VectorOf(project, std::move(image), 200, 150);
    }
};

} // namespace

// "ARCHED" centred on the arch, over the arch itself drawn on the layer below: every letter's
// centre lies on the outline and has ink around it, the middle letters near the top stand
// upright and the outer ones are turned down its sides; no ink away from the letters.
TEST_F(FitTextLayers, LettersStandOnTheOutlineTheyAreFittedTo) {
    E2E_REQUIRE_TOOLS();
    const auto shape = arch();
    auto text = NewSymbol(SymbolType::Text, &project);
    auto& t = PropertyOf<clsPropertyText>(text);
    t.FontName(QStringLiteral("Arial"));
    t.FontSize(20);
    t.InitialText(QStringLiteral("ARCHED"));
    t.Alignment(2);
    t.FitShapeSymbol(shape);
    AddKey(AddLayer(layers(), text), 1, 1);
    AddKey(AddLayer(layers(), shape), 1, 1);
    const QString path = generate(QStringLiteral("fit_text.swf"));
    const auto parsed = e2e::Parse(path);
    EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
    EXPECT_TRUE(prompt.messages.empty());

    const auto sprite = t.inSprite();
    ASSERT_TRUE(sprite);
    ASSERT_EQ(sprite->colLayer()->Count(), 6);
    std::vector<QPointF> centres;
    std::vector<float> angles;
    for (std::int32_t k = 1; k <= 6; ++k) {
        const auto e = sprite->colLayer()->Item(k)->Object(1)->Element();
        centres.emplace_back(e->X(), e->Y());
        angles.push_back(e->Angle());
        // The element keeps one decimal place.
        EXPECT_LT(distanceToArch(centres.back()), 0.2) << k;
    }
    EXPECT_LT(std::abs(angles[2]), 15);
    EXPECT_LT(std::abs(angles[3]), 15);
    EXPECT_LT(angles[0], -25);
    EXPECT_GT(angles[5], 25);
    EXPECT_LT(centres[0].x(), centres[5].x());

    const auto played = e2e::Play(path);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    ASSERT_EQ(played.screenshot.size(), QSize(200, 150));
    EXPECT_TRUE(played.errors.isEmpty()) << played.errors.join('\n').toStdString();
    const QImage& image = played.screenshot;
    for (const QPointF& c : centres) {
        const QRect around(static_cast<int>(c.x()) - 7, static_cast<int>(c.y()) - 7, 15, 15);
        EXPECT_GT(darkIn(image, around), 10) << "at " << c.x() << "," << c.y();
    }
    const double radius = 20 * 0.8;
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            bool near = false;
            for (const QPointF& c : centres)
                near = near || std::hypot(x - c.x(), y - c.y()) <= radius;
            if (!near && dark(image.pixel(x, y)))
                ++stray;
        }
    EXPECT_EQ(stray, 0) << "ink away from the letters";
    // The outline itself is drawn where the letters do not cover it, near both ends.
    for (const double u : {0.03, 0.97}) {
        const QPointF p = archAt(u);
        const QRect around(static_cast<int>(p.x()) - 2, static_cast<int>(p.y()) - 2, 5, 5);
        EXPECT_GT(redIn(image, around), 3) << "at " << p.x() << "," << p.y();
    }
    e2e::ExpectSameAsOwnPlayer(path, played);
}
