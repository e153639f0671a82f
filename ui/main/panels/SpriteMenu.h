#pragma once

#include "core/vb/List.h"

#include <QPoint>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class QWidget;
class clsSymbolData;

// The sprite menu: the chooser of the edited timeline for a window without the sprite tree. Its
// first item "&0   メイン" names the main timeline (-1); after a separator each sprite of the
// library follows in list order as "&" + its running number padded to four characters, its name
// and " (ID：n)", naming the sprite's 1-based list position.
namespace SpriteMenu {

using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;

// One item; a separator has no text and identifier 0.
struct Item {
    QString text;
    std::int32_t id = 0;
};

std::vector<Item> Items(const SymbolCollection& colSymbol);

// Shows the menu at `at` (global pixels), owned by `owner`, and returns the chosen identifier for
// ChangeSprite: -1 the main timeline, a sprite's list position, 0 when the menu was dismissed.
std::int32_t Show(QWidget* owner, const SymbolCollection& colSymbol, const QPoint& at);

} // namespace SpriteMenu
