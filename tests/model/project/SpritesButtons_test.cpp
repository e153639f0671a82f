/*
 * Writes a project of a sprite and a button with ProjectWriter, reads it back with ProjectReader,
 * and checks that older fixture files still open with the right values for the button fields that
 * a given file version may lack. spritesAndButtons builds the content. The ProjectFileTest fixture
 * gives each test a temporary folder and a scripted prompt whose recorded messages must stay
 * empty, and it restores the global ProjectFileVersion, which every load overwrites. The tests
 * either compare the bytes of two saves or compare the read symbols by their list position, using
 * pointer equality for references. HistoryPerSprite is needed only by the history test and stays
 * installed for that test's scope.
 */
#include "core/ProjectFileVersion.h"
#include "core/StoredPath.h"
#include "model/filters/clsFilterEditColor.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectServices.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/model/project/ProjectSample.h"
#include "tests/support/FileBytes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

namespace {

// The event value the table below expects from a button layer in the 0.5.10 and 0.5.12 fixtures.
constexpr std::int32_t kPressEvent = 0x400;
constexpr std::int32_t kReleaseOutsideEvent = 0x1000;

// Keeps one undo history per sprite while it lives.
class HistoryPerSprite : public ProjectServices {
public:
    // Registers itself through Install while it lives, and the destructor passes nullptr so that
    // no later code reaches a destroyed object. Copying is deleted because a copy would register
    // and unregister the same services a second time.
    HistoryPerSprite() { Install(this); }
    ~HistoryPerSprite() override { Install(nullptr); }
    HistoryPerSprite(const HistoryPerSprite&) = delete;
    HistoryPerSprite& operator=(const HistoryPerSprite&) = delete;
    // Answering true makes each loaded sprite carry its own undo history, which
    // SpriteHistoriesReferToTheirSpriteWithoutKeepingItAlive checks.
    bool blUndoRedoSprite() const override { return true; }
};

// A text and an empty video; a sprite whose one layer shows the text; a button with the text
// up, the video down, the sprite over and no hit area, its down state moved and tinted; a
// main timeline showing the button (on release outside) and the sprite.
ProjectContent spritesAndButtons() {
    ProjectContent c;
    c.MainWidth = 200;
    c.MainHeight = 100;
    c.FrameRate = 12;
    c.SWFVersion = 8;
    const auto add = [&c](std::int32_t type, std::int32_t id) { return AddSymbol(c, type, id); };
    // Builds a layer but does not place it, so the caller decides whether it goes into the sprite
    // or the main timeline. The layer has one object at frame 1, ending at endFrame.
    const auto layerOf = [](std::shared_ptr<clsSymbolData> symbol, std::int32_t endFrame) {
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(std::move(symbol));
        layer->Add(1, nullptr);
        layer->Object(1)->endFrame(endFrame);
        return layer;
    };
    // IDs 1 to 4 are added in order, so each symbol's ID equals its list position, and the tests
    // fetch text, video, sprite and button as colSymbol(1) to colSymbol(4).
    const auto text = add(SymbolType::Text, 1);
    auto& textData = dynamic_cast<clsPropertyText&>(*text->PropertyData());
    textData.FontName(QStringLiteral("_sans"));
    textData.InitialText(QStringLiteral("押す"));
    const auto video = add(SymbolType::MovieEmpty, 2);
    dynamic_cast<clsPropertyMovieEmp&>(*video->PropertyData()).Width(32);

    const auto sprite = add(SymbolType::Sprite, 3);
    auto& spriteData = dynamic_cast<clsPropertySprite&>(*sprite->PropertyData());
    spriteData.SpriteName(QStringLiteral("回転"));
    spriteData.Width(40);
    spriteData.height(30);
    // The base point (20, 15) is the centre of the 40 × 30 sprite.
    spriteData.BasePoint(POINT{20, 15});
    // The sprite's only layer shows the text and ends at frame 6. The fixture test checks that
    // endFrame and checks that the layer's symbol is the very pointer colSymbol(1).
    spriteData.colLayer()->Add(layerOf(text, 6));

    const auto button = add(SymbolType::Button, 4);
    auto& buttonData = dynamic_cast<clsPropertyButton&>(*button->PropertyData());
    buttonData.ButtonName(QStringLiteral("ボタン"));
    buttonData.UpSymbol(text);
    buttonData.DownSymbol(video);
    buttonData.OverSymbol(sprite);
    // Only the down state gets a move (3, -2) and a red add of 40. Fixtures without state
    // transforms must read these as 0, and the over state stays untouched in every case.
    buttonData.matrixDown()->TranslatePos(POINT{3, -2});
    buttonData.matrixDown()->inEditColor->AddR(40);

    // The button layer comes first and the sprite layer second, which is the order the fixture
    // test reads back as Item(1) and Item(2).
    auto buttonLayer = layerOf(button, 4);
    buttonLayer->eOnEvent(kReleaseOutsideEvent);
    c.colMainLayer->Add(buttonLayer);
    c.colMainLayer->Add(layerOf(sprite, 4));
    return c;
}

using SpritesAndButtons = ProjectFileTest;

// Save, load, then save again. Equal bytes show that every value the writer emits is read back
// into the same value. Any warning from the reader would show up in prompt.messages.
TEST_F(SpritesAndButtons, WrittenReadWrittenGivesTheSameBytes) {
    ASSERT_TRUE(save(spritesAndButtons(), QStringLiteral("a.jxv")));
    ProjectContent read;
    ASSERT_TRUE(ProjectReader::LoadProject(stored(QStringLiteral("a.jxv")), false, read));
    ASSERT_TRUE(save(read, QStringLiteral("b.jxv")));
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("a.jxv"))),
              ReadFileBytes(dir.file(QStringLiteral("b.jxv"))));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// The reader sets ProjectFileVersion from each file, and TearDown restores it. Fields that a
// version does not carry must come back as their defaults.
TEST_F(SpritesAndButtons, FixturesOpenWithTheButtonGatesHonoured) {
    struct Case {
        const char* file;
        std::int32_t version;
        bool stateTransforms; // from 0.5.12
        std::int32_t event;   // the event cell of a button layer from 0.5.24
    };
    const Case cases[] = {
        {"sprites_buttons_0_5_10.jxv", 0x50A00, false, kPressEvent},
        {"sprites_buttons_0_5_12.jxv", 0x50C01, true, kPressEvent},
        {"sprites_buttons_0_5_24.jxv", 0x51801, true, kReleaseOutsideEvent},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = FixtureProject(c.file);
        ProjectContent read;
        ASSERT_TRUE(ProjectReader::LoadProject(path, false, read));
        EXPECT_EQ(ProjectFileVersion, c.version);
        // The read list has the order text, video, sprite, button, the same order
        // spritesAndButtons builds.
        ASSERT_EQ(read.colSymbol.Count(), 4);
        const auto& text = read.colSymbol(1);
        const auto& video = read.colSymbol(2);
        const auto& sprite = read.colSymbol(3);

        const auto& spriteData = dynamic_cast<clsPropertySprite&>(*sprite->PropertyData());
        EXPECT_EQ(spriteData.SpriteName(), QStringLiteral("回転"));
        EXPECT_EQ(spriteData.PixelSize(), QSize(40, 30));
        EXPECT_EQ(spriteData.BasePoint().x, 20);
        EXPECT_EQ(spriteData.BasePoint().y, 15);
        ASSERT_EQ(spriteData.colLayer()->Count(), 1);
        // Compared as pointers: the reader must resolve the layer's reference to the very symbol
        // held in the list.
        EXPECT_EQ(spriteData.colLayer()->Item(1)->SymbolData(), text);
        EXPECT_EQ(spriteData.colLayer()->Item(1)->Object(1)->endFrame(), 6);
        // SymbolReferences::Layers must return the sprite's own layer collection, the same pointer
        // that colLayer() gives.
        EXPECT_EQ(SymbolReferences::Layers(*sprite), spriteData.colLayer());

        const auto& button = dynamic_cast<clsPropertyButton&>(*read.colSymbol(4)->PropertyData());
        EXPECT_EQ(button.ButtonName(), QStringLiteral("ボタン"));
        EXPECT_EQ(button.UpSymbol(), text);
        EXPECT_EQ(button.DownSymbol(), video);
        EXPECT_EQ(button.OverSymbol(), sprite);
        // No hit symbol was set, so the reference must read back as null rather than resolve to
        // some listed symbol.
        EXPECT_EQ(button.HitTestSymbol(), nullptr);
        const auto& down = *button.matrixDown();
        EXPECT_EQ(down.TranslatePosX(), c.stateTransforms ? 3 : 0);
        EXPECT_EQ(down.TranslatePosY(), c.stateTransforms ? -2 : 0);
        EXPECT_EQ(down.inEditColor->AddR(), c.stateTransforms ? 40 : 0);
        EXPECT_EQ(button.matrixOver()->TranslatePosX(), 0);

        ASSERT_EQ(read.colMainLayer->Count(), 2);
        EXPECT_EQ(read.colMainLayer->Item(1)->SymbolData(), read.colSymbol(4));
        EXPECT_EQ(read.colMainLayer->Item(1)->eOnEvent(), c.event);
        EXPECT_EQ(read.colMainLayer->Item(2)->SymbolData(), sprite);
    }
    // Checked once after the loop, so no fixture may raise any prompt.
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

TEST_F(SpritesAndButtons, OldFixtureWrittenAgainMatchesTheProjectItHolds) {
    // The newest of the old files holds every value of the project built here: written by this
    // build, both give the same bytes.
    ProjectContent read;
    ASSERT_TRUE(
        ProjectReader::LoadProject(FixtureProject("sprites_buttons_0_5_24.jxv"), false, read));
    // The current writer produces both files. So a value the fixture lacks, or a value the reader
    // fills with a default, shows up as a byte difference against the built project.
    ASSERT_TRUE(save(read, QStringLiteral("from-fixture.jxv")));
    ASSERT_TRUE(save(spritesAndButtons(), QStringLiteral("built.jxv")));
    EXPECT_EQ(ReadFileBytes(dir.file(QStringLiteral("from-fixture.jxv"))),
              ReadFileBytes(dir.file(QStringLiteral("built.jxv"))));
}

// The weak pointers are taken inside the scope. After the content is destroyed they show whether
// the sprite's history points back at the sprite without owning it. A strong back reference would
// form a cycle and keep both alive.
TEST_F(SpritesAndButtons, SpriteHistoriesReferToTheirSpriteWithoutKeepingItAlive) {
    // Must exist before the load, because the per-sprite history answer comes from the installed
    // services.
    HistoryPerSprite services;
    ASSERT_TRUE(save(spritesAndButtons(), QStringLiteral("h.jxv")));
    std::weak_ptr<clsSymbolData> sprite;
    std::weak_ptr<clsUndoRedo> history;
    {
        ProjectContent read;
        ASSERT_TRUE(ProjectReader::LoadProject(stored(QStringLiteral("h.jxv")), false, read));
        const auto& s = read.colSymbol(3);
        const auto own = SymbolReferences::History(*s);
        ASSERT_TRUE(own);
        EXPECT_EQ(own, dynamic_cast<clsPropertySprite&>(*s->PropertyData()).cUndoRedo());
        // A freshly loaded sprite history holds one state.
        ASSERT_EQ(own->Count(), 1);
        clsUndoRedo::SymbolCollection symbols = read.colSymbol;
        std::shared_ptr<clsUndoRedoData> state;
        // Ondo yields the history's state: its sprite must be s, and its edit layers must show the
        // text, colSymbol(1).
        ASSERT_TRUE(own->Ondo(state, symbols));
        EXPECT_EQ(state->inSprite(), s);
        EXPECT_EQ(state->ColEditLayer()->Item(1)->SymbolData(), read.colSymbol(1));
        // Other kinds have no history and no layers.
        EXPECT_EQ(SymbolReferences::History(*read.colSymbol(4)), nullptr);
        EXPECT_EQ(SymbolReferences::Layers(*read.colSymbol(4)), nullptr);
        sprite = s;
        history = own;
    }
    // Both must have expired once read left the scope, with nothing else holding them.
    EXPECT_TRUE(sprite.expired());
    EXPECT_TRUE(history.expired());
}

} // namespace
