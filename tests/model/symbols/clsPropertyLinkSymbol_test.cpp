/*
 * Checks how a link symbol property saves itself as a row of text cells, reads that row back and
 * copies itself into a symbol. The link holds a nested property object chosen through eSymbolType.
 * Its own five cells are name, URL, width, height and the linked kind's type text, and the nested
 * object's cells follow them, so lastColumn grows with the nested row. Loading a row rebuilds a
 * nested object of the same kind, and CopyTo gives the target a separate nested object that holds
 * the same values.
 */
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/model/symbols/PropertyRow.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// The name holds a comma and quotes, so every round trip also shows that such cell text survives
// saving and loading. Setting eSymbolType to a registered kind gives the link a nested object of
// that kind.
clsPropertyLinkSymbol link(std::int32_t kind) {
    clsPropertyLinkSymbol l;
    l.SymbolName(QStringLiteral("Logo, \"main\""));
    l.URL(QStringLiteral("http://example.com/lib.swf"));
    l.Width(550);
    l.height(400);
    l.eSymbolType(kind);
    return l;
}

} // namespace

TEST(clsPropertyLinkSymbol, ASoundLinkNestsTheSoundCell) {
    clsPropertyLinkSymbol l = link(5);
    // eType stays 16 for every link. The kind passed in shows up through eTypeEx, TypeTextEx and
    // SymbolTypeText.
    EXPECT_EQ(l.eType(), 16);
    EXPECT_EQ(l.TypeText(), QStringLiteral("ﾘﾝｸ"));
    EXPECT_EQ(l.eTypeEx(), 5);
    EXPECT_EQ(l.TypeTextEx(), QStringLiteral("ｻｳﾝﾄﾞ"));
    EXPECT_EQ(l.SymbolTypeText(), QStringLiteral("ｻｳﾝﾄﾞ"));
    ASSERT_TRUE(dynamic_cast<clsPropertySound*>(l.objPropertyData().get()));

    PropertyObject& nested = *l.objPropertyData();
    const QStringList soundCells = savedCells(nested).cells;
    const SavedCells saved = savedCells(l);
    EXPECT_EQ(
        saved.cells,
        QStringList({QStringLiteral("Logo, \"main\""), QStringLiteral("http://example.com/lib.swf"),
                     QStringLiteral("550"), QStringLiteral("400"), QStringLiteral("ｻｳﾝﾄﾞ")}) +
            soundCells);
    // Columns count from zero, so the five link cells end at 4 and each nested cell adds one. The
    // sound row has a single cell, so here the last column is 5.
    EXPECT_EQ(saved.lastColumn, 4 + soundCells.size());

    clsPropertyLinkSymbol loaded;
    EXPECT_EQ(loadCells(loaded, saved.cells), saved.lastColumn);
    EXPECT_EQ(loaded.eSymbolType(), 5);
    EXPECT_TRUE(dynamic_cast<clsPropertySound*>(loaded.objPropertyData().get()));
    EXPECT_EQ(savedCells(loaded).cells, saved.cells);
}

// Each linked kind's own cells follow its type text and read back to the same row.
TEST(clsPropertyLinkSymbol, EveryRegisteredLinkedKindRoundTrips) {
    struct Case {
        std::int32_t kind;
        const char* typeText;
    };
    // Kinds 3, 4, 5 and 7 each save a type text that loads back as the same kind.
    for (const Case c : {Case{3, "画像"}, Case{4, "ﾃｷｽﾄ"}, Case{5, "ｻｳﾝﾄﾞ"}, Case{7, "ｽﾌﾟﾗｲﾄ"}}) {
        SCOPED_TRACE(c.kind);
        clsPropertyLinkSymbol l = link(c.kind);
        ASSERT_TRUE(l.objPropertyData());
        // Nested values are moved off their defaults, so the comparison shows that the nested
        // cells round trip and not just a fresh object's defaults.
        if (auto* bmp = dynamic_cast<clsPropertyBmp*>(l.objPropertyData().get()))
            bmp->Width(123);
        if (auto* text = dynamic_cast<clsPropertyText*>(l.objPropertyData().get()))
            text->Width(77);
        if (auto* sprite = dynamic_cast<clsPropertySprite*>(l.objPropertyData().get())) {
            sprite->SpriteName(QStringLiteral("clip"));
            sprite->ScaleGrid({1, 2, 3, 4});
        }
        const SavedCells saved = savedCells(l);
        // Cell 4 holds the linked kind's type text, and the nested cells begin at cell 5.
        EXPECT_EQ(saved.cells.value(4), QString::fromUtf8(c.typeText));
        clsPropertyLinkSymbol loaded;
        EXPECT_EQ(loadCells(loaded, saved.cells), saved.lastColumn);
        EXPECT_EQ(loaded.eSymbolType(), c.kind);
        EXPECT_EQ(savedCells(loaded).cells, saved.cells);
    }
}

TEST(clsPropertyLinkSymbol, AnOtherCodeKeepsTheLinkedObject) {
    clsPropertyLinkSymbol l = link(5);
    const auto sound = l.objPropertyData();
    // Switching the code to 8 keeps the existing nested sound object, yet eTypeEx reports 8, and a
    // symbol that receives a copy reports 8 as well.
    l.eSymbolType(8);
    EXPECT_EQ(l.objPropertyData(), sound);
    EXPECT_EQ(l.eTypeEx(), 8);

    clsSymbolData symbol;
    symbol.eType(16);
    l.CopyTo(*symbol.PropertyData());
    EXPECT_EQ(symbol.eTypeEx(), 8);
}

TEST(clsPropertyLinkSymbol, AnUnchosenKindIsSavedAndReadBack) {
    clsPropertyLinkSymbol l;
    // With no kind chosen, the type cell is empty and width and height are saved as 0.
    EXPECT_EQ(savedCells(l).cells, cells({"", "", "0", "0", ""}));
    clsPropertyLinkSymbol loaded;
    // An empty type cell ends the row at column 4 and leaves no nested object, so eSymbolType
    // stays 0 and TypeTextEx is a null QString.
    EXPECT_EQ(loadCells(loaded, cells({"a", "b", "1", "2", ""})), 4);
    EXPECT_EQ(loaded.eSymbolType(), 0);
    EXPECT_FALSE(loaded.objPropertyData());
    EXPECT_EQ(loaded.TypeTextEx(), QString());
}

TEST(clsPropertyLinkSymbol, AnUnknownTypeTextOrBadSizeFails) {
    // The link's own type text in cell 4 is not a linked kind and gives 91. A non-numeric width
    // cell gives 13.
    EXPECT_EQ(loadError<clsPropertyLinkSymbol>(cells({"a", "b", "1", "2", "ﾘﾝｸ", "x"})), 91);
    EXPECT_EQ(loadError<clsPropertyLinkSymbol>(cells({"a", "b", "x", "2", "ｻｳﾝﾄﾞ", "True"})), 13);
}

TEST(clsPropertyLinkSymbol, CopyGivesAFreshLinkedObjectWithTheSameValues) {
    clsPropertyLinkSymbol l = link(3);
    // A nested width of 321 lets the test see that the copy's nested object is a different
    // instance that holds the same value.
    dynamic_cast<clsPropertyBmp&>(*l.objPropertyData()).Width(321);

    clsSymbolData symbol;
    symbol.eType(16);
    l.CopyTo(*symbol.PropertyData());
    const auto& copy = dynamic_cast<const clsPropertyLinkSymbol&>(*symbol.PropertyData());
    EXPECT_EQ(copy.SymbolName(), l.SymbolName());
    EXPECT_EQ(copy.URL(), l.URL());
    EXPECT_EQ(copy.Width(), 550);
    EXPECT_EQ(copy.height(), 400);
    EXPECT_EQ(copy.eSymbolType(), 3);
    ASSERT_TRUE(copy.objPropertyData());
    EXPECT_NE(copy.objPropertyData(), l.objPropertyData());
    EXPECT_EQ(dynamic_cast<const clsPropertyBmp&>(*copy.objPropertyData()).Width(), 321);
    EXPECT_EQ(symbol.eTypeEx(), 3);
    // The receiving symbol shows the linked kind's type text after an L: prefix and takes the
    // symbol name as its Value.
    EXPECT_EQ(symbol.TypeTextEx(), QStringLiteral("L:画像"));
    EXPECT_EQ(symbol.Value(), l.SymbolName());
}
