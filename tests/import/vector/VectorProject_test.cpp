/*
 * Checks that vector symbol settings survive a project save and load. Each test registers the
 * vector kind in a temporary directory holding a one-element SVG file, builds symbols that point
 * at it, saves through ProjectWriter and reads back through ProjectReader. One test compares the
 * bytes of a second save with the first. One edits the saved text so a morph target names a
 * sprite. One loads a stored project with shorter rows and checks that the missing cells take
 * defaults.
 */
#include "core/ProjectFileVersion.h"
#include "core/StoredPath.h"
#include "import/vector/VectorKind.h"
#include "import/vector/clsPropertyVector.h"
#include "model/project/ProjectContent.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

class VectorProject : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterVectorKind(dir.path());
        QFile drawing(dir.file(QStringLiteral("drawing.svg")));
        ASSERT_TRUE(drawing.open(QIODevice::WriteOnly));
        drawing.write("<svg/>");
    }
    // ProjectFileVersion is global; savedVersion_ holds its value from when the fixture was built,
    // so a value set during one test does not reach the next.
    void TearDown() override { ProjectFileVersion = savedVersion_; }

    QString stored(const QString& name) const { return StoredPath::FromNative(dir.file(name)); }

    // Appends a symbol of the given type that points at drawing.svg; Index is set to the count
    // after Add, which is the symbol's 1-based position in colSymbol.
    std::shared_ptr<clsSymbolData> add(ProjectContent& c, std::int32_t type, std::int32_t id) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        s->ID(id);
        s->FilePathName(stored(QStringLiteral("drawing.svg")));
        c.colSymbol.Add(s);
        s->Index(c.colSymbol.Count());
        return s;
    }
    // This is a reference dynamic_cast, so a symbol whose property data is not a clsPropertyVector
    // throws std::bad_cast rather than yielding null.
    static clsPropertyVector& vectorOf(const std::shared_ptr<clsSymbolData>& s) {
        return dynamic_cast<clsPropertyVector&>(*s->PropertyData());
    }

    // The number and description that SaveProject hands back are not checked; only its success is.
    bool save(const ProjectContent& c, const QString& name) {
        std::int32_t number = 0;
        QString description;
        return ProjectWriter::SaveProject(c, stored(name), number, description);
    }

    ScriptedPrompt prompt;
    TempDir dir;

private:
    std::int32_t savedVersion_ = ProjectFileVersion;
};

// Every vector setting is given a non-default value before the first save. Identical bytes from
// the second save mean the loaded project wrote nothing different. The miter limit is stored times
// 256, so 3 becomes 768.
TEST_F(VectorProject, WrittenReadAndWrittenAgainGivesTheSameBytes) {
    ProjectContent c;
    c.MainWidth = 200;
    c.MainHeight = 100;
    const auto plain = add(c, SymbolType::Vector, 1);
    const auto morphing = add(c, SymbolType::Vector, 2);
    const auto target = add(c, SymbolType::Vector, 3);
    auto& m = vectorOf(morphing);
    m.MorphSymbol(target);
    m.blDivide(true);
    m.blFreeTrans(true);
    m.FreeTransPoint(0, {-20, 40});
    m.FreeTransPoint(1, {4020, 0});
    m.FreeTransPoint(2, {3900, 2100});
    m.FreeTransPoint(3, {0, 1990});
    m.blLineOption(true);
    m.blPixelHinting(true);
    m.CapStyle(1);
    m.JoinStyle(2);
    m.MiterLimit(3 * 256);
    vectorOf(target).blDivide(true); // kept although it has no target
    vectorOf(plain).Width(64);

    ASSERT_TRUE(save(c, QStringLiteral("a.jxv")));
    ProjectContent read;
    ASSERT_TRUE(ProjectReader::LoadProject(stored(QStringLiteral("a.jxv")), false, read));
    ASSERT_EQ(read.colSymbol.Count(), 3);
    const auto& again = vectorOf(read.colSymbol(2));
    EXPECT_EQ(again.MorphSymbol(), read.colSymbol(3));
    EXPECT_TRUE(again.blDivide());
    EXPECT_EQ(again.FreeTransPoint(2).x, 3900);
    EXPECT_EQ(again.JoinStyle(), 2);
    // Read back as false, since this symbol has no morph target.
    EXPECT_FALSE(vectorOf(read.colSymbol(3)).blDivide());
    ASSERT_TRUE(save(read, QStringLiteral("b.jxv")));
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("b.jxv"))),
              ReadFileBytes(dir.file(QStringLiteral("a.jxv"))));
}

// Pointing the saved morph reference at a sprite must not fail the load; the reader leaves no
// target and index 0.
TEST_F(VectorProject, AMorphTargetOfAnotherKindInADamagedFileIsReadAsNone) {
    ProjectContent c;
    const auto morphing = add(c, SymbolType::Vector, 1);
    const auto target = add(c, SymbolType::Vector, 2);
    const auto sprite = add(c, SymbolType::Sprite, 3);
    sprite->FilePathName(QString());
    vectorOf(morphing).MorphSymbol(target);
    ASSERT_TRUE(save(c, QStringLiteral("a.jxv")));
    // The cross-reference row names position 2; a damaged file names the sprite at 3.
    QByteArray text = ReadFileBytes(dir.file(QStringLiteral("a.jxv")));
    const QByteArray before = text;
    // The row is searched with either CRLF or LF line ends, and the last match is taken.
    const qsizetype row = text.lastIndexOf("\r\n2\r\n") >= 0 ? text.lastIndexOf("\r\n2\r\n")
                                                             : text.lastIndexOf("\n2\n");
    ASSERT_GE(row, 0) << text.toStdString();
    // Only the first "2" at or after the row's start is changed, which is the position digit
    // itself.
    text[text.indexOf('2', row)] = '3';
    QFile damaged(dir.file(QStringLiteral("damaged.jxv")));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(text);
    damaged.close();

    ProjectContent read;
    ASSERT_TRUE(ProjectReader::LoadProject(stored(QStringLiteral("damaged.jxv")), false, read));
    EXPECT_EQ(vectorOf(read.colSymbol(1)).MorphSymbol(), nullptr);
    EXPECT_EQ(vectorOf(read.colSymbol(1)).MorphIndex(), 0);
}

// The stored project's rows stop after cell 1 or cell 10, and the cells they lack take defaults:
// no free transform, join 0, line options off and a miter limit of 1024 (4 × 256).
TEST_F(VectorProject, OlderRowsEndingAfterCell1OrCell10LoadWithDefaults) {
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES_DIR "/projects/vectors_0_6_4.jxv"),
                            dir.file(QStringLiteral("old.jxv"))));
    ProjectContent read;
    ASSERT_TRUE(ProjectReader::LoadProject(stored(QStringLiteral("old.jxv")), false, read));
    ASSERT_EQ(read.colSymbol.Count(), 3);
    const auto& first = vectorOf(read.colSymbol(1));
    EXPECT_FALSE(first.blFreeTrans());
    EXPECT_EQ(first.MiterLimit(), 1024);
    const auto& second = vectorOf(read.colSymbol(2));
    EXPECT_EQ(second.MorphSymbol(), read.colSymbol(3));
    EXPECT_TRUE(second.blDivide());
    EXPECT_EQ(second.FreeTransPoint(1).x, 4020);
    EXPECT_EQ(second.FreeTransPoint(3).y, 1990);
    EXPECT_TRUE(second.blLineOption());
    EXPECT_TRUE(second.blPixelHinting());
    EXPECT_EQ(second.CapStyle(), 1);
    EXPECT_EQ(second.MiterLimit(), 768);
    const auto& third = vectorOf(read.colSymbol(3));
    EXPECT_FALSE(third.blDivide()); // stored True, but it has no target
    EXPECT_FALSE(third.blLineOption());
    EXPECT_EQ(third.JoinStyle(), 0);
    EXPECT_EQ(third.MiterLimit(), 1024);
    // Loading these shorter rows raises no prompt message.
    EXPECT_TRUE(prompt.messages.empty());
}

} // namespace
