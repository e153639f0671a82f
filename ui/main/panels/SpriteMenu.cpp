/*
 * Builds the sprite menu's items from the symbol list and pops them up as a QMenu whose chosen
 * action's data is returned. Show turns every item with empty text into a separator, so Items
 * alone decides where separators fall.
 */
#include "ui/main/panels/SpriteMenu.h"

#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"

#include <QAction>
#include <QMenu>

namespace SpriteMenu {

std::vector<Item> Items(const SymbolCollection& colSymbol) {
    std::vector<Item> items{{QStringLiteral("&0   メイン"), -1}};
    std::int32_t number = 0;
    // The collection is 1-based: `i` runs from 1 to Count() and is the identifier the sprite's
    // item carries.
    for (std::int32_t i = 1; i <= colSymbol.Count(); ++i) {
        const auto& symbol = colSymbol.Item(i);
        const auto* sprite = dynamic_cast<const clsPropertySprite*>(symbol->PropertyData().get());
        // Symbols of another type, or whose property data is not a clsPropertySprite, are skipped
        // and take no running number.
        if (symbol->eType() != SymbolType::Sprite || !sprite)
            continue;
        // The separator is pushed only before the first sprite, so a library without sprites gives
        // a menu with the main item alone.
        if (number++ == 0)
            items.push_back({});
        // Three blanks follow 1 to 9, two follow 10 to 99, one follows 100 to 999.
        items.push_back({u'&' + (QString::number(number) + QStringLiteral("   ")).left(4) +
                             sprite->SpriteName() + QStringLiteral(" (ID：") +
                             QString::number(symbol->ID()) + u')',
                         i});
    }
    return items;
}

std::int32_t Show(QWidget* owner, const SymbolCollection& colSymbol, const QPoint& at) {
    QMenu menu(owner);
    for (const Item& item : Items(colSymbol)) {
        if (item.text.isEmpty())
            menu.addSeparator();
        else
            menu.addAction(item.text)->setData(item.id);
    }
    const QAction* chosen = menu.exec(at);
    // A dismissed menu returns no action, which Show reports as 0.
    return chosen ? chosen->data().toInt() : 0;
}

} // namespace SpriteMenu
