// The canvas's edit movies read by yaswfp: which layers' placements the window writes for the
// front and back boxes, an empty timeline and a sprite, the background colour, what the fast
// path writes into the edited placement (colour transform; blend and filters only from SWF 8),
// which frame the cursor-frame option shows, and what the filter dialog's preview writes.
#include "E2E.h"
#include "ProgramServices.h"
#include "app/frmMain.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterEditColor.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "ui/dialogs/frmFilterEdit.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>

using namespace modelproject;

namespace {

// The project every case opens: layer 1 a red 20 x 20 square at (10, 10) on frames 1 to 10 and
// at (100, 10) from frame 20; layer 2 a blue one at (40, 30); layer 3 the background layer,
// RGB(0x20, 0x40, 0x80); a sprite "clip" of 100 x 60 with a green square at (5, 5); a sprite
// "empty" of 100 x 60 whose one layer has no key frame. Stage 200 x 100.
struct Fixture {
    // Handles to the three main-timeline layers for the cases to select or edit.
    Layer red, blue, back;
    // The red layer's first key frame, which the cases edit in place through ElementOf.
    Key redKey;
    // Sprite symbol indexes in the window's project, in the form select() passes to SetLayers as
    // the timeline.
    std::int32_t clip = 0, empty = 0;
};

// Builds the content apart from the window, then appends its symbols to the window project and
// makes its layers the main timeline; it also overwrites the global CurrentSWFVersion, which the
// test puts back after the loop.
Fixture open(frmMain& window, std::int32_t version) {
    Fixture f;
    ProjectContent content;
    f.red = AddLayer(*content.colMainLayer, Bitmap(content, Color(255, 0, 0), 20, 20));
    // Start frame and length: frames 1 to 10. The later key at 20 with length 5 covers frame 22,
    // which the cursor-frame cases use.
    f.redKey = AddKey(f.red, 1, 10);
    ElementOf(f.redKey).X(10);
    ElementOf(f.redKey).Y(10);
    clsLayerObjElement& later = ElementOf(AddKey(f.red, 20, 5));
    later.X(100);
    later.Y(10);
    f.blue = AddLayer(*content.colMainLayer, Bitmap(content, Color(0, 0, 255), 20, 20));
    clsLayerObjElement& blue = ElementOf(AddKey(f.blue, 1, 30));
    blue.X(40);
    blue.Y(30);
    f.back = AddLayer(*content.colMainLayer, SymbolType::Background);
    auto& colour = dynamic_cast<clsObjBackGround&>(*AddKey(f.back, 1, 30)->Object());
    colour.BackColorRed(0x20);
    colour.BackColorGreen(0x40);
    colour.BackColorBlue(0x80);
    auto clip = Sprite(content, QStringLiteral("clip"), 100, 60);
    // The count taken right after adding the sprite, shifted further down by the symbols the
    // window already held; for example, 4 in content and 2 already in the window gives 6.
    f.clip = content.colSymbol.Count();
    clsLayerObjElement& green = ElementOf(
        AddKey(AddLayer(LayersOf(clip), Bitmap(content, Color(0, 255, 0), 10, 10)), 1, 1));
    green.X(5);
    green.Y(5);
    auto empty = Sprite(content, QStringLiteral("empty"), 100, 60);
    f.empty = content.colSymbol.Count();
    // The layer has a bitmap but gets no key frame, so this timeline places nothing.
    AddLayer(LayersOf(empty), Bitmap(content, Color(0, 0, 0), 4, 4));
    clsProject& project = window.Project();
    const std::int32_t before = project.colSymbol().Count();
    f.clip += before;
    f.empty += before;
    // Appended after the window's existing symbols, which is why the indexes above are offset by
    // before.
    for (const auto& symbol : content.colSymbol)
        project.colSymbol().Add(symbol);
    project.colMainLayer(content.colMainLayer);
    project.MainWidth(200);
    project.MainHeight(100);
    project.SWFVersion(version);
    // The movie writer reads this global rather than the project field, so both are set.
    mdlSWFTag::CurrentSWFVersion = version;
    return f;
}

// Sprite -1 selects the main timeline; SetLayers takes row and key by reference, so they need
// variables, and key always starts at 0.
void select(frmMain& window, std::int32_t sprite, std::int32_t row) {
    std::int32_t key = 0;
    window.SetLayers(sprite, row, key);
}

QJsonArray numbers(std::initializer_list<int> values) {
    QJsonArray array;
    for (const int v : values)
        array.append(v);
    return array;
}

// A value as JSON text, for the failure messages.
std::string json(const QJsonValue& value) {
    // QJsonDocument holds only arrays and objects, so the value is wrapped; a field missing from
    // the details then prints the same as an expected Null.
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).toStdString();
}

TEST(CanvasView, EditMoviesReadByAnIndependentParser) {
    E2E_REQUIRE_TOOLS();
    // Built in place and reset after the windows are gone, before any movie is parsed or played.
    std::optional<e2e::ProgramServices> services(std::in_place);
    // Each call to open() overwrites the global version, so it is saved here and put back after
    // the loop.
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    struct Case {
        const char* name;
        std::int32_t version;
        // Acts on the opened window; the canvas has shown layer 1 of the main timeline.
        std::function<void(frmMain&, const Fixture&)> act;
        std::vector<QPoint> translates; // every placement in file order, twips
        QString background;             // SetBackgroundColor's colour; "" none
        QSize stage;                    // twips
        QJsonObject first;              // fields of the first placement's details
    };
    // Toggles the front and back layer visibility boxes, found by object name.
    const auto boxes = [](frmMain& w, bool front, bool back) {
        w.findChild<QCheckBox*>(QStringLiteral("chkVisibleForwardLayer"))->setChecked(front);
        w.findChild<QCheckBox*>(QStringLiteral("chkVisibleBackLayer"))->setChecked(back);
    };
    // Pixel positions times 20 twips: red at (10, 10) gives (200, 200), blue at (40, 30) gives
    // (800, 600), and green at (5, 5) inside the sprite gives (100, 100).
    const QPoint red(200, 200), blue(800, 600), green(100, 100);
    // The main stage of 200 x 100 pixels and a sprite of 100 x 60, in twips.
    const QSize main(4000, 2000), sprite(2000, 1200);
    const auto redElement = [](const Fixture& f) -> clsLayerObjElement& {
        return ElementOf(f.redKey);
    };
    // Installs a default edit-colour filter with only the red multiplier changed, and switches it
    // on for the element.
    const auto editColour = [](clsLayerObjElement& e, std::int32_t multR) {
        auto filter = std::make_shared<clsFilterEditColor>();
        filter->SetDefault();
        filter->MultR(multR);
        e.inFilter()->blEditColor(true);
        e.inFilter()->fltEditColor(filter);
    };
    // Multiply blending and a drop shadow on the red square, through the fast path.
    const auto blendAndShadow = [&](frmMain& w, const Fixture& f) {
        // Blend 3 and the drop shadow are what the SWF 8 case expects to find as blend 3 and
        // filter id 0.
        redElement(f).eBlend(3);
        redElement(f).inFilter()->blDropShadow(true);
        w.Canvas().ShowEditSWFBitmap2();
    };
    // The filter dialog on the red square: the blur switched on and typed 12 with the preview
    // on, which rewrites the edit movie; Cancel then puts the set back but redraws nothing.
    const auto blurByDialog = [&](frmMain& w, const Fixture& f) {
        // With no receiver, the timer still fires inside the modal loop that frmFilterEdit starts,
        // so the dialog is found as the active modal widget.
        QTimer::singleShot(0, [] {
            auto* dialog = dynamic_cast<frmFilterEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->chkPreView->click();
            dialog->lstChkFilter->setCurrentRow(6);
            dialog->lstChkFilter->item(6)->setCheckState(Qt::Checked);
            dialog->txtBlurX->setText(QStringLiteral("12"));
            EXPECT_FALSE(dialog->m_ntxtBlurX->m_Object_Validate());
            dialog->cmdCancel->click();
        });
        // The seam is expected to return true even though the dialog is left with Cancel.
        EXPECT_TRUE(w.Seams().filterDialogs->frmFilterEdit(*redElement(f).inFilter()));
    };
    // Unless a case selects otherwise, row 1 (red) is the edited layer, as set before act runs;
    // row 2 makes blue the edited layer.
    const Case cases[] = {
        {"both boxes: every layer, the background's colour",
         8,
         [&](frmMain& w, const Fixture&) { select(w, -1, 2); },
         {red, blue},
         "204080",
         main,
         {}},
        {"front only: the layers above and the edited one",
         8,
         [&](frmMain& w, const Fixture&) {
             // With blue edited, front only keeps red above it and drops the background, so no
             // colour tag is written.
             select(w, -1, 2);
             boxes(w, true, false);
         },
         {red, blue},
         "",
         main,
         {}},
        {"back only: the edited layer and those below",
         8,
         [&](frmMain& w, const Fixture&) {
             // Back only keeps blue and the background layer below it; red, above it, is left out.
             select(w, -1, 2);
             boxes(w, false, true);
         },
         {blue},
         "204080",
         main,
         {}},
        {"neither: the edited layer alone",
         8,
         [&](frmMain& w, const Fixture&) { boxes(w, false, false); },
         {red},
         "",
         main,
         {}},
        {"empty timeline: nothing placed, the sprite's stage",
         8,
         [&](frmMain& w, const Fixture& f) { select(w, f.empty, 1); },
         {},
         "",
         sprite,
         {}},
        {"sprite: its own placements, no colour of its own",
         8,
         [&](frmMain& w, const Fixture& f) { select(w, f.clip, 1); },
         {green},
         "",
         sprite,
         {}},
        {"below SWF 8 the fast path sets neither blend nor filters",
         6,
         blendAndShadow,
         {red, blue},
         "204080",
         main,
         {{"tag", "PlaceObject2"}, {"blend", QJsonValue::Null}, {"filters", QJsonValue::Null}}},
        {"from SWF 8 the fast path sets blend and filters",
         8,
         blendAndShadow,
         {red, blue},
         "204080",
         main,
         {{"tag", "PlaceObject3"}, {"blend", 3}, {"filters", numbers({0})}}},
        {"the filter dialog's preview writes the blur typed from SWF 8",
         8,
         blurByDialog,
         {red, blue},
         "204080",
         main,
         {{"tag", "PlaceObject3"}, {"filters", numbers({1})}, {"blur", numbers({12, 12, 2})}}},
        {"the filter dialog's preview writes no filter below SWF 8",
         7,
         blurByDialog,
         {red, blue},
         "204080",
         main,
         {{"tag", "PlaceObject2"}, {"filters", QJsonValue::Null}, {"blur", QJsonValue::Null}}},
        {"brightness adds, opacity multiplies alpha",
         8,
         [&](frmMain& w, const Fixture& f) {
             // Opacity 50 gives alpha multiplier 256 * 50 / 100 = 128; brightness 50 adds 255 * 50
             // / 100 = 127.5, written as 127, to each colour channel.
             redElement(f).Bright(50);
             redElement(f).Toumei(50);
             w.Canvas().ShowEditSWFBitmap2();
         },
         {red, blue},
         "204080",
         main,
         {{"mult", numbers({256, 256, 256, 128})}, {"add", numbers({127, 127, 127, 0})}}},
        {"edit colour off: identity, then the darkening term",
         8,
         [&](frmMain& w, const Fixture& f) {
             // Brightness -100 adds -255 to each colour channel while the multipliers stay at 256.
             redElement(f).Bright(-100);
             w.Canvas().ShowEditSWFBitmap2();
         },
         {red, blue},
         "204080",
         main,
         {{"mult", numbers({256, 256, 256, 256})}, {"add", numbers({-255, -255, -255, 0})}}},
        {"edit colour on: its terms with brightness and opacity",
         8,
         [&](frmMain& w, const Fixture& f) {
             // MultR 50 gives red multiplier 128; brightness 20 adds 51, that is 255 * 0.2;
             // opacity 50 halves alpha to 128.
             editColour(redElement(f), 50);
             redElement(f).Bright(20);
             redElement(f).Toumei(50);
             w.Canvas().ShowEditSWFBitmap2();
         },
         {red, blue},
         "204080",
         main,
         {{"mult", numbers({128, 256, 256, 128})}, {"add", numbers({51, 51, 51, 0})}}},
        {"cursor frame off: the selected key frame's start",
         8,
         [&](frmMain& w, const Fixture&) {
             // Frame 22 falls in red's later key at (100, 10), yet red is expected at its first
             // position, (200, 200) twips.
             w.SetSelFrame(0, 22);
             w.Canvas().ShowEditSWFBitmap(0);
         },
         {red, blue},
         "204080",
         main,
         {}},
        {"cursor frame on: the frame under the cursor, also from the fast path",
         8,
         [&](frmMain& w, const Fixture&) {
             // With the option on, red shows at (100, 10) pixels, which is (2000, 200) twips.
             w.SetSelFrame(0, 22);
             w.Edit()->blCursorFrameDisp = true;
             w.Canvas().ShowEditSWFBitmap2();
         },
         {QPoint(2000, 200), blue},
         "204080",
         main,
         {}},
    };
    QStringList movies;
    // Each case gets a fresh window, folder and prompt, so no selection or setting carries over
    // between cases.
    for (const Case& c : cases) {
        TempDir folder;
        ScriptedPrompt prompt;
        frmMain window;
        window.show();
        window.findChild<PictureBox*>(QStringLiteral("picCanvas"))->resize(400, 300);
        window.Edit()->nCanvasBlank = 0;
        const Fixture f = open(window, c.version);
        // mnuSaveNew takes its file name from this queued answer instead of asking.
        prompt.QueueFiles({QDir(folder.path()).filePath(QStringLiteral("canvas.jxv"))});
        window.Project().mnuSaveNew();
        select(window, -1, 1);
        c.act(window, f);
        // Any message the prompt captured fails the case and prints every text.
        ASSERT_TRUE(prompt.messages.empty()) << c.name << prompt.Texts().join('|').toStdString();
        const QString movie =
            e2e::MoviePath(QStringLiteral("canvas_case_%1.swf").arg(movies.size()));
        QFile::remove(movie);
        // The edit movie is copied out so it outlives this case's window and folder.
        ASSERT_TRUE(QFile::copy(window.strEditSwfPath, movie)) << c.name;
        movies << movie;
    }
    mdlSWFTag::CurrentSWFVersion = version;
    services.reset();

    // The movies are parsed only after services.reset(); index i matches case i because each pass
    // either appends one movie or stops the test.
    for (qsizetype i = 0; i < movies.size(); ++i) {
        const Case& c = cases[i];
        const e2e::Parsed parsed = e2e::Parse(movies[i]);
        ASSERT_TRUE(parsed.ok) << c.name << ": " << parsed.error.toStdString();
        // Both placement tag kinds are merged and sorted by depth, highest first, which is the
        // order the expected translates are listed in.
        std::vector<QJsonObject> places = parsed.Details(QStringLiteral("PlaceObject2"));
        for (const QJsonObject& p : parsed.Details(QStringLiteral("PlaceObject3")))
            places.push_back(p);
        std::sort(places.begin(), places.end(), [](const QJsonObject& a, const QJsonObject& b) {
            return a["depth"].toInt() > b["depth"].toInt();
        });
        std::vector<QPoint> translates;
        for (const QJsonObject& p : places)
            translates.emplace_back(p["translate"][0].toInt(), p["translate"][1].toInt());
        EXPECT_EQ(translates, c.translates) << c.name;
        const auto colours = parsed.Details(QStringLiteral("SetBackgroundColor"));
        // A movie with no SetBackgroundColor tag compares as the empty string.
        EXPECT_EQ(colours.empty() ? QString() : colours.front()["colour"].toString(), c.background)
            << c.name;
        EXPECT_EQ(parsed.stage, c.stage) << c.name;
        // Each listed field is checked in the deepest placement; an empty first checks nothing.
        for (auto it = c.first.begin(); it != c.first.end(); ++it) {
            ASSERT_FALSE(places.empty()) << c.name;
            EXPECT_EQ(json(places.front()[it.key()]), json(it.value()))
                << c.name << ": " << it.key().toStdString();
        }
    }
}

} // namespace
