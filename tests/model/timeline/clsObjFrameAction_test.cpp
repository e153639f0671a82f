/*
 * Tests the frame action, which pairs a comment with a script object it owns and forwards script
 * text and mode to that object. The fixture saves the program-wide ProjectFileVersion when it is
 * constructed and puts it back in TearDown. This matters because the load test changes the version
 * to choose between the current row layout and the older one, which has no target path cell. Rows
 * are built and parsed through the CellRow helpers, and load failures are read as error numbers.
 */
#include "core/ProjectFileVersion.h"
#include "core/clsCSV.h"
#include "model/timeline/clsObjFrameAction.h"
#include "tests/model/timeline/CellRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

class FrameActionTest : public ::testing::Test {
protected:
    // TearDown runs after each test body even when an expectation fails, so a changed version
    // cannot leak into later tests.
    void TearDown() override { ProjectFileVersion = savedFileVersion_; }

private:
    std::int32_t savedFileVersion_ = ProjectFileVersion;
};

} // namespace

TEST_F(FrameActionTest, NewActionHoldsFreeText) {
    clsObjFrameAction a;
    EXPECT_EQ(a.eType(), 10);
    ASSERT_TRUE(a.inScript());
    EXPECT_EQ(a.eScriptMode(), -1);
    EXPECT_EQ(a.Script(), QString());
    EXPECT_EQ(a.TimeLineText(), QString());

    // Setting a null script still leaves a script in place, in mode -1, so inScript stays
    // non-null.
    a.inScript(nullptr);
    ASSERT_TRUE(a.inScript());
    EXPECT_EQ(a.eScriptMode(), -1);
}

TEST_F(FrameActionTest, TimeLineTextPrefersTheComment) {
    clsObjFrameAction a;
    a.eScriptMode(1);
    // With no comment the text falls back to the script's description, here the one for mode 1,
    // and a comment replaces it.
    EXPECT_EQ(a.TimeLineText(), QStringLiteral("停止"));
    a.Comment(QStringLiteral("ここで止める"));
    EXPECT_EQ(a.TimeLineText(), QStringLiteral("ここで止める"));
}

TEST_F(FrameActionTest, ScriptAndModePassThrough) {
    clsObjFrameAction a;
    a.Script(QStringLiteral("trace(1);"));
    EXPECT_EQ(a.inScript()->Script(), QStringLiteral("trace(1);"));
    a.eScriptMode(3);
    EXPECT_EQ(a.inScript()->eScriptMode(), 3);
    // Mode 3 builds its own statement, so the free text set above is no longer what Script
    // returns.
    EXPECT_EQ(a.Script(), QStringLiteral("prevFrame();"));
}

TEST_F(FrameActionTest, CompareNeedsCommentAndScript) {
    clsObjFrameAction a;
    clsObjFrameAction b;
    a.eScriptMode(4);
    b.eScriptMode(4);
    EXPECT_TRUE(a.Compare(b));
    // The target path is not part of Compare, but the comment and the mode are.
    b.inScript()->TargetPath(QStringLiteral("_root"));
    EXPECT_TRUE(a.Compare(b));
    b.Comment(QStringLiteral("x"));
    EXPECT_FALSE(a.Compare(b));
    b.Comment(QString());
    b.eScriptMode(3);
    EXPECT_FALSE(a.Compare(b));
}

TEST_F(FrameActionTest, CopyHasItsOwnScript) {
    clsObjFrameAction a;
    a.Comment(QStringLiteral("c"));
    a.eScriptMode(2);
    a.inScript()->nPrm1(1);
    a.inScript()->strPrm1(QStringLiteral("end"));
    a.inScript()->TargetPath(QStringLiteral("_parent"));

    const auto copy = a.Copy();
    // Copy gives a separate script object, so editing the copy's parameters leaves the original's
    // unchanged.
    EXPECT_NE(copy->inScript(), a.inScript());
    EXPECT_TRUE(copy->Compare(a));
    EXPECT_EQ(copy->Comment(), QStringLiteral("c"));
    EXPECT_EQ(copy->inScript()->TargetPath(), QStringLiteral("_parent"));

    copy->inScript()->strPrm1(QStringLiteral("start"));
    EXPECT_EQ(a.inScript()->strPrm1(), QStringLiteral("end"));
}

TEST_F(FrameActionTest, CellsAreTheCommentThenTheScript) {
    clsObjFrameAction a;
    a.Comment(QStringLiteral("jump"));
    a.eScriptMode(5);
    a.inScript()->strPrm1(QStringLiteral("http://a.jp/?q=\"1\""));
    a.inScript()->TargetPath(QStringLiteral("_root"));
    // The cells are the comment followed by seven script cells: empty free text, mode 5, both
    // numbers, the quoted first string with its quotes doubled, the empty second string, and the
    // target.
    const QString row = QStringLiteral("jump,,5,0,0,\"http://a.jp/?q=\"\"1\"\"\",,_root");
    EXPECT_EQ(savedRow(a), row + QStringLiteral("\r\n"));

    ProjectFileVersion = CurrentProjectFileVersion;
    clsObjFrameAction back;
    // Eight cells leave the last read at index 7.
    EXPECT_EQ(loadRow(back, row), 7);
    EXPECT_TRUE(back.Compare(a));
    EXPECT_EQ(back.inScript()->TargetPath(), QStringLiteral("_root"));
    EXPECT_EQ(back.inScript()->strPrm1(), QStringLiteral("http://a.jp/?q=\"1\""));

    // Before 0.5.6 the script ends after its window cell.
    ProjectFileVersion = 0x50500;
    clsObjFrameAction old;
    // Only seven cells are read, so the load returns 6 and the target stays empty.
    EXPECT_EQ(loadRow(old, QStringLiteral("jump,,5,0,0,http://a.jp/,")), 6);
    EXPECT_EQ(old.inScript()->TargetPath(), QString());
    EXPECT_EQ(old.Script(), QStringLiteral("getURL(\"http://a.jp/\");"));

    clsObjFrameAction bad;
    // A non-numeric mode cell fails with 13.
    EXPECT_EQ(errorOf([&] { loadRow(bad, QStringLiteral("c,,x,0,0,,,")); }), 13);
}
