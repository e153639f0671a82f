// The layer table and the timeline inside the main window, on a project read from a file.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/main/LayerRow.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"

#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using namespace modelproject;

constexpr int HeaderBottom = 26;

QRgb rgbOf(std::uint32_t colour) {
    return SysColor::ToQColor(colour).rgb() & 0xFFFFFFu;
}

// Whether any pixel of the colour lies in the display row's band (rows from 1) between x0 and x1.
bool rowHas(const PictureBox& surface, int row, int x0, int x1, QRgb colour) {
    const QImage& image = surface.Image();
    const int top = HeaderBottom + (row - 1) * LayerRow::RowHeight;
    for (int y = top + 1; y < top + LayerRow::RowHeight; ++y)
        for (int x = x0; x < x1 && x < image.width(); ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) == colour)
                return true;
    return false;
}

// Ink of the name text: anything but the white background in the name column.
bool rowHasText(const PictureBox& table, int row) {
    const QImage& image = table.Image();
    const int top = HeaderBottom + (row - 1) * LayerRow::RowHeight;
    for (int y = top + 2; y < top + LayerRow::RowHeight - 1; ++y)
        for (int x = 40; x < image.width() - LayerRow::ColumnsWidth - 2; ++x)
            if ((image.pixel(x, y) & 0xFFFFFFu) != 0xFFFFFFu)
                return true;
    return false;
}

class frmMainTimelineTest : public OpenedWindowTest {
protected:
    // A press and release in the table, inside the name column of the display row.
    void clickRow(int row) {
        const QPoint at(60, HeaderBottom + (row - 1) * LayerRow::RowHeight + 9);
        QTest::mouseClick(&editor().picDataTbl(), Qt::LeftButton, {}, at);
    }
};

TEST_F(frmMainTimelineTest, OpenedProjectShowsItsRowsInTheTableAndTheTimeline) {
    const std::int32_t rows = window.ColEditLayer()->Count();
    EXPECT_EQ(window.Edit()->nTopLayer, 1);
    EXPECT_EQ(window.Edit()->nBottomLayer, rows);
    for (int row = 1; row <= rows; ++row)
        EXPECT_TRUE(rowHasText(editor().picDataTbl(), row)) << "row " << row;
    EXPECT_FALSE(rowHasText(editor().picDataTbl(), rows + 1));
    // A row other than the edited one shows its key frames in their colour.
    bool keyFrame = false;
    for (int row = 2; row <= rows; ++row)
        keyFrame = keyFrame ||
                   rowHas(editor().picTimeLine(), row, 0, 400, rgbOf(LayerRow::KeyFrameColour));
    EXPECT_TRUE(keyFrame);
    EXPECT_FALSE(editor().RowContext().ResBitmaps.empty()) << "the rows' pictures are loaded";
}

TEST_F(frmMainTimelineTest, ClickInTheTableSelectsThatLayer) {
    clickRow(2);
    EXPECT_EQ(window.Edit()->nSelLayer, 2);
    EXPECT_EQ(editor().EditLayer(), window.ColEditLayer()->Item(2));
    EXPECT_EQ(window.EditLayer(), window.ColEditLayer()->Item(2));
    // A second press soon after would be a double click.
    QTest::qWait(QApplication::doubleClickInterval() + 50);
    clickRow(1);
    EXPECT_EQ(window.Edit()->nSelLayer, 1);
    EXPECT_EQ(window.EditLayer(), window.ColEditLayer()->Item(1));
}

TEST_F(frmMainTimelineTest, ScrollingMovesTheTopRow) {
    // More rows than the table shows.
    for (int i = 0; i < 30; ++i)
        AddKey(AddLayer(*window.ColEditLayer(), SymbolType::FrameLabel), 1, 1);
    window.ChangeSprite(0);
    const std::int32_t bottom = window.Edit()->nBottomLayer;
    ASSERT_LT(bottom, window.ColEditLayer()->Count());
    ASSERT_GT(editor().vscDataTbl().maximum(), 1);
    editor().vscDataTbl().setValue(2);
    EXPECT_EQ(window.Edit()->nTopLayer, 2);
    EXPECT_EQ(window.Edit()->nBottomLayer, bottom + 1);
    editor().vscDataTbl().setValue(1);
    EXPECT_EQ(window.Edit()->nTopLayer, 1);
    EXPECT_EQ(window.Edit()->nBottomLayer, bottom);
}

TEST_F(frmMainTimelineTest, UndoAfterRemovingALayerRedrawsItsRow) {
    window.AddUndoRedoData(0, QString());
    const std::int32_t rows = window.ColEditLayer()->Count();
    window.ColEditLayer()->Remove(rows);
    window.AddUndoRedoData(1, QString());
    window.ChangeSprite(0);
    EXPECT_FALSE(rowHasText(editor().picDataTbl(), rows));
    window.mnuUndoRedo_Click(0);
    EXPECT_EQ(window.ColEditLayer()->Count(), rows);
    EXPECT_EQ(window.Edit()->nBottomLayer, rows);
    EXPECT_TRUE(rowHasText(editor().picDataTbl(), rows));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// Another timeline opens at frame 1 whatever frame the one before was scrolled to, its ruler
// drawn for frame 1; a redraw of the same timeline keeps the place.
TEST_F(frmMainTimelineTest, ASwitchedTimelineStartsAtFrameOne) {
    std::int32_t sprite = 0;
    for (std::int32_t i = 1; i <= window.Project().colSymbol().Count() && sprite == 0; ++i)
        if (window.Project().colSymbol().Item(i)->eType() == SymbolType::Sprite)
            sprite = i;
    ASSERT_NE(sprite, 0);
    QScrollBar& frames = editor().hscTimeLine();
    const auto ruler = [this] {
        const QImage& image = editor().picTimeLine().Image();
        return image.copy(0, 0, image.width(), HeaderBottom);
    };
    for (const std::int32_t timeline : {sprite, std::int32_t{-1}}) {
        SCOPED_TRACE(timeline);
        frames.setMaximum(std::max(frames.maximum(), 100));
        frames.setValue(35);
        ASSERT_EQ(frames.value(), 35);
        window.ChangeSprite(timeline);
        ASSERT_EQ(window.Edit()->nEditSprite, timeline);
        EXPECT_EQ(frames.value(), frames.minimum());
        EXPECT_EQ(frames.minimum(), 1);
        const QImage shown = ruler();
        editor().DrawTimeLineScale(true);
        EXPECT_EQ(shown, ruler()) << "the ruler is drawn for frame 1";
    }
    frames.setValue(20);
    window.ChangeSprite(0);
    EXPECT_EQ(frames.value(), 20);
}

} // namespace
