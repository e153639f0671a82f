/*
 * Tests how clsEdgingTable keeps its edging pairs and writes them to and reads them from a clsCSV,
 * and ends with the coordinates of clsTweenPointData. The last pair in the array is never written.
 * Save puts the count of the other pairs in one cell and their x y values on the next row. Load
 * rebuilds the list and adds the (1,1) end point back. A load that fails raises an error and
 * leaves the array as it was.
 */
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsTweenPointData.h"
#include "tests/model/elements/ElementCells.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/PointPrinters.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Turns a brace list into a vector, so an expected array can be written inline and compared with
// EdgingArray().
std::vector<PointF> pairs(std::initializer_list<PointF> list) {
    return list;
}

} // namespace

TEST(clsEdgingTable, NewTableHoldsOnlyTheEndPointAndSavesOneCell) {
    clsEdgingTable table;
    // A new table holds only the end point, so Save writes a count of 0, adds no pair row and
    // leaves the cursor at (0,0).
    EXPECT_EQ(table.EdgingArray(), pairs({{1, 1}}));
    clsCSV csv;
    table.Save(csv);
    EXPECT_EQ(tableRows(csv), QList<QStringList>{cells("0")});
    EXPECT_EQ(csv.X(), 0);
    EXPECT_EQ(csv.Y(), 0);
}

TEST(clsEdgingTable, PairsGoOnTheNextRowAndReadBackWithTheEndPoint) {
    clsEdgingTable table;
    // Three points with (1,1) last are saved as count 2, and row 1 gets four cells, so the cursor
    // ends on column 3.
    table.EdgingArray(pairs({{0.2f, 0.5f}, {0.6f, 0.9f}, {1, 1}}));
    clsCSV csv;
    table.Save(csv);
    EXPECT_EQ(tableRows(csv), (QList<QStringList>{cells("2"), cells("0.2 0.5 0.6 0.9")}));
    EXPECT_EQ(csv.X(), 3) << "the cursor rests on the last y";
    EXPECT_EQ(csv.Y(), 1);

    clsEdgingTable loaded;
    // Load reads from the cursor, so the cursor goes back to the origin first; afterwards it stops
    // where Save stopped.
    csv.SetPosition(0, 0);
    loaded.Load(csv);
    EXPECT_EQ(loaded.EdgingArray(), pairs({{0.2f, 0.5f}, {0.6f, 0.9f}, {1, 1}}));
    EXPECT_EQ(csv.X(), 3);
    EXPECT_EQ(csv.Y(), 1);
}

TEST(clsEdgingTable, CountZeroLeavesOnlyTheEndPoint) {
    clsEdgingTable table;
    table.EdgingArray(pairs({{0.3f, 0.1f}, {1, 1}}));
    clsCSV csv;
    // A count of 0 replaces the pairs already held instead of keeping them.
    fillTable(csv, {cells("0")});
    table.Load(csv);
    EXPECT_EQ(table.EdgingArray(), pairs({{1, 1}}));
}

TEST(clsEdgingTable, ArraySetAsGivenAndSavedWithoutItsLastPair) {
    clsEdgingTable table;
    // The setter keeps the array as given, without adding (1,1), and Save drops its last pair
    // whatever it is: two pairs save as count 1.
    table.EdgingArray(pairs({{0.1f, 0.2f}, {0.4f, 0.3f}}));
    EXPECT_EQ(table.EdgingArray(), pairs({{0.1f, 0.2f}, {0.4f, 0.3f}}));
    clsCSV csv;
    table.Save(csv);
    EXPECT_EQ(tableRows(csv), (QList<QStringList>{cells("1"), cells("0.1 0.2")}));

    // An empty array saves as count 0.
    table.EdgingArray({});
    clsCSV empty;
    table.Save(empty);
    EXPECT_EQ(tableRows(empty), QList<QStringList>{cells("0")});
}

TEST(clsEdgingTable, MalformedCellsRaiseAndLeaveTheTable) {
    struct Case {
        const char* name;
        QList<QStringList> rows;
        std::int32_t error;
    };
    // Error 13 is raised for cells that are not numbers and for a count larger than the pairs in
    // the row, even 2147483647. Error 9 is raised for a negative count.
    const Case cases[] = {
        {"count not a number", {cells("x")}, 13},
        {"negative count", {cells("-1")}, 9},
        {"count beyond the row", {cells("3"), cells("0.1 0.2 0.3 0.4")}, 13},
        {"huge count", {cells("2147483647"), cells("0.1 0.2")}, 13},
        {"pair not a number", {cells("1"), cells("0.1 y")}, 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsEdgingTable table;
        table.EdgingArray(pairs({{0.5f, 0.5f}, {1, 1}}));
        clsCSV csv;
        fillTable(csv, c.rows);
        EXPECT_EQ(errorOf([&] { table.Load(csv); }), c.error);
        EXPECT_EQ(table.EdgingArray(), pairs({{0.5f, 0.5f}, {1, 1}}));
    }
}

TEST(clsTweenPointData, NewPointAndExactCoordinates) {
    clsTweenPointData p;
    EXPECT_EQ(p.PointType(), 0);
    // A new point has type 0 and lies at the origin. Coordinates are stored as the floats given,
    // and PointXY sets both at once.
    EXPECT_EQ(p.PointXY(), (PointF{0, 0}));
    p.X(12.34f);
    p.Y(-0.01f);
    EXPECT_EQ(p.X(), 12.34f) << "no decimal step";
    EXPECT_EQ(p.PointXY(), (PointF{12.34f, -0.01f}));
    p.PointXY({1.25f, 2.5f});
    EXPECT_EQ(p.X(), 1.25f);
    EXPECT_EQ(p.Y(), 2.5f);
}
