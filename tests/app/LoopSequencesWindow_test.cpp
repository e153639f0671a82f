// Commands that would make a symbol contain itself, on a real desktop (a window manager on a
// virtual X server; the mouse and the keys worked through the server, as a user works them): a
// layer added from the symbol list by its menu or by dragging a row onto the layer table, a
// symbol folder added, and undo and redo in both history modes after other timelines or a
// button's states changed meanwhile. Each is refused up front with the program's real 循環参照
// box and changes nothing; the project then saves and opens again as the window held it.
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertySprite.h"
#include "tests/app/RealBoxes.h"
#include "tests/app/UserCommandsWindow.h"
#include "tests/app/VirtualServer.h"

namespace {

using namespace desktopwindows;
namespace rs = removedsymbols;
namespace mp = modelproject;

// The project the sequences start from, as the editor leaves it: sprites btnUp, btnOver,
// btnDown and btnHit; sprite scene, whose layer {inner} shows btnUp; button go (up btnUp, over
// btnOver); animation flip, whose pictures are btnUp and btnOver (a file may hold sprites as
// pictures); the main timeline's layer {sc} shows scene and its layer ボタン shows go. A symbol
// folder parts holds btnDown, btnHit and flip. With `chain` btnUp, btnOver and btnDown each show
// the next on their layer "next", and btnHit shows the text hit on its layer "text"; without,
// each of the four shows the text.
// Symbols: 1 hit, 2 btnUp, 3 btnOver, 4 scene, 5 go, 6 parts{7 btnDown, 8 btnHit, 9 flip}.
ProjectContent exampleProject(bool chain) {
    ProjectContent c;
    const auto hit = rs::Text(c, "hit");
    const auto btnUp = rs::Sprite(c, "btnUp");
    const auto btnOver = rs::Sprite(c, "btnOver");
    const auto scene = rs::Sprite(c, "scene");
    const auto go = rs::Button(c, "go", btnUp);
    mp::PropertyOf<clsPropertyButton>(go).OverSymbol(btnOver);
    const auto parts = rs::Folder(c, "parts", 3);
    const auto btnDown = rs::Sprite(c, "btnDown");
    const auto btnHit = rs::Sprite(c, "btnHit");
    const auto flip = rs::Named(mp::Koma(c, {btnUp, btnOver}, 2), "flip");
    mp::PropertyOf<clsPropertyKoma>(flip).KomaName(QStringLiteral("flip"));
    for (const auto& s : {btnDown, btnHit, flip})
        s->ParentFolder(parts);
    const rs::Symbol four[] = {btnUp, btnOver, btnDown, btnHit};
    for (int i = 0; i < 4; ++i) {
        if (chain && i < 3)
            rs::Show(mp::LayersOf(four[i]), four[i + 1], "next");
        else
            rs::Show(mp::LayersOf(four[i]), hit, "text");
    }
    rs::Show(mp::LayersOf(scene), btnUp, "{inner}");
    rs::Show(*c.colMainLayer, scene, "{sc}");
    rs::Show(*c.colMainLayer, go, "ボタン");
    return c;
}

class LoopSequencesWindowTest;

// One sequence: commands the program accepts, then the one that would close a loop.
struct Sequence {
    const char* what;
    bool perSprite;
    // The project with the chain btnUp -> btnOver -> btnDown -> btnHit.
    bool chain;
    std::function<void(LoopSequencesWindowTest&)> before;
    std::function<void(LoopSequencesWindowTest&)> closing;
};

std::string lines(const QStringList& list) {
    return list.join(u'\n').toStdString();
}

class LoopSequencesWindowTest : public UserCommandsWindowTest {
public:
    // Each sequence from `first` up to `last`, on a file of its own.
    void runAll(const Sequence* first, const Sequence* last) {
        ASSERT_TRUE(activated());
        QTemporaryDir files;
        ASSERT_TRUE(files.isValid());
        int n = 0;
        for (const Sequence* sequence = first; sequence != last; ++sequence) {
            SCOPED_TRACE(std::string(sequence->what) +
                         (sequence->perSprite ? ", one history per sprite" : ", one history"));
            run(*sequence, files.filePath(QStringLiteral("example%1.jxv").arg(++n)));
        }
    }

    // Opens the example project in the history mode, runs the sequence and expects its last
    // command refused with the 循環参照 box and nothing changed; then the project saves and
    // opens again as held.
    void run(const Sequence& sequence, const QString& path) {
        ASSERT_TRUE(removedsymbols::Write(exampleProject(sequence.chain), path));
        window->blUndoRedoSprite = sequence.perSprite;
        // What an earlier sequence left unsaved is let go.
        if (window->Project().IsProjectModified())
            prompt.QueueAnswer(prompt::Answer::No);
        ASSERT_TRUE(reopen(path));
        prompt.answers.clear();
        prompt.messages.clear();
        ASSERT_NO_FATAL_FAILURE(sequence.before(*this));
        ASSERT_TRUE(prompt.messages.empty()) << lines(prompt.Texts());

        const QStringList before = held();
        const std::int32_t edited = edit().nEditSprite;
        const std::int32_t steps = history().Count();
        const std::int32_t position = history().Position();
        {
            RealBoxes boxes;
            BoxUser user(false);
            ASSERT_NO_FATAL_FAILURE(sequence.closing(*this));
            EXPECT_TRUE(waitFor([&] {
                return user.answers >= 1 && !QApplication::activeModalWidget();
            })) << "no box";
            // A second box of the same command, or the canvas's about what it draws, comes now.
            QTest::qWait(500);
            EXPECT_TRUE(waitFor([&] { return !QApplication::activeModalWidget(); }));
            EXPECT_GE(boxes.texts.size(), 1);
            for (const QString& text : boxes.texts)
                EXPECT_TRUE(text.startsWith(QStringLiteral("循環参照になります。")))
                    << text.toStdString();
        }
        EXPECT_EQ(lines(held()), lines(before)) << "nothing changes";
        EXPECT_EQ(edit().nEditSprite, edited);
        EXPECT_EQ(history().Count(), steps);
        EXPECT_EQ(history().Position(), position) << "the step stays where it was";

        ASSERT_NO_FATAL_FAILURE(savedAndReopened(path));
    }
};

const Sequence kAdding[] = {
    // Adding from the list: flip shows btnUp, which shows the rest of the chain.
    {"flip added to btnUp", false, true, [](auto& t) { t.openTimeline("btnUp"); },
     [](auto& t) { t.addToLayers("flip"); }},
    {"flip added to btnHit", true, true, [](auto& t) { t.openTimeline("btnHit"); },
     [](auto& t) { t.addToLayers("flip"); }},
    {"flip dragged onto btnOver's layers", false, true, [](auto& t) { t.openTimeline("btnOver"); },
     [](auto& t) { t.dragToLayers("flip"); }},
    {"flip dragged onto btnDown's layers", true, true, [](auto& t) { t.openTimeline("btnDown"); },
     [](auto& t) { t.dragToLayers("flip"); }},
    // The folder holds btnDown, btnHit and flip: each would contain btnHit.
    {"the folder parts added to btnHit", false, true, [](auto& t) { t.openTimeline("btnHit"); },
     [](auto& t) { t.addToLayers("parts"); }},
};

const Sequence kUndoRedo[] = {
    // One history per sprite: scene lets go of btnUp, btnUp comes to show scene, and scene's
    // undo would bring btnUp back.
    {"undo of a layer's removal after the sprite came to show its sprite", true, false,
     [](auto& t) {
         t.openTimeline("scene");
         t.removeLayer("{inner}");
         t.openTimeline("");
         t.copyLayer("{sc}");
         t.openTimeline("btnUp");
         t.pasteLayer("text");
         t.openTimeline("scene");
     },
     [](auto& t) { t.undo(); }},
    // One history: scene lets go of go, go comes to show scene when the mouse is over it, and
    // the undo would bring go back into scene.
    {"undo of a layer's removal after a button's state came to show the sprite", false, false,
     [](auto& t) {
         t.openTimeline("");
         t.copyLayer("ボタン");
         t.openTimeline("scene");
         t.pasteLayer("{inner}");
         t.removeLayer("ボタン");
         t.setOverState("go", "scene");
     },
     [](auto& t) { t.undo(); }},
    {"redo of a paste after a button's state came to show the sprite", false, false,
     [](auto& t) {
         t.openTimeline("");
         t.copyLayer("ボタン");
         t.openTimeline("scene");
         t.pasteLayer("{inner}");
         t.undone();
         t.setOverState("go", "scene");
     },
     [](auto& t) { t.redo(); }},
    {"redo of a paste after the pasted sprite came to show this one", true, false,
     [](auto& t) {
         t.openTimeline("");
         t.copyLayer("{sc}");
         t.openTimeline("btnOver");
         t.pasteLayer("text");
         t.undone();
         t.openTimeline("scene");
         t.added("btnOver");
         t.openTimeline("btnOver");
     },
     [](auto& t) { t.redo(); }},
    {"undo of a symbol's removal after another sprite came to show this one", true, true,
     [](auto& t) {
         t.openTimeline("scene");
         t.removeSymbol("btnUp");
         t.openTimeline("btnOver");
         t.added("scene");
         t.openTimeline("scene");
     },
     [](auto& t) { t.undo(); }},
    {"undo of a layer's symbol after that symbol came to show this sprite", true, false,
     [](auto& t) {
         t.openTimeline("scene");
         t.setLayerSymbol("{inner}", "btnOver");
         t.openTimeline("btnUp");
         t.added("scene");
         t.openTimeline("scene");
     },
     [](auto& t) { t.undo(); }},
};

// Run in the process under the virtual X server only, a few sequences each, so that each run
// stays well inside the server's time on a busy machine.
TEST_F(LoopSequencesWindowTest, InnerAddingIsRefused) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by LoopAddingWindow.Refused";
    runAll(std::begin(kAdding), std::end(kAdding));
}

TEST_F(LoopSequencesWindowTest, InnerUndoOfALayerIsRefused) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by LoopUndoLayerWindow.Refused";
    runAll(std::begin(kUndoRedo), std::begin(kUndoRedo) + 2);
}

TEST_F(LoopSequencesWindowTest, InnerRedoIsRefused) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by LoopRedoWindow.Refused";
    runAll(std::begin(kUndoRedo) + 2, std::begin(kUndoRedo) + 4);
}

TEST_F(LoopSequencesWindowTest, InnerUndoOfARemovalOrASymbolIsRefused) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by LoopUndoSymbolWindow.Refused";
    runAll(std::begin(kUndoRedo) + 4, std::end(kUndoRedo));
}

// One suite each, so that they run side by side.
TEST(LoopAddingWindow, Refused) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(QStringLiteral("LoopSequencesWindowTest.InnerAddingIsRefused"),
                            virtualserver::Desktop::WindowManager);
}

TEST(LoopUndoLayerWindow, Refused) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(QStringLiteral("LoopSequencesWindowTest.InnerUndoOfALayerIsRefused"),
                            virtualserver::Desktop::WindowManager);
}

TEST(LoopRedoWindow, Refused) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(QStringLiteral("LoopSequencesWindowTest.InnerRedoIsRefused"),
                            virtualserver::Desktop::WindowManager);
}

TEST(LoopUndoSymbolWindow, Refused) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(
        QStringLiteral("LoopSequencesWindowTest.InnerUndoOfARemovalOrASymbolIsRefused"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
