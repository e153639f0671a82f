/*
 * Tests the import of one saved project into an open one. Builder assembles ProjectContent in
 * memory, ProjectWriter saves it into a temporary directory, and the fixture opens own.jxv into a
 * clsProject. It then runs ProjectImport::mnuJXVImport on in.jxv through a Window whose ShowDialog
 * callback applies ProjectImport::Accept with each case's Choices. The tests then check IDs,
 * references, folder counts, main layers and the prompt messages. expectConsistent holds the
 * invariants every import must leave, and each case calls open() first so it starts from an
 * unmodified two-symbol project with an empty message log.
 */
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "model/project/ProjectImport.h"
#include "model/project/ProjectWriter.h"
#include "model/project/clsProject.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "tests/model/project/FakeKinds.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <vector>

namespace {

using namespace Qt::StringLiterals;
using Link = SymbolReferences::Link;
using prompt::Answer;
using SymbolPtr = std::shared_ptr<clsSymbolData>;

// Text of the ID-clash warning; IdModesGiveUniqueIds counts how often it appears among the
// ScriptedPrompt texts.
const QString kClash = QStringLiteral("IDが重複しています。\n空いているIDへ変更します。");

// Assembles a ProjectContent row by row. SWF version 8 matches the current version that
// CancelOrRefusalLeavesTheProjectAlone restores, so an import of a Builder file asks no version
// question.
class Builder {
public:
    Builder() { c.SWFVersion = 8; }

    // Each new symbol is appended to colSymbol and gets Index equal to the new count, so indexes
    // are 1-based in the order of the add calls. The name goes into whichever property kind the
    // type produced, and texts get "_sans" unless a test overrides the font.
    SymbolPtr add(std::int32_t type, std::int32_t id, const QString& name = QString()) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        s->ID(id);
        // The stored export name tells the symbols apart after a read.
        s->ObjectName(name);
        // At most one of these casts matches the property object for the type; the rest yield null
        // and are skipped.
        if (auto* fake = dynamic_cast<FakeVector*>(s->PropertyData().get()))
            fake->name = name;
        if (auto* sprite = dynamic_cast<clsPropertySprite*>(s->PropertyData().get()))
            sprite->SpriteName(name);
        if (auto* button = dynamic_cast<clsPropertyButton*>(s->PropertyData().get()))
            button->ButtonName(name);
        if (auto* folder = dynamic_cast<clsPropertySymbolFolder*>(s->PropertyData().get()))
            folder->FolderName(name);
        if (auto* text = dynamic_cast<clsPropertyText*>(s->PropertyData().get())) {
            text->FontName(QStringLiteral("_sans"));
            text->InitialText(name);
        }
        c.colSymbol.Add(s);
        s->Index(c.colSymbol.Count());
        return s;
    }
    SymbolPtr bitmap(std::int32_t id, const QString& file) {
        auto s = add(SymbolType::Bitmap, id);
        s->FilePathName(file);
        return s;
    }
    // The entry added at 1 makes Object(1) exist; layer-folder records are later reached through
    // it.
    static std::shared_ptr<clsLayer> layerOf(SymbolPtr symbol) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(std::move(symbol));
        layer->Add(1, nullptr);
        return layer;
    }
    // Not added to colSymbol. expectConsistent exempts these built-in kinds from the listed check
    // for that reason.
    static SymbolPtr builtIn(std::int32_t type) {
        auto s = std::make_shared<clsSymbolData>();
        s->eType(type);
        return s;
    }
    std::shared_ptr<clsLayer> mainLayer(SymbolPtr symbol) {
        auto layer = layerOf(std::move(symbol));
        c.colMainLayer->Add(layer);
        return layer;
    }
    // Always appended last, so it becomes the bottom main layer.
    void background() { mainLayer(builtIn(SymbolType::Background)); }

    ProjectContent c;
};

// The open project: a bitmap of pic.png (ID 1) and a text (ID 2).
ProjectContent ownProject(const QString& picture) {
    Builder b;
    b.bitmap(1, picture);
    b.add(SymbolType::Text, 2, QStringLiteral("own"));
    // The background is the only main layer, which open() and the cancel test rely on (one main
    // layer, two symbols).
    b.background();
    return b.c;
}

// The imported project (the vectors share a file the open project does not have), rows 1 to 8:
//   1 folder "素材" (3 members)  2 bitmap pic.png (1)  3 vector (2) morphing to 4  4 vector (3)
//   5 text (4) fitted to 3       6 button (5): Up 2, Over 4   7 frames (6): 2, 4, 2
//   8 sprite (7): layers of 2 and 6
// Main timeline: the sprite, a layer folder holding the text, background.
ProjectContent importedProject(const QString& picture, const QString& drawing) {
    Builder b;
    // LayerCount 3 covers the rows that follow: the bitmap and both vectors.
    const auto folder = b.add(SymbolType::SymbolFolder, 0, QStringLiteral("素材"));
    dynamic_cast<clsPropertySymbolFolder&>(*folder->PropertyData()).LayerCount(3);
    const auto bmp = b.bitmap(1, picture);
    const auto vec = b.add(SymbolType::Vector, 2, QStringLiteral("v1"));
    vec->FilePathName(drawing);
    const auto target = b.add(SymbolType::Vector, 3, QStringLiteral("v2"));
    target->FilePathName(drawing);
    // These links give every kind of reference a case: morph, fit, button states, frame pictures
    // and sprite layers. Dropping one target shows what follows it.
    SymbolReferences::Linked(*vec, Link::Morph, target);
    const auto text = b.add(SymbolType::Text, 4, QStringLiteral("t"));
    SymbolReferences::Linked(*text, Link::FitShape, vec);
    const auto button = b.add(SymbolType::Button, 5, QStringLiteral("b"));
    SymbolReferences::Linked(*button, Link::Up, bmp);
    SymbolReferences::Linked(*button, Link::Over, target);
    const auto koma = b.add(SymbolType::Koma, 6);
    // The bitmap appears twice, so dropping it removes two of the three pictures.
    auto pictures = std::make_shared<clsPropertyKoma::Pictures>();
    pictures->Add(bmp);
    pictures->Add(target);
    pictures->Add(bmp);
    dynamic_cast<clsPropertyKoma&>(*koma->PropertyData()).colKomas(pictures);
    const auto sprite = b.add(SymbolType::Sprite, 7, QStringLiteral("s"));
    SymbolReferences::Layers(*sprite)->Add(Builder::layerOf(bmp));
    SymbolReferences::Layers(*sprite)->Add(Builder::layerOf(button));
    b.mainLayer(sprite);
    // The record's count of 1 makes the next main layer, the text, the folder's only member.
    const auto layerFolder = b.mainLayer(Builder::builtIn(SymbolType::LayerFolder));
    dynamic_cast<clsLayerFolder&>(*layerFolder->Object(1)->Object()).LayerCount(1);
    b.mainLayer(text);
    b.background();
    b.c.MainWidth = 300;
    b.c.MainHeight = 200;
    return b.c;
}

// The symbols a symbol refers to.
std::vector<SymbolPtr> referencesOf(const clsSymbolData& s) {
    // Gathers links in a fixed order, then frame pictures, then each sprite layer's symbol. Unset
    // links come back empty and are skipped.
    std::vector<SymbolPtr> refs;
    for (const Link link :
         {Link::FitShape, Link::Morph, Link::Up, Link::Down, Link::Over, Link::HitTest})
        if (auto r = SymbolReferences::Linked(s, link))
            refs.push_back(r);
    if (const auto* koma = dynamic_cast<const clsPropertyKoma*>(s.PropertyData().get()))
        for (const auto& p : *koma)
            refs.push_back(p);
    if (const auto layers = SymbolReferences::Layers(s))
        for (const auto& l : *layers)
            refs.push_back(l->SymbolData());
    return refs;
}

// Every reference names a listed symbol (or a built-in kind) and every folder counts exactly
// the rows that follow it and name it, directly or through nested folders.
void expectConsistent(const clsProject& project) {
    // Pointer identity, not ID, decides whether a referenced symbol is still in the list. This
    // catches references left pointing at dropped or replaced symbols.
    const auto& symbols = project.colSymbol();
    std::set<const clsSymbolData*> listed;
    for (const auto& s : symbols)
        listed.insert(s.get());
    const auto expectListed = [&](const SymbolPtr& r, const QString& where) {
        // Built-in kinds are never rows of colSymbol, so a reference to one is accepted as is.
        if (r->eType() == SymbolType::Background || r->eType() == SymbolType::LayerFolder ||
            r->eType() == SymbolType::FrameLabel || r->eType() == SymbolType::FrameAction)
            return;
        EXPECT_TRUE(listed.contains(r.get())) << where.toStdString();
    };
    for (const auto& s : symbols)
        for (const auto& r : referencesOf(*s))
            expectListed(r, s->Value());
    for (const auto& l : *project.colMainLayer())
        expectListed(l->SymbolData(), QStringLiteral("main"));

    // Walks the whole parent chain, so a member of a nested folder also counts for every enclosing
    // folder. For example, outer with inner holding one sprite gives outer two members.
    const auto inside = [](auto item, const auto& folder) {
        for (auto p = item->ParentFolder(); p; p = p->ParentFolder())
            if (p == folder)
                return true;
        return false;
    };
    for (std::int32_t i = 1; i <= symbols.Count(); ++i) {
        const auto& f = symbols.Item(i);
        if (f->eType() != SymbolType::SymbolFolder)
            continue;
        const std::int32_t count = f->PropertyData()->LayerCount();
        std::int32_t members = 0;
        for (const auto& s : symbols)
            members += inside(s, f) ? 1 : 0;
        EXPECT_EQ(count, members) << f->Value().toStdString();
        // Members must be contiguous: rows i+1 to i+count all lie inside the folder. The range is
        // clipped at the list's end so a count that is too large shows up as a count mismatch, not
        // a bad index.
        for (std::int32_t k = i + 1; k <= i + count && k <= symbols.Count(); ++k)
            EXPECT_TRUE(inside(symbols.Item(k), f)) << k;
    }
    const auto& layers = *project.colMainLayer();
    for (std::int32_t i = 1; i <= layers.Count(); ++i) {
        const auto& f = layers.Item(i);
        // Layers without a frame at 1, or whose object is not a layer-folder record, have no count
        // to check.
        const auto* record =
            f->Object(1) ? dynamic_cast<clsLayerFolder*>(f->Object(1)->Object().get()) : nullptr;
        if (f->SymbolData()->eType() != SymbolType::LayerFolder || !record)
            continue;
        std::int32_t members = 0;
        for (const auto& l : layers)
            members += inside(l, f) ? 1 : 0;
        EXPECT_EQ(record->LayerCount(), members) << "layer folder " << i;
    }
}

// IDs in row order, for comparing whole lists in one assertion.
std::vector<std::int32_t> idsOf(const clsProject::SymbolCollection& symbols) {
    std::vector<std::int32_t> ids;
    for (const auto& s : symbols)
        ids.push_back(s->ID());
    return ids;
}

// The reference cast throws std::bad_cast when the symbol has no frame-picture property.
std::vector<SymbolPtr> picturesOf(const clsSymbolData& koma) {
    const auto& p = dynamic_cast<const clsPropertyKoma&>(*koma.PropertyData());
    return {p.begin(), p.end()};
}

SymbolPtr byName(const clsProject& project, const QString& name) {
    for (const auto& s : project.colSymbol())
        if (s->ObjectName() == name)
            return s;
    return nullptr;
}

// nth is 1-based: the first match decrements 1 to 0 and returns. An nth of 0 or less never reaches
// 0, giving nullptr.
SymbolPtr ofType(const clsProject& project, std::int32_t type, std::int32_t nth = 1) {
    for (const auto& s : project.colSymbol())
        if (s->eType() == type && --nth == 0)
            return s;
    return nullptr;
}

class ProjectImportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // One-byte files give both stored paths a real target. Both projects use the same pic.png
        // path, which the "same file" case relies on.
        for (const QString& name : {QStringLiteral("pic.png"), QStringLiteral("v.svg")}) {
            QFile file(dir.file(name));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
        picture = StoredPath::FromNative(dir.file(QStringLiteral("pic.png")));
        ASSERT_TRUE(write(ownProject(picture), QStringLiteral("own.jxv")));
        ASSERT_TRUE(write(
            importedProject(picture, StoredPath::FromNative(dir.file(QStringLiteral("v.svg")))),
            QStringLiteral("in.jxv")));
        open();
    }

    // A fresh open project of own.jxv.
    void open() {
        // emplace destroys the previous project before building a new one. Every case therefore
        // reads own.jxv afresh, even after an earlier case changed the project.
        project.emplace();
        project->OpenProject(stored(QStringLiteral("own.jxv")));
        ASSERT_EQ(project->colSymbol().Count(), 2);
        ASSERT_FALSE(project->IsProjectModified());
        // Cleared after opening so each case counts only the messages its own import produces.
        prompt.messages.clear();
    }

    QString stored(const QString& name) const { return StoredPath::FromNative(dir.file(name)); }
    // The writer's numeric and text out-parameters are discarded here; the save's success alone
    // decides the result.
    bool write(const ProjectContent& c, const QString& name) {
        std::int32_t n = 0;
        QString d;
        return ProjectWriter::SaveProject(c, stored(name), n, d);
    }

    // Imports in.jxv with the choices; the dialog's proposals are kept for inspection.
    void import(ProjectImport::Choices choices) {
        ProjectImport::Window window;
        // The state is copied before Accept changes it, so proposed keeps the dialog's initial
        // suggestions (ID, AddID). Both lambdas capture by reference and are used only during the
        // mnuJXVImport call.
        window.ShowDialog = [&](ProjectImport::DialogState& state) {
            proposed = state;
            ProjectImport::Accept(state, choices);
        };
        window.MainLayersInserted = [&](std::int32_t n) { inserted = n; };
        ProjectImport::mnuJXVImport(*project, window, stored(QStringLiteral("in.jxv")));
    }

    FakeKinds kinds;
    ScriptedPrompt prompt;
    TempDir dir;
    QString picture;
    // Optional so open() can replace the whole project, not just reload into the same object.
    std::optional<clsProject> project;
    ProjectImport::DialogState proposed;
    std::int32_t inserted = 0;
};

TEST_F(ProjectImportTest, IdModesGiveUniqueIds) {
    struct Case {
        const char* name;
        std::int32_t mode;
        std::int32_t add;
        std::vector<std::int32_t> ids;
        bool warned;
    };
    // The expected IDs list rows in order: the project's bitmap 1 and text 2, then the imported
    // folder, bitmap, v1, v2, text, button, frames and sprite. With add 1, imported IDs 1 to 7
    // become 2 to 8. The bitmap's 2 clashes, the others take 3 to 8, and the bitmap takes the next
    // free ID, 9.
    const Case cases[] = {
        // Folders keep their ID; the rest get the lowest free IDs in order.
        {"free", 0, 0, {1, 2, 0, 3, 4, 5, 6, 7, 8, 9}, false},
        // The proposed value moves 1..7 past the project's IDs.
        {"add proposed", 1, 2, {1, 2, 0, 3, 4, 5, 6, 7, 8, 9}, false},
        // Adding 1 makes the bitmap's ID 2 clash with the project's text: one warning, and the
        // clashing symbol takes the lowest free ID.
        {"add clashing", 1, 1, {1, 2, 0, 9, 3, 4, 5, 6, 7, 8}, true},
        {"add far", 1, 100, {1, 2, 0, 101, 102, 103, 104, 105, 106, 107}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        prompt.messages.clear();
        ProjectImport::Choices choices;
        choices.IDMode = c.mode;
        choices.AddID = c.add;
        choices.NoMain = true;
        import(choices);
        // Proposals are the same in every case: 3 is the lowest ID the open project leaves free,
        // and 2 is the expected added value.
        EXPECT_EQ(proposed.ID, 3) << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(proposed.AddID, 2);
        EXPECT_EQ(idsOf(project->colSymbol()), c.ids);
        EXPECT_EQ(prompt.Texts().count(kClash), c.warned ? 1 : 0);
        // After the merge, indexes must again run 1 to Count without gaps.
        for (std::int32_t i = 1; i <= project->colSymbol().Count(); ++i)
            EXPECT_EQ(project->colSymbol().Item(i)->Index(), i);
        // Adding only symbols still counts as a change.
        EXPECT_TRUE(project->IsProjectModified());
        // NoMain keeps the main timeline untouched, so the insert callback reports nothing.
        EXPECT_EQ(inserted, 0);
        expectConsistent(*project);
    }
}

TEST_F(ProjectImportTest, NoImportedSymbolKeepsAnIDOfZeroOrLess) {
    // Files as an older version or another program leaves them: sprites whose IDs a layer row
    // could not name, a folder of the shared -1.
    struct File {
        const char* name;
        std::vector<std::int32_t> ids;
    };
    const File files[] = {
        {"lone 0", {4, 0, 5}},
        {"negative", {4, -3, 5}},
        {"shared 0", {0, 0, 5}},
        {"far below", {-9000, 2, 9999}},
    };
    struct Mode {
        const char* name;
        std::int32_t mode;
        std::int32_t add;
    };
    // The add values a dialog could be left with: none, one that leaves IDs at 0 or below, and
    // one that makes the rest clash with the open project's.
    const Mode modes[] = {{"free", 0, 0}, {"add 0", 1, 0}, {"add -5", 1, -5}, {"add 1", 1, 1}};
    for (const File& f : files) {
        Builder b;
        // The folder's count equals the number of sprites, and each sprite is parented to it
        // explicitly. This replaces SetUp's in.jxv for this test only.
        const auto folder = b.add(SymbolType::SymbolFolder, -1, QStringLiteral("素材"));
        dynamic_cast<clsPropertySymbolFolder&>(*folder->PropertyData())
            .LayerCount(static_cast<std::int32_t>(f.ids.size()));
        for (std::size_t i = 0; i < f.ids.size(); ++i)
            b.add(SymbolType::Sprite, f.ids[i], QStringLiteral("s%1").arg(i))->ParentFolder(folder);
        b.background();
        ASSERT_TRUE(write(b.c, QStringLiteral("in.jxv")));
        for (const Mode& m : modes) {
            SCOPED_TRACE(std::string(f.name) + ", " + m.name);
            open();
            ProjectImport::Choices choices;
            choices.IDMode = m.mode;
            choices.AddID = m.add;
            choices.NoMain = true;
            import(choices);
            auto& symbols = project->colSymbol();
            // Two project symbols, the folder, and one row per imported sprite.
            ASSERT_EQ(symbols.Count(), 3 + static_cast<std::int32_t>(f.ids.size()));
            std::set<std::int32_t> ids;
            for (const auto& s : symbols) {
                // Folders are exempt: the shared -1 is kept.
                if (s->eType() == SymbolType::SymbolFolder) {
                    EXPECT_EQ(s->ID(), -1);
                    continue;
                }
                // IDs must be positive and distinct across project and imported rows, whatever add
                // value the mode used.
                EXPECT_GT(s->ID(), 0) << s->ObjectName().toStdString();
                EXPECT_TRUE(ids.insert(s->ID()).second) << s->ID();
                // Each on a layer of the main timeline: the project saves and reads back.
                project->colMainLayer()->AddBefore(Builder::layerOf(s), 1);
            }
            std::int32_t number = 0;
            QString why;
            EXPECT_TRUE(
                ProjectWriter::SaveProject(project->Content(), stored("out.jxv"), number, why))
                << why.toStdString();
            expectConsistent(*project);
        }
    }
}

TEST_F(ProjectImportTest, ReferencesFollowTheSymbolsThroughMergeAndDrop) {
    struct Case {
        const char* name;
        bool notRepetition;
        std::vector<bool> checked;
        std::int32_t count;
        // Names: project bitmap "own pic" resolved by type; "-" for none.
        const char* up;
        const char* over;
        std::vector<const char*> pictures;
        const char* morph;
        const char* fit;
        std::int32_t folderCount;
    };
    // checked lists rows 1 to 8 of the imported project; an empty list keeps every row. The count
    // is 2 plus the kept rows, minus any merged or dependent ones. For example, dropping the
    // bitmap also drops the button: 2 + 8 − 2 = 8. A null up means no button may remain, and a
    // null morph skips that check because v1 is gone.
    const Case cases[] = {
        {"all", false, {}, 10, "bmp2", "v2", {"bmp2", "v2", "bmp2"}, "v2", "v1", 3},
        // The imported bitmap names the project's file: the project's bitmap serves instead.
        {"same file", true, {}, 9, "bmp1", "v2", {"bmp1", "v2", "bmp1"}, "v2", "v1", 2},
        // Without the morph target: the morph, the over state and its frames go.
        {"drop v2",
         false,
         {1, 1, 1, 0, 1, 1, 1, 1},
         9,
         "bmp2",
         "-",
         {"bmp2", "bmp2"},
         "-",
         "v1",
         2},
        // Without the Up symbol the button goes too, and so do the frames' pictures of it.
        {"drop bitmap",
         false,
         {1, 0, 1, 1, 1, 1, 1, 1},
         8,
         nullptr,
         nullptr,
         {"v2"},
         "v2",
         "v1",
         2},
        // A fitted shape that is dropped leaves the text unfitted.
        {"drop v1",
         false,
         {1, 1, 0, 1, 1, 1, 1, 1},
         9,
         "bmp2",
         "v2",
         {"bmp2", "v2", "bmp2"},
         nullptr,
         "-",
         2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ProjectImport::Choices choices;
        choices.blNotRepetition = c.notRepetition;
        choices.checked = c.checked;
        choices.NoMain = true;
        import(choices);
        ASSERT_EQ(project->colSymbol().Count(), c.count);
        // Project rows come first, so the first bitmap is the project's and the second the
        // imported one. "bmp2" resolves to nullptr when the imported bitmap was merged or dropped.
        const auto resolve = [&](const char* name) -> SymbolPtr {
            const QString n = QString::fromUtf8(name);
            if (n == QLatin1String("bmp1"))
                return ofType(*project, SymbolType::Bitmap, 1);
            if (n == QLatin1String("bmp2"))
                return ofType(*project, SymbolType::Bitmap, 2);
            return n == QLatin1String("-") ? nullptr : byName(*project, n);
        };
        // The project has no button, so the first one found is the imported one.
        const auto button = ofType(*project, SymbolType::Button);
        if (c.up) {
            ASSERT_TRUE(button);
            EXPECT_EQ(SymbolReferences::Linked(*button, Link::Up), resolve(c.up));
            EXPECT_EQ(SymbolReferences::Linked(*button, Link::Over), resolve(c.over));
        } else {
            EXPECT_FALSE(button);
        }
        std::vector<SymbolPtr> pictures;
        for (const char* p : c.pictures)
            pictures.push_back(resolve(p));
        EXPECT_EQ(picturesOf(*ofType(*project, SymbolType::Koma)), pictures);
        if (c.morph) {
            EXPECT_EQ(
                SymbolReferences::Linked(*byName(*project, QStringLiteral("v1")), Link::Morph),
                resolve(c.morph));
        }
        // The project's text is row 2, so the second text is the imported one.
        EXPECT_EQ(SymbolReferences::Linked(*ofType(*project, SymbolType::Text, 2), Link::FitShape),
                  resolve(c.fit));
        // The project has no symbol folder, so the first one is the imported folder.
        EXPECT_EQ(ofType(*project, SymbolType::SymbolFolder)->PropertyData()->LayerCount(),
                  c.folderCount);
        // The sprite's layers show only what is left.
        const auto sprite = ofType(*project, SymbolType::Sprite);
        // The button layer stays only with the button. The bitmap layer stays when the imported
        // bitmap remains or the project's bitmap stood in for it. Trace: "same file" gives 1 + 1 =
        // 2, and "drop bitmap" gives 0 + 0 = 0.
        const std::int32_t spriteLayers = (c.up ? 1 : 0) + (resolve("bmp2") || c.notRepetition);
        EXPECT_EQ(SymbolReferences::Layers(*sprite)->Count(), spriteLayers);
        expectConsistent(*project);
    }
}

TEST_F(ProjectImportTest, MainTimelineIsAddedPlainInAFolderOrAsSprite) {
    struct Case {
        const char* name;
        bool layerFolder;
        bool sprite;
        bool folder;
        std::int32_t layers;
        std::int32_t symbols;
        std::vector<bool> checked = {};
    };
    // Plain adds the sprite, layer folder and text above the project's background: 4 layers, 2 + 8
    // = 10 symbols. A wrapping layer folder adds one layer. Sprite mode moves those three layers
    // into a new sprite (11 symbols), and the symbol folder adds one more row (12).
    const Case cases[] = {
        // Sprite, layer folder and text above the project's background; the imported
        // background is left out.
        {"plain", false, false, false, 4, 10},
        {"layer folder", true, false, false, 5, 10},
        {"sprite", false, true, false, 1, 11},
        {"sprite in folder", false, true, true, 1, 12},
        // No symbol at all: only the (now empty) layer folder is left of the main layers.
        {"nothing checked", false, false, false, 2, 2, std::vector<bool>(8, false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        inserted = 0;
        ProjectImport::Choices choices;
        choices.LayerFolder = c.layerFolder;
        choices.LayerFolderName = QStringLiteral("取込");
        choices.Sprite = c.sprite;
        choices.SpriteName = QStringLiteral("全体");
        choices.SpriteID = 50;
        choices.Folder = c.folder;
        choices.FolderName = QStringLiteral("フォルダ1");
        choices.checked = c.checked;
        import(choices);
        const auto& main = *project->colMainLayer();
        // The project's background stays last in every mode, so all other layers count as
        // inserted.
        ASSERT_EQ(main.Count(), c.layers);
        EXPECT_EQ(inserted, c.layers - 1);
        EXPECT_EQ(main.Item(c.layers)->SymbolData()->eType(), SymbolType::Background);
        ASSERT_EQ(project->colSymbol().Count(), c.symbols);
        EXPECT_TRUE(project->IsProjectModified());
        if (c.layerFolder) {
            EXPECT_EQ(main.Item(1)->SymbolData()->eType(), SymbolType::LayerFolder);
            EXPECT_EQ(main.Item(1)->LayerName(), QStringLiteral("取込"));
            // New layout: 1 is the new folder, 2 the sprite, 3 the imported layer folder, 4 the
            // text and 5 the background. The text keeps its direct parent inside the wrapped
            // folder.
            EXPECT_EQ(main.Item(2)->ParentFolder(), main.Item(1));
            EXPECT_EQ(main.Item(4)->ParentFolder(), main.Item(3));
        }
        if (c.sprite) {
            // The new sprite is appended after the imported symbols and gets a free ID too.
            const auto wrapped = ofType(*project, SymbolType::Sprite, 2);
            ASSERT_TRUE(wrapped);
            EXPECT_EQ(wrapped->ID(), c.folder ? 10 : 10);
            const auto layers = SymbolReferences::Layers(*wrapped);
            ASSERT_EQ(layers->Count(), 3);
            EXPECT_EQ(layers->Item(1)->SymbolData(), ofType(*project, SymbolType::Sprite, 1));
            EXPECT_EQ(wrapped->ParentFolder() != nullptr, c.folder);
        }
        if (c.folder) {
            // The new folder is inserted right after the two project rows. Its 9 members are the 8
            // imported rows, nested folder members included, plus the new sprite.
            const auto top = project->colSymbol().Item(3);
            EXPECT_EQ(top->Value(), QStringLiteral("フォルダ1"));
            EXPECT_EQ(top->PropertyData()->LayerCount(), 9);
        }
        expectConsistent(*project);
    }
}

TEST_F(ProjectImportTest, ALastLayerOtherThanTheBackgroundIsImported) {
    // A main timeline whose bottom layer is a text inside a layer folder, with no background.
    Builder b;
    // This file's bottom main layer is the text itself, so no background is there to leave out.
    const auto text = b.add(SymbolType::Text, 1, QStringLiteral("t"));
    const auto folder = b.mainLayer(Builder::builtIn(SymbolType::LayerFolder));
    dynamic_cast<clsLayerFolder&>(*folder->Object(1)->Object()).LayerCount(1);
    b.mainLayer(text);
    ASSERT_TRUE(write(b.c, QStringLiteral("in.jxv")));
    struct Case {
        const char* name;
        bool layerFolder;
        bool sprite;
        std::int32_t layers; // of the main timeline after the import
    };
    const Case cases[] = {
        {"plain", false, false, 3},
        {"layer folder", true, false, 4},
        {"sprite", false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        ProjectImport::Choices choices;
        choices.LayerFolder = c.layerFolder;
        choices.Sprite = c.sprite;
        choices.SpriteName = QStringLiteral("全体");
        import(choices);
        expectConsistent(*project);
        const auto& main = *project->colMainLayer();
        ASSERT_EQ(main.Count(), c.layers);
        const auto imported = c.sprite ? SymbolReferences::Layers(*ofType(*project,
                                                                           SymbolType::Sprite))
                                       : project->colMainLayer();
        ASSERT_TRUE(imported);
        // Without a sprite the project's background is last, so the imported text is one above it;
        // inside the sprite it is the last layer.
        const auto& last = imported->Item(imported->Count() - (c.sprite ? 0 : 1));
        EXPECT_EQ(last->SymbolData(), ofType(*project, SymbolType::Text, 2));
        EXPECT_TRUE(last->ParentFolder());

        // Saved and read again, the project's own background stays outside every folder.
        ASSERT_TRUE(project->SaveProject(stored(QStringLiteral("merged.jxv"))));
        clsProject again;
        again.OpenProject(stored(QStringLiteral("merged.jxv")));
        ASSERT_EQ(again.colMainLayer()->Count(), c.layers);
        const auto& bottom = again.colMainLayer()->Item(c.layers);
        EXPECT_EQ(bottom->SymbolData()->eType(), SymbolType::Background);
        EXPECT_FALSE(bottom->ParentFolder());
        expectConsistent(again);
    }
}

TEST_F(ProjectImportTest, CancelOrRefusalLeavesTheProjectAlone) {
    struct Case {
        const char* name;
        std::int32_t swfVersion;
        bool cancel;
        std::int32_t messages;
    };
    // messages counts prompt entries in total; the cancelled case shows the dialog but never calls
    // Accept, and expects no message.
    const Case cases[] = {
        {"cancelled", 8, true, 0},
        // Declining another SWF version ends the import as a file that cannot be read: the
        // question, then that message.
        {"other version declined", 6, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open();
        prompt.messages.clear();
        // A current version of 6 differs from the file's 8, which triggers the version question
        // answered by the queued No.
        ProjectServices::Current().CurrentSWFVersion(c.swfVersion);
        prompt.QueueAnswer(Answer::No);
        bool shown = false;
        ProjectImport::Window window;
        // Without Accept the dialog state is left as shown, and the import must end with no
        // change.
        window.ShowDialog = [&](ProjectImport::DialogState&) { shown = true; };
        ProjectImport::mnuJXVImport(*project, window, stored(QStringLiteral("in.jxv")));
        EXPECT_EQ(shown, c.cancel);
        EXPECT_EQ(static_cast<std::int32_t>(prompt.messages.size()), c.messages);
        EXPECT_EQ(project->colSymbol().Count(), 2);
        EXPECT_EQ(project->colMainLayer()->Count(), 1);
        EXPECT_FALSE(project->IsProjectModified());
        // Restored so later cases and tests see version 8. The queued answer goes unused in the
        // cancelled case, hence the clearing.
        ProjectServices::Current().CurrentSWFVersion(8);
        prompt.answers.clear();
    }
}

TEST_F(ProjectImportTest, MissingFontsGiveWayToTheDefault) {
    Builder b;
    const auto text = b.add(SymbolType::Text, 1, QStringLiteral("t"));
    dynamic_cast<clsPropertyText&>(*text->PropertyData()).FontName(QStringLiteral("NoSuchFont"));
    b.background();
    ASSERT_TRUE(write(b.c, QStringLiteral("in.jxv")));
    import({});
    // The replacement is the default font when installed, else the fallback, matching what the
    // import is expected to choose.
    const QString fallback = mdlMain::FontExists(mdlMain::GetDefaultFont())
                                 ? mdlMain::GetDefaultFont()
                                 : mdlMain::FallbackFont();
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("「NoSuchFont」が見つかりません。\n「") +
                                          fallback + QStringLiteral("」へ変更します。")});
    // The project's own text is row 2, so the second text is the imported one.
    const auto imported = ofType(*project, SymbolType::Text, 2);
    ASSERT_TRUE(imported);
    EXPECT_EQ(dynamic_cast<clsPropertyText&>(*imported->PropertyData()).FontName(), fallback);
}

TEST(ProjectImportAccept, DroppedFolderHandsItsMembersToItsParent) {
    FakeKinds kinds;
    Builder b;
    // Counts include nested members: outer covers inner and the sprite (2), and inner covers the
    // sprite (1).
    const auto outer = b.add(SymbolType::SymbolFolder, 0, QStringLiteral("outer"));
    outer->PropertyData()->LayerCount(2);
    const auto inner = b.add(SymbolType::SymbolFolder, 0, QStringLiteral("inner"));
    inner->PropertyData()->LayerCount(1);
    inner->ParentFolder(outer);
    const auto member = b.add(SymbolType::Sprite, 1, QStringLiteral("m"));
    member->ParentFolder(inner);
    ProjectImport::DialogState state;
    state.colSymbol = b.c.colSymbol;
    ProjectImport::Choices choices;
    // Drops only the inner folder; its member must move up to outer and outer's count drop to 1.
    choices.checked = {true, false, true};
    ProjectImport::Accept(state, choices);
    ASSERT_EQ(state.colSymbol.Count(), 2);
    // Indexes are renumbered after the drop: the sprite moves from row 3 to row 2.
    EXPECT_EQ(member->ParentFolder(), outer);
    EXPECT_EQ(outer->PropertyData()->LayerCount(), 1);
    EXPECT_EQ(member->Index(), 2);
    EXPECT_FALSE(state.blCancel);
    // No main layers were put in the state, so Accept leaves colLayer empty.
    EXPECT_FALSE(state.colLayer);
}

TEST(ProjectImportIds, FreeIdUniqueIdAndUniqueName) {
    Builder b;
    b.add(SymbolType::Sprite, 2);
    b.add(SymbolType::Text, 1);
    b.add(SymbolType::Sprite, 4);
    // IDs 2, 1 and 4 leave 3 as the lowest unused positive ID; with no symbols it is 1.
    EXPECT_EQ(ProjectImport::GetFreeID(b.c.colSymbol), 3);
    EXPECT_EQ(ProjectImport::GetFreeID({}), 1);
    // ID 2 is held by row 1: the check passes with 1 as the third argument and fails with 2.
    EXPECT_TRUE(ProjectImport::IsUniqueID(b.c.colSymbol, 2, 1));
    EXPECT_FALSE(ProjectImport::IsUniqueID(b.c.colSymbol, 2, 2));
    b.add(SymbolType::Sprite, 3);
    EXPECT_EQ(ProjectImport::GetFreeID(b.c.colSymbol), 5);
}

// Names as (type, name) pairs; the base is "ボタン".
TEST(ProjectImportIds, UniqueNameReadsTheNumberAfterTheBase) {
    const QString base = QStringLiteral("ボタン");
    const std::int32_t B = SymbolType::Button;
    const std::int32_t S = SymbolType::Sprite;
    struct Case {
        const char* what;
        std::vector<std::pair<std::int32_t, QString>> names;
        QString expected;
    };
    // Only names of the same type that are the base followed by digits count as taken. The number
    // is the lowest one not taken. "02" reads as 2, so 1 and 2 are taken and 3 follows. Names with
    // a letter, a space or a sign after the base block nothing, and every symbol's ID of 1 plays
    // no part.
    const Case cases[] = {
        {"empty list", {}, QStringLiteral("1")},
        {"other types never block", {{B, u"1"_s}, {B, u"3"_s}, {S, u"2"_s}}, u"2"_s},
        {"all taken", {{B, u"1"_s}, {B, u"2"_s}}, u"3"_s},
        {"base alone, letter, number then letter", {{B, u""_s}, {B, u"a"_s}, {B, u"1a"_s}}, u"1"_s},
        {"beyond the list's size", {{B, u"1"_s}, {B, u"9"_s}, {B, u"x"_s}}, u"2"_s},
        {"leading zero", {{B, u"1"_s}, {B, u"02"_s}, {B, u"x"_s}}, u"3"_s},
        {"no digit right after the base", {{B, u" 1"_s}, {B, u"+2"_s}}, u"1"_s},
    };
    for (const Case& c : cases) {
        Builder b;
        for (const auto& [type, rest] : c.names)
            b.add(type, 1, base + rest);
        EXPECT_EQ(ProjectImport::MakeUniqueName(b.c.colSymbol, B, base), base + c.expected)
            << c.what;
    }
}

} // namespace

// Symbols brought in that would contain themselves (the imported sprite set, in the dialog's
// state, as the up state of the button it shows) are refused with the circular reference box:
// nothing is added, nothing changes.
TEST_F(ProjectImportTest, ImportedSymbolsInALoopAreRefused) {
    // Holds the dialog's symbols past the import, so the end of the test can still reach the
    // refused button.
    std::vector<SymbolPtr> kept;
    ProjectImport::Window window;
    window.ShowDialog = [&](ProjectImport::DialogState& state) {
        // Default choices keep every imported row. The Down link added next closes the loop: the
        // sprite shows the button on a layer, and the button's Down state is the sprite.
        ProjectImport::Accept(state, ProjectImport::Choices{});
        for (const auto& s : state.colSymbol)
            kept.push_back(s);
        SymbolPtr button, sprite;
        for (const auto& s : state.colSymbol) {
            if (s->eType() == SymbolType::Button)
                button = s;
            if (s->eType() == SymbolType::Sprite)
                sprite = s;
        }
        ASSERT_TRUE(button && sprite);
        // Linked on the button's own data, so the loop exists in the state the import then checks.
        SymbolReferences::Linked(*button, Link::Down, sprite);
    };
    ProjectImport::mnuJXVImport(*project, window, stored(QStringLiteral("in.jxv")));
    // Exactly one message, the refusal, and none before it such as an ID clash or a missing font.
    ASSERT_EQ(prompt.messages.size(), 1u) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(prompt.messages[0].title, QStringLiteral("循環参照"));
    EXPECT_TRUE(prompt.messages[0].text.startsWith(
        QStringLiteral("循環参照になります。\nインポートできません。\n\n「")))
        << prompt.messages[0].text.toStdString();
    EXPECT_EQ(project->colSymbol().Count(), 2);
    EXPECT_EQ(project->colMainLayer()->Count(), 1);
    EXPECT_FALSE(project->IsProjectModified());
    // The refused symbols let go of one another.
    for (const auto& s : kept)
        if (s->eType() == SymbolType::Button)
            SymbolReferences::Linked(*s, Link::Down, nullptr);
}
