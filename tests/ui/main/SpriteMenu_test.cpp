// The sprite menu: its items' texts and identifiers, and the identifier the shown menu returns.
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/panels/SpriteMenu.h"

#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// A bitmap first, then `sprites` sprites "s1", "s2", ... with the IDs 101, 102, ...; sprite k
// lies at list position k + 1.
SpriteMenu::SymbolCollection library(int sprites) {
    SpriteMenu::SymbolCollection symbols;
    auto bitmap = std::make_shared<clsSymbolData>();
    bitmap->eType(SymbolType::Bitmap);
    symbols.Add(bitmap);
    for (int k = 1; k <= sprites; ++k) {
        auto sprite = std::make_shared<clsSymbolData>();
        sprite->eType(SymbolType::Sprite);
        sprite->ID(100 + k);
        // The property data is reached through a reference dynamic_cast, which throws
        // std::bad_cast if a sprite's property data is not a clsPropertySprite.
        dynamic_cast<clsPropertySprite&>(*sprite->PropertyData())
            .SpriteName(QStringLiteral("s%1").arg(k));
        symbols.Add(sprite);
    }
    return symbols;
}

TEST(SpriteMenuTest, ItemsNameTheMainTimelineThenEachSpriteByItsListPosition) {
    struct Case {
        int sprites;
        int number; // the running number of the item looked at; 0 none
        const char* text;
    };
    const Case cases[] = {
        {0, 0, nullptr},
        {9, 1, "&1   s1 (ID：101)"},
        {9, 9, "&9   s9 (ID：109)"},
        {10, 10, "&10  s10 (ID：110)"},
        {100, 99, "&99  s99 (ID：199)"},
        {100, 100, "&100 s100 (ID：200)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprites);
        const auto items = SpriteMenu::Items(library(c.sprites));
        // Main alone when there are no sprites; otherwise main, a separator and one item per
        // sprite, the bitmap getting none: 9 sprites give 11 items.
        ASSERT_EQ(items.size(), std::size_t(c.sprites ? c.sprites + 2 : 1));
        EXPECT_EQ(items[0].text, QStringLiteral("&0   メイン"));
        EXPECT_EQ(items[0].id, -1);
        if (!c.sprites)
            continue;
        EXPECT_TRUE(items[1].text.isEmpty()) << "a separator";
        EXPECT_EQ(items[1].id, 0);
        // Item n sits after main and the separator, at index n + 1; the running number is padded
        // to four characters after the ampersand, so "&1   ", "&10  " and "&100 " line the names
        // up.
        const auto& item = items[std::size_t(c.number + 1)];
        EXPECT_EQ(item.text, QString::fromUtf8(c.text));
        // The identifier is the sprite's list position n + 1, not its symbol ID: sprite 9 gives
        // 10, not 109.
        EXPECT_EQ(item.id, c.number + 1);
    }
}

TEST(SpriteMenuTest, ShowReturnsTheChosenIdentifierAndZeroWhenDismissed) {
    testApplication();
    const auto symbols = library(2);
    struct Case {
        Qt::Key key;
        std::int32_t id;
    };
    // Key 0 picks main (-1), key 2 the second sprite at list position 3, and Escape dismisses the
    // menu (0).
    for (const Case& c : {Case{Qt::Key_0, -1}, Case{Qt::Key_2, 3}, Case{Qt::Key_Escape, 0}}) {
        bool shown = false;
        // The zero timer fires only once Show's menu runs its own event loop, so the active pop-up
        // is the sprite menu; shown proves the keystroke was really sent.
        QTimer::singleShot(0, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            shown = true;
            QTest::keyClick(menu, c.key);
        });
        EXPECT_EQ(SpriteMenu::Show(nullptr, symbols, QPoint(10, 10)), c.id) << c.key;
        EXPECT_TRUE(shown);
    }
}

} // namespace
