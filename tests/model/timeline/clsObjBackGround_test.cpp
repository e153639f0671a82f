/*
 * Checks that the background object stores one colour with red in the low byte, green in the
 * middle byte and blue in the third. It exposes that colour in both byte orders and as separate
 * channels, and round-trips it through three cells. Load failures are read back as error numbers
 * through errorOf.
 */
#include "model/timeline/clsObjBackGround.h"
#include "tests/model/timeline/CellRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(clsObjBackGround, NewObjectIsWhite) {
    clsObjBackGround b;
    EXPECT_EQ(b.eType(), 1);
    EXPECT_EQ(b.BackColor(), 0xFFFFFF);
    EXPECT_EQ(b.BackColorRev(), 0xFFFFFF);
}

TEST(clsObjBackGround, ColourValuesHoldRedInTheLowByte) {
    clsObjBackGround b;
    // 0x7F123456 keeps only 0x123456, which is red 0x56, green 0x34 and blue 0x12, and the
    // reversed order gives 0x563412.
    b.BackColor(0x7F123456); // the high byte is ignored
    EXPECT_EQ(b.BackColorRed(), 0x56);
    EXPECT_EQ(b.BackColorGreen(), 0x34);
    EXPECT_EQ(b.BackColorBlue(), 0x12);
    EXPECT_EQ(b.BackColor(), 0x123456);
    EXPECT_EQ(b.BackColorRev(), 0x563412);

    // The reversed setter reads 0xFF0000FF as red 0x00, green 0x00 and blue 0xFF, so the stored
    // value becomes 0xFF0000.
    b.BackColorRev(static_cast<std::int32_t>(0xFF0000FFu));
    EXPECT_EQ(b.BackColorBlue(), 0xFF);
    EXPECT_EQ(b.BackColorRed(), 0x00);
    EXPECT_EQ(b.BackColor(), 0xFF0000);
}

TEST(clsObjBackGround, CellsRoundTripAndCopy) {
    clsObjBackGround b;
    b.BackColor(0x00FF80);
    // 0x00FF80 is saved as red 128, green 255 and blue 0.
    EXPECT_EQ(savedRow(b), QStringLiteral("128,255,0\r\n"));

    clsObjBackGround back;
    // The returned column is the last cell read, index 2 of three.
    EXPECT_EQ(loadRow(back, QStringLiteral("128,255,0")), 2);
    EXPECT_EQ(back.BackColor(), 0x00FF80);

    const auto copy = b.Copy();
    // Changing the original after Copy must not reach the copy.
    b.BackColorRed(1);
    EXPECT_EQ(copy->BackColor(), 0x00FF80);
}

TEST(clsObjBackGround, LoadRejectsMissingAndOutOfRangeBytes) {
    struct Case {
        const char* row;
        std::int32_t error;
    };
    for (const Case& c :
         {Case{"1,2", 13}, Case{"1,x,3", 13}, Case{"256,0,0", 6}, Case{"0,-1,0", 6}}) {
        SCOPED_TRACE(c.row);
        clsObjBackGround b;
        EXPECT_EQ(errorOf([&] { loadRow(b, QString::fromLatin1(c.row)); }), c.error);
    }
}
