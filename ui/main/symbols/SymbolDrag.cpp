// Row drags of the symbol grid: the start from a press in the selection, the drop indicator, and
// the move of the dragged symbols (a folder always with its whole block) before, after or into
// the row under the drop point. Desktop drops of files are SymbolFiles.cpp.
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/project/clsProject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/main/DragItem.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"

#include <algorithm>
#include <vector>

namespace {

// Caption that marks the drag item as carrying symbol rows: StartRowDrag sets it, the
// pre-drag-over check and the drop test it, and every exit of the drop clears it.
const QString kSymbolRows = QStringLiteral("m_fgrdSymbol");

bool isSymbolFolder(const clsSymbolData& s) {
    return s.eType() == SymbolType::SymbolFolder;
}

// The symbols of a folder's block (itself and its LayerCount members), else 1.
std::int32_t blockSize(const clsSymbolData& s) {
    // A folder whose LayerCount is 2 spans 3 list positions: the folder and its two members.
    return isSymbolFolder(s) ? s.PropertyData()->LayerCount() + 1 : 1;
}

// The order, folder links and folder counts of the list, put back when a move fails half-way.
class ListState {
public:
    // Non-folders are recorded with count 0 and expand false, values that Restore never writes
    // back.
    explicit ListState(const SymbolList::SymbolCollection& list) {
        for (const auto& s : list)
            entries_.push_back({s, s->ParentFolder(),
                                isSymbolFolder(*s) ? s->PropertyData()->LayerCount() : 0,
                                isSymbolFolder(*s) && s->PropertyData()->Expand()});
    }
    // Rebuilds the list in the recorded order and rewrites each parent link. It can therefore undo
    // a moveSymbols call that stopped between a removal and an insert.
    void Restore(SymbolList::SymbolCollection& list) const {
        list.Clear();
        for (const Entry& e : entries_) {
            list.Add(e.symbol);
            e.symbol->ParentFolder(e.parent);
            // Only symbols whose property data is a folder get their member count and expand flag
            // back.
            if (auto* folder =
                    dynamic_cast<clsPropertySymbolFolder*>(e.symbol->PropertyData().get())) {
                folder->LayerCount(e.count);
                folder->Expand(e.expand);
            }
        }
    }

private:
    struct Entry {
        std::shared_ptr<clsSymbolData> symbol;
        std::shared_ptr<clsSymbolData> parent;
        std::int32_t count;
        bool expand;
    };
    std::vector<Entry> entries_;
};

} // namespace

// dragTarget_ keeps the same box from being registered twice, since this runs on every row drag. A
// new grid box is registered again.
void SymbolList::registerDragTarget() {
    DragItem* drag = services_.lblDragItem();
    PictureBox* box = grid_ ? grid_->PictureBox() : nullptr;
    if (!drag || !box || dragTarget_ == box)
        return;
    dragTarget_ = box;
    // A symbol-row drag over the grid draws the grid's drop indicator; the grid passes no data
    // for it.
    drag->AddTarget(
        box,
        [this, box](DragItem&, float X, float Y, int State) {
            // The callbacks outlive this registration, so each one checks that the grid still
            // draws into the same box.
            if (grid_ && grid_->PictureBox() == box)
                grid_->DragOver(nullptr, X, Y, State);
        },
        [this, box](DragItem& source, float X, float Y) {
            if (grid_ && grid_->PictureBox() == box)
                m_fgrdSymbol_DragDrop(source, X, Y);
        });
}

// Requests the grid's own drag-over handling only for internal drags: no MIME data, and the shared
// drag item is captioned as symbol rows. Any other drag leaves Request as it was.
void SymbolList::m_fgrdSymbol_PreDragOver(const QMimeData* Source, float x, float y, int State,
                                          bool& Request) {
    (void)x;
    (void)y;
    (void)State;
    const DragItem* drag = services_.lblDragItem();
    if (!Source && drag && drag->Caption == kSymbolRows)
        Request = true;
}

void SymbolList::StartRowDrag(float x, float y) {
    registerDragTarget();
    DragItem* drag = services_.lblDragItem();
    PictureBox* box = grid_ ? grid_->PictureBox() : nullptr;
    if (!drag || !box || colSymbol().Count() == 0)
        return;
    // A press above the rows gives a negative row, which is clamped to 0.
    dragRow_ = std::max(grid_->GetRow(y), 0);
    // With a parent widget, the drag rectangle is placed in the parent's coordinates, offset by
    // the box position. Without one it is placed in the box's own coordinates.
    QWidget* container = box->parentWidget() ? box->parentWidget() : box;
    const QPoint origin = container == box ? QPoint() : box->pos();
    drag->Move(container,
               QRect(origin.x(), origin.y() + box->ClientRect().top() + int(grid_->SelTop()),
                     box->width(), int(grid_->SelHeight())));
    drag->Caption = kSymbolRows;
    drag->MousePointer(0);
    // x and y are client coordinates, so the client rectangle's top-left is added before mapping
    // to the screen.
    drag->BeginDrag(box->mapToGlobal(QPoint(int(x), int(y)) + box->ClientRect().topLeft()));
}

void SymbolList::m_fgrdSymbol_DragDrop(DragItem& Source, float x, float y) {
    // Drops from a drag item of another type name, or with no grid, are ignored and leave the
    // caption set.
    if (Source.Name() != DragItem::Name() || !grid_)
        return;
    // The indicator goes before anything moves.
    grid_->DragOver(nullptr, x, y, 1);
    const QString caption = Source.Caption;
    const auto finish = [&Source] { Source.Caption.clear(); };
    if (caption != kSymbolRows || grid_->Rows() == 0) {
        finish();
        return;
    }
    // A click in the selection: the pressed row alone is selected, as in a list; the other rows
    // must not stay selected for the next command.
    if (!Source.Moved()) {
        finish();
        // dragRow_ was taken at the press, and the grid may have fewer rows now.
        if (dragRow_ < grid_->Rows())
            grid_->Row(dragRow_);
        return;
    }
    auto& list = colSymbol();
    // Snapshot taken before any change, for the catch block below.
    const ListState before(list);
    try {
        const std::int32_t rows = grid_->Rows();
        const std::int32_t top = std::min(grid_->Row(), grid_->RowSel());
        const std::int32_t bottom = std::max(grid_->Row(), grid_->RowSel());
        std::int32_t r = std::max(grid_->GetRow(y), 0);
        // A drop below the last row is aimed at the last symbol. Setting r to rows afterwards
        // keeps it outside the selection test.
        const bool below = r >= rows;
        if (below)
            r = rows - 1;
        std::int32_t t = positionOfRow(r);
        const std::int32_t first = positionOfRow(top);
        const std::int32_t last = positionOfRow(bottom);
        // positionOfRow gives 0 for a row with no symbol, and then nothing moves.
        if (t == 0 || first == 0 || last == 0) {
            finish();
            return;
        }
        bool into = false;
        bool after = false;
        const auto& target = list.Item(t);
        if (below) {
            if (!isSymbolFolder(*target)) {
                ++t;
            } else if (t == last && target->FolderDepth() != 0) {
                const auto parent = target->ParentFolder();
                t = parent->Index() + parent->PropertyData()->LayerCount() + 1;
            }
            after = true;
            r = rows;
        } else {
            // 1 keeps the insert before the target. 2 or 3 go into a folder target, or after a
            // plain symbol only when it lies below the selection. Any other value goes into an
            // expanded folder with members, else after the target.
            switch (grid_->CheckRow(y)) {
            case 1:
                break;
            case 2:
            case 3:
                if (isSymbolFolder(*target))
                    into = true;
                else
                    after = r > top;
                break;
            default:
                if (isSymbolFolder(*target) && target->PropertyData()->Expand() &&
                    target->PropertyData()->LayerCount() > 0)
                    into = true;
                else
                    after = true;
                break;
            }
        }
        // Dropping on a row of the selection itself moves nothing.
        if (r >= top && r <= bottom) {
            finish();
            return;
        }
        const bool up = r < top;
        if (!up) {
            // A target inside a moved block (a folder dropped on its own members) has no place
            // to go: nothing moves.
            std::int32_t end = first - 1;
            // Example: first = 5 is a folder with 2 members, so end = 7. A drop at t = 6 or 7
            // lands on its own members and is refused.
            for (std::int32_t j = first; j <= last; j += blockSize(*list.Item(j)))
                end = std::max(end, j + blockSize(*list.Item(j)) - 1);
            if (t <= end) {
                finish();
                return;
            }
        }
        moveSymbols(first, last, t, into, after, up);
        // Only an upward move shifts the grid selection, by r - top rows, so it follows the moved
        // symbols.
        if (up) {
            grid_->blUpdate(false);
            grid_->SelShift(r - top);
        }
    } catch (const std::exception& e) {
        // Puts the list back, redraws the grid and layers, then reports the caption and drop
        // point.
        before.Restore(list);
        RefreshSymbolGrid();
        services_.DispLayers();
        finish();
        prompt::ShowError(QStringLiteral("Sub m_fgrdSymbol_DragDrop(") + caption +
                              QStringLiteral(", ") + vb::CStr(x) + QStringLiteral(", ") +
                              vb::CStr(y) + u')',
                          vb::AsVbError(e, QStringLiteral("m_fgrdSymbol_DragDrop")));
        return;
    }
    RefreshSymbolGrid();
    services_.DispLayers();
    // Moves record no undo step.
    services_.Project().MarkProjectModified();
    finish();
}

// Moves the selected blocks one at a time. The first block uses into and after from the caller.
// Each later block goes after the one moved before it, so the blocks keep their order.
void SymbolList::moveSymbols(std::int32_t first, std::int32_t last, std::int32_t t, bool into,
                             bool after, bool up) {
    auto& list = colSymbol();
    std::shared_ptr<clsSymbolData> anchor;
    std::int32_t j = first;
    std::int32_t remaining = last;
    // Going up, each block sits size positions after the last one, so j advances. Going down,
    // removing a block pulls the next one to j, so the end bound shrinks instead.
    while (j <= (up ? last : remaining)) {
        const auto item = list.Item(j);
        const std::int32_t size = blockSize(*item);
        // The members are collected before the removal so they can be re-added after the folder at
        // its new place.
        std::vector<std::shared_ptr<clsSymbolData>> block;
        for (std::int32_t k = 0; k < size; ++k)
            block.push_back(list.Item(j + k));
        RemoveSymbolAt(j);
        std::int32_t at = anchor ? anchor->Index() : t;
        if (!up)
            at -= size;
        if (anchor) {
            // After the anchor's whole block, at its own level.
            auto* folder = dynamic_cast<clsPropertySymbolFolder*>(anchor->PropertyData().get());
            // The anchor's Expand is off only during the insert, so the insert lands beyond its
            // members; it is set back at once.
            const bool expand = folder->Expand();
            folder->Expand(false);
            t = InsertSymbolAt(at, item, into, after);
            folder->Expand(expand);
        } else {
            t = InsertSymbolAt(at, item, into, after);
        }
        if (size > 1 || isSymbolFolder(*item)) {
            // Members go in one after another behind the folder, and t ends on the block's last
            // position.
            item->Index(t);
            for (std::int32_t k = 1; k < size; ++k) {
                list.AddAfter(block[std::size_t(k)], t);
                ++t;
            }
            if (const auto parent = item->ParentFolder())
                parent->AddInFolder(size - 1);
            anchor = item;
        } else {
            // After a plain symbol, the next block is inserted at the t returned by this insert.
            anchor.reset();
        }
        into = false;
        after = true;
        if (up)
            j += size;
        else
            remaining -= size;
    }
}
