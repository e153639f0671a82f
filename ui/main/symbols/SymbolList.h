#pragma once

#include "core/vb/List.h"
#include "ui/main/SymbolListPanel.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class DragItem;
class PictureBox;
class QMimeData;
class SymbolPropertyDialogs;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class SymbolCommands;
class SymbolListServices;
class clsSymbolData;
struct EditState;

// The symbol pane: the grid of the project's symbols as a folder tree (hidden column INDEX holds
// each row's position in colSymbol), the preview, description and buttons of the selected
// symbol, sorting and the ID rules.
class SymbolList : public QObject, public SymbolListPanel {
    Q_OBJECT
public:
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;

    struct Controls {
        PictureBox* picSymbol = nullptr;
        QLabel* lblSymbolComment = nullptr;
        // The pop-up menu of the rows and its items by command name.
        QMenu* mnuSymbol = nullptr;
        std::function<QAction*(const QString&)> MenuItem;
    };

    SymbolList(Controls controls, std::shared_ptr<EditState> edit, SymbolListServices& services);
    ~SymbolList() override;

    // The grid the window made (again); its events come here from now on.
    void Grid(clsFlexGrid* grid);
    clsFlexGrid* Grid() const { return grid_; }

    // ---- Rows (the INDEX rule: every symbol's Index is its position as of the last rebuild).
    void RefreshSymbolGrid() override;
    // Inserts before `position` (-1 at the end) and shows it: an appended symbol gets one row and
    // is selected, any other insertion rebuilds the grid.
    void AddSymbolRow(const std::shared_ptr<clsSymbolData>& symbol, std::int32_t position);
    // Into colSymbol only (no Index changes): into a folder at `position` as its first member, or
    // before or after the symbol there (after a collapsed folder: after its block). The new
    // position.
    std::int32_t InsertSymbolAt(std::int32_t position, const std::shared_ptr<clsSymbolData>& symbol,
                                bool into, bool after);
    // Removes the symbol at `position`, a folder with its block, from colSymbol only (layers
    // are left alone).
    void RemoveSymbolAt(std::int32_t position);

    // ---- The grid's events.
    void m_fgrdSymbol_PreMouseDown(int Button, int Shift, float x, float y, bool blSelected,
                                   bool& Cancel);
    void m_fgrdSymbol_MouseUp(int Button, int Shift, float x, float y);
    void m_fgrdSymbol_MouseDown(int Button, int Shift, float x, float y);
    void m_fgrdSymbol_KeyDown(int& KeyCode, int Shift);
    void m_fgrdSymbol_DblClick();
    void m_fgrdSymbol_MouseMove(int Button, int Shift, float x, float y);
    // Position of the folder whose icon took the last left press; 0 when elsewhere.
    std::int32_t nPressedFolder() const { return nPressedFolder_; }
    // Enables the pop-up menu's items for the current row.
    void SetSymbolMenu();
    // The menus of the header's columns ID, type and name.
    QMenu* mnuSymbolColID() const { return mnuSymbolColID_; }
    QMenu* mnuSymbolColType() const { return mnuSymbolColType_; }
    QMenu* mnuSymbolColName() const { return mnuSymbolColName_; }

    // ---- Preview of the selected symbol.
    void m_fgrdSymbol_SelChange() override;
    // Draws the preview movie's first frame fitted into the box (never enlarged, centred).
    void ShowSymbolPreviewSwf(std::int32_t width, std::int32_t height);
    // The text's lines from the box's top left, one line step apart.
    static void DrawSymbolText(PictureBox& box, const QString& text);
    QPushButton* cmdSoundPlay_Symbol() const { return cmdSoundPlay_Symbol_; }
    QPushButton* cmdEditSprite() const { return cmdEditSprite_; }
    void cmdSoundPlay_Symbol_Click();
    void cmdEditSprite_Click();
    // The description of a symbol as the label shows it; `frameRate` is the project's.
    static QString Description(const clsSymbolData& symbol, float frameRate);
    // The tip of a row's symbol: its kind and name or file; a folder lists its direct members.
    static QString ToolTipOf(const SymbolCollection& symbols, std::int32_t position);
    // The widths of a text's beginnings in twips, in the bold 9-point font of the key-frame
    // panel: the measure text symbols' names are cut with (clsSymbolData::SetTextMeasure).
    static std::vector<double> PanelTextWidths(const QString& text);

    // ---- Sorting; each marks the project modified.
    void mnuSortSymbolID_Click(std::int32_t index);
    void mnuSortSymbolType_Click(std::int32_t index);
    void mnuSortSymbolFolder_Click(std::int32_t index);
    void mnuSortSymbolSelID_Click(std::int32_t index) override;
    void mnuSortSymbolSelType_Click(std::int32_t index) override;

    // ---- IDs.
    bool IsUniqueID(std::int32_t id, std::int32_t position) override;
    std::int32_t GetFreeID() override;
    QString MakeUniqueName(std::int32_t typeCode, const QString& baseText) override;
    void mnuSymbolIDEdit_Click() override;

    bool IsFileSymbolSelected() override;
    bool IsReloadableSymbolSelected() override;

    // ---- New symbols (SymbolNew.cpp). Each command completes its symbol in the kind's dialog
    // (a folder: its name in a text box) and inserts it before the current row's symbol.
    void mnuAddSymbolItem_Text_Click() override;
    void mnuAddSymbolItem_Sprite_Click() override;
    void mnuAddSymbolItem_Button_Click() override;
    void mnuAddSymbolItem_Koma_Click() override;
    void mnuAddSymbolItem_LinkSymbol_Click() override;
    void mnuAddSymbolItem_EmpMovie_Click() override;
    void mnuAddSymbolItem_SymbolFolder_Click() override;
    // The text dialog on a text symbol (its file path emptied, a free ID given); true on OK,
    // after which the text has its outlines and size. Without dialogs it counts as confirmed.
    bool AddTextSymbol(const std::shared_ptr<clsSymbolData>& symbol);
    // After a dialog confirmed a symbol whose ID could be typed: an ID another symbol has is
    // replaced by the lowest free one, with a message.
    void CheckClashID(clsSymbolData& symbol);

    // ---- Symbols from files (SymbolFiles.cpp). Paths of this system.
    // Reads the file into a new symbol of the kind its extension names. Position 0 places it
    // before the current row's symbol and shows it; otherwise it goes before that list position,
    // which then holds the new symbol's position (lowered by 1 when the file was not added), and
    // the caller rebuilds the grid. A failure shows its box; true when added.
    bool AddSymbolFromFile(const QString& path, std::int32_t& position);
    // A symbol folder named after the folder, before the list position, holding the folder's
    // files in name order and then its subfolders; the position ends behind the folder's block.
    void AddFolderSymbols(const QString& path, std::int32_t& position);
    void mnuAddSymbolItem_File_Click() override;
    // Files and folders dropped from the desktop (local file URLs) go before the current row's
    // symbol, in the drop's order.
    void m_fgrdSymbol_OLEDragDrop(const QMimeData* data);
    // The name can be kept in a project file: the code page holds it and it has no "\".
    static bool IsStorableName(const QString& name);

    // ---- Layers from symbols (SymbolLayers.cpp).
    std::int32_t AddSymbolsToLayers(std::int32_t row, std::int32_t gridRow, std::int32_t gridRowSel,
                                    bool into, bool after) override;
    void mnuAddToEvents_Click() override;

    // ---- Row drags (SymbolDrag.cpp): a press in the selection drags the rows with the window's
    // lblDragItem; a drop on the grid moves them before, after or into the row there. A release
    // before the mouse went the drag distance selects the pressed row alone.
    void m_fgrdSymbol_DragDrop(DragItem& Source, float x, float y);
    void m_fgrdSymbol_PreDragOver(const QMimeData* Source, float x, float y, int State,
                                  bool& Request);
    // Starts the drag of the selected rows from the press at (x, y), grid pixels.
    void StartRowDrag(float x, float y);

    // ---- Item commands on existing symbols (SymbolCommands.cpp): they run once the window
    // installed them, and their menu items are connected then.
    void Commands(std::shared_ptr<SymbolCommands> commands);
    SymbolCommands* Commands() const { return commands_.get(); }
    // Removes the symbol's layers everywhere (matched by object), then the symbol itself.
    void RemoveSymbolFromLayers(const clsSymbolData& symbol) override;
    void mnuCopySymbolItem_Click() override;
    void mnuRemoveSymbolItem_Click() override;
    void mnuSymbolFileOpen_Click() override;
    void mnuSymbolFileEdit_Click() override;
    void mnuSymbolFileDir_Click() override;
    void mnuSymbolReLoad_Click() override;
    void mnuSymbolProperty_Click() override;

private:
    friend class SymbolCommands;
    // The current row's symbol has a property dialog (or is a folder).
    bool PropertiesOffered() const;
    SymbolCollection& colSymbol();
    // The row's symbol position from its INDEX cell; 0 when the cell holds no number or no
    // symbol is there.
    std::int32_t positionOfRow(std::int32_t row) const;
    std::int32_t currentPosition() const;
    // The first and last positions of the selected rows; false when a cell holds no number.
    bool selectedRange(std::int32_t& first, std::int32_t& last) const;
    QString rowText(const clsSymbolData& s, std::int32_t position, const QString& flags) const;
    // The new order replaces colSymbol, the grid is rebuilt and the project counts as modified.
    void replaceList(SymbolCollection order);
    void connectMenus();
    // Registers the grid's box with the window's row drag, once per box.
    void registerDragTarget();
    // Moves the symbols of list positions first..last; SymbolDrag.cpp.
    void moveSymbols(std::int32_t first, std::int32_t last, std::int32_t t, bool into, bool after,
                     bool up);
    // The symbol with its defaults for the new symbol commands.
    std::shared_ptr<clsSymbolData> newSymbol(std::int32_t type);
    // Inserts a confirmed new symbol before the current row's symbol; the project is modified.
    void addNewSymbol(const std::shared_ptr<clsSymbolData>& symbol);
    // Shows a new symbol's dialog (blShowModal set around it when `modal`); on OK the symbol
    // is inserted, a sprite with its own history in the per-sprite undo mode.
    void runNewSymbolDialog(const std::shared_ptr<clsSymbolData>& symbol, bool modal,
                            const std::function<bool(SymbolPropertyDialogs&)>& show);
    // The list position new symbols go before: the current row's, else -1 (the end).
    std::int32_t insertPosition() const;
    // Files and folders (paths of this system) before the current row's symbol, one after
    // another; the grid is rebuilt at the end.
    void addPaths(const QStringList& paths);
    // A file that failed: its box.
    static void fileMessage(std::int32_t number);
    // The menu item's command is connected and can run.
    bool commandEnabled(const QString& name) const;
    // Preview, description and button of the symbol shown (a button's up state: no edit button).
    void showSymbol(const clsSymbolData& s, bool button);

    Controls c_;
    std::shared_ptr<EditState> edit_;
    SymbolListServices& services_;
    QPointer<clsFlexGrid> grid_;
    std::int32_t nPressedFolder_ = 0;
    // The grid row a row drag was started from.
    std::int32_t dragRow_ = 0;
    // The tip last handed to the tooltip window and the row it was made for.
    QString tipText_;
    std::int32_t tipRow_ = -1;
    QSet<QString> connected_;
    QMenu* mnuSymbolColID_ = nullptr;
    QMenu* mnuSymbolColType_ = nullptr;
    QMenu* mnuSymbolColName_ = nullptr;
    QPushButton* cmdSoundPlay_Symbol_ = nullptr;
    QPushButton* cmdEditSprite_ = nullptr;
    QPointer<PictureBox> dragTarget_;
    std::shared_ptr<SymbolCommands> commands_;
};
