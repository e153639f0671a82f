// A tween whose custom easing curve runs far above 1 and below 0 between its points, one row per
// filter kind and one for the colour transform: the generated movie and the canvas's edit movie
// at the frames past either end parse whole with yaswfp, and every value written stands at the
// limit of its field.
#include "E2E.h"
#include "ProgramServices.h"
#include "app/frmMain.h"
#include "model/elements/clsEdgingTable.h"
#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterEditColor.h"
#include "model/filters/clsFilterGlow.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/widgets/PictureBox.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>

using namespace modelproject;

namespace {

constexpr double kFloatMax = std::numeric_limits<float>::max();

// Sets up one end of the tween: the start's filter set, or the end's.
using EndSetup = std::function<void(clsFilterData&, bool end)>;
// The values a row checks in one placement's details.
using Values = std::function<std::vector<double>(const QJsonObject&)>;

// One tween case. setup is called twice by build, with end false for the start key and true for
// the end key. values pulls the checked numbers from a placement's yaswfp details. top and bottom
// must match values position by position.
struct Row {
    const char* name;
    EndSetup setup;
    Values values;
    std::vector<double> top;    // the most the in-betweens reach
    std::vector<double> bottom; // the least
};

// The one filter of a placement's list, by yaswfp's field names.
QJsonObject filterOf(const QJsonObject& place) {
    // build turns on a single filter per row, so the list's first entry is the one under test.
    return place["filter_values"].toArray().at(0).toObject();
}

// A colour's red and alpha bytes.
Values colour(const char* field) {
    // The returned lambda reads index 0 (red) and index 3 (alpha) of the field's RGBA array, so
    // every colour row checks two numbers per colour.
    return [field](const QJsonObject& place) {
        const QJsonArray rgba = filterOf(place)[QLatin1String(field)].toArray();
        return std::vector<double>{rgba.at(0).toDouble(), rgba.at(3).toDouble()};
    };
}

// Red black and transparent at the start, white and opaque at the end.
std::int32_t rgbAt(bool end) {
    // Red goes from 0 at the start to 255 at the end, so any overshoot pushes it past the byte's 0
    // to 255 range on both sides.
    return end ? 0xFFFFFF : 0;
}
std::uint8_t opacityAt(bool end) {
    // Opacity runs 0 to 100 at this level, yet the rows expect an alpha byte of 255 at the top.
    return end ? 100 : 0;
}

// Every start value sits at its field's low end and every end value at or near its high end, so
// both the peak and the trough fall outside the field.
const Row kRows[] = {
    {"drop shadow",
     [](clsFilterData& f, bool end) {
         f.blDropShadow(true);
         f.fltDropShadow()->DropShadowColor(rgbAt(end));
         f.fltDropShadow()->DropShadowColorA(opacityAt(end));
     },
     colour("DropShadowColor"),
     {255, 255},
     {0, 0}},
    {"glow",
     [](clsFilterData& f, bool end) {
         f.blGlow(true);
         f.fltGlow()->GlowColor(rgbAt(end));
         f.fltGlow()->GlowColorA(opacityAt(end));
     },
     colour("GlowColor"),
     {255, 255},
     {0, 0}},
    {"bevel",
     [](clsFilterData& f, bool end) {
         f.blBevel(true);
         f.fltBevel()->ShadowColor(rgbAt(end));
         f.fltBevel()->ShadowColorA(opacityAt(end));
         f.fltBevel()->HighlightColor(rgbAt(end));
         f.fltBevel()->HighlightColorA(opacityAt(end));
     },
     [](const QJsonObject& place) {
         std::vector<double> both = colour("ShadowColor")(place);
         for (const double v : colour("HighlightColor")(place))
             both.push_back(v);
         return both;
     },
     {255, 255, 255, 255},
     {0, 0, 0, 0}},
    {"blur",
     [](clsFilterData& f, bool end) {
         f.blBlur(true);
         // With the curve at 2.1 and -1.1, BlurX would reach 63000 and -33000. The row expects
         // these to stop at 32767.99 and 0.
         f.fltBlur()->BlurX(end ? 30000 : 0);
     },
     [](const QJsonObject& place) {
         return std::vector<double>{filterOf(place)["BlurX"].toDouble()};
     },
     {32767.99},
     {0}},
    {"convolution",
     [](clsFilterData& f, bool end) {
         f.blConvolution(true);
         f.fltConvolution()->DefaultColor(rgbAt(end));
         f.fltConvolution()->DefaultColorA(opacityAt(end));
     },
     colour("DefaultColor"),
     {255, 255},
     {0, 0}},
    {"colour matrix",
     [](clsFilterData& f, bool end) {
         f.blColorMatrix(true);
         // Index 4 is the only entry set or read here; the rest keep whatever clsFilterData gives
         // them.
         f.fltColorMatrix()->MatrixTbl(4, end ? 2e38f : -2e38f);
     },
     [](const QJsonObject& place) {
         return std::vector<double>{filterOf(place)["Matrix"].toArray().at(4).toDouble()};
     },
     {kFloatMax},
     {-kFloatMax}},
    {"colour transform",
     [](clsFilterData& f, bool end) {
         // SetDefault runs before MultR, so the other channels keep their defaults and only the
         // red multiplier moves.
         auto colours = std::make_shared<clsFilterEditColor>();
         colours->SetDefault();
         colours->MultR(end ? 10000 : 0);
         f.blEditColor(true);
         f.fltEditColor(colours);
     },
     [](const QJsonObject& place) {
         // This value comes from the placement's own mult array, not from filterOf, because this
         // row is a colour transform rather than a filter.
         return std::vector<double>{place["mult"].toArray().at(0).toDouble()};
     },
     {16383},
     {-16384}},
};

// Layer 1: a 20 x 20 square tweened over frames 1 to 10 on a custom curve that rises to about
// 2.1 at frame 4 and falls to about -1.1 at frame 8, to its end at frame 11.
void build(ProjectContent& project, const Row& row) {
    project.SWFVersion = 8;
    project.MainWidth = 200;
    project.MainHeight = 150;
    const Layer layer = AddLayer(*project.colMainLayer, Bitmap(project, Color(255, 0, 0), 20, 20));
    // The start key covers frames 1 to 10 and carries the curve. The end key is frame 11 alone, so
    // the main timeline's frames 2 to 10 are the in-betweens.
    clsLayerObjElement& start = ElementOf(AddKey(layer, 1, 10, true));
    clsLayerObjElement& end = ElementOf(AddKey(layer, 11, 1));
    start.X(10);
    end.X(150);
    start.blCustomEdging(true);
    start.EdgingAllMode(clsLayerObjElement::EdgingAllXY);
    start.EdgingTblXY()->EdgingArray({{0.25f, 4}, {0.75f, -3}, {1, 1}});
    // Both ends get the same filter kind, so the only difference between them is the values.
    row.setup(*start.inFilter(), false);
    row.setup(*end.inFilter(), true);
}

// The placements of the main timeline's frames `first` to `last`: PlaceObject3 where a filter
// is listed, PlaceObject2 otherwise.
std::vector<QJsonObject> placements(const e2e::Parsed& parsed, int first, int last) {
    std::vector<QJsonObject> places;
    // All PlaceObject2 entries come before all PlaceObject3 entries, not in frame order. Callers
    // only take the minimum and maximum, or a lone entry, so the order does not matter.
    for (const char* tag : {"PlaceObject2", "PlaceObject3"})
        for (const QJsonObject& p : parsed.Details(QLatin1String(tag)))
            if (p["sprite"].toInt() == 0 && p["frame"].toInt() >= first &&
                p["frame"].toInt() <= last)
                places.push_back(p);
    return places;
}

// The tolerance is relative plus absolute. At 255 it is about 0.01; at kFloatMax it is about
// 3.4e32. The ASSERT_EQ ends only this helper, not the test.
void expectNear(const std::vector<double>& got, const std::vector<double>& expected,
                const std::string& what) {
    ASSERT_EQ(got.size(), expected.size()) << what;
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], expected[i], std::abs(expected[i]) * 1e-6 + 0.01) << what << " " << i;
}

TEST(OvershootingTween, GeneratedAndCanvasMoviesHoldEveryValueAtItsLimit) {
    E2E_REQUIRE_TOOLS();
    // The canvas loop sets the global version to 8, so the value in force before the test is put
    // back at the end.
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    QStringList generated;
    {
        TempDir settings;
        // The user folder is reset to empty before the TempDir goes out of scope, so it never
        // points at a removed directory.
        mdlMain::SetUserFileFolder(settings.path());
        ScriptedPrompt prompt;
        headless::Generation generation;
        for (const Row& row : kRows) {
            ProjectContent project;
            build(project, row);
            generation.Adopt(project);
            const QString movie =
                e2e::MoviePath(QStringLiteral("overshoot_%1.swf").arg(generated.size()));
            generation.Generate(project, movie);
            generated << movie;
        }
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        mdlMain::SetUserFileFolder(QString());
    }

    // The frames past the end (the highest value) and before the start (the lowest).
    const std::int32_t past = 4, before = 8;
    QStringList shown;
    {
        // Held in an optional so that reset can end the services explicitly once every window in
        // the loop has been destroyed.
        std::optional<e2e::ProgramServices> services(std::in_place);
        for (const Row& row : kRows) {
            TempDir folder;
            ScriptedPrompt prompt;
            frmMain window;
            window.show();
            window.findChild<PictureBox*>(QStringLiteral("picCanvas"))->resize(400, 300);
            ProjectContent content;
            build(content, row);
            clsProject& project = window.Project();
            for (const auto& symbol : content.colSymbol)
                project.colSymbol().Add(symbol);
            project.colMainLayer(content.colMainLayer);
            project.MainWidth(content.MainWidth);
            project.MainHeight(content.MainHeight);
            project.SWFVersion(8);
            // The global version is kept equal to the project's, since the tags depend on it.
            mdlSWFTag::CurrentSWFVersion = 8;
            // The file name is queued before mnuSaveNew so its save prompt is answered with a path
            // inside the temporary folder.
            prompt.QueueFiles({QDir(folder.path()).filePath(QStringLiteral("tween.jxv"))});
            project.mnuSaveNew();
            std::int32_t layer = 1, key = 0;
            window.SetLayers(-1, layer, key);
            window.Edit()->blCursorFrameDisp = true;
            for (const std::int32_t frame : {past, before}) {
                window.SetSelFrame(0, frame);
                window.Canvas().ShowEditSWFBitmap(0);
                const QString movie =
                    e2e::MoviePath(QStringLiteral("overshoot_canvas_%1.swf").arg(shown.size()));
                // QFile::copy does not overwrite an existing file, so any leftover from an earlier
                // run is removed first.
                QFile::remove(movie);
                EXPECT_TRUE(QFile::copy(window.strEditSwfPath, movie)) << row.name;
                // shown[r * 2] holds the frame past the end and shown[r * 2 + 1] the frame before
                // the start; the check below reads them in that order.
                shown << movie;
            }
            EXPECT_TRUE(prompt.messages.empty())
                << row.name << ": " << prompt.Texts().join(u'|').toStdString();
        }
        services.reset();
    }
    mdlSWFTag::CurrentSWFVersion = version;

    for (std::size_t r = 0; r < std::size(kRows); ++r) {
        const Row& row = kRows[r];
        const e2e::Parsed movie = e2e::Parse(generated[qsizetype(r)]);
        ASSERT_TRUE(movie.ok) << row.name << ": " << movie.error.toStdString();
        const std::vector<QJsonObject> places = placements(movie, 2, 10);
        // Frames 2 to 10 give nine in-betweens, so each must have exactly one placement.
        ASSERT_EQ(places.size(), 9u) << row.name;
        // Both extremes are seeded from the first placement. Any placement would do, since the
        // loop visits them all.
        std::vector<double> top = row.values(places.front());
        std::vector<double> bottom = top;
        for (const QJsonObject& p : places) {
            const std::vector<double> v = row.values(p);
            for (std::size_t i = 0; i < v.size(); ++i) {
                top[i] = std::max(top[i], v[i]);
                bottom[i] = std::min(bottom[i], v[i]);
            }
        }
        expectNear(top, row.top, std::string(row.name) + " generated, highest");
        expectNear(bottom, row.bottom, std::string(row.name) + " generated, lowest");

        for (const std::int32_t i : {0, 1}) {
            const e2e::Parsed edit = e2e::Parse(shown[qsizetype(r) * 2 + i]);
            ASSERT_TRUE(edit.ok) << row.name << ": " << edit.error.toStdString();
            // The edit movie shows a single frame, so the tweened element is placed once, at frame
            // 1.
            const auto edited = placements(edit, 1, 1);
            ASSERT_EQ(edited.size(), 1u) << row.name;
            expectNear(row.values(edited.front()), i == 0 ? row.top : row.bottom,
                       std::string(row.name) +
                           (i == 0 ? " canvas, past the end" : " canvas, before the start"));
        }
    }
}

} // namespace
