/*
 * These tests cover the main window's timeline switching, caption, undo and redo histories,
 * teardown, and stand-alone preview. The fixture swaps the window's canvas and key-frame panels
 * for recording doubles through Seams(), so the tests can check the sizes handed to the canvas and
 * the calls made to the panels. The scripted prompt collects any message the window shows. Sprites
 * built with addSprite give SetLayers, ChangeSprite and AddUndoRedoData a timeline to switch to,
 * and each test checks the resulting edit layer, selection, caption and history.
 */
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/mdlMain.h"
#include "generate/mdlSWFAuthoringPreviewCommand.h"
#include "model/project/ProjectServices.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/SymbolReferences.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/TestApp.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/QuietKeyFramePanels.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/ScriptedPrompt.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace modelproject;

// Records what the main window asks of the key-frame panels.
struct RecordingPanels : QuietKeyFramePanels {
    // Counts ShowEditFrame calls, so a test can tell whether a switch refreshed the panels.
    int shown = 0;
    // Each SetSelFrame call is recorded as a (which, frame) pair, in the order the calls arrive.
    std::vector<std::pair<int, int>> selFrames;
    void ShowEditFrame() override { ++shown; }
    void SetSelFrame(std::int32_t which, std::int32_t frame) override {
        selFrames.emplace_back(which, frame);
    }
};

// The canvas and panels are declared after the window, so they are built after it and can only be
// installed once SetUp runs.
class frmMainEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        window.Seams().canvas = canvas;
        window.Seams().panels = panels;
    }
    // A sprite symbol appended to the project's list; its position is returned.
    std::int32_t addSprite(const QString& name, std::int32_t id, int layers) {
        // Each layer gets key frames at 1 and 5, one frame each. The 120×80 size is what the
        // canvas and the preview's stage are expected to receive. The returned Count is the new
        // symbol's 1-based position, because the symbol is added last.
        auto symbol = NewSymbol(SymbolType::Sprite);
        symbol->ID(id);
        auto& p = PropertyOf<clsPropertySprite>(symbol);
        p.SpriteName(name);
        p.Width(120);
        p.height(80);
        p.colLayer(std::make_shared<LayerCollection>());
        for (int i = 0; i < layers; ++i) {
            auto layer = AddLayer(*p.colLayer(), SymbolType::FrameLabel);
            AddKey(layer, 1, 1);
            AddKey(layer, 5, 1);
        }
        window.Project().colSymbol().Add(symbol);
        return window.Project().colSymbol().Count();
    }
    // SetLayers takes row and key by reference and writes back into them. This wrapper passes
    // copies, so callers that don't need the written-back values can pass literals.
    void setLayers(std::int32_t sprite, std::int32_t row = 1, std::int32_t key = 0) {
        window.SetLayers(sprite, row, key);
    }
    QApplication& app = TestApp();
    ScriptedPrompt prompt;
    frmMain window;
    std::shared_ptr<RecordingCanvas> canvas = std::make_shared<RecordingCanvas>();
    std::shared_ptr<RecordingPanels> panels = std::make_shared<RecordingPanels>();
};

// The rate is shown in its shortest form: 24.0 shows as "24", while 12.5 keeps its ".5".
TEST_F(frmMainEditTest, MainCaptionShowsVersionSizeAndShortestRate) {
    struct Case {
        std::int32_t version, width, height;
        float rate;
        const char* caption;
    };
    for (const Case& c : {Case{8, 550, 400, 24.0f, "メイン(SWF8,550*400,24)"},
                          Case{6, 320, 240, 12.5f, "メイン(SWF6,320*240,12.5)"}}) {
        window.Project().SWFVersion(c.version);
        window.Project().MainWidth(c.width);
        window.Project().MainHeight(c.height);
        window.Project().ProjectFrameRate(c.rate);
        window.ShowMainCaption();
        EXPECT_EQ(window.lblEditName()->text(), QString::fromUtf8(c.caption));
    }
}

// Opening the sprite at row 2 sets both selection ends to 2 and sizes the canvas to the sprite's
// 120×80. Going back to -1 uses the project's main size and refreshes the panels once.
TEST_F(frmMainEditTest, SwitchingTimelinesSetsCaptionLayersCanvasAndPanel) {
    const std::int32_t sprite = addSprite(QStringLiteral("歩き"), 7, 2);
    setLayers(sprite, 2);
    EXPECT_EQ(window.lblEditName()->text(), QStringLiteral("歩き (ID：7)"));
    EXPECT_EQ(window.ColEditLayer(),
              PropertyOf<clsPropertySprite>(window.Project().colSymbol().Item(sprite)).colLayer());
    EXPECT_EQ(window.EditLayer(), window.ColEditLayer()->Item(2));
    EXPECT_EQ(window.Edit()->nSelLayer, 2);
    EXPECT_EQ(window.Edit()->nSelLayerEnd, 2);
    ASSERT_FALSE(canvas->sizes.empty());
    EXPECT_EQ(canvas->sizes.back(), std::make_pair(120, 80));

    window.Project().MainWidth(640);
    window.Project().MainHeight(480);
    const int shownBefore = panels->shown;
    setLayers(-1);
    EXPECT_TRUE(window.lblEditName()->text().startsWith(QStringLiteral("メイン(SWF")));
    EXPECT_EQ(window.ColEditLayer(), window.Project().colMainLayer());
    EXPECT_EQ(canvas->sizes.back(), std::make_pair(640, 480));
    EXPECT_EQ(panels->shown, shownBefore + 1);
    EXPECT_TRUE(prompt.messages.empty());
}

// Sprite number 0 only resets nHitLayer. The layer collection is unchanged, the requested row 5 is
// not applied (nSelLayer stays 1), and the panels are not refreshed.
TEST_F(frmMainEditTest, SpriteZeroOnlyClearsTheObjectUnderTheMouse) {
    window.Edit()->nHitLayer = 3;
    const auto layers = window.ColEditLayer();
    const int shown = panels->shown;
    setLayers(0, 5);
    EXPECT_EQ(window.Edit()->nHitLayer, 0);
    EXPECT_EQ(window.ColEditLayer(), layers);
    EXPECT_EQ(window.Edit()->nSelLayer, 1);
    EXPECT_EQ(panels->shown, shown);
}

// The sprite's single layer has two key frames, so the asked-for index 9 is lowered to 2. The
// lowered index is written back through key and selected in the layer.
TEST_F(frmMainEditTest, KeyFramePastTheLastIsLoweredAndWrittenBack) {
    const std::int32_t sprite = addSprite(QStringLiteral("a"), 1, 1);
    std::int32_t row = 1;
    std::int32_t key = 9;
    window.SetLayers(sprite, row, key);
    EXPECT_EQ(key, 2);
    EXPECT_EQ(window.EditLayer()->SelectIndex(), 2);
}

// In a sprite with no layers there is no edit layer, and both selection ends drop from 9 and 12 to
// frame 1. The last call the panels receive sets the end frame, which is 1.
TEST_F(frmMainEditTest, EmptySpriteLeavesNoEditedLayerAndFrameOne) {
    window.SetSelFrame(0, 9);
    window.SetSelFrame(1, 12);
    const std::int32_t sprite = addSprite(QStringLiteral("空"), 2, 0);
    setLayers(sprite);
    EXPECT_EQ(window.EditLayer(), nullptr);
    EXPECT_EQ(window.Edit()->nSelFrame, 1);
    EXPECT_EQ(window.Edit()->nSelFrameEnd, 1);
    ASSERT_GE(panels->selFrames.size(), 2u);
    EXPECT_EQ(panels->selFrames.back(), std::make_pair(1, 1));
}

// A new project's main timeline has no row 7, so the window shows an error that begins with the
// routine's name and its three arguments.
TEST_F(frmMainEditTest, MissingRowShowsTheSwitchErrorWithItsArguments) {
    setLayers(-1, 7, 0);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(
        QStringLiteral("Sub SetLayers(-1, 7, 0)\nErr Number：9")))
        << prompt.messages[0].text.toStdString();
}

// With a base count c, the two "17txtX" calls give c+1, the two empty tags give c+3, and "18txtX"
// gives c+4. After ShowEditFrame, the same "18txtX" pushes again and gives c+5.
TEST_F(frmMainEditTest, EqualTagsMergeAndEmptyTagsAlwaysPush) {
    const auto history = window.m_cUndoRedo();
    ASSERT_EQ(history, window.Project().inMainUndoRedo());
    EXPECT_FALSE(window.mnuUndoRedo(0)->isEnabled());
    const std::int32_t before = history->Count();
    window.AddUndoRedoData(1, QStringLiteral("17txtX"));
    EXPECT_TRUE(window.mnuUndoRedo(0)->isEnabled());
    window.AddUndoRedoData(1, QStringLiteral("17txtX"));
    EXPECT_EQ(history->Count(), before + 1) << "a run through one control is one step";
    window.AddUndoRedoData(1, QString());
    window.AddUndoRedoData(1, QString());
    EXPECT_EQ(history->Count(), before + 3);
    // Refilling the panel ends a run: the same tag pushes again.
    window.AddUndoRedoData(1, QStringLiteral("18txtX"));
    window.ShowEditFrame();
    window.AddUndoRedoData(1, QStringLiteral("18txtX"));
    EXPECT_EQ(history->Count(), before + 5);
    EXPECT_TRUE(window.Project().IsProjectModified());
}

// With a history per sprite, the first visit to a sprite creates its history with a single entry,
// and undo is disabled there. Returning to the main timeline switches back to the main history,
// whose undo is still enabled.
TEST_F(frmMainEditTest, PerSpriteHistoriesFollowTheEditedTimeline) {
    window.blUndoRedoSprite = true;
    window.AddUndoRedoData(1, QString());
    ASSERT_TRUE(window.mnuUndoRedo(0)->isEnabled());
    const std::int32_t sprite = addSprite(QStringLiteral("s"), 3, 1);
    setLayers(sprite);
    const auto own = SymbolReferences::History(*window.Project().colSymbol().Item(sprite));
    ASSERT_NE(own, nullptr) << "made on the first visit";
    EXPECT_EQ(window.m_cUndoRedo(), own);
    EXPECT_EQ(own->Count(), 1);
    EXPECT_FALSE(window.mnuUndoRedo(0)->isEnabled());
    setLayers(-1);
    EXPECT_EQ(window.m_cUndoRedo(), window.Project().inMainUndoRedo());
    EXPECT_TRUE(window.mnuUndoRedo(0)->isEnabled());
    // Staying on the same timeline keeps the active history.
    setLayers(-1);
    EXPECT_EQ(window.m_cUndoRedo(), window.Project().inMainUndoRedo());
}

// ChangeSprite(first) only keeps the sprite's state as pending. ChangeSprite(second) replaces that
// pending state, so the first edit pushes the second sprite's state plus the edit itself, which
// makes 2 steps.
TEST_F(frmMainEditTest, OneHistoryKeepsTheOpenedSpriteStateBeforeItsFirstEdit) {
    const auto history = window.m_cUndoRedo();
    const std::int32_t first = addSprite(QStringLiteral("a"), 1, 1);
    const std::int32_t second = addSprite(QStringLiteral("b"), 2, 1);
    const std::int32_t before = history->Count();
    window.ChangeSprite(first);
    EXPECT_EQ(history->Count(), before) << "the pending state is not a step";
    window.ChangeSprite(second);
    window.AddUndoRedoData(1, QString());
    EXPECT_EQ(history->Count(), before + 2) << "only the second sprite's pending state is pushed";
    const int shown = panels->shown;
    window.ChangeSprite(second);
    EXPECT_EQ(panels->shown, shown) << "the edited timeline's own number does nothing";
}

// Counts the text symbols whose outlines are rebuilt.
struct OutlineServices : ProjectServices {
    // Records each symbol passed to SetOutLine, in call order, so the test can tell which symbols
    // had their outlines rebuilt.
    std::vector<const clsSymbolData*> outlined;
    void SetOutLine(clsSymbolData& symbol) override { outlined.push_back(&symbol); }
};

// The main timeline shows a bitmap and a text; then the text's layer and the text itself are
// removed, and another symbol takes the text's ID. Undo brings the text back at the end of the
// list with its outlines rebuilt and the lowest free ID.
TEST_F(frmMainEditTest, UndoBringsBackARemovedSymbolWithAFreeIdAtTheEndOfTheList) {
    // The services must outlive the window's use of them in this test, and the deleter below
    // restores the previous ones even when an assertion returns early.
    OutlineServices services;
    // The services installed before come back: later windows gather their fonts through them.
    static ProjectServices* previous = nullptr;
    // previous is static because the deleter is a lambda converted to a function pointer, which
    // cannot capture, so it can reach only a static.
    previous = &ProjectServices::Current();
    ProjectServices::Install(&services);
    const std::unique_ptr<OutlineServices, void (*)(OutlineServices*)> uninstall(
        &services, [](OutlineServices*) { ProjectServices::Install(previous); });
    auto& symbols = window.Project().colSymbol();
    ProjectContent content;
    const auto bitmap = Bitmap(content, Color(255, 0, 0), 4, 4); // ID 1
    const auto text = NewSymbol(SymbolType::Text, &content);     // ID 2
    for (const auto& s : {bitmap, text})
        symbols.Add(s);
    auto& layers = *window.Project().colMainLayer();
    // The layers added below land at own+1 (the bitmap) and own+2 (the text), and the selection is
    // set on the text's row.
    const std::int32_t own = layers.Count(); // a new project's own layers
    AddKey(AddLayer(layers, bitmap), 1, 5);
    AddKey(AddLayer(layers, text), 1, 5);
    setLayers(-1, own + 2);
    window.AddUndoRedoData(0, QString());

    // The text's layer and the text symbol are removed. The sprite takes ID 2 and becomes the
    // second item after the bitmap, so the undo has to give the text a free ID and a new place.
    window.ColEditLayer()->Remove(own + 2);
    symbols.Remove(2);
    const auto taker = NewSymbol(SymbolType::Sprite);
    taker->ID(2);
    symbols.Add(taker);
    taker->Index(2);
    setLayers(-1, 1);
    window.AddUndoRedoData(1, QString());

    // Undoing to the snapshot brings back the layer that refers to the text, and with it the text
    // symbol, appended as item 3. Only the text has its outlines rebuilt.
    window.mnuUndoRedo_Click(0);
    ASSERT_EQ(symbols.Count(), 3);
    EXPECT_EQ(symbols.Item(3), text) << "appended, not put back at its old place";
    EXPECT_EQ(text->Index(), 3);
    EXPECT_EQ(text->ID(), 3) << "2 is taken; 3 is the lowest free one";
    EXPECT_EQ(taker->ID(), 2);
    EXPECT_EQ(bitmap->ID(), 1);
    EXPECT_EQ(services.outlined, std::vector<const clsSymbolData*>{text.get()});
    ASSERT_EQ(window.ColEditLayer()->Count(), own + 2);
    EXPECT_EQ(window.ColEditLayer()->Item(own + 2)->SymbolData(), text);

    // Redo leaves the restored symbol in the list; undoing again restores nothing new.
    window.mnuUndoRedo_Click(1);
    EXPECT_EQ(window.ColEditLayer()->Count(), own + 1);
    window.mnuUndoRedo_Click(0);
    EXPECT_EQ(symbols.Count(), 3);
    EXPECT_EQ(text->ID(), 3);
}

// A restored timeline with fewer layers than the selected row selects the snapshot's row; a new
// edit after an undo leaves nothing to redo.
TEST_F(frmMainEditTest, UndoToFewerLayersMovesTheSelectionAndANewEditDropsTheRedo) {
    // The first snapshot holds `before` layers with the last one selected. The second holds three
    // more layers, with the selection running from before+3 to before+2.
    auto& layers = *window.Project().colMainLayer();
    AddKey(AddLayer(layers, SymbolType::FrameLabel), 1, 1);
    const std::int32_t before = layers.Count();
    setLayers(-1, before);
    window.AddUndoRedoData(0, QString());
    for (int i = 0; i < 3; ++i)
        AddKey(AddLayer(layers, SymbolType::FrameLabel), 1, 1);
    setLayers(-1, before + 3);
    window.Edit()->nSelLayerEnd = before + 2;
    window.AddUndoRedoData(1, QString());

    // After the undo, both selection ends fall back to the snapshot's row, because the selected
    // row before+3 no longer exists.
    window.mnuUndoRedo_Click(0);
    EXPECT_EQ(window.ColEditLayer()->Count(), before);
    EXPECT_EQ(window.Edit()->nSelLayer, before) << "the restored state's own row";
    EXPECT_EQ(window.Edit()->nSelLayerEnd, before);
    EXPECT_EQ(window.Project().colMainLayer(), window.ColEditLayer());
    ASSERT_TRUE(window.mnuUndoRedo(1)->isEnabled());

    // A new step after an undo clears the redo side. The redo menu is disabled, and clicking redo
    // leaves the edited collection as it was.
    window.AddUndoRedoData(1, QString());
    EXPECT_FALSE(window.mnuUndoRedo(1)->isEnabled());
    const auto shown = window.ColEditLayer();
    window.mnuUndoRedo_Click(1);
    EXPECT_EQ(window.ColEditLayer(), shown) << "nothing to redo changes nothing";
}

// With one history, undoing an edit made inside a sprite from the main timeline switches to the
// sprite; with a history per sprite the main timeline's undo never leaves it.
TEST_F(frmMainEditTest, UndoOfASpriteEditSwitchesToTheSpriteOnlyWithOneHistory) {
    // Both modes run on the same window, so the second pass adds a second sprite with the same ID
    // 7 next to the first. Each pass switches from main into a new sprite with 2 layers and adds a
    // third layer there.
    for (const bool perSprite : {false, true}) {
        SCOPED_TRACE(perSprite ? "per sprite" : "one history");
        window.blUndoRedoSprite = perSprite;
        setLayers(-1);
        window.AddUndoRedoData(0, QString());
        const std::int32_t sprite = addSprite(QStringLiteral("s"), 7, 2);
        window.ChangeSprite(sprite);
        const auto spriteLayers = window.ColEditLayer();
        AddKey(AddLayer(*spriteLayers, SymbolType::FrameLabel), 1, 1);
        window.AddUndoRedoData(1, QString());
        window.ChangeSprite(-1);
        ASSERT_EQ(window.Edit()->nEditSprite, -1);

        window.mnuUndoRedo_Click(0);
        if (perSprite) {
            EXPECT_EQ(window.Edit()->nEditSprite, -1);
            EXPECT_EQ(window.ColEditLayer(), window.Project().colMainLayer());
        } else {
            EXPECT_EQ(window.Edit()->nEditSprite, sprite);
            EXPECT_EQ(window.ColEditLayer()->Count(), 2)
                << "the layer added in the sprite is undone";
            EXPECT_EQ(window.ColEditLayer(),
                      PropertyOf<clsPropertySprite>(window.Project().colSymbol().Item(sprite))
                          .colLayer());
        }
    }
}

// A window torn down while its timeline holds the focus moves the focus as its controls go; the
// timeline's focus handlers must not run once the editor behind them is gone.
TEST(frmMainTeardown, WindowDestroyedWithTheFocusInTheTimelineGoesQuietly) {
    // The window is created with new so it can be deleted while the focus is in picTimeLine. The
    // events processed after the delete must not make the window show any message.
    TestApp();
    ScriptedPrompt prompt;
    auto* window = new frmMain;
    window->show();
    QApplication::setActiveWindow(window);
    auto* timeline = window->findChild<QWidget*>(QStringLiteral("picTimeLine"));
    ASSERT_NE(timeline, nullptr);
    timeline->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), timeline);
    delete window;
    QApplication::processEvents();
    EXPECT_TRUE(prompt.messages.empty());
}

// The preview of an open sprite is the sprite's own stage on the canvas's background, and the
// command brings the timeline's end frame up to date first.
TEST_F(frmMainEditTest, PreviewOfAnOpenSpriteUsesItsStageTheCanvasBackgroundAndTheEndFrame) {
    // The stand-alone player path points at an empty file in a temporary folder, and the launcher
    // below replaces the actual start-up, so no player is run.
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    mdlMain::SetUserFileFolder(user.path());
    const QString player = user.filePath(QStringLiteral("player"));
    QFile playerFile(player);
    ASSERT_TRUE(playerFile.open(QIODevice::WriteOnly));
    playerFile.close();
    mdlMain::SaveFlgSpecifiedStandAlone(true);
    mdlMain::SaveStandAlonePath(player);
    // The test works in its own folder, so that nothing it writes lands in the build's.
    struct WorkingFolder {
        // Built before setCurrent, so it holds the original folder and restores it when the test
        // ends.
        QString before = QDir::currentPath();
        ~WorkingFolder() { QDir::setCurrent(before); }
    } const working;
    ASSERT_TRUE(QDir::setCurrent(user.path()));
    QStringList movies;
    // The launcher captures the local list by reference, and it is reset right after the command
    // so that no later caller reaches a dangling lambda.
    mdlSWFAuthoring::SetPlayerLauncher([&](const QString&, const QStringList& arguments) {
        movies << arguments;
        return true;
    });
    canvas->background = 0x336699;
    setLayers(addSprite(QStringLiteral("walk"), 7, 1));
    // The sprite's last key frame starts at 5, so the command must raise this stale end frame of 1
    // to 5.
    window.Edit()->nEndFrame = 1;
    window.MenuItem(QStringLiteral("mnuPreViewStandAlone"))->trigger();
    mdlSWFAuthoring::SetPlayerLauncher({});
    mdlMain::SetUserFileFolder(QString());
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    ASSERT_EQ(movies.size(), 1);
    QFile file(movies[0]);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // "FWS" is the signature of an uncompressed SWF. It is followed by the version byte and a
    // four-byte file length, so the RECT starts at byte 8.
    ASSERT_TRUE(bytes.startsWith("FWS"));
    // The stage RECT from byte 8: 5 bits of field size, then xmin, xmax, ymin, ymax.
    const auto bits = [&](int from, int count) {
        // Reads count bits most-significant first, starting at bit `from` of the RECT. For
        // example, bits(0, 5) takes the top five bits of byte 8, which give the width of each
        // field.
        std::uint32_t v = 0;
        for (int i = from; i < from + count; ++i)
            v = (v << 1) | ((std::uint8_t(bytes[8 + i / 8]) >> (7 - i % 8)) & 1);
        return v;
    };
    const int n = int(bits(0, 5));
    // SWF sizes are in twips, 20 per pixel, so the sprite's 120×80 becomes xmax 2400 and ymax
    // 1600.
    EXPECT_EQ(bits(5 + n, n), 120u * 20);
    EXPECT_EQ(bits(5 + 3 * n, n), 80u * 20);
    // Then the rate and the frame count, and the tags: the background colour among them.
    QByteArray background;
    // The RECT takes 5+4n bits, rounded up to whole bytes. The four bytes after it hold the frame
    // rate and the frame count, and the first tag starts after those.
    for (qsizetype at = 8 + (5 + 4 * n + 7) / 8 + 4; at + 2 <= bytes.size();) {
        // A tag header is a little-endian 16-bit value: the top 10 bits are the tag code, and the
        // low 6 bits are the length. A length of 0x3F means a 32-bit length follows.
        const int head = std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8);
        qsizetype length = head & 0x3F;
        at += 2;
        if (length == 0x3F) {
            length = qFromLittleEndian<std::uint32_t>(bytes.constData() + at);
            at += 4;
        }
        // Tag code 9 is the SWF SetBackgroundColor tag, whose body is the three RGB bytes.
        if (head >> 6 == 9)
            background = bytes.mid(at, length);
        at += length;
    }
    // The bytes 33 66 99 are the canvas background 0x336699, in red, green and blue order.
    EXPECT_EQ(background, QByteArray::fromHex("336699"));
    EXPECT_EQ(window.Edit()->nEndFrame, 5);
}

} // namespace
