/*
 * Tests that PreviewCapture runs a supplied writer and plays the chosen frame of the written movie
 * into a PictureBox, centred and unscaled, and that a failed write leaves neither a file nor a
 * picture. writeTwoFrames builds the movie with clsSWFAdmin, and at makes pixels opaque so
 * comparisons ignore alpha. The fixture gives every test one temporary folder, one preview path
 * inside it and one capture object.
 */
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/TempDir.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/PreviewCapture.h"
#include "ui/widgets/PictureBox.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// A 40 x 20 pixel movie of two frames: frame 1 a red left half, frame 2 adds a blue right half.
void writeTwoFrames(const QString& path) {
    // The global tag version is set to 8 for writing and restored at the end, so other tests see
    // it unchanged.
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = 8;
    clsSWFAdmin swf;
    // Bounds are in twips, 20 to a pixel: 800 x 400 gives the 40 x 20 movie.
    swf.SetDimension(0, 800, 0, 400, 0);
    swf.Ver(8);
    swf.InitSWF();
    swf.FrameCount(2);
    swf.BackGroundColor(0xFFFFFF);
    const auto half = [&](std::int32_t frame, std::int32_t left, std::int32_t colour) {
        clsVector rect;
        // Each half is 400 twips wide, so a frame-2 half starting at 400 fills pixels 20 to 39.
        rect.SetRectShape(left, 0, 400, 400, colour);
        auto shape = swf.GetNewShape(3, rect.inVector()->ShapeDataTbl(1).get());
        swf.AddTag(frame, shape, true);
        auto place = std::make_shared<clsSWFTagPlaceObject>();
        place->PlaceID(shape->ID());
        // Frame 2 places its shape at depth 2, so the red half placed at depth 1 in frame 1 stays
        // on screen.
        place->Depth(frame);
        swf.AddPlaceObj(frame, place);
    };
    half(1, 0, static_cast<std::int32_t>(0xFF0000FF));
    half(2, 400, static_cast<std::int32_t>(0xFFFF0000));
    swf.Save(path);
    mdlSWFTag::CurrentSWFVersion = saved;
}

QRgb at(const PictureBox& box, int x, int y) {
    return box.Image().pixel(x, y) | 0xFF000000u;
}

class PreviewCaptureTest : public ::testing::Test, protected WithApplication {
protected:
    TempDir dir;
    QString path = SymbolPreviewFile(dir.path());
    PreviewCapture capture;
};

} // namespace

// The 40 x 20 movie is never enlarged: it stands centred in boxes wider and taller than itself.
TEST_F(PreviewCaptureTest, TheChosenFrameStandsCentredInTheBox) {
    struct Case {
        const char* name;
        QSize box;
        std::int32_t frame;
        std::optional<std::int32_t> background;
        QRgb right; // the movie's right half
    };
    const QRgb red = qRgb(255, 0, 0), blue = qRgb(0, 0, 255), white = qRgb(255, 255, 255);
    const std::vector<Case> cases = {
        {"wider, first frame", QSize(200, 40), 0, {}, white},
        {"wider, second frame", QSize(200, 40), 1, {}, blue},
        {"taller, second frame", QSize(60, 120), 1, {}, blue},
        {"taller, first frame on green", QSize(60, 120), 0, 0x00FF00, qRgb(0, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PictureBox box;
        box.resize(c.box);
        box.BackColor(0x808080);
        // Sampled before Show; the corner lies outside the movie in every case, so it gives the
        // box's own colour.
        const QRgb blank = at(box, 0, 0);
        ASSERT_TRUE(capture.Show(
            box, path, [&] { writeTwoFrames(path); }, c.frame, c.background));
        // For the 200 x 40 box, left = 80 and top = 10, so the red probe reads pixel (90, 20) and
        // the right probe reads (110, 20).
        const int left = (c.box.width() - 40) / 2;
        const int top = (c.box.height() - 20) / 2;
        EXPECT_EQ(at(box, left + 10, top + 10), red);
        // In frame 1 the right half is empty, so it shows the movie's white background, or the
        // given background when one is passed.
        EXPECT_EQ(at(box, left + 30, top + 10), c.right);
        // Around the movie the box keeps its own colour.
        EXPECT_EQ(at(box, left - 2, top + 10), blank);
        EXPECT_EQ(at(box, left + 42, top + 10), blank);
        EXPECT_EQ(at(box, left + 10, top - 2), blank);
        EXPECT_EQ(at(box, left + 10, top + 22), blank);
        EXPECT_EQ(capture.Capture().BitmapInfo().bmWidth, 40);
        EXPECT_EQ(capture.Capture().BitmapInfo().bmHeight, 20);
    }
}

// A writer that fails leaves no movie: the earlier one is neither shown nor left behind.
TEST_F(PreviewCaptureTest, AFailedWriteShowsNothing) {
    PictureBox box;
    box.resize(100, 50);
    box.BackColor(0x808080);
    const QRgb blank = at(box, 0, 0);
    ASSERT_TRUE(capture.Show(box, path, [&] { writeTwoFrames(path); }));
    ASSERT_NE(at(box, 40, 25), blank);
    // This writer creates no file, so Show must fail and also remove the movie written by the
    // first call.
    EXPECT_FALSE(capture.Show(box, path, [] {}));
    EXPECT_FALSE(QFile::exists(path));
    for (const QPoint probe : {QPoint(40, 25), QPoint(60, 25)})
        EXPECT_EQ(at(box, probe.x(), probe.y()), blank);
    EXPECT_EQ(capture.Player().TotalFrames(), 0);
}
