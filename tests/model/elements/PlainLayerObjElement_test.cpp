/*
 * Checks PlainLayerObjElement, the element with code 0. It covers the defaults, how setters round
 * and clamp before storing, how Load reads each file layout and where it leaves the cursor, and
 * what Save writes. It also covers how Compare, Copy and CopyTo treat the owned filter set, the
 * easing curves and the tween points. Load keeps cell values exactly as written, while the setters
 * round and clamp them; Copy and CopyTo go through those setters. workedExample pairs one element
 * with WorkedExampleRow, the first row Save writes for it.
 */
#include "model/elements/PlainLayerObjElement.h"
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsObjBitmap.h"
#include "model/elements/clsTweenPointData.h"
#include "model/filters/clsFilterBlur.h"
#include "tests/model/elements/ElementCells.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/PointPrinters.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

// The element of the worked example: at (120.5, 80), offset (10, 10), factor 1.5, 30 degrees,
// easing 100, everything else at its default.
void workedExample(clsLayerObjElement& e) {
    e.X(120.5f);
    e.Y(80);
    e.OffsetX(10);
    e.OffsetY(10);
    e.ScaleX(1.5f);
    e.ScaleY(1.5f);
    e.Angle(30);
    e.Edging(100);
}

// The columns are X, Y, the two offsets, the ratio flag, the scales times 10000, Bright, Toumei,
// the angle times 10000, the two skews, the easing, the curve mode text, and the custom-curve
// flag, followed by two 0 cells.
const QStringList WorkedExampleRow =
    cells("120.5 80 10 10 True 15000 15000 0 100 300000 0 0 100 XY False 0 0");

} // namespace

// A new element sits at the origin with scale 1, Toumei 100 and mode 1. It owns a filter set and
// two distinct curve tables, the XY one holding a single point, plus an empty tween point
// collection.
TEST(PlainLayerObjElement, Defaults) {
    PlainLayerObjElement e;
    EXPECT_EQ(e.eType(), 0);
    EXPECT_EQ(e.Point(), (PointF{0, 0}));
    EXPECT_EQ(e.Offset(), (PointF{0, 0}));
    EXPECT_TRUE(e.chkFixedRatio());
    EXPECT_EQ(e.ScaleX(), 1.0f);
    EXPECT_EQ(e.ScaleY(), 1.0f);
    EXPECT_EQ(e.Bright(), 0);
    EXPECT_EQ(e.Toumei(), 100);
    EXPECT_EQ(e.Angle(), 0.0f);
    EXPECT_EQ(e.SkewX(), 0.0f);
    EXPECT_EQ(e.SkewY(), 0.0f);
    EXPECT_EQ(e.Edging(), 0);
    EXPECT_EQ(e.eBlend(), 0);
    EXPECT_FALSE(e.blCustomEdging());
    EXPECT_EQ(e.EdgingAllMode(), 1);
    ASSERT_TRUE(e.inFilter());
    ASSERT_TRUE(e.EdgingTblXY());
    ASSERT_TRUE(e.EdgingTblPrm());
    EXPECT_NE(e.EdgingTblXY(), e.EdgingTblPrm());
    EXPECT_EQ(e.EdgingTblXY()->EdgingArray().size(), 1u);
    ASSERT_TRUE(e.colTweenPoint());
    EXPECT_EQ(e.tpCount(), 0);
}

// The scale, angle and skew setters store the value times 10000, clamped, halves to even.
TEST(PlainLayerObjElement, StoredIntegersOfScaleAngleAndSkew) {
    using Setter = std::function<void(clsLayerObjElement&, float)>;
    using Getter = std::function<float(const clsLayerObjElement&)>;
    struct Property {
        const char* name;
        Setter set;
        Getter get;
        int cell; // column of the stored integer in the element's first row
    };
    const Property scaleX{"ScaleX", [](auto& e, float v) { e.ScaleX(v); },
                          [](const auto& e) { return e.ScaleX(); }, 5};
    const Property scaleY{"ScaleY", [](auto& e, float v) { e.ScaleY(v); },
                          [](const auto& e) { return e.ScaleY(); }, 6};
    const Property angle{"Angle", [](auto& e, float v) { e.Angle(v); },
                         [](const auto& e) { return e.Angle(); }, 9};
    const Property skewX{"SkewX", [](auto& e, float v) { e.SkewX(v); },
                         [](const auto& e) { return e.SkewX(); }, 10};
    const Property skewY{"SkewY", [](auto& e, float v) { e.SkewY(v); },
                         [](const auto& e) { return e.SkewY(); }, 11};
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const Property& property;
        float value;
        QString stored;
        float get;
    };
    // Scales are clamped to -16384 … 16383.99, angles to -32768 … 32767.99, and skews to ±89, and
    // NaN stores the lower limit. Exact halves go to even: 0.03125 stores 312 and reads back as
    // 0.0312, while 0.09375 stores 938. For -0.00005 the product -0.5 also rounds to 0.
    const Case cases[] = {
        {scaleX, 1.5f, "15000", 1.5f},
        // The upper limit is a Single, its product the single-precision one.
        {scaleX, 20000, "163839904", 16383.99f},
        {scaleX, 16383.99f, "163839902", 16383.99f},
        {scaleY, -20000, "-163840000", -16384},
        {scaleY, -16384, "-163840000", -16384},
        {scaleX, nan, "-163840000", -16384},
        {scaleX, 0.03125f, "312", 0.0312f}, // 312.5: halves to even
        {scaleX, 0.09375f, "938", 0.0938f}, // 937.5
        {angle, 30, "300000", 30},
        {angle, 40000, "327679904", 32767.99f},
        {angle, -40000, "-327680000", -32768},
        {angle, -0.00005f, "0", 0},
        {skewX, 90, "890000", 89},
        {skewX, 89, "890000", 89},
        {skewY, -90, "-890000", -89},
        {skewY, 12.5f, "125000", 12.5f},
    };
    // The high store values are products of Singles, not 16383.99 × 10000 in decimal.
    EXPECT_EQ(static_cast<std::int32_t>(16383.99f * 10000.0f), 163839904);
    EXPECT_EQ(static_cast<std::int32_t>(32767.99f * 10000.0f), 327679904);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.property.name << " " << c.value);
        PlainLayerObjElement e;
        c.property.set(e, c.value);
        EXPECT_EQ(c.property.get(e), c.get);
        clsCSV csv;
        e.Save(csv);
        // The stored integer is what the saved cell shows, at the column given for each property.
        EXPECT_EQ(csv.GetValue(c.property.cell, 0), c.stored);
    }
}

TEST(PlainLayerObjElement, CoordinatesKeepOneDecimalThroughTheSettersOnly) {
    struct Case {
        float value;
        float stored;
    };
    // Coordinate setters keep one decimal. 12.25 rounds up to 12.3, unlike the halves to even of
    // the stored scales, -3.96 becomes -4, and -0.04 becomes 0.
    const Case cases[] = {
        {12.34f, 12.3f}, {12.25f, 12.3f}, {-3.96f, -4.0f}, {-0.04f, 0.0f}, {100, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        PlainLayerObjElement e;
        e.X(c.value);
        e.Y(c.value);
        e.OffsetX(c.value);
        e.OffsetY(c.value);
        EXPECT_EQ(e.Point(), (PointF{c.stored, c.stored}));
        EXPECT_EQ(e.Offset(), (PointF{c.stored, c.stored}));
        // Point and Offset, given both coordinates at once, round them the same way.
        e.Point({c.value, 1});
        e.Offset({2, c.value});
        EXPECT_EQ(e.Point(), (PointF{c.stored, 1}));
        EXPECT_EQ(e.Offset(), (PointF{2, c.stored}));
    }

    // Load keeps the file's value; Save writes it again; CopyTo passes it through the setter.
    PlainLayerObjElement loaded;
    clsCSV csv;
    QStringList first = WorkedExampleRow;
    first[0] = QStringLiteral("12.34");
    fillTable(csv, {first, blendRow("0", "0")});
    loaded.Load(csv);
    EXPECT_EQ(loaded.X(), 12.34f);
    EXPECT_EQ(savedRows(loaded).first().first(), QStringLiteral("12.34"));
    std::shared_ptr<clsLayerObjElement> copy = std::make_shared<PlainLayerObjElement>();
    loaded.CopyTo(copy);
    // CopyTo and Copy pass X through the setter, so the loaded 12.34 arrives as 12.3.
    EXPECT_EQ(copy->X(), 12.3f);
    EXPECT_EQ(loaded.Copy()->X(), 12.3f);
}

TEST(PlainLayerObjElement, EdgingTblFollowsTheMode) {
    struct Case {
        std::int32_t mode;
        bool positionIsXY;
        bool othersAreXY;
    };
    // Mode 0 gives the XY table for index 0 and the Prm table for any other index. Mode 1 gives XY
    // for every index and mode 2 gives Prm for every index. A mode outside these, such as 7,
    // behaves like 0, and a negative index counts as another index.
    const Case cases[] = {{0, true, false}, {1, true, true}, {2, false, false}, {7, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        PlainLayerObjElement e;
        e.EdgingAllMode(c.mode);
        EXPECT_EQ(e.EdgingTbl(0), c.positionIsXY ? e.EdgingTblXY() : e.EdgingTblPrm());
        EXPECT_EQ(e.EdgingTbl(1), c.othersAreXY ? e.EdgingTblXY() : e.EdgingTblPrm());
        EXPECT_EQ(e.EdgingTbl(-3), c.othersAreXY ? e.EdgingTblXY() : e.EdgingTblPrm());
    }
}

// The filter and curve setters refuse null with 5 and keep the object they held. A non-null table
// is stored as that very object.
TEST(PlainLayerObjElement, OwnedObjectsRefuseAnEmptyReference) {
    PlainLayerObjElement e;
    EXPECT_EQ(errorOf([&] { e.inFilter(nullptr); }), 5);
    EXPECT_EQ(errorOf([&] { e.EdgingTblXY(nullptr); }), 5);
    EXPECT_EQ(errorOf([&] { e.EdgingTblPrm(nullptr); }), 5);
    EXPECT_TRUE(e.inFilter());
    auto table = std::make_shared<clsEdgingTable>();
    e.EdgingTblPrm(table);
    EXPECT_EQ(e.EdgingTblPrm(), table);
}

// Addtp with no index, or with index 0, appends; index i inserts before the 1-based position i. So
// a, then b appended, then c inserted before position 1 gives c, a, b.
TEST(PlainLayerObjElement, TweenPointCollection) {
    PlainLayerObjElement e;
    const auto a = tweenPoint(0, 1, 1);
    const auto b = tweenPoint(1, 2, 2);
    const auto c = tweenPoint(0, 3, 3);
    e.Addtp(a);
    e.Addtp(b, 0);
    e.Addtp(c, 1);
    ASSERT_EQ(e.tpCount(), 3);
    EXPECT_EQ(e.TweenPoint(1), c);
    EXPECT_EQ(e.TweenPoint(2), a);
    EXPECT_EQ(e.TweenPoint(3), b);

    // Positions are 1-based. Out of three points, TweenPoint(4) and Removetp(0) raise 9, as do
    // insert indices 4 and -1. The failed calls leave all three points in place.
    EXPECT_EQ(errorOf([&] { e.TweenPoint(4); }), 9);
    EXPECT_EQ(errorOf([&] { e.Removetp(0); }), 9);
    EXPECT_EQ(errorOf([&] { e.Addtp(tweenPoint(0, 0, 0), 4); }), 9);
    EXPECT_EQ(errorOf([&] { e.Addtp(tweenPoint(0, 0, 0), -1); }), 9);
    EXPECT_EQ(e.tpCount(), 3);

    // Removing position 2, which holds a, moves b up to position 2.
    e.Removetp(2);
    EXPECT_EQ(e.TweenPoint(2), b);
    const auto before = e.colTweenPoint();
    // Cleartp installs a new collection, so a reference taken beforehand still holds the two
    // remaining points.
    e.Cleartp();
    EXPECT_EQ(e.tpCount(), 0);
    EXPECT_NE(e.colTweenPoint(), before) << "a new collection replaces the old one";
    EXPECT_EQ(before->Count(), 2);
}

TEST(PlainLayerObjElement, CompareTestsPositionScaleAngleSkewAndOptionallyPoints) {
    using Change = std::function<void(clsLayerObjElement&)>;
    struct Case {
        const char* name;
        Change change;
        bool equal;
        bool equalWithPoints;
    };
    // Compare looks at X, Y, ScaleY, Angle and the skews. It leaves out Bright, Toumei, blend,
    // offset, ratio, easing and filters. With true as the second argument it also compares the
    // tween points' count, types and coordinates; the default is false.
    const Case cases[] = {
        {"nothing", [](auto&) {}, true, true},
        {"Bright", [](auto& e) { e.Bright(50); }, true, true},
        {"Toumei", [](auto& e) { e.Toumei(10); }, true, true},
        {"eBlend", [](auto& e) { e.eBlend(3); }, true, true},
        {"offset", [](auto& e) { e.OffsetX(4); }, true, true},
        {"ratio", [](auto& e) { e.chkFixedRatio(false); }, true, true},
        {"easing", [](auto& e) { e.Edging(30); }, true, true},
        {"filters", [](auto& e) { e.inFilter()->blBlur(true); }, true, true},
        {"X", [](auto& e) { e.X(1); }, false, false},
        {"Y", [](auto& e) { e.Y(1); }, false, false},
        {"ScaleY", [](auto& e) { e.ScaleY(2); }, false, false},
        {"Angle", [](auto& e) { e.Angle(1); }, false, false},
        {"SkewX", [](auto& e) { e.SkewX(1); }, false, false},
        {"SkewY", [](auto& e) { e.SkewY(1); }, false, false},
        {"extra point", [](auto& e) { e.Addtp(tweenPoint(0, 5, 5)); }, true, false},
        {"point type", [](auto& e) { e.TweenPoint(1)->PointType(1); }, true, false},
        {"point y", [](auto& e) { e.TweenPoint(1)->Y(7); }, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlainLayerObjElement a;
        a.Addtp(tweenPoint(0, 5, 6));
        const auto b = a.Copy();
        c.change(*b);
        EXPECT_EQ(a.Compare(*b), c.equal);
        EXPECT_EQ(a.Compare(*b, false), c.equal);
        EXPECT_EQ(a.Compare(*b, true), c.equalWithPoints);
    }
}

// The source differs from the defaults in every field set here, so equal saved rows show that each
// field reached the target.
TEST(PlainLayerObjElement, CopyToPassesEverythingThroughTheTargetsSetters) {
    PlainLayerObjElement source;
    workedExample(source);
    source.chkFixedRatio(false);
    source.SkewX(-12.5f);
    source.SkewY(3);
    source.Bright(-20);
    source.Toumei(40);
    source.blCustomEdging(true);
    source.EdgingAllMode(0);
    source.EdgingTblXY()->EdgingArray({{0.2f, 0.4f}, {1, 1}});
    source.EdgingTblPrm()->EdgingArray({{0.7f, 0.1f}, {1, 1}});
    source.eBlend(8);
    source.inFilter()->blBlur(true);
    source.inFilter()->fltBlur()->BlurX(12);
    source.Addtp(tweenPoint(1, 3.25f, 4));

    std::shared_ptr<clsLayerObjElement> target = std::make_shared<PlainLayerObjElement>();
    // These are taken before the copy to show that CopyTo writes into the target's existing
    // tables, filter set and blur filter rather than installing the source's objects.
    const auto xyTable = target->EdgingTblXY();
    const auto filter = target->inFilter();
    const auto blur = filter->fltBlur();
    source.CopyTo(target);
    EXPECT_EQ(savedRows(*target), savedRows(source));
    EXPECT_TRUE(source.Compare(*target, true));
    EXPECT_EQ(target->EdgingTblXY(), xyTable) << "the target keeps its own tables";
    EXPECT_EQ(target->inFilter(), filter) << "and its own filter set";
    EXPECT_EQ(filter->fltBlur(), blur);
    EXPECT_NE(target->TweenPoint(1), source.TweenPoint(1)) << "points are copied";
    target->TweenPoint(1)->X(99);
    EXPECT_EQ(source.TweenPoint(1)->X(), 3.25f);
}

// The filter set and the curves of an element whose cells hold new ones are read without
// making them; whatever was read or copied before, the element then reads, saves and copies as
// one whose set and curves are new.
TEST(PlainLayerObjElement, NewFiltersAndCurvesReadAndCopyAsNew) {
    const PlainLayerObjElement fresh;
    PlainLayerObjElement custom;
    custom.EdgingAllMode(0);
    custom.EdgingTblXY()->EdgingArray({{0.2f, 0.4f}, {1, 1}});
    custom.EdgingTblPrm()->EdgingArray({{0.7f, 0.1f}, {1, 1}});
    custom.inFilter()->blBlur(true);
    custom.inFilter()->fltBlur()->BlurX(12);
    PlainLayerObjElement customPrmOnly;
    customPrmOnly.EdgingAllMode(0);
    customPrmOnly.EdgingTblPrm()->EdgingArray({{0.5f, 0.5f}, {1, 1}});

    const struct {
        const char* name;
        const PlainLayerObjElement* before; // what the reading element held
        const PlainLayerObjElement* cells;  // the element whose cells are read
    } cases[] = {{"new into new", &fresh, &fresh},
                 {"custom into new", &fresh, &custom},
                 {"new into custom", &custom, &fresh},
                 {"prm curve alone into new", &fresh, &customPrmOnly},
                 {"new into prm curve alone", &customPrmOnly, &fresh}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<clsLayerObjElement> read = std::make_shared<PlainLayerObjElement>();
        // CopyTo with true gives the reading element the prior state, curves and filters included,
        // before it loads.
        c.before->CopyTo(read, true);
        clsCSV csv;
        fillTable(csv, savedRows(*c.cells));
        read->Load(csv);
        EXPECT_EQ(savedRows(*read), savedRows(*c.cells));
        EXPECT_EQ(read->EdgingTblXY()->EdgingArray(), c.cells->EdgingTblXY()->EdgingArray());
        EXPECT_EQ(read->EdgingTblPrm()->EdgingArray(), c.cells->EdgingTblPrm()->EdgingArray());
        // CkUpDate reports no change between the filter set that was read and the one whose cells
        // were read.
        EXPECT_FALSE(read->inFilter()->CkUpDate(*c.cells->inFilter()));

        // Copies onto an element that had custom ones, and from it onto a new element.
        std::shared_ptr<clsLayerObjElement> onto = std::make_shared<PlainLayerObjElement>();
        // onto first receives the custom curves and filters. Copying read onto it must then
        // overwrite those while keeping onto's own table object.
        custom.CopyTo(onto, true);
        const auto ownCurve = onto->EdgingTblXY();
        read->CopyTo(onto, true);
        EXPECT_EQ(savedRows(*onto), savedRows(*c.cells));
        EXPECT_EQ(onto->EdgingTblXY(), ownCurve) << "the target keeps its own tables";
        std::shared_ptr<clsLayerObjElement> copy = read->Copy(true);
        EXPECT_EQ(savedRows(*copy), savedRows(*c.cells));
        // Copy gives the new element a filter set of its own.
        EXPECT_NE(copy->inFilter(), read->inFilter());
    }
}

TEST(PlainLayerObjElement, CopyPassesLoadedValuesThroughTheSetters) {
    // Load keeps the cells as they are; a copy holds what the setters make of each value (a
    // stored scale or angle read as a Single and stored again need not come back the same).
    FileVersionScope version(0x60401);
    // Load keeps these cells exactly as written, so Save writes them back unchanged.
    const QList<QStringList> loaded{
        cells("1.25 -0.04 2.45 -7.75 True 163839903 123456789 0 100 327679999 -890001 12345 0 "
              "XY False 0 0"),
        blendRow("0", "0")};
    // Passing through the setters changes several values. X 1.25 becomes 1.3, -0.04 becomes 0,
    // 2.45 becomes 2.5, and -7.75 becomes -7.8. ScaleX 163839903, read as a Single and stored
    // again, gives 163839902, and ScaleY 123456789 gives 123456797. The angle 327679999 clamps to
    // 32767.99 and stores 327679904, SkewX -890001 clamps to -89, and SkewY 12345 stays the same.
    const QList<QStringList> copied{
        cells("1.3 0 2.5 -7.8 True 163839902 123456797 0 100 327679904 -890000 12345 0 XY "
              "False 0 0"),
        blendRow("0", "0")};
    const std::shared_ptr<clsLayerObjElement> sources[] = {std::make_shared<PlainLayerObjElement>(),
                                                           std::make_shared<clsObjBitmap>()};
    // The bitmap kind loads and copies these cells the same way as the plain element.
    for (const auto& source : sources) {
        SCOPED_TRACE(source->eType());
        clsCSV csv;
        fillTable(csv, loaded);
        source->Load(csv);
        ASSERT_EQ(savedRows(*source), loaded);
        EXPECT_EQ(savedRows(*source->Copy()), copied);
    }
}

TEST(PlainLayerObjElement, CopyToATargetThatSharesObjects) {
    PlainLayerObjElement source;
    source.EdgingTblXY()->EdgingArray({{0.2f, 0.4f}, {1, 1}});
    source.EdgingTblPrm()->EdgingArray({{0.7f, 0.1f}, {1, 1}});
    source.Addtp(tweenPoint(0, 1, 2));
    std::shared_ptr<clsLayerObjElement> target = std::make_shared<PlainLayerObjElement>();
    // Writing the target's XY curve changes the source's Prm curve.
    target->EdgingTblXY(source.EdgingTblPrm());
    const auto heldPoints = target->colTweenPoint();
    heldPoints->Add(tweenPoint(1, 9, 9));
    // The expectations require the source's Prm curve to arrive intact, even though writing the
    // target's XY table overwrites it through the shared object.
    source.CopyTo(target);
    EXPECT_EQ(target->EdgingTblXY()->EdgingArray(), (std::vector<PointF>{{0.2f, 0.4f}, {1, 1}}));
    EXPECT_EQ(target->EdgingTblPrm()->EdgingArray(), (std::vector<PointF>{{0.7f, 0.1f}, {1, 1}}));
    // The points went into a new collection: the one handed out before keeps its own.
    EXPECT_NE(target->colTweenPoint(), heldPoints);
    ASSERT_EQ(heldPoints->Count(), 1);
    EXPECT_EQ(heldPoints->Item(1)->X(), 9.0f);
    ASSERT_EQ(target->tpCount(), 1);
    EXPECT_EQ(target->TweenPoint(1)->X(), 1.0f);
}

// Copy carries tween points by default, and Copy(false) leaves them out. Both copies compare equal
// when points are not compared.
TEST(PlainLayerObjElement, CopyWithAndWithoutTweenPoints) {
    PlainLayerObjElement source;
    workedExample(source);
    source.Addtp(tweenPoint(0, 1, 2));
    source.Addtp(tweenPoint(1, 3, 4));

    const auto full = source.Copy();
    EXPECT_EQ(full->eType(), 0);
    EXPECT_EQ(full->tpCount(), 2);
    EXPECT_TRUE(source.Compare(*full, true));

    const auto bare = source.Copy(false);
    EXPECT_EQ(bare->tpCount(), 0);
    EXPECT_TRUE(source.Compare(*bare));

    // Without blTPCopy the target's own points stay.
    std::shared_ptr<clsLayerObjElement> target = std::make_shared<PlainLayerObjElement>();
    target->Addtp(tweenPoint(0, 9, 9));
    source.CopyTo(target, false);
    ASSERT_EQ(target->tpCount(), 1);
    EXPECT_EQ(target->TweenPoint(1)->X(), 9);

    // An empty target receives a new plain element.
    std::shared_ptr<clsLayerObjElement> empty;
    // The empty target also receives both points, since copying points is the default.
    source.CopyTo(empty);
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->eType(), 0);
    EXPECT_EQ(empty->tpCount(), 2);
}

// Copying onto the same pointer keeps that object and its saved rows. TPCopyTo onto itself still
// leaves both points, so the copy does not lose the points it is reading from.
TEST(PlainLayerObjElement, CopyOntoItselfKeepsItsPoints) {
    std::shared_ptr<clsLayerObjElement> e = std::make_shared<PlainLayerObjElement>();
    workedExample(*e);
    e->Addtp(tweenPoint(0, 1, 2));
    e->Addtp(tweenPoint(1, 3, 4));
    const auto before = savedRows(*e);
    auto self = e;
    e->CopyTo(self);
    EXPECT_EQ(self, e);
    EXPECT_EQ(savedRows(*e), before);
    e->TPCopyTo(*e);
    EXPECT_EQ(e->tpCount(), 2);
}

// The element's cells in every layout a file can hold. Each case loads its rows into a new
// element at the given file version, checks what was read and where the cursor stopped, and,
// for the current layouts, saves the element again to the same rows.
TEST(PlainLayerObjElement, CellLayouts) {
    struct Case {
        const char* name;
        std::int32_t version;
        QList<QStringList> rows;
        std::function<void(const clsLayerObjElement&)> check;
        std::int32_t endX, endY;
        bool current; // Save writes exactly these rows
    };
    // 116 is the column of the tween point count, after the blend cell and the 115 filter cells.
    // Load stops one past it, at 117.
    const std::int32_t filterEnd = 1 + 115; // the count cell on the blend row
    const Case cases[] = {
        {"worked example",
         0x60401,
         {WorkedExampleRow, blendRow("0", "0")},
         [](const clsLayerObjElement& e) {
             EXPECT_EQ(e.Point(), (PointF{120.5f, 80}));
             EXPECT_EQ(e.Offset(), (PointF{10, 10}));
             EXPECT_EQ(e.ScaleX(), 1.5f);
             EXPECT_EQ(e.ScaleY(), 1.5f);
             EXPECT_EQ(e.Angle(), 30.0f);
             EXPECT_EQ(e.Edging(), 100);
             EXPECT_EQ(e.EdgingAllMode(), 1);
             EXPECT_EQ(e.tpCount(), 0);
         },
         filterEnd + 1,
         1,
         true},
        {"before skews: easing follows the angle",
         0x60100,
         {cells("1.5 2 0 0 False 20000 10000 5 80 450000 -30 NON True 0 0"), blendRow("3", "0")},
         [](const clsLayerObjElement& e) {
             // The 0x60100 row has no skew cells: 450000 is the angle 45, -30 is the easing, NON
             // is mode 0, and True is the custom-curve flag.
             EXPECT_EQ(e.ScaleX(), 2.0f);
             EXPECT_EQ(e.Angle(), 45.0f);
             EXPECT_EQ(e.SkewX(), 0.0f);
             EXPECT_EQ(e.SkewY(), 0.0f);
             EXPECT_EQ(e.Edging(), -30);
             EXPECT_EQ(e.EdgingAllMode(), 0);
             EXPECT_TRUE(e.blCustomEdging());
             EXPECT_EQ(e.eBlend(), 3);
         },
         filterEnd + 1,
         1,
         false},
        {"skews from 0.6.2",
         0x60200,
         {cells("0 0 0 0 True 10000 10000 0 100 0 -125000 890000 0 PRM False 0 0"),
          blendRow("0", "0")},
         [](const clsLayerObjElement& e) {
             // PRM reads as mode 2, and -125000 and 890000 are the skews -12.5 and 89.
             EXPECT_EQ(e.SkewX(), -12.5f);
             EXPECT_EQ(e.SkewY(), 89.0f);
             EXPECT_EQ(e.EdgingAllMode(), 2);
         },
         filterEnd + 1,
         1,
         true},
        {"numeric mode cell: the old layout without the easing group",
         0x50A00,
         {cells("1 2 3 4 True 10000 10000 0 100 0 25 0") + defaultFilterCells() + cells("0")},
         [](const clsLayerObjElement& e) {
             // Here the 0 after the easing 25 stands where the mode text would be and is read as
             // the blend. No curve cells are read, so the preset two-point Prm table stays. The
             // cursor ends on row 0 at 12 + 115 + 1.
             EXPECT_EQ(e.Edging(), 25);
             EXPECT_EQ(e.eBlend(), 0);
             EXPECT_EQ(e.EdgingAllMode(), 1);
             EXPECT_FALSE(e.blCustomEdging());
             EXPECT_EQ(e.EdgingTblPrm()->EdgingArray().size(), 2u) << "left untouched";
         },
         12 + 115 + 1,
         0,
         false},
        {"numeric mode cell with tween points",
         0x60401,
         {cells("1 2 3 4 True 10000 10000 0 100 0 0 0 25 14") + defaultFilterCells() + cells("1"),
          cells("Off 5.5 6")},
         [](const clsLayerObjElement& e) {
             // The mode column holds 14, which is read as the blend, so the filter cells follow on
             // the same row. The point on the next row ends the read at column 3 of row 1.
             EXPECT_EQ(e.eBlend(), 14);
             ASSERT_EQ(e.tpCount(), 1);
             EXPECT_EQ(e.TweenPoint(1)->PointType(), 1);
         },
         3,
         1,
         false},
        {"mode ALL: one curve, the PRM table untouched",
         0x60401,
         {cells("0 0 0 0 True 10000 10000 0 100 0 0 0 0 ALL True 2"), cells("0.2 0.5 0.6 0.9"),
          blendRow("0", "0")},
         [](const clsLayerObjElement& e) {
             // ALL reads as mode 1 with a single curve. Its count of 2 is followed by a row of two
             // pairs, the table gains the closing point (1,1), and the preset Prm table is left
             // untouched.
             EXPECT_EQ(e.EdgingAllMode(), 1);
             EXPECT_EQ(e.EdgingTblXY()->EdgingArray(),
                       (std::vector<PointF>{{0.2f, 0.5f}, {0.6f, 0.9f}, {1, 1}}));
             EXPECT_EQ(e.EdgingTblPrm()->EdgingArray(),
                       (std::vector<PointF>{{0.3f, 0.3f}, {1, 1}}));
         },
         filterEnd + 1,
         2,
         false},
        {"three XY pairs: the PRM count ends the pairs row",
         0x60401,
         {cells("0 0 0 0 True 10000 10000 0 100 0 0 0 0 NON True 3"),
          cells("0.1 0.2 0.3 0.4 0.5 0.6 0"), blendRow("0", "0")},
         [](const clsLayerObjElement& e) {
             // Three XY pairs plus the closing (1,1) make four points. The 0 after the pairs is
             // the Prm count, which leaves the Prm table with only its closing point.
             EXPECT_EQ(e.EdgingTblXY()->EdgingArray().size(), 4u);
             EXPECT_EQ(e.EdgingTblPrm()->EdgingArray().size(), 1u);
         },
         filterEnd + 1,
         2,
         true},
        {"both curves on rows of their own",
         0x60401,
         {cells("0 0 0 0 True 10000 10000 0 100 0 0 0 0 NON True 1"), cells("0.25 0.75 1"),
          cells("0.5 0.125"), blendRow("2", "0")},
         [](const clsLayerObjElement& e) {
             // Each table gets its one pair plus (1,1). The Prm count 1 ends the XY row, and its
             // pair fills a row of its own, so the blend row is row 3.
             EXPECT_EQ(e.EdgingTblXY()->EdgingArray(),
                       (std::vector<PointF>{{0.25f, 0.75f}, {1, 1}}));
             EXPECT_EQ(e.EdgingTblPrm()->EdgingArray(),
                       (std::vector<PointF>{{0.5f, 0.125f}, {1, 1}}));
             EXPECT_EQ(e.eBlend(), 2);
         },
         filterEnd + 1,
         3,
         true},
        {"empty mode cell reads as XY",
         0x60401,
         {cells("0 0 0 0 True 10000 10000 0 100 0 0 0 0 ~ False 0 0"), blendRow("0", "0")},
         [](const clsLayerObjElement& e) { EXPECT_EQ(e.EdgingAllMode(), 1); },
         filterEnd + 1,
         1,
         false},
        {"tween points on a row of their own",
         0x60401,
         {WorkedExampleRow, blendRow("0", "2"), cells("On 10 20 Off 30.5 -40")},
         [](const clsLayerObjElement& e) {
             // A count of 2 on the blend row places the points on the next row, each as a type
             // text followed by x and y. On reads as type 0 and Off as 1. The cursor stops at
             // column 6, after three cells per point.
             ASSERT_EQ(e.tpCount(), 2);
             EXPECT_EQ(e.TweenPoint(1)->PointType(), 0);
             EXPECT_EQ(e.TweenPoint(1)->PointXY(), (PointF{10, 20}));
             EXPECT_EQ(e.TweenPoint(2)->PointType(), 1);
             EXPECT_EQ(e.TweenPoint(2)->PointXY(), (PointF{30.5f, -40}));
         },
         6,
         2,
         true},
        {"point type other than On reads as Off",
         0x60401,
         {WorkedExampleRow, blendRow("0", "2"), cells("on 1 2 X 3 4")},
         [](const clsLayerObjElement& e) {
             // Only the exact text On is type 0, so both on and X read as 1.
             ASSERT_EQ(e.tpCount(), 2);
             EXPECT_EQ(e.TweenPoint(1)->PointType(), 1);
             EXPECT_EQ(e.TweenPoint(2)->PointType(), 1);
         },
         6,
         2,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FileVersionScope version(c.version);
        PlainLayerObjElement e;
        // Presetting the Prm table shows which layouts leave it untouched.
        e.EdgingTblPrm()->EdgingArray({{0.3f, 0.3f}, {1, 1}});
        clsCSV csv;
        fillTable(csv, c.rows);
        e.Load(csv);
        c.check(e);
        EXPECT_EQ(csv.X(), c.endX);
        EXPECT_EQ(csv.Y(), c.endY);
        // Current layouts must save back to the same rows and end with the cursor where Load
        // stopped.
        if (c.current) {
            EXPECT_EQ(savedRows(e), c.rows);
            clsCSV out;
            e.Save(out);
            EXPECT_EQ(out.X(), c.endX);
            EXPECT_EQ(out.Y(), c.endY);
        }
    }
}

TEST(PlainLayerObjElement, SaveOfTheWorkedExampleAndOfAModeOutsideTheThree) {
    PlainLayerObjElement e;
    workedExample(e);
    EXPECT_EQ(savedRows(e), (QList<QStringList>{WorkedExampleRow, blendRow("0", "0")}));

    // A mode outside 0 to 2 saves an empty mode cell followed by the custom flag False. That empty
    // cell loads back as mode 1.
    e.EdgingAllMode(5);
    clsCSV csv;
    e.Save(csv);
    EXPECT_EQ(csv.GetValue(13, 0), QString());
    EXPECT_EQ(csv.GetValue(14, 0), QStringLiteral("False"));
    PlainLayerObjElement back;
    csv.SetPosition(0, 0);
    back.Load(csv);
    EXPECT_EQ(back.EdgingAllMode(), 1);
}

TEST(PlainLayerObjElement, MalformedCellsRaiseTheConversionErrors) {
    struct Case {
        const char* name;
        int column;
        QString text;
        std::int32_t error;
    };
    // A non-numeric X or ratio text raises 13, a scale cell beyond 32 bits raises 6, and an empty
    // Toumei cell raises 13.
    const Case cases[] = {
        {"X", 0, "a", 13},
        {"ratio", 4, "maybe", 13},
        {"scale beyond 32 bits", 5, "3000000000", 6},
        {"empty Toumei", 8, "", 13},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList first = WorkedExampleRow;
        first[c.column] = c.text;
        clsCSV csv;
        fillTable(csv, {first, blendRow("0", "0")});
        PlainLayerObjElement e;
        EXPECT_EQ(errorOf([&] { e.Load(csv); }), c.error);
    }

    // A point count beyond the row stops at the first missing coordinate.
    clsCSV csv;
    // The row holds only one point, so the second point's x cell is empty and raises 13.
    fillTable(csv, {WorkedExampleRow, blendRow("0", "1000000000"), cells("On 1 2")});
    PlainLayerObjElement e;
    EXPECT_EQ(errorOf([&] { e.Load(csv); }), 13);
}
