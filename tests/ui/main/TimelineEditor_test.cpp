/*
 * Drives TimelineEditor on the fixture's table, timeline and scroll bars, with FakeServices
 * recording what the editor asks of the window. Layers are numbered from 1; Editor::set replaces
 * them and links folder members. DispLayers then lays out the rows, a 26-pixel header followed by
 * 18 pixels a row, and the pixel checks read that layout back. The cases cover the vertical layout
 * and scroll range, folder tree tables, selection drawing and partial redraws, the horizontal
 * scroll and ruler, the end frame, the header's show-all box with its undo steps, and the
 * line-scale pop-up's mouse capture.
 */
#include "tests/ui/main/TimelineFixtures.h"

#include "model/project/mdlMainProject.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"

#include <QScrollBar>

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace timeline_test;

namespace {

constexpr int TableWidth = TimelineWindow::TableWidth;
constexpr int X = TimelineWindow::X;

// Adds layer setup and pixel reading to the fixture; pixels are masked to RGB so the alpha never
// enters a comparison.
struct Editor : TimelineWindow {
    explicit Editor(int height = 200) : TimelineWindow(height) {}
    void set(std::vector<std::shared_ptr<clsLayer>> layers) {
        services.layers->Clear();
        for (auto& l : layers)
            services.layers->Add(l);
        // Folders are linked only after every layer is in, since a folder's members are the layers
        // that follow it; the row layout depends on this to hide a closed folder's members.
        mdlMain::LinkAllLayerFolders(*services.layers);
    }
    // Numbered from 1, as Item and Count use it: layer(1) is the first layer added.
    clsLayer& layer(std::int32_t i) { return *services.layers->Item(i); }
    QRgb tablePixel(int x, int y) { return table.Image().pixel(x, y) & 0xFFFFFFu; }
    QRgb timelinePixel(int x, int y) { return timeline.Image().pixel(x, y) & 0xFFFFFFu; }
};

// A text layer whose one key frame covers frames 1 to 5.
std::shared_ptr<clsLayer> plain() {
    return layerOf(SymbolType::Text, {{1, 5}});
}

std::vector<std::shared_ptr<clsLayer>> plains(int n) {
    std::vector<std::shared_ptr<clsLayer>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(plain());
    return out;
}

struct DispCase {
    const char* name;
    std::function<std::vector<std::shared_ptr<clsLayer>>()> layers;
    int height;
    int value; // vscDataTbl before the redraw
    // nTopLayer and nBottomLayer are layer numbers, not rows; largeChange, max and valueAfter are
    // the vertical bar's page step, maximum and value after DispLayers.
    std::int32_t top, bottom, largeChange, max, valueAfter;
    // Per layer: its row counted without closed folders' members (0 for those), and its top in
    // pixels, or -1 when it is off the view.
    std::vector<std::int32_t> rows;
    std::vector<std::int32_t> tops;
};

TEST(TimelineEditor, DispLayersOverTheEdgeCases) {
    // A closed folder of two members followed by plain layers: layers 2 and 3 are hidden, and
    // layer 4 takes row 2.
    const auto closedFolderFirst = [] {
        auto v = plains(3);
        v.insert(v.begin(), folderLayer(2, false));
        return v;
    };
    const DispCase cases[] = {
        {"empty timeline", [] { return plains(0); }, 200, 1, 1, 0, 1, 1, 1, {}, {}},
        {"three rows that fit", [] { return plains(3); }, 200, 1, 1, 3, 2, 1, 1, {1, 2, 3},
         {26, 44, 62}},
        {"height exactly 26 + 18 × 3", [] { return plains(5); }, 80, 1, 1, 3, 3, 3, 1,
         {1, 2, 3, 4, 5}, {26, 44, 62, -1, -1}},
        {"one pixel less: the third row cut", [] { return plains(5); }, 79, 1, 1, 3, 3, 4, 1,
         {1, 2, 3, 4, 5}, {26, 44, 62, -1, -1}},
        {"collapsed folder: members off screen, one row", closedFolderFirst, 200, 1, 1, 4, 1, 1,
         1, {1, 0, 0, 2}, {26, -1, -1, 44}},
        {"scrolled to row 3", [] { return plains(5); }, 200, 3, 3, 5, 2, 3, 3, {1, 2, 3, 4, 5},
         {-1, -1, 26, 44, 62}},
        {"collapsed folder above the scroll position",
         [&] {
             // With the scroll value 2 the view begins at row 2, which is layer 4, so nTopLayer
             // becomes 4 while the value stays 2.
             auto v = closedFolderFirst();
             v.push_back(plain());
             return v;
         },
         200, 2, 4, 5, 1, 2, 2, {1, 0, 0, 2, 3}, {-1, -1, -1, 26, 44}},
        {"collapsed folder below the view",
         [] {
             // Two rows fill the 62-pixel view, so the closed folder at row 3 and its member both
             // lie below it at -1.
             auto v = plains(2);
             v.push_back(folderLayer(1, false));
             v.push_back(plain());
             return v;
         },
         26 + 18 * 2, 1, 1, 2, 2, 2, 1, {1, 2, 3, 0}, {26, 44, -1, -1}},
        {"scrolled past the last row: lowered to it", [] { return plains(3); }, 200, 10, 3, 3,
         1, 3, 3, {1, 2, 3}, {-1, -1, 26}},
    };
    for (const DispCase& c : cases) {
        SCOPED_TRACE(c.name);
        Editor e(c.height);
        e.set(c.layers());
        {
            // Blocked so that setting the range and value does not start the bar's own redraw
            // before DispLayers; the range is widened first so a value such as 10 is not clamped
            // on setting.
            const QSignalBlocker block(&e.vsc);
            e.vsc.setRange(1, std::max(c.value, 1));
            e.vsc.setValue(c.value);
        }
        // At height 80 the view holds 26 + 18 × 3 exactly; at 79 the third row is cut, so bottom
        // stays layer 3 but the maximum grows from 3 to 4. The value 10 on three layers comes back
        // to 3.
        e.editor.DispLayers();
        EXPECT_EQ(e.edit->nTopLayer, c.top);
        EXPECT_EQ(e.edit->nBottomLayer, c.bottom);
        EXPECT_EQ(e.vsc.pageStep(), c.largeChange);
        EXPECT_EQ(e.vsc.maximum(), c.max);
        EXPECT_EQ(e.vsc.value(), c.valueAfter);
        for (std::size_t i = 0; i < c.rows.size(); ++i) {
            EXPECT_EQ(e.layer(std::int32_t(i + 1)).Row(), c.rows[i]) << "row of layer " << i + 1;
            EXPECT_EQ(e.layer(std::int32_t(i + 1)).Top(), c.tops[i]) << "top of layer " << i + 1;
        }
    }
}

TEST(TimelineEditor, ScrollBarRedrawsAndAPressAfterRemovalFindsARow) {
    // Two rows fit (26 + 36 = 62), so five layers give a maximum of 4.
    Editor e(26 + 18 * 2);
    e.set(plains(5));
    e.editor.DispLayers();
    EXPECT_EQ(e.vsc.maximum(), 4);
    e.vsc.setValue(4); // the scroll bar's own notification redraws
    EXPECT_EQ(e.edit->nTopLayer, 4);
    EXPECT_EQ(e.layer(4).Top(), 26);
    // The last three layers go; the table shows the last one left, where a press finds it.
    for (int i = 0; i < 3; ++i)
        e.services.layers->Remove(e.services.layers->Count());
    // With two layers left the value 4 is lowered to 2, the last layer; layer 2 spans y 26 to 43,
    // where a press at y 30 finds it.
    e.editor.DispLayers();
    EXPECT_EQ(e.vsc.value(), 2);
    EXPECT_EQ(e.edit->nBottomLayer, 2);
    EXPECT_GT(e.layer(2).CheckRow(30), 0);
}

TEST(TimelineEditor, TreeTablesOfNestedFolders) {
    // F1 { L1, L2 }, L3: L1's line at level 1 runs on, L2's ends in a corner.
    Editor e;
    e.set({folderLayer(2, true), plain(), plain(), plain()});
    e.editor.DispLayers();
    const std::int32_t max = std::numeric_limits<std::int32_t>::max();
    // Each table holds one entry per nesting level: the folder and layer 4 have one, and the
    // folder's members have a second entry for their own level.
    EXPECT_EQ(e.layer(1).RootDispTbl(), (std::vector<std::int32_t>{max - 3}));
    EXPECT_EQ(e.layer(2).RootDispTbl(), (std::vector<std::int32_t>{max - 3, 1}));
    EXPECT_EQ(e.layer(3).RootDispTbl(), (std::vector<std::int32_t>{max - 3, 0}));
    EXPECT_EQ(e.layer(4).RootDispTbl(), (std::vector<std::int32_t>{max - 4}));
    EXPECT_EQ(e.layer(2).ExpandBoxX(), 14);
}

TEST(TimelineEditor, SelectionStatesOfTheRows) {
    Editor e;
    e.set(plains(4));
    // Rows 2 and 3 are selected, with frame 1 selected.
    e.edit->nSelLayer = 2;
    e.edit->nSelLayerEnd = 3;
    e.edit->nSelFrame = 1;
    e.edit->nSelFrameEnd = 1;
    e.editor.DispLayers();
    const QRgb highlight = rgbOf(SysColor::Highlight) & 0xFFFFFFu;
    // Samples two pixels inside the right edge (x 298) and two pixels below a row's top, e.g. y 46
    // for row 2.
    const auto rowBack = [&](int row) { return e.tablePixel(TableWidth - 2, 26 + 18 * (row - 1) + 2); };
    EXPECT_EQ(rowBack(1), 0xFFFFFFu);
    EXPECT_EQ(rowBack(2), highlight);
    EXPECT_EQ(rowBack(3), highlight);
    EXPECT_EQ(rowBack(4), 0xFFFFFFu);
    // The focus frame on the edited row only; the frame selection on its timeline row only.
    EXPECT_EQ(e.tablePixel(0, 45), highlight ^ 0xFFFFFFu);
    EXPECT_EQ(e.tablePixel(0, 63), highlight);
    // At 8 pixels a frame, x 3 falls in frame 1; y 48 and y 66 fall in rows 2 and 3 of the
    // timeline.
    EXPECT_EQ(e.timelinePixel(3, 48), 0x555555u);
    EXPECT_EQ(e.timelinePixel(3, 66), 0xFF0000u);
    EXPECT_TRUE(e.editor.IsRowSelected(3));
    EXPECT_FALSE(e.editor.IsRowSelected(4));

    // Partial redraws keep to the rows drawn and their states.
    e.edit->nSelLayer = 4;
    e.edit->nSelLayerEnd = 4;
    // ReDrawDataTbl repaints the table only: row 2 turns white and row 4 takes the highlight.
    e.editor.ReDrawDataTbl();
    EXPECT_EQ(rowBack(2), 0xFFFFFFu);
    EXPECT_EQ(rowBack(4), highlight);
    // Then the timeline rows are redrawn: the grey moves from row 2 to row 4 (y 84, in rows 80 to
    // 97).
    e.editor.ReDrawTimeLineRows();
    EXPECT_EQ(e.timelinePixel(3, 48), 0xFF0000u);
    EXPECT_EQ(e.timelinePixel(3, 84), 0x555555u);
    e.edit->nSelFrame = 2;
    e.edit->nSelFrameEnd = 2;
    // Layer 4 becomes the edited layer and only its timeline is redrawn: frame 1 changes colour,
    // and the grey follows nSelFrame to frame 2 at x 9.
    e.editor.EditLayer(e.services.layers->Item(4));
    e.editor.DispEditTimeLine();
    EXPECT_EQ(e.timelinePixel(3, 84), 0x8080FFu);
    EXPECT_EQ(e.timelinePixel(9, 84), 0x555555u);
}

TEST(TimelineEditor, HorizontalScrollRedrawsRulerAndRows) {
    Editor e;
    e.set(plains(2));
    // The ruler is drawn first, so the horizontal bar gets its page of 50 frames.
    e.editor.DrawTimeLineScale(true);
    e.editor.DispLayers();
    const int layouts = e.services.layouts;
    // Unblocked, so the bar's own notification scrolls: the rows show frames 11 to 11 + 400 / 8 =
    // 61, and the window is asked to lay out the area again.
    e.hsc.setValue(11);
    EXPECT_EQ(e.layer(1).FirstFrame(), 11);
    EXPECT_EQ(e.layer(2).LastFrame(), 11 + 400 / 8);
    EXPECT_GT(e.services.layouts, layouts);
    // Key frame 1..5 is left of the view now.
    EXPECT_EQ(e.timelinePixel(3, 30), 0xFFFFFFu);
    // The maximum is the value plus the page, 11 + 50.
    EXPECT_EQ(e.hsc.maximum(), 11 + 50);
}

TEST(TimelineEditor, HeaderBandIsKeptAsBackground) {
    Editor e;
    // The header is 26 pixels of green (y 0 to 25), a black line at y 26 and white below; the
    // column lines sit at X = 177 and at 16, 67 and 91 pixels right of it.
    e.editor.DrawDataTblHeader();
    const QRgb green = qRgb(0, 192, 0) & 0xFFFFFFu;
    EXPECT_EQ(e.tablePixel(5, 5), green);
    EXPECT_EQ(e.tablePixel(5, 25), green);
    EXPECT_EQ(e.tablePixel(5, 26), 0u);
    EXPECT_EQ(e.tablePixel(5, 27), 0xFFFFFFu);
    for (const int x : {X, X + 16, X + 67, X + 91})
        EXPECT_EQ(e.tablePixel(x, 3), 0u) << x;
    EXPECT_EQ(e.editor.chkLayerVisible().pos(), QPoint(X + 2, 6));
    e.table.Image().fill(Qt::red);
    // Cls clears back to the kept header band and a white body, not to one plain colour.
    e.table.Cls();
    EXPECT_EQ(e.tablePixel(5, 5), green);
    EXPECT_EQ(e.tablePixel(5, 100), 0xFFFFFFu);
}

TEST(TimelineEditor, RulerInFrames) {
    Editor e;
    e.editor.DrawTimeLineScale(true);
    // Tick lengths derive from the text height th, so the checks follow the font rather than fixed
    // numbers.
    const int th = LayerRow::TextHeight(e.timeline);
    const QRgb green = qRgb(192, 255, 192) & 0xFFFFFFu;
    EXPECT_EQ(e.timeline.font().pixelSize(), 13);
    // Frame 2 a short tick, 5 a longer one, 10 a line from the text's bottom.
    EXPECT_EQ(e.timelinePixel(15, 25), 0u);
    // x 15 is the last pixel of frame 2 (8 to 15), x 39 that of frame 5 and x 79 that of frame 10;
    // the ticks rise from the ruler's bottom by 2th/5 and by 4th/5.
    EXPECT_EQ(e.timelinePixel(15, 26 - (2 * th) / 5), 0u);
    EXPECT_EQ(e.timelinePixel(15, 26 - (2 * th) / 5 - 1), green);
    EXPECT_EQ(e.timelinePixel(39, 26 - (4 * th) / 5), 0u);
    EXPECT_EQ(e.timelinePixel(39, 26 - (4 * th) / 5 - 1), green);
    EXPECT_EQ(e.timelinePixel(79, th), 0u);
    EXPECT_EQ(e.timelinePixel(12, 20), green);
    EXPECT_EQ(e.timelinePixel(12, 26), 0u);
    // 400 pixels show 50 whole frames; the range reaches a page past the view.
    EXPECT_EQ(e.hsc.pageStep(), 50);
    // 51 is the value 1 plus the page of 50.
    EXPECT_EQ(e.hsc.maximum(), 51);

    // At 3 pixels a frame the page is 400 / 3 = 133 and the font is 12 pixels; at 4 pixels the
    // font is back to 13.
    e.editor.LineScale(3);
    e.editor.DrawTimeLineScale(true);
    EXPECT_EQ(e.timeline.font().pixelSize(), 12);
    EXPECT_EQ(e.hsc.pageStep(), 133);
    e.editor.LineScale(4);
    e.editor.DrawTimeLineScale(true);
    EXPECT_EQ(e.timeline.font().pixelSize(), 13);
}

TEST(TimelineEditor, RulerInTime) {
    Editor e;
    e.editor.LineScale(3);
    e.editor.chkTimeMode().setChecked(true);
    e.editor.DrawTimeLineScale(true);
    // 12 frames a second at 3 pixels: each second's line on the separator of its last frame.
    const QRgb mark = qRgb(32, 80, 48) & 0xFFFFFFu;
    // Frame 12 covers x 33 to 35 at 3 pixels, so the first second's line is at x 35 and the next
    // at x 71; x 36 begins frame 13 and stays background.
    EXPECT_EQ(e.timelinePixel(35, 25), mark);
    EXPECT_EQ(e.timelinePixel(71, 25), mark);
    EXPECT_EQ(e.timelinePixel(36, 25), qRgb(192, 255, 192) & 0xFFFFFFu);
    // The label font shrank until "00:00" fits in 36 pixels.
    EXPECT_LT(e.timeline.TextWidth(QStringLiteral("00:00")), 36.0F);
}

TEST(TimelineEditor, RulerInTimeWithoutAFrameRateDrawsNoSeconds) {
    // Zero and negative rates both leave the ruler's 26 rows as bare background, with no line or
    // label.
    for (const float fps : {0.0F, -5.0F}) {
        Editor e;
        e.services.fps = fps;
        e.editor.chkTimeMode().setChecked(true);
        e.editor.DrawTimeLineScale(true);
        bool plain = true;
        for (int y = 0; y < 26; ++y)
            for (int x = 0; x < 400; ++x)
                plain = plain && e.timelinePixel(x, y) == (qRgb(192, 255, 192) & 0xFFFFFFu);
        EXPECT_TRUE(plain) << fps;
    }
}

TEST(TimelineEditor, ScrollRangeOfTheTimeline) {
    struct Case {
        int value;
        int largeChange;
        std::int32_t endFrame;
        int max;
    };
    const int top = std::numeric_limits<int>::max();
    // The maximum is the larger of the end frame and value plus page: 1 + 10 = 11 beats 5, 50
    // beats 11, 40000 + 50 gives 40050, and near the int limit the sum is capped at top instead of
    // wrapping.
    const Case cases[] = {{1, 10, 5, 11}, {1, 10, 50, 50}, {40000, 50, 1, 40050},
                          {top - 10, 50, 1, top}};
    for (const Case& c : cases) {
        Editor e;
        {
            // Blocked so that the setup does not redraw.
            const QSignalBlocker block(&e.hsc);
            e.hsc.setRange(1, top);
            e.hsc.setValue(c.value);
            e.hsc.setPageStep(c.largeChange);
        }
        e.edit->nEndFrame = c.endFrame;
        e.editor.SetTimeLineScrollMax();
        EXPECT_EQ(e.hsc.maximum(), c.max) << c.value;
    }
}

TEST(TimelineEditor, EndFrameFromTheShownLayers) {
    Editor e;
    // Hidden by Visible(true, false), so its 50 frames do not count.
    auto hidden = layerOf(SymbolType::Text, {{1, 50}});
    hidden->Visible(true, false);
    // A fixed key frame at 5 follows the key frames 1 to 3.
    auto held = layerOf(SymbolType::Text, {{1, 3}, {5, 1, false, true, true}});
    // Its last enabled key frame ends at 2; its held last one starts after the end.
    auto late = layerOf(SymbolType::Text, {{1, 2}, {12, 1, false, false, true}});
    // The longest shown layer ends at 10, and the layer with no key frames adds nothing.
    e.set({layerOf(SymbolType::Text, {{1, 10}}), hidden, held, late, layerOf(SymbolType::Text, {})});
    e.editor.UpdateEndFrame();
    EXPECT_EQ(e.edit->nEndFrame, 10);
    // The fixed key frame is stretched to end at the end frame 10.
    EXPECT_EQ(held->Object(2)->endFrame(), 10);
    // late's invisible fixed key frame at 12 keeps its single frame and does not raise the end.
    EXPECT_EQ(late->Object(2)->DispCount(), 1);
    EXPECT_EQ(e.hsc.maximum(), 11);
}

TEST(TimelineEditor, HeaderBoxShowsOrHidesEveryLayerInOneStep) {
    Editor e;
    auto already = plain();
    already->Visible(true, false);
    // The background layer is left visible by the header box, and layer 2 starts hidden.
    e.set({plain(), already, layerOf(SymbolType::Background, {{1}})});
    e.editor.DispLayers();
    e.editor.chkLayerVisible().click(); // unchecked
    EXPECT_FALSE(e.layer(1).Visible(true));
    EXPECT_FALSE(e.layer(2).Visible(true));
    EXPECT_TRUE(e.layer(3).Visible(true));
    // Hiding layers 1 and 2 is one undo step of stage 1 with no tag, followed by one redraw of
    // frame 0.
    ASSERT_EQ(e.services.undo.size(), 1u);
    EXPECT_EQ(e.services.undo[0].stage, 1);
    EXPECT_EQ(e.services.undo[0].tag, QString());
    EXPECT_EQ(e.services.shownFrames, std::vector<std::int32_t>{0});

    // Nothing left to change: no step.
    e.editor.chkLayerVisible().setChecked(false);
    // setChecked changes nothing here and clicks nothing, so the handler is called directly to run
    // with every layer already hidden.
    e.editor.chkLayerVisible_Click();
    EXPECT_EQ(e.services.undo.size(), 1u);
    // Showing all again also shows layer 2, which was hidden before the first click.
    e.editor.chkLayerVisible().click(); // checked
    EXPECT_TRUE(e.layer(2).Visible(true));
    EXPECT_EQ(e.services.undo.size(), 2u);

    // An empty timeline changes nothing.
    e.set({});
    e.editor.chkLayerVisible().click();
    EXPECT_EQ(e.services.undo.size(), 2u);
}

} // namespace

namespace {

// The pop-up of 161 × 24 pixels with the line scale's box at (64, 3), 91 × 16.
struct PopUp : Editor {
    // The box is owned by pop through its Qt parent, hence the bare new.
    PictureBox pop;
    PictureBox* box = new PictureBox(&pop);
    std::unique_ptr<TimelineEditor> withPopUp;

    PopUp() {
        pop.resize(161, 24);
        box->setGeometry(64, 3, 91, 16);
        // A second editor on the same surfaces, this one given the pop-up and its box.
        withPopUp = std::make_unique<TimelineEditor>(
            TimelineEditor::Controls{&table, &timeline, &vsc, &hsc, &pop, box}, edit, services);
        pop.show();
    }
    // Releases any grab a test leaves, so it does not carry over into later tests.
    ~PopUp() {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
    }
};

TEST(TimelineEditor, LineScalePopUpTakesTheCaptureAndHidesWhenLeft) {
    PopUp p;
    // Twips, the boxes' default scale: 15 to a pixel.
    p.withPopUp->picLineScale_MouseMove(0, 10 * 15, 10 * 15);
    EXPECT_EQ(QWidget::mouseGrabber(), &p.pop);
    p.withPopUp->picLineScale_MouseMove(0, 70 * 15, 10 * 15);
    EXPECT_EQ(QWidget::mouseGrabber(), p.box);
    // From the box's own coordinates: (2, 2) in it is (66, 5) in the pop-up.
    p.withPopUp->picLScLineScale_MouseMove(0, 2 * 15, 2 * 15);
    EXPECT_EQ(QWidget::mouseGrabber(), p.box);
    // (-10, 2) in the box is (54, 5) in the pop-up, outside the box, so the grab returns to the
    // pop-up.
    p.withPopUp->picLScLineScale_MouseMove(0, -10 * 15, 2 * 15);
    EXPECT_EQ(QWidget::mouseGrabber(), &p.pop);
    // Dragging the scale out of the pop-up keeps it.
    p.withPopUp->picLScLineScale_MouseMove(1, 200 * 15, 2 * 15);
    EXPECT_TRUE(p.pop.isVisible());
    EXPECT_EQ(p.services.buttonTracking, 0);
    // The release outside, or a move without the button, closes it.
    p.withPopUp->picLScLineScale_MouseUp(200 * 15, 2 * 15);
    EXPECT_FALSE(p.pop.isVisible());
    EXPECT_EQ(QWidget::mouseGrabber(), nullptr);
    EXPECT_EQ(p.services.buttonTracking, 1);
}

} // namespace
