// Imported vector files in whole movies: TKW drawings and the first frame of SWF movies, read and
// written again through the vector symbol's preview. The movies parse with yaswfp; the player
// draws a re-written movie as it draws its source (focal gradients, which the import leaves
// transparent, aside), and the TKW drawings where and in the colours their files say.
#include "E2E.h"
#include "StageProbes.h"
#include "VectorFills.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/VectorKind.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/SWFGradientStops.h"
#include "swf/clsSWFTFillBmpClippedTiled.h"
#include "swf/clsSWFTFillFocalRadial.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineShape.h"
#include "tests/support/TempDir.h"

#include <QFile>
#include <QRect>

#include <gtest/gtest.h>

#include <vector>

namespace {

using e2e::checkerBitmap;
using e2e::Probe;
using e2e::rgba;
using e2e::solid;

constexpr QRgb kWhite = qRgb(255, 255, 255);

// A gradient of mode 1 (linear), 2 (radial) or 3 (focal) from `a` to `b` over `size` twips
// around (cx, cy).
std::shared_ptr<clsSWFTFillStyle> gradient(std::int32_t mode, std::int32_t a, std::int32_t b,
                                           std::int32_t cx, std::int32_t cy, float size) {
    auto style = std::make_shared<clsSWFTFillStyle>();
    style->FillMode(mode);
    auto stops = std::dynamic_pointer_cast<SWFGradientStops>(style->StyleObject());
    const std::int32_t colours[] = {a, b};
    const std::int32_t ratios[] = {0, 255};
    stops->CopyColorTbl(colours);
    stops->CopyColorPosTbl(ratios);
    if (mode == 3)
        std::static_pointer_cast<clsSWFTFillFocalRadial>(style->StyleObject())->FocalPoint(-128);
    style->GradCenterX(cx);
    style->GradCenterY(cy);
    style->GradRatio(size / 32768.0f);
    return style;
}

// A rectangle (twips) filled with fill `fill` of the sub-shape on its right side.
void rectangle(clsSWFTShapeRecords& r, std::int32_t fill, std::int32_t x0, std::int32_t y0,
               std::int32_t x1, std::int32_t y1) {
    r.SetFill1(fill);
    r.MovePenTo(x0, y0);
    r.DrawLineTo(x1, y0);
    r.DrawLineTo(x1, y1);
    r.DrawLineTo(x0, y1);
    r.DrawLineTo(x0, y0);
}

std::shared_ptr<clsVectorData2> newShape(std::int32_t ver) {
    auto shape = std::make_shared<clsVectorData2>();
    shape->Ver(ver);
    return shape;
}

// The source movie, 200 x 150 px: DefineShape with a solid fill and a stroke, DefineShape2 with
// a linear gradient, DefineShape3 with a translucent radial and a focal gradient, DefineShape4
// with the checker bitmap and mitred, square-capped LINESTYLE2 strokes; four depths, each
// translated, placed out of depth order.
QString sourceMovie() {
    e2e::StageMovie m(8);
    auto bitmap = checkerBitmap();
    bitmap->ID(m.swf.DefineID() + 1);
    m.swf.DefineID(bitmap->ID());
    m.swf.colDefineObj()->Add(bitmap);
    m.swf.AddTag(1, bitmap, false);

    auto s1 = newShape(1);
    s1->colFillStyles()->Add(solid(rgba(255, 0, 0)));
    s1->colLineStyles()->Add(clsSWFTLineStyle::Create(60, rgba(0, 0, 0)));
    s1->inSWFTShapeRecords()->SetLine(1);
    rectangle(*s1->inSWFTShapeRecords(), 1, 200, 200, 1400, 1000);

    auto s2 = newShape(2);
    s2->colFillStyles()->Add(gradient(1, rgba(255, 0, 0), rgba(0, 0, 255), 2700, 600, 2200));
    rectangle(*s2->inSWFTShapeRecords(), 1, 1600, 200, 3800, 1000);

    auto s3 = newShape(3);
    s3->colFillStyles()->Add(gradient(2, rgba(255, 255, 0), rgba(0, 128, 0, 128), 800, 2100, 1400));
    s3->colFillStyles()->Add(gradient(3, rgba(0, 0, 0), rgba(255, 0, 255), 2100, 2100, 1400));
    rectangle(*s3->inSWFTShapeRecords(), 1, 200, 1400, 1400, 2800);
    rectangle(*s3->inSWFTShapeRecords(), 2, 1600, 1400, 2600, 2800);

    auto s4 = newShape(4);
    auto fill = std::make_shared<clsSWFTFillStyle>();
    fill->FillMode(7); // clipped, unsmoothed
    std::static_pointer_cast<clsSWFTFillBmpClippedTiled>(fill->StyleObject())->objBitmap(bitmap);
    fill->GradMatrix(SWFMatrix{200 << 16, 200 << 16, 0, 0, 2800, 1400});
    s4->colFillStyles()->Add(fill);
    s4->colLineStyles()->Add(clsSWFTLineStyle::Create2(100, rgba(0, 0, 255), 2, 2, 2, false, false,
                                                       false, true, 3 << 8, nullptr));
    auto& r4 = *s4->inSWFTShapeRecords();
    rectangle(r4, 1, 2800, 1400, 3200, 1800);
    r4.SetFill1(0);
    r4.SetLine(1);
    r4.MovePenTo(2900, 2000);
    r4.DrawLineTo(3500, 2000);
    r4.DrawLineTo(3500, 2600);

    std::vector<std::pair<std::shared_ptr<clsSWFTagDefineShape>, SWFMatrix>> placed;
    const std::pair<std::shared_ptr<clsVectorData2>, SWFMatrix> shapes[] = {
        {s4, e2e::At(0, 100)}, {s2, e2e::At(0, 60)}, {s1, e2e::At(-40, 0)}, {s3, e2e::At(60, 20)}};
    const std::int32_t depths[] = {4, 3, 1, 2};
    for (const auto& [shape, at] : shapes) {
        auto tag = m.swf.GetNewShape(shape->Ver(), shape.get());
        tag->Ver(shape->Ver());
        m.swf.AddTag(1, tag, false);
        placed.emplace_back(tag, at);
    }
    for (size_t i = 0; i < placed.size(); ++i)
        m.swf.AddPlaceObj(
            1, std::make_shared<e2e::RawPlace>(placed[i].first->ID(), depths[i], placed[i].second));
    return e2e::Save(m.swf, QStringLiteral("vector-import-source.swf"));
}

class VectorImportMovies : public e2e::VectorPreviewTest {
protected:
    // Imports the file and writes it through the symbol's preview, kept under `name`.
    QString rewrite(const QString& source, const QString& name, QSize* size = nullptr) {
        mdlSWFTag::CurrentSWFVersion = 8;
        clsVector loader;
        EXPECT_TRUE(loader.LoadFromFile(source)) << source.toStdString();
        clsPropertyVector p;
        p.inVector(loader.inVector());
        p.Width(loader.Width());
        p.height(loader.height());
        if (size)
            *size = QSize(loader.Width(), loader.height());
        std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        return preview(p, name, xMin, xMax, yMin, yMax);
    }
};

TEST_F(VectorImportMovies, ARewrittenMovieDrawsAsItsSource) {
    E2E_REQUIRE_TOOLS();
    const QString source = sourceMovie();
    const QString rewritten = rewrite(source, QStringLiteral("vector-import-rewritten.swf"));
    EXPECT_EQ(e2e::TagMismatches({rewritten}, {{"DefineBitsLossless", "DefineShape4",
                                                "PlaceObject2", "ShowFrame"}}),
              QStringList());
    EXPECT_TRUE(e2e::Parse(source).ok);
    const auto played = e2e::PlayAll({source, rewritten});
    ASSERT_TRUE(played[0].ok) << played[0].error.toStdString();
    ASSERT_TRUE(played[1].ok) << played[1].error.toStdString();
    ASSERT_EQ(played[0].screenshot.size(), played[1].screenshot.size());
    // The focal gradient's rectangle (moved by its placement), with a pixel of margin.
    const QRect focal(80 + 3 - 1, 70 + 1 - 1, 50 + 2, 70 + 2);
    int differing = 0;
    int compared = 0;
    for (int y = 0; y < played[0].screenshot.height(); ++y) {
        for (int x = 0; x < played[0].screenshot.width(); ++x) {
            if (focal.contains(x, y))
                continue;
            ++compared;
            if (!e2e::Near(played[0].Pixel(x, y), played[1].Pixel(x, y), 24))
                ++differing;
        }
    }
    EXPECT_LE(differing, compared / 200) << differing << " of " << compared << " pixels differ";
    // The focal rectangle itself is left transparent; the rest still draws: the solid square,
    // the radial gradient's centre, the checker bitmap at 10 px a pixel and the mitred stroke.
    e2e::ExpectProbes(rewritten, played[1],
                      {{108, 108, kWhite},
                       {40, 40, qRgb(255, 0, 0)},
                       {43, 106, qRgb(255, 255, 0), 30},
                       {145, 80, qRgb(255, 0, 0)},
                       {155, 80, qRgb(0, 255, 0)},
                       {155, 90, qRgb(0, 0, 0)},
                       {160, 105, qRgb(0, 0, 255)}});
}

TEST_F(VectorImportMovies, TkwDrawingsDrawWhereTheirFilesSay) {
    E2E_REQUIRE_TOOLS();
    const QString dir = QStringLiteral(QUILLO_E2E_DIR "/../fixtures/vector/");
    struct Drawing {
        const char* file;
        std::vector<Probe> probes;
    };
    const std::vector<Drawing> drawings{
        // The red square inside its black outline; the radial gradient a third of the way out.
        {"paths_v10.tkw",
         {{50, 37, qRgb(255, 0, 0)},
          {5, 37, qRgb(0, 0, 0), 90},
          {150, 20, kWhite},
          {115, 75, qRgb(162, 162, 255), 30}}},
        // The blue triangle of the shared ID 0; the vertical gradient of ID 5 at 90 % blue.
        {"shared_v20.tkw",
         {{10, 10, qRgb(0, 0, 255)}, {40, 40, kWhite}, {40, 90, qRgb(26, 0, 229), 40}}},
        // The white-to-black gradient half way along its square of 32768 twips.
        {"gradients_v30.tkw", {{35, 10, qRgb(122, 122, 122), 30}, {300, 200, kWhite}}},
    };
    QStringList paths;
    std::vector<QSize> sizes;
    for (const auto& d : drawings) {
        QSize size;
        paths << rewrite(dir + QString::fromLatin1(d.file),
                         QStringLiteral("vector-import-%1.swf").arg(QString::fromLatin1(d.file)),
                         &size);
        sizes.push_back(size);
    }
    for (const QString& path : paths)
        EXPECT_TRUE(e2e::Parse(path).ok)
            << path.toStdString() << e2e::Parse(path).error.toStdString();
    const auto played = e2e::PlayAll(paths);
    for (size_t i = 0; i < drawings.size(); ++i)
        e2e::ExpectProbes(paths[static_cast<qsizetype>(i)], played[i], drawings[i].probes,
                          sizes[i]);
}

} // namespace
