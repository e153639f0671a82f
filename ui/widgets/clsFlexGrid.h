#pragma once

#include "core/clsCSV.h"
#include "ui/widgets/ControlBinding.h"
#include "ui/widgets/PictureBox.h"

#include <QImage>
#include <QMimeData>
#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <QString>

#include <cstdint>
#include <vector>

// A list grid drawn on a picture box, with a vertical scroll bar inside the box. The cells live
// in a cell table of the grid's own (row r, column c at x c, y r); a table of one row holding one
// empty cell is an empty grid. Columns have a title, a width in pixels (0 hidden, -1 the rest of
// the width) and an alignment (0 left, 1 right, 2 centre). Hidden columns titled "<ICON>",
// "<SHFT>" and "<ROOT>" hold an icon index, an indentation depth and the tree lines of the next
// visible column. The selection is the rows between Row and RowSel.
//
// Coordinates of the methods and events are pixels of the box; RowTop and its kin are twips.
class clsFlexGrid : public QObject, public ControlBinding {
    Q_OBJECT
public:
    explicit clsFlexGrid(QObject* parent = nullptr);
    ~clsFlexGrid() override;

    ::PictureBox* PictureBox() const { return m_Pic; }
    void PictureBox(::PictureBox* box);
    // Kept with the range 0..0, never used.
    void HScrollBar(QScrollBar* bar);
    QScrollBar* VScrollBar() const { return m_Vsc; }
    // The bar must be a child of the picture box.
    void VScrollBar(QScrollBar* bar);
    const std::vector<QImage>& IconTbl() const { return IconTbl_; }
    void IconTbl(const std::vector<QImage>& icons) { IconTbl_ = icons; }

    std::int32_t MinWidth() const;
    // The box's width, pixels, that shows every column's title whole: the column taking the rest
    // as wide as its title and a pixel either side, the scroll bar counted whether it shows or
    // not (a list that grows keeps its titles).
    std::int32_t WholeHeadersWidth() const;
    std::int32_t ColCount() const { return std::int32_t(cols_.size()); }
    QString ColTitle(std::int32_t i) const { return cols_.at(std::size_t(i)).title; }
    void ColTitle(std::int32_t i, const QString& title) { cols_.at(std::size_t(i)).title = title; }
    std::int32_t ColWidth(std::int32_t i) const { return cols_.at(std::size_t(i)).width; }
    void ColWidth(std::int32_t i, std::int32_t width) { cols_.at(std::size_t(i)).width = width; }
    std::int32_t ColLeft(std::int32_t i) const;
    std::int32_t ColAlignment(std::int32_t i) const { return cols_.at(std::size_t(i)).alignment; }
    void ColAlignment(std::int32_t i, std::int32_t a) { cols_.at(std::size_t(i)).alignment = a; }

    std::int32_t ColHeight() const { return ColHeight_; }
    void ColHeight(std::int32_t v) { ColHeight_ = v; }
    std::uint32_t ColBackColor() const { return ColBackColor_; }
    void ColBackColor(std::uint32_t v) { ColBackColor_ = v; }
    std::uint32_t ColForeColor() const { return ColForeColor_; }
    void ColForeColor(std::uint32_t v) { ColForeColor_ = v; }
    bool ColFontBold() const { return ColFontBold_; }
    void ColFontBold(bool v) { ColFontBold_ = v; }
    std::int32_t CellHeight() const { return CellHeight_; }
    void CellHeight(std::int32_t v) { CellHeight_ = v; }
    // NoBackColor paints no row background.
    static constexpr std::uint32_t NoBackColor = 0xFFFFFFFFu;
    std::uint32_t CellBackColor() const { return CellBackColor_; }
    void CellBackColor(std::uint32_t v) { CellBackColor_ = v; }
    std::uint32_t CellForeColor() const { return CellForeColor_; }
    void CellForeColor(std::uint32_t v) { CellForeColor_ = v; }

    // Clamped into the table's rows when read.
    std::int32_t Row();
    void Row(std::int32_t value);
    std::int32_t Rows() const;
    std::int32_t RowSel();
    void RowSel(std::int32_t value);

    bool Visible() const;
    void Visible(bool value);

    bool blUpdate() const { return blUpdate_; }
    void blUpdate(bool value);
    bool blChangeEvent() const { return blChangeEvent_; }
    void blChangeEvent(bool value) { blChangeEvent_ = value; }
    bool blColSelect() const { return blColSelect_; }
    void blColSelect(bool value) { blColSelect_ = value; }
    bool blColForcus() const { return blColForcus_; }
    void blColForcus(bool value);
    bool blRowSelectDisp() const { return blRowSelectDisp_; }
    void blRowSelectDisp(bool value) { blRowSelectDisp_ = value; }
    std::int32_t ColForcusIndex() const { return ColForcusIndex_; }
    void ColForcusIndex(std::int32_t value) { ColForcusIndex_ = value; }
    QString ToolTipText() const;
    void ToolTipText(const QString& text);

    float RowTop(std::int32_t r) const;
    float SelTop() const;
    float SelBottom() const;
    float SelHeight() const;

    QString TextMatrix(std::int32_t r, std::int32_t c) const { return table_.GetValue(c, r); }
    void TextMatrix(std::int32_t r, std::int32_t c, const QString& text);
    QString Text(std::int32_t c);
    void Text(std::int32_t c, const QString& text);
    void Clip(std::int32_t r, const QString& text);

    void Refresh();
    // 1 before the row under y, 2 and 3 into it, 4 after it.
    std::int32_t CheckRow(float y) const;
    // The grid's drag-over handling for a drag another control reports.
    void DragOver(const QMimeData* Source, float x, float y, std::int32_t State);
    bool CheckIcon(float x, float y, std::int32_t& row, std::int32_t& col,
                   std::int32_t& icon) const;
    void SetColIndex(float x, float y);
    std::int32_t GetRow(float y) const;
    void Clear();
    void AddColItem(const QString& title, std::int32_t width, std::int32_t alignment);
    void AddItem(const QString& item, std::int32_t index = -1);
    void RemoveItem(std::int32_t index);
    void SelShift(std::int32_t n);

    // The drop indicator on screen: top 0 when none is shown.
    std::int32_t IndicatorTop() const { return indicatorTop_; }
    std::int32_t IndicatorBottom() const { return indicatorBottom_; }
    bool IndicatorBox() const { return indicatorBox_; }

    static constexpr int IconSize = 13;

signals:
    void Click();
    void DblClick();
    void DragDrop(const QMimeData* Source, float X, float Y);
    void PreDragOver(const QMimeData* Source, float X, float Y, int State, bool& Request);
    // The grid's DragOver event (DragOver is also the method).
    void DragOverEvent(const QMimeData* Source, float X, float Y, int State);
    void GotFocus();
    void KeyDown(int& KeyCode, int Shift);
    void KeyPress(int& KeyAscii);
    void KeyUp(int& KeyCode, int Shift);
    void LostFocus();
    void PreMouseDown(int Button, int Shift, float X, float Y, bool InSelection, bool& Cancel);
    void MouseDown(int Button, int Shift, float X, float Y);
    void MouseMove(int Button, int Shift, float X, float Y);
    void MouseUp(int Button, int Shift, float X, float Y);
    void Scroll();
    void SelChange();
    void VscChange();

private:
    QWidget* BoundControl() const override { return m_Pic; }
    struct Column {
        QString title;
        std::int32_t width = 0;
        std::int32_t alignment = 0;
    };
    struct IconHit {
        std::int32_t col = 0, x = 0, icon = 0;
    };
    bool empty() const;
    std::int32_t scrollValue() const;
    void layout();
    void DispGrid();
    void drawHeader(QPainter& painter, int R);
    int drawWidth() const;
    void DispCellText(QPainter& painter, const QString& text, int x, int y, int w, int h,
                      std::int32_t alignment);
    void drawTreeLines(const QString& cell, int e, int t);
    void drawIndicator(std::int32_t top, std::int32_t bottom, bool box);
    std::int32_t clampRow(std::int32_t r) const;
    std::int32_t rowAt(float y) const;
    void writeRow(std::int32_t r, const QString& text);
    void mouseDown(int Button, int Shift, float X, float Y);
    void mouseMove(int Button, int Shift, float X, float Y);
    void mouseUp(int Button, int Shift, float X, float Y);
    void dragDrop(const QMimeData* Source, float X, float Y);

    QPointer<::PictureBox> m_Pic;
    QPointer<QScrollBar> m_Vsc;
    QPointer<QScrollBar> hsc_;
    clsCSV table_;
    std::vector<Column> cols_;
    std::vector<QImage> IconTbl_;
    std::int32_t ColHeight_ = 16;
    std::uint32_t ColBackColor_;
    std::uint32_t ColForeColor_ = 0;
    bool ColFontBold_ = true;
    std::int32_t CellHeight_ = 16;
    std::uint32_t CellBackColor_;
    std::uint32_t CellForeColor_;
    bool blUpdate_ = true;
    bool blChangeEvent_ = true;
    bool blColSelect_ = false;
    bool blColForcus_ = false;
    std::int32_t ColForcusIndex_ = 0;
    bool blRowSelectDisp_ = true;
    std::int32_t Row_ = 0;
    std::int32_t RowSel_ = 0;
    std::int32_t rememberedRow_ = 0;
    std::int32_t rememberedRowSel_ = 0;
    // Icon hits by slot and row (from iconFirstRow_), as drawn last.
    std::vector<std::vector<IconHit>> iconHits_;
    std::int32_t iconFirstRow_ = 0;
    std::int32_t indicatorTop_ = 0;
    std::int32_t indicatorBottom_ = 0;
    bool indicatorBox_ = false;
};
