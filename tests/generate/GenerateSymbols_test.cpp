// Sprites, buttons and link symbols in generated movies, and the runs that must be refused:
// library loops, timelines too long or too deep for the file, a second run during a run.
#include "GenerationFixture.h"
#include "generate/mdlSWFAuthoring.h"
#include "tests/support/ErrorOf.h"

#include <QDir>
#include <QFile>

using namespace modelproject;

TEST_F(GenerationTest, SpritesWriteTheirOwnTimeline) {
    const auto red = Bitmap(project, Color(255, 0, 0), 4, 4);
    auto sprite = Sprite(project, QStringLiteral("clip"));
    PropertyOf<clsPropertySprite>(sprite).BasePoint(POINT{20, 10});
    auto inner1 = AddLayer(LayersOf(sprite), red);
    ElementOf(AddKey(inner1, 1, 3)).X(100);
    AddKey(AddLayer(LayersOf(sprite), red), 2, 4);
    auto layer = AddLayer(layers(), sprite);
    layer->InstanceName(QStringLiteral("mc"));
    AddKey(layer, 1, 2);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.frameCount, 2);
    // The bitmap (1, 2), then the sprite (3), all in frame 1 ahead of the placement.
    const auto places = movietags::Places(movie);
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].id.value_or(0), 3);
    EXPECT_EQ(places[0].name, QStringLiteral("mc"));
    const auto inner = movietags::Sprite(movie, 3);
    ASSERT_TRUE(inner.ok);
    EXPECT_EQ(inner.frameCount, 5);
    const auto innerPlaces = movietags::Places(inner);
    ASSERT_EQ(innerPlaces.size(), 2u);
    EXPECT_EQ(innerPlaces[0].depth, 16383);
    EXPECT_EQ(innerPlaces[0].translateX, 1600); // (100 - 20) px from the base point
    EXPECT_EQ(innerPlaces[1].depth, 16382);
    EXPECT_EQ(innerPlaces[1].frame, 2);
    EXPECT_EQ(movietags::Removes(inner).size(), 1u); // the first layer after frame 3
}

TEST_F(GenerationTest, ButtonLayersWriteTheirOwnRecordWithItsStates) {
    const auto up = Bitmap(project, Color(0, 0, 255), 10, 10);
    const auto over = Bitmap(project, Color(0, 255, 0), 10, 10);
    auto button = Button(project, up);
    PropertyOf<clsPropertyButton>(button).OverSymbol(over);
    AddKey(AddLayer(layers(), button), 1, 1);
    AddKey(AddLayer(layers(), button), 1, 1);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    QStringList buttons;
    for (const auto& tag : movie.tags)
        if (tag.code == 34)
            buttons << QString::number(*movietags::DefinedID(tag));
    // One record per layer, each after both states were defined once.
    EXPECT_EQ(buttons, QStringList({"5", "6"}));
    const auto& b = PropertyOf<clsPropertyButton>(button);
    EXPECT_EQ(b.OverID(), 2);
    EXPECT_EQ(b.UpID(), 4);
}

// A button layer inside a sprite makes its button record while the sprite's timeline is written:
// the record goes ahead of the sprite, and the sprite's body only places it.
TEST_F(GenerationTest, ButtonRecordOfALayerInASpriteIsDefinedBeforeTheSprite) {
    const auto up = Bitmap(project, Color(0, 0, 255), 10, 10);
    auto button = Button(project, up);
    auto clip = Sprite(project, QStringLiteral("clip"));
    AddKey(AddLayer(LayersOf(clip), button), 1, 2);
    AddKey(AddLayer(layers(), clip), 1, 2);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movietags::SpriteBodyFaults(movie), QStringList{});
    QStringList order; // "code:id" of the top-level definitions
    for (const auto& tag : movie.tags)
        if (const auto id = movietags::DefinedID(tag))
            order << QStringLiteral("%1:%2").arg(tag.code).arg(*id);
    // The bitmap and its shape, the button record, then the sprite.
    EXPECT_EQ(order, (QStringList{"36:1", "2:2", "34:3", "39:4"}));
    const auto places = movietags::Places(movietags::Sprite(movie, 4));
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0].id, 3);
}

// A button read from a file may lack its up state: it must not keep the up ID of the movie
// before.
TEST_F(GenerationTest, ButtonWithoutUpStateHasNoUpCharacter) {
    const auto over = Bitmap(project, Color(0, 255, 0), 10, 10);
    auto button = Button(project, nullptr);
    auto& b = PropertyOf<clsPropertyButton>(button);
    b.OverSymbol(over);
    b.UpID(77);
    AddKey(AddLayer(layers(), button), 1, 1);
    ASSERT_TRUE(generate().ok);
    EXPECT_EQ(b.UpID(), 0);
}

TEST_F(GenerationTest, LinkSymbolsImportFromTheirMovie) {
    auto link =
        Link(project, QStringLiteral("lib.swf"), QStringLiteral("Ball"), SymbolType::Sprite);
    AddKey(AddLayer(layers(), link), 1, 1);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    QStringList codes;
    for (const auto& tag : movie.tags)
        if (tag.code == 57 || tag.code == 71)
            codes << QString::number(tag.frame);
    EXPECT_EQ(codes, QStringList{"1"});
    ASSERT_EQ(movietags::Places(movie).size(), 1u);
}

TEST_F(GenerationTest, ClipScriptBelowVersionFiveIsReportedPerNewPlacement) {
    project.SWFVersion = 4;
    auto sprite = Sprite(project, QStringLiteral("clip"));
    AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(0, 0, 0), 2, 2)), 1, 1);
    auto layer = AddLayer(layers(), sprite, QStringLiteral("S"));
    layer->inScript()->Script(QStringLiteral("onClipEvent(load){}"));
    AddKey(layer, 1, 2);
    AddKey(layer, 5, 2);
    ASSERT_TRUE(generate().ok);
    const QString text = QStringLiteral("クリップアクションはSWF4では使用できません。\n"
                                        "クリップアクション（S）");
    EXPECT_EQ(prompt.Texts(), QStringList({text, text}));
}

// A library loop is refused before it exhausts the stack; the run leaves no movie and no
// generation context behind.
TEST_F(GenerationTest, LibraryLoopsAreRefused) {
    const struct {
        const char* name;
        std::function<Symbol(ProjectContent&)> build;
    } cases[] = {
        {"sprite in itself",
         [](ProjectContent& p) {
             auto sprite = Sprite(p, QStringLiteral("self"));
             AddKey(AddLayer(LayersOf(sprite), sprite), 1, 1);
             return sprite;
         }},
        {"button showing the sprite that holds it",
         [](ProjectContent& p) {
             auto sprite = Sprite(p, QStringLiteral("holder"));
             auto button = Button(p, sprite);
             AddKey(AddLayer(LayersOf(sprite), button), 1, 1);
             return sprite;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        project = ProjectContent{};
        project.SWFVersion = 8;
        const auto sprite = c.build(project);
        AddKey(AddLayer(layers(), sprite), 1, 1);
        mdlSWFAuthoring::blEffectDefine = true; // as a failed effect definition could leave it
        const auto error = raisedBy([&] { generate(); });
        EXPECT_NE(error.number(), 0);
        EXPECT_TRUE(error.description().contains(QStringLiteral("自分自身を含んでいます")))
            << error.description().toStdString();
        EXPECT_FALSE(QFile::exists(path()));
        EXPECT_EQ(mdlSWFAuthoring::RootSWFAdmin, nullptr);
        EXPECT_FALSE(mdlSWFAuthoring::blEffectDefine);
        EXPECT_FALSE(mdlSWFAuthoring::IsGenerating());
        EXPECT_EQ(mdlSWFAuthoring::colEffectSymbol, nullptr);
        LayersOf(sprite).Clear(); // the loop would keep the fixture alive
    }
}

TEST_F(GenerationTest, TimelinesPastTheFileCountersAreRefused) {
    const auto bitmap = Bitmap(project, Color(0, 0, 0), 2, 2);
    // A key frame ending after frame 65535.
    AddKey(AddLayer(layers(), bitmap), 1, 65536);
    auto error = raisedBy([&] { generate(); });
    EXPECT_EQ(error.description(),
              QStringLiteral("フレーム数が65535を超えるため、SWFファイルを生成できません。"));
    EXPECT_FALSE(QFile::exists(path()));

    // The same inside a sprite.
    project = ProjectContent{};
    auto sprite = Sprite(project, QStringLiteral("long"));
    AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(0, 0, 0), 2, 2)), 1, 70000);
    AddKey(AddLayer(layers(), sprite), 1, 1);
    error = raisedBy([&] { generate(); });
    EXPECT_NE(error.number(), 0);
    EXPECT_FALSE(QFile::exists(path()));

    // More layers than depths from 16383 down to 1.
    project = ProjectContent{};
    const auto small = Bitmap(project, Color(0, 0, 0), 1, 1);
    for (int i = 0; i < 16384; ++i)
        AddKey(AddLayer(layers(), small, QStringLiteral("L%1").arg(i + 1)), 1, 1);
    error = raisedBy([&] { generate(); });
    EXPECT_EQ(error.description(),
              QStringLiteral("レイヤー（L16384）の深度が1から65535の範囲を超えるため、"
                             "SWFファイルを生成できません。"));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_EQ(mdlSWFAuthoring::RootSWFAdmin, nullptr);
}

namespace {

// A status box that tries to start a second generation while it draws.
class ReenteringBox : public mdlSWFAuthoring::StatusBox {
public:
    float ScaleWidth() const override { return 99; }
    float ScaleHeight() const override { return 9; }
    void FillBar(std::int32_t x, std::int32_t y) override { bars.push_back({x, y}); }
    void Cls() override { ++cleared; }
    void Refresh() override {
        if (!tried) {
            tried = true;
            error = raisedBy([] {
                mdlSWFAuthoring::MakeSWF(2000, 2000, 12, {}, nullptr, nullptr, QString(), nullptr,
                                         false, 0, nullptr);
            });
        }
    }
    std::vector<std::pair<int, int>> bars;
    int cleared = 0;
    bool tried = false;
    vb::VbError error{0, QString(), QString()};
};

} // namespace

TEST_F(GenerationTest, OneRunAtATimeAndProgressInTheStatusBox) {
    const auto bitmap = Bitmap(project, Color(0, 0, 0), 2, 2);
    for (int i = 0; i < 4; ++i)
        AddKey(AddLayer(layers(), bitmap), 1, 1);
    generation.Adopt(project);
    ReenteringBox box;
    mdlSWFAuthoring::MakeSWF(4000, 3000, 12, project.colSymbol, project.colMainLayer,
                             generation.Fonts(), path(), &box, false, 0xFFFFFF, nullptr);
    EXPECT_EQ(box.error.description(), QStringLiteral("SWFファイルの生成中です。"));
    EXPECT_TRUE(movietags::Read(path()).ok);
    // Four layers in each pass: a quarter of 100 pixels per layer, the full height of 10.
    ASSERT_EQ(box.bars.size(), 8u);
    EXPECT_EQ(box.bars[0], (std::pair<int, int>{25, 10}));
    EXPECT_EQ(box.bars[3], (std::pair<int, int>{100, 10}));
    EXPECT_EQ(box.cleared, 1);
}

TEST_F(GenerationTest, EveryProjectFixtureGeneratesAWholeMovie) {
    const QDir folder(QStringLiteral(QUILLO_FIXTURES_DIR "/projects"));
    const QStringList names = folder.entryList({QStringLiteral("*.jxv")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        ProjectContent fixture;
        ASSERT_TRUE(generation.OpenFixture(folder.filePath(name), dir.path(), fixture))
            << prompt.Texts().join('|').toStdString();
        generation.Generate(fixture, path());
        const auto movie = movietags::Read(path());
        EXPECT_TRUE(movie.ok);
        EXPECT_GE(movie.frameCount, 1);
    }
}
