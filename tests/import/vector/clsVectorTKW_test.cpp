// The TKW reader over hand-written drawings (tests/fixtures/vector/*.tkw) and small texts.
#include "VectorFileFixtures.h"
#include "core/progress.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "tests/fuzz/VectorChecks.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/StageSizes.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class TkwFile {
public:
    explicit TkwFile(const QByteArray& text) : path_(dir_.file(QStringLiteral("a.tkw"))) {
        QFile file(path_);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    const QString& path() const { return path_; }

private:
    TempDir dir_;
    QString path_;
};

TEST(LoadTKW, Version10DrawsEveryPathAsAShapeOfItsOwn) {
    ScriptedPrompt prompt;
    clsVector loader;
    ASSERT_TRUE(loader.LoadFromFile(vectorfile::Fixture("paths_v10.tkw")));
    EXPECT_EQ(loader.Width(), 200);
    EXPECT_EQ(loader.height(), 150);
    EXPECT_EQ(loader.PathCount(), 3);
    EXPECT_TRUE(loader.inVector()->colBitmap()->IsEmpty());
    vectorfile::ExpectShapes(
        *loader.inVector(),
        {{3, "F0=1 L=1 M 100,100\n| 1900,100\n| 1900,1400\n| 100,1400\n| 100,100", "solid ff0000ff",
          "40 ff000000"},
         // Open: no fill whatever its kind, stroked although its line flag is 0.
         {3, "L=1 M 200,2000\n~ 1000,2600 1800,2000", "", "20 ff00ff00"},
         // Control points only: implied anchors between each pair, the start included;
         // the gradient scaled evenly.
         {3,
          "F0=1 M 2250,1250\n~ 2500,1500 2250,1750\n~ 2000,2000 1750,1750\n"
          "~ 1500,1500 1750,1250\n~ 2000,1000 2250,1250",
          "radial spread0 interp0 [0:ffffffff 255:ffff0000] @2000,1500 a45 s0.05,0.05", ""}});
    EXPECT_TRUE(prompt.messages.empty());
    // The stroke widens the bounds by half its width.
    EXPECT_EQ(loader.inVector()->ShapeDataTbl(1)->inSWFTShapeRecords()->XMin(), 80);
}

TEST(LoadTKW, SharedPathsDrawIntoTheShapeOfTheirID) {
    clsVector loader;
    ASSERT_TRUE(loader.LoadFromFile(vectorfile::Fixture("shared_v20.tkw")));
    vectorfile::ExpectShapes(
        *loader.inVector(),
        {// The unshared first path has ID 0, so the shared path of ID 0 joins it: its fill is
         // ignored, its own line style added.
         {3, "F0=1 L=1 M 0,0\n| 1000,0\n| 0,1000\n| 0,0\nL=2 M 0,0\n~ 500,-500 1000,0\n| 0,0",
          "solid ffff0000", "20 ff000000\n20 ff000000"},
         // The open path of the same ID turns the fill off.
         {3,
          "F0=1 M 0,1000\n| 1000,1000\n| 1000,2000\n| 0,2000\n| 0,1000\nF0=0 L=1 M 0,2000\n| "
          "1000,1000",
          "linear spread0 interp0 [0:ff0000ff 255:ffff0000] @500,500 a90 s0.1,0.1",
          "60 ff000000"}});
}

TEST(LoadTKW, Version30ReadsStopRowsAndBothScales) {
    clsVector loader;
    ASSERT_TRUE(loader.LoadFromFile(vectorfile::Fixture("gradients_v30.tkw")));
    EXPECT_EQ(loader.Width(), 320);
    vectorfile::ExpectShapes(
        *loader.inVector(),
        {// Mirrored: colour 1, stops halved, colour 2 at the middle, stops mirrored back.
         {3, "F0=1 M 2000,100\n| 2000,2000\n~ 100,2000 100,1050\n~ 100,100 2000,100",
          "linear spread0 interp0 [0:ff0000ff 0:ffff0000 100:ffffffff 128:ff00ff00 "
          "155:ffffffff 255:ffff0000 255:ff0000ff] @1000,1000 a30 s0.5,0.25",
          ""},
         // No stops: the two colours alone; the last point bends back to the start.
         {3, "F0=1 L=1 M 0,0\n| 1000,0\n~ 1000,1000 0,0",
          "linear spread0 interp0 [0:ffffffff 255:ff000000] @0,0 a0 s1,2", "10 ff000000"},
         // A fill kind the format does not know after a gradient path: no fill; its stop row
         // is read all the same.
         {3, "L=1 M 0,0\n| 500,0\n| 500,500\n| 0,0", "", "20 ff0000ff"},
         // One control point alone in a closed path: the move only.
         {3, "F0=1 M 700,800",
          "radial spread0 interp0 [0:ffffffff 64:ffff0000 192:ff00ff00 255:ff000000] @100,200 a0 "
          "s0.1,0.2",
          ""}});
}

TEST(LoadTKW, NoPathsGiveAnEmptyImageOfTheSize) {
    clsVector loader;
    ASSERT_TRUE(loader.LoadFromFile(vectorfile::Fixture("empty_v30.tkw")));
    EXPECT_EQ(loader.Width(), 640);
    EXPECT_EQ(loader.height(), 480);
    EXPECT_TRUE(loader.inVector()->colShapeData()->IsEmpty());
}

// The drawing becomes a symbol shown at its size: a stage size, 1 to 2000 pixels a side, or the
// load fails without a message.
TEST(LoadTKW, TheSizeIsAStageSize) {
    for (const StageSizeCase& c : kStageSizeCases) {
        for (const bool width : {true, false}) {
            SCOPED_TRACE(std::string(c.text) + (width ? " wide" : " high"));
            const QByteArray size(c.text);
            ScriptedPrompt prompt;
            TkwFile file("TKW030\r\n" + (width ? size + ",480" : "640," + size) + "\r\n\r\n0\r\n");
            clsVector loader;
            EXPECT_EQ(loader.LoadFromFile(file.path()), c.accepted);
            EXPECT_TRUE(prompt.messages.empty());
            if (c.accepted) {
                EXPECT_EQ(width ? loader.Width() : loader.height(), size.toInt());
            }
        }
    }
}

struct WalkCase {
    const char* name;
    bool closed;
    const char* points; // rows "type,x,y"
    const char* records;
};

class TkwWalk : public ::testing::TestWithParam<WalkCase> {};

// One stroked path of version 10 without fill: its anchors and control points as records.
TEST_P(TkwWalk, DrawsTheOutline) {
    const auto c = GetParam();
    const QByteArray points(c.points);
    const auto rows = points.count('\n');
    TkwFile file("TKW010\r\n10,10\r\n\r\n1\r\n" + QByteArray::number(rows - 1) +
                 (c.closed ? ",True" : ",False") + ",0,1,0,0,0,0,0,0,1,0,False,0\n" + points);
    clsVector loader;
    ASSERT_TRUE(loader.LoadFromFile(file.path()));
    ASSERT_EQ(loader.inVector()->colShapeData()->Count(), 1);
    EXPECT_EQ(vectordump::Records(*loader.inVector()->ShapeDataTbl(1)->inSWFTShapeRecords()),
              QString::fromLatin1(c.records));
}

INSTANTIATE_TEST_SUITE_P(
    Points, TkwWalk,
    ::testing::Values(
        // Closed, starting on a control point: from point 1, bending back through point 0.
        WalkCase{"ControlThenAnchors", true, "1,0,0\n0,100,0\n0,100,100\n",
                 "L=1 M 100,0\n| 100,100\n~ 0,0 100,0"},
        // Open: the first and last points are anchors whatever their type.
        WalkCase{"OpenEndsAreAnchors", false, "1,0,0\n0,100,0\n1,100,100\n",
                 "L=1 M 0,0\n| 100,0\n| 100,100"},
        WalkCase{"TwoControlsInARow", false, "0,0,0\n1,100,0\n1,100,100\n0,0,100\n",
                 "L=1 M 0,0\n~ 100,0 100,50\n~ 100,100 0,100"},
        // Implied points are truncated toward zero: (-5 + 2) \ 2 = -1.
        WalkCase{"MidpointsTruncateTowardZero", true, "1,-5,0\n1,2,0\n0,10,10\n",
                 "L=1 M -1,0\n~ 2,0 10,10\n~ -5,0 -1,0"}),
    [](const auto& info) { return std::string(info.param.name); });

struct MagicCase {
    const char* magic;
    bool loads;
    bool message;
};

class TkwMagic : public ::testing::TestWithParam<MagicCase> {};

TEST_P(TkwMagic, GatesTheVersion) {
    const auto c = GetParam();
    ScriptedPrompt prompt;
    TkwFile file(QByteArray(c.magic) + ",more\r\n10,20\r\n\r\n0\r\n");
    clsVector loader;
    EXPECT_EQ(loader.LoadFromFile(file.path()), c.loads);
    if (c.message) {
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, QStringLiteral("非対応のバージョンです。"));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
        EXPECT_EQ(prompt.messages[0].buttons, prompt::Buttons::OKOnly);
    } else {
        EXPECT_TRUE(prompt.messages.empty());
    }
    EXPECT_EQ(loader.inVector() != nullptr, c.loads);
}

INSTANTIATE_TEST_SUITE_P(
    Magic, TkwMagic,
    ::testing::Values(MagicCase{"TKW030", true, false}, MagicCase{"TKW000", true, false},
                      MagicCase{"TKW031", false, true}, MagicCase{"TKW999", false, true},
                      MagicCase{"TKW30", false, false}, MagicCase{"tkw030", false, false},
                      MagicCase{"TKW0300", false, false}, MagicCase{"TKW03a", false, false}));

// A version 10 header with the given cells for the last point index, the closed flag and the
// fill kind, then `points`.
class TkwBad : public ::testing::TestWithParam<const char*> {};

TEST_P(TkwBad, FailsSilently) {
    ScriptedPrompt prompt;
    TkwFile file(GetParam());
    clsVector loader;
    EXPECT_FALSE(loader.LoadFromFile(file.path()));
    EXPECT_TRUE(prompt.messages.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cells, TkwBad,
    ::testing::Values(
        "TKW010\r\n10,x\r\n\r\n0\r\n",  // size
        "TKW010\r\n10,10\r\n\r\n\r\n",  // no path count
        "TKW010\r\n10,10\r\n\r\n1\r\n", // no header row
        "TKW010\r\n10,10\r\n\r\n1\r\n0,True,0,0,0,0,0,0,0,0,1,0,False\r\n0,0,0\r\n", // short
        "TKW010\r\n10,10\r\n\r\n1\r\n0,Maybe,0,0,0,0,0,0,0,0,1,0,False,0\r\n0,0,0\r\n",
        "TKW010\r\n10,10\r\n\r\n1\r\n1,True,0,0,0,0,0,0,0,0,1,0,False,0\r\n0,0,0\r\n", // 1 row
        "TKW010\r\n10,10\r\n\r\n1\r\n1,True,0,0,0,0,0,0,0,0,1,0,False,0\r\n0,0,0\r\n0,,0\r\n",
        "TKW010\r\n10,10\r\n\r\n1\r\n-1,True,0,0,0,0,0,0,0,0,1,0,False,0\r\n0,0,0\r\n",
        // Counts far beyond the rows left fail before anything is sized by them.
        "TKW010\r\n10,10\r\n\r\n1\r\n2147483647,True,0,0,0,0,0,0,0,0,1,0,False,0\r\n0,0,0\r\n",
        "TKW030\r\n10,10\r\n\r\n1\r\n0,True,0,0,0,3,0,0,0,0,1,1,0,False,0,False,0\r\n"
        "2147483647\r\n0,0\r\n0,0,0\r\n",
        "TKW030\r\n10,10\r\n\r\n1\r\n0,True,0,0,0,3,0,0,0,0,1,1,0,False,0,False,0\r\n"
        "1073741824\r\n0,0\r\n0,0,0\r\n",
        "TKW030\r\n10,10\r\n\r\n1\r\n0,True,0,0,0,2,0,0,0,0,1,1,0,False,0,False,0\r\n-1\r\n0,0,"
        "0\r\n",
        "TKW030\r\n10,10\r\n\r\n1\r\n0,True,0,0,0,2,0,0,0,0,1,1,0,False,0,False,0\r\n"
        "2\r\n0,0\r\n0,0,0\r\n",
        "TKW030\r\n10,10\r\n\r\n2147483647\r\n0,True,0,0,0,0,0,0,0,0,1,1,0,False,0,False,0\r\n"
        "0\r\n0,0,0\r\n"));

TEST(LoadTKW, MissingFileFailsSilently) {
    ScriptedPrompt prompt;
    TempDir dir;
    clsVector loader;
    EXPECT_FALSE(loader.LoadFromFile(dir.file(QStringLiteral("none.tkw"))));
    EXPECT_TRUE(prompt.messages.empty());
}

class RecordingProgress : public progress::Progress {
public:
    RecordingProgress() { progress::Install(this); }
    ~RecordingProgress() override { progress::Install(nullptr); }
    void StatusText(const QString& text) override { status = text; }
    void ShowEx() override { shown = true; }
    void HideEx() override { shown = false; }
    void Disp(std::int64_t value, std::int64_t maximum) override {
        bars.push_back({value, maximum});
    }
    QString status;
    bool shown = false;
    std::vector<std::pair<std::int64_t, std::int64_t>> bars;
};

TEST(LoadTKW, ShowsProgressPerPathAndHidesIt) {
    RecordingProgress window;
    clsVector loader;
    ASSERT_TRUE(loader.LoadFromFile(vectorfile::Fixture("paths_v10.tkw")));
    EXPECT_EQ(window.status, QStringLiteral("ベクタファイル読込中...[paths_v10.tkw]"));
    EXPECT_FALSE(window.shown);
    const std::vector<std::pair<std::int64_t, std::int64_t>> bars{{0, 3}, {1, 3}, {2, 3}, {1, 1}};
    EXPECT_EQ(window.bars, bars);
    TkwFile bad("TKW010\r\n10,10\r\n\r\n1\r\n");
    window.shown = true;
    EXPECT_FALSE(loader.LoadFromFile(bad.path()));
    EXPECT_FALSE(window.shown);
}

// Every fixture cut short: any cut before its last row fails; cuts inside the last row fail
// unless the cell cut last still reads as a number.
TEST(LoadTKW, CutFixturesFail) {
    ScriptedPrompt prompt;
    for (const char* name : {"paths_v10.tkw", "shared_v20.tkw", "gradients_v30.tkw"}) {
        const QByteArray bytes = vectorfile::FixtureBytes(name);
        const qsizetype lastRow = bytes.lastIndexOf("\r\n", bytes.size() - 3) + 2;
        for (qsizetype n = 0; n < lastRow; ++n) {
            TkwFile file(bytes.left(n));
            clsVector loader;
            EXPECT_FALSE(loader.LoadFromFile(file.path())) << name << " cut at " << n;
        }
    }
    EXPECT_TRUE(prompt.messages.empty());
}

// Every byte of every fixture replaced in turn: the load fails, or its image names only styles
// it holds.
TEST(LoadTKW, FlippedBytesKeepStyleIndicesInTheLists) {
    ScriptedPrompt prompt;
    for (const char* name : {"paths_v10.tkw", "shared_v20.tkw", "gradients_v30.tkw"}) {
        const QByteArray bytes = vectorfile::FixtureBytes(name);
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            // A digit, a sign or a row break, in turn.
            const char replacement = "1-\n"[i % 3];
            QByteArray changed = bytes;
            changed[i] = replacement;
            TkwFile file(changed);
            clsVector loader;
            if (loader.LoadFromFile(file.path())) {
                EXPECT_TRUE(fuzz::StyleIndicesInLists(*loader.inVector()))
                    << name << " byte " << i << " = " << replacement;
            }
        }
    }
}

} // namespace
