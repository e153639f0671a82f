/*
 * Tests of clsFilterEditColor. A fresh filter is the default until any multiplier or addend
 * changes. Its values are held as a multiplier table and an addend table, which another filter can
 * take over whole. Save writes eight cells, the multipliers R G B A and then the addends, and Load
 * reads them back.
 */
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "model/filters/clsFilterEditColor.h"
#include "tests/model/filters/FilterRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(clsFilterEditColor, DefaultIsTheIdentity) {
    clsFilterEditColor color;
    EXPECT_TRUE(color.CkDefault());
    color.AddA(1);
    EXPECT_FALSE(color.CkDefault());
    color.SetDefault();
    EXPECT_TRUE(color.CkDefault());
    color.MultB(99);
    EXPECT_FALSE(color.CkDefault());
    color.SetDefault();
    // SetDefault puts each multiplier back to 100.
    EXPECT_EQ(color.MultB(), 100);
}

TEST(clsFilterEditColor, ValuesAreUnlimitedAndHeldAsTwoRecords) {
    clsFilterEditColor color;
    color.MultR(-500);
    color.MultG(1000);
    color.AddB(-255);
    color.AddA(400);
    EXPECT_EQ(color.GetMultTbl(), (clsFilterEditColor::ColorTbl{-500, 1000, 100, 100}));
    EXPECT_EQ(color.GetAddTbl(), (clsFilterEditColor::ColorTbl{0, 0, -255, 400}));

    clsFilterEditColor other;
    other.SetMultTbl(color.GetMultTbl());
    // CkUpDate is true while any value differs, so matching only the multipliers is not enough.
    EXPECT_TRUE(other.CkUpDate(color));
    other.SetAddTbl(color.GetAddTbl());
    EXPECT_FALSE(other.CkUpDate(color));
    EXPECT_EQ(other.AddA(), 400);

    std::shared_ptr<clsFilterEditColor> target = std::make_shared<clsFilterEditColor>();
    const auto* before = target.get();
    color.CopyTo(target);
    // CopyTo fills the object the pointer already holds rather than replacing it.
    EXPECT_EQ(target.get(), before);
    EXPECT_FALSE(target->CkUpDate(color));
    EXPECT_FALSE(color.Copy()->CkUpDate(color));
}

TEST(clsFilterEditColor, WritesEightCellsAndReadsThemBack) {
    clsFilterEditColor color;
    color.MultA(50);
    color.AddR(-7);
    clsCSV csv;
    csv.SetPosition(1, 0);
    color.Save(csv);
    EXPECT_EQ(rowOf(csv, 1), cellsOf(QStringLiteral("100 100 100 50 -7 0 0 0")));
    EXPECT_EQ(csv.X(), 8);

    clsFilterEditColor loaded;
    csv.SetPosition(1, 0);
    loaded.Load(csv);
    // Load leaves the cursor where Save left it, after the same eight cells.
    EXPECT_EQ(csv.X(), 8);
    EXPECT_FALSE(loaded.CkUpDate(color));

    // 4294967296 is past the 32-bit range, so Load raises Overflow.
    csv.SetValue(QStringLiteral("4294967296"), 5, 0); // AddR
    csv.SetPosition(1, 0);
    EXPECT_EQ(errorOf([&] { loaded.Load(csv); }), vb::err::Overflow);
}
