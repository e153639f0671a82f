/*
 * Tests clsLayerFolder, the timeline object of type 15: its defaults, its one-row CSV form through
 * savedRow and loadRow, the errors its load raises, and Copy. The folder depth is a runtime value:
 * it is neither saved nor copied.
 */
#include "model/timeline/clsLayerFolder.h"
#include "tests/model/timeline/CellRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(clsLayerFolder, NewFolderIsExpandedAndEmpty) {
    clsLayerFolder f;
    EXPECT_EQ(f.eType(), 15);
    EXPECT_TRUE(f.Expand());
    EXPECT_EQ(f.LayerCount(), 0);
    EXPECT_EQ(f.FolderDepth(), 0);
}

// The row holds name, layer count, the expand flag as True/False text and the comment, quoted with
// its quotes doubled. The depth of 2 is not written and loads back as 0; Load leaves the cursor on
// column 3.
TEST(clsLayerFolder, CellsRoundTripWithoutTheDepth) {
    clsLayerFolder f;
    f.FolderName(QStringLiteral("背景"));
    f.LayerCount(3);
    f.Expand(false);
    f.Comment(QStringLiteral("say \"hi\""));
    f.FolderDepth(2);
    EXPECT_EQ(savedRow(f), QStringLiteral("背景,3,False,\"say \"\"hi\"\"\"\r\n"));

    clsLayerFolder back;
    EXPECT_EQ(loadRow(back, QStringLiteral("背景,3,False,\"say \"\"hi\"\"\"")), 3);
    EXPECT_EQ(back.FolderName(), QStringLiteral("背景"));
    EXPECT_EQ(back.LayerCount(), 3);
    EXPECT_FALSE(back.Expand());
    EXPECT_EQ(back.Comment(), QStringLiteral("say \"hi\""));
    EXPECT_EQ(back.FolderDepth(), 0);

    // The comment may be missing at the row's end.
    clsLayerFolder noComment;
    loadRow(noComment, QStringLiteral("f,0,TRUE"));
    EXPECT_TRUE(noComment.Expand());
    EXPECT_EQ(noComment.Comment(), QString());
}

// An empty or non-numeric count or flag raises 13. A count one past 2147483647, the largest 32-bit
// value, raises 6.
TEST(clsLayerFolder, LoadFailsOnBadNumbersAndFlags) {
    struct Case {
        const char* row;
        std::int32_t error;
    };
    for (const Case& c : {Case{"f,,True,", 13}, Case{"f,2,,", 13}, Case{"f,2,open,", 13},
                          Case{"f,2147483648,True,", 6}}) {
        SCOPED_TRACE(c.row);
        clsLayerFolder f;
        EXPECT_EQ(errorOf([&] { loadRow(f, QString::fromLatin1(c.row)); }), c.error);
    }
}

// Copy keeps name, comment, count and expand flag, but the depth set to 3 comes back as 0.
TEST(clsLayerFolder, CopyLeavesTheDepthBehind) {
    clsLayerFolder f;
    f.FolderName(QStringLiteral("f"));
    f.Comment(QStringLiteral("c"));
    f.LayerCount(4);
    f.Expand(false);
    f.FolderDepth(3);
    const auto copy = f.Copy();
    EXPECT_EQ(copy->FolderName(), QStringLiteral("f"));
    EXPECT_EQ(copy->Comment(), QStringLiteral("c"));
    EXPECT_EQ(copy->LayerCount(), 4);
    EXPECT_FALSE(copy->Expand());
    EXPECT_EQ(copy->FolderDepth(), 0);
}
