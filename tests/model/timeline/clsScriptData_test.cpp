/*
 * Tests the script data object, which either stores free text or builds a statement and a
 * description from a mode, two numbers, two strings and a target path. The generated statement
 * depends on the program-wide SWF version: version 4 uses slash target syntax and versions 6 to 8
 * use dot syntax. Loading depends on ProjectFileVersion, which decides whether the target path
 * cell is read. A table of simple actions drives the statement, description and round-trip tests.
 * The remaining tests cover mode switching, comparison, copying, the seven-cell layout and load
 * errors.
 */
#include "core/ProjectFileVersion.h"
#include "core/clsCSV.h"
#include "model/timeline/clsScriptData.h"
#include "swf/mdlSWFTag.h"
#include "tests/model/timeline/CellRow.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Restores the program-wide versions the tests change.
class ScriptDataTest : public ::testing::Test {
protected:
    void TearDown() override {
        mdlSWFTag::CurrentSWFVersion = savedSWFVersion_;
        ProjectFileVersion = savedFileVersion_;
    }

private:
    // Default member initializers run when the fixture is constructed, before the test body, so
    // these hold the values in force before any change.
    std::int32_t savedSWFVersion_ = mdlSWFTag::CurrentSWFVersion;
    std::int32_t savedFileVersion_ = ProjectFileVersion;
};

// One row of the table holds the inputs to make and the statement and description expected from
// them.
struct SimpleAction {
    const char* name;
    std::int32_t mode;
    std::int32_t nPrm1;
    std::int32_t nPrm2;
    QString strPrm1;
    QString strPrm2;
    QString target;
    QString swf4;    // Script with CurrentSWFVersion 4
    QString swf6to8; // Script with CurrentSWFVersion 6, 7 and 8
    QString comment;
};

// The free text is set before the mode, so rows in mode -1 return it and the other rows keep it
// stored but hidden.
clsScriptData make(const SimpleAction& a) {
    clsScriptData s;
    s.Script(QStringLiteral("trace(1);"));
    s.eScriptMode(a.mode);
    s.nPrm1(a.nPrm1);
    s.nPrm2(a.nPrm2);
    s.strPrm1(a.strPrm1);
    s.strPrm2(a.strPrm2);
    s.TargetPath(a.target);
    return s;
}

// Reads UTF-8 source text so that non-ASCII descriptions and escaped characters survive into
// QString.
QString q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// Mode -1 ignores the target. In mode 2, nPrm1 0 takes strPrm1 as a frame number and 1 takes it as
// a quoted label, while nPrm2 0 plays and 1 stops. Mode 5 adds the window only when strPrm2 is not
// empty, and modes 6 and 9 give an empty statement and description. Other tests pick row 9, the
// label goto with target this, by index.
const std::vector<SimpleAction>& simpleActions() {
    // clang-format off
    static const std::vector<SimpleAction> rows = {
        {"free text", -1, 0, 0, {}, {}, {}, q("trace(1);"), q("trace(1);"), {}},
        {"free text ignores target", -1, 0, 0, {}, {}, q("_root"), q("trace(1);"),
         q("trace(1);"), {}},
        {"play", 0, 0, 0, {}, {}, {}, q("play();"), q("play();"), q("再生")},
        {"play on parent", 0, 0, 0, {}, {}, q("_parent"), q("_parent/play();"),
         q("_parent.play();"), q("再生")},
        {"stop", 1, 0, 0, {}, {}, {}, q("stop();"), q("stop();"), q("停止")},
        {"stop on root", 1, 0, 0, {}, {}, q("_root"), q("_root/stop();"), q("_root.stop();"),
         q("停止")},
        {"goto frame and play", 2, 0, 0, q("10"), {}, {}, q("gotoAndPlay(10);"),
         q("gotoAndPlay(10);"), q("ジャンプして再生(10)")},
        {"goto frame and stop", 2, 0, 1, q("10"), {}, {}, q("gotoAndStop(10);"),
         q("gotoAndStop(10);"), q("ジャンプして停止(10)")},
        {"goto label and play", 2, 1, 0, q("end"), {}, {}, q("gotoAndPlay(\"end\");"),
         q("gotoAndPlay(\"end\");"), q("ジャンプして再生(\"end\")")},
        {"goto label and stop on this", 2, 1, 1, q("end"), {}, q("this"),
         q("this/gotoAndStop(\"end\");"), q("this.gotoAndStop(\"end\");"),
         q("ジャンプして停止(\"end\")")},
        {"previous frame", 3, 0, 0, {}, {}, {}, q("prevFrame();"), q("prevFrame();"),
         q("前のフレームへ移動して停止")},
        {"next frame on root", 4, 0, 0, {}, {}, q("_root"), q("_root/nextFrame();"),
         q("_root.nextFrame();"), q("次のフレームへ移動して停止")},
        {"get URL", 5, 0, 0, q("http://a.jp/"), {}, {}, q("getURL(\"http://a.jp/\");"),
         q("getURL(\"http://a.jp/\");"), q("URLを取得(\"http://a.jp/\")")},
        {"get URL into window", 5, 0, 0, q("http://a.jp/"), q("_blank"), {},
         q("getURL(\"http://a.jp/\",\"_blank\");"), q("getURL(\"http://a.jp/\",\"_blank\");"),
         q("URLを取得(\"http://a.jp/\",\"_blank\")")},
        // Quotes and backslashes are escaped in the statement only; the description shows
        // the text as typed.
        {"get URL with quote and backslash", 5, 0, 0, q("a\"b\\c"), q("w\"\\"), {},
         q(R"(getURL("a\"b\\c","w\"\\");)"), q(R"(getURL("a\"b\\c","w\"\\");)"),
         q(R"(URLを取得("a"b\c","w"\"))")},
        {"goto label with quote", 2, 1, 0, q("say \"hi\""), {}, {},
         q(R"(gotoAndPlay("say \"hi\"");)"), q(R"(gotoAndPlay("say \"hi\"");)"),
         q(R"(ジャンプして再生("say "hi""))")},
        {"get URL with line break", 5, 0, 0, q("a\r\nb"), {}, {}, q(R"(getURL("a\r\nb");)"),
         q(R"(getURL("a\r\nb");)"), q("URLを取得(\"a\r\nb\")")},
        {"unknown mode", 6, 0, 0, q("x"), {}, {}, {}, {}, {}},
        {"unknown mode with target", 9, 0, 0, {}, {}, q("_root"), {}, {}, {}},
    };
    // clang-format on
    return rows;
}

} // namespace

// Each row must give the same description in every version, and its statements may differ only in
// target syntax between version 4 and versions 6 to 8.
TEST_F(ScriptDataTest, SimpleActionStatementsAndDescriptions) {
    for (const SimpleAction& a : simpleActions()) {
        SCOPED_TRACE(a.name);
        const clsScriptData s = make(a);
        mdlSWFTag::CurrentSWFVersion = 4;
        EXPECT_EQ(s.Script(), a.swf4);
        EXPECT_EQ(s.Comment(), a.comment);
        for (const std::int32_t version : {6, 7, 8}) {
            mdlSWFTag::CurrentSWFVersion = version;
            EXPECT_EQ(s.Script(), a.swf6to8) << "SWF " << version;
            EXPECT_EQ(s.Comment(), a.comment);
        }
    }
}

// Saving writes the strings as typed, escaped only for CSV, so the loaded strings equal the inputs
// and the rebuilt statement equals the original.
TEST_F(ScriptDataTest, StoredCellsKeepTheTypedText) {
    ProjectFileVersion = CurrentProjectFileVersion;
    for (const SimpleAction& a : simpleActions()) {
        SCOPED_TRACE(a.name);
        const clsScriptData s = make(a);
        clsScriptData back;
        loadRow(back, savedRow(s));
        EXPECT_EQ(back.strPrm1(), a.strPrm1);
        EXPECT_EQ(back.strPrm2(), a.strPrm2);
        EXPECT_EQ(back.TargetPath(), a.target);
        EXPECT_EQ(back.Script(), s.Script());
        EXPECT_EQ(back.Comment(), a.comment);
    }
}

// A new object is in mode 0, which plays.
TEST_F(ScriptDataTest, NewObjectPlays) {
    clsScriptData s;
    EXPECT_EQ(s.eScriptMode(), 0);
    EXPECT_EQ(s.Script(), QStringLiteral("play();"));
    EXPECT_EQ(s.Comment(), QStringLiteral("再生"));
}

TEST_F(ScriptDataTest, SwitchingToGotoResetsOnlyParametersOutsideZeroAndOne) {
    clsScriptData s;
    s.nPrm1(5);
    s.nPrm2(1);
    // Changing into mode 2 resets each number outside 0 and 1 to 0, so nPrm1 5 becomes 0 and nPrm2
    // 1 stays.
    s.eScriptMode(2);
    EXPECT_EQ(s.nPrm1(), 0);
    EXPECT_EQ(s.nPrm2(), 1);

    // Setting the current mode again changes nothing.
    s.nPrm1(5);
    s.nPrm2(-3);
    s.eScriptMode(2);
    EXPECT_EQ(s.nPrm1(), 5);
    EXPECT_EQ(s.nPrm2(), -3);

    // Other modes leave the parameters alone.
    s.eScriptMode(5);
    EXPECT_EQ(s.nPrm1(), 5);
    EXPECT_EQ(s.nPrm2(), -3);
    // Entering mode 2 from mode 5 resets both numbers, 5 and -3, to 0.
    s.eScriptMode(2);
    EXPECT_EQ(s.nPrm1(), 0);
    EXPECT_EQ(s.nPrm2(), 0);
}

TEST_F(ScriptDataTest, FreeTextIsKeptInEveryMode) {
    clsScriptData s;
    s.eScriptMode(-1);
    s.Script(QStringLiteral("a = 1;"));
    // Leaving free-text mode keeps the stored text, and returning to -1 shows it again.
    s.eScriptMode(1);
    EXPECT_EQ(s.Script(), QStringLiteral("stop();"));
    s.eScriptMode(-1);
    EXPECT_EQ(s.Script(), QStringLiteral("a = 1;"));
}

TEST_F(ScriptDataTest, CompareIgnoresTargetPath) {
    clsScriptData a = make(simpleActions()[9]);
    clsScriptData b = make(simpleActions()[9]);
    // Row 9 targets this, and changing the target to _root still compares equal, while a change to
    // strPrm1, nPrm2, the mode or strPrm2 does not.
    b.TargetPath(QStringLiteral("_root"));
    EXPECT_TRUE(a.Compare(b));

    b.strPrm1(QStringLiteral("End"));
    EXPECT_FALSE(a.Compare(b));
    // Assigning a returns b to a's values before the next single change.
    b = a;
    b.nPrm2(0);
    EXPECT_FALSE(a.Compare(b));
    b = a;
    b.eScriptMode(1);
    EXPECT_FALSE(a.Compare(b));
    b = a;
    b.strPrm2(QStringLiteral("_top"));
    EXPECT_FALSE(a.Compare(b));

    clsScriptData freeA;
    clsScriptData freeB;
    freeA.eScriptMode(-1);
    freeB.eScriptMode(-1);
    freeA.Script(QStringLiteral("stop();"));
    // In free-text mode the text is compared case-sensitively.
    freeB.Script(QStringLiteral("Stop();"));
    EXPECT_FALSE(freeA.Compare(freeB));
    freeB.Script(QStringLiteral("stop();"));
    EXPECT_TRUE(freeA.Compare(freeB));
}

TEST_F(ScriptDataTest, CopyToCreatesOrFillsAnIndependentTarget) {
    clsScriptData s = make(simpleActions()[9]);

    std::shared_ptr<clsScriptData> target;
    // A null target is given a new object holding the copy.
    s.CopyTo(target);
    ASSERT_TRUE(target);
    EXPECT_TRUE(target->Compare(s));
    EXPECT_EQ(target->TargetPath(), QStringLiteral("this"));
    // Editing the created object leaves the source's strPrm1 as end.
    target->strPrm1(QStringLiteral("other"));
    EXPECT_EQ(s.strPrm1(), QStringLiteral("end"));

    // An existing target in mode 2 with odd parameters receives them all as they are.
    auto existing = std::make_shared<clsScriptData>();
    existing->eScriptMode(2);
    const clsScriptData* before = existing.get();
    clsScriptData odd;
    odd.eScriptMode(2);
    odd.nPrm1(7);
    odd.nPrm2(9);
    // The existing object is filled in place, and its nPrm1 7 and nPrm2 9 are kept rather than
    // reset, even though both lie outside 0 and 1.
    odd.CopyTo(existing);
    EXPECT_EQ(existing.get(), before);
    EXPECT_EQ(existing->nPrm1(), 7);
    EXPECT_EQ(existing->nPrm2(), 9);

    const auto copy = s.Copy();
    EXPECT_TRUE(copy->Compare(s));
    EXPECT_EQ(copy->Script(), s.Script());
}

TEST_F(ScriptDataTest, SavesSevenCellsAndLeavesTheCursorOnTheLast) {
    clsScriptData s;
    s.Script(QStringLiteral("a = \"x\",\r\nb"));
    s.eScriptMode(5);
    s.strPrm1(QStringLiteral("http://a.jp/"));
    s.strPrm2(QStringLiteral("_self"));
    s.TargetPath(QStringLiteral("_root"));
    clsCSV csv;
    s.Save(csv);
    // Seven cells written from column 0 leave the cursor on column 6, and CrLf then ends the row.
    EXPECT_EQ(csv.X(), 6);
    csv.CrLf();
    // The free text is quoted because it holds a comma, quotes and a line break, and its quotes
    // are doubled.
    EXPECT_EQ(csv.Text(),
              QStringLiteral("\"a = \"\"x\"\",\r\nb\",5,0,0,http://a.jp/,_self,_root\r\n"));
}

TEST_F(ScriptDataTest, LoadReadsTheTargetPathFromVersion056) {
    const QString row = QStringLiteral("free,2,1,1,end,,_root,next");

    // From 0x50600 on, the seventh cell is the target path, so the load stops at column 6 and the
    // statement uses that target, while the eighth cell is not read.
    ProjectFileVersion = 0x50600;
    clsScriptData s;
    EXPECT_EQ(loadRow(s, row), 6);
    EXPECT_EQ(s.Script(), QStringLiteral("_root.gotoAndStop(\"end\");"));
    EXPECT_EQ(s.TargetPath(), QStringLiteral("_root"));

    // One below that version the target cell is skipped, the load ends at column 5 and the target
    // stays empty, and switching to mode -1 shows the loaded free text.
    ProjectFileVersion = 0x505FF;
    clsScriptData old;
    EXPECT_EQ(loadRow(old, row), 5);
    EXPECT_EQ(old.TargetPath(), QString());
    EXPECT_EQ(old.strPrm1(), QStringLiteral("end"));
    old.eScriptMode(-1);
    EXPECT_EQ(old.Script(), QStringLiteral("free"));
}

TEST_F(ScriptDataTest, LoadStoresNumbersUncheckedAndFailsOnText) {
    ProjectFileVersion = CurrentProjectFileVersion;
    clsScriptData s;
    // The numbers are stored as read, with no reset to 0 or 1 even though the mode is 2.
    loadRow(s, QStringLiteral(",2,5,7,,,"));
    EXPECT_EQ(s.nPrm1(), 5);
    EXPECT_EQ(s.nPrm2(), 7);

    // A non-numeric mode or an empty number cell gives 13, and a value past 32 bits gives 6.
    EXPECT_EQ(errorOf([] {
                  clsScriptData bad;
                  loadRow(bad, QStringLiteral(",two,0,0,,,"));
              }),
              13);
    EXPECT_EQ(errorOf([] {
                  clsScriptData bad;
                  loadRow(bad, QStringLiteral(",0,,0,,,"));
              }),
              13);
    EXPECT_EQ(errorOf([] {
                  clsScriptData bad;
                  loadRow(bad, QStringLiteral(",0,0,99999999999,,,"));
              }),
              6);
}
