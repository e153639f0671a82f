// A project file in which symbols share an ID, as an older version or another program leaves
// it: a layer row names the first symbol of its ID, and the reader gives the others free IDs, so
// that the project is saved and read back as it was shown, however its list is reordered.
#include "core/mdlMain.h"
#include "core/vb/cp932.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectReferences.h"
#include "model/symbols/SymbolReferences.h"
#include "tests/model/project/ProjectSample.h"
#include "tests/support/FileBytes.h"

#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Symbol = std::shared_ptr<clsSymbolData>;

const QString kRepaired = QStringLiteral("重複しているIDを、\n空いているIDへ変更します。");

// The position of a symbol in the list, 0 when the list does not hold it.
std::int32_t positionOf(const ProjectContent& c, const Symbol& s) {
    for (std::int32_t p = 1; p <= c.colSymbol.Count(); ++p)
        if (c.colSymbol(p) == s)
            return p;
    return 0;
}

// "name:ID" per symbol in list order (the name as the list shows it: a text's in brackets,
// after its variable), then the symbols of the sprites' and the main timeline's layers by name:
// what the window shows of the project.
QStringList shown(const ProjectContent& c) {
    QStringList out;
    const auto layersText = [&c](const ProjectContent::LayerCollection& layers) {
        QStringList names;
        for (const auto& layer : layers)
            names << (positionOf(c, layer->SymbolData()) ? layer->SymbolData()->Value()
                                                          : QStringLiteral("?"));
        return names.join(u' ');
    };
    for (const auto& s : c.colSymbol) {
        QString line = s->Value() + u':' + QString::number(s->ID());
        if (const auto layers = SymbolReferences::Layers(*s))
            line += QStringLiteral(" [") + layersText(*layers) + u']';
        out << line;
    }
    out << QStringLiteral("main [") + layersText(*c.colMainLayer) + u']';
    return out;
}

// Moves the symbol at position `from` before the one at `to`, as a row dragged in the list.
void moveBefore(ProjectContent& c, std::int32_t from, std::int32_t to) {
    const Symbol moved = c.colSymbol(from);
    c.colSymbol.Remove(from);
    c.colSymbol.AddBefore(moved, to);
    for (std::int32_t p = 1; p <= c.colSymbol.Count(); ++p)
        c.colSymbol(p)->Index(p);
}

class DuplicateIDs : public ProjectFileTest {
protected:
    void SetUp() override {
        // The fixture's texts use a font this system has.
        savedFonts_ = mdlMain::FontNameList;
        mdlMain::FontNameList = {QStringLiteral("ＭＳ ゴシック")};
    }
    void TearDown() override {
        mdlMain::FontNameList = savedFonts_;
        ProjectFileTest::TearDown();
    }
    bool load(const QString& stored, ProjectContent& c, bool import = false) {
        return ProjectReader::LoadProject(stored, import, c);
    }

private:
    QStringList savedFonts_;
};

// The texts 古い文字 and hp[99] both of ID 3, the sprite box (ID 4) showing 古い文字, the main
// timeline showing box; plain and compressed.
TEST_F(DuplicateIDs, TheFileOpensWithFreeIDsAndIsSavedAsShownAfterAReorder) {
    for (const char* file : {"duplicate_ids_0_5_10.jxv", "duplicate_ids_0_5_10.jxvz"}) {
        SCOPED_TRACE(file);
        const QString ext = QString::fromLatin1(file).section(u'.', -1);
        prompt.messages.clear();
        ProjectContent c;
        ASSERT_TRUE(load(FixtureProject(file), c));
        EXPECT_EQ(prompt.Texts(), QStringList{kRepaired});
        // The layer keeps the symbol its row named; the other text takes the lowest free ID.
        const QStringList opened = {QStringLiteral("[古い文字]:3"), QStringLiteral("hp[hp[99]]:1"),
                                    QStringLiteral("box:4 [[古い文字]]"),
                                    QStringLiteral("main [box]")};
        EXPECT_EQ(shown(c), opened);
        EXPECT_EQ(ProjectReferences::Unwritable(c), QString());
        // Saved as it opened, it reads back the same, without a repair.
        ASSERT_TRUE(save(c, QStringLiteral("opened.") + ext));
        prompt.messages.clear();
        ProjectContent again;
        ASSERT_TRUE(load(stored(QStringLiteral("opened.") + ext), again));
        EXPECT_EQ(shown(again), opened);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();

        // hp[99] dragged above 古い文字: the save writes it, and it reads back as reordered.
        moveBefore(c, 2, 1);
        const QStringList reordered = {QStringLiteral("hp[hp[99]]:1"), QStringLiteral("[古い文字]:3"),
                                       QStringLiteral("box:4 [[古い文字]]"),
                                       QStringLiteral("main [box]")};
        ASSERT_EQ(shown(c), reordered);
        ASSERT_TRUE(save(c, QStringLiteral("reordered.") + ext))
            << ProjectReferences::Unwritable(c).toStdString();
        ProjectContent read;
        ASSERT_TRUE(load(stored(QStringLiteral("reordered.") + ext), read));
        EXPECT_EQ(shown(read), reordered);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        // Open and save again: the same bytes.
        ASSERT_TRUE(save(read, QStringLiteral("again.") + ext));
        EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("again.") + ext)),
                  ReadFileBytes(dir.file(QStringLiteral("reordered.") + ext)));

        // A layer added for hp[99] is written as hp[99].
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(c.colSymbol(1));
        layer->Add(1, nullptr);
        c.colMainLayer->AddBefore(layer, 1);
        ASSERT_TRUE(save(c, QStringLiteral("added.") + ext))
            << ProjectReferences::Unwritable(c).toStdString();
        ProjectContent added;
        ASSERT_TRUE(load(stored(QStringLiteral("added.") + ext), added));
        EXPECT_EQ(shown(added).last(), QStringLiteral("main [hp[hp[99]] box]"));
    }
}

// Lists of IDs as a file may hold them, each symbol shown on the main timeline by its own row:
// the first symbol of an ID keeps it and its layers, each later one gets the lowest free ID.
TEST_F(DuplicateIDs, EachLaterSymbolOfAnIDGetsTheLowestFreeID) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> ids; // in list order; -1 a symbol folder
        std::vector<std::int32_t> read;
    };
    const Case cases[] = {
        {"a pair", {3, 3, 4}, {3, 1, 4}},
        {"three of one ID", {2, 2, 2}, {2, 1, 3}},
        {"two pairs", {1, 5, 1, 5}, {1, 5, 2, 3}},
        {"no ID free up to the count", {1, 2, 3, 3}, {1, 2, 3, 4}},
        {"symbol folders keep their shared -1", {-1, 2, -1, 2}, {-1, 2, -1, 1}},
        {"IDs past the count", {700, 700, 9999}, {700, 1, 9999}},
        // A layer row of 0 or less names a built-in kind, never a listed symbol: each such
        // symbol gets a free ID, shared or not.
        {"two symbols of ID 0", {0, 0, 2}, {1, 3, 2}},
        {"a negative ID shared", {-2, 4, -2}, {1, 4, 2}},
        {"one symbol of ID 0", {0, 1}, {2, 1}},
        {"beside symbol folders", {-1, 0, -1, -3}, {-1, 1, -1, 2}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ProjectContent c;
        std::vector<Symbol> symbols;
        for (const std::int32_t id : test.ids) {
            const auto s =
                AddSymbol(c, id == -1 ? SymbolType::SymbolFolder : SymbolType::MovieEmpty, id);
            symbols.push_back(s);
            // Each a row naming its ID, which the reader binds to the first symbol of it.
            if (id > 0) {
                auto layer = std::make_shared<clsLayer>();
                layer->SymbolData(s);
                layer->Add(1, nullptr);
                c.colMainLayer->Add(layer);
            }
        }
        const QString name = QStringLiteral("ids.jxv");
        ASSERT_TRUE(saveAsItStands(c, name));
        prompt.messages.clear();
        ProjectContent read;
        ASSERT_TRUE(load(stored(name), read));
        std::vector<std::int32_t> ids;
        for (const auto& s : read.colSymbol)
            ids.push_back(s->ID());
        EXPECT_EQ(ids, test.read);
        EXPECT_EQ(prompt.Texts(), QStringList{kRepaired});
        // Every row shows the first symbol of the ID it named.
        std::int32_t row = 0;
        for (std::size_t k = 0; k < test.ids.size(); ++k) {
            if (test.ids[k] <= 0)
                continue;
            const auto first = std::find(test.ids.begin(), test.ids.end(), test.ids[k]);
            const auto expected = static_cast<std::int32_t>(first - test.ids.begin()) + 1;
            EXPECT_EQ(positionOf(read, read.colMainLayer->Item(++row)->SymbolData()), expected)
                << "row " << row;
        }
        EXPECT_EQ(ProjectReferences::Unwritable(read), QString());
        // Every symbol put on a layer, in any order of the list, saves and reads back as held.
        for (const auto& s : read.colSymbol) {
            if (s->eType() == SymbolType::SymbolFolder)
                continue;
            auto layer = std::make_shared<clsLayer>();
            layer->SymbolData(s);
            layer->Add(1, nullptr);
            read.colMainLayer->Add(layer);
        }
        moveBefore(read, read.colSymbol.Count(), 1);
        const QStringList held = shown(read);
        ASSERT_TRUE(save(read, QStringLiteral("moved.jxv")))
            << ProjectReferences::Unwritable(read).toStdString();
        ProjectContent back;
        ASSERT_TRUE(load(stored(QStringLiteral("moved.jxv")), back));
        EXPECT_EQ(shown(back), held);
    }
}

// A symbol row of a kind this version does not read (a later version's) is kept, with the -1 a
// symbol folder has whatever ID its row holds: it names nothing and is left as it is at every
// opening, also once the file is saved again.
TEST_F(DuplicateIDs, SymbolsOfAnUnknownKindKeepTheirNoID) {
    struct Case {
        const char* what;
        std::vector<std::int32_t> ids; // the rows' IDs in list order; the third a symbol folder
    };
    const Case cases[] = {
        {"-1 as a later version writes it", {-1, -1, -1}},
        {"0, and the ID of a listed symbol", {0, 2, -1}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.what);
        ProjectContent c;
        // A listed symbol of ID 2 first, shown by the main timeline; then the rows of the case.
        const auto own = AddSymbol(c, SymbolType::MovieEmpty, 2);
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(own);
        layer->Add(1, nullptr);
        c.colMainLayer->Add(layer);
        for (std::size_t k = 0; k < test.ids.size(); ++k)
            AddSymbol(c, k == 2 ? SymbolType::SymbolFolder : SymbolType::MovieEmpty, test.ids[k]);
        ASSERT_TRUE(saveAsItStands(c, QStringLiteral("written.jxv")));
        // The first two rows of the case become a kind this version does not know.
        QByteArray bytes = ReadFileBytes(dir.file(QStringLiteral("written.jxv")));
        const QByteArray known = vb::cp932::Encode(u",空動画,");
        const qsizetype first = bytes.indexOf(known);
        ASSERT_GE(first, 0);
        qsizetype at = bytes.indexOf(known, first + 1);
        for (int n = 0; n < 2; ++n, at = bytes.indexOf(known, at + 1)) {
            ASSERT_GE(at, 0);
            bytes.replace(at, known.size(), vb::cp932::Encode(u",3Dモデル,"));
        }
        ASSERT_TRUE(WriteFileBytes(dir.file(QStringLiteral("unknown.jxv")), bytes));

        QString file = QStringLiteral("unknown.jxv");
        for (const bool again : {false, true}) {
            SCOPED_TRACE(again ? "saved and opened again" : "opened");
            prompt.messages.clear();
            ProjectContent read;
            ASSERT_TRUE(load(stored(file), read));
            std::vector<std::int32_t> ids;
            for (std::int32_t p = 2; p <= read.colSymbol.Count(); ++p)
                ids.push_back(read.colSymbol(p)->ID());
            EXPECT_EQ(read.colSymbol(1)->ID(), 2);
            EXPECT_EQ(read.colSymbol(2)->eType(), 0);
            EXPECT_EQ(ids, (std::vector<std::int32_t>{-1, -1, -1}));
            EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
            EXPECT_EQ(positionOf(read, read.colMainLayer->Item(1)->SymbolData()), 1);
            ASSERT_TRUE(save(read, QStringLiteral("saved.jxv")))
                << ProjectReferences::Unwritable(read).toStdString();
            file = QStringLiteral("saved.jxv");
        }
    }
}

// An import takes the file's symbols with the IDs they have: the import gives them IDs of the
// open project by its own rules, and says so itself.
TEST_F(DuplicateIDs, AnImportLeavesTheIDsToTheImport) {
    ProjectContent c;
    ASSERT_TRUE(load(FixtureProject("duplicate_ids_0_5_10.jxv"), c, true));
    EXPECT_FALSE(prompt.Texts().contains(kRepaired)) << prompt.Texts().join(u'|').toStdString();
    ASSERT_EQ(c.colSymbol.Count(), 3);
    EXPECT_EQ(c.colSymbol(2)->ID(), 3);
}

} // namespace
