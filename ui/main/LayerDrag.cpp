// Row drags on the layer table: the start of a drag of the selected rows, the drop indicator
// drawn while layer or symbol rows are dragged over the table, and the drop.
#include "ui/main/TimelineEditor.h"

#include "core/vb/rounding.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/main/DragItem.h"
#include "ui/widgets/PictureBox.h"

#include <QPainter>
#include <QScrollBar>

namespace {

// A drag within this many pixels of the table's top scrolls the table up one step while it is not
// at the top already.
constexpr std::int32_t BandHeight = 26;
// The pixel height of one layer row, used to place and size the drag label.
constexpr std::int32_t RowPitch = 18;

const clsLayerFolder* folderOf(const clsLayer& layer) {
    if (!layer.SymbolData() || layer.SymbolData()->eType() != SymbolType::LayerFolder)
        return nullptr;
    const auto first = layer.FastObject();
    return first ? dynamic_cast<const clsLayerFolder*>(first->Object().get()) : nullptr;
}

bool isBackground(const clsLayer& layer) {
    return layer.SymbolData() && layer.SymbolData()->eType() == SymbolType::Background;
}

// Only rows dragged from the layer table or the symbol grid get a drop indicator and a drop.
bool isDraggedRows(const DragItem& source) {
    return source.Caption == QLatin1String("picDataTbl") ||
           source.Caption == QLatin1String("m_fgrdSymbol");
}

} // namespace

// The label covers the selected rows, measured from row i's Top. With Top 100, Row 5, f 3 and l 4,
// it starts at 100 + 18 × (3 − 5) = 64 and is 18 × 2 + 1 = 37 pixels high. Tag keeps Shift.
// Pointer 99 (Shift 2) marks a copy, which the drop reads back.
void TimelineEditor::startLayerDrag(std::int32_t i, int Shift, std::int32_t x, std::int32_t y) {
    const auto& layer = *services_.ColEditLayer()->Item(i);
    const std::int32_t f = FirstSelectedRow();
    const std::int32_t l = LastSelectedRow();
    const std::int32_t t = layer.Top() + RowPitch * (f - layer.Row());
    PictureBox& box = picDataTbl();
    // When the table sits in a parent, the label is placed in the parent, offset by the table's
    // position.
    QWidget* container = box.parentWidget() ? box.parentWidget() : &box;
    const QPoint origin = container == &box ? QPoint() : box.pos();
    lblDragItem_->Move(container, QRect(origin.x(), origin.y() + box.ClientRect().top() + t + 1,
                                        box.width(), RowPitch * (l - f + 1) + 1));
    lblDragItem_->Caption = QStringLiteral("picDataTbl");
    lblDragItem_->Tag = QString::number(Shift);
    lblDragItem_->MousePointer(Shift == 2 ? 99 : 0);
    lblDragItem_->BeginDrag(box.mapToGlobal(QPoint(x, y) + box.ClientRect().topLeft()));
}

// The indicator is drawn in XOR, so drawing the stored one again erases it before the new one is
// drawn. An m of 0 means no indicator. The new values are stored so the next call can erase it.
void TimelineEditor::drawDropIndicator(std::int32_t m, std::int32_t e, bool frame) {
    PictureBox& box = picDataTbl();
    const int width = box.Image().width();
    box.XorMode(true);
    {
        auto painter = box.Painter();
        painter->setPen(QPen(QColor(170, 170, 170), 3));
        const auto draw = [&](std::int32_t y, std::int32_t bottom, bool asFrame) {
            if (asFrame)
                painter->drawRect(QRect(0, y, width - 1, bottom - y - 1));
            else
                painter->drawLine(0, y, width, y);
        };
        if (nDropLineY != 0)
            draw(nDropLineY, nDropFrameBottom, blDropFrame);
        if (m != 0)
            draw(m, e, frame);
    }
    box.XorMode(false);
    box.Refresh();
    nDropLineY = m;
    nDropFrameBottom = e;
    blDropFrame = frame;
}

void TimelineEditor::picDataTbl_DragOver(DragItem& Source, float X, float Y, int State) {
    (void)X;
    if (Source.Name() != DragItem::Name() || !isDraggedRows(Source))
        return;
    // State 1 only erases the indicator; the drop calls this before it acts.
    if (State == 1) {
        if (nDropLineY != 0)
            drawDropIndicator(0, 0, false);
        return;
    }
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return;
    const auto y = std::int32_t(vb::RoundHalfEven(Y));
    QScrollBar& bar = vscDataTbl();
    if (y <= BandHeight && bar.value() > bar.minimum()) {
        bar.setValue(bar.value() - 1);
        // After a scroll, the old indicator is forgotten so the next draw does not XOR it back.
        nDropLineY = 0;
    } else if (edit_->nBottomLayer != 0 && edit_->nBottomLayer <= layers->Count() &&
               y >= layers->Item(edit_->nBottomLayer)->Top() && bar.value() < bar.maximum()) {
        bar.setValue(bar.value() + 1);
        nDropLineY = 0;
    }
    const std::int32_t count = layers->Count();
    // With no rows, or y within 28 pixels of the top, the line stays above the first row.
    std::int32_t m = 28;
    std::int32_t e = 0;
    bool frame = false;
    std::int32_t b = 0;
    std::int32_t i = 0;
    if (count > 0 && y > 28) {
        i = rowAt(y);
        if (i != 0) {
            const auto& layer = *layers->Item(i);
            b = layer.CheckRow(y);
            // In a folder row, bands 2 and 3 frame the whole row as a drop into the folder. Bands
            // from 4 on for a folder, or from 3 for any other layer, put the line at the row's
            // bottom; lower bands put it at the top.
            if (folderOf(layer) && (b == 2 || b == 3)) {
                m = layer.Top() + 2;
                e = layer.Bottom();
                frame = true;
            } else if (b >= (folderOf(layer) ? 4 : 3)) {
                m = layer.Bottom() - 1;
            } else {
                m = layer.Top() + 2;
            }
        } else if (edit_->nBottomLayer != 0 && edit_->nBottomLayer <= count) {
            const auto& bottom = *layers->Item(edit_->nBottomLayer);
            if (edit_->nEditSprite == -1) {
                i = edit_->nBottomLayer;
                b = 4;
                m = bottom.Bottom() - 1;
            } else {
                i = edit_->nBottomLayer + 1;
                b = 1;
                m = bottom.Bottom() + 3;
            }
        }
        // Nothing goes after the background layer.
        if (!frame && b >= 3 && i == count && isBackground(*layers->Item(i)))
            m = layers->Item(i)->Top() + 2;
    }
    // The same position and form skip the XOR erase and redraw.
    if (m == nDropLineY && frame == blDropFrame)
        return;
    drawDropIndicator(m, e, frame);
}

void TimelineEditor::picDataTbl_DragDrop(DragItem& Source, float X, float Y) {
    if (Source.Name() != DragItem::Name())
        return;
    picDataTbl_DragOver(Source, X, Y, 1);
    const auto x = std::int32_t(vb::RoundHalfEven(X));
    const auto y = std::int32_t(vb::RoundHalfEven(Y));
    const auto layers = services_.ColEditLayer();
    // A drop left or right of the table adds nothing.
    if (!layers || x < 0 || x > std::int32_t(picDataTbl().ScaleWidth()))
        return;
    auto& list = *layers;
    const std::int32_t count = list.Count();
    std::int32_t row = 0;
    std::int32_t rowAfter = 0;
    bool into = false;
    bool after = false;
    if (count > 0) {
        std::int32_t i = 0;
        std::int32_t k = 0;
        const std::int32_t top = std::max(edit_->nTopLayer, 1);
        if (top <= count && y < list(top)->Top()) {
            i = top;
        } else if ((i = rowAt(y)) != 0) {
            const auto& layer = *list(i);
            const std::int32_t b = layer.CheckRow(y);
            if (const clsLayerFolder* folder = folderOf(layer)) {
                if (b == 2 || b == 3) {
                    into = true;
                } else if (b >= 4) {
                    // An expanded folder with members takes the drop into it. Otherwise the drop
                    // goes after the whole block, and k skips its members: a collapsed folder at
                    // row 4 with 3 members gives rowAfter 7.
                    if (folder->Expand() && folder->LayerCount() > 0) {
                        into = true;
                    } else {
                        after = true;
                        k = folder->LayerCount();
                    }
                }
            } else if (b >= 3) {
                after = true;
            }
        } else {
            i = edit_->nBottomLayer + 1;
        }
        // A drop just below the background becomes a drop before it, so the background stays last.
        if (!after && i > 1 && i - 1 <= count && isBackground(*list(i - 1)))
            i = i - 1;
        if (after && i <= count && isBackground(*list(i)))
            after = false;
        // Below the last visible row the drop appends: both rows become count + 1.
        if (i > edit_->nBottomLayer) {
            row = rowAfter = count + 1;
        } else {
            row = i;
            rowAfter = i + k;
        }
    }
    if (Source.Caption == QLatin1String("picDataTbl")) {
        // The move records an undo step only when MoveSelectedLayers reports that the list
        // changed.
        if (MoveSelectedLayers(row, rowAfter, into, after, Source.MousePointer() == 99))
            services_.AddUndoRedoData(1, QString());
    } else if (Source.Caption == QLatin1String("m_fgrdSymbol")) {
        if (after)
            row = rowAfter;
        if (services_.AddSymbolsToLayers(row, into, after) != 0)
            services_.AddUndoRedoData(1, QString());
    }
    // The cleared caption makes later drag-overs of this item ignore it.
    Source.Caption.clear();
}
