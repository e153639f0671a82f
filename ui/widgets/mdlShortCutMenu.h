#pragma once

#include <QAction>
#include <QPointer>
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

// One menu command that can have a short-cut key.
struct ShortCutItem {
    // The item whose command the entry binds; its caption shows the key.
    QPointer<QAction> Menu;
    // The name of the entry's atom: the menu control's name, with the index of an array item.
    QString CommandName;
    // The caption that names the entry's section in the short-cut file, where the menu shows
    // another access letter; empty: the menu's caption.
    QString Section;
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
    // The Windows virtual-key code; 0: no short-cut.
    std::int32_t VKey = 0;
    // The hot key's identifier while it is registered, else 0.
    std::int32_t HotKeyId = 0;
    // The identifier of the last registration, kept while the hot key is not registered; 0 for
    // an entry that never had a key.
    std::int32_t CommandId = 0;
};

// The entries of one menu in their fixed order, and the suffix that follows each caption in the
// names of their sections in the short-cut file.
struct ShortCutTable {
    QString Suffix;
    std::vector<ShortCutItem> Items;
};

// File, Edit, Tool, Window, Help, Symbol list, Layer list, Timeline, Canvas.
using ShortCutTables = std::array<ShortCutTable, 9>;

// The short-cut file: the user's copy "shortcut/shortCutKey.ini" among the user's files, else the
// default copy "shortcut/default/shortCutKey.ini" shipped beside the program. A section per
// command with a key, named after the menu caption (up to a TAB, "&" kept) and the table's
// suffix; keys "Shift", "Ctrl", "Alt" (1 or 0) and "VKey" (decimal).
namespace mdlShortCutMenu {

QString UserShortCutPath();
QString DefaultShortCutPath();

// The file that reading uses: the user's copy when it is a file, else the default copy. The
// choice holds for the whole file.
void SetShortCutIniPath();
const QString& ShortCutIniPath();

// The section's keys; a missing file, section or key reads 0; any non-zero flag is set.
void ReadShortCutKey(const QString& section, bool& Shift, bool& Ctrl, bool& Alt,
                     std::int32_t& VKey);

// Writes the four keys into the user's copy, or removes the section for a VKey of 0. The new
// copy is the file in effect (the default copy while there is no user copy) with that change,
// written whole in one step; the folder is made when missing. False when the file was not
// changed as asked, which leaves the files as they were; `reason` then says why.
bool WriteShortCutKey(const QString& section, bool Shift, bool Ctrl, bool Alt, std::int32_t VKey,
                      QString* reason = nullptr);

// A caption up to, not including, its first TAB (the whole caption without one).
QString CaptionHead(const QString& caption);

// The name of the entry's section in the short-cut file: its `Section`, else the head of its
// menu's caption, followed by the table's suffix.
QString SectionName(const ShortCutItem& entry, const QString& suffix);

// "Ctrl+", "Shift+", "Alt+" in the order of the modifiers given (Shift first when `shiftFirst`,
// as the editor shows keys; Ctrl first as the menus do), then the key's name.
QString KeyText(bool Shift, bool Ctrl, bool Alt, std::int32_t VKey, bool shiftFirst);

} // namespace mdlShortCutMenu
