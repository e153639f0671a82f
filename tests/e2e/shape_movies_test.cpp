// Shapes and morph shapes in whole movies: they parse with yaswfp, and the player draws them
// where and in the colours the records say (pixel probes of the stage).
#include "E2E.h"
#include "StageProbes.h"
#include "swf/SWFPlacement.h"
#include "swf/SWFTag.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTFillFocalRadial.h"
#include "swf/clsSWFTFillLinearRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Colours of the shape model: red in the low byte, alpha in the high byte.
constexpr std::int32_t rgba(int r, int g, int b) {
    return static_cast<std::int32_t>(0xFF000000u | static_cast<std::uint32_t>(b) << 16 |
                                     static_cast<std::uint32_t>(g) << 8 |
                                     static_cast<std::uint32_t>(r));
}
constexpr std::int32_t kRed = rgba(255, 0, 0);
constexpr std::int32_t kGreen = rgba(0, 255, 0);
constexpr std::int32_t kBlue = rgba(0, 0, 255);
constexpr std::int32_t kBlack = rgba(0, 0, 0);
constexpr std::int32_t kWhite = rgba(255, 255, 255);
constexpr QRgb kBackground = qRgb(255, 255, 255);

using e2e::Probe;
using Place = e2e::RawPlace;

SWFMatrix at(std::int32_t xTwips, std::int32_t yTwips, std::int32_t scale = 0x10000) {
    return e2e::At(xTwips, yTwips, scale);
}

std::shared_ptr<clsSWFTFillStyle> solid(std::int32_t color) {
    auto style = std::make_shared<clsSWFTFillStyle>();
    style->FillMode(0);
    std::static_pointer_cast<clsSWFTFillSolid>(style->StyleObject())->SolidColor(color);
    return style;
}

// A gradient over a square of `size` twips centred at (cx, cy).
std::shared_ptr<clsSWFTFillStyle> gradient(std::int32_t mode, std::vector<std::int32_t> colors,
                                           std::vector<std::int32_t> ratios, std::int32_t cx,
                                           std::int32_t cy, float size) {
    auto style = std::make_shared<clsSWFTFillStyle>();
    style->FillMode(mode);
    auto body = std::dynamic_pointer_cast<SWFGradientStops>(style->StyleObject());
    body->CopyColorTbl(colors);
    body->CopyColorPosTbl(ratios);
    auto placement = std::dynamic_pointer_cast<SWFFillPlacement>(style->StyleObject());
    placement->GradRatio(size / 32768.0f);
    placement->GradCenterX(cx);
    placement->GradCenterY(cy);
    return style;
}

void rectangle(clsSWFTShapeRecords& r, std::int32_t x0, std::int32_t y0, std::int32_t x1,
               std::int32_t y1) {
    r.MovePenTo(x0, y0);
    r.DrawLineTo(x1, y0);
    r.DrawLineTo(x1, y1);
    r.DrawLineTo(x0, y1);
    r.DrawLineTo(x0, y0);
}

class Movie : public e2e::StageMovie {
public:
    using StageMovie::StageMovie;
    void place(const std::shared_ptr<clsSWFTagDefineShape>& shape, SWFMatrix matrix,
               std::int32_t ratio = -1) {
        if (shape != defined_) // a morph placed again is defined once
            swf.AddTag(1, shape, true);
        defined_ = shape;
        swf.AddPlaceObj(1, std::make_shared<Place>(shape->ID(), ++depth_, matrix, ratio));
    }
    QString save(const QString& name) { return e2e::Save(swf, name); }

private:
    std::int32_t depth_ = 0;
    std::shared_ptr<clsSWFTagDefineShape> defined_;
};

void expectProbes(const QString& path, const e2e::Played& played,
                  const std::vector<Probe>& probes) {
    e2e::ExpectProbes(path, played, probes);
}

// Shape versions 1 to 4 in SWF 8: solid fills (RGB in versions 1 and 2), linear, radial and
// focal gradients, SWF 8 line styles with square caps, miter joins and a non-scaling stroke.
QString shapesMovie(std::vector<Probe>& probes) {
    Movie m(8);
    // Version 1: a red square at (10..40, 10..40) px.
    auto v1 = m.swf.GetNewShape(1, nullptr);
    v1->AddNewFillStyle(solid(kRed));
    v1->ShapeRecords()->SetFill0(1);
    rectangle(*v1->ShapeRecords(), 0, 0, 600, 600);
    m.place(v1, at(200, 200));
    probes.push_back({25, 25, qRgb(255, 0, 0)});
    probes.push_back({45, 25, kBackground});
    // Version 2: a green square at (50..80, 10..40) px.
    auto v2 = m.swf.GetNewShape(2, nullptr);
    v2->AddNewFillStyle(solid(kGreen));
    v2->ShapeRecords()->SetFill0(1);
    rectangle(*v2->ShapeRecords(), 1000, 200, 1600, 800);
    m.place(v2, at(0, 0));
    probes.push_back({65, 25, qRgb(0, 255, 0)});
    // Version 3: a linear gradient red to blue across (10..190, 50..70) px, black outline.
    auto v3 = m.swf.GetNewShape(3, nullptr);
    v3->AddNewFillStyle(gradient(1, {kRed, kBlue}, {0, 255}, 2000, 1200, 3600));
    v3->AddNewLineStyle(40, kBlack);
    v3->ShapeRecords()->SetFill0(1);
    v3->ShapeRecords()->SetLine(1);
    rectangle(*v3->ShapeRecords(), 200, 1000, 3800, 1400);
    m.place(v3, at(0, 0));
    probes.push_back({14, 60, qRgb(255, 0, 0), 30});
    probes.push_back({186, 60, qRgb(0, 0, 255), 30});
    probes.push_back({100, 60, qRgb(128, 0, 127), 30});
    probes.push_back({100, 50, qRgb(0, 0, 0), 40}); // the outline
    // Version 3 radial: white centre, black rim, on (10..50, 80..120) px.
    auto radial = m.swf.GetNewShape(3, nullptr);
    radial->AddNewFillStyle(gradient(2, {kWhite, kBlack}, {0, 255}, 600, 2000, 800));
    radial->ShapeRecords()->SetFill0(1);
    rectangle(*radial->ShapeRecords(), 200, 1600, 1000, 2400);
    m.place(radial, at(0, 0));
    probes.push_back({30, 100, qRgb(255, 255, 255), 30});
    probes.push_back({11, 81, qRgb(0, 0, 0), 30});
    // Version 4: a focal gradient square (60..100, 80..120) px with its focus far left, and
    // strokes: a blue 8 px line with square caps from (120, 90) to (150, 90) px, and a red
    // non-scaling 2 px line drawn small and placed 4 times larger at y 120 px.
    auto v4 = m.swf.GetNewShape(4, nullptr);
    auto focal = gradient(3, {kWhite, kBlack}, {0, 255}, 1600, 2000, 800);
    std::static_pointer_cast<clsSWFTFillFocalRadial>(focal->StyleObject())->FocalPoint(-192);
    v4->AddNewFillStyle(focal);
    v4->AddNewLineStyle2(160, kBlue, 2, 2, 2, false, false, false, false, 768, nullptr);
    v4->ShapeRecords()->SetFill0(1);
    rectangle(*v4->ShapeRecords(), 1200, 1600, 2000, 2400);
    v4->ShapeRecords()->SetFill0(0);
    v4->ShapeRecords()->SetLine(1);
    v4->ShapeRecords()->MovePenTo(2400, 1800);
    v4->ShapeRecords()->DrawLineTo(3000, 1800);
    m.place(v4, at(0, 0));
    probes.push_back({65, 100, qRgb(255, 255, 255), 60}); // at the focus: light
    probes.push_back({98, 100, qRgb(0, 0, 0), 60});       // the far side: dark
    probes.push_back({135, 90, qRgb(0, 0, 255)});
    probes.push_back({118, 90, qRgb(0, 0, 255)}); // inside the square cap, before the start
    probes.push_back({135, 96, kBackground});
    auto thin = m.swf.GetNewShape(4, nullptr);
    thin->AddNewLineStyle2(40, kRed, 0, 0, 0, false, true, true, false, 256, nullptr);
    thin->ShapeRecords()->SetLine(1);
    thin->ShapeRecords()->MovePenTo(0, 0);
    thin->ShapeRecords()->DrawLineTo(200, 0);
    m.place(thin, at(2400, 2400, 4 * 0x10000)); // (120..160, 120) px
    probes.push_back({140, 120, qRgb(255, 0, 0), 60});
    probes.push_back({140, 124, kBackground}); // a scaled stroke would be 8 px wide
    return m.save(QStringLiteral("shapes-v8.swf"));
}

// A rectangle 5000 px wide and 3000 px high (edges of 100000 and 60000 twips, beyond one edge
// record), then a small square after it, placed at 1/25 scale: both appear whole.
QString longEdgesMovie(std::vector<Probe>& probes) {
    Movie m(8);
    auto shape = m.swf.GetNewShape(3, nullptr);
    shape->AddNewFillStyle(solid(kRed));
    shape->AddNewFillStyle(solid(kBlue));
    shape->ShapeRecords()->SetFill0(1);
    rectangle(*shape->ShapeRecords(), 0, 0, 100000, 60000);
    shape->ShapeRecords()->SetFill0(2);
    rectangle(*shape->ShapeRecords(), 75000, 65000, 87500, 72500);
    m.place(shape, at(0, 0, 0x10000 / 25)); // 200 x 120 px, the square at (150..175, 130..145)
    for (const auto& [x, y] : {std::pair{2, 2}, std::pair{197, 2}, std::pair{2, 117},
                               std::pair{197, 117}, std::pair{100, 60}})
        probes.push_back({x, y, qRgb(255, 0, 0)});
    probes.push_back({100, 125, kBackground});
    probes.push_back({162, 137, qRgb(0, 0, 255)});
    probes.push_back({140, 137, kBackground});
    return m.save(QStringLiteral("long-edges.swf"));
}

// A morph from a red square at (10..40, y..y+30) px to a blue one at (150..180) px, shown at
// ratios 0, 32768 and 65535 in three rows, beside a gradient square whose end gradient has
// fewer stops than its start.
QString morphMovie(std::int32_t swfVersion, std::int32_t ver, std::vector<Probe>& probes) {
    Movie m(swfVersion);
    auto startRecords = std::make_shared<clsSWFTShapeRecords>();
    auto endRecords = std::make_shared<clsSWFTShapeRecords>();
    auto tag = m.swf.GetNewShape(3, nullptr);
    tag->Ver(ver);
    tag->ShapeRecords(startRecords);
    tag->ShapeRecords2(endRecords);
    auto fills2 = std::make_shared<SWFFillStyleList>();
    auto lines2 = std::make_shared<SWFLineStyleList>();
    tag->colFillStyles2(fills2);
    tag->colLineStyles2(lines2);
    tag->AddNewFillStyle(solid(kRed));
    fills2->Add(solid(kBlue));
    tag->AddNewFillStyle(gradient(1, {kGreen, kGreen, kBlack}, {0, 128, 255}, 1100, 500, 400));
    fills2->Add(gradient(1, {kGreen}, {0}, 3100, 500, 400));
    for (auto* r : {startRecords.get(), endRecords.get()}) {
        const std::int32_t dx = r == startRecords.get() ? 0 : 2800;
        r->SetFill0(1);
        rectangle(*r, 200 + dx, 0, 800 + dx, 600);
        r->SetFill0(2);
        rectangle(*r, 900 + dx, 200, 1300 + dx, 600);
    }
    for (const std::int32_t ratio : {0, 32768, 65535}) {
        const std::int32_t row = ratio == 0 ? 0 : ratio == 32768 ? 1 : 2;
        m.place(tag, at(0, 200 + 1000 * row), ratio);
    }
    // Row centres at y 25, 75, 125 px; the square's centre moves from x 25 to 165 px.
    probes.push_back({25, 25, qRgb(255, 0, 0), 10});
    probes.push_back({165, 25, kBackground});
    probes.push_back({95, 75, qRgb(128, 0, 127), 12});
    probes.push_back({25, 75, kBackground});
    probes.push_back({165, 125, qRgb(0, 0, 255), 10});
    probes.push_back({25, 125, kBackground});
    // The gradient square's left half stays green at both ends.
    probes.push_back({50, 30, qRgb(0, 255, 0), 40});
    probes.push_back({190, 130, qRgb(0, 255, 0), 40});
    return m.save(QStringLiteral("morph%1.swf").arg(-ver));
}

TEST(ShapeMovies, ShapesMorphsAndLongEdgesDrawAsWritten) {
    E2E_REQUIRE_TOOLS();
    std::vector<std::vector<Probe>> probes(4);
    const QStringList paths{shapesMovie(probes[0]), longEdgesMovie(probes[1]),
                            morphMovie(7, -1, probes[2]), morphMovie(8, -2, probes[3])};
    const std::vector<QStringList> tags{
        {"FileAttributes", "SetBackgroundColor", "DefineShape", "DefineShape2", "DefineShape3",
         "DefineShape3", "DefineShape4", "DefineShape4", "PlaceObject2", "PlaceObject2",
         "PlaceObject2", "PlaceObject2", "PlaceObject2", "PlaceObject2", "ShowFrame"},
        {"FileAttributes", "SetBackgroundColor", "DefineShape3", "PlaceObject2", "ShowFrame"},
        {"SetBackgroundColor", "DefineMorphShape", "PlaceObject2", "PlaceObject2", "PlaceObject2",
         "ShowFrame"},
        {"FileAttributes", "SetBackgroundColor", "DefineMorphShape2", "PlaceObject2",
         "PlaceObject2", "PlaceObject2", "ShowFrame"},
    };
    EXPECT_EQ(e2e::TagMismatches(paths, tags), QStringList());
    const std::vector<e2e::Played> played = e2e::PlayAll(paths);
    for (qsizetype i = 0; i < paths.size(); ++i)
        expectProbes(paths[i], played[static_cast<size_t>(i)], probes[static_cast<size_t>(i)]);
}

} // namespace
