// The script search in the real window, offscreen, over a project of frame-action, button and
// sprite layers in the main timeline and in two sprites: the order of both directions, the
// edited timeline or the whole project, the compare modes, the simple actions skipped, the
// wrap-round to the shown key frame, the switch of the edited timeline with its undo state, and
// the found row scrolled into the layer table's view.
#include "app/MainTimeline.h"
#include "model/timeline/clsObjFrameAction.h"
#include "tests/app/PanelWindow.h"
#include "ui/main/TimelineEditor.h"

#include <QScrollBar>

namespace {

using namespace modelproject;

class ScriptSearchTest : public PanelWindowTest {
protected:
    void SetUp() override {
        PanelWindowTest::SetUp();
        // Main timeline: 1 actions, 2 a collapsed folder holding 3 a button, 4 a sprite.
        auto actions = AddLayer(layers(), SymbolType::FrameAction, QStringLiteral("main"));
        Action(actions, 1, QStringLiteral("trace('Alpha');"));
        Action(actions, 5, QStringLiteral("alpha simple"));
        actionOf(actions, 2).eScriptMode(clsScriptData::ModeStop);
        Action(actions, 9, QStringLiteral("gotoAndPlay(ALPHA);"));
        auto folder = Folder(layers(), 1);
        dynamic_cast<clsLayerFolder&>(*folder->Object(1)->Object()).Expand(false);
        auto button = AddLayer(layers(), NewSymbol(SymbolType::Button));
        button->inScript()->Script(QStringLiteral("on (release) { alpha(); }"));
        PutInFolder(button, folder);
        spriteA = addSprite(QStringLiteral("alpha in A"));
        spriteB = addSprite(QStringLiteral("ALPHA in B"));
        auto clip = AddLayer(layers(), spriteA);
        clip->inScript()->Script(QStringLiteral("onClipEvent (load) { beta(); }"));
        // Sprite B's button layer holds a simple event script.
        auto simple = AddLayer(LayersOf(spriteB), NewSymbol(SymbolType::Button));
        simple->inScript()->eScriptMode(clsScriptData::ModeStop);
        simple->inScript()->Script(QStringLiteral("alpha"));
    }
    static clsObjFrameAction& actionOf(const Layer& layer, std::int32_t key) {
        return dynamic_cast<clsObjFrameAction&>(*layer->Object(key)->Object());
    }
    // A sprite at the end of the symbol list whose one action layer holds `script`.
    Symbol addSprite(const QString& script) {
        auto symbol = NewSymbol(SymbolType::Sprite);
        PropertyOf<clsPropertySprite>(symbol).colLayer(std::make_shared<LayerCollection>());
        auto& symbols = window.Project().colSymbol();
        symbols.Add(symbol);
        symbol->Index(symbols.Count());
        symbol->ID(symbols.Count());
        Action(AddLayer(LayersOf(symbol), SymbolType::FrameAction), 1, script);
        return symbol;
    }
    struct Place {
        std::int32_t sprite, row, key;
    };
    Place place() const {
        return {window.Edit()->nEditSprite, window.Edit()->nSelLayer,
                window.EditLayer() ? window.EditLayer()->SelectIndex() : 0};
    }
    void start(const Place& p) {
        std::int32_t row = p.row;
        std::int32_t key = p.key;
        window.SetLayers(p.sprite, row, key);
        window.AddUndoRedoData(0, QString());
    }

    Symbol spriteA, spriteB;
};

// Each case starts at a place and expects the place selected, or nothing found and nothing
// changed.
TEST_F(ScriptSearchTest, FindsInOrderForBothDirectionsAndScopes) {
    struct Case {
        const char* name;
        Place from;
        const char* text;
        bool forward, whole;
        std::int32_t comp;
        bool found;
        Place to;
    };
    const Place main1{-1, 1, 1};
    const Case cases[] = {
        {"later layer, exact", main1, "alpha", true, false, 0, true, {-1, 3, 0}},
        {"later key frame, any case", main1, "alpha", true, false, 1, true, {-1, 1, 3}},
        {"sprites after the main layers", {-1, 3, 0}, "alpha", true, true, 0, true, {1, 1, 1}},
        {"next sprite", {1, 1, 1}, "alpha", true, true, 1, true, {2, 1, 1}},
        {"main after the sprites", {1, 1, 1}, "alpha", true, true, 0, true, {-1, 3, 0}},
        {"earlier sprites from the main, backward",
         main1,
         "alpha",
         false,
         true,
         0,
         true,
         {1, 1, 1}},
        {"earlier key frames, backward", {-1, 3, 0}, "alpha", false, false, 1, true, {-1, 1, 3}},
        {"previous sprite, backward", {2, 1, 1}, "alpha", false, true, 0, true, {1, 1, 1}},
        {"main before later sprites, backward",
         {1, 1, 1},
         "ALPHA",
         false,
         true,
         0,
         true,
         {-1, 1, 3}},
        {"other sprite outside the timeline",
         {2, 1, 1},
         "alpha in A",
         true,
         false,
         0,
         false,
         {2, 1, 1}},
        {"simple actions skipped", main1, "stop", true, true, 1, false, main1},
        {"simple event script skipped", {2, 1, 1}, "alpha", true, false, 1, true, {2, 1, 1}},
        {"wrap round to the shown key frame", main1, "Alpha'", true, true, 0, true, main1},
        {"wrap round backward", main1, "Alpha'", false, true, 0, true, main1},
        {"own event script", {-1, 4, 0}, "beta", true, true, 0, true, {-1, 4, 0}},
        {"earlier layer in the wrap round",
         {-1, 4, 0},
         "alpha()",
         true,
         false,
         0,
         true,
         {-1, 3, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        start(c.from);
        const std::int32_t recorded = steps();
        const QString text = QString::fromLatin1(c.text);
        const bool found = c.forward ? window.SeekScriptText(text, c.whole, c.comp)
                                     : window.SeekScriptTextRev(text, c.whole, c.comp);
        EXPECT_EQ(found, c.found);
        const Place at = place();
        EXPECT_EQ(at.sprite, c.to.sprite);
        EXPECT_EQ(at.row, c.to.row);
        if (c.to.key != 0) {
            EXPECT_EQ(at.key, c.to.key);
        }
        EXPECT_EQ(steps(), recorded) << "a search records no step";
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    }
}

// The first edit after a hit in another timeline is undone to that timeline's state at the
// switch, not to the timeline left.
TEST_F(ScriptSearchTest, UndoAfterASwitchReturnsToTheTimelinesState) {
    start({-1, 1, 1});
    ASSERT_TRUE(window.SeekScriptText(QStringLiteral("alpha in A"), true, 0));
    ASSERT_EQ(window.Edit()->nEditSprite, 1);
    actionOf(window.EditLayer(), 1).Script(QStringLiteral("edited"));
    window.AddUndoRedoData(1, QString());
    window.mnuUndoRedo_Click(0);
    EXPECT_EQ(window.Edit()->nEditSprite, 1);
    EXPECT_EQ(actionOf(window.ColEditLayer()->Item(1), 1).Script(), QStringLiteral("alpha in A"));
}

// A hit beyond the shown rows scrolls it to the last shown row; one above them to the first; a
// hit in a collapsed folder scrolls to the folder's row. A timeline without layers searches on.
TEST_F(ScriptSearchTest, FoundRowScrollsIntoView) {
    // 1 "first", 2 to 61 pictures, 62 "needle", 63 a collapsed folder holding 64 "pin".
    layers().Clear();
    Action(AddLayer(layers(), SymbolType::FrameAction), 1, QStringLiteral("first"));
    for (int i = 0; i < 60; ++i)
        AddKey(AddLayer(layers(), NewSymbol(SymbolType::Bitmap)), 1, 1);
    Action(AddLayer(layers(), SymbolType::FrameAction), 1, QStringLiteral("needle"));
    auto folder = Folder(layers(), 1);
    dynamic_cast<clsLayerFolder&>(*folder->Object(1)->Object()).Expand(false);
    auto hidden = AddLayer(layers(), SymbolType::FrameAction);
    Action(hidden, 1, QStringLiteral("pin"));
    PutInFolder(hidden, folder);
    start({-1, 2, 1});
    QScrollBar& bar = window.Timeline().Editor().vscDataTbl();
    ASSERT_EQ(bar.value(), 1);

    struct Case {
        const char* name;
        const char* text;
        bool forward;
        std::int32_t row;
        // the row shown last (0) or first (1)
        bool first;
        std::int32_t shownRow;
    };
    const Case cases[] = {
        {"below the view", "needle", true, 62, false, 62},
        {"in a collapsed folder", "pin", true, 64, false, 63},
        {"above the view", "first", false, 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int page = bar.pageStep();
        ASSERT_TRUE(c.forward ? window.SeekScriptText(QString::fromLatin1(c.text), false, 0)
                              : window.SeekScriptTextRev(QString::fromLatin1(c.text), false, 0));
        EXPECT_EQ(window.Edit()->nSelLayer, c.row);
        if (c.first)
            EXPECT_EQ(bar.value(), c.shownRow);
        else
            EXPECT_EQ(bar.value(), c.shownRow - page + 1);
    }

    // An empty sprite's timeline: the search goes on into the project.
    auto empty = NewSymbol(SymbolType::Sprite);
    PropertyOf<clsPropertySprite>(empty).colLayer(std::make_shared<LayerCollection>());
    window.Project().colSymbol().Add(empty);
    empty->Index(window.Project().colSymbol().Count());
    start({empty->Index(), 1, 0});
    ASSERT_EQ(window.Edit()->nEditSprite, 3);
    ASSERT_EQ(window.EditLayer(), nullptr);
    EXPECT_TRUE(window.SeekScriptText(QStringLiteral("needle"), true, 0));
    EXPECT_EQ(window.Edit()->nEditSprite, -1);
    EXPECT_TRUE(window.SeekScriptTextRev(QStringLiteral("ALPHA in B"), true, 0));
    EXPECT_EQ(window.Edit()->nEditSprite, 2);
}

} // namespace
