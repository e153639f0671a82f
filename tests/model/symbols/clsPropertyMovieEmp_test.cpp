/*
 * Checks the empty movie property. Its three cells are name, width and height, and they round trip
 * even with a comma and quotes in the name and a negative height. Size cells that are empty or
 * beyond 32 bits raise errors. CopyTo from a new symbol's property overwrites a loaded object's
 * name, and copying into the symbol makes its Value the movie name.
 */
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/model/symbols/PropertyRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(clsPropertyMovieEmp, CellsRoundTripAndNameTheSymbol) {
    clsPropertyMovieEmp e;
    EXPECT_EQ(e.eType(), 9);
    EXPECT_EQ(e.TypeText(), QStringLiteral("空動画"));
    EXPECT_EQ(savedCells(e).cells,
              (QStringList{QString(), QStringLiteral("0"), QStringLiteral("0")}));

    e.MovieName(QStringLiteral("video, \"1\""));
    e.Width(320);
    e.height(-240);
    const SavedCells saved = savedCells(e);
    EXPECT_EQ(saved.cells, (QStringList{QStringLiteral("video, \"1\""), QStringLiteral("320"),
                                        QStringLiteral("-240")}));
    // Three cells end at zero-based column 2.
    EXPECT_EQ(saved.lastColumn, 2);

    clsPropertyMovieEmp loaded;
    EXPECT_EQ(loadCells(loaded, saved.cells), 2);
    EXPECT_EQ(loaded.MovieName(), e.MovieName());
    EXPECT_EQ(loaded.Width(), 320);
    EXPECT_EQ(loaded.height(), -240);

    clsSymbolData symbol;
    symbol.eType(9);
    symbol.PropertyData()->CopyTo(loaded); // a new one copies its empty values
    EXPECT_EQ(loaded.MovieName(), QString());
    e.CopyTo(*symbol.PropertyData());
    EXPECT_EQ(symbol.Value(), e.MovieName());
}

TEST(clsPropertyMovieEmp, SizeCellsMustBeNumbers) {
    clsPropertyMovieEmp e;
    EXPECT_EQ(errorOf([&] {
                  // An empty width cell is not a number and gives 13.
                  loadCells(e, {QStringLiteral("a"), QString(), QStringLiteral("1")});
              }),
              13);
    EXPECT_EQ(
        errorOf([&] {
            // 99999999999 is beyond the 32-bit range, so it gives 6 rather than 13.
            loadCells(e, {QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("99999999999")});
        }),
        6);
}
