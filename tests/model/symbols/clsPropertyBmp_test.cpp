/*
 * Tests clsPropertyBmp's cells, from the defaults through a load and save round trip to the error
 * numbers of cells that do not convert. It also covers how a change of shading kind resets the
 * amount, how the colour splits into bytes, and what a symbol Copy carries over. savedCells
 * returns the written cells with the last column index, loadCells returns the last column it read,
 * and loadError returns the error number raised.
 */
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/model/symbols/PropertyRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(clsPropertyBmp, DefaultCells) {
    clsPropertyBmp b;
    EXPECT_EQ(b.eType(), 3);
    EXPECT_EQ(b.TypeText(), QStringLiteral("画像"));
    const SavedCells saved = savedCells(b);
    // There are nine cells, so the last zero-based column is 8.
    EXPECT_EQ(saved.cells, cells({"False", "0", "0", "0", "False", "CR", "100", "False", "70"}));
    EXPECT_EQ(saved.lastColumn, 8);
}

TEST(clsPropertyBmp, CellsRoundTripAndLoadKeepsTheAmount) {
    clsPropertyBmp b;
    // Booleans load in any case ("true", "TRUE") and are saved back as "True". The bytes 255,128,0
    // build 0x0080FF, red in the low byte.
    EXPECT_EQ(loadCells(b, cells({"true", "255", "128", "0", "TRUE", "BL", "5", "True", "85"})), 8);
    EXPECT_TRUE(b.blToumei());
    EXPECT_EQ(b.ToumeiColor(), 0x0080FF);
    EXPECT_TRUE(b.blShading());
    EXPECT_EQ(b.ShadingType(), 2);
    EXPECT_EQ(b.ShadingNum(), 5);
    EXPECT_TRUE(b.blJpegComp());
    EXPECT_EQ(b.JpegQuality(), 85);
    EXPECT_EQ(savedCells(b).cells,
              cells({"True", "255", "128", "0", "True", "BL", "5", "True", "85"}));

    // Any shading text but "BL" is a colour range; a kind outside 1 and 2 is saved as "CR".
    clsPropertyBmp other;
    // The unknown text "xx" gives kind 1, yet the loaded amount 7 stays, unlike when the setter
    // changes the kind.
    loadCells(other, cells({"False", "0", "0", "0", "False", "xx", "7", "False", "70"}));
    EXPECT_EQ(other.ShadingType(), 1);
    EXPECT_EQ(other.ShadingNum(), 7);
    other.ShadingType(3);
    EXPECT_EQ(savedCells(other).cells[5], QStringLiteral("CR"));
}

TEST(clsPropertyBmp, BadCellsRaise) {
    struct Case {
        QStringList cells;
        std::int32_t error;
    };
    // An unreadable boolean, an unreadable or empty number each raise 13, while a colour byte of
    // 256 raises 6.
    const Case cases[] = {
        {cells({"x", "0", "0", "0", "False", "CR", "100", "False", "70"}), 13},
        {cells({"False", "256", "0", "0", "False", "CR", "100", "False", "70"}), 6},
        {cells({"False", "0", "0", "0", "False", "CR", "", "False", "70"}), 13},
        {cells({"False", "0", "0", "0", "False", "CR", "100", "False", "q"}), 13},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadError<clsPropertyBmp>(c.cells), c.error) << c.cells.join(u',').toStdString();
}

// Setting the kind it already has keeps 42. Changing to kind 2 sets the amount to 1, and changing
// back to kind 1 sets it to 100.
TEST(clsPropertyBmp, ShadingTypeResetsTheAmountOnlyOnChange) {
    clsPropertyBmp b;
    b.ShadingNum(42);
    b.ShadingType(1);
    EXPECT_EQ(b.ShadingNum(), 42);
    b.ShadingType(2);
    EXPECT_EQ(b.ShadingNum(), 1);
    b.ShadingNum(9);
    b.ShadingType(1);
    EXPECT_EQ(b.ShadingNum(), 100);
}

TEST(clsPropertyBmp, ColourBytes) {
    clsPropertyBmp b;
    // From 0x7F0080FF the bytes are 0xFF=255 red, 0x80=128 green and 0 blue. Setting blue to 0x12
    // replaces the third byte, giving 0x1280FF.
    b.ToumeiColor(0x7F0080FF); // the high byte is ignored
    EXPECT_EQ(b.ToumeiColorRed(), 255);
    EXPECT_EQ(b.ToumeiColorGreen(), 128);
    EXPECT_EQ(b.ToumeiColorBlue(), 0);
    EXPECT_EQ(b.ToumeiColor(), 0x0080FF);
    b.ToumeiColorBlue(0x12);
    EXPECT_EQ(b.ToumeiColor(), 0x1280FF);
}

// The copy keeps every setting and the size but leaves the image and alpha buffers, the JPEG flag
// and the bit count at their empty defaults.
TEST(clsPropertyBmp, CopyTakesTheSettingsButNotTheImage) {
    clsSymbolData symbol;
    symbol.eType(3);
    auto& b = dynamic_cast<clsPropertyBmp&>(*symbol.PropertyData());
    b.blToumei(true);
    b.ToumeiColor(0x010203);
    b.blShading(true);
    b.ShadingType(2);
    b.ShadingNum(3);
    b.blJpegComp(true);
    b.JpegQuality(40);
    b.Width(100);
    b.height(50);
    b.bufBmp(QByteArray("image"));
    b.bufAlpha(QByteArray("alpha"));
    b.blJpeg(true);
    b.BitCount(32);
    EXPECT_TRUE(b.HasAlphaTbl());

    const auto copy = symbol.Copy();
    const auto& c = dynamic_cast<clsPropertyBmp&>(*copy->PropertyData());
    EXPECT_TRUE(c.blToumei());
    EXPECT_EQ(c.ToumeiColor(), 0x010203);
    EXPECT_TRUE(c.blShading());
    EXPECT_EQ(c.ShadingType(), 2);
    EXPECT_EQ(c.ShadingNum(), 3);
    EXPECT_TRUE(c.blJpegComp());
    EXPECT_EQ(c.JpegQuality(), 40);
    EXPECT_EQ(c.Width(), 100);
    EXPECT_EQ(c.height(), 50);
    EXPECT_TRUE(c.bufBmp().isEmpty());
    EXPECT_TRUE(c.bufAlpha().isEmpty());
    EXPECT_FALSE(c.HasAlphaTbl());
    EXPECT_FALSE(c.blJpeg());
    EXPECT_EQ(c.BitCount(), 0);
}
