// The main window's canvas at 100 % beside the browser player's picture of the same edit movie:
// inside the stage frame the two agree but for anti-aliased edges.
#include "E2E.h"
#include "PlayerComparison.h"
#include "ProgramServices.h"
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/support/VectorSquares.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/widgets/PictureBox.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>

using namespace modelproject;

namespace {

// The canvas image and the player screenshot are each cropped to the stage inside its 1-pixel
// frame, then compared pixel by pixel.
TEST(CanvasView, StageAt100PercentMatchesTheBrowserPlayer) {
    E2E_REQUIRE_TOOLS();
    TempDir folder;
    // Kept alive only while the window exists, and reset before the movie is parsed and played.
    std::optional<e2e::ProgramServices> services(std::in_place);
    ScriptedPrompt prompt;
    // The global version is saved here and put back after the window scope closes, because the
    // setup sets it to 8.
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    const QString movie = e2e::MoviePath(QStringLiteral("canvas_edit.swf"));
    QImage stage;
    {
        frmMain window;
        window.show();
        auto* box = window.findChild<PictureBox*>(QStringLiteral("picCanvas"));
        ASSERT_NE(box, nullptr);
        box->resize(400, 300);
        window.Edit()->nCanvasBlank = 0;
        // Bitmaps, a turned and scaled one, vector squares half transparent, a sprite, on a
        // coloured background; the edited layer in the middle.
        ProjectContent content;
        const auto place = [](const Key& key, float x, float y) -> clsLayerObjElement& {
            ElementOf(key).X(x);
            ElementOf(key).Y(y);
            return ElementOf(key);
        };
        auto& layers = *content.colMainLayer;
        // Every main-timeline layer is keyed at frame 1 with length 4, so all of them show on the
        // first frame.
        place(AddKey(AddLayer(layers, Bitmap(content, Color(200, 30, 30), 40, 30)), 1, 4), 12, 14);
        auto& turned = place(
            AddKey(AddLayer(layers, Bitmap(content, Color(30, 160, 60), 30, 30)), 1, 4), 90, 40);
        turned.Angle(30);
        turned.ScaleX(1.5f);
        // The vector squares are made half transparent, to test alpha blending against the player.
        place(AddKey(AddLayer(layers, Squares(content, 2, 500)), 1, 4), 20, 80).Toumei(50);
        auto clip = Sprite(content, QStringLiteral("clip"), 40, 40);
        place(AddKey(AddLayer(LayersOf(clip), Bitmap(content, Color(0, 0, 200), 20, 20)), 1, 1), 0,
              0);
        place(AddKey(AddLayer(layers, clip), 1, 4), 140, 90);
        auto back = AddKey(AddLayer(layers, SymbolType::Background), 1, 4);
        auto& colour = dynamic_cast<clsObjBackGround&>(*back->Object());
        colour.BackColorRed(240);
        colour.BackColorGreen(230);
        colour.BackColorBlue(200);
        clsProject& project = window.Project();
        for (const auto& symbol : content.colSymbol)
            project.colSymbol().Add(symbol);
        project.colMainLayer(content.colMainLayer);
        project.MainWidth(200);
        project.MainHeight(150);
        project.SWFVersion(8);
        mdlSWFTag::CurrentSWFVersion = 8;
        prompt.QueueFiles({QDir(folder.path()).filePath(QStringLiteral("canvas.jxv"))});
        project.mnuSaveNew();
        // Row 2 of the main timeline (-1) becomes the edited layer; row and key are passed by
        // reference.
        std::int32_t row = 2;
        std::int32_t key = 0;
        window.SetLayers(-1, row, key);
        ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join('|').toStdString();
        QFile::remove(movie);
        ASSERT_TRUE(QFile::copy(window.strEditSwfPath, movie));
        // The stage as the canvas shows it, inside its frame, without the handles.
        MainCanvas& canvas = window.Canvas();
        // With the edit bounds off, the selection handles are left out of the canvas image.
        canvas.blEditBounds(false);
        canvas.ShowEditSwf();
        const QPoint corner = canvas.StageCorner();
        // Cropping 1 pixel from each side of the 200 x 150 stage leaves 198 x 148, the same crop
        // the screenshot gets below.
        stage = box->Image().copy(corner.x() + 1, corner.y() + 1, 200 - 2, 150 - 2);
    }
    mdlSWFTag::CurrentSWFVersion = version;
    services.reset();

    const auto parsed = e2e::Parse(movie);
    ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
    e2e::Played played = e2e::Play(movie);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    // The player's screenshot must be exactly the stage size, or the shared crop would not line up
    // with the canvas image.
    ASSERT_EQ(played.screenshot.size(), QSize(200, 150));
    played.screenshot = played.screenshot.copy(1, 1, 200 - 2, 150 - 2);
    const e2e::PlayerComparison c = e2e::ComparePictures(stage, played);
    ASSERT_TRUE(c.compared) << c.why.toStdString();
    std::printf("canvas: %d of %d pixels on edges, %d of them differ, %d inside\n", c.edgePixels,
                c.pixels, c.differingEdge, c.differingInside);
    // Inside pixels must match exactly; pixels on anti-aliased edges may differ only while fewer
    // than one in twenty of all pixels do.
    EXPECT_EQ(c.differingInside, 0);
    EXPECT_LT(c.differingEdge, c.pixels / 20);
}

} // namespace
