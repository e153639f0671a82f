/*
 * Drives a layer table and a frame timeline drawn into two picture boxes, with a vertical scroll
 * bar choosing the first shown row and a horizontal one the first shown frame. DispLayers lays out
 * the whole list: it numbers rows, hides folder members that are collapsed or scrolled out, draws
 * the rest through LayerRow and records the first and last drawn layers in the shared EditState.
 * The lighter redraws, hit tests and key moves rely on those bounds. Mouse, key and menu handlers
 * change the selection range in EditState and call SelectLayers to make its first layer the edited
 * one, update the end frame and redraw. The inRedraw_ flag and signal blockers keep scroll bar
 * changes made while drawing from starting another layout.
 */
#include "ui/main/TimelineEditor.h"

#include "core/HandlerFailure.h"
#include "core/vb/rounding.h"
#include "model/project/ProjectServices.h"
#include "model/project/mdlMainProject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "platform/fonts/FontList.h"
#include "ui/main/DragItem.h"
#include "ui/main/TimelineServices.h"
#include "ui/widgets/GdiDraw.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"

#include <QAction>
#include <QCheckBox>
#include <QMenu>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

namespace {

// Pixel height of the header band at the top of both boxes: rows are drawn from this y down, and a
// press at or above it counts as a press on the header.
constexpr std::int32_t BandHeight = 26;
constexpr std::int32_t MaxLong = std::numeric_limits<std::int32_t>::max();

// Adds in 64 bits and clamps to the 32-bit range, so a scroll maximum of MaxLong plus 1 stays
// MaxLong instead of wrapping to a negative value.
std::int32_t addSaturated(std::int64_t a, std::int64_t b) {
    return std::int32_t(std::clamp<std::int64_t>(a + b, std::numeric_limits<std::int32_t>::min(),
                                                  MaxLong));
}

QRgb rgb(std::uint32_t colour) {
    return SysColor::ToQColor(colour).rgb();
}

// An empty result is treated below as "not a folder"; a value is taken as the number of layers
// after this one in the list that belong to it, nested folders' members included.
std::optional<std::int32_t> folderCount(const clsLayer& layer) {
    return mdlMain::LayerFolderCount(layer);
}

// Only a layer whose first object holds a clsLayerFolder with Expand set counts as expanded; a
// layer with no first object or another kind of object counts as collapsed.
bool expanded(const clsLayer& layer) {
    const auto first = layer.FastObject();
    const auto* folder = first ? dynamic_cast<const clsLayerFolder*>(first->Object().get()) : nullptr;
    return folder && folder->Expand();
}

// Both surfaces work in pixels with a 9.75-point font converted to a pixel size and drawn without
// antialiasing, on a white background.
void setupSurface(PictureBox& box, const QString& face) {
    box.ScaleMode(PictureBox::ScaleModes::Pixels);
    QFont font(fonts::ResolveFamily(face));
    font.setPixelSize(LayerRow::PixelSizeOfPoints(9.75));
    font.setStyleStrategy(QFont::NoAntialias);
    box.setFont(font);
    box.BackColor(0xFFFFFFu);
}

// Fills `box`'s place with `colour`, the colour of the surface it stands on. A button fills with
// its palette's button colour, the window's grey: the box fills with its window colour instead.
void backed(QCheckBox& box, const QColor& colour) {
    box.setAutoFillBackground(true);
    // The Window role is the one autoFillBackground paints, so the colour set on it below is what
    // fills behind the box.
    box.setBackgroundRole(QPalette::Window);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Window, colour);
    box.setPalette(palette);
}

} // namespace

// Builds the two overlaid check boxes, sets the starting scroll ranges and wires every mouse, key,
// drag and scroll event of the table to its handler; nothing is drawn until DispLayers or the
// header and scale methods are called.
TimelineEditor::TimelineEditor(const Controls& controls, std::shared_ptr<EditState> edit,
                               TimelineServices& services, QObject* parent)
    : QObject(parent), controls_(controls), edit_(std::move(edit)), services_(services) {
    setupSurface(picDataTbl(), QStringLiteral("ＭＳ Ｐゴシック"));
    setupSurface(picTimeLine(), QStringLiteral("ＭＳ ゴシック"));
    picTimeLine().BorderStyle(0);

    // The all-layers visibility box lives on the table surface; DrawDataTblHeader places it in the
    // header's visibility column.
    chkLayerVisible_ = new QCheckBox(&picDataTbl());
    chkLayerVisible_->setFixedSize(13, 13);
    chkLayerVisible_->setChecked(true);
    backed(*chkLayerVisible_, QColor(192, 192, 192));
    connect(chkLayerVisible_, &QCheckBox::clicked, this, [this] { chkLayerVisible_Click(); });

    // Ticking the time box redraws the scale without clearing it first, so the rows drawn below
    // the band are kept.
    chkTimeMode_ = new QCheckBox(QStringLiteral("時間表示"), &picTimeLine());
    backed(*chkTimeMode_, QColor(192, 255, 192));
    chkTimeMode_->adjustSize();
    connect(chkTimeMode_, &QCheckBox::clicked, this, [this] { DrawTimeLineScale(false); });

    {
        // The horizontal value is the first shown frame and the vertical value the first shown
        // row, both counted from 1; the blockers keep any connected listener from reacting to
        // these starting values.
        const QSignalBlocker blockH(&hscTimeLine());
        const QSignalBlocker blockV(&vscDataTbl());
        hscTimeLine().setRange(1, 101);
        hscTimeLine().setPageStep(10);
        hscTimeLine().setValue(1);
        vscDataTbl().setRange(1, 1);
        vscDataTbl().setValue(1);
    }
    // The line-scale pop-up starts hidden; both it and its inner box route moves and releases to
    // handlers that keep the mouse grabbed while the pointer is inside and close the pop-up once
    // it leaves.
    if (PictureBox* pop = controls_.picLineScale) {
        pop->hide();
        connect(pop, &PictureBox::MouseMove, this,
                [this](int button, int, float x, float y) { picLineScale_MouseMove(button, x, y); });
        connect(pop, &PictureBox::MouseUp, this,
                [this](int, int, float x, float y) { picLineScale_MouseUp(x, y); });
    }
    if (PictureBox* box = controls_.picLScLineScale) {
        connect(box, &PictureBox::MouseMove, this, [this](int button, int, float x, float y) {
            picLScLineScale_MouseMove(button, x, y);
        });
        connect(box, &PictureBox::MouseUp, this,
                [this](int, int, float x, float y) { picLScLineScale_MouseUp(x, y); });
    }
    // Pressing may also finish the click when the release went elsewhere, which is why the press
    // handler is wrapped instead of connected directly.
    connect(&picDataTbl(), &PictureBox::MouseDown, this,
            [this](int Button, int Shift, float X, float Y) {
                picDataTbl_MouseDown(Button, Shift, X, Y);
                // A box that came up as the press took the focus (a value refused as its box
                // was left) took the release: the press is the whole click, or the row it
                // selected would never become the edited layer.
                if (picDataTbl().ReleaseLost())
                    picDataTbl_MouseUp(Button, Shift, X, Y);
            });
    connect(&picDataTbl(), &PictureBox::MouseMove, this, &TimelineEditor::picDataTbl_MouseMove);
    connect(&picDataTbl(), &PictureBox::MouseUp, this, &TimelineEditor::picDataTbl_MouseUp);
    // Its keys run layer commands: what one throws is reported here, not let through Qt's key
    // delivery, which does not unwind cleanly.
    connect(&picDataTbl(), &PictureBox::KeyDown, this,
            HandlerFailure::Guarded(
                [this](int& KeyCode, int Shift) { picDataTbl_KeyDown(KeyCode, Shift); }));
    connect(&picDataTbl(), &PictureBox::DblClick, this, &TimelineEditor::picDataTbl_DblClick);
    // The layer clipboard starts empty, which leaves the Paste item disabled in EnableDataTblMenu.
    colLayerClip_ = std::make_shared<TimelineServices::LayerCollection>();
    lblDragItem_ = std::make_unique<DragItem>();
    // The table is the drop target of the drag item: hovering and dropping go to the drag-over and
    // drop handlers with the pointer position.
    lblDragItem_->AddTarget(
        &picDataTbl(),
        [this](DragItem& source, float x, float y, int state) {
            picDataTbl_DragOver(source, x, y, state);
        },
        [this](DragItem& source, float x, float y) { picDataTbl_DragDrop(source, x, y); });
    connect(&vscDataTbl(), &QScrollBar::valueChanged, this, [this] { vscDataTbl_Change(); });
    connect(&hscTimeLine(), &QScrollBar::valueChanged, this, [this] { hscTimeLine_Change(); });
}

TimelineEditor::~TimelineEditor() = default;

// Width in pixels of one frame cell, kept within 3 to 24: a value of 30 gives 24 and 0 gives 3.
void TimelineEditor::LineScale(std::int32_t value) {
    lineScale_ = std::clamp(value, 3, 24);
}

std::int32_t TimelineEditor::firstFrame() const {
    return hscTimeLine().value();
}

// Re-reads the frame rate and wave display setting before each draw so that LayerRow draws with
// the current project settings.
void TimelineEditor::refreshContext() {
    context_.ProjectFPS = services_.ProjectFrameRate();
    context_.blWaveDisp = ProjectServices::Current().blWaveDisp();
}

// True for the edited row and every row between the two selection ends, in either order: with ends
// 5 and 2, rows 2 to 5 are selected.
bool TimelineEditor::IsRowSelected(std::int32_t row) const {
    const std::int32_t a = edit_->nSelLayer;
    const std::int32_t b = edit_->nSelLayerEnd;
    return row == a || (row >= std::min(a, b) && row <= std::max(a, b));
}

// DispLayers can move this bar itself; without the flag the change would start a second layout
// inside the first one.
void TimelineEditor::vscDataTbl_Change() {
    if (!inRedraw_)
        DispLayers();
}

void TimelineEditor::hscTimeLine_Change() {
    if (inRedraw_)
        return;
    // A scroll of the frames clears and redraws the scale, then every shown row's timeline, then
    // widens the range so one more page can always be scrolled.
    DrawTimeLineScale(true);
    ReDrawTimeLineRows();
    SetTimeLineScrollMax();
}

// Walks the whole layer list in order, giving each shown layer the next row number; members of a
// collapsed folder get row 0 and take no row. Rows before the scroll value are numbered but
// hidden, rows that fit the box are drawn, and the rest are hidden and counted to set the scroll
// maximum.
void TimelineEditor::DispLayers() {
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return;
    auto& list = *layers;
    const std::int32_t count = list.Count();
    inRedraw_ = true;
    // The deleter clears inRedraw_ on every way out of this method, a thrown exception included.
    const std::unique_ptr<bool, void (*)(bool*)> redrawEnds(&inRedraw_,
                                                            [](bool* flag) { *flag = false; });
    refreshContext();

    // A member count that would leave the list (or go back) takes the rest of it.
    const auto membersOf = [&](std::int32_t j, std::int32_t m) {
        // A folder at j = 8 of 10 layers that claims 5 members gets 2; a negative count gets 0.
        return std::clamp(m, 0, count - j);
    };
    // Members of a collapsed folder at j are off screen; returns the index after them.
    const auto skipMembers = [&](std::int32_t j, std::int32_t m) {
        for (std::int32_t i = 1; i <= m; ++i) {
            list(j + i)->SetInVisible();
            list(j + i)->Row(0);
        }
        return j + m + 1;
    };

    // A position past the last row (after the last layers were removed) shows nothing and
    // leaves no row to press: lower it to the last row.
    {
        // Counts the rows the list takes in all: one per layer, with a collapsed folder's members
        // skipped.
        std::int32_t rows = 0;
        for (std::int32_t j = 1; j <= count;) {
            ++rows;
            const auto m = folderCount(*list(j));
            j = m && !expanded(*list(j)) ? j + membersOf(j, *m) + 1 : j + 1;
        }
        if (rows >= 1 && vscDataTbl().value() > rows) {
            const QSignalBlocker block(&vscDataTbl());
            vscDataTbl().setValue(rows);
        }
    }

    picDataTbl().Cls();
    picTimeLine().Cls();

    // Q holds, for each nesting level, how many layers are still to come at that level; level 0
    // starts at MaxLong, so it never runs out.
    std::vector<std::int32_t> Q{MaxLong};
    std::size_t level = 0;
    // Leaves every level whose count has reached 0, since that folder has no members left, then
    // counts the current row at the level it belongs to.
    const auto takeRow = [&] {
        while (level > 0 && Q[level] == 0)
            --level;
        --Q[level];
    };
    // Passes the folder at j; returns the index of the next layer.
    const auto pass = [&](std::int32_t j) {
        const auto m = folderCount(*list(j));
        if (!m)
            return j + 1;
        const std::int32_t members = membersOf(j, *m);
        // The folder's count includes members of nested folders, so they are taken off the
        // enclosing level here and counted only at the level opened below. Example: an expanded
        // folder with 2 members makes Q go from [M-1] to [M-3, 2]; the two members bring it to
        // [M-3, 0], and the next layer returns to level 0.
        Q[level] -= members;
        if (!expanded(*list(j)))
            return skipMembers(j, members);
        Q.resize(level + 2);
        Q[level + 1] = members;
        ++level;
        return j + 1;
    };

    const std::int32_t value = vscDataTbl().value();
    std::int32_t r = 1;
    std::int32_t j = 1;
    // Rows above the scroll position are hidden but still numbered and tracked in Q, so the drawn
    // rows get their true row numbers and nesting.
    while (j <= count && r != value) {
        list(j)->SetInVisible();
        list(j)->Row(r);
        takeRow();
        j = pass(j);
        ++r;
    }

    // From here nTopLayer is the first drawn layer and nBottomLayer the last one; rowAt, the
    // redraws and the key handler read only this range.
    edit_->nTopLayer = j;
    edit_->nBottomLayer = 0;
    std::int32_t y = BandHeight;
    const std::int32_t F = firstFrame();
    const std::int32_t w = lineScale_;
    const std::int32_t height = picDataTbl().Image().height();
    std::int32_t k = -1;
    while (j <= count) {
        ++k;
        // A row whose top starts at or below the box's bottom edge is not drawn; a row that starts
        // above it is drawn even when it is cut off.
        if (y >= height)
            break;
        takeRow();
        auto& layer = *list(j);
        // Each row gets the counts still to come at each of its levels, 0 meaning it is the last
        // member of its folder.
        layer.RootDispTbl(std::vector<std::int32_t>(Q.begin(), Q.begin() + level + 1));
        std::int32_t sel0 = 0;
        std::int32_t sel1 = 0;
        // The edited row gets its frame selection; the other selected rows get -2 as a marker; all
        // other rows get 0.
        if (j == edit_->nSelLayer) {
            sel0 = edit_->nSelFrame;
            sel1 = edit_->nSelFrameEnd;
        } else if (IsRowSelected(j)) {
            sel0 = sel1 = -2;
        }
        y = LayerRow::DispRow(layer, picDataTbl(), picTimeLine(), y, F, w, sel0, sel1, context_);
        layer.Row(r);
        edit_->nBottomLayer = j;
        ++r;
        j = pass(j);
    }
    {
        const QSignalBlocker block(&vscDataTbl());
        // When the box filled up, k is the number of drawn rows; when the list ran out first, it
        // is one fewer. Either way the page step is at least 1.
        vscDataTbl().setPageStep(k >= 1 ? k : 1);
    }

    std::int32_t n = 0;
    // Rows below the box are hidden and counted in n; members of a collapsed folder are not
    // counted, since they take no row.
    while (j <= count) {
        list(j)->SetInVisible();
        list(j)->Row(r);
        const auto m = folderCount(*list(j));
        j = m && !expanded(*list(j)) ? skipMembers(j, membersOf(j, *m)) : j + 1;
        ++r;
        ++n;
    }
    {
        const QSignalBlocker block(&vscDataTbl());
        // The maximum lets the last row be scrolled up to the bottom of the box, and one step more
        // when the last drawn row was cut off. Example: value 3, 4 rows below and a cut-off last
        // row give a maximum of 8.
        vscDataTbl().setMaximum(addSaturated(std::int64_t{vscDataTbl().value()} + n,
                                             height < y ? 1 : 0));
    }
    picDataTbl().Refresh();
    picTimeLine().Refresh();
}

// Redraws only the data columns of the rows laid out by the last DispLayers, without renumbering,
// so a selection change redraws quickly. The edited row is marked -1 and other selected rows -2.
void TimelineEditor::ReDrawDataTbl() {
    const auto layers = services_.ColEditLayer();
    picDataTbl().Cls();
    refreshContext();
    if (layers) {
        // The count can have shrunk since the last layout, so the bottom bound is capped to it.
        const std::int32_t last = std::min(edit_->nBottomLayer, layers->Count());
        for (std::int32_t j = std::max(edit_->nTopLayer, 1); j <= last; ++j)
            LayerRow::ReDrawData(*layers->Item(j), picDataTbl(),
                                 j == edit_->nSelLayer ? -1
                                 : IsRowSelected(j)    ? -2
                                                       : 0,
                                 context_);
    }
    picDataTbl().Refresh();
}

void TimelineEditor::ReDrawTimeLineRows() {
    const auto layers = services_.ColEditLayer();
    refreshContext();
    if (layers) {
        const std::int32_t F = firstFrame();
        const std::int32_t last = std::min(edit_->nBottomLayer, layers->Count());
        for (std::int32_t j = std::max(edit_->nTopLayer, 1); j <= last; ++j) {
            // Only the edited row shows a frame selection; the others are drawn with 0 for both
            // ends.
            const bool edited = j == edit_->nSelLayer;
            LayerRow::ReDrawTimeLine(*layers->Item(j), picTimeLine(),
                                     edited ? edit_->nSelFrame : 0,
                                     edited ? edit_->nSelFrameEnd : 0, F, lineScale_, context_);
        }
    }
    picTimeLine().Refresh();
}

// Redraws only the edited layer's data columns. The box is refreshed even when there is no edited
// layer.
void TimelineEditor::DispEditData() {
    if (const auto layer = EditLayer()) {
        refreshContext();
        LayerRow::ReDrawData(*layer, picDataTbl(), -1, context_);
    }
    picDataTbl().Refresh();
}

void TimelineEditor::DispEditTimeLine() {
    if (const auto layer = EditLayer()) {
        refreshContext();
        LayerRow::ReDrawTimeLine(*layer, picTimeLine(), edit_->nSelFrame, edit_->nSelFrameEnd, 0,
                                 0, context_);
    }
    picTimeLine().Refresh();
}

// Draws the green header band with its column titles: the name column takes the width left of the
// fixed columns, which start ColumnsWidth pixels from the right edge. Dropping the picture first
// makes Cls start from a blank image; storing the image back as the picture at the end keeps the
// header in it.
void TimelineEditor::DrawDataTblHeader() {
    PictureBox& box = picDataTbl();
    box.Picture(QImage());
    box.Cls();
    const std::int32_t width = box.Image().width();
    const std::int32_t X = width - LayerRow::ColumnsWidth;
    const QRgb black = qRgb(0, 0, 0);
    {
        GdiDraw::Scanlines lines(box.Image());
        lines.Rectangle(-1, -1, width + 1, BandHeight + 1, black, qRgb(0, 192, 0));
        // The separators bound the visibility column (16 pixels), the type column, the M column
        // and the ID column.
        for (const std::int32_t x : {X, X + 16, X + 67, X + 91})
            lines.Line(x, 0, x, BandHeight, black);
    }
    LayerRow::SetFont(box, 12, true);
    LayerRow::DrawCentredText(box, 0, 0, X, BandHeight, QStringLiteral("名称"), 0);
    // The visibility box is centred in the 17 pixels between the first separator and the next.
    chkLayerVisible_->move(X + (17 - chkLayerVisible_->width()) / 2,
                           (BandHeight - chkLayerVisible_->height()) / 2);
    LayerRow::DrawCentredText(box, X + 18, 0, X + 67, BandHeight, QStringLiteral("種別"), 0);
    LayerRow::DrawCentredText(box, X + 69, 0, X + 91, BandHeight, QStringLiteral("M"), 0);
    LayerRow::DrawCentredText(box, X + 93, 0, X + 123, BandHeight, QStringLiteral("ID"), 0);
    box.Picture(box.Image());
    box.Refresh();
}

// Draws the scale band: second marks labelled m:ss when the time box is ticked, otherwise frame
// ticks with a number on each multiple of 10. It then sets the horizontal page step to the number
// of frames that fit across the box.
void TimelineEditor::DrawTimeLineScale(bool blClear) {
    services_.LayoutTimeLineArea();
    PictureBox& box = picTimeLine();
    if (blClear) {
        box.Picture(QImage());
        box.Cls();
    }
    const std::int32_t width = box.Image().width();
    const std::int32_t F = firstFrame();
    const std::int32_t w = lineScale_;
    chkTimeMode_->move(width - chkTimeMode_->width(), 0);
    {
        GdiDraw::Scanlines lines(box.Image());
        lines.Rectangle(-1, -1, width + 1, BandHeight + 1, qRgb(0, 0, 0), qRgb(192, 255, 192));
    }

    std::int64_t i;
    if (chkTimeMode_->isChecked()) {
        double points = 10;
        LayerRow::SetFont(box, points, true);
        // Pixels per second: at 30 frames per second and 3 pixels per frame, 90.
        const float r = services_.ProjectFrameRate() * float(w);
        // The font shrinks one point at a time from 10 until a label fits inside one second; the
        // test is made before each decrease, so it can end at 3 points.
        while (box.TextWidth(QStringLiteral("00:00")) >= r && points >= 4) {
            points -= 1;
            LayerRow::SetFont(box, points, true);
        }
        const std::uint32_t colour = SysColor::RGB(32, 80, 48);
        // A frame rate of 0 or below (read from a file) has no seconds to mark.
        if (r > 0.0F) {
            // o is the pixel distance from frame 1 to the first shown frame, s is the second whose
            // mark is at or left of the box's edge, and t is that mark's x, 0 or below.
            const double o = double(w) * (double(F) - 1);
            auto s = std::int64_t(std::floor(o / double(r)));
            double t = double(r) * double(s) - o;
            auto u = std::int64_t(vb::RoundHalfEven(t));
            const std::int32_t y = (BandHeight - LayerRow::TextHeight(box)) / 2;
            GdiDraw::Scanlines lines(box.Image());
            // Each label is written one pixel right of the mark where its second starts, then the
            // line at the next second's start is drawn. Example: 30 fps, 3 pixels per frame and
            // first frame 46 give o = 135 and s = 1; "0:01" is written at x = -44 and its ending
            // line at x = 44. The loop stops once a line passes the right edge.
            do {
                const double next = t + double(r);
                // A rate so small that the seconds no longer advance has nothing more to mark.
                if (next == t)
                    break;
                t = next;
                box.TextOut(int(u + 1), y,
                            QString::number(s / 60) + QStringLiteral(":") +
                                QStringLiteral("%1").arg(s % 60, 2, 10, QLatin1Char('0')),
                            colour);
                u = std::int64_t(vb::RoundHalfEven(t)) - 1;
                lines.Line(int(std::min<std::int64_t>(u, MaxLong)), 0,
                           int(std::min<std::int64_t>(u, MaxLong)), BandHeight, rgb(colour));
                ++s;
            } while (u <= width);
        }
        // Frames that fit across the box, plus the first shown frame and one; the page step below
        // comes out as width / w.
        i = std::int64_t{width} / w + F + 1;
    } else {
        LayerRow::SetFont(box, w < 4 ? 9 : 10, false);
        const std::int32_t th = LayerRow::TextHeight(box);
        // x of the last pixel of frame f's cell, where ticks go: with the first frame 1 and 6
        // pixels per frame, frame 10's tick is at x = 59.
        const auto sep = [&](std::int64_t f) { return (f - F + 1) * w - 1; };
        const auto centredNumber = [&](std::int64_t f, std::int64_t x) {
            const QString text = QString::number(f);
            const std::int64_t tw = std::int64_t(vb::RoundHalfEven(box.TextWidth(text)));
            box.TextOut(int(x - tw / 2), 0, text, 0);
        };
        // Also labels the multiple of 10 at or before the frame left of the box, so a number only
        // partly in view still shows its digits at the left edge. With the first frame 25 this is
        // 20; when that multiple is 0, frame 1 is labelled at its own tick.
        const std::int64_t D = ((std::int64_t{F} - 1) / 10) * 10;
        if (D > 0)
            centredNumber(D, sep(D));
        else
            centredNumber(1, sep(1));
        const std::int64_t last = std::int64_t{F} + width / w;
        GdiDraw::Scanlines lines(box.Image());
        const QRgb black = qRgb(0, 0, 0);
        for (std::int64_t f = F; f <= last; ++f) {
            const int x = int(sep(f));
            // Tens get a labelled tick running from below the text to the bottom, fives get four
            // fifths of a text height, and all other frames two fifths.
            if (f % 10 == 0) {
                centredNumber(f, x);
                lines.Line(x, th, x, BandHeight, black);
            } else if (f % 5 == 0) {
                lines.Line(x, BandHeight - (4 * th) / 5, x, BandHeight, black);
            } else {
                lines.Line(x, BandHeight - (2 * th) / 5, x, BandHeight, black);
            }
        }
        i = last + 1;
    }
    {
        const QSignalBlocker block(&hscTimeLine());
        // Page step is the number of frames across the box: 600 pixels at 6 pixels per frame gives
        // 100.
        hscTimeLine().setPageStep(i - F - 1 > 0 ? int(std::min<std::int64_t>(i - F - 1, MaxLong))
                                                : 1);
    }
    SetTimeLineScrollMax();
    box.Picture(box.Image());
    box.Refresh();
}

void TimelineEditor::SetTimeLineScrollMax() {
    QScrollBar& bar = hscTimeLine();
    // The maximum is the end frame or one page past the current position, whichever is larger:
    // value 50, page 100 and end frame 120 give 150.
    const std::int32_t max =
        std::max(addSaturated(bar.value(), bar.pageStep()), edit_->nEndFrame);
    const QSignalBlocker block(&bar);
    bar.setMaximum(max);
}

// Finds the last frame used by any layer for which Visible(false) holds, then stretches each fixed
// final object to that frame. The result, at least 1, is stored as nEndFrame and sets the
// horizontal range.
void TimelineEditor::UpdateEndFrame() {
    const auto layers = services_.ColEditLayer();
    std::int32_t end = 1;
    if (layers) {
        for (const auto& layer : *layers) {
            if (!layer->Visible(false))
                continue;
            const std::int32_t n = layer->ObjectCount();
            // Only the last visible object of each layer counts; when it is also the layer's final
            // object and fixed, its start frame is used, since that object is the one being
            // stretched.
            for (std::int32_t i = n; i >= 1; --i) {
                const auto& k = layer->Object(i);
                if (!k->blVisible())
                    continue;
                end = std::max(end, i == n && k->blFixed() ? k->StartFrame() : k->endFrame());
                break;
            }
        }
        for (const auto& layer : *layers) {
            const auto last = layer->EndObject();
            if (!last || !last->blFixed())
                continue;
            // A fixed final object that starts before the end frame is extended to it; one
            // starting at or after it is set to a display count of 1.
            if (last->StartFrame() < end)
                last->endFrame(end);
            else
                last->DispCount(1);
        }
    }
    edit_->nEndFrame = end;
    SetTimeLineScrollMax();
}

// While no left button is held, the pop-up stays open as long as the pointer is over its image;
// leaving it releases any grab, hides the pop-up and tells the services that the scale button is
// no longer being tracked.
void TimelineEditor::picLineScale_MouseMove(int Button, float X, float Y) {
    PictureBox* pop = controls_.picLineScale;
    if (!pop || (Button & 1) != 0)
        return;
    const int x = pop->ToPixels(X);
    const int y = pop->ToPixels(Y);
    const QSize size = pop->Image().size();
    if (x < 0 || x >= size.width() || y < 0 || y >= size.height()) {
        if (QWidget* grabber = QWidget::mouseGrabber())
            grabber->releaseMouse();
        pop->hide();
        services_.LineScaleButtonTracking();
        return;
    }
    PictureBox* box = controls_.picLScLineScale;
    // The box is a child of the pop-up: its geometry is in the pop-up's widget coordinates.
    const bool overBox = box && box->geometry().contains(QPoint(x, y) + pop->ClientRect().topLeft());
    QWidget* target = overBox ? static_cast<QWidget*>(box) : static_cast<QWidget*>(pop);
    // Grabbing the widget under the pointer keeps moves coming here after the pointer leaves,
    // which is what lets the pop-up notice that and close.
    if (QWidget::mouseGrabber() != target)
        target->grabMouse();
}

// A release is handled as a move with no button held, so a release outside the pop-up closes it.
void TimelineEditor::picLineScale_MouseUp(float X, float Y) {
    picLineScale_MouseMove(0, X, Y);
}

void TimelineEditor::picLScLineScale_MouseMove(int Button, float X, float Y) {
    PictureBox* box = controls_.picLScLineScale;
    PictureBox* pop = controls_.picLineScale;
    if (!box || !pop)
        return;
    // Converts the inner box's point to pixels, adds its client offset, maps that into the pop-up
    // widget and removes the pop-up's client offset, giving pop-up client pixels; these are turned
    // back into the pop-up's scale units for the shared handler.
    const QPoint inPop = box->mapTo(pop, QPoint(box->ToPixels(X), box->ToPixels(Y)) +
                                             box->ClientRect().topLeft()) -
                         pop->ClientRect().topLeft();
    picLineScale_MouseMove(Button, pop->ToScale(float(inPop.x())), pop->ToScale(float(inPop.y())));
}

void TimelineEditor::picLScLineScale_MouseUp(float X, float Y) {
    picLScLineScale_MouseMove(0, X, Y);
}

// Gives every layer the check box's visibility, except a background symbol layer at the end of the
// list. The list is redrawn, the bitmap refreshed and an undo step recorded only when some layer
// actually changed.
void TimelineEditor::chkLayerVisible_Click() {
    const auto layers = services_.ColEditLayer();
    if (!layers || layers->IsEmpty())
        return;
    const bool wanted = chkLayerVisible_->isChecked();
    bool changed = false;
    const std::int32_t count = layers->Count();
    for (std::int32_t j = 1; j <= count; ++j) {
        auto& layer = *layers->Item(j);
        if (j == count && layer.SymbolData() &&
            layer.SymbolData()->eType() == SymbolType::Background)
            break;
        if (layer.Visible(true) != wanted) {
            layer.Visible(true, wanted);
            changed = true;
        }
    }
    if (!changed)
        return;
    DispLayers();
    services_.ShowEditSWFBitmap(0);
    services_.AddUndoRedoData(1, QString());
}

// Selects count layers from first and makes the first one the edited layer. A first beyond the
// list selects only the last layer; the end is capped at the last layer, so first 3 with count 4
// in 5 layers selects 3 to 5.
void TimelineEditor::SelectLayers(std::int32_t first, std::int32_t keyFrame, std::int32_t count) {
    const auto layers = services_.ColEditLayer();
    const std::int32_t n = layers ? layers->Count() : 0;
    if (first > n) {
        edit_->nSelLayer = n;
        edit_->nSelLayerEnd = n;
    } else {
        edit_->nSelLayer = first;
        edit_->nSelLayerEnd = std::min(addSaturated(first, std::int64_t{count} - 1), n);
    }
    // A selection at 0 or below, or no list, resets both ends to 1 and leaves no edited layer.
    if (edit_->nSelLayer == 0 || !layers || edit_->nSelLayer < 1) {
        edit_->nSelLayer = 1;
        edit_->nSelLayerEnd = 1;
        editLayer_ = nullptr;
    } else {
        editLayer_ = layers->Item(edit_->nSelLayer);
        if (keyFrame != 0)
            editLayer_->SelectIndex(std::min(keyFrame, editLayer_->ObjectCount()));
    }
    UpdateEndFrame();
    // The "disable" tag on the timeline suppresses the redraw and the frame display, while the
    // selection and end frame are still updated.
    if (picTimeLine().Tag != QLatin1String("disable")) {
        DispLayers();
        services_.ShowEditFrame();
    }
}

// Scans the selection from its top end, or from its bottom end when last is set, and returns the
// row DispLayers gave the first layer for which Expand(0) holds. Ends are kept within 1 and the
// layer count; the result is 0 when there is no list or no such layer.
std::int32_t TimelineEditor::selectedRow(bool last) const {
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return 0;
    const std::int32_t a = std::max(std::min(edit_->nSelLayer, edit_->nSelLayerEnd), 1);
    const std::int32_t b = std::min(std::max(edit_->nSelLayer, edit_->nSelLayerEnd), layers->Count());
    for (std::int32_t n = 0; n <= b - a; ++n) {
        const auto& layer = layers->Item(last ? b - n : a + n);
        if (layer->Expand(0))
            return layer->Row();
    }
    return 0;
}

// Also gates the properties item and double click, so the background symbol layer is never removed
// or opened from here.
bool TimelineEditor::CanRemoveLayer() const {
    return editLayer_ &&
           !(editLayer_->SymbolData() && editLayer_->SymbolData()->eType() == SymbolType::Background);
}

// Hit-tests only the rows drawn by the last DispLayers and returns the first layer whose CheckRow
// accepts y, or 0 when none does.
std::int32_t TimelineEditor::rowAt(std::int32_t y) const {
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return 0;
    const std::int32_t last = std::min(edit_->nBottomLayer, layers->Count());
    for (std::int32_t i = std::max(edit_->nTopLayer, 1); i <= last; ++i)
        if (layers->Item(i)->CheckRow(y) != 0)
            return i;
    return 0;
}

// Used when a press misses every row: Shift (1) moves only the selection end to the given row; any
// other press makes that row the whole selection and the edited layer, unless it already is.
void TimelineEditor::selectEdgeRow(std::int32_t row, int Shift) {
    if (Shift == 1) {
        if (edit_->nSelLayerEnd != row) {
            edit_->nSelLayerEnd = row;
            ReDrawDataTbl();
        }
    } else if (edit_->nSelLayer != row || edit_->nSelLayerEnd != row) {
        services_.FocusActiveForm();
        SelectLayers(row, 0, 1);
    }
}

void TimelineEditor::DataTblMenu(QMenu* menu) {
    mnuDataTbl_ = menu;
    if (!menu)
        return;
    // Actions are looked up by object name; a name missing from the menu is skipped. Each handler
    // is wrapped so that what it throws is reported instead of passing through Qt's delivery.
    const auto run = [this](const char* name, void (TimelineEditor::*command)()) {
        if (QAction* item = dataTblItem(name))
            connect(item, &QAction::triggered, this,
                    HandlerFailure::Guarded([this, command] { (this->*command)(); }));
    };
    run("mnuAddLayerFolder", &TimelineEditor::mnuAddLayerFolder_Click);
    run("mnuCutLayer", &TimelineEditor::mnuCutLayer_Click);
    run("mnuCopyLayer", &TimelineEditor::mnuCopyLayer_Click);
    run("mnuPasteLayer", &TimelineEditor::mnuPasteLayer_Click);
    run("mnuRemoveLayer", &TimelineEditor::mnuRemoveLayer_Click);
    if (QAction* item = dataTblItem("mnuLayerProperty"))
        connect(item, &QAction::triggered, this,
                HandlerFailure::Guarded([this] { services_.mnuLayerProperty_Click(); }));
}

QAction* TimelineEditor::dataTblItem(const char* name) const {
    if (mnuDataTbl_)
        for (QAction* item : mnuDataTbl_->actions())
            if (item->objectName() == QLatin1String(name))
                return item;
    return nullptr;
}

void TimelineEditor::EnableDataTblMenu() {
    if (!mnuDataTbl_)
        return;
    // Items whose names are missing from the menu are ignored.
    const auto enable = [this](const char* name, bool on) {
        if (QAction* item = dataTblItem(name))
            item->setEnabled(on);
    };
    enable("mnuRemoveLayer", CanRemoveLayer());
    enable("mnuLayerProperty", CanRemoveLayer());
    enable("mnuCopyLayer", CanCopyLayers());
    enable("mnuCutLayer", CanCopyLayers());
    enable("mnuPasteLayer", !colLayerClip_->IsEmpty());
    enable("mnuAddFrameLabel", true);
    enable("mnuAddFrameAction", true);
    enable("mnuAddLayerFolder", true);
}

void TimelineEditor::picDataTbl_DblClick() {
    // Nothing opens while a press has armed a toggle (the tag holds a row), and nothing opens for
    // the background layer.
    if (editLayer_ && picDataTbl().Tag.isEmpty() && CanRemoveLayer())
        services_.mnuLayerProperty_Click();
}

// The right button opens the menu at the pointer after updating its items. The left button arms a
// toggle, extends the selection, moves it or starts a drag, depending on where the press falls.
void TimelineEditor::picDataTbl_MouseDown(int Button, int Shift, float X, float Y) {
    if (Button == 2) {
        if (mnuDataTbl_) {
            EnableDataTblMenu();
            mnuDataTbl_->popup(picDataTbl().mapToGlobal(
                QPoint(picDataTbl().ToPixels(X), picDataTbl().ToPixels(Y)) +
                picDataTbl().ClientRect().topLeft()));
        }
        return;
    }
    if (Button != 1)
        return;
    // An empty tag means no toggle is armed; the release reads the tag to know which row's box was
    // pressed.
    picDataTbl().Tag.clear();
    if (!editLayer_)
        return;
    // The first move after a press is ignored, so a still press does not count as a drag
    // selection.
    nSkipMouseMove = 1;
    const auto x = std::int32_t(vb::RoundHalfEven(X));
    const auto y = std::int32_t(vb::RoundHalfEven(Y));
    if (y <= BandHeight) {
        selectEdgeRow(edit_->nTopLayer, Shift);
        return;
    }
    const std::int32_t i = rowAt(y);
    if (i == 0) {
        selectEdgeRow(edit_->nBottomLayer, Shift);
        return;
    }
    const std::int32_t code = services_.ColEditLayer()->Item(i)->CheckBoundsDataTbl(x, y);
    // Code 2 is the row's visibility box and code 6 its folder box: the press only arms them by
    // storing the row number, and the release applies them.
    if (code == 2 || code == 6) {
        picDataTbl().Tag = QString::number(i);
    } else if (Shift == 1) {
        if (i != edit_->nSelLayerEnd) {
            edit_->nSelLayerEnd = i;
            ReDrawDataTbl();
        }
    } else if (x < 0) {
        if (i != edit_->nSelLayer) {
            services_.FocusActiveForm();
            SelectLayers(i, 0, 1);
        }
    } else if (!IsRowSelected(i)) {
        edit_->nSelLayer = i;
        edit_->nSelLayerEnd = i;
        ReDrawDataTbl();
    } else if (code != 0) {
        // The background row inside the selection starts none.
        startLayerDrag(i, Shift, x, y);
    }
}

// Dragging with the left button moves the selection end to the row under the pointer, unless a
// toggle is armed. At or above the header the list scrolls up one row; at or below the top of the
// last drawn row it scrolls down one.
void TimelineEditor::picDataTbl_MouseMove(int Button, int, float, float Y) {
    if ((Button & 1) == 0 || !picDataTbl().Tag.isEmpty() || !editLayer_)
        return;
    if (nSkipMouseMove > 0) {
        --nSkipMouseMove;
        return;
    }
    auto y = std::int32_t(vb::RoundHalfEven(Y));
    QScrollBar& bar = vscDataTbl();
    const auto layers = services_.ColEditLayer();
    if (y <= BandHeight) {
        if (bar.value() > bar.minimum())
            bar.setValue(bar.value() - 1);
        // After scrolling up, the hit test is made just below the header, so the selection reaches
        // the first drawn row.
        y = BandHeight + 1;
    } else if (edit_->nBottomLayer != 0 && layers && edit_->nBottomLayer <= layers->Count() &&
               y >= layers->Item(edit_->nBottomLayer)->Top()) {
        if (bar.value() < bar.maximum())
            bar.setValue(bar.value() + 1);
        const std::int32_t height = picDataTbl().Image().height();
        // y is kept inside the image so the hit test can still find the bottom row.
        if (y >= height)
            y = height - 1;
    }
    const std::int32_t i = rowAt(y);
    if (i != 0 && i != edit_->nSelLayerEnd) {
        edit_->nSelLayerEnd = i;
        ReDrawDataTbl();
    }
}

// Without an armed toggle, a release makes the selection's first layer the edited one when it is
// not already. With one armed, the visibility or folder box pressed earlier is applied, provided
// the release is still on that row.
void TimelineEditor::picDataTbl_MouseUp(int Button, int, float X, float Y) {
    if (Button != 1)
        return;
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return;
    if (picDataTbl().Tag.isEmpty()) {
        if (editLayer_ && edit_->nSelLayer >= 1 && edit_->nSelLayer <= layers->Count() &&
            layers->Item(edit_->nSelLayer) != editLayer_) {
            services_.FocusActiveForm();
            // The count keeps a reversed range as it was: selection 5 with end 2 gives count -2,
            // and SelectLayers puts the end back at 5 - 2 - 1 = 2.
            SelectLayers(edit_->nSelLayer, 0, edit_->nSelLayerEnd - edit_->nSelLayer + 1);
        }
        return;
    }
    // The toggle armed by the press stays armed: a further release applies it again.
    bool ok = false;
    const std::int32_t r = picDataTbl().Tag.toInt(&ok);
    // A tag that does not parse, or names a row no longer in the list, applies nothing.
    if (!ok || r < 1 || r > layers->Count())
        return;
    auto& layer = *layers->Item(r);
    const auto x = std::int32_t(vb::RoundHalfEven(X));
    const auto y = std::int32_t(vb::RoundHalfEven(Y));
    if (layer.CheckRow(y) == 0)
        return;
    const std::int32_t code = layer.CheckBoundsDataTbl(x, y);
    if (code == 2) {
        layer.Visible(true, !layer.Visible(true));
        // Hiding a folder changes how its members are shown, so the whole list is laid out again;
        // any other layer needs only its own row redrawn.
        if (layer.SymbolData() && layer.SymbolData()->eType() == SymbolType::LayerFolder) {
            DispLayers();
            services_.ShowEditSWFBitmap(0);
        } else {
            refreshContext();
            LayerRow::ReDrawData(layer, picDataTbl(), r == edit_->nSelLayer ? -1 : 0, context_);
            picDataTbl().Refresh();
            const std::int32_t s = edit_->nSelLayer;
            // The bitmap is refreshed only when the changed row is the edited one, a later row
            // while VisibleBackLayer holds, or an earlier row while VisibleForwardLayer holds.
            if (r == s || (r > s && services_.VisibleBackLayer()) ||
                (r < s && services_.VisibleForwardLayer()))
                services_.ShowEditSWFBitmap(0);
        }
        services_.AddUndoRedoData(1, QString());
    } else if (code == 6) {
        const auto first = layer.FastObject();
        if (auto* folder = first ? dynamic_cast<clsLayerFolder*>(first->Object().get()) : nullptr) {
            // Flipping the folder's state changes which members take rows, so the whole list is
            // laid out again and the change is recorded for undo.
            folder->Expand(!folder->Expand());
            DispLayers();
            services_.AddUndoRedoData(1, QString());
        }
    }
}

// Handles only unmodified keys. Up and Down move to the nearest layer before or after the edited
// one for which Expand(0) holds, Del removes the selection, and Esc shrinks the selection to the
// edited row.
void TimelineEditor::picDataTbl_KeyDown(int& KeyCode, int Shift) {
    if (Shift != 0)
        return;
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return;
    const std::int32_t n = layers->Count();
    std::int32_t target = 0;
    if (KeyCode == 38) { // Up
        // The i <= n test covers an edited index that is past a list that has shrunk.
        for (std::int32_t i = edit_->nSelLayer - 1; i >= 1 && target == 0; --i)
            if (i <= n && layers->Item(i)->Expand(0))
                target = i;
    } else if (KeyCode == 40) { // Down
        for (std::int32_t i = std::max(edit_->nSelLayer + 1, 1); i <= n && target == 0; ++i)
            if (layers->Item(i)->Expand(0))
                target = i;
    } else if (KeyCode == 46) { // Del
        // A multi-row selection is removed even when the edited layer is the background one; a
        // single row is removed only when CanRemoveLayer allows it.
        if (editLayer_ && (edit_->nSelLayer != edit_->nSelLayerEnd || CanRemoveLayer()))
            mnuRemoveLayer_Click();
        return;
    } else if (KeyCode == 27) { // Esc
        if (edit_->nSelLayerEnd != edit_->nSelLayer) {
            edit_->nSelLayerEnd = edit_->nSelLayer;
            ReDrawDataTbl();
        }
        return;
    }
    if (target == 0)
        return;
    SelectLayers(target, 0, 1);
    if (!editLayer_)
        return;
    // A row above the view is scrolled to the top; a row below it is scrolled to the bottom by
    // subtracting one page less one. Example: row 20 with a page step of 8 gives a value of 13.
    if (edit_->nSelLayer < edit_->nTopLayer)
        vscDataTbl().setValue(editLayer_->Row());
    else if (edit_->nSelLayer > edit_->nBottomLayer)
        vscDataTbl().setValue(editLayer_->Row() - vscDataTbl().pageStep() + 1);
}
