/*
 * Shows a table as a grid drawn into a picture box's image, with a header, a highlighted range of
 * rows, an optional vertical scroll bar and drag-and-drop indicators. Cell text lives in table_
 * and column definitions in cols_. Changes to rows or columns call layout, which sets the scroll
 * bar's page and maximum and redraws through DispGrid. Row_ is the anchor of the selection and
 * RowSel_ its moving end, and both are clamped to the rows when read. The box's mouse, key and
 * drag signals are handled here and passed on as this object's own signals.
 */
#include "ui/widgets/clsFlexGrid.h"

#include "core/vb/rounding.h"
#include "ui/widgets/GdiDraw.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/mdlMsimg32.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace {

// Titles of width-0 marker columns. <ICON> holds an icon index drawn at the start of the next
// visible cell, <SHFT> a count of icon widths to indent by, and <ROOT> a comma list that draws
// tree lines.
const QString kIcon = QStringLiteral("<ICON>");
const QString kShift = QStringLiteral("<SHFT>");
const QString kRoot = QStringLiteral("<ROOT>");
const QColor kGridLine(192, 192, 192);
const QColor kGreyArea(128, 128, 128);

int roundInt(double v) {
    return int(vb::RoundHalfEven(v));
}

// The integer a special column's cell holds; 0 for anything else.
int cellInt(const QString& text) {
    bool ok = false;
    // " 3 " reads as 3. Empty or non-numeric text reads as 0.
    const int v = text.trimmed().toInt(&ok);
    return ok ? v : 0;
}

} // namespace

clsFlexGrid::clsFlexGrid(QObject* parent)
    : QObject(parent), ColBackColor_(SysColor::RGB(0, 192, 0)),
      CellBackColor_(SysColor::WindowBackground), CellForeColor_(SysColor::WindowText) {}

clsFlexGrid::~clsFlexGrid() {
    // The grab is released first, or the box would keep the mouse after this object is gone.
    if (m_Pic && QWidget::mouseGrabber() == m_Pic)
        m_Pic->releaseMouse();
}

void clsFlexGrid::PictureBox(::PictureBox* box) {
    if (m_Pic)
        disconnect(m_Pic, nullptr, this, nullptr);
    m_Pic = box;
    if (!box)
        return;
    using P = ::PictureBox;
    connect(box, &P::Click, this, &clsFlexGrid::Click);
    connect(box, &P::DblClick, this, &clsFlexGrid::DblClick);
    connect(box, &P::GotFocus, this, &clsFlexGrid::GotFocus);
    connect(box, &P::LostFocus, this, &clsFlexGrid::LostFocus);
    connect(box, &P::KeyDown, this, &clsFlexGrid::KeyDown);
    connect(box, &P::KeyPress, this, &clsFlexGrid::KeyPress);
    connect(box, &P::KeyUp, this, &clsFlexGrid::KeyUp);
    connect(box, &P::MouseDown, this, &clsFlexGrid::mouseDown);
    connect(box, &P::MouseMove, this, &clsFlexGrid::mouseMove);
    connect(box, &P::MouseUp, this, &clsFlexGrid::mouseUp);
    connect(box, &P::DragOver, this, &clsFlexGrid::DragOver);
    connect(box, &P::DragDrop, this, &clsFlexGrid::dragDrop);
    // Every resize of the box lays the grid out and draws it again.
    connect(box, &P::Resize, this, &clsFlexGrid::layout);
    box->ScaleMode(P::ScaleModes::Pixels);
    // With no columns there is nothing to draw yet. AddColItem lays out again once columns arrive.
    if (!cols_.empty())
        layout();
}

void clsFlexGrid::HScrollBar(QScrollBar* bar) {
    hsc_ = bar;
    if (!bar)
        return;
    // The range stays 0 to 0 until layout sets the maximum. The bar never takes the focus, so keys
    // stay with the box.
    bar->setRange(0, 0);
    bar->setFocusPolicy(Qt::NoFocus);
}

void clsFlexGrid::VScrollBar(QScrollBar* bar) {
    if (m_Vsc)
        disconnect(m_Vsc, nullptr, this, nullptr);
    m_Vsc = bar;
    if (!bar)
        return;
    bar->setRange(0, 0);
    bar->setFocusPolicy(Qt::NoFocus);
    connect(bar, &QScrollBar::valueChanged, this, [this] {
        // While the thumb is dragged, each change draws and emits Scroll. A change from elsewhere,
        // or the thumb's release, emits VscChange instead.
        if (m_Vsc && m_Vsc->isSliderDown()) {
            DispGrid();
            emit Scroll();
            return;
        }
        DispGrid();
        emit VscChange();
    });
    connect(bar, &QScrollBar::sliderReleased, this, [this] {
        DispGrid();
        emit VscChange();
    });
}

std::int32_t clsFlexGrid::MinWidth() const {
    // The left edge of the last column, so only the columns before it count. Widths 40 and 60
    // before a third column give 99. With no columns the result is -1.
    std::int32_t width = cols_.empty() ? -1 : ColLeft(ColCount() - 1);
    // The bar counts only when its maximum is non-zero, the same test DispGrid uses to show it.
    if (m_Vsc && m_Vsc->maximum() != 0)
        width += m_Vsc->width() + 1;
    if (m_Pic && m_Pic->BorderStyle() != 0)
        width += 2;
    return width;
}

std::int32_t clsFlexGrid::WholeHeadersWidth() const {
    if (!m_Pic)
        return MinWidth();
    QFont font = m_Pic->font();
    font.setBold(ColFontBold_);
    const QFontMetrics metrics(font);
    // The header's lines stand on the last pixel of each column, from -1 on.
    std::int32_t width = 0;
    for (const Column& col : cols_)
        width += col.width == -1 ? metrics.horizontalAdvance(col.title) + 2 : col.width;
    if (m_Vsc)
        width += m_Vsc->width();
    // Adds the box's frame: the difference between its width and the width of its contents.
    return width + (m_Pic->width() - m_Pic->contentsRect().width());
}

std::int32_t clsFlexGrid::ColLeft(std::int32_t i) const {
    // Starts at -1 because each column's right grid line is its last pixel, so column 0 draws from
    // pixel 0.
    std::int32_t left = -1;
    // An index past the count stops at the last column: ColLeft(99) with three columns sums all
    // three widths.
    for (std::int32_t c = 0; c < i && c < ColCount(); ++c)
        left += cols_[std::size_t(c)].width;
    return left;
}

bool clsFlexGrid::empty() const {
    // One row, at most one column and an empty first cell count as no data, and Rows then reports
    // 0.
    return table_.Rows() == 1 && table_.colS() <= 1 && table_.GetValue(0, 0).isEmpty();
}

std::int32_t clsFlexGrid::scrollValue() const {
    return m_Vsc ? m_Vsc->value() : 0;
}

std::int32_t clsFlexGrid::clampRow(std::int32_t r) const {
    // The range is 0 to the table's last row, which includes the placeholder row of an empty grid.
    return std::clamp(r, 0, table_.Rows() - 1);
}

std::int32_t clsFlexGrid::Row() {
    Row_ = clampRow(Row_);
    return Row_;
}

void clsFlexGrid::Row(std::int32_t value) {
    // Setting the row also collapses the selection onto it. Nothing happens when both ends already
    // equal value.
    if (value == Row_ && value == RowSel_)
        return;
    Row_ = RowSel_ = clampRow(value);
    DispGrid();
    if (blChangeEvent_)
        emit SelChange();
}

std::int32_t clsFlexGrid::Rows() const {
    return empty() ? 0 : table_.Rows();
}

std::int32_t clsFlexGrid::RowSel() {
    RowSel_ = clampRow(RowSel_);
    return RowSel_;
}

void clsFlexGrid::RowSel(std::int32_t value) {
    // Unlike Row, this neither redraws nor emits SelChange.
    RowSel_ = clampRow(value);
}

bool clsFlexGrid::Visible() const {
    return m_Pic && !m_Pic->isHidden();
}

void clsFlexGrid::Visible(bool value) {
    if (m_Pic)
        m_Pic->setVisible(value);
}

void clsFlexGrid::blUpdate(bool value) {
    if (value == blUpdate_)
        return;
    blUpdate_ = value;
    // Turning updates back on lays out and draws everything that was skipped while they were off.
    if (value)
        layout();
}

void clsFlexGrid::blColForcus(bool value) {
    if (value == blColForcus_)
        return;
    blColForcus_ = value;
    // Only the header is redrawn here. The rows are unchanged.
    if (!m_Pic || !blUpdate_ || cols_.empty())
        return;
    QPainter painter(&m_Pic->Image());
    drawHeader(painter, drawWidth());
    painter.end();
    m_Pic->Refresh();
}

QString clsFlexGrid::ToolTipText() const {
    return m_Pic ? m_Pic->ToolTipText() : QString();
}

void clsFlexGrid::ToolTipText(const QString& text) {
    if (m_Pic)
        m_Pic->ToolTipText(text);
}

float clsFlexGrid::RowTop(std::int32_t r) const {
    // For row 5 with scroll 2, ColHeight_ 20 and CellHeight_ 16, the top is 20 + 3 × 16 = 68
    // pixels, returned in twips.
    return ::PictureBox::PixelsToTwips(ColHeight_ + (r - scrollValue()) * CellHeight_);
}

float clsFlexGrid::SelTop() const {
    return RowTop(std::min(clampRow(Row_), clampRow(RowSel_)));
}

float clsFlexGrid::SelBottom() const {
    const std::int32_t lower = std::max(clampRow(Row_), clampRow(RowSel_));
    // The bottom is one row height below the top of the lower selected row.
    return ::PictureBox::PixelsToTwips(ColHeight_ + (lower - scrollValue() + 1) * CellHeight_);
}

float clsFlexGrid::SelHeight() const {
    return ::PictureBox::PixelsToTwips((std::abs(RowSel_ - Row_) + 1) * CellHeight_);
}

void clsFlexGrid::TextMatrix(std::int32_t r, std::int32_t c, const QString& text) {
    // SetValue takes the column first and then the row.
    table_.SetValue(text, c, r);
    // Each single write lays out and redraws the grid. Clip writes a whole row with a single
    // redraw.
    layout();
}

QString clsFlexGrid::Text(std::int32_t c) {
    return table_.GetValue(c, Row());
}

void clsFlexGrid::Text(std::int32_t c, const QString& text) {
    TextMatrix(Row(), c, text);
}

void clsFlexGrid::writeRow(std::int32_t r, const QString& text) {
    // Cells are separated by tabs: "a\tb" writes columns 0 and 1. Columns beyond the text keep
    // their old values.
    const QStringList cells = text.split(QLatin1Char('\t'));
    for (qsizetype c = 0; c < cells.size(); ++c)
        table_.SetValue(cells[c], std::int32_t(c), r);
}

void clsFlexGrid::Clip(std::int32_t r, const QString& text) {
    writeRow(r, text);
    layout();
}

void clsFlexGrid::Refresh() {
    layout();
}

void clsFlexGrid::Clear() {
    table_.Clear();
    Row_ = RowSel_ = 0;
    if (m_Pic)
        layout();
}

void clsFlexGrid::AddColItem(const QString& title, std::int32_t width, std::int32_t alignment) {
    cols_.push_back({title, width, alignment});
    if (m_Pic)
        layout();
}

void clsFlexGrid::AddItem(const QString& item, std::int32_t index) {
    std::int32_t row;
    if (index == -1) {
        // -1 appends. In an empty grid it fills the placeholder row 0 instead of adding a row.
        row = empty() ? 0 : table_.Rows();
    } else {
        row = index;
        // An index at or past the end is written without any insert.
        if (index < table_.Rows())
            table_.InsertRows(index, 1);
    }
    writeRow(row, item);
    if (m_Pic)
        layout();
    // The first row of a grid that was empty becomes the selection and is reported.
    if (row == 0 && table_.Rows() == 1) {
        Row_ = RowSel_ = 0;
        if (blChangeEvent_)
            emit SelChange();
    }
}

void clsFlexGrid::RemoveItem(std::int32_t index) {
    table_.DeleteRows(index, 1);
    const std::int32_t oldRow = Row_;
    const std::int32_t oldSel = RowSel_;
    const std::int32_t rows = Rows();
    // A removed row above an end moves that end up one, so it stays on the same data: Row 5 with
    // row 2 removed becomes 4. An end past the new last row moves up as well.
    if (Row_ >= rows || index < Row_)
        --Row_;
    if (RowSel_ >= rows || index < RowSel_)
        --RowSel_;
    layout();
    // SelChange is emitted whenever either end moved, without the blChangeEvent_ check that Row
    // makes.
    if (Row_ != oldRow || RowSel_ != oldSel)
        emit SelChange();
}

void clsFlexGrid::SelShift(std::int32_t n) {
    if (n == 0)
        return;
    // Both ends move together, and a move past an edge is pushed back while their distance is
    // kept. Row 1, RowSel 3 and n = -2 give Row -1, then Row 0 and RowSel 2.
    Row_ += n;
    RowSel_ += n;
    if (n < 0) {
        if (Row_ < 0) {
            RowSel_ -= Row_;
            Row_ = 0;
        }
        if (RowSel_ < 0) {
            Row_ -= RowSel_;
            RowSel_ = 0;
        }
    } else {
        const std::int32_t rows = Rows();
        if (Row_ > rows) {
            RowSel_ -= Row_ - rows;
            Row_ = rows;
        }
        if (RowSel_ > rows) {
            Row_ -= RowSel_ - rows;
            RowSel_ = rows;
        }
    }
    DispGrid();
    emit SelChange();
}

// ---- layout and drawing ----

void clsFlexGrid::layout() {
    if (!blUpdate_ || !m_Pic)
        return;
    const int H = m_Pic->Image().height();
    const int W = m_Pic->Image().width();
    int v = 1;
    // Visible rows v are the whole rows below the header, at least 1. H 200, ColHeight_ 20 and
    // CellHeight_ 18 give (200 − 20 + 1) / 18 = 10.
    if (!(H < ColHeight_ || H - ColHeight_ + 1 < CellHeight_))
        v = (H - ColHeight_ + 1) / CellHeight_;
    if (!m_Vsc) {
        DispGrid();
        return;
    }
    m_Vsc->setPageStep(v);
    int m = 0;
    // The maximum is the number of rows beyond one page: 25 rows with v 10 give 15. The bar is
    // placed against the right edge only when the rows fill at least a page.
    if (table_.Rows() >= v) {
        m = table_.Rows() - v;
        m_Vsc->setGeometry(m_Pic->ClientRect().left() + W - m_Vsc->width() + 1,
                           m_Pic->ClientRect().top(), m_Vsc->width(), H + 1);
    }
    if (m < m_Vsc->value()) {
        m_Vsc->setMaximum(m); // lowers the value: its notification redraws
    } else {
        // The value stays the same, so no notification comes and the grid is drawn here.
        m_Vsc->setMaximum(m);
        DispGrid();
    }
}

int clsFlexGrid::drawWidth() const {
    const int W = m_Pic->Image().width();
    const bool bar = m_Vsc && m_Vsc->maximum() != 0;
    // Cells stop short of the scroll bar only while it can scroll.
    return bar ? W - m_Vsc->width() : W;
}

void clsFlexGrid::DispCellText(QPainter& painter, const QString& text, int x, int y, int w, int h,
                               std::int32_t alignment) {
    const QFontMetrics metrics(painter.font());
    painter.save();
    // Clipped to the cell, so long text does not run into the next column.
    painter.setClipRect(QRect(x, y, w, h));
    const int top = y + (h - metrics.height()) / 2;
    const int width = metrics.horizontalAdvance(text);
    int left = x;
    // Alignment 0 is left and 1 is right, each with a 1-pixel margin. 2 is centred. Any other
    // value starts at x.
    switch (alignment) {
    case 0:
        left = x + 1;
        break;
    case 1:
        left = x + w - width - 1;
        break;
    case 2:
        left = x + (w - width) / 2;
        break;
    default:
        break;
    }
    painter.drawText(QPoint(left, top + metrics.ascent()), text);
    painter.restore();
}

void clsFlexGrid::drawHeader(QPainter& painter, int R) {
    QFont font = m_Pic->font();
    font.setBold(ColFontBold_);
    painter.setFont(font);
    const QColor back = SysColor::ToQColor(ColBackColor_);
    // The header band is ColHeight_ − 1 high. Its last pixel row is the black line drawn after the
    // columns.
    painter.fillRect(QRect(0, 0, R, ColHeight_ - 1), back);
    int e = -1;
    for (std::int32_t i = 0; i < ColCount(); ++i) {
        const Column& col = cols_[std::size_t(i)];
        if (col.width != 0) {
            // A -1 column stretches to R: its width is R − e, the space left after the previous
            // line.
            const int w = col.width == -1 ? R - e : col.width;
            painter.setPen(SysColor::ToQColor(ColForeColor_));
            DispCellText(painter, col.title, e + 1, 0, w, ColHeight_ - 1, 2);
            if (blColForcus_ && i == ColForcusIndex_) {
                // Inverted: a filled rectangle XORed over the cell.
                painter.save();
                // Drawn in XOR, so the title cell's colours are inverted rather than covered.
                painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
                GdiDraw::Rectangle(painter, e + 1, 0, e + w + 1, ColHeight_ - 1,
                                   SysColor::ToQColor(ColForeColor_), back);
                painter.restore();
            }
            e += w;
        }
        // Every column draws its right line at e, so a width-0 column repeats the previous line.
        GdiDraw::Line(painter, e, 0, e, ColHeight_, Qt::black);
    }
    GdiDraw::Line(painter, 0, ColHeight_ - 1, R, ColHeight_ - 1, Qt::black);
}

void clsFlexGrid::drawTreeLines(const QString& cell, int e, int t) {
    QImage& image = m_Pic->Image();
    const QStringList levels = cell.split(QLatin1Char(','));
    // Tree levels are IconSize apart. x0 lies at the middle of the first level, one pixel further
    // in.
    const int x0 = e + (IconSize + 1) / 2 + 1;
    const int n = int(levels.size()) - 1;
    const std::uint32_t white = SysColor::RGB(255, 255, 255);
    // Every level but the last draws a full vertical line where its number is non-zero. For
    // "1,0,1" only level 0 draws here, and level 2 is the row's own.
    for (int i = 0; i < n; ++i)
        if (cellInt(levels[i]) != 0)
            mdlMsimg32::DrawDotLineV(image, x0 + IconSize * i, t, CellHeight_ - 1, white);
    const int x = x0 + IconSize * n;
    const int m = t + (CellHeight_ - 1) / 2;
    // A non-zero last level draws a full line and a 5-pixel stub. A zero draws a line to the
    // middle and a 6-pixel stub, forming an L.
    if (cellInt(levels[n]) != 0) {
        mdlMsimg32::DrawDotLineV(image, x, t, CellHeight_ - 1, white);
        mdlMsimg32::DrawDotLineH(image, x + 1, m, 5, white);
    } else {
        mdlMsimg32::DrawDotLineV(image, x, t, (CellHeight_ - 1) / 2, white);
        mdlMsimg32::DrawDotLineH(image, x, m, 6, white);
    }
}

void clsFlexGrid::DispGrid() {
    if (!blUpdate_ || cols_.empty() || !m_Pic)
        return;
    m_Pic->Cls();
    QImage& image = m_Pic->Image();
    const int H = image.height();
    const bool bar = m_Vsc && m_Vsc->maximum() != 0;
    if (m_Vsc)
        m_Vsc->setVisible(bar);
    const int R = drawWidth();
    // A drawing clears any drop indicator.
    indicatorTop_ = indicatorBottom_ = 0;
    indicatorBox_ = false;
    int t = ColHeight_;
    {
        QPainter painter(&image);
        drawHeader(painter, R);
        if (!empty()) {
            const int scroll = scrollValue();
            std::int32_t iconColumns = 0;
            for (const Column& c : cols_)
                iconColumns += c.title == kIcon ? 1 : 0;
            iconHits_.clear();
            // Icon hit slots are indexed by row minus the first visible row, with one vector per
            // icon column.
            iconFirstRow_ = scroll;
            if (iconColumns > 0) {
                // H 200, ColHeight_ 20 and CellHeight_ 18 give 180 / 18 + 1 = 11 slots per icon
                // column.
                const int count = roundInt(H - ColHeight_) / CellHeight_ + 1;
                iconHits_.assign(std::size_t(iconColumns),
                                 std::vector<IconHit>(std::size_t(std::max(count, 0))));
            }
            QFont font = m_Pic->font();
            font.setBold(false);
            painter.setFont(font);
            const int low = std::min(clampRow(Row_), clampRow(RowSel_));
            const int high = std::max(clampRow(Row_), clampRow(RowSel_));
            for (int r = scroll; r < table_.Rows(); ++r) {
                QColor textColour;
                const QRect cell(0, t, R, CellHeight_ - 1);
                // The selected rows are highlighted whichever way round Row_ and RowSel_ stand.
                if (blRowSelectDisp_ && r >= low && r <= high) {
                    painter.fillRect(cell, SysColor::ToQColor(SysColor::Highlight));
                    if (r == clampRow(Row_)) {
                        // DrawFocusRect writes to the image directly, so the painter is ended
                        // around the call and its font is set again afterwards.
                        painter.end();
                        GdiDraw::DrawFocusRect(image, 0, t, R, t + CellHeight_ - 1);
                        painter.begin(&image);
                        painter.setFont(font);
                    }
                    textColour = SysColor::ToQColor(SysColor::HighlightText);
                } else {
                    if (CellBackColor_ != NoBackColor)
                        painter.fillRect(cell, SysColor::ToQColor(CellBackColor_));
                    textColour = SysColor::ToQColor(CellForeColor_);
                }
                int e = -1;
                int k = 0;
                const QImage* pending = nullptr;
                int pendingIndex = 0;
                for (std::int32_t c = 0; c < ColCount(); ++c) {
                    const Column& col = cols_[std::size_t(c)];
                    const QString value = table_.GetValue(c, r);
                    // Width-0 columns draw nothing themselves but act on the cells that follow.
                    if (col.width == 0) {
                        if (col.title == kIcon) {
                            pendingIndex = cellInt(value);
                            pending = pendingIndex >= 0 &&
                                              std::size_t(pendingIndex) < IconTbl_.size() &&
                                              !IconTbl_[std::size_t(pendingIndex)].isNull()
                                          ? &IconTbl_[std::size_t(pendingIndex)]
                                          : nullptr;
                        } else if (col.title == kShift) {
                            // A value of 2 moves the next cell two icon widths to the right.
                            e += cellInt(value) * IconSize;
                        } else if (col.title == kRoot && !value.isEmpty()) {
                            painter.end();
                            // drawTreeLines writes to the image itself, so the painter is closed
                            // around it.
                            drawTreeLines(value, e, t);
                            painter.begin(&image);
                            painter.setFont(font);
                        }
                        continue;
                    }
                    int w = col.width == -1 ? R - e : col.width;
                    // A pending icon is drawn at the start of the next visible cell, which shrinks
                    // by IconSize + 2 pixels.
                    if (pending) {
                        painter.drawImage(
                            QRect(e + 2, t + (CellHeight_ - IconSize) / 2, IconSize, IconSize),
                            *pending);
                        const std::size_t row = std::size_t(r - iconFirstRow_);
                        // k counts the icons drawn in this row. Slots outside the allocated
                        // vectors are skipped.
                        if (std::size_t(k) < iconHits_.size() && row < iconHits_[k].size())
                            iconHits_[std::size_t(k)][row] = {c, e + 2, pendingIndex};
                        ++k;
                        e += IconSize + 2;
                        w = std::max(w - (IconSize + 2), 0);
                        pending = nullptr;
                    }
                    if (w != 0) {
                        painter.setPen(textColour);
                        DispCellText(painter, value, e + 1, t, w, CellHeight_, col.alignment);
                        e += w;
                    }
                    // The grid line at the column's right edge is drawn even when no width was
                    // left for the cell.
                    GdiDraw::Line(painter, e, t, e, t + CellHeight_, kGridLine);
                }
                t += CellHeight_;
                // The last row may be only partly visible. Drawing stops there, with no line below
                // that row.
                if (t >= H)
                    break;
                GdiDraw::Line(painter, 0, t - 1, R, t - 1, kGridLine);
            }
            // A black line marks the end of the rows when it fits. Any space left below is filled
            // grey.
            if (t <= H)
                GdiDraw::Line(painter, 0, t - 1, R, t - 1, Qt::black);
        }
        if (t <= H)
            painter.fillRect(QRect(0, t, R, H - t), kGreyArea);
    }
    m_Pic->Refresh();
}

// ---- hit tests ----

std::int32_t clsFlexGrid::GetRow(float y) const {
    const int yi = roundInt(y);
    // Division truncates towards 0, so in the header one is taken off: y 15 with ColHeight_ 20
    // gives 0, then -1, before the scroll is added.
    std::int32_t r = (yi - ColHeight_) / CellHeight_ + scrollValue();
    if (yi < ColHeight_)
        --r;
    return r;
}

std::int32_t clsFlexGrid::CheckRow(float y) const {
    const std::int32_t r = GetRow(y);
    // Above the rows counts as band 1 and below the last row as band 4.
    if (r < 0)
        return 1;
    if (r >= table_.Rows())
        return 4;
    // Each row is cut into four bands, numbered 1 to 4 from its top. With CellHeight_ 16, a point
    // 5 pixels in gives 5 × 4 / 16 + 1 = 2.
    return ((roundInt(y) - ColHeight_) % CellHeight_) * 4 / CellHeight_ + 1;
}

bool clsFlexGrid::CheckIcon(float x, float y, std::int32_t& row, std::int32_t& col,
                            std::int32_t& icon) const {
    row = GetRow(y);
    if (row < 0)
        return false;
    // A row above the first visible one wraps to a large index, but the loop rejects it before any
    // slot is read.
    const std::size_t at = std::size_t(row - iconFirstRow_);
    for (const auto& slot : iconHits_) {
        if (row < iconFirstRow_ || at >= slot.size())
            return false;
        const IconHit& hit = slot[at];
        // The hit runs from the icon's left edge to IconSize past it, both ends included.
        if (hit.x <= x && x <= hit.x + IconSize) {
            col = hit.col;
            icon = hit.icon;
            return true;
        }
    }
    return false;
}

void clsFlexGrid::SetColIndex(float x, float y) {
    if (!m_Pic)
        return;
    bool found = false;
    std::int32_t index = ColForcusIndex_;
    // Only the header band counts. Elsewhere found stays false and the old index is kept.
    if (0 < y && y < ColHeight_ && 0 < x && x <= m_Pic->Image().width()) {
        int a = -1;
        for (std::int32_t i = 0; i < ColCount(); ++i) {
            const int w = cols_[std::size_t(i)].width;
            if (w == 0)
                continue;
            if (w == -1) {
                found = true;
            } else {
                a += w;
                // a is the column's right line, so an x before it falls in the column. A -1 column
                // takes any x that reaches it.
                found = x < a;
            }
            if (found) {
                index = i;
                break;
            }
        }
    }
    if (found == blColForcus_ && index == ColForcusIndex_)
        return;
    ColForcusIndex_ = index;
    blColForcus_ = !found; // forces the redraw of blColForcus below
    blColForcus(found);
}

// ---- mouse ----

std::int32_t clsFlexGrid::rowAt(float y) const {
    // Unlike GetRow there is no header correction, and the result is clamped to real rows.
    return clampRow((roundInt(y) - ColHeight_) / CellHeight_ + scrollValue());
}

void clsFlexGrid::mouseDown(int Button, int Shift, float X, float Y) {
    if (m_Pic)
        m_Pic->Tag.clear();
    if (Button == 1) {
        std::int32_t s = (roundInt(Y) - ColHeight_) / CellHeight_ + scrollValue();
        bool below = false;
        if (s < 0)
            s = 0;
        // A press below the last row selects the last row but skips PreMouseDown.
        if (s >= table_.Rows()) {
            s = table_.Rows() - 1;
            below = true;
        }
        // PreMouseDown is asked only for presses from the header's bottom line down, and it is
        // told whether the press hit the selection. Cancel leaves the selection and the drag mark
        // unchanged and emits no MouseDown.
        if (roundInt(Y) > ColHeight_ - 2 && !below) {
            const bool inSelection = s >= std::min(Row_, RowSel_) && s <= std::max(Row_, RowSel_);
            bool Cancel = false;
            emit PreMouseDown(Button, Shift, X, Y, inSelection, Cancel);
            if (Cancel)
                return;
        }
        if (m_Pic)
            m_Pic->Tag = QStringLiteral("Drag");
        if (s != Row_ || s != RowSel_) {
            // The selection before the press is kept, so mouseUp can tell whether to emit
            // SelChange.
            rememberedRow_ = Row_;
            rememberedRowSel_ = RowSel_;
            // Shift (1) extends the selection from the anchor. Otherwise both ends move to the
            // row.
            if (Shift != 1)
                Row_ = s;
            RowSel_ = s;
            DispGrid();
        }
    }
    emit MouseDown(Button, Shift, X, Y);
}

void clsFlexGrid::mouseMove(int Button, int Shift, float X, float Y) {
    const bool dragging = m_Pic && m_Pic->Tag == QLatin1String("Drag");
    if (Button == 1 && dragging && m_Pic) {
        const int H = m_Pic->Image().height();
        if (m_Vsc) {
            // One row per move while the mouse is in the bottom band or above the rows.
            if (Y >= ColHeight_ && H - Y < CellHeight_) {
                if (m_Vsc->value() < m_Vsc->maximum())
                    m_Vsc->setValue(m_Vsc->value() + 1);
            } else if (Y < ColHeight_) {
                if (m_Vsc->value() > m_Vsc->minimum())
                    m_Vsc->setValue(m_Vsc->value() - 1);
            }
        }
        const std::int32_t r = rowAt(Y);
        if (r != RowSel_) {
            RowSel_ = r;
            DispGrid();
        }
    } else if (Button != 1 && blColSelect_ && m_Pic) {
        // Hovering over the header focuses the column under the mouse. The grab keeps moves coming
        // after the mouse leaves, so the focus can be dropped.
        SetColIndex(float(roundInt(X)), float(roundInt(Y)));
        if (blColForcus_) {
            if (QWidget::mouseGrabber() != m_Pic)
                m_Pic->grabMouse();
        } else if (QWidget::mouseGrabber() == m_Pic) {
            m_Pic->releaseMouse();
        }
    }
    emit MouseMove(Button, Shift, X, Y);
}

void clsFlexGrid::mouseUp(int Button, int Shift, float X, float Y) {
    if (Button == 1 && m_Pic && m_Pic->Tag == QLatin1String("Drag")) {
        const std::int32_t r = rowAt(Y);
        if (r != RowSel_) {
            RowSel_ = r;
            DispGrid();
        }
        // SelChange is emitted only if the drag left the selection different from what it was
        // before the press.
        if (Row_ != rememberedRow_ || RowSel_ != rememberedRowSel_)
            emit SelChange();
    }
    emit MouseUp(Button, Shift, X, Y);
}

// ---- drag and drop ----

void clsFlexGrid::drawIndicator(std::int32_t top, std::int32_t bottom, bool box) {
    QImage& image = m_Pic->Image();
    const int W = image.width();
    QPainter painter(&image);
    // An XOR fill: filling the same area again removes it, which is how the old indicator is
    // erased.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // The 3-pixel pen centred on the outline and the fill, each pixel once.
    const QRect area = box ? QRect(QPoint(-1, top - 1), QPoint(W, bottom))
                           : QRect(QPoint(0, top - 1), QPoint(W - 1, top + 1));
    painter.fillRect(area, QColor(170, 170, 170));
}

void clsFlexGrid::DragOver(const QMimeData* Source, float x, float y, std::int32_t State) {
    bool Request = false;
    // Handlers set Request to ask for an indicator. Without it only DragOverEvent is emitted.
    emit PreDragOver(Source, x, y, State, Request);
    if (Request && m_Pic) {
        const int a = roundInt(y);
        bool drawn = false;
        // State 1, which dragDrop passes, removes the indicator by drawing it once more in XOR.
        if (State == 1) {
            if (indicatorTop_ != 0) {
                drawIndicator(indicatorTop_, indicatorBottom_, indicatorBox_);
                indicatorTop_ = indicatorBottom_ = 0;
                indicatorBox_ = false;
                drawn = true;
            }
        } else {
            const int H = m_Pic->Image().height();
            if (m_Vsc) {
                if (a > ColHeight_ && H - y < CellHeight_) {
                    if (m_Vsc->value() < m_Vsc->maximum())
                        m_Vsc->setValue(m_Vsc->value() + 1); // the redraw removes the indicator
                } else if (a <= ColHeight_) {
                    if (m_Vsc->value() > m_Vsc->minimum())
                        m_Vsc->setValue(m_Vsc->value() - 1);
                }
            }
            std::int32_t top = ColHeight_ + 1;
            std::int32_t bottom = top;
            bool box = false;
            if (!empty() && a > ColHeight_ + 1) {
                // b is the grid line above row r: with ColHeight_ 20, CellHeight_ 16 and r = 1
                // unscrolled it is 35. Band 1 puts a line at the row's top, bands 2 and 3 a box
                // around the row, and band 4 a line at its bottom.
                const std::int32_t r = GetRow(float(a));
                const std::int32_t z = CheckRow(float(a));
                const std::int32_t b = ColHeight_ + (r - scrollValue()) * CellHeight_ - 1;
                if (z == 1) {
                    top = b + 2;
                } else if (z == 2 || z == 3) {
                    top = b + 2;
                    bottom = b + CellHeight_ - 1;
                    box = true;
                } else {
                    top = b + CellHeight_ - 2;
                }
                // Past the last row the indicator becomes a line under the last row.
                if (r >= table_.Rows()) {
                    top = (table_.Rows() - scrollValue()) * CellHeight_ + ColHeight_ + 1;
                    box = false;
                }
                if (!box)
                    bottom = top;
            }
            // The indicator is redrawn only when it moved, and the old one is XORed away first.
            if (top != indicatorTop_ || bottom != indicatorBottom_ || box != indicatorBox_) {
                if (indicatorTop_ != 0)
                    drawIndicator(indicatorTop_, indicatorBottom_, indicatorBox_);
                drawIndicator(top, bottom, box);
                indicatorTop_ = top;
                indicatorBottom_ = bottom;
                indicatorBox_ = box;
                drawn = true;
            }
        }
        if (drawn)
            m_Pic->Refresh();
    }
    emit DragOverEvent(Source, x, y, State);
}

void clsFlexGrid::dragDrop(const QMimeData* Source, float X, float Y) {
    // A drop clears any indicator through the State 1 path before DragDrop is emitted.
    DragOver(Source, X, Y, 1);
    emit DragDrop(Source, X, Y);
}
