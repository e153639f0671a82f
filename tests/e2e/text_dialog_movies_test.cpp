// The text dialog's preview movie: parsed by yaswfp for static, dynamic and path texts at SWF 7
// and 8, and the dialog's own picture of it against the browser player's screenshot.
#include "E2E.h"
#include "core/mdlMain.h"
#include "import/vector/VectorKind.h"
#include "model/symbols/clsPropertyText.h"
#include "platform/playerwidget/MoviePlayerWidget.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/VectorSquares.h"
#include "tests/ui/dialogs/DialogTarget.h"
#include "ui/dialogs/frmPropertyText.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

int luma(QRgb c) {
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

// Pixels well inside the glyphs of our picture (dark with all eight neighbours dark), and how
// many of them the browser player drew dark too.
struct GlyphAgreement {
    int inside = 0;
    int agreeing = 0;
};

GlyphAgreement insideGlyphs(const QImage& ours, const e2e::Played& played) {
    GlyphAgreement out;
    const int w = std::min(ours.width(), played.screenshot.width());
    const int h = std::min(ours.height(), played.screenshot.height());
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            bool dark = true;
            for (int dy = -1; dy <= 1 && dark; ++dy)
                for (int dx = -1; dx <= 1 && dark; ++dx)
                    dark = luma(ours.pixel(x + dx, y + dy)) < 80;
            if (!dark)
                continue;
            ++out.inside;
            if (luma(played.Pixel(x, y)) < 128)
                ++out.agreeing;
        }
    return out;
}

struct Case {
    const char* name;
    std::int32_t version;
    bool dynamic;
    bool onPath;
    QStringList tags;
};

} // namespace

TEST(TextDialogMovies, PreviewParsesAndDrawsAsThePlayerDoes) {
    E2E_REQUIRE_TOOLS();
    static QTemporaryDir previews;
    RegisterVectorKind(previews.path());
    if (mdlMain::FontNameList.isEmpty())
        mdlMain::BuildFontList();
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    const std::vector<Case> cases = {
        {"static 7", 7, false, false, {"DefineFont2", "DefineText2", "PlaceObject2", "ShowFrame"}},
        {"static 8",
         8,
         false,
         false,
         {"FileAttributes", "DefineFont2", "DefineText2", "CSMTextSettings", "PlaceObject2",
          "ShowFrame"}},
        {"dynamic 7",
         7,
         true,
         false,
         {"DefineFont2", "DefineEditText", "PlaceObject2", "ShowFrame"}},
        {"dynamic 8",
         8,
         true,
         false,
         {"FileAttributes", "DefineFont2", "DefineEditText", "CSMTextSettings", "PlaceObject2",
          "ShowFrame"}},
        {"path 7", 7, false, true, {}},
        {"path 8", 8, false, true, {}},
    };
    QStringList paths;
    std::vector<QImage> pictures;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mdlSWFTag::CurrentSWFVersion = c.version;
        ProjectContent project;
        auto path = modelproject::Squares(project, 1, 2000);
        auto symbol = modelproject::NewSymbol(SymbolType::Text, &project);
        auto& p = modelproject::PropertyOf<clsPropertyText>(symbol);
        p.InitialText(QStringLiteral("HW"));
        p.FontName(QStringLiteral("ＭＳ ゴシック"));
        p.FontSize(48);
        p.FontBold(true);
        p.blDynamic(c.dynamic);
        p.FitShapeScaleX(2);
        p.FitShapeScaleY(0.5f);
        if (c.onPath)
            p.FitShapeSymbol(path);
        QTemporaryDir folder;
        symboldialogs::FolderTarget target;
        target.folder = folder.path();
        frmPropertyText d(target);
        d.colSymbol(project.colSymbol);
        d.SymbolData(symbol);
        ASSERT_TRUE(QFile::exists(d.PreviewPath()));
        const QString movie = e2e::MoviePath(QStringLiteral("textEdit-%1.swf").arg(paths.size()));
        ASSERT_TRUE(QFile::copy(d.PreviewPath(), movie));
        paths << movie;
        pictures.push_back(d.ShockwaveFlash1->grab().toImage());

        const e2e::Parsed parsed = e2e::Parse(movie);
        ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
        EXPECT_EQ(parsed.version, c.version);
        EXPECT_EQ(parsed.frames, 1);
        EXPECT_EQ(parsed.stage, d.ShockwaveFlash1->size() * 20);
        // The movie's own placements (the fitted text's letters are placed inside its sprite).
        std::vector<QJsonObject> places;
        for (const QJsonObject& place : parsed.Details(QStringLiteral("PlaceObject2")))
            if (place["sprite"].toInt() == 0)
                places.push_back(place);
        if (!c.onPath) {
            EXPECT_EQ(parsed.tags, c.tags);
            ASSERT_EQ(places.size(), 1u);
            EXPECT_EQ(places[0]["depth"].toInt(), 257);
            EXPECT_EQ(places[0]["character"].toInt(), 2);
            EXPECT_TRUE(places[0]["translate"].isNull());
            EXPECT_TRUE(places[0]["mult"].isNull());
            continue;
        }
        // The path shape (ID 2) a quarter opaque at the fit scales, then the fitted text's
        // sprite; no rendering settings for the path's own text.
        const qsizetype shape = parsed.tags.indexOf(QRegularExpression("^DefineShape[234]?$"));
        ASSERT_GE(shape, 0);
        EXPECT_FALSE(parsed.tags.mid(0, shape).contains(QStringLiteral("CSMTextSettings")));
        EXPECT_TRUE(parsed.tags.contains(QStringLiteral("DefineSprite")));
        ASSERT_EQ(places.size(), 2u);
        EXPECT_EQ(places[0]["depth"].toInt(), 256);
        EXPECT_EQ(places[0]["character"].toInt(), 2);
        EXPECT_EQ(places[0]["scale"].toArray()[0].toDouble(), 2.0);
        EXPECT_EQ(places[0]["scale"].toArray()[1].toDouble(), 0.5);
        EXPECT_EQ(places[0]["mult"].toArray()[3].toInt(), 64);
        EXPECT_EQ(places[1]["depth"].toInt(), 257);
        const auto sprites = parsed.Details(QStringLiteral("DefineSprite"));
        ASSERT_FALSE(sprites.empty());
        EXPECT_EQ(places[1]["character"].toInt(), sprites.back()["id"].toInt());
        EXPECT_TRUE(places[1]["mult"].isNull());
    }
    mdlSWFTag::CurrentSWFVersion = saved;

    const auto played = e2e::PlayAll(paths);
    ASSERT_EQ(played.size(), cases.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        ASSERT_TRUE(played[i].ok) << played[i].error.toStdString();
        // Our player draws static texts' glyphs; text fields and the letters along a path are
        // compared by the probes below only.
        if (!cases[i].dynamic && !cases[i].onPath) {
            const GlyphAgreement glyphs = insideGlyphs(pictures[i], played[i]);
            EXPECT_GT(glyphs.inside, 40);
            EXPECT_GE(glyphs.agreeing * 100, glyphs.inside * 95)
                << glyphs.agreeing << " of " << glyphs.inside;
        }
        if (cases[i].onPath) {
            // Inside the scaled square (200 x 50 pixels), away from the letters on its edges:
            // red a quarter opaque on white, in both pictures.
            const QRgb pink = qRgb(255, 191, 191);
            for (const QRgb c : {pictures[i].pixel(150, 35), played[i].Pixel(150, 35)}) {
                EXPECT_NEAR(qRed(c), qRed(pink), 12);
                EXPECT_NEAR(qGreen(c), qGreen(pink), 12);
                EXPECT_NEAR(qBlue(c), qBlue(pink), 12);
            }
        }
    }
}
