// The symbol grid: rows and their INDEX numbers, the folder tree, the grid's mouse, keys and tips,
// and the menus.
#include "ui/main/symbols/SymbolList.h"

#include "core/HandlerFailure.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "model/project/ProjectImport.h"
#include "model/project/clsProject.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/main/EditState.h"
#include "ui/main/SymbolListServices.h"
#include "ui/main/SymbolPropertyDialogs.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/mToolTips.h"

#include <QAction>
#include <QCursor>
#include <QFontMetricsF>
#include <QHash>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <limits>
#include <vector>

namespace {

bool isFolder(const clsSymbolData& s) {
    return s.eType() == SymbolType::SymbolFolder;
}

// A cell of INDEX that holds a whole number.
bool readNumber(const QString& cell, std::int32_t& value) {
    // toInt accepts surrounding blanks only after trimming; on an empty or non-numeric cell ok
    // stays false and value becomes 0, so callers must check the result rather than the value.
    bool ok = false;
    value = cell.trimmed().toInt(&ok);
    return ok;
}

} // namespace

// The preview buttons exist only when a preview box is given; menus are wired in either case.
SymbolList::SymbolList(Controls controls, std::shared_ptr<EditState> edit,
                       SymbolListServices& services)
    : c_(std::move(controls)), edit_(std::move(edit)), services_(services) {
    if (c_.picSymbol) {
        // Inside the preview box at its top left: 855 x 375 twips.
        cmdSoundPlay_Symbol_ = new QPushButton(QStringLiteral("＞"), c_.picSymbol);
        cmdSoundPlay_Symbol_->setObjectName(QStringLiteral("cmdSoundPlay_Symbol"));
        cmdEditSprite_ = new QPushButton(QStringLiteral("編集(&S)"), c_.picSymbol);
        cmdEditSprite_->setObjectName(QStringLiteral("cmdEditSprite"));
        for (QPushButton* button : {cmdSoundPlay_Symbol_, cmdEditSprite_}) {
            // Both buttons share one rectangle at the box's top left and start hidden; the preview
            // code decides which one appears.
            button->setGeometry(0, 0, PictureBox::TwipsToPixels(855),
                                PictureBox::TwipsToPixels(375));
            button->hide();
        }
        connect(cmdSoundPlay_Symbol_, &QPushButton::clicked, this,
                [this] { cmdSoundPlay_Symbol_Click(); });
        connect(cmdEditSprite_, &QPushButton::clicked, this, [this] { cmdEditSprite_Click(); });
    }
    connectMenus();
}

SymbolList::~SymbolList() {
    // The three column menus are created without a parent in connectMenus, so they are deleted
    // here; the two buttons are children of picSymbol and go with it.
    delete mnuSymbolColID_;
    delete mnuSymbolColType_;
    delete mnuSymbolColName_;
}

void SymbolList::connectMenus() {
    // Each column menu holds two actions; an action's index (0 for the first, 1 for the second) is
    // the argument its sort command receives.
    const auto menu = [](const QString& title, const char* up, const char* down) {
        auto* m = new QMenu(title);
        m->addAction(QString::fromUtf8(up));
        m->addAction(QString::fromUtf8(down));
        return m;
    };
    mnuSymbolColID_ =
        menu(QStringLiteral("[ID]で並び替え"), "[ID]昇順で並び替え(&U)", "[ID]降順で並び替え(&D)");
    mnuSymbolColType_ = menu(QStringLiteral("[種別]で並び替え"), "[種別]昇順で並び替え(&U)",
                             "[種別]降順で並び替え(&D)");
    mnuSymbolColName_ = menu(QStringLiteral("[名称]で並び替え"), "フォルダを上へ集める(&U)",
                             "フォルダを下へ集める(&D)");
    // Binds action i of the menu to command(i), run through HandlerFailure::Guarded.
    const auto each = [this](QMenu* m, void (SymbolList::*command)(std::int32_t)) {
        const auto items = m->actions();
        for (int i = 0; i < items.size(); ++i)
            connect(items[i], &QAction::triggered, this,
                    HandlerFailure::Guarded([this, command, i] { (this->*command)(i); }));
    };
    each(mnuSymbolColID_, &SymbolList::mnuSortSymbolID_Click);
    each(mnuSymbolColType_, &SymbolList::mnuSortSymbolType_Click);
    each(mnuSymbolColName_, &SymbolList::mnuSortSymbolFolder_Click);
    // Without a lookup for the pop-up menu's items, none of them are wired and SetSymbolMenu also
    // does nothing.
    if (!c_.MenuItem)
        return;
    // An item the lookup does not find is skipped and its name never enters connected_, so
    // commandEnabled keeps it off.
    const auto item = [this](const char* name, const std::function<void()>& run) {
        QAction* action = c_.MenuItem(QString::fromLatin1(name));
        if (!action)
            return;
        action->setEnabled(true);
        connected_.insert(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, HandlerFailure::Guarded(run));
    };
    item("mnuSortSymbolSelID_0", [this] { mnuSortSymbolSelID_Click(0); });
    item("mnuSortSymbolSelID_1", [this] { mnuSortSymbolSelID_Click(1); });
    item("mnuSortSymbolSelType_0", [this] { mnuSortSymbolSelType_Click(0); });
    item("mnuSortSymbolSelType_1", [this] { mnuSortSymbolSelType_Click(1); });
    item("mnuSymbolIDEdit", [this] { mnuSymbolIDEdit_Click(); });
    item("mnuAddToEvents", [this] { mnuAddToEvents_Click(); });
    item("mnuAddSymbolItem_File", [this] { mnuAddSymbolItem_File_Click(); });
    item("mnuAddSymbolItem_Text", [this] { mnuAddSymbolItem_Text_Click(); });
    item("mnuAddSymbolItem_Sprite", [this] { mnuAddSymbolItem_Sprite_Click(); });
    item("mnuAddSymbolItem_Button", [this] { mnuAddSymbolItem_Button_Click(); });
    item("mnuAddSymbolItem_Koma", [this] { mnuAddSymbolItem_Koma_Click(); });
    item("mnuAddSymbolItem_LinkSymbol", [this] { mnuAddSymbolItem_LinkSymbol_Click(); });
    item("mnuAddSymbolItem_EmpMovie", [this] { mnuAddSymbolItem_EmpMovie_Click(); });
    item("mnuAddSymbolItem_SymbolFolder", [this] { mnuAddSymbolItem_SymbolFolder_Click(); });
    // Items were switched on while connecting; this narrows them to what the current row allows.
    SetSymbolMenu();
}

void SymbolList::SetSymbolMenu() {
    if (!c_.MenuItem)
        return;
    // p is 0 when there is no grid, no row, or the INDEX cell holds no valid position; s is then
    // null and every row-bound rule below is false.
    const std::int32_t p = currentPosition();
    const auto& list = colSymbol();
    const clsSymbolData* s = p > 0 ? list.Item(p).get() : nullptr;
    const std::int32_t type = s ? s->eType() : 0;
    const bool file = s && !s->FilePathName().isEmpty();
    const bool reloadable =
        type == SymbolType::Bitmap || type == SymbolType::Vector || type == SymbolType::Movie;
    // ID editing and properties need only a non-empty list, not a current symbol.
    const bool any = list.Count() > 0;
    // An item ends enabled only when its rule here and commandEnabled both hold; for example, a
    // row whose symbol has an empty FilePathName disables the three file items whatever else is
    // true. Items not named here keep their state.
    const std::pair<const char*, bool> rules[] = {
        {"mnuAddToEvents", s != nullptr},
        {"mnuCopySymbolItem", s != nullptr},
        {"mnuRemoveSymbolItem", s != nullptr},
        {"mnuSymbolReLoad", reloadable},
        {"mnuSymbolFileOpen", file},
        {"mnuSymbolFileEdit", file},
        {"mnuSymbolFileDir", file},
        {"mnuSymbolIDEdit", any},
        {"mnuSymbolProperty", any},
        {"mnuAddSymbolItem_File", true},
        {"mnuAddSymbolItem_Text", true},
        {"mnuAddSymbolItem_Sprite", true},
        {"mnuAddSymbolItem_Button", true},
        {"mnuAddSymbolItem_Koma", true},
        {"mnuAddSymbolItem_LinkSymbol", true},
        {"mnuAddSymbolItem_EmpMovie", true},
        {"mnuAddSymbolItem_SymbolFolder", true},
    };
    // An item whose command is not connected here stays disabled.
    for (const auto& [name, on] : rules)
        if (QAction* action = c_.MenuItem(QString::fromLatin1(name)))
            action->setEnabled(on && commandEnabled(QString::fromLatin1(name)));
}

bool SymbolList::commandEnabled(const QString& name) const {
    // ID editing depends only on the dialogs being installed, not on connected_.
    if (name == QLatin1String("mnuSymbolIDEdit"))
        return services_.PropertyDialogs() != nullptr;
    // The new-symbol commands whose dialog is not offered stay disabled.
    static const std::pair<const char*, std::int32_t> dialogs[] = {
        {"mnuAddSymbolItem_Sprite", SymbolType::Sprite},
        {"mnuAddSymbolItem_Button", SymbolType::Button},
        {"mnuAddSymbolItem_Koma", SymbolType::Koma},
        {"mnuAddSymbolItem_LinkSymbol", SymbolType::LinkSymbol},
        {"mnuAddSymbolItem_EmpMovie", SymbolType::MovieEmpty},
    };
    // For these five kinds, a missing dialogs object or a missing dialog for the kind disables the
    // item; otherwise the check falls through to connected_.
    for (const auto& [command, type] : dialogs)
        if (name == QLatin1String(command)) {
            const SymbolPropertyDialogs* d = services_.PropertyDialogs();
            if (!d || !d->HasPropertyDialog(type))
                return false;
        }
    // Text is looser: with no dialogs object at all it may stay enabled, and it is disabled only
    // when installed dialogs lack the Text dialog.
    if (name == QLatin1String("mnuAddSymbolItem_Text")) {
        const SymbolPropertyDialogs* d = services_.PropertyDialogs();
        if (d && !d->HasPropertyDialog(SymbolType::Text))
            return false;
    }
    if (name == QLatin1String("mnuSymbolProperty"))
        return connected_.contains(name) && PropertiesOffered();
    // Any other name is enabled exactly when it was recorded in connected_.
    return connected_.contains(name);
}

void SymbolList::Grid(clsFlexGrid* grid) {
    // Cuts every connection from the old grid to this object, so a replaced grid no longer reaches
    // the handlers.
    if (grid_)
        grid_->disconnect(this);
    grid_ = grid;
    // The pressed folder and the tip refer to rows of the previous grid, so they are reset.
    nPressedFolder_ = 0;
    tipText_.clear();
    tipRow_ = -1;
    if (!grid)
        return;
    connect(grid, &clsFlexGrid::PreMouseDown, this, &SymbolList::m_fgrdSymbol_PreMouseDown);
    connect(grid, &clsFlexGrid::MouseUp, this, &SymbolList::m_fgrdSymbol_MouseUp);
    connect(grid, &clsFlexGrid::MouseDown, this, &SymbolList::m_fgrdSymbol_MouseDown);
    connect(grid, &clsFlexGrid::KeyDown, this, &SymbolList::m_fgrdSymbol_KeyDown);
    connect(grid, &clsFlexGrid::DblClick, this, &SymbolList::m_fgrdSymbol_DblClick);
    connect(grid, &clsFlexGrid::MouseMove, this, &SymbolList::m_fgrdSymbol_MouseMove);
    connect(grid, &clsFlexGrid::SelChange, this, &SymbolList::m_fgrdSymbol_SelChange);
    connect(grid, &clsFlexGrid::PreDragOver, this, &SymbolList::m_fgrdSymbol_PreDragOver);
    // Desktop drops arrive with their data; the row drag reaches the grid through lblDragItem.
    connect(grid, &clsFlexGrid::DragDrop, this,
            [this](const QMimeData* data, float, float) { m_fgrdSymbol_OLEDragDrop(data); });
    // The grid's box must accept drops for desktop files to reach the DragDrop signal.
    if (PictureBox* box = grid->PictureBox())
        box->setAcceptDrops(true);
    registerDragTarget();
    // The window's dialogs are installed by now: the menu follows what they offer.
    SetSymbolMenu();
}

SymbolList::SymbolCollection& SymbolList::colSymbol() {
    return services_.Project().colSymbol();
}

std::int32_t SymbolList::positionOfRow(std::int32_t row) const {
    // Row, cell and range are all checked, so a grid that lags behind a shrunken list yields 0
    // rather than a stale position; with 5 symbols, a cell reading "7" gives 0.
    if (!grid_ || row < 0 || row >= grid_->Rows())
        return 0;
    std::int32_t p = 0;
    if (!readNumber(grid_->TextMatrix(row, 0), p))
        return 0;
    return p >= 1 && p <= services_.Project().colSymbol().Count() ? p : 0;
}

std::int32_t SymbolList::currentPosition() const {
    return grid_ ? positionOfRow(grid_->Row()) : 0;
}

bool SymbolList::selectedRange(std::int32_t& first, std::int32_t& last) const {
    if (!grid_ || grid_->Rows() == 0)
        return false;
    // Row and RowSel may come in either order depending on the drag direction, hence min and max.
    // first and last are written even when false is returned.
    const std::int32_t row = grid_->Row();
    const std::int32_t rowSel = grid_->RowSel();
    first = positionOfRow(std::min(row, rowSel));
    last = positionOfRow(std::max(row, rowSel));
    return first > 0 && last > 0;
}

std::vector<double> SymbolList::PanelTextWidths(const QString& text) {
    // The font and its metrics are built once, on the first call.
    static const QFontMetricsF metrics = [] {
        QFont f(QStringLiteral("ＭＳ Ｐゴシック"), 9);
        f.setBold(true);
        return QFontMetricsF(f);
    }();
    // A beginning is as wide as its characters' advances together, kerning left out as the
    // panel draws them; each character is measured once per run of the program.
    static QHash<char32_t, double> advances;
    // widths[i] is the width of text[0..i] in twips; if "a" measures 100 twips and "b" 90, "ab"
    // gives {100, 190}.
    std::vector<double> widths(std::size_t(text.size()));
    double width = 0;
    for (qsizetype i = 0; i < text.size();) {
        // A high surrogate followed by a low one is measured as one character; an unpaired
        // surrogate is measured alone.
        const qsizetype n =
            text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate() ? 2
                                                                                             : 1;
        const char32_t c =
            n == 2 ? QChar::surrogateToUcs4(text[i], text[i + 1]) : text[i].unicode();
        auto it = advances.constFind(c);
        if (it == advances.constEnd())
            it = advances.insert(c, metrics.horizontalAdvance(text.mid(i, n)) *
                                        PictureBox::TwipsPerPixel);
        width += *it;
        // Half a pair is as wide as the whole, so that no cut falls inside it.
        for (qsizetype k = 0; k < n; ++k)
            widths[std::size_t(i + k)] = width;
        i += n;
    }
    return widths;
}

QString SymbolList::rowText(const clsSymbolData& s, std::int32_t position,
                            const QString& flags) const {
    // Tab-separated cells in column order: 0 position (INDEX), 1 ID (blank when not positive), 2
    // type text and option, 3 eTypeEx, 4 flags, 5 FolderDepth, 6 name with the export suffix when
    // blExportEx is set. The header menus in m_fgrdSymbol_MouseDown rely on columns 1, 2 and 6.
    QString name = s.Value();
    if (s.blExportEx())
        name += QStringLiteral(" {書き出し：") + s.ExportName() + u'}';
    const QChar tab = u'\t';
    return QString::number(position) + tab + (s.ID() > 0 ? QString::number(s.ID()) : QString()) +
           tab + s.TypeTextEx() + s.OptionText() + tab + QString::number(s.eTypeEx()) + tab +
           flags + tab + QString::number(s.FolderDepth()) + tab + name;
}

void SymbolList::RefreshSymbolGrid() {
    auto& list = colSymbol();
    clsFlexGrid* grid = grid_;
    std::int32_t scroll = 0;
    std::int32_t row = 0;
    std::int32_t rowSel = 0;
    if (grid) {
        // Redraw and change events are suspended before clearing, so the rebuild fires no
        // SelChange per row; scroll and selection are saved to be restored afterwards.
        grid->blUpdate(false);
        grid->blChangeEvent(false);
        if (grid->VScrollBar())
            scroll = grid->VScrollBar()->value();
        row = grid->Row();
        rowSel = grid->RowSel();
        grid->Clear();
    }
    // The edited sprite is found by the position it had at the last rebuild. Only a sprite
    // matches: a folder moved onto that position carries the number too.
    const std::int32_t e = edit_->nEditSprite;
    // Only the first match is taken; remap then turns off.
    bool remap = e > 0;
    // rest[L]: symbols of the level-L folder still to come; level 0 is the list itself.
    std::vector<std::int32_t> rest{std::numeric_limits<std::int32_t>::max()};
    std::size_t L = 0;
    std::int32_t hidden = 0;
    // Every symbol gets Index(p), including those hidden in collapsed folders, so the INDEX rule
    // holds for the whole list.
    for (std::int32_t p = 1; p <= list.Count(); ++p) {
        const auto& S = list.Item(p);
        // Index is read here before Index(p) overwrites it below; swapping the two steps would
        // lose the old position.
        if (remap && S->Index() == e && S->eType() == SymbolType::Sprite) {
            edit_->nEditSprite = p;
            remap = false;
        }
        S->Index(p);
        // Rows inside a collapsed folder's block, nested blocks included, are numbered but not
        // shown.
        if (hidden > 0) {
            --hidden;
            continue;
        }
        // Levels whose folders have no rows left are closed before this row is counted.
        while (L > 0 && rest[L] == 0)
            --L;
        --rest[L];
        const std::int32_t members = isFolder(*S) ? S->PropertyData()->LayerCount() : 0;
        if (grid) {
            QString flags;
            // For each open level, flags gives the rows of that folder still after this row's own
            // block; 0 means nothing follows. Example: expanded F holding A and expanded B holding
            // C (F's block is 3) yields A "2", B "0", C "0,0".
            for (std::size_t l = 1; l <= L; ++l) {
                if (l > 1)
                    flags += u',';
                flags += QString::number(l == L ? rest[l] - members : rest[l]);
            }
            grid->AddItem(rowText(*S, p, flags), -1);
        }
        if (isFolder(*S)) {
            // The folder's whole block is charged to its own level at once; an expanded folder
            // then opens a level sized to the block, and a collapsed one hides it.
            rest[L] -= members;
            if (S->PropertyData()->Expand()) {
                ++L;
                if (rest.size() <= L)
                    rest.resize(L + 1);
                rest[L] = members;
            } else {
                hidden = members;
            }
        }
    }
    // Without a grid, the Index values and the edited sprite's position are still updated.
    if (!grid) {
        m_fgrdSymbol_SelChange();
        return;
    }
    if (grid->VScrollBar())
        grid->VScrollBar()->setValue(scroll);
    if (row != grid->Row())
        grid->Row(row);
    grid->RowSel(rowSel);
    // SelChange is called directly while change events are still off, so it runs once for the
    // restored selection.
    m_fgrdSymbol_SelChange();
    grid->blChangeEvent(true);
    grid->blUpdate(true);
}

void SymbolList::AddSymbolRow(const std::shared_ptr<clsSymbolData>& symbol, std::int32_t position) {
    auto& list = colSymbol();
    // -1 stands for the end: with 4 symbols it becomes 5.
    if (position == -1)
        position = list.Count() + 1;
    const std::int32_t n = list.Count();
    InsertSymbolAt(position, symbol, false, false);
    // n is the count before insertion. When position <= n the symbol went among existing ones and
    // later Index values shift, so the whole grid is rebuilt; an appended symbol only gets a new
    // row.
    if (n >= position || !grid_) {
        RefreshSymbolGrid();
        return;
    }
    // An appended symbol sits at the top level (InsertSymbolAt clears its parent), so its row has
    // empty flags; the new row is then selected.
    symbol->Index(list.Count());
    grid_->AddItem(rowText(*symbol, list.Count(), QString()), -1);
    grid_->Row(grid_->Rows() - 1);
}

std::int32_t SymbolList::InsertSymbolAt(std::int32_t position,
                                        const std::shared_ptr<clsSymbolData>& symbol, bool into,
                                        bool after) {
    auto& list = colSymbol();
    // Past the end, the symbol is appended at the top level.
    if (position > list.Count()) {
        symbol->ParentFolder(nullptr);
        list.Add(symbol);
        return list.Count();
    }
    const auto target = list.Item(position);
    // Beside a plain symbol, the new one joins the same folder, and that folder's count grows by
    // one.
    if (!isFolder(*target)) {
        symbol->ParentFolder(target->ParentFolder());
        if (const auto parent = target->ParentFolder())
            parent->AddInFolder(1);
    } else if (into) {
        // Into a folder: it becomes the folder's first member, placed directly after the folder
        // row.
        symbol->ParentFolder(target);
        target->AddInFolder(1);
        after = true;
    } else {
        // After a collapsed folder, the insertion point moves to the end of its block; a folder at
        // 3 with a block of 2 gives position 5 and a return value of 6.
        if (after && !target->PropertyData()->Expand())
            position += target->PropertyData()->LayerCount();
        symbol->ParentFolder(target->ParentFolder());
        if (const auto parent = target->ParentFolder())
            parent->AddInFolder(1);
    }
    if (after) {
        list.AddAfter(symbol, position);
        return position + 1;
    }
    list.AddBefore(symbol, position);
    return position;
}

void SymbolList::RemoveSymbolAt(std::int32_t position) {
    auto& list = colSymbol();
    const auto target = list.Item(position);
    // A folder is removed together with its block, and its parent's count drops by the block plus
    // the folder itself.
    const std::int32_t n = isFolder(*target) ? target->PropertyData()->LayerCount() : 0;
    if (const auto parent = target->ParentFolder())
        parent->AddInFolder(-(n + 1));
    // Removes from the highest position down, so the positions still to be removed are not
    // shifted; a folder at 4 with a block of 2 removes 6, 5, then 4.
    for (std::int32_t i = position + n; i >= position; --i)
        list.Remove(i);
}

void SymbolList::m_fgrdSymbol_PreMouseDown(int Button, int Shift, float x, float y, bool blSelected,
                                           bool& Cancel) {
    (void)Button;
    (void)Shift;
    std::int32_t row = 0;
    std::int32_t col = 0;
    std::int32_t icon = 0;
    // A press on a folder icon, open or closed, is remembered and kept from moving the selection;
    // the toggle itself happens in m_fgrdSymbol_MouseUp.
    if (grid_->Rows() > 0 && grid_->CheckIcon(x, y, row, col, icon) &&
        (icon == SymbolType::SymbolFolder || icon == SymbolType::SymbolFolderOpen)) {
        nPressedFolder_ = positionOfRow(row);
        Cancel = true;
        return;
    }
    nPressedFolder_ = 0;
    if (!blSelected)
        return;
    // A press inside the selection starts a row drag, never a new selection; released before
    // the mouse went the drag distance, it selects the pressed row alone (the drop handler).
    Cancel = true;
    StartRowDrag(x, y);
}

void SymbolList::m_fgrdSymbol_MouseUp(int Button, int Shift, float x, float y) {
    (void)Button;
    (void)Shift;
    // nPressedFolder_ is not reset here; m_fgrdSymbol_DblClick reads it to tell an icon
    // double-click apart, and the next press resets it.
    if (nPressedFolder_ == 0)
        return;
    std::int32_t row = 0;
    std::int32_t col = 0;
    std::int32_t icon = 0;
    // The toggle needs the release on an icon whose row holds the same position as the pressed
    // one.
    if (!grid_->CheckIcon(x, y, row, col, icon) || positionOfRow(row) != nPressedFolder_)
        return;
    const auto& folder = colSymbol().Item(nPressedFolder_);
    // Property data that is not a folder's is ignored.
    auto* property = dynamic_cast<clsPropertySymbolFolder*>(folder->PropertyData().get());
    if (!property)
        return;
    property->Expand(!property->Expand());
    // The rebuild shows or hides the folder's block.
    RefreshSymbolGrid();
}

void SymbolList::m_fgrdSymbol_MouseDown(int Button, int Shift, float x, float y) {
    (void)Shift;
    if (Button != 2)
        return;
    // A press in the header area sets the column focus first, so the header menus can be chosen.
    if (!grid_->blColForcus() && y < float(grid_->ColHeight()))
        grid_->SetColIndex(x, y);
    if (grid_->blColForcus()) {
        QMenu* menu = nullptr;
        // Column numbers follow the cells of rowText: 1 ID, 2 type, 6 name.
        switch (grid_->ColForcusIndex()) {
        case 1:
            menu = mnuSymbolColID_;
            break;
        case 2:
            menu = mnuSymbolColType_;
            break;
        case 6:
            menu = mnuSymbolColName_;
            break;
        default:
            break;
        }
        if (menu)
            menu->popup(QCursor::pos());
        // The column focus is dropped after each header press, so the next press is judged afresh.
        grid_->blColForcus(false);
        return;
    }
    SetSymbolMenu();
    if (c_.mnuSymbol)
        c_.mnuSymbol->popup(QCursor::pos());
}

void SymbolList::m_fgrdSymbol_KeyDown(int& KeyCode, int Shift) {
    (void)Shift;
    // An empty list ignores keys.
    if (colSymbol().Count() == 0)
        return;
    if (KeyCode == 46) {
        mnuRemoveSymbolItem_Click();
    } else if (KeyCode == 27 && grid_->Rows() > 1 && grid_->RowSel() != grid_->Row()) {
        grid_->RowSel(grid_->Row());
        grid_->Refresh();
    }
}

void SymbolList::m_fgrdSymbol_DblClick() {
    // A double-click on a folder icon toggles the folder and does not open properties.
    if (nPressedFolder_ == 0 && colSymbol().Count() > 0)
        mnuSymbolProperty_Click();
}

QString SymbolList::ToolTipOf(const SymbolCollection& symbols, std::int32_t position) {
    const auto entry = [](const clsSymbolData& s) {
        const std::int32_t t = s.eType();
        // File-based kinds show their file path; other kinds show their value.
        const bool file =
            t == SymbolType::Bitmap || t == SymbolType::Sound || t == SymbolType::Vector;
        return s.TypeTextEx() + QStringLiteral("：") + (file ? s.FilePathName() : s.Value());
    };
    const clsSymbolData& s = *symbols.Item(position);
    QString text = entry(s);
    if (!isFolder(s))
        return text;
    // The loop is bounded by both the folder's block and the list's count.
    const std::int32_t end = position + s.PropertyData()->LayerCount();
    qsizetype lastBranch = -1;
    for (std::int32_t p = position + 1; p <= end && p <= symbols.Count(); ++p) {
        const clsSymbolData& member = *symbols.Item(p);
        text += QStringLiteral("\r\n");
        // Points at the branch character, one past the leading space of " ├", so the last one can
        // be turned into └.
        lastBranch = text.size() + 1;
        text += QStringLiteral(" ├") + entry(member);
        // A nested folder is listed by its name only.
        if (isFolder(member))
            p += member.PropertyData()->LayerCount();
    }
    if (lastBranch >= 0)
        text[lastBranch] = u'└';
    return text;
}

void SymbolList::m_fgrdSymbol_MouseMove(int Button, int Shift, float x, float y) {
    ToolTipWindow* tips = services_.hToolTip();
    const QLabel* shown = tips ? tips->Tip() : nullptr;
    // While a tip is visible, a move reported at (0, 0) is ignored.
    if (shown && shown->isVisible() && x == 0 && y == 0)
        return;
    try {
        if (grid_->blColForcus()) {
            if (!tipText_.isEmpty()) {
                // Over the header, the tip is cleared once; later moves find tipText_ empty and
                // send nothing.
                tipRow_ = 0;
                tipText_.clear();
                if (tips)
                    tips->UpdateTipText(grid_->PictureBox(), tipText_);
            }
            return;
        }
        const std::int32_t r = grid_->GetRow(y);
        if (r < 0 || r >= grid_->Rows())
            return;
        const std::int32_t p = positionOfRow(r);
        const QString text = p > 0 ? ToolTipOf(colSymbol(), p) : QString();
        // The tip window is updated only when the text or row changes, not on every move.
        if (text != tipText_ || r != tipRow_) {
            tipText_ = text;
            tipRow_ = r;
            if (tips)
                tips->UpdateTipText(grid_->PictureBox(), text);
        }
    } catch (const vb::VbError& e) {
        // The error box names the handler and its arguments.
        prompt::ShowError(QStringLiteral("Sub m_fgrdSymbol_MouseMove(") + QString::number(Button) +
                              QStringLiteral(", ") + QString::number(Shift) + QStringLiteral(", ") +
                              QString::number(double(x)) + QStringLiteral(", ") +
                              QString::number(double(y)) + u')',
                          e);
    }
}

bool SymbolList::IsFileSymbolSelected() {
    const std::int32_t p = currentPosition();
    return p > 0 && !colSymbol().Item(p)->FilePathName().isEmpty();
}

bool SymbolList::IsReloadableSymbolSelected() {
    const std::int32_t p = currentPosition();
    if (p == 0)
        return false;
    const std::int32_t t = colSymbol().Item(p)->eType();
    return t == SymbolType::Bitmap || t == SymbolType::Vector || t == SymbolType::Movie;
}

bool SymbolList::IsUniqueID(std::int32_t id, std::int32_t position) {
    return ProjectImport::IsUniqueID(colSymbol(), id, position);
}

std::int32_t SymbolList::GetFreeID() {
    return ProjectImport::GetFreeID(colSymbol());
}

QString SymbolList::MakeUniqueName(std::int32_t typeCode, const QString& baseText) {
    return ProjectImport::MakeUniqueName(colSymbol(), typeCode, baseText);
}
