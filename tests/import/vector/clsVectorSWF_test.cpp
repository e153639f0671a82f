// The SWF movie reader over hand-made movies (tests/fixtures/vector/make-swf) and movies of our
// own writer.
#include "VectorFileFixtures.h"
#include "core/progress.h"
#include "core/vb/VbError.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDefineShape.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"
#include "tests/fuzz/VectorChecks.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

QString writeFile(const TempDir& dir, const QByteArray& bytes) {
    const QString path = dir.file(QStringLiteral("a.swf"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

class LoadSWFVector : public ::testing::TestWithParam<const char*> {};

// The compressed and the plain copy of one movie give the same image.
TEST_P(LoadSWFVector, ReadsTheShapesOfTheFirstFrameByDepth) {
    ScriptedPrompt prompt;
    clsVector loader;
    ASSERT_TRUE(loader.LoadFromFile(vectorfile::Fixture(GetParam())));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_TRUE(mdlSWFTag::SWFBuffer.isEmpty());
    // Xmax 11019 twips: the width is truncated to 550 px.
    EXPECT_EQ(loader.Width(), 550);
    EXPECT_EQ(loader.height(), 400);
    const auto& image = *loader.inVector();
    ASSERT_EQ(image.colBitmap()->Count(), 1);
    EXPECT_EQ(image.colBitmap()->Item(1)->TagNum(), 20);
    EXPECT_EQ(image.colBitmap()->Item(1)->ID(), 7);
    EXPECT_EQ(image.colBitmap()->Item(1)->bufBitmap().left(5),
              QByteArray("\x05\x02\x00\x02\x00", 5));
    vectorfile::ExpectShapes(
        image,
        {// Depth 1 (PlaceObject2 at 200, 300): the gradient's matrix moves with the shape; RGB
         // colours of a DefineShape2 are opaque.
         {3, "F0=3 F1=2 M 300,300\n| 800,300\n~ 900,550 800,800\n| 300,800\n| 300,300",
          "solid 00000000\nlinear spread0 interp0 [0:ff0000ff 255:ffff0000] @[8192 8192 0 0 1200 "
          "300]\nsolid ff00ff00",
          ""},
         // Depth 2, placed last (PlaceObject2 at -40, 0): in front of the shape read earlier at
         // the same depth. LINESTYLE2 settings, a miter limit only with the miter join.
         {4, "F0=1 L=1 M -40,0\n| 560,0\nL=2\n| 560,600", "solid 00000000",
          "80 ff008000 caps 2/1 join 2 miter 768 hint 0 noscale 1,0 noclose 1\n"
          "60 00000000 caps 1/2 join 1 hint 1 noscale 0,1 noclose 0 fill solid "
          "ff070809"},
         // Depth 2 (PlaceObject3 without a matrix), split by its new styles: the focal gradient
         // is a transparent fill, so FillStyle0 2 and 3 still select the solid and the bitmap.
         {3, "F0=3 M 0,0\n| 300,0\n| 300,300\n| 0,0\nF0=4\n| 50,0",
          "solid 00000000\nsolid 00000000\nsolid 80ff0000\nbitmap5 7 @[1310720 1310720 0 0 300 "
          "400]",
          ""},
         {3, "F0=1 F1=2 L=1 M 10,20\n| 110,120\nF0=1\n| 10,120",
          "solid 00000000\nradial spread1 interp1 [0:ff00ffff 128:80ffff00 255:00ff00ff] @[65536 "
          "65536 0 0 -20 40]",
          "40 80ff0000"},
         // Depth 3 (PlaceObject at 100, 50).
         {3, "F0=1 F1=2 L=1 M 100,50\n| 500,50\n| 500,450\n| 100,50",
          "solid 00000000\nsolid ff0000ff", "20 ff000000"}});
    // The bitmap fill names the kept bitmap tag itself.
    const auto& bitmapFill =
        static_cast<const clsSWFTFillStyle&>(*image.ShapeDataTbl(3)->colFillStyles()->Item(4));
    EXPECT_EQ(static_cast<const clsSWFTFillBmpClippedTiled&>(*bitmapFill.StyleObject()).objBitmap(),
              image.colBitmap()->Item(1));
}

INSTANTIATE_TEST_SUITE_P(Copies, LoadSWFVector,
                         ::testing::Values("shapes_fws.swf", "shapes_cws.swf"));

TEST(LoadSWFVectorFills, AMissingBitmapKeepsTheFillIndicesRight) {
    ScriptedPrompt prompt;
    clsVector loader;
    ASSERT_TRUE(loader.LoadFromFile(vectorfile::Fixture("missing_bitmap.swf")));
    vectorfile::ExpectShapes(*loader.inVector(),
                             {{3, "F0=3 M 0,0\n| 200,0\n| 200,200\n| 0,0",
                               "solid 00000000\nsolid 00000000\nsolid ff00ff00", ""}});
    EXPECT_TRUE(loader.inVector()->colBitmap()->IsEmpty());
}

TEST(LoadSWFVectorFills, ShapesWithoutPlacementsGiveAnEmptyImage) {
    ScriptedPrompt prompt;
    clsVector loader;
    ASSERT_TRUE(loader.LoadFromFile(vectorfile::Fixture("unplaced.swf")));
    EXPECT_TRUE(loader.inVector()->colShapeData()->IsEmpty());
    EXPECT_TRUE(prompt.messages.empty());
}

struct BadCase {
    const char* file;
    const char* message;
};

class LoadSWFVectorBad : public ::testing::TestWithParam<BadCase> {};

TEST_P(LoadSWFVectorBad, FailsWithTheScansMessage) {
    const auto c = GetParam();
    ScriptedPrompt prompt;
    clsVector loader;
    EXPECT_FALSE(loader.LoadFromFile(vectorfile::Fixture(c.file)));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_EQ(prompt.messages[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(prompt.messages[0].buttons, prompt::Buttons::OKOnly);
    EXPECT_TRUE(mdlSWFTag::SWFBuffer.isEmpty());
}

const char* const kPastEnd = "ファイルにこれ以上データがありません。";
const char* const kSubscript = "インデックスが有効範囲にありません。";

INSTANTIATE_TEST_SUITE_P(Files, LoadSWFVectorBad,
                         ::testing::Values(BadCase{"bad_fill_type.swf",
                                                   "Fill Style Typeが不正です"},
                                           BadCase{"bad_fill_index.swf", kSubscript},
                                           BadCase{"bad_line_index.swf", kSubscript},
                                           BadCase{"empty_gradient.swf", kSubscript},
                                           BadCase{"negative_length.swf", kPastEnd},
                                           BadCase{"length_past_data.swf", kPastEnd},
                                           BadCase{"records_past_tag.swf", kPastEnd}));

TEST(LoadSWFVectorBadFiles, OtherSignaturesAndDamagedStreamsFailWithoutAMessage) {
    ScriptedPrompt prompt;
    TempDir dir;
    const QByteArray fws = vectorfile::FixtureBytes("shapes_fws.swf");
    QByteArray cws = vectorfile::FixtureBytes("shapes_cws.swf");
    cws[12] = static_cast<char>(cws[12] ^ 0x55);
    for (const QByteArray& bytes : {QByteArray("ZWS") + fws.mid(3), QByteArray("fws") + fws.mid(3),
                                    cws, QByteArray("CW"), QByteArray("CWS\x08\x10\x00", 6)}) {
        clsVector loader;
        EXPECT_FALSE(loader.LoadFromFile(writeFile(dir, bytes))) << bytes.left(4).toHex().data();
    }
    EXPECT_TRUE(prompt.messages.empty());
    clsVector loader;
    EXPECT_FALSE(loader.LoadFromFile(dir.file(QStringLiteral("none.swf"))));
}

// The end of the first ShowFrame tag of a plain movie: the reader reads nothing after it.
qsizetype firstFrameEnd(const QByteArray& fws) {
    mdlSWFTag::LoadForReading(fws);
    mdlSWFTag::BytePos = 8;
    RECT frame{};
    mdlSWFTag::GetRect(frame);
    mdlSWFTag::BytePos += 4;
    for (;;) {
        const std::int32_t header = mdlSWFTag::GetUI(2);
        std::int32_t length = header & 0x3F;
        if (length == 0x3F)
            length = mdlSWFTag::GetUI(4);
        mdlSWFTag::BytePos += length;
        if ((header >> 6) <= 1)
            break;
    }
    const qsizetype end = mdlSWFTag::BytePos;
    mdlSWFTag::LoadForReading(QByteArray());
    return end;
}

// Every cut of every movie fails: a plain one reaches the end of its data before the first
// frame ends (the scan's message), a compressed one fails in zlib (no message).
TEST(LoadSWFVectorBadFiles, CutMoviesFail) {
    TempDir dir;
    for (const char* name : {"shapes_fws.swf", "shapes_cws.swf", "missing_bitmap.swf"}) {
        const QByteArray bytes = vectorfile::FixtureBytes(name);
        const bool plain = bytes.startsWith("FWS");
        const qsizetype end = plain ? firstFrameEnd(bytes) : bytes.size();
        for (qsizetype n = 1; n < end; ++n) {
            ScriptedPrompt prompt;
            clsVector loader;
            EXPECT_FALSE(loader.LoadFromFile(writeFile(dir, bytes.left(n))))
                << name << " cut at " << n;
            EXPECT_EQ(prompt.messages.size(), plain && n >= 3 ? 1u : 0u) << name << " cut at " << n;
        }
    }
}

// Every byte of the movie flipped in turn: the load fails, or its image names only styles it
// holds.
TEST(LoadSWFVectorBadFiles, FlippedBytesKeepStyleIndicesInTheLists) {
    TempDir dir;
    ScriptedPrompt prompt;
    const QByteArray bytes = vectorfile::FixtureBytes("shapes_fws.swf");
    for (qsizetype i = 8; i < bytes.size(); ++i) {
        for (const std::uint8_t mask : {0x01, 0x80, 0xFF}) {
            QByteArray changed = bytes;
            changed[i] = static_cast<char>(changed[i] ^ mask);
            clsVector loader;
            if (loader.LoadFromFile(writeFile(dir, changed))) {
                EXPECT_TRUE(fuzz::StyleIndicesInLists(*loader.inVector()))
                    << "byte " << i << " ^ " << int(mask);
            }
        }
    }
}

// A triangle with the fill on its right and a stroke, at (x, y).
std::shared_ptr<clsVectorData2> triangle(std::int32_t ver, std::int32_t x, std::int32_t y) {
    auto shape = std::make_shared<clsVectorData2>();
    shape->Ver(ver);
    auto fill = std::make_shared<clsSWFTFillStyle>();
    fill->FillMode(0);
    static_cast<clsSWFTFillSolid&>(*fill->StyleObject())
        .SolidColor(static_cast<std::int32_t>(0x80336699));
    shape->colFillStyles()->Add(fill);
    shape->colLineStyles()->Add(
        clsSWFTLineStyle::Create(40, static_cast<std::int32_t>(0x80010203)));
    auto& r = *shape->inSWFTShapeRecords();
    r.SetFill1(1);
    r.SetLine(1);
    r.MovePenTo(x, y);
    r.DrawLineTo(x + 1000, y);
    r.DrawCurveTo(x + 1200, y + 500, x + 1000, y + 1000);
    r.DrawLineTo(x, y);
    return shape;
}

QString edges(const clsSWFTShapeRecords& records) {
    QStringList lines = vectordump::Records(records).split(u'\n');
    lines.removeFirst();
    return lines.join(u'\n');
}

struct WriterCase {
    std::int32_t ver;
    bool compress;
    std::uint32_t fill;
    std::uint32_t line;
};

class OwnWriterMovies : public ::testing::TestWithParam<WriterCase> {};

// A movie of our writer: every shape version, translated placements at two depths placed in
// reverse order, compressed or not.
TEST_P(OwnWriterMovies, ComeBackAsTheirShapesMovedByThePlacement) {
    const auto c = GetParam();
    const std::int32_t savedVersion = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = 8;
    TempDir dir;
    const QString path = dir.file(QStringLiteral("own.swf"));
    {
        clsSWFAdmin swf;
        swf.FrameRate(12.0f);
        swf.blCompress(c.compress);
        std::vector<std::shared_ptr<clsSWFTagDefineShape>> tags;
        for (int k = 0; k < 2; ++k) {
            auto tag = swf.GetNewShape(c.ver, triangle(c.ver, 100 * k, 0).get());
            tag->Ver(c.ver);
            swf.AddTag(1, tag, false);
            tags.push_back(tag);
        }
        swf.SetDimension(0, 4000, 0, 3000, 0);
        for (int k = 0; k < 2; ++k) {
            auto place = std::make_shared<clsSWFTagPlaceObject>();
            place->PlaceID(tags[static_cast<size_t>(k)]->ID());
            place->Depth(20 - k);
            place->SetMatrix(1, 1, 0, 300 * (k + 1), 40, 0, 0, 0, 0);
            swf.AddPlaceObj(1, place);
        }
        swf.Save(path);
    }
    mdlSWFTag::CurrentSWFVersion = savedVersion;
    ScriptedPrompt prompt;
    clsVector loader;
    ASSERT_TRUE(loader.LoadFromFile(path));
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(loader.Width(), 200);
    EXPECT_EQ(loader.height(), 150);
    const auto& image = *loader.inVector();
    ASSERT_EQ(image.colShapeData()->Count(), 2);
    // Depth 19 (the second shape) comes first.
    for (int i = 1; i <= 2; ++i) {
        const int k = 2 - i;
        const auto& shape = *image.ShapeDataTbl(i);
        EXPECT_EQ(shape.Ver(), c.ver == 4 ? 4 : 3);
        EXPECT_EQ(edges(*shape.inSWFTShapeRecords()),
                  edges(*triangle(c.ver, 100 * k + 300 * (k + 1), 40)->inSWFTShapeRecords()));
        EXPECT_EQ(vectordump::Fills(shape),
                  QStringLiteral("solid 00000000\nsolid ") + vectordump::Hex(c.fill));
        EXPECT_EQ(vectordump::Lines(shape), QStringLiteral("40 ") + vectordump::Hex(c.line));
        EXPECT_TRUE(fuzz::StyleIndicesInLists(image));
    }
}

// Below DefineShape3 the colours have no alpha and come back opaque.
INSTANTIATE_TEST_SUITE_P(Versions, OwnWriterMovies,
                         ::testing::Values(WriterCase{1, false, 0xff336699, 0xff010203},
                                           WriterCase{2, true, 0xff336699, 0xff010203},
                                           WriterCase{3, false, 0x80336699, 0x80010203},
                                           WriterCase{4, true, 0x80336699, 0x80010203}));

} // namespace
