/*
 * Exercises the project reader and writer end to end. Projects are either built in memory or
 * written row by row as cp932 text; they are saved into a temporary directory, read back, and
 * compared byte for byte or field by field. Plain files are CR LF rows of cells. Containers hold
 * the same bytes behind a JXVZ signature, a four-byte length and a zlib stream, and the tests
 * check that both forms agree. Broken or looping inputs must make loading fail with exactly one
 * refusal prompt and leave the target content untouched. The fixture supplies the directory, a
 * scripted prompt that records messages, and the save helpers.
 */
#include "core/ProjectFileVersion.h"
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "core/mdlZlib.h"
#include "core/vb/cp932.h"
#include "model/FolderDepth.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectServices.h"
#include "model/project/ProjectWriter.h"
#include "model/project/mdlMainProject.h"
#include "model/timeline/clsObjBackGround.h"
#include "tests/model/project/FakeKinds.h"
#include "tests/model/project/ProjectSample.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/StageSizes.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <zlib.h>

#include <functional>

namespace {

// The one message every refused file must raise; tests compare whole prompt lists against it, so
// any extra prompt fails them.
const QString kNotReadable =
    QStringLiteral("読込できませんでした。ファイルは本ソフト用ではない可能性があります。");

// Rows of text cells joined into a plain project file.
QByteArray fileOf(std::initializer_list<const char*> rows) {
    // Every row gets CR LF, the last one included, so fileOf({"0", "0"}) gives the six characters
    // 0 CR LF 0 CR LF before encoding.
    QString text;
    for (const char* row : rows)
        text += QString::fromUtf8(row) + QStringLiteral("\r\n");
    // Converted to cp932 bytes, so non-ASCII cells such as the symbol type names become cp932
    // multi-byte sequences rather than UTF-8.
    return vb::cp932::Encode(text);
}

// A container as another program packs it: zlib's fastest level.
QByteArray containerOf(const QByteArray& text) {
    // compressBound gives the worst-case deflated size, so compress2 cannot run out of room;
    // length is then cut to the bytes actually produced.
    QByteArray stream(static_cast<qsizetype>(compressBound(static_cast<uLong>(text.size()))), '\0');
    uLongf length = static_cast<uLongf>(stream.size());
    // The reader must take this stream even where its bytes differ from what the writer's own
    // packing would produce.
    compress2(reinterpret_cast<Bytef*>(stream.data()), &length,
              reinterpret_cast<const Bytef*>(text.constData()), static_cast<uLong>(text.size()),
              Z_BEST_SPEED);
    // The header is the four signature bytes, then the plain text's length as four bytes, least
    // significant first; a 300-byte text gives 2C 01 00 00.
    QByteArray file = QByteArrayLiteral("JXVZ");
    for (int shift = 0; shift < 32; shift += 8)
        file.append(static_cast<char>((text.size() >> shift) & 0xFF));
    // Only the first length bytes of the oversized buffer are appended, so no zero padding trails
    // the stream.
    file.append(stream.constData(), static_cast<qsizetype>(length));
    return file;
}

// Adds a sprite (ID 9) whose one layer shows `shown`, the sprite itself when none is given.
std::shared_ptr<clsSymbolData> addSprite(ProjectContent& c, std::shared_ptr<clsSymbolData> shown) {
    // The sprite is added to the library first, so the layer below can point back at it.
    auto sprite = AddSymbol(c, SymbolType::Sprite, 9);
    auto layer = std::make_shared<clsLayer>();
    // With no symbol given, the layer shows the sprite itself, building the self-reference the
    // loop tests need.
    layer->SymbolData(shown ? shown : sprite);
    // Frame 1 with no object, so the layer has one key frame to write.
    layer->Add(1, nullptr);
    SymbolReferences::Layers(*sprite)->Add(layer);
    return sprite;
}

// Built on ProjectFileTest, which supplies dir, prompt, save and saveAsItStands.
class ProjectFiles : public ProjectFileTest {
protected:
    // Reads a name from the test directory; import is passed through, so one file can be tried
    // both as opened and as imported.
    bool load(const QString& name, ProjectContent& c, bool import = false) {
        return ProjectReader::LoadProject(stored(name), import, c);
    }
};

// The round trip save, read, save must give identical bytes, with no prompt on the way.
TEST_F(ProjectFiles, WrittenProjectReadsBackCellForCellAndWritesTheSameBytes) {
    ASSERT_TRUE(save(sampleProject(), QStringLiteral("a.jxv")));
    ProjectContent read;
    ASSERT_TRUE(load(QStringLiteral("a.jxv"), read));
    ASSERT_TRUE(save(read, QStringLiteral("b.jxv")));
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("a.jxv"))),
              ReadFileBytes(dir.file(QStringLiteral("b.jxv"))));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();

    EXPECT_EQ(read.MainWidth, 320);
    EXPECT_EQ(read.MainHeight, 240);
    // Compared exactly: the frame rate must survive the text round trip bit for bit.
    EXPECT_EQ(read.FrameRate, 29.97F);
    EXPECT_EQ(read.SWFVersion, 6);
    ASSERT_EQ(read.colSymbol.Count(), 5);
    ASSERT_EQ(read.colMainLayer->Count(), 5);
    // Folder members, built-in layer kinds and the frame-by-frame pictures are rebuilt.
    EXPECT_EQ(read.colSymbol(2)->ParentFolder(), read.colSymbol(1));
    EXPECT_EQ(read.colSymbol(3)->ParentFolder(), read.colSymbol(1));
    EXPECT_EQ(read.colSymbol(4)->ParentFolder(), nullptr);
    // Symbol 4 is an animation whose second picture is symbol 3; pointer equality proves
    // references resolve to the read symbols themselves.
    const auto& koma = dynamic_cast<clsPropertyKoma&>(*read.colSymbol(4)->PropertyData());
    EXPECT_EQ(koma.colKomas()->Count(), 2);
    EXPECT_EQ(koma.colKomas()->Item(2), read.colSymbol(3));
    EXPECT_EQ(
        dynamic_cast<clsPropertyKoma&>(*read.colSymbol(5)->PropertyData()).colKomas()->Count(), 0);
    const std::int32_t kinds[] = {SymbolType::Background, SymbolType::FrameLabel,
                                  SymbolType::FrameAction, SymbolType::LayerFolder,
                                  SymbolType::Text};
    for (std::int32_t i = 1; i <= 5; ++i)
        EXPECT_EQ(read.colMainLayer->Item(i)->SymbolData()->eType(), kinds[i - 1]) << i;
    // The text layer shows library symbol 2 and sits inside the layer folder at position 4.
    EXPECT_EQ(read.colMainLayer->Item(5)->SymbolData(), read.colSymbol(2));
    EXPECT_EQ(read.colMainLayer->Item(5)->ParentFolder(), read.colMainLayer->Item(4));
}

TEST_F(ProjectFiles, CompressedFormHoldsThePlainBytesAndIsKnownByContent) {
    const ProjectContent c = sampleProject();
    ASSERT_TRUE(save(c, QStringLiteral("a.jxv")));
    // The upper-case name checks that the extension test ignores case.
    ASSERT_TRUE(save(c, QStringLiteral("A.JXVZ")));
    const QByteArray plain = ReadFileBytes(dir.file(QStringLiteral("a.jxv")));
    const QByteArray container = ReadFileBytes(dir.file(QStringLiteral("A.JXVZ")));
    ASSERT_TRUE(container.startsWith("JXVZ"));
    QByteArray text;
    // Unpacking the container must give exactly the plain save's bytes.
    ASSERT_TRUE(ProjectReader::UnpackContainer(container, text));
    EXPECT_EQ(text, plain);

    // Named .jxv, and with a lower-case signature: still a container.
    QByteArray lower = container;
    // The reader knows a container by its first four bytes, in any case, not by its name; resaving
    // it as .jxv must give the plain bytes.
    lower.replace(0, 4, "jxvz");
    ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("renamed.jxv")), lower));
    ProjectContent read;
    ASSERT_TRUE(load(QStringLiteral("renamed.jxv"), read));
    ASSERT_TRUE(save(read, QStringLiteral("again.jxv")));
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("again.jxv"))), plain);
}

TEST_F(ProjectFiles, LargeCompressedSaveIsThePackedPlainFile) {
    // Enough symbols, sprite layers and main layers that the text is deflated in many pieces.
    ProjectContent c = sampleProject();
    const auto sprite = addSprite(c, c.colSymbol(2));
    // Each of the 1500 rounds adds one sprite layer, one main layer and one empty-movie symbol,
    // with IDs 100 to 1599.
    for (std::int32_t i = 0; i < 1500; ++i) {
        for (const auto& layers : {SymbolReferences::Layers(*sprite), c.colMainLayer}) {
            auto layer = std::make_shared<clsLayer>();
            layer->SymbolData(c.colSymbol(2));
            // Names carry a comma and quotes, so every layer row needs CSV quoting.
            layer->LayerName(QStringLiteral("層%1, \"%1\"").arg(i));
            layer->Add(1, nullptr);
            // A second key frame at 3 to 9, from i % 7 + 3, varies the frame rows.
            layer->Add(i % 7 + 3, nullptr);
            layers->Add(layer);
        }
        AddSymbol(c, SymbolType::MovieEmpty, 100 + i);
    }
    ASSERT_TRUE(save(c, QStringLiteral("big.jxv")));
    ASSERT_TRUE(save(c, QStringLiteral("big.jxvz")));
    const QByteArray plain = ReadFileBytes(dir.file(QStringLiteral("big.jxv")));
    ASSERT_GT(plain.count("\r\n"), 10000);
    QByteArray packed;
    ASSERT_TRUE(ProjectWriter::PackContainer(plain, packed));
    // The compressed save must equal PackContainer applied to the plain save, so the writer packs
    // the plain output unchanged.
    EXPECT_TRUE(ReadFileBytes(dir.file(QStringLiteral("big.jxvz"))) == packed);

    // Parsed as it is inflated, piece by piece, it reads as the plain file does.
    ProjectContent read;
    ASSERT_TRUE(load(QStringLiteral("big.jxvz"), read));
    ASSERT_TRUE(save(read, QStringLiteral("again.jxv")));
    EXPECT_TRUE(ReadFileBytes(dir.file(QStringLiteral("again.jxv"))) == plain);

    // Damage that shows only after every row was read (here the checksum at the stream's end)
    // still refuses the file.
    QByteArray damaged = packed;
    // The last byte of a zlib stream is part of its Adler-32 checksum; XOR with 0x5A changes it
    // while leaving the deflated data intact.
    damaged[damaged.size() - 1] = static_cast<char>(damaged[damaged.size() - 1] ^ 0x5A);
    ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("damaged.jxvz")), damaged));
    ProjectContent refused;
    EXPECT_FALSE(load(QStringLiteral("damaged.jxvz"), refused));
    // A late failure must still leave the target empty: rows parsed before the error are not kept.
    EXPECT_EQ(refused.colSymbol.Count(), 0);
}

TEST_F(ProjectFiles, SaveChoosesTheFormByTheLastExtension) {
    struct Case {
        const char* name;
        bool compressed;
    };
    // Only the last extension counts, in any case: a.jxv.bak and a name with no extension are
    // written plain.
    for (const Case& c : {Case{"p.jxvz", true}, Case{"q.JxVz", true}, Case{"a.jxv.bak", false},
                          Case{"noext", false}, Case{"b.jxv", false}}) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(save(sampleProject(), QString::fromUtf8(c.name)));
        EXPECT_EQ(ReadFileBytes(dir.file(QString::fromUtf8(c.name))).startsWith("JXVZ"),
                  c.compressed);
    }
}

TEST_F(ProjectFiles, DamagedContainersAreRefused) {
    QByteArray good;
    // The text JXV,0,6,4,1 plus CR LF is 13 bytes, so a good container's length field holds 13.
    ASSERT_TRUE(ProjectWriter::PackContainer(QByteArrayLiteral("JXV,0,6,4,1\r\n"), good));
    // Overwrites the length field, bytes 4 to 7, least significant first.
    const auto withLength = [&good](std::uint32_t n) {
        QByteArray b = good;
        for (int i = 0; i < 4; ++i)
            b[4 + i] = static_cast<char>((n >> (8 * i)) & 0xFF);
        return b;
    };
    struct Case {
        const char* name;
        QByteArray file;
    };
    // Seven bytes stop inside the 8-byte header; 0x80000000 is negative as a signed 32-bit length;
    // 14 and 12 straddle the true 13; the garbage case claims 13 bytes but carries no zlib stream.
    const Case cases[] = {
        {"shorter than the header", good.left(7)},
        {"header only", good.left(8)},
        {"cut inside the stream", good.left(good.size() - 3)},
        {"negative length", withLength(0x80000000u)},
        {"length out of proportion", withLength(0x7FFFFFF0u)},
        {"length larger than the text", withLength(14)},
        {"length smaller than the text", withLength(12)},
        {"garbage stream", QByteArrayLiteral("JXVZ\x0d\0\0\0garbage!garbage!")},
        {"not a container", QByteArrayLiteral("JXV,0,6,4,1\r\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray text;
        EXPECT_FALSE(ProjectReader::UnpackContainer(c.file, text));
        ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("bad.jxvz")), c.file));
        ProjectContent read;
        // Plain text is no container, but the reader still parses it as a plain project, so for
        // that case only UnpackContainer's refusal is checked.
        if (QByteArray(c.name) != "not a container") {
            EXPECT_FALSE(load(QStringLiteral("bad.jxvz"), read));
        }
    }
    QByteArray text;
    EXPECT_TRUE(ProjectReader::UnpackContainer(good, text));
    EXPECT_EQ(text, QByteArrayLiteral("JXV,0,6,4,1\r\n"));
}

TEST_F(ProjectFiles, FixturesOfEveryVersionOpenWithTheirGates) {
    struct Case {
        const char* file;
        std::int32_t version;
        std::int32_t skewX;
        bool html;
    };
    // The version is checked against the global ProjectFileVersion that the reader sets. Only the
    // last two fixtures have a nonzero skew, and only the newest has an HTML row.
    const Case cases[] = {
        {"v0_5_10.jxv", 0x50A00, 0, false},    {"v0_5_12.jxv", 0x50C01, 0, false},
        {"v0_5_24.jxv", 0x51801, 0, false},    {"v0_6_2.jxv", 0x60201, 155000, false},
        {"v0_6_4.jxv", 0x60401, 155000, true},
    };
    const ProjectContent expected = sampleProject();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = FixtureProject(c.file);
        ProjectContent read;
        ASSERT_TRUE(ProjectReader::LoadProject(path, false, read));
        EXPECT_EQ(ProjectFileVersion, c.version);
        ASSERT_EQ(read.colSymbol.Count(), 5);
        ASSERT_EQ(read.colMainLayer->Count(), 5);
        EXPECT_EQ(read.HTML.has_value(), c.html);
        const auto& text = dynamic_cast<clsPropertyText&>(*read.colSymbol(2)->PropertyData());
        EXPECT_EQ(text.InitialText(), QStringLiteral("こんにちは, \"world\""));
        EXPECT_EQ(text.FontName(), QStringLiteral("_sans"));
        const auto* element = dynamic_cast<clsLayerObjElement*>(
            read.colMainLayer->Item(5)->Object(1)->Object().get());
        ASSERT_TRUE(element);
        // A zero skewX field expects no skew; any other expects 15.5.
        EXPECT_EQ(element->SkewX(), c.skewX == 0 ? 0.0F : 15.5F);
        EXPECT_EQ(read.colMainLayer->Item(5)->Object(1)->endFrame(), 10);
        const auto& koma = dynamic_cast<clsPropertyKoma&>(*read.colSymbol(4)->PropertyData());
        EXPECT_EQ(koma.colKomas()->Count(), 2);
        // The folder's ID -1 is no layer's: the first layer is the white background.
        EXPECT_EQ(read.colSymbol(1)->ID(), -1);
        const auto& background = *read.colMainLayer->Item(1);
        EXPECT_NE(background.SymbolData(), read.colSymbol(1));
        EXPECT_EQ(background.SymbolData()->eType(), SymbolType::Background);
        const auto* colour =
            dynamic_cast<const clsObjBackGround*>(background.Object(1)->Object().get());
        ASSERT_TRUE(colour);
        EXPECT_EQ(colour->BackColor(), 0xFFFFFF);
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(ProjectFiles, FilesWhoseNameBeginsWithADotOpenAsSaved) {
    // A leading dot must not be taken as the extension separator, and a bare .jxv is also a whole
    // name.
    for (const char* name : {".name.jxv", ".name.jxvz", ".jxv"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(save(sampleProject(), QString::fromUtf8(name)));
        ProjectContent read;
        ASSERT_TRUE(load(QString::fromUtf8(name), read));
        EXPECT_EQ(read.colSymbol.Count(), 5);
        EXPECT_EQ(read.colMainLayer->Count(), 5);
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(ProjectFiles, HtmlRowIsReadInAnyLetterCase) {
    // Rows: signature, width 1, height 2, then 12 and SWF version 8, the HTML row with its tag in
    // lower case, no symbols, no main layers.
    ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("h.jxv")),
                               fileOf({"JXV,0,6,4,1", "1,2,12,8",
                                       "html,px,640,480,l,t,False,True,False,best,"
                                       "opaque,noscale,True",
                                       "0", "0"})));
    ProjectContent read;
    ASSERT_TRUE(load(QStringLiteral("h.jxv"), read));
    ASSERT_TRUE(read.HTML);
    // The booleans False, True, False land in play, loop and menu, and the final True lands in
    // NamedAnchors.
    HtmlSettings h;
    h.SizeUnit = QStringLiteral("px");
    h.WIDTH = 640;
    h.HEIGHT = 480;
    h.align = QStringLiteral("l");
    h.salign = QStringLiteral("t");
    h.play = false;
    h.loop = true;
    h.menu = false;
    h.quality = QStringLiteral("best");
    h.wmode = QStringLiteral("opaque");
    h.scale = QStringLiteral("noscale");
    h.NamedAnchors = true;
    EXPECT_EQ(*read.HTML, h);
    // Reading goes on past the HTML row: the movie row and the empty layer list still apply.
    EXPECT_EQ(read.MainWidth, 1);
    EXPECT_EQ(read.colMainLayer->Count(), 0);
}

TEST_F(ProjectFiles, BrokenFilesAreNotReadable) {
    struct Case {
        const char* name;
        QByteArray file;
    };
    // The plain signature is case-sensitive, unlike the container's. The cut list claims 2 layers
    // with none following, and the cross-reference 2 names a picture past a one-symbol list.
    const Case cases[] = {
        {"lower-case signature", fileOf({"jxv,0,6,4,1", "1,2,12,8", "0", "0"})},
        {"empty file", QByteArray()},
        {"signature alone", QByteArrayLiteral("JXV")},
        {"bad movie cell", fileOf({"JXV,0,6,4,1", "x,2,12,8", "0", "0"})},
        {"main list cut short", fileOf({"JXV,0,6,4,1", "1,2,12,8", "0", "2"})},
        {"layer of an unknown symbol",
         fileOf({"JXV,0,6,4,1", "1,2,12,8", "0", "1", "7,,,0,,,-1,0,0,,,,True,0"})},
        {"cross-reference past the list",
         fileOf({"JXV,0,6,4,1", "1,2,12,8", "1", "1,,ｺﾏ動画,,,,1", "2", "0"})},
        {"animation among its own pictures",
         fileOf({"JXV,0,6,4,1", "1,2,12,8", "1", "1,,ｺﾏ動画,,,,1", "1", "0"})},
        {"two animations showing each other",
         fileOf(
             {"JXV,0,6,4,1", "1,2,12,8", "2", "1,,ｺﾏ動画,,,,1", "2,,ｺﾏ動画,,,,1", "2", "1", "0"})},
        {"folder count past the list",
         fileOf({"JXV,0,6,4,1", "1,2,12,8", "1", "1,,Sﾌｫﾙﾀﾞ,,,f,3,True", "0"})},
        {"negative symbol folder count",
         fileOf({"JXV,0,6,4,1", "1,2,12,8", "1", "1,,Sﾌｫﾙﾀﾞ,,,f,-1,True", "0"})},
        // Layer folders: a negative member count, and a folder of 1 member whose nested folder
        // claims the 2 layers after it.
        {"negative layer folder count",
         fileOf({"JXV,0,6,4,1", "1,2,12,8", "0", "2", "-4,,,0,,,-1,0,0,,,,True,1",
                 "1,1,False,False,True,f,-1,True,", "-2,,,0,,,-1,0,0,,,,True,0"})},
        {"nested layer folder past its folder",
         fileOf({"JXV,0,6,4,1", "1,2,12,8", "0", "4", "-4,,,0,,,-1,0,0,,,,True,1",
                 "1,1,False,False,True,f,1,True,", "-4,,,0,,,-1,0,0,,,,True,1",
                 "1,1,False,False,True,g,2,True,", "-2,,,0,,,-1,0,0,,,,True,0",
                 "-2,,,0,,,-1,0,0,,,,True,0"})},
        // Key frames that could not be copied into the undo history.
        {"key frame starting at frame 0",
         fileOf({"JXV,0,6,4,1", "1,2,12,8", "0", "1", "-1,,,0,,,-1,0,0,,,,True,1",
                 "0,1,True,False,True,255,255,255"})},
        {"key frame without frames",
         fileOf({"JXV,0,6,4,1", "1,2,12,8", "0", "1", "-1,,,0,,,-1,0,0,,,,True,1",
                 "1,0,True,False,True,255,255,255"})},
        {"key frame of negative length",
         fileOf({"JXV,0,6,4,1", "1,2,12,8", "0", "1", "-2,,,0,,,-1,0,0,,,,True,2",
                 "1,3,False,False,True,,False", "4,-2,False,False,True,,False"})},
        // A hundred kilobytes that inflate to a text whose table (two bytes a character) would
        // pass the cell table's limit.
        {"container past the table limit",
         containerOf(fileOf({"JXV,0,6,4,1", "1,2,12,8", "0"}) +
                     QByteArray(clsCSV::kMaxTableBytes / 2, 'a'))},
    };
    // MainWidth is preset to 77 to show that a refused read leaves the target untouched; each file
    // must raise exactly one prompt with the refusal title and text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("x.jxv")), c.file));
        ProjectContent read;
        read.MainWidth = 77;
        EXPECT_FALSE(load(QStringLiteral("x.jxv"), read));
        EXPECT_EQ(read.MainWidth, 77);
        ASSERT_EQ(prompt.messages.size(), 1u);
        EXPECT_EQ(prompt.messages[0].text, kNotReadable);
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("ファイルが不正です"));
    }
    ProjectContent read;
    // A missing file fails too; its prompts are not checked.
    EXPECT_FALSE(load(QStringLiteral("missing.jxv"), read));
}

// The stage takes what the project properties allow, 1 to 2000 pixels a side; a file with
// another size, opened or imported, is refused whole.
TEST_F(ProjectFiles, StageSizesOutsideThePropertiesAreNotReadable) {
    // Each size case is tried as width and as height, opened and imported: four loads per case.
    for (const StageSizeCase& c : kStageSizeCases) {
        for (const bool width : {true, false}) {
            for (const bool import : {false, true}) {
                SCOPED_TRACE(std::string(c.text) + (width ? " wide" : " high") +
                             (import ? ", imported" : ", opened"));
                prompt.messages.clear();
                const QString size = QString::fromLatin1(c.text);
                // The current SWF version: an import asks nothing else.
                const QString movie =
                    (width ? size + QStringLiteral(",480") : QStringLiteral("640,") + size) +
                    QStringLiteral(",12,") +
                    QString::number(ProjectServices::Current().CurrentSWFVersion());
                ASSERT_TRUE(
                    WriteFileBytes(dir.file(QStringLiteral("x.jxv")),
                                   fileOf({"JXV,0,6,4,1", movie.toUtf8().constData(), "0", "0"})));
                ProjectContent read;
                read.MainWidth = 77;
                // The result must match the case's accepted flag; on success the read side holds
                // the size, and on refusal the target keeps 77 and the only prompt is the refusal.
                EXPECT_EQ(load(QStringLiteral("x.jxv"), read, import), c.accepted);
                if (c.accepted) {
                    EXPECT_EQ(width ? read.MainWidth : read.MainHeight, size.toInt());
                    EXPECT_TRUE(prompt.messages.empty());
                } else {
                    EXPECT_EQ(read.MainWidth, 77);
                    EXPECT_EQ(prompt.Texts(), QStringList{kNotReadable});
                }
            }
        }
    }
}

TEST_F(ProjectFiles, NestedLayerFoldersInsideTheirFolderAreRead) {
    // The refused file above with the outer folder holding all three layers after it.
    ASSERT_TRUE(
        WriteFileBytes(dir.file(QStringLiteral("nested.jxv")),
                       fileOf({"JXV,0,6,4,1", "1,2,12,8", "0", "4", "-4,,,0,,,-1,0,0,,,,True,1",
                               "1,1,False,False,True,f,3,True,", "-4,,,0,,,-1,0,0,,,,True,1",
                               "1,1,False,False,True,g,2,True,", "-2,,,0,,,-1,0,0,,,,True,0",
                               "-2,,,0,,,-1,0,0,,,,True,0"})));
    ProjectContent read;
    // Folder f with 3 members covers layers 2 to 4; folder g at layer 3 covers layers 4 and 5 in
    // row order, so both text layers end under g and g under f.
    ASSERT_TRUE(load(QStringLiteral("nested.jxv"), read));
    const auto& layers = *read.colMainLayer;
    ASSERT_EQ(layers.Count(), 4);
    EXPECT_EQ(layers(2)->ParentFolder(), layers(1));
    EXPECT_EQ(layers(3)->ParentFolder(), layers(2));
    EXPECT_EQ(layers(4)->ParentFolder(), layers(2));
}

TEST_F(ProjectFiles, LayerRowIDsNameBuiltInKindsOrLibrarySymbols) {
    // Two symbol folders with the ID -1 the folder command leaves them, one holding a text with
    // ID 0, and an empty video with ID 2.
    ASSERT_TRUE(WriteFileBytes(
        dir.file(QStringLiteral("ids.jxv")),
        fileOf({"JXV,0,6,4,1", "1,2,12,8", "4", "-1,,Sﾌｫﾙﾀﾞ,,,f,1,True",
                "0,,ﾃｷｽﾄ,,,t,,_sans,0,0,0,0,0,False,False,0,0,0,0,True,False,False,0,0,1,1,"
                "True,False,False,1",
                "-1,,Sﾌｫﾙﾀﾞ,,,g,0,True", "2,,空動画,,,,32,0", "0", "7", "-1,,,0,,,-1,0,0,,,,True,1",
                "1,1,True,False,True,10,20,30", "-2,,,0,,,-1,0,0,,,,True,0",
                "-3,,,0,,,-1,0,0,,,,True,0", "-4,,,0,,,-1,0,0,,,,True,0",
                "-9,,,0,,,-1,0,0,,,,True,0", "0,,,0,,,-1,0,0,,,,True,0",
                "2,,,0,,,-1,0,0,,,,True,0"})));
    ProjectContent read;
    ASSERT_TRUE(load(QStringLiteral("ids.jxv"), read));
    // Layer IDs -1, -2, -3, -4, -9, 0 and 2 give these kinds: -9 and 0 get the same kind as -1,
    // and only ID 2 finds the video, fourth in the library.
    const std::int32_t kinds[] = {1, 2, 10, 15, 1, 1, 9};
    ASSERT_EQ(read.colMainLayer->Count(), 7);
    for (std::int32_t i = 1; i <= 7; ++i) {
        const auto& symbol = read.colMainLayer->Item(i)->SymbolData();
        EXPECT_EQ(symbol->eType(), kinds[i - 1]) << i;
        // Only the positive ID names a library symbol.
        EXPECT_EQ(read.colSymbol.IndexOf(symbol), i == 7 ? 4 : 0) << i;
    }
    // Each built-in layer has a symbol of its own.
    EXPECT_NE(read.colMainLayer->Item(5)->SymbolData(), read.colMainLayer->Item(6)->SymbolData());
    const auto* colour = dynamic_cast<const clsObjBackGround*>(
        read.colMainLayer->Item(1)->Object(1)->Object().get());
    ASSERT_TRUE(colour);
    // The row's 10,20,30 packs with the first value in the low byte: 10 + 20·256 + 30·65536 =
    // 1971210.
    EXPECT_EQ(colour->BackColor(), 10 | (20 << 8) | (30 << 16));

    // The colour survives a save and a second read.
    ASSERT_TRUE(save(read, QStringLiteral("again.jxv")));
    ProjectContent again;
    ASSERT_TRUE(load(QStringLiteral("again.jxv"), again));
    colour = dynamic_cast<const clsObjBackGround*>(
        again.colMainLayer->Item(1)->Object(1)->Object().get());
    ASSERT_TRUE(colour);
    EXPECT_EQ(colour->BackColor(), 10 | (20 << 8) | (30 << 16));
}

TEST_F(ProjectFiles, TextCrossReferenceRowsOnlyFromVersion063) {
    // Text 1 fitted to nothing; the row after the symbols belongs to the animation in an old
    // file and to the text in a new one.
    const char* text = "1,,ﾃｷｽﾄ,,,t,,_sans,0,0,0,0,0,False,False,0,0,0,0,True,False,False,0,0";
    // Signature 0,6,2 marks an old file; its text has no cross-reference row, so the lone 1 after
    // the symbols is the animation's picture, symbol 1.
    ASSERT_TRUE(
        WriteFileBytes(dir.file(QStringLiteral("old.jxv")),
                       fileOf({"JXV,0,6,2,1", "1,2,12,8", "2", text, "2,,ｺﾏ動画,,,,1", "1", "0"})));
    ProjectContent read;
    ASSERT_TRUE(load(QStringLiteral("old.jxv"), read));
    const auto& koma = dynamic_cast<clsPropertyKoma&>(*read.colSymbol(2)->PropertyData());
    ASSERT_EQ(koma.colKomas()->Count(), 1);
    EXPECT_EQ(koma.colKomas()->Item(1), read.colSymbol(1));
}

TEST(mdlMain, NestedSymbolFoldersGetTheirParents) {
    // 1 folder of 3 members: 2, 3 (a folder of 1 member: 4); 5 at top level.
    ProjectContent::SymbolCollection symbols;
    // Type 13 marks folders and 3 plain symbols; counts are set only where the symbol has property
    // data.
    const std::int32_t types[] = {13, 3, 13, 3, 3};
    const std::int32_t counts[] = {3, 0, 1, 0, 0};
    for (std::int32_t i = 0; i < 5; ++i) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(types[i]);
        if (s->PropertyData())
            s->PropertyData()->LayerCount(counts[i]);
        symbols.Add(s);
    }
    // Linking starts at index 2 under folder 1, whose count 3 covers symbols 2, 3 and 4, with 4
    // nested under 3; the call returns 4, the last member covered.
    EXPECT_EQ(mdlMain::LinkSymbolFolders(symbols, 2, symbols(1)), 4);
    EXPECT_EQ(symbols(2)->ParentFolder(), symbols(1));
    EXPECT_EQ(symbols(3)->ParentFolder(), symbols(1));
    EXPECT_EQ(symbols(4)->ParentFolder(), symbols(3));
    EXPECT_EQ(symbols(5)->ParentFolder(), nullptr);
    // A member count past the end of the list.
    symbols(3)->PropertyData()->LayerCount(5);
    // Folder 3 now claims 5 members where only 2 follow, so linking the whole list raises error 9.
    EXPECT_EQ(errorOf([&] { mdlMain::LinkAllSymbolFolders(symbols); }), 9);
}

TEST(mdlMain, LayerFoldersNestUpToTheDepthLimitAndNoDeeper) {
    // Folders 1..n, each holding everything after it; a text layer innermost.
    constexpr std::int32_t n = MaxFolderDepth;
    ProjectContent::LayerCollection layers;
    layers.Reserve(n + 2);
    const auto folderSymbol = mdlMain::GetSymbolByID({}, -4);
    const auto recordOf = [](const clsLayer& layer) -> clsLayerFolder& {
        return dynamic_cast<clsLayerFolder&>(*layer.Object(1)->Object());
    };
    // Folder i holds n + 1 - i layers: folder 1 holds all n after it and folder n holds just the
    // text, so the text sits n folders deep.
    for (std::int32_t i = 1; i <= n; ++i) {
        auto folder = std::make_shared<clsLayer>();
        folder->SymbolData(folderSymbol);
        folder->Add(1, nullptr);
        recordOf(*folder).LayerCount(n + 1 - i);
        layers.Add(std::move(folder));
    }
    auto text = std::make_shared<clsLayer>();
    auto textSymbol = std::make_shared<clsSymbolData>();
    textSymbol->eType(SymbolType::Text);
    text->SymbolData(textSymbol);
    layers.Add(text);
    mdlMain::LinkAllLayerFolders(layers);

    // Every walk up the links reaches the outermost folder.
    const auto& outermost = layers(1);
    EXPECT_EQ(text->FolderDepth(), n);
    // Visibility and expansion set at one end of the chain are seen at the other, so every link
    // between text and outermost folder is followed.
    outermost->Visible(true, false);
    EXPECT_FALSE(text->Visible(false));
    EXPECT_TRUE(text->Visible(true));
    text->Visible(false, true);
    EXPECT_TRUE(outermost->Visible(true));
    EXPECT_TRUE(text->Visible(false));
    EXPECT_TRUE(text->Expand(0));
    recordOf(*outermost).Expand(false);
    EXPECT_FALSE(text->Expand(0));
    // Adding a layer in folder n raises every enclosing count: the outermost goes from n to n + 1
    // and folder n from 1 to 2; removing it restores n.
    layers(n)->AddInFolder(1);
    EXPECT_EQ(recordOf(*outermost).LayerCount(), n + 1);
    EXPECT_EQ(recordOf(*layers(n)).LayerCount(), 2);
    layers(n)->AddInFolder(-1);
    EXPECT_EQ(recordOf(*outermost).LayerCount(), n);

    // One folder more puts the text past the limit.
    auto extra = std::make_shared<clsLayer>();
    extra->SymbolData(folderSymbol);
    extra->Add(1, nullptr);
    recordOf(*extra).LayerCount(n + 1);
    // The extra folder, holding all n + 1 layers after it and placed first, makes the text n + 1
    // deep, so linking fails with Overflow.
    layers.AddBefore(extra, 1);
    EXPECT_EQ(errorOf([&] { mdlMain::LinkAllLayerFolders(layers); }), vb::err::Overflow);
}

TEST_F(ProjectFiles, SpriteLayersGoThroughTheSpriteSection) {
    FakeKinds kinds;
    ProjectContent c;
    // The sprite's only layer shows built-in ID -2, which reads back as a frame label; the main
    // layer shows the sprite.
    const auto sprite = addSprite(c, mdlMain::GetSymbolByID({}, -2));
    auto main = std::make_shared<clsLayer>();
    main->SymbolData(sprite);
    main->Add(1, nullptr);
    c.colMainLayer->Add(main);
    ASSERT_TRUE(save(c, QStringLiteral("s.jxv")));
    ProjectContent read;
    // The sprite's layers are written in the sprite section and attached to the read symbol; a
    // second save must be byte-identical.
    ASSERT_TRUE(load(QStringLiteral("s.jxv"), read));
    ASSERT_EQ(read.colSymbol.Count(), 1);
    const auto layers = SymbolReferences::Layers(*read.colSymbol(1));
    ASSERT_TRUE(layers);
    ASSERT_EQ(layers->Count(), 1);
    EXPECT_EQ(layers->Item(1)->SymbolData()->eType(), SymbolType::FrameLabel);
    EXPECT_EQ(read.colMainLayer->Item(1)->SymbolData(), read.colSymbol(1));
    ASSERT_TRUE(save(read, QStringLiteral("t.jxv")));
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("s.jxv"))),
              ReadFileBytes(dir.file(QStringLiteral("t.jxv"))));
}

} // namespace

namespace {

TEST_F(ProjectFiles, SpriteShowingItselfIsRefused) {
    FakeKinds kinds;
    ProjectContent c;
    const auto sprite = addSprite(c, nullptr);
    // save refuses the loop; saveAsItStands writes it anyway, so the reader's own check can be
    // tested.
    EXPECT_FALSE(save(c, QStringLiteral("loop.jxv"))) << "the writer refuses a loop";
    ASSERT_TRUE(saveAsItStands(c, QStringLiteral("loop.jxv")));
    // Break the loop written here so that the test itself leaks nothing.
    SymbolReferences::Layers(*sprite)->Clear();
    ProjectContent read;
    EXPECT_FALSE(load(QStringLiteral("loop.jxv"), read));
    // The reader's refusal must be the only prompt.
    EXPECT_EQ(prompt.Texts(), QStringList{kNotReadable});
}

} // namespace

namespace {

// A symbol inside itself through each kind of reference a library holds: a file that asks for
// it is refused like a sprite showing itself.
TEST_F(ProjectFiles, SymbolInsideItselfThroughAnyReferenceIsRefused) {
    using Link = SymbolReferences::Link;
    struct Case {
        const char* name;
        // Makes the loop in `c`; the function it returns breaks it again.
        std::function<std::function<void()>(ProjectContent& c)> make;
    };
    // Each case returns an undo function, so the shared_ptr cycle it made is broken before the
    // content goes out of scope.
    const Case cases[] = {
        {"button state showing a sprite that shows the button",
         [](ProjectContent& c) -> std::function<void()> {
             const auto button = AddSymbol(c, SymbolType::Button, 1);
             const auto sprite = addSprite(c, button);
             // The button's Up state shows the sprite, which shows the button: a loop two symbols
             // long.
             SymbolReferences::Linked(*button, Link::Up, sprite);
             return [button, sprite] {
                 SymbolReferences::Linked(*button, Link::Up, nullptr);
                 SymbolReferences::Layers(*sprite)->Clear();
             };
         }},
        {"button hit area that is the button",
         [](ProjectContent& c) -> std::function<void()> {
             const auto button = AddSymbol(c, SymbolType::Button, 1);
             // The hit area names the button itself, a loop of one symbol.
             SymbolReferences::Linked(*button, Link::HitTest, button);
             return [button] { SymbolReferences::Linked(*button, Link::HitTest, nullptr); };
         }},
        {"animation among its own pictures",
         [](ProjectContent& c) -> std::function<void()> {
             const auto koma = AddSymbol(c, SymbolType::Koma, 1);
             auto& property = dynamic_cast<clsPropertyKoma&>(*koma->PropertyData());
             auto pictures = std::make_shared<clsPropertyKoma::Pictures>();
             // The animation lists itself among its pictures.
             pictures->Add(koma);
             property.colKomas(pictures);
             return
                 [&property] { property.colKomas(std::make_shared<clsPropertyKoma::Pictures>()); };
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        FakeKinds kinds;
        ProjectContent c;
        // unmake runs after the file is written and before loading, so the loop exists only in the
        // file.
        const auto unmake = test.make(c);
        EXPECT_FALSE(save(c, QStringLiteral("loop.jxv"))) << "the writer refuses a loop";
        ASSERT_TRUE(saveAsItStands(c, QStringLiteral("loop.jxv")));
        unmake();
        // Cleared so that a prompt from the refused save is not counted with the reader's.
        prompt.messages.clear();
        ProjectContent read;
        EXPECT_FALSE(load(QStringLiteral("loop.jxv"), read));
        EXPECT_EQ(prompt.Texts(), QStringList{kNotReadable});
    }
}

} // namespace
