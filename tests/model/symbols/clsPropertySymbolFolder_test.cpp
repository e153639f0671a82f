/*
 * Checks the symbol folder's three cells (name, layer count, open flag) and shows that FolderDepth
 * is neither saved nor copied. A layer count or flag that does not convert gives 13.
 */
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/model/symbols/PropertyRow.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(clsPropertySymbolFolder, CellsRoundTripAndDepthIsNeitherStoredNorCopied) {
    clsPropertySymbolFolder f;
    EXPECT_EQ(f.eType(), 13);
    EXPECT_EQ(f.TypeText(), QStringLiteral("Sﾌｫﾙﾀﾞ"));
    EXPECT_TRUE(f.Expand());
    EXPECT_EQ(savedCells(f).cells, cells({"", "0", "True"}));

    clsPropertySymbolFolder loaded;
    loaded.FolderDepth(0);
    // Three cells end at column 2. A depth set before loading is left as it was.
    EXPECT_EQ(loadCells(loaded, cells({"背景, \"群\"", "5", "False"})), 2);
    EXPECT_EQ(loaded.FolderName(), QString::fromUtf8("背景, \"群\""));
    EXPECT_EQ(loaded.LayerCount(), 5);
    EXPECT_FALSE(loaded.Expand());
    EXPECT_EQ(loaded.FolderDepth(), 0);
    const SavedCells saved = savedCells(loaded);
    EXPECT_EQ(saved.cells, cells({"背景, \"群\"", "5", "False"}));
    EXPECT_EQ(saved.lastColumn, 2);

    loaded.FolderDepth(3);
    clsSymbolData symbol;
    symbol.eType(13);
    loaded.CopyTo(*symbol.PropertyData());
    const auto& copy = dynamic_cast<const clsPropertySymbolFolder&>(*symbol.PropertyData());
    EXPECT_EQ(copy.FolderName(), loaded.FolderName());
    EXPECT_EQ(copy.LayerCount(), 5);
    EXPECT_FALSE(copy.Expand());
    // The source's depth of 3 does not reach the copy, which stays at 0.
    EXPECT_EQ(copy.FolderDepth(), 0);
    EXPECT_EQ(symbol.eTypeEx(), 13); // closed
}

TEST(clsPropertySymbolFolder, CountAndOpenStateMustBeWellFormed) {
    EXPECT_EQ(loadError<clsPropertySymbolFolder>(cells({"a", "x", "True"})), 13);
    EXPECT_EQ(loadError<clsPropertySymbolFolder>(cells({"a", "1", "maybe"})), 13);
}
