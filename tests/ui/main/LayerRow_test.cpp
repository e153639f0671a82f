/*
 * Draws single timeline rows with LayerRow and checks the result pixel by pixel on two cleared
 * picture boxes: the table on the left (icon, name, visibility box, columns) and the timeline on
 * the right (key frames, spans, selection, labels, waveforms). Each case builds a small layer
 * list, sets display data on one layer and calls DispRow. Probes then demand an exact colour at
 * one point, while inks demand that some pixel of a colour does or does not appear inside a
 * rectangle. Further tests check the geometry DispRow leaves on the layer for the hit tests, a
 * narrow table, rows without key frames, and waveforms read from files in a temporary folder that
 * the Waveform fixture installs globally and then clears.
 */
#include "tests/ui/main/TimelineFixtures.h"

#include "model/project/mdlMainProject.h"
#include "model/symbols/clsPropertySound.h"
#include "import/sound/SoundInfo.h"
#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace timeline_test;

// Qt's font database loads fontconfig's global configuration, which fontconfig never frees.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer reads this hook at start-up; each line of the returned text names a leak
    // pattern to ignore.
    return "leak:libfontconfig.so\n";
}

namespace {

// Colours the probes expect. Every comparison masks the pixels with 0x00FFFFFF first, so alpha
// never matters.
const QRgb red = qRgb(255, 0, 0);
const QRgb white = qRgb(255, 255, 255);
const QRgb black = qRgb(0, 0, 0);
const QRgb span = qRgb(207, 207, 207);
const QRgb tween = qRgb(255, 207, 207);
const QRgb light = qRgb(175, 175, 175);
const QRgb dark = qRgb(79, 79, 79);
const QRgb grid = qRgb(192, 192, 192);
const QRgb selFill = qRgb(128, 128, 255);
const QRgb hatch = qRgb(85, 85, 85);
const QRgb labelRow = qRgb(230, 240, 255);
const QRgb actionRow = qRgb(255, 238, 255);
const QRgb folderRow = qRgb(255, 255, 220);
const QRgb folderText = qRgb(0, 128, 0);

// Table 300 pixels wide (the right-hand columns from X = 177), timeline 400 (50 frames of 8
// pixels); the row's top at 26, so it paints y = 27 to 43 and its separator at 44.
constexpr int TableWidth = TimelineWindow::TableWidth;
constexpr int X = TimelineWindow::X;
// With rows 17 pixels high plus a 1-pixel separator, DispRow returns Top + 18 as the next row's
// top.
constexpr int Top = 26;

// Clears both images, so every probe sees only what the row under test drew.
struct Surfaces : TimelineWindow {
    Surfaces() : TimelineWindow(100) {
        table.Cls();
        timeline.Cls();
    }
};

enum Surface { Table, Timeline };

// An exact colour demanded at one pixel of one surface.
struct Probe {
    Surface on;
    int x;
    int y;
    QRgb colour;
};

// Some pixel of the colour inside the rectangle, or none.
struct Ink {
    Surface on;
    QRect area;
    QRgb colour;
    bool present;
};

// firstFrame is the frame at the timeline's left edge. sel0 and sel1 are the frame range passed to
// DispRow, with -2 and 0 used for rows that are not edited. rootDispTbl is set on the drawn layer
// before drawing.
struct Case {
    const char* name;
    // The timeline and the index of the row drawn.
    std::function<std::shared_ptr<Layers>()> layers;
    std::int32_t row;
    std::int32_t firstFrame;
    std::int32_t sel0;
    std::int32_t sel1;
    std::vector<std::int32_t> rootDispTbl;
    std::vector<Probe> probes;
    std::vector<Ink> inks = {};
};

// Runs mdlMain::LinkAllLayerFolders after adding the layers, so folders and members are tied
// together as in a real timeline before any drawing.
std::shared_ptr<Layers> listOf(std::vector<std::shared_ptr<clsLayer>> layers) {
    auto list = std::make_shared<Layers>();
    for (auto& l : layers)
        list->Add(l);
    mdlMain::LinkAllLayerFolders(*list);
    return list;
}

std::shared_ptr<clsLayer> named(std::shared_ptr<clsLayer> layer, const char* name = "L") {
    layer->LayerName(QString::fromUtf8(name));
    return layer;
}

// One layer named "L" of the given type with the given key frames.
std::shared_ptr<Layers> single(std::int32_t type, std::vector<KeyFrameSpec> keys) {
    return listOf({named(layerOf(type, std::move(keys)))});
}

// Two key frames of three frames each; the first carries an eight-character label, which is drawn
// only in its stretch (labelStretch).
std::shared_ptr<clsLayer> labelLayer() {
    auto layer = named(layerOf(SymbolType::FrameLabel, {{1, 3}, {4, 3}}));
    dynamic_cast<clsObjFrameLabel&>(*layer->Object(1)->Object()).LabelName(QStringLiteral("ABCDEFGH"));
    return layer;
}

// A ten-frame sound key frame that starts a stream. wavRead decides whether the symbol wants its
// waveform read.
std::shared_ptr<clsLayer> streamedSound(bool wavRead) {
    auto symbol = symbolOf(SymbolType::Sound);
    dynamic_cast<clsPropertySound&>(*symbol->PropertyData()).blWavRead(wavRead);
    auto layer = named(layerOf(SymbolType::Sound, {{1, 10}}, symbol));
    dynamic_cast<clsObjSound&>(*layer->Object(1)->Object()).eEvent(clsObjSound::StreamStart);
    return layer;
}

std::shared_ptr<clsLayer> backgroundLayer() {
    auto layer = layerOf(SymbolType::Background, {{1, 5}});
    // The packing puts 10 in the low byte, 20 next and 30 above, which the icon probe expects to
    // see as qRgb(10, 20, 30).
    dynamic_cast<clsObjBackGround&>(*layer->Object(1)->Object()).BackColor(10 | 20 << 8 | 30 << 16);
    return layer;
}

// A folder and its one member, each with its second Visible argument chosen by the case.
std::shared_ptr<Layers> folderWith(bool folderShown, bool memberShown) {
    auto folder = folderLayer(1, true);
    folder->Visible(true, folderShown);
    auto member = named(layerOf(SymbolType::Text, {{1}}));
    member->Visible(true, memberShown);
    return listOf({folder, member});
}

// A member two folders deep: F1 { F2 { L } }.
std::shared_ptr<Layers> nested() {
    // The folder counts 2 and 1 give the shape in the comment above, so row 3 is L at depth 2.
    return listOf({folderLayer(2, true), folderLayer(1, true), named(layerOf(SymbolType::Text, {{1}}))});
}

const QRect nameArea(16, 27, X - 16, 17);
// The name area one level deep starts 13 pixels further right, at 29 instead of 16.
const QRect nameAreaDepth1(29, 27, X - 29, 17);
const QRect labelStretch(9, 27, 13, 17); // sep(1) + 2 to x(4) - 2

TEST(LayerRow, RowsDrawnFromTheirGeometryAndColours) {
    testApplication();
    const QRgb highlight = rgbOf(SysColor::Highlight);
    // With 8-pixel frames, frame n covers x 8(n - 1) to 8n - 1. In the first case the five-frame
    // key frame therefore fills x 0 to 39, x 39 and x 79 are the ends of frames 5 and 10, and x
    // 50, in frame 7, is white.
    const Case cases[] = {
        {"plain key frame of five frames",
         [] { return single(SymbolType::Text, {{1, 5}}); }, 1, 1, 0, 0, {},
         {{Timeline, 3, 30, red}, {Timeline, 0, 27, red}, {Timeline, 6, 43, red},
          {Timeline, 7, 30, light}, {Timeline, 12, 35, span}, {Timeline, 15, 28, light},
          {Timeline, 15, 35, span}, {Timeline, 15, 42, light}, {Timeline, 39, 35, light},
          {Timeline, 47, 35, light}, {Timeline, 50, 30, white}, {Timeline, 79, 35, dark},
          {Timeline, 100, 44, dark}, {Table, X, 35, grid}, {Table, X + 16, 35, grid},
          {Table, X + 67, 35, grid}, {Table, X + 91, 35, grid}, {Table, 100, 44, grid},
          {Table, 5, 33, pictureColour(116)}, {Table, X + 4, 33, pictureColour(102)},
          {Table, X + 10, 28, white}}},
        {"tweened key frame before another",
         [] { return single(SymbolType::Text, {{1, 5, true}, {6, 3}}); }, 1, 1, 0, 0, {},
         {{Timeline, 12, 35, tween}, {Timeline, 43, 35, red}, {Timeline, 50, 35, span}}},
        {"disabled key frame",
         [] { return single(SymbolType::Text, {{1, 3, false, false}}); }, 1, 1, 0, 0, {},
         {{Timeline, 3, 30, white}, {Timeline, 0, 30, red}, {Timeline, 12, 35, span}}},
        {"tweened last key frame: box, no span",
         [] { return single(SymbolType::Text, {{1, 5, true}}); }, 1, 1, 0, 0, {},
         {{Timeline, 3, 30, red}, {Timeline, 12, 35, white}, {Timeline, 15, 35, light}}},
        {"adjacent key frames",
         [] { return single(SymbolType::Text, {{1}, {2}}); }, 1, 1, 0, 0, {},
         {{Timeline, 3, 30, red}, {Timeline, 7, 30, light}, {Timeline, 11, 30, red}}},
        {"key frame begun left of the view: span from x = 0, no box",
         [] { return single(SymbolType::Text, {{1, 20}}); }, 1, 11, 0, 0, {},
         {{Timeline, 3, 30, span}, {Timeline, 7, 28, light}, {Timeline, 7, 35, span},
          {Timeline, 79, 35, dark}, {Timeline, 83, 35, white}}},
        {"key frames ended left of the view: the gap, then the next box",
         [] { return single(SymbolType::Text, {{1, 3}, {4, 3}, {7, 3}, {20, 5}}); }, 1, 12, 0, 0, {},
         {{Timeline, 3, 30, white}, {Timeline, 7, 35, light}, {Timeline, 67, 30, red},
          {Timeline, 76, 35, span}}},
        {"tween begun left of the view: its colour from x = 0 to the next box",
         [] { return single(SymbolType::Text, {{1, 2}, {3, 6, true}, {9, 3}}); }, 1, 5, 0, 0, {},
         {{Timeline, 3, 35, tween}, {Timeline, 28, 35, tween}, {Timeline, 35, 30, red},
          {Timeline, 44, 35, span}}},
        {"label begun left of the view: its text from the left edge",
         [] { return listOf({labelLayer()}); }, 1, 2, 0, 0, {}, {},
         {{Timeline, QRect(1, 27, 13, 17), rgbOf(SysColor::WindowText), true}}},
        {"edited row: selected key frame under the hatched range",
         [] { return single(SymbolType::Text, {{1, 5}}); }, 1, 1, 1, 1, {},
         {{Timeline, 4, 30, selFill}, {Timeline, 3, 30, hatch}, {Timeline, 7, 30, black},
          {Timeline, 12, 35, span}, {Table, TableWidth - 2, 28, highlight},
          {Table, 0, 27, highlight ^ 0x00FFFFFFu}}},
        {"reversed range drawn as ordered",
         [] { return single(SymbolType::Text, {{1, 9}}); }, 1, 1, 5, 2, {},
         {{Timeline, 7, 30, black}, {Timeline, 39, 30, black}, {Timeline, 9, 30, hatch},
          {Timeline, 10, 30, span}, {Timeline, 47, 28, light}}},
        {"range outside the view draws nothing",
         [] { return single(SymbolType::Text, {{1, 9}}); }, 1, 1, 60, 70, {},
         {{Timeline, 12, 35, span}, {Timeline, 9, 30, span}}},
        {"SelectFrame1 of 0: unselected in both rows",
         [] { return single(SymbolType::Text, {{1, 5}}); }, 1, 1, 3, 0, {},
         {{Timeline, 4, 30, red}, {Table, TableWidth - 2, 28, white}}},
        {"another selected row: highlight without focus, no frame selection",
         [] { return single(SymbolType::Text, {{1, 5}}); }, 1, 1, -2, -2, {},
         {{Timeline, 3, 30, red}, {Table, TableWidth - 2, 28, highlight},
          {Table, 0, 27, highlight}}},
        {"label layer: text in its stretch only",
         [] { return listOf({labelLayer()}); }, 1, 1, 0, 0, {},
         {{Timeline, 22, 35, span}, {Timeline, 23, 35, light}, {Timeline, 27, 35, red},
          {Table, X - 1, 27, labelRow}, {Table, 5, 33, pictureColour(117)}},
         {{Timeline, labelStretch, rgbOf(SysColor::WindowText), true}}},
        {"streamed sound without its waveform: the text instead",
         [] { return listOf({streamedSound(false)}); }, 1, 1, 0, 0, {},
         {{Table, 5, 33, pictureColour(114)}},
         {{Timeline, QRect(9, 27, 300, 17), rgbOf(SysColor::WindowText), true}}},
        {"action layer: its row colour past the last key frame",
         [] { return single(SymbolType::FrameAction, {{1}}); }, 1, 1, 0, 0, {},
         {{Timeline, 155, 30, actionRow}, {Timeline, 151, 30, light},
          {Table, 5, 33, pictureColour(118)}}},
        {"open folder: open icon, green text, no frame lines",
         [] { return listOf({folderLayer(0, true)}); }, 1, 1, 0, 0, {},
         {{Table, 5, 33, pictureColour(111)}, {Timeline, 300, 30, folderRow},
          {Timeline, 350, 42, folderRow}, {Timeline, 100, 44, dark}},
         {{Timeline, QRect(2, 27, 300, 17), folderText, true}}},
        {"closed folder: closed icon",
         [] { return listOf({folderLayer(0, false)}); }, 1, 1, 0, 0, {},
         {{Table, 5, 33, pictureColour(110)}}},
        {"background layer: its colour as icon, the grey ticked box",
         [] { return listOf({backgroundLayer()}); }, 1, 1, 0, 0, {},
         {{Table, 1, 29, qRgb(100, 100, 100)}, {Table, 13, 41, qRgb(100, 100, 100)},
          {Table, 5, 33, qRgb(10, 20, 30)}, {Table, 14, 33, white},
          {Table, X + 4, 33, pictureColour(104)}}},
        {"hidden layer in a shown folder: grey name, empty box",
         [] { return folderWith(true, false); }, 2, 1, 0, 0, {0, 0},
         {{Table, X + 4, 33, pictureColour(101)}, {Table, 18, 33, pictureColour(116)}},
         {{Table, nameAreaDepth1, grid, true},
          {Table, nameAreaDepth1, rgbOf(SysColor::WindowText), false}}},
        {"shown layer in a hidden folder: grey name, ticked box",
         [] { return folderWith(false, true); }, 2, 1, 0, 0, {0, 0},
         {{Table, X + 4, 33, pictureColour(102)}},
         {{Table, nameAreaDepth1, grid, true},
          {Table, nameAreaDepth1, rgbOf(SysColor::WindowText), false}}},
        {"shown layer: its name in window text",
         [] { return folderWith(true, true); }, 2, 1, 0, 0, {0, 0}, {},
         {{Table, nameAreaDepth1, rgbOf(SysColor::WindowText), true}}},
        {"nested two deep: a line at level 1, a corner at level 2",
         nested, 3, 1, 0, 0, {100, 1, 0},
         {{Table, 7, 27, black}, {Table, 7, 28, white}, {Table, 7, 43, black},
          {Table, 20, 28, black}, {Table, 20, 27, white}, {Table, 20, 34, black},
          {Table, 20, 36, white}, {Table, 21, 35, black}, {Table, 25, 35, black},
          {Table, 26, 35, white}, {Table, 31, 33, pictureColour(116)}}},
        {"nested two deep, more rows below at level 2",
         nested, 3, 1, 0, 0, {100, 0, 1},
         {{Table, 7, 27, white}, {Table, 20, 36, black}, {Table, 20, 42, black},
          {Table, 21, 35, black}, {Table, 20, 35, white}, {Table, 25, 35, black}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surfaces s;
        // pictures() supplies the icons; pictureColour(n) is the colour the probes expect from
        // icon n.
        s.editor.RowContext() = pictures();
        s.editor.RowContext().blWaveDisp = true;
        const auto list = c.layers();
        auto& layer = *list->Item(c.row);
        layer.RootDispTbl(c.rootDispTbl);
        EXPECT_EQ(LayerRow::DispRow(layer, s.table, s.timeline, Top, c.firstFrame, 8, c.sel0, c.sel1,
                                    s.editor.RowContext()),
                  Top + 18);
        // Each failure reports the surface and the point.
        for (const Probe& p : c.probes) {
            const QImage& image = p.on == Table ? s.table.Image() : s.timeline.Image();
            EXPECT_EQ(image.pixel(p.x, p.y) & 0x00FFFFFFu, p.colour & 0x00FFFFFFu)
                << (p.on == Table ? "table" : "timeline") << " at " << p.x << ", " << p.y;
        }
        // Scans the whole rectangle, inclusive at both ends, for any pixel of the colour.
        for (const Ink& ink : c.inks) {
            const QImage& image = ink.on == Table ? s.table.Image() : s.timeline.Image();
            bool found = false;
            for (int y = ink.area.top(); y <= ink.area.bottom(); ++y)
                for (int x = ink.area.left(); x <= ink.area.right(); ++x)
                    found = found || (image.pixel(x, y) & 0x00FFFFFFu) == (ink.colour & 0x00FFFFFFu);
            EXPECT_EQ(found, ink.present) << "ink in " << ink.area.x() << ", " << ink.area.y();
        }
    }
}

// DispRow at top 62 from frame 7 at 8 pixels gives Bottom 62 + 17 = 79 and LastFrame 7 + 400 / 8 =
// 57. CheckFrame(17) falls in the third 8-pixel frame (16 to 23), so 7 + 2 = 9.
TEST(LayerRow, DrawingSetsTheGeometryTheHitTestsRead) {
    Surfaces s;
    const auto list = nested();
    auto& layer = *list->Item(3);
    LayerRow::DispRow(layer, s.table, s.timeline, 62, 7, 8, 0, 0, s.editor.RowContext());
    EXPECT_EQ(layer.Top(), 62);
    EXPECT_EQ(layer.Bottom(), 79);
    EXPECT_EQ(layer.FirstFrame(), 7);
    EXPECT_EQ(layer.LastFrame(), 7 + 400 / 8);
    EXPECT_EQ(layer.FrameWidth(), 8);
    EXPECT_EQ(layer.ColumnsX(), X);
    EXPECT_EQ(layer.ExpandBoxX(), 27);
    // The hit tests measure against it.
    EXPECT_EQ(layer.CheckRow(63), 1);
    EXPECT_EQ(layer.CheckFrame(17), 9);
    EXPECT_EQ(layer.CheckBoundsDataTbl(X + 3, 70), 2);

    // Frames far past 32767, and a first frame whose view would pass 2^31 - 1.
    LayerRow::DispRow(layer, s.table, s.timeline, 26, 2147483600, 3, 0, 0, s.editor.RowContext());
    EXPECT_EQ(layer.LastFrame(), 2147483647);

    // Off screen, a redraw changes nothing.
    layer.SetInVisible();
    s.timeline.Cls();
    const QImage before = s.timeline.Image().copy();
    LayerRow::ReDrawTimeLine(layer, s.timeline, 1, 1, 1, 8, s.editor.RowContext());
    LayerRow::ReDrawData(layer, s.table, -1, s.editor.RowContext());
    EXPECT_EQ(s.timeline.Image(), before);
}

// Worked widths: 163 gives X = 40, room for the icon and the name. 139 gives X = 16, the icon
// only. 124 gives X = 1, neither.
TEST(LayerRow, NarrowTableLeavesOutNameAndIcon) {
    // X = width - 123: at most indent + 15 (16) leaves out the name, at most indent (1) the icon.
    for (const auto& [width, name, icon] : std::vector<std::tuple<int, bool, bool>>{
             {123 + 40, true, true}, {123 + 16, false, true}, {123 + 1, false, false}}) {
        SCOPED_TRACE(width);
        Surfaces s;
        s.editor.RowContext() = pictures();
        s.table.resize(width, 100);
        s.table.Cls();
        auto layer = named(layerOf(SymbolType::Text, {{1}}), "WWWW");
        LayerRow::DispRow(*layer, s.table, s.timeline, Top, 1, 8, 0, 0, s.editor.RowContext());
        const QImage& image = s.table.Image();
        EXPECT_EQ(image.pixel(3, 33) == pictureColour(116), icon);
        bool ink = false;
        for (int x = 16; x < width - 123; ++x)
            for (int y = 27; y < 44; ++y)
                ink = ink || (image.pixel(x, y) & 0xFFFFFFu) ==
                                 (rgbOf(SysColor::WindowText) & 0xFFFFFFu);
        EXPECT_EQ(ink, name);
    }
}

// The layer has a selected index and a frame range of 1 to 3, yet no key frame box and no
// selection fill may appear; the column grid is still drawn.
TEST(LayerRow, LayerWithoutKeyFramesDrawsItsRowWithoutThem) {
    // Read from a file with no key frame rows: nothing to box, no colour, no selection.
    for (const std::int32_t type : {SymbolType::Text, SymbolType::Background, SymbolType::LayerFolder,
                                    SymbolType::FrameLabel}) {
        SCOPED_TRACE(type);
        Surfaces s;
        s.editor.RowContext() = pictures();
        auto layer = layerOf(type, {});
        layer->SelectIndex(1);
        LayerRow::DispRow(*layer, s.table, s.timeline, Top, 1, 8, 1, 3, s.editor.RowContext());
        EXPECT_NE(s.timeline.Image().pixel(3, 30) & 0xFFFFFFu, red & 0xFFFFFFu);
        EXPECT_NE(s.timeline.Image().pixel(4, 30) & 0xFFFFFFu, selFill & 0xFFFFFFu);
        EXPECT_EQ(s.table.Image().pixel(X, 35) & 0xFFFFFFu, grid & 0xFFFFFFu);
    }
}

} // namespace

namespace {

// A streamed sound of `rate` samples per second (uncompressed: the waveform file holds them all)
// whose waveform file number n holds `bytes`, on a row at Top 26 from frame `first` at 8 pixels.
struct Waveform : Surfaces {
    // Holds the waveform file and is removed with the fixture.
    TempDir dir;
    std::shared_ptr<clsSymbolData> symbol = symbolOf(SymbolType::Sound);
    std::shared_ptr<clsLayer> layer;
    clsPropertySound& props() { return dynamic_cast<clsPropertySound&>(*symbol->PropertyData()); }
    clsObjSound& sound() { return dynamic_cast<clsObjSound&>(*layer->Object(1)->Object()); }

    Waveform(std::int32_t rate, const QByteArray& bytes) {
        // The folder setting is global, which is why the destructor clears it again.
        mdlMain::SetWaveFileFolder(dir.path());
        // The bytes are written as waveform file number 7, the number the symbol is given below.
        EXPECT_TRUE(WriteFileBytes(mdlMain::WaveFilePath(7), bytes));
        props().eFormat(3);
        props().sampleRate(rate);
        props().WavFileNum(7);
        // One 40-frame key frame, so the sound covers the whole 400-pixel view from frame 1.
        layer = layerOf(SymbolType::Sound, {{1, 40}}, symbol);
        sound().eEvent(clsObjSound::StreamStart);
        editor.RowContext().blWaveDisp = true;
        // Samples per column are rate / (12 frames × 8 pixels), so 96 gives one byte per column
        // and 192 gives two.
        editor.RowContext().ProjectFPS = 12;
    }
    ~Waveform() { mdlMain::SetWaveFileFolder(QString()); }
    void draw(std::int32_t first) {
        LayerRow::DispRow(*layer, table, timeline, Top, first, 8, 0, 0, editor.RowContext());
    }
    // True when the pixel is pure blue, the waveform's stroke colour.
    bool blue(int x, int y) { return (timeline.Image().pixel(x, y) & 0xFFFFFFu) == 0x0000FFu; }
};

TEST(LayerRow, WaveformOneSamplePerPixelMapsBytesToRows) {
    // 96 samples a second at 12 frames of 8 pixels: one byte per column. 255 at the top, 128 in
    // the middle, 0 at the bottom; each stroke runs on from the last one's end.
    Waveform w(96, QByteArray::fromHex("80FF00806432"));
    w.draw(1);
    EXPECT_TRUE(w.blue(0, 35));
    EXPECT_TRUE(w.blue(1, 27));
    EXPECT_TRUE(w.blue(2, 43));
    EXPECT_TRUE(w.blue(3, 35));
    // 0x64 is 100 and lands at y 37, which fits a linear scale from 43 for 0 up to 27 for 255.
    EXPECT_TRUE(w.blue(4, 37));
    // The file ends after six bytes: nothing right of them, and no text instead.
    for (int x = 6; x < 400; ++x)
        for (int y = 27; y < 44; ++y)
            ASSERT_FALSE(w.blue(x, y)) << x << ", " << y;
    bool text = false;
    for (int x = 9; x < 400; ++x)
        for (int y = 27; y < 44; ++y)
            text = text || (w.timeline.Image().pixel(x, y) & 0xFFFFFFu) ==
                               (rgbOf(SysColor::WindowText) & 0xFFFFFFu);
    EXPECT_FALSE(text);
}

TEST(LayerRow, WaveformStrokeFromLargestToSmallestOfItsColumn) {
    // Two bytes per column: column 0 takes 255 and 0.
    Waveform w(192, QByteArray::fromHex("FF0080808080"));
    w.draw(1);
    for (int y = 27; y <= 42; ++y)
        EXPECT_TRUE(w.blue(0, y)) << y;
}

// Frames 1 and 2 are 16 pixels, that is 16 columns at one sample each. So column 0 shows byte 16,
// the 0xFF at the top, and not the 0x80 in the middle.
TEST(LayerRow, WaveformBegunLeftOfTheViewSkipsItsHiddenSamples) {
    // From frame 3 the sound's first 16 columns are hidden: column 0 shows byte 16.
    QByteArray bytes(20, char(0x80));
    bytes[16] = char(0xFF);
    Waveform w(96, bytes);
    w.draw(3);
    EXPECT_TRUE(w.blue(0, 27));
    EXPECT_FALSE(w.blue(0, 35));
}

// Each change stops the waveform: DrawSoundWave must return false, no blue may appear, and the
// row's text must be drawn instead. File number 8 was never written.
TEST(LayerRow, WaveformNotDrawnGivesTheTextInstead) {
    struct Case {
        const char* name;
        std::function<void(Waveform&)> change;
    };
    const Case cases[] = {
        {"no waveform wanted", [](Waveform& w) { w.props().blWavRead(false); }},
        {"frame rate 0", [](Waveform& w) { w.editor.RowContext().ProjectFPS = 0; }},
        {"frame rate below 0", [](Waveform& w) { w.editor.RowContext().ProjectFPS = -12; }},
        {"waveform file missing", [](Waveform& w) { w.props().WavFileNum(8); }},
        {"no waveform file made", [](Waveform& w) { w.props().WavFileNum(0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Waveform w(96, QByteArray::fromHex("80FF00806432"));
        c.change(w);
        w.draw(1);
        EXPECT_FALSE(LayerRow::DrawSoundWave(*w.layer, w.timeline, *w.symbol, w.sound(), 1, 52,
                                             w.editor.RowContext()));
        bool blue = false;
        bool text = false;
        for (int x = 0; x < 400; ++x)
            for (int y = 27; y < 44; ++y) {
                blue = blue || w.blue(x, y);
                text = text || (w.timeline.Image().pixel(x, y) & 0xFFFFFFu) ==
                                   (rgbOf(SysColor::WindowText) & 0xFFFFFFu);
            }
        EXPECT_FALSE(blue);
        EXPECT_TRUE(text);
    }
}

} // namespace
