// Vector images in whole movies: the symbol preview, a morph of two images merged into flat
// style lists and a divided morph, sub-shape by sub-shape. They parse with yaswfp, and the
// player draws them where and in the colours the records say (pixel probes of the stage).
#include "E2E.h"
#include "StageProbes.h"
#include "VectorFills.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/VectorKind.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/SWFGradientStops.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

using e2e::checkerBitmap;
using e2e::Probe;
using e2e::rgba;
using e2e::solid;

constexpr QRgb kBackground = qRgb(255, 255, 255);

// A sub-shape holding one rectangle (twips) with the fill on its right side and, when given,
// the line style stroking it.
std::shared_ptr<clsVectorData2> rectangle(std::int32_t x0, std::int32_t y0, std::int32_t x1,
                                          std::int32_t y1, std::shared_ptr<clsSWFTFillStyle> fill,
                                          std::shared_ptr<clsSWFTLineStyle> line = nullptr) {
    auto shape = std::make_shared<clsVectorData2>();
    shape->colFillStyles()->Add(std::move(fill));
    auto& r = *shape->inSWFTShapeRecords();
    r.SetFill1(1);
    if (line) {
        shape->colLineStyles()->Add(std::move(line));
        r.SetLine(1);
    }
    r.MovePenTo(x0, y0);
    r.DrawLineTo(x1, y0);
    r.DrawLineTo(x1, y1);
    r.DrawLineTo(x0, y1);
    r.DrawLineTo(x0, y0);
    return shape;
}

// The preview image, 200 x 150 px: a red square with a thick blue outline (square caps, miter
// joins from the line options), a linear gradient bar, and the checker bitmap at 10 px a pixel.
std::shared_ptr<clsVectorData> previewImage() {
    auto image = std::make_shared<clsVectorData>();
    image->colShapeData()->Add(rectangle(200, 200, 1000, 1000, solid(rgba(255, 0, 0)),
                                         clsSWFTLineStyle::Create(160, rgba(0, 0, 255))));
    auto grad = std::make_shared<clsSWFTFillStyle>();
    grad->FillMode(1);
    auto stops = std::dynamic_pointer_cast<SWFGradientStops>(grad->StyleObject());
    const std::int32_t colours[] = {rgba(255, 0, 0), rgba(0, 0, 255)};
    const std::int32_t ratios[] = {0, 255};
    stops->CopyColorTbl(colours);
    stops->CopyColorPosTbl(ratios);
    grad->GradCenterX(2800);
    grad->GradCenterY(600);
    grad->GradRatio(2000 / 32768.0f);
    image->colShapeData()->Add(rectangle(1800, 400, 3800, 800, grad));
    auto bitmap = checkerBitmap();
    image->colBitmap()->Add(bitmap);
    auto fill = std::make_shared<clsSWFTFillStyle>();
    fill->FillMode(7); // clipped, unsmoothed
    std::static_pointer_cast<clsSWFTFillBmpClippedTiled>(fill->StyleObject())->objBitmap(bitmap);
    fill->GradMatrix(SWFMatrix{200 << 16, 200 << 16, 0, 0, 400, 1600});
    image->colShapeData()->Add(rectangle(400, 1600, 800, 2000, fill));
    return image;
}

class VectorMovies : public e2e::VectorPreviewTest {};

TEST_F(VectorMovies, PreviewDrawsEverySubShapeOnAStageOfTheImagesSize) {
    E2E_REQUIRE_TOOLS();
    mdlSWFTag::CurrentSWFVersion = 8;
    clsPropertyVector p;
    p.inVector(previewImage());
    p.Width(200);
    p.height(150);
    p.blLineOption(true);
    p.CapStyle(2);
    p.JoinStyle(2);
    std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
    const QString stage = preview(p, QStringLiteral("vector-preview.swf"), xMin, xMax, yMin, yMax);
    EXPECT_EQ(xMin + xMax + yMin + yMax, 0);
    EXPECT_EQ(p.inVector()->colBitmap()->Item(1)->ID(), 1);

    // A drawing beyond its box: the given box widens to the shape's bounds.
    clsPropertyVector wide;
    wide.inVector(std::make_shared<clsVectorData>());
    wide.inVector()->colShapeData()->Add(rectangle(-400, -200, 4400, 2000, solid(rgba(0, 128, 0)),
                                                   clsSWFTLineStyle::Create(40, rgba(0, 0, 0))));
    wide.Width(200);
    wide.height(100);
    std::int32_t wx0 = 0, wx1 = 4000, wy0 = 0, wy1 = 2000;
    const QString widened =
        preview(wide, QStringLiteral("vector-preview-wide.swf"), wx0, wx1, wy0, wy1);
    EXPECT_EQ(wx0, -420);
    EXPECT_EQ(wx1, 4420);
    EXPECT_EQ(wy0, -220);
    EXPECT_EQ(wy1, 2020);

    const QStringList paths{stage, widened};
    EXPECT_EQ(e2e::TagMismatches(
                  paths, {{"DefineBitsLossless", "DefineShape4", "PlaceObject2", "ShowFrame"},
                          {"DefineShape3", "PlaceObject2", "ShowFrame"}}),
              QStringList());
    const auto played = e2e::PlayAll(paths);
    e2e::ExpectProbes(stage, played[0],
                      {{30, 30, qRgb(255, 0, 0)},
                       {6, 30, qRgb(0, 0, 255)}, // the outline, 8 px wide around the square
                       {30, 56, kBackground},
                       {92, 30, qRgb(255, 0, 0), 60},
                       {188, 30, qRgb(0, 0, 255), 60},
                       {140, 30, qRgb(128, 0, 127), 40},
                       {25, 85, qRgb(255, 0, 0)},
                       {35, 85, qRgb(0, 255, 0)},
                       {25, 95, qRgb(0, 0, 255)},
                       {35, 95, qRgb(0, 0, 0)},
                       {45, 95, kBackground}},
                      QSize(200, 150));
    e2e::ExpectProbes(widened, played[1],
                      {{100, 50, qRgb(0, 128, 0), 20}, {1, 1, qRgb(0, 0, 0), 60}}, QSize(242, 112));

    // Miter joins fill the outline's outer corners, which round joins leave white. The player's
    // canvas renderer draws every join round, so the corners are looked at through its WebGL one.
    e2e::PlayOptions webgl;
    webgl.renderer = QStringLiteral("webgl");
    e2e::ExpectProbes(stage, e2e::Play(stage, webgl),
                      {{6, 6, qRgb(0, 0, 255), 60},
                       {53, 6, qRgb(0, 0, 255), 60},
                       {6, 53, qRgb(0, 0, 255), 60},
                       {53, 53, qRgb(0, 0, 255), 60},
                       {30, 30, qRgb(255, 0, 0)}},
                      QSize(200, 150));
}

// Two images of two sub-shapes that CheckMorph lets through: red and blue squares at the left,
// then at the right and lower.
std::shared_ptr<clsVectorData> morphEnd(std::int32_t dx, std::int32_t dy) {
    auto image = std::make_shared<clsVectorData>();
    image->colShapeData()->Add(
        rectangle(200 + dx, 200 + dy, 800 + dx, 800 + dy, solid(rgba(255, 0, 0))));
    image->colShapeData()->Add(rectangle(1000 + dx, 200 + dy, 1600 + dx, 800 + dy,
                                         solid(rgba(0, 0, 255)),
                                         clsSWFTLineStyle::Create(40, rgba(0, 0, 0))));
    return image;
}

QString morphMovie(const QString& name, bool divided, std::vector<std::int32_t> ratios) {
    e2e::StageMovie m(8);
    clsPropertyVector start;
    start.inVector(morphEnd(0, 0));
    clsPropertyVector end;
    end.inVector(morphEnd(2000, 400));
    EXPECT_EQ(start.CheckMorph(end), 0);
    std::vector<std::shared_ptr<clsSWFTagDefineShape>> shapes;
    if (divided) {
        for (std::int32_t k = 1; k <= 2; ++k)
            shapes.push_back(
                m.swf.GetNewMorphShape(*start.SetPrmVector2(*start.inVector()->ShapeDataTbl(k)),
                                       *end.SetPrmVector2(*end.inVector()->ShapeDataTbl(k))));
    } else {
        shapes.push_back(m.swf.GetNewMorphShape(*start.inVector2(false), *end.inVector2(false)));
    }
    for (const auto& s : shapes)
        m.swf.AddTag(1, s, true);
    std::int32_t depth = 0;
    for (size_t row = 0; row < ratios.size(); ++row)
        for (const auto& s : shapes)
            m.swf.AddPlaceObj(
                1, std::make_shared<e2e::RawPlace>(s->ID(), ++depth,
                                                   e2e::At(0, static_cast<std::int32_t>(row) * 800),
                                                   ratios[row]));
    return e2e::Save(m.swf, name);
}

TEST_F(VectorMovies, MorphsOfMergedAndDividedImagesDrawAtTheirRatios) {
    E2E_REQUIRE_TOOLS();
    const QString merged = morphMovie(QStringLiteral("vector-morph.swf"), false, {0, 32768, 65535});
    const QString divided = morphMovie(QStringLiteral("vector-morph-divided.swf"), true, {32768});
    EXPECT_EQ(
        e2e::TagMismatches({merged, divided},
                           {{"FileAttributes", "SetBackgroundColor", "DefineMorphShape",
                             "PlaceObject2", "PlaceObject2", "PlaceObject2", "ShowFrame"},
                            {"FileAttributes", "SetBackgroundColor", "DefineMorphShape",
                             "DefineMorphShape", "PlaceObject2", "PlaceObject2", "ShowFrame"}}),
        QStringList());
    const auto played = e2e::PlayAll({merged, divided});
    // Row r is 40 px lower; the squares move 100 px right and 20 px down over the morph.
    std::vector<Probe> probes;
    const int shift[] = {0, 50, 100};
    for (int row = 0; row < 3; ++row) {
        const int x = shift[row];
        const int y = 40 * row + shift[row] / 5;
        probes.push_back({25 + x, 25 + y, qRgb(255, 0, 0)});
        probes.push_back({65 + x, 25 + y, qRgb(0, 0, 255)});
        probes.push_back({45 + x, 25 + y, kBackground});
    }
    e2e::ExpectProbes(merged, played[0], probes);
    e2e::ExpectProbes(divided, played[1],
                      {{75, 35, qRgb(255, 0, 0)},
                       {115, 35, qRgb(0, 0, 255)},
                       {25, 25, kBackground},
                       {95, 35, kBackground}});
}

} // namespace
