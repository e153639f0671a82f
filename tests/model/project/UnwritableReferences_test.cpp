// A project whose symbols refer to a symbol the list no longer holds (as an undo can bring back a
// symbol removed with what it refers to), or to themselves, is not written: the save reports
// the reference and leaves the file on disk as it was, in both forms.
#include "core/StoredPath.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectReferences.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "tests/model/project/FakeKinds.h"
#include "tests/model/project/ProjectSample.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ModelProjects.h"

#include <QDir>

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

using Symbol = std::shared_ptr<clsSymbolData>;

// The project of every kind of reference, by name.
struct Library {
    ProjectContent c;
    Symbol T, V, W, A, B, S, BT, K, S2;
};

std::shared_ptr<clsLayer> layerOf(const Symbol& symbol, const QString& name = {}) {
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbol);
    layer->LayerName(name);
    layer->Add(1, nullptr);
    return layer;
}

template <class P>
P& property(const Symbol& s) {
    return dynamic_cast<P&>(*s->PropertyData());
}

// T fitted to V, V morphing to W, bitmaps... A and B as empty videos (no media), sprite S
// showing A, button BT (up A, down B, over S, hit A), animation K of A and B, sprite S2 showing
// BT; the main timeline shows S, BT and K.
Library build() {
    Library l;
    ProjectContent& c = l.c;
    l.T = AddSymbol(c, SymbolType::Text, 1);
    property<clsPropertyText>(l.T).FontName(QStringLiteral("_sans"));
    l.V = AddSymbol(c, SymbolType::Vector, 2);
    l.W = AddSymbol(c, SymbolType::Vector, 3);
    l.A = AddSymbol(c, SymbolType::MovieEmpty, 4);
    l.B = AddSymbol(c, SymbolType::MovieEmpty, 5);
    l.S = AddSymbol(c, SymbolType::Sprite, 6);
    property<clsPropertySprite>(l.S).SpriteName(QStringLiteral("S"));
    l.BT = AddSymbol(c, SymbolType::Button, 7);
    l.K = AddSymbol(c, SymbolType::Koma, 8);
    l.S2 = AddSymbol(c, SymbolType::Sprite, 9);
    property<clsPropertySprite>(l.S2).SpriteName(QStringLiteral("S2"));
    property<clsPropertyText>(l.T).FitShapeSymbol(l.V);
    property<FakeVector>(l.V).morph = l.W;
    property<clsPropertySprite>(l.S).colLayer()->Add(layerOf(l.A));
    auto& button = property<clsPropertyButton>(l.BT);
    button.ButtonName(QStringLiteral("BT"));
    button.UpSymbol(l.A);
    button.DownSymbol(l.B);
    button.OverSymbol(l.S);
    button.HitTestSymbol(l.A);
    auto pictures = std::make_shared<clsPropertyKoma::Pictures>();
    pictures->Add(l.A);
    pictures->Add(l.B);
    property<clsPropertyKoma>(l.K).colKomas(pictures);
    property<clsPropertyKoma>(l.K).KomaName(QStringLiteral("K"));
    property<clsPropertySprite>(l.S2).colLayer()->Add(layerOf(l.BT));
    for (const Symbol& s : {l.S, l.BT, l.K})
        c.colMainLayer->Add(layerOf(s));
    auto background = std::make_shared<clsSymbolData>();
    background->eType(SymbolType::Background);
    c.colMainLayer->Add(layerOf(background));
    return l;
}

// A symbol taken out of the list as the removal command takes it: it keeps its last position
// and ID, which now belong to others. `at` is the position it held.
Symbol removed(std::int32_t type, std::int32_t at, std::int32_t id) {
    auto s = std::make_shared<clsSymbolData>();
    s->eType(type);
    s->Index(at);
    s->ID(id);
    return s;
}

struct Case {
    const char* name;
    std::function<void(Library&)> make;
    const char* reported; // a part of the description
};

const Case kCases[] = {
    {"text fitted to a removed vector, its old position the text's own",
     [](Library& l) {
         property<clsPropertyText>(l.T).FitShapeSymbol(removed(SymbolType::Vector, 1, 20));
     },
     "沿わせるシェイプ"},
    {"vector morphing to a removed vector",
     [](Library& l) { property<FakeVector>(l.V).morph = removed(SymbolType::Vector, 7, 20); },
     "モーフィング対象"},
    {"button's hit area removed, its position now another sprite's",
     [](Library& l) {
         property<clsPropertyButton>(l.BT).HitTestSymbol(removed(SymbolType::Sprite, 9, 20));
     },
     "当たり判定"},
    {"button's down state removed, its position the button's own",
     [](Library& l) {
         property<clsPropertyButton>(l.BT).DownSymbol(removed(SymbolType::Sprite, 7, 20));
     },
     "押下時"},
    {"button's over state removed, its position past the list",
     [](Library& l) {
         property<clsPropertyButton>(l.BT).OverSymbol(removed(SymbolType::Sprite, 12, 20));
     },
     "マウスカーソル通過"},
    {"button's up state removed",
     [](Library& l) {
         property<clsPropertyButton>(l.BT).UpSymbol(removed(SymbolType::Text, 4, 4));
     },
     "通常時"},
    {"animation's picture removed",
     [](Library& l) {
         property<clsPropertyKoma>(l.K).colKomas()->Add(removed(SymbolType::Text, 2, 20));
     },
     "3コマ目"},
    {"animation's empty picture",
     [](Library& l) { property<clsPropertyKoma>(l.K).colKomas()->Add(nullptr); }, "3コマ目"},
    {"listed symbol whose position is stale", [](Library& l) { l.A->Index(5); }, "シンボル「BT」"},
    {"sprite's layer showing a removed text, its ID no symbol's",
     [](Library& l) {
         property<clsPropertySprite>(l.S).colLayer()->Add(
             layerOf(removed(SymbolType::Text, 3, 20), QStringLiteral("X")));
     },
     "スプライト「S」のレイヤー「X」（ID 20）"},
    {"main layer showing a removed symbol whose ID is now another's",
     [](Library& l) {
         l.c.colMainLayer->AddBefore(layerOf(removed(SymbolType::Text, 1, 5), QStringLiteral("Y")),
                                     1);
     },
     "メインタイムラインのレイヤー「Y」（ID 5）"},
    {"main layer without a name of its own, named as the window shows it",
     [](Library& l) {
         const Symbol gone = removed(SymbolType::Sprite, 2, 20);
         property<clsPropertySprite>(gone).SpriteName(QStringLiteral("R"));
         l.c.colMainLayer->AddBefore(layerOf(gone), 1);
     },
     "メインタイムラインのレイヤー「R」（ID 20）"},
    {"main layer showing the second of two symbols of one ID",
     [](Library& l) {
         const Symbol twin = AddSymbol(l.c, SymbolType::MovieEmpty, 4);
         l.c.colMainLayer->AddBefore(layerOf(twin, QStringLiteral("Z")), 1);
     },
     "メインタイムラインのレイヤー「Z」（ID 4）"},
    {"main layer showing a listed symbol with a built-in layer's ID",
     [](Library& l) {
         l.A->ID(-1);
         l.c.colMainLayer->AddBefore(layerOf(l.A, QStringLiteral("F")), 1);
     },
     "（ID -1）"},
    // What no rule above names, the reader refuses when the save reads back its bytes.
    {"sprite's layer folder counting members it does not have",
     [](Library& l) {
         modelproject::Folder(*property<clsPropertySprite>(l.S).colLayer(), 2)
             ->LayerName(QStringLiteral("F"));
     },
     "保存するファイルは、スプライト「S (ID：6)」のレイヤー「F」（2段目）で読み込めなくなります。\n"
     "フォルダの格納レイヤー数（2）が、フォルダに続くレイヤーの数を超えています。"},
    // A copy keeps the original's name: the sprite is named with its ID, as the caption above
    // its layer table names it.
    {"layer folder of a sprite named as another",
     [](Library& l) {
         property<clsPropertySprite>(l.S2).SpriteName(QStringLiteral("S"));
         modelproject::Folder(*property<clsPropertySprite>(l.S2).colLayer(), 1)
             ->LayerName(QStringLiteral("F"));
     },
     "保存するファイルは、スプライト「S (ID：9)」のレイヤー「F」（2段目）で読み込めなくなります。"},
    {"main layer folder inside a folder, running past it",
     [](Library& l) {
         auto& main = *l.c.colMainLayer;
         const auto outer = modelproject::Folder(main, 1);
         outer->LayerName(QStringLiteral("外"));
         main.AddBefore(outer, 1);
         main.Remove(main.Count());
         const auto nested = modelproject::Folder(main, 2);
         nested->LayerName(QStringLiteral("内"));
         main.AddBefore(nested, 2);
         main.Remove(main.Count());
     },
     "メインタイムラインのレイヤー「内」（2段目）で読み込めなくなります。"},
    {"symbol folder counting members past the list",
     [](Library& l) {
         const Symbol folder = AddSymbol(l.c, SymbolType::SymbolFolder, -1);
         property<clsPropertySymbolFolder>(folder).LayerCount(3);
     },
     "保存するファイルは、シンボルフォルダで読み込めなくなります。"},
    {"sprite showing itself",
     [](Library& l) { property<clsPropertySprite>(l.S).colLayer()->Add(layerOf(l.S)); },
     "シンボルが自分自身を含んでいます。\n「S」→「S」"},
    {"sprite inside itself through a button's state",
     [](Library& l) { property<clsPropertyButton>(l.BT).OverSymbol(l.S2); },
     "シンボルが自分自身を含んでいます。\n「BT」→「S2」→「BT」"},
    {"sprite inside itself through an animation's picture",
     [](Library& l) {
         property<clsPropertyKoma>(l.K).colKomas()->Add(l.S);
         property<clsPropertySprite>(l.S).colLayer()->Add(layerOf(l.K));
     },
     "シンボルが自分自身を含んでいます。\n「S」→「K」→「S」"},
};

// Vectors read back without their pictures, from a file that is there.
class VectorsRead : public ProjectServices {
public:
    VectorsRead() { Install(this); }
    ~VectorsRead() override { Install(nullptr); }
    VectorsRead(const VectorsRead&) = delete;
    VectorsRead& operator=(const VectorsRead&) = delete;
    bool LoadSymbolVector(clsSymbolData&) override { return true; }
};

class References : public ProjectFileTest {
protected:
    Library make() {
        Library l = build();
        const QString picture = dir.file(QStringLiteral("v.svg"));
        WriteFileBytes(picture, "<svg/>");
        for (const Symbol& s : {l.V, l.W})
            s->FilePathName(StoredPath::FromNative(picture));
        return l;
    }
    FakeKinds kinds;
    VectorsRead vectors;
};

class UnwritableReferences : public References,
                             public ::testing::WithParamInterface<std::tuple<Case, const char*>> {};

TEST_F(References, EveryKindIsWrittenAndReadBack) {
    Library l = make();
    EXPECT_EQ(ProjectReferences::Unwritable(l.c), QString());
    ASSERT_TRUE(save(l.c, QStringLiteral("p.jxv")));
    ProjectContent read;
    ASSERT_TRUE(ProjectReader::LoadProject(stored(QStringLiteral("p.jxv")), false, read));
    ASSERT_EQ(read.colSymbol.Count(), 9);
    const auto& button = property<clsPropertyButton>(read.colSymbol(7));
    EXPECT_EQ(button.DownSymbol(), read.colSymbol(5));
    EXPECT_EQ(button.OverSymbol(), read.colSymbol(6));
    EXPECT_EQ(property<FakeVector>(read.colSymbol(2)).morph, read.colSymbol(3));
    EXPECT_EQ(property<clsPropertyText>(read.colSymbol(1)).FitShapeSymbol(), read.colSymbol(2));
    EXPECT_EQ(ProjectReferences::Unwritable(read), QString());
}

// A morph target lends its shape to the end of the morph and is not followed any further: two
// vectors that morph into each other are no loop, and are written and read back.
TEST_F(References, VectorsMorphingIntoEachOtherAreWrittenAndReadBack) {
    for (const char* name : {"m.jxv", "m.jxvz"}) {
        SCOPED_TRACE(name);
        Library l = make();
        property<FakeVector>(l.W).morph = l.V;
        EXPECT_EQ(ProjectReferences::Unwritable(l.c), QString());
        const bool saved = save(l.c, QString::fromLatin1(name));
        ProjectContent read;
        const bool opened =
            saved && ProjectReader::LoadProject(stored(QString::fromLatin1(name)), false, read);
        // The pairs hold each other: let go so that nothing outlives the test.
        property<FakeVector>(l.W).morph = nullptr;
        ASSERT_TRUE(saved);
        ASSERT_TRUE(opened);
        ASSERT_EQ(read.colSymbol.Count(), 9);
        EXPECT_EQ(property<FakeVector>(read.colSymbol(2)).morph, read.colSymbol(3));
        EXPECT_EQ(property<FakeVector>(read.colSymbol(3)).morph, read.colSymbol(2));
        EXPECT_EQ(ProjectReferences::Unwritable(read), QString());
        property<FakeVector>(read.colSymbol(3)).morph = nullptr;
    }
}

TEST_P(UnwritableReferences, AreReportedAndTheFileStaysAsItWas) {
    const auto& [c, name] = GetParam();
    Library l = make();
    const QString file = QString::fromLatin1(name);
    ASSERT_TRUE(save(l.c, file));
    const QByteArray before = ReadFileBytes(dir.file(file));
    c.make(l);
    std::int32_t number = 0;
    QString description;
    EXPECT_FALSE(ProjectWriter::SaveProject(l.c, stored(file), number, description));
    EXPECT_EQ(number, ProjectReferences::kUnwritable);
    EXPECT_TRUE(description.contains(QString::fromUtf8(c.reported))) << description.toStdString();
    EXPECT_EQ(ReadFileBytes(dir.file(file)), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{file, QStringLiteral("v.svg")}))
        << "no file left beside";
    // The file there still opens.
    ProjectContent read;
    EXPECT_TRUE(ProjectReader::LoadProject(stored(file), false, read));
    // The loop cases leave symbols holding each other.
    for (const Symbol& sprite : {l.S, l.S2})
        property<clsPropertySprite>(sprite).colLayer(std::make_shared<clsPropertySprite::LayerCollection>());
    property<clsPropertyButton>(l.BT).OverSymbol(nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    Stale, UnwritableReferences,
    ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values("p.jxv", "p.jxvz")),
    [](const ::testing::TestParamInfo<std::tuple<Case, const char*>>& info) {
        std::string out;
        for (const char ch : std::string(std::get<0>(info.param).name))
            if (std::isalnum(static_cast<unsigned char>(ch)))
                out += ch;
        return out + (std::string(std::get<1>(info.param)) == "p.jxv" ? "_Plain" : "_Compressed");
    });

} // namespace
