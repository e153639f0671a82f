#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>

// The main window's commands that can carry a short-cut key, table by table, in the fixed order
// the short-cut file and its editor walk them. An item of a control array is its control name
// with `index` set; its command name is the control name followed by the index (with "_" in the
// symbol list's sort items).
namespace MainMenus {

struct Item {
    const char* control;
    std::int32_t index; // -1: not an item of a control array
    // The caption that names the item's section in the short-cut file.
    const char* caption;
    // The access letter the menu shows instead of the caption's, so that no two items of one menu
    // share a letter; 0 keeps the caption's.
    char letter = 0;
    // The control name of the table's sub-menu that holds the item; none: the menu itself.
    const char* submenu = nullptr;
    // A separator line comes before the item in its menu.
    bool separated = false;
};

// A sub-menu of a table's menu. It opens where its first item comes in the table's order.
struct SubMenu {
    const char* control;
    const char* caption;
    char letter = 0; // as for an item
    bool separated = false;
};

struct Table {
    // The menu the items appear in: a title of the menu bar, or a context menu that the window
    // pops up (its name given for the record: "mnuSymbol", "mnuDataTbl", ...).
    const char* menu;
    bool popup;
    // Appended to the caption to name the item's section in the short-cut file.
    const char* suffix;
    std::span<const Item> items;
    std::span<const SubMenu> submenus = {};
};

// File, Edit, Tool, Window, Help, Symbol list, Layer list, Timeline, Canvas.
std::span<const Table> Tables();

// The caption as the menu shows it: `caption` with its access letter replaced by `letter`.
QString ShownCaption(const Item& item);
QString ShownCaption(const SubMenu& submenu);

// The table's sub-menu of that control name; none when it has no such sub-menu.
const SubMenu* FindSubMenu(const Table& table, const char* control);

// The control name, with the index of an array item ("mnuUndoRedo0", "mnuSortSymbolSelID_0").
QString CommandName(const Item& item);

} // namespace MainMenus
