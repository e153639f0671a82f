/*
 * Tests the frame label, a name plus an anchor flag. The flag only adds a marker to the timeline
 * text, is ignored by Compare, and is an optional second cell when loading.
 */
#include "model/timeline/clsObjFrameLabel.h"
#include "tests/model/timeline/CellRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(clsObjFrameLabel, TimeLineTextMarksAnchors) {
    clsObjFrameLabel l;
    EXPECT_EQ(l.eType(), 2);
    l.LabelName(QStringLiteral("start"));
    EXPECT_EQ(l.TimeLineText(), QStringLiteral("start"));
    l.blAnchor(true);
    // The anchor puts a marker before the name.
    EXPECT_EQ(l.TimeLineText(), QStringLiteral("▼start"));
}

TEST(clsObjFrameLabel, CompareLooksAtTheNameOnly) {
    clsObjFrameLabel a;
    clsObjFrameLabel b;
    a.LabelName(QStringLiteral("intro"));
    b.LabelName(QStringLiteral("intro"));
    b.blAnchor(true);
    EXPECT_TRUE(a.Compare(b));
    b.LabelName(QStringLiteral("Intro"));
    // Names are compared case-sensitively.
    EXPECT_FALSE(a.Compare(b));
}

TEST(clsObjFrameLabel, CellsWithAndWithoutTheAnchorCell) {
    clsObjFrameLabel l;
    l.LabelName(QStringLiteral("a,b"));
    l.blAnchor(true);
    // The comma forces quotes around the name, and the flag is written as True.
    EXPECT_EQ(savedRow(l), QStringLiteral("\"a,b\",True\r\n"));

    struct Case {
        const char* row;
        bool anchor;
    };
    // True and -1 read as set, while false, an empty cell and no cell at all read as clear; the
    // load returns 1 in every case.
    for (const Case& c :
         {Case{"\"a,b\",True", true}, Case{"\"a,b\",false", false}, Case{"\"a,b\",-1", true},
          Case{"\"a,b\",", false}, Case{"\"a,b\"", false}}) {
        SCOPED_TRACE(c.row);
        clsObjFrameLabel back;
        EXPECT_EQ(loadRow(back, QString::fromLatin1(c.row)), 1);
        EXPECT_EQ(back.LabelName(), QStringLiteral("a,b"));
        EXPECT_EQ(back.blAnchor(), c.anchor);
    }

    clsObjFrameLabel bad;
    // An anchor cell in none of these forms fails with 13.
    EXPECT_EQ(errorOf([&] { loadRow(bad, QStringLiteral("x,yes")); }), 13);
}

TEST(clsObjFrameLabel, CopyTakesBothFields) {
    clsObjFrameLabel l;
    l.LabelName(QStringLiteral("top"));
    l.blAnchor(true);
    const auto copy = l.Copy();
    EXPECT_EQ(copy->LabelName(), QStringLiteral("top"));
    EXPECT_TRUE(copy->blAnchor());
}
