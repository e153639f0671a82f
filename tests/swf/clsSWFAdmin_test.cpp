/*
 * Tests for the SWF movie builder, checking the bytes Save and FramesSave write: the file header,
 * compression, frame handling, definition numbering, placement counts, compiled DoActions, init
 * actions and font definitions. Fake fonts, texts, placements and a fake compiler stand in for
 * their real counterparts and write one marker byte each, so an expected result reads as a short
 * hex string. Several tests read the shared mdlSWFTag buffer, so each one calls InitSWFBuffer
 * before FramesSave and reads Written afterwards.
 */
#include "SWFTestSupport.h"
#include "core/mdlZlib.h"
#include "core/vb/VbError.h"
#include "swf/ActionScriptBridge.h"
#include "swf/SWFFontUser.h"
#include "swf/SWFPlacement.h"
#include "swf/clsSWFAdmin.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

// Goes through a real file, so the test sees exactly the bytes Save writes to disk, and each call
// uses a fresh temporary directory.
QByteArray saved(clsSWFAdmin& swf) {
    TempDir dir;
    swf.Save(dir.file("m.swf"));
    return ReadFileBytes(dir.file("m.swf"));
}

// A font cache of named fonts whose definitions write one marker byte each: F0 + k.
class FakeFontCache : public SWFFontCache {
public:
    // names_ is declared before first_, so names_.size() here reads the list that was just moved
    // in; first_ starts with one zero per font, and zero means no frame has been recorded yet.
    explicit FakeFontCache(QStringList names) : names_(std::move(names)), first_(names_.size()) {}
    std::int32_t FontCount() const override { return static_cast<std::int32_t>(names_.size()); }
    // Font numbers are 1-based, so font k is stored at index k - 1.
    QString FontName(std::int32_t k) const override { return names_[k - 1]; }
    std::int32_t AuthorFrame(std::int32_t k) const override { return first_[k - 1]; }
    // Keeps the earliest nonzero frame seen: calls with 4 and then 1 leave 1, and a frame of 0
    // never changes the stored value.
    void AuthorFrame(std::int32_t k, std::int32_t frame) override {
        auto& first = first_[k - 1];
        if (frame != 0 && (first == 0 || frame < first))
            first = frame;
    }
    void InitAuthorFrame(std::int32_t k) override { first_[k - 1] = 0; }
    // Tag 48 with marker byte 00 holds a font's place in the registry until the real definition is
    // built.
    std::shared_ptr<SWFTag> NewFontPlaceholder() override {
        return std::make_shared<MarkerTag>(0x00, 48);
    }
    std::shared_ptr<SWFTag> NewDefineFont2(std::int32_t k, const QString& name, bool italic,
                                           bool bold) override {
        // Logs each build as "k name italic bold", so a test can check the font name and style
        // flags the builder derived from the cache's name.
        made.push_back(QStringLiteral("%1 %2 %3 %4").arg(k).arg(name).arg(italic).arg(bold));
        return std::make_shared<MarkerTag>(static_cast<std::uint8_t>(0xF0 + k), 48);
    }
    QStringList made;

private:
    QStringList names_;
    std::vector<std::int32_t> first_;
};

// A DefineText of a font, writing marker byte 7T.
class FakeText : public MarkerTag, public SWFFontUser {
public:
    // FontID is the only link the builder gets to a font, so it decides which font's first frame
    // this tag records.
    explicit FakeText(std::int32_t font) : MarkerTag(0x70, 11), font_(font) {}
    std::int32_t FontID() const override { return font_; }

private:
    std::int32_t font_;
};

// A PlaceObject of `count` definitions from `id`, writing marker byte 50.
class FakePlace : public SWFTag, public SWFPlacement {
public:
    FakePlace(std::int32_t id, std::int32_t count) : id_(id), count_(count) {}
    std::int32_t TagNum() const override { return 26; }
    // Writes the single marker byte 50 as the tag's body.
    void Save() override { mdlSWFTag::SetBytes(1, 0x50); }
    std::int32_t PlaceID() const override { return id_; }
    std::int32_t PlaceCnt() const override { return count_; }

private:
    std::int32_t id_, count_;
};

TEST(clsSWFAdmin, EmptyMovieHeaders) {
    clsSWFAdmin swf;
    // In version 6 there is no tag before the end tag: "FWS", version, length 16, a 1-bit empty
    // rectangle (08 00), frame rate 00 0C, frame count 0 and the end tag. In version 8 a
    // FileAttributes tag (44 11, length 4, all flags zero) is added and the length becomes 22.
    EXPECT_EQ(Hex(saved(swf)), "46 57 53 06 10 00 00 00 08 00 00 0C 00 00 00 00");
    swf.Ver(8);
    EXPECT_EQ(Hex(saved(swf)), "46 57 53 08 16 00 00 00 08 00 00 0C 00 00 44 11 00 00 00 00 00 00");
}

TEST(clsSWFAdmin, FrameRateIsEightDotEightRoundedHalfToEven) {
    // Rates are stored as 8.8 fixed point, low byte first: 12.5 × 256 = 3200 = 0x0C80, written 80
    // 0C, and 29.97 × 256 = 7672.32, which becomes 7672 = 0x1DF8, written F8 1D.
    const std::pair<float, const char*> cases[] = {
        {12.5f, "80 0C"}, {29.97f, "F8 1D"}, {12.0f, "00 0C"}, {0.5f, "80 00"}};
    for (const auto& [rate, bytes] : cases) {
        clsSWFAdmin swf;
        swf.FrameRate(rate);
        EXPECT_EQ(Hex(saved(swf).mid(10, 2)), bytes) << rate;
    }
}

TEST(clsSWFAdmin, StageAndFramesInTheHeader) {
    clsSWFAdmin swf;
    // An 11000 × 8000 stage needs 15-bit fields (78 = 01111 followed by three bits). The colour
    // 0x336699 is written low byte first as tag 43 02 99 66 33, followed by two ShowFrames and the
    // end tag. The fifth argument widens each edge.
    swf.SetDimension(0, 11000, 0, 8000, 0);
    swf.FrameCount(2);
    swf.BackGroundColor(0x336699);
    EXPECT_EQ(Hex(saved(swf)), "46 57 53 06 20 00 00 00 78 00 05 5F 00 00 0F A0 00 00 0C 02 00 "
                               "43 02 99 66 33 40 00 40 00 00 00");
    swf.SetDimension(0, 100, 0, 100, 20);
    EXPECT_EQ(Hex(saved(swf).mid(8, 5)), "47 63 C7 63 C0") << "-20, 120, -20, 120 in 8 bits";
}

// Bytes 3 to 7 (the version and the uncompressed length) match the plain file, and only the part
// after byte 8 is compressed.
TEST(clsSWFAdmin, CompressionFromSwf6) {
    for (const std::int32_t version : {6, 7, 8}) {
        SCOPED_TRACE(version);
        clsSWFAdmin swf;
        swf.Ver(version);
        swf.SetDimension(0, 11000, 0, 8000, 0);
        swf.FrameCount(3);
        swf.BackGroundColor(0);
        const QByteArray plain = saved(swf);
        swf.blCompress(true);
        const QByteArray compressed = saved(swf);
        ASSERT_EQ(compressed.left(3), "CWS");
        EXPECT_EQ(compressed.mid(3, 5), plain.mid(3, 5));
        QByteArray body = compressed.mid(8);
        ASSERT_EQ(mdlZlib::UncompressBuffer(body, static_cast<std::int32_t>(plain.size())), 0);
        EXPECT_EQ(body, plain.mid(8));
    }
}

// Below version 6 the request is not fatal: the file is still written uncompressed, and one
// information prompt is shown for each save.
TEST(clsSWFAdmin, CompressionIsRefusedBelowSwf6) {
    for (const std::int32_t version : {4, 5}) {
        SCOPED_TRACE(version);
        ScriptedPrompt prompt;
        clsSWFAdmin swf;
        swf.Ver(version);
        swf.blCompress(true);
        const QByteArray file = saved(swf);
        EXPECT_EQ(file.left(4), QByteArray("FWS") + char(version));
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text,
                  QStringLiteral("SWF%1では、SWF圧縮できません").arg(version));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Information);
    }
}

// The error carries the operation and the path. Neither a partial file nor leftover bytes in the
// shared buffer remain.
TEST(clsSWFAdmin, AFailedWriteIsReportedAndLeavesNoFile) {
    TempDir dir;
    clsSWFAdmin swf;
    const QString path = dir.file("missing/m.swf");
    try {
        swf.Save(path);
        FAIL() << "Save reported success";
    } catch (const vb::VbError& e) {
        EXPECT_EQ(e.number(), vb::err::PathNotFound);
        EXPECT_EQ(e.source(), QStringLiteral("Save"));
        EXPECT_TRUE(e.description().contains(path));
    }
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(mdlSWFTag::SWFBuffer.isEmpty());

    // A folder in place of the file: nothing is replaced.
    QDir(dir.path()).mkdir(QStringLiteral("taken"));
    EXPECT_EQ(errorOf([&] { swf.Save(dir.file("taken")); }), vb::err::PathFileAccess);
}

// The 5000-byte old file is fully replaced, so it ends with the marker, a ShowFrame and the end
// tag. A second save writes the same bytes, so saving leaves the frames unchanged.
TEST(clsSWFAdmin, SaveReplacesAnExistingFileAndCanBeRepeated) {
    TempDir dir;
    QFile old(dir.file("m.swf"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write(QByteArray(5000, 'x'));
    old.close();
    clsSWFAdmin swf;
    swf.AddTag(1, std::make_shared<MarkerTag>(0x11), false);
    swf.Save(dir.file("m.swf"));
    const QByteArray first = ReadFileBytes(dir.file("m.swf"));
    EXPECT_EQ(Hex(first.right(5)), "11 40 00 00 00");
    swf.Save(dir.file("m.swf"));
    EXPECT_EQ(ReadFileBytes(dir.file("m.swf")), first);
}

// Shrinking keeps the same frame objects for the frames that remain. A label at frame 0 is ignored
// instead of adding a frame.
TEST(clsSWFAdmin, FrameCountGrowsShrinksAndNeverGoesBelowOne) {
    clsSWFAdmin swf;
    EXPECT_EQ(swf.FrameCount(), 0);
    swf.FrameCount(0);
    EXPECT_EQ(swf.FrameCount(), 1);
    swf.FrameCount(-3);
    EXPECT_EQ(swf.FrameCount(), 1);
    swf.FrameCount(5);
    swf.SetFrameLabel(10, QStringLiteral("x"), false);
    EXPECT_EQ(swf.FrameCount(), 10);
    swf.SetFrameLabel(0, QStringLiteral("y"), false);
    EXPECT_EQ(swf.FrameCount(), 10);
    auto kept = swf.Frame(2);
    swf.FrameCount(3);
    EXPECT_EQ(swf.FrameCount(), 3);
    EXPECT_EQ(swf.Frame(2), kept);
}

// A rejected call adds no frames. A valid AddTag grows the movie up to its target frame.
TEST(clsSWFAdmin, AddTagAndAddPlaceObjRejectFramesBelowOneAndMissingTags) {
    clsSWFAdmin swf;
    EXPECT_FALSE(swf.AddTag(0, std::make_shared<MarkerTag>(1), false));
    EXPECT_FALSE(swf.AddTag(1, nullptr, false));
    EXPECT_FALSE(swf.AddPlaceObj(-1, std::make_shared<FakePlace>(1, 1)));
    EXPECT_FALSE(swf.AddPlaceObj(1, nullptr));
    EXPECT_EQ(swf.FrameCount(), 0);
    EXPECT_TRUE(swf.AddTag(3, std::make_shared<MarkerTag>(1), true));
    EXPECT_EQ(swf.FrameCount(), 3);
}

// The registry holds IDs 1 to 3 (a, a DoAction, b). Placement (1,3) counts a and b, placement
// (3,5) counts b again, and the ID-0 placement counts nothing, not even ID 1, so a = 1 and b = 2.
TEST(clsSWFAdmin, PlacementsCountTheirDefinitions) {
    clsSWFAdmin swf;
    auto a = std::make_shared<MarkerTag>(0xA);
    auto b = std::make_shared<MarkerTag>(0xB);
    swf.colDefineObj()->Add(a);
    swf.colDefineObj()->Add(std::make_shared<clsSWFTagDoAction>()); // no counter: skipped
    swf.colDefineObj()->Add(b);
    swf.AddPlaceObj(1, std::make_shared<FakePlace>(1, 3));
    swf.AddPlaceObj(2, std::make_shared<FakePlace>(3, 5)); // IDs 4 to 7 are not in the registry
    swf.AddPlaceObj(2, std::make_shared<FakePlace>(0, 2)); // ID 0 counts nothing
    swf.IncPlaceCount(-1, 2);                              // IDs -1 and 0 are not in the registry
    EXPECT_EQ(a->PlaceCnt(), 1);
    EXPECT_EQ(b->PlaceCnt(), 2);
}

// An import takes the next ID, but the scaling grid and the removes do not. RemoveObject(16383, 3)
// writes three RemoveObject2 tags (02 07, length 2) for depths 16383, 16384 and 16385.
TEST(clsSWFAdmin, NumberedFactoriesTakeTheNextId) {
    clsSWFAdmin swf;
    auto import = swf.GetNewImport(QStringLiteral("lib.swf"), QStringLiteral("sym"));
    EXPECT_EQ(swf.DefineID(), 1);
    EXPECT_EQ(swf.DefineObj(1), import);
    EXPECT_EQ(swf.DefineObj(0), nullptr);
    EXPECT_EQ(swf.DefineObj(2), nullptr);
    auto grid = swf.GetNewScalingGrid(1, 0, 100, 0, 100);
    auto remove = swf.GetNewRemoveObject(16383, 3);
    EXPECT_EQ(swf.DefineID(), 1);
    EXPECT_EQ(remove->Ver(), 2);
    EXPECT_EQ(Written(*remove), "02 07 FF 3F 02 07 00 40 02 07 01 40");

    // A child builder shares the registry and continues its numbering.
    clsSWFAdmin child;
    child.colDefineObj(swf.colDefineObj());
    EXPECT_EQ(child.DefineID(), 1);
    child.GetNewImport(QStringLiteral("lib.swf"), QStringLiteral("other"));
    EXPECT_EQ(swf.colDefineObj()->Count(), 2);
}

class FakeCompiler : public ActionScriptCompiler {
public:
    // Installed only for its lifetime, so any test that doesn't create one runs with no compiler
    // at all.
    FakeCompiler() { ActionScriptBridge::Install(this); }
    ~FakeCompiler() override { ActionScriptBridge::Install(nullptr); }
    bool CompileActionScript(QByteArray& out, const QString& script, std::int32_t version,
                             bool blUTF8) override {
        calls.push_back(QStringLiteral("%1 %2 %3").arg(script).arg(version).arg(blUTF8));
        out = script == QLatin1String("bad") ? QByteArray("error") : result;
        return script != QLatin1String("bad");
    }
    QByteArray result = QByteArray::fromHex("0708");
    QStringList calls;
};

TEST(clsSWFAdmin, GetNewDoActionCompilesForTheMovieVersion) {
    FakeCompiler compiler;
    clsSWFAdmin swf;
    swf.Ver(7);
    bool ok = false;
    // The compiler gets the movie version 7 and the UTF-8 flag set. The tag is DoAction (03 03,
    // length 3) holding 07 08 plus an ending 00, and it takes no definition ID.
    auto tag = swf.GetNewDoAction(QStringLiteral("trace(1);"), ok);
    ASSERT_TRUE(tag);
    EXPECT_TRUE(ok);
    EXPECT_EQ(compiler.calls, QStringList{QStringLiteral("trace(1); 7 1")});
    EXPECT_EQ(Written(*tag), "03 03 07 08 00");
    EXPECT_EQ(tag->SpriteID(), -1);
    EXPECT_EQ(swf.DefineID(), 0);

    ok = true;
    EXPECT_FALSE(swf.GetNewDoAction(QStringLiteral("bad"), ok));
    EXPECT_FALSE(ok);
    ok = false;
    // An empty script returns no tag and leaves ok as it was. Empty compiled output also gives no
    // tag, but ok stays true.
    EXPECT_FALSE(swf.GetNewDoAction(QString(), ok));
    EXPECT_FALSE(ok) << "untouched";
    ok = true;
    EXPECT_FALSE(swf.GetNewDoAction(QString(), ok));
    EXPECT_TRUE(ok) << "untouched";
    compiler.result.clear();
    EXPECT_FALSE(swf.GetNewDoAction(QStringLiteral("// nothing"), ok));
    EXPECT_TRUE(ok);
}

TEST(clsSWFAdmin, WithoutACompilerDoActionsFail) {
    clsSWFAdmin swf;
    bool ok = true;
    EXPECT_FALSE(swf.GetNewDoAction(QStringLiteral("trace(1);"), ok));
    EXPECT_FALSE(ok);
}

TEST(clsSWFAdmin, InitActionsGoToAFrameOrAreDiscarded) {
    clsSWFAdmin swf;
    auto first = std::make_shared<clsSWFTagDoAction>();
    first->bufAction(QByteArray::fromHex("A1"));
    auto second = std::make_shared<clsSWFTagDoAction>();
    second->bufAction(QByteArray::fromHex("A2"));
    // The actions are written in the order of the number given, not in the order they were added,
    // so A1 comes before A2. Null is ignored, and flushing into frame 0 discards the queue.
    swf.AddInitAction(second, 2);
    swf.AddInitAction(first, 1);
    swf.AddInitAction(nullptr, 0);
    EXPECT_EQ(swf.colInitAction().Count(), 2);
    swf.AddColInitAction(2);
    EXPECT_TRUE(swf.colInitAction().IsEmpty());
    EXPECT_EQ(swf.FrameCount(), 2);
    EXPECT_EQ(Written(*swf.Frame(2)), "02 03 A1 00 02 03 A2 00 40 00");

    swf.AddInitAction(first, 1);
    swf.AddColInitAction(0);
    EXPECT_TRUE(swf.colInitAction().IsEmpty());
    EXPECT_EQ(Written(*swf.Frame(1)), "40 00");
}

TEST(clsSWFAdmin, FontsReserveTheFirstIdsAndAreWrittenBeforeTheirFirstFrame) {
    // InitSWF reserves IDs 1 to 3 with placeholders. The _Bold and _Italic suffixes become style
    // flags, and the rest becomes the name. Only fonts that some text tag uses get built.
    auto fonts = std::make_shared<FakeFontCache>(QStringList{QStringLiteral("Arial_Bold"),
                                                             QStringLiteral("ＭＳ_ゴシック_Italic"),
                                                             QStringLiteral("Serif_BoldItalic")});
    clsSWFAdmin swf;
    swf.FontAdmin(fonts);
    swf.InitSWF();
    EXPECT_EQ(swf.DefineID(), 3);
    ASSERT_TRUE(swf.DefineObj(2));
    EXPECT_EQ(swf.DefineObj(2)->TagNum(), 48);
    EXPECT_EQ(swf.GetNewImport(QStringLiteral("u"), QStringLiteral("s"))->TagNum(), 71);
    EXPECT_EQ(swf.DefineID(), 4);

    swf.FrameCount(3);
    swf.AddTag(3, std::make_shared<FakeText>(2), true); // font 2 first used in frame 3
    swf.AddTag(4, std::make_shared<FakeText>(1), true); // font 1: frames 4, then 1
    swf.AddTag(1, std::make_shared<FakeText>(1), true);
    swf.AddTag(2, std::make_shared<FakeText>(9), true); // no such font: nothing recorded

    mdlSWFTag::InitSWFBuffer();
    swf.FramesSave();
    // Font 1 before frame 1's tags, font 2 right after frame 1's ShowFrame; font 3 is unused.
    EXPECT_EQ(Hex(mdlSWFTag::Written()), "F1 70 40 00 F2 70 40 00 70 40 00 70 40 00");
    EXPECT_EQ(fonts->made,
              (QStringList{QStringLiteral("1 Arial 0 1"), QStringLiteral("2 ＭＳ_ゴシック 1 0")}));

    // Saving again reuses the font definitions made the first time.
    mdlSWFTag::InitSWFBuffer();
    swf.FramesSave();
    EXPECT_EQ(fonts->made.size(), 2);

    // InitSWF starts over: the registry holds the placeholders again, the first frames are cleared.
    swf.InitSWF();
    // The import added earlier is gone, and only the three font placeholders remain.
    EXPECT_EQ(swf.colDefineObj()->Count(), 3);
    EXPECT_EQ(fonts->AuthorFrame(1), 0);
    EXPECT_EQ(swf.BackGroundColor(), -1);
}

TEST(clsSWFAdmin, NoFramesWritesNeitherFontsNorEndTags) {
    // With zero frames, only the background tag is written, and neither the used font nor the end
    // tag appears. With one frame, the font comes before the frame's ShowFrame and the end tag
    // comes last.
    auto fonts = std::make_shared<FakeFontCache>(QStringList{QStringLiteral("A_Bold")});
    clsSWFAdmin swf;
    swf.FontAdmin(fonts);
    swf.InitSWF();
    fonts->AuthorFrame(1, 1);
    swf.AddTagEnd(std::make_shared<MarkerTag>(0xEE));
    swf.BackGroundColor(0xFFFFFF);
    mdlSWFTag::InitSWFBuffer();
    swf.FramesSave();
    EXPECT_EQ(Hex(mdlSWFTag::Written()), "43 02 FF FF FF");
    swf.FrameCount(1);
    mdlSWFTag::InitSWFBuffer();
    swf.FramesSave();
    EXPECT_EQ(Hex(mdlSWFTag::Written()), "43 02 FF FF FF F1 40 00 EE");
}

} // namespace
