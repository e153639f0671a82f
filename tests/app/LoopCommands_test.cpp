// Commands that would put a symbol inside itself, in the loaded main window with the project of
// the loop examples open: adding an animation from the symbol list by its menu and by a drop on
// the layer table, a symbol folder's layers, and undos and redos in both history modes that
// would bring back a layer closing a loop made since. Each is refused with the circular
// reference box naming the path, changes nothing, and the project still saves and reads back.
#include "app/MainTimeline.h"
#include "app/PropertyDialogsWindow.h"
#include "model/project/ProjectImport.h"
#include "model/project/ProjectReferences.h"
#include "tests/app/LoopProjects.h"
#include "tests/app/RemovedSymbolProjects.h"
#include "tests/app/SymbolCommandsFixture.h"
#include "tests/support/WhenShown.h"
#include "ui/dialogs/frmLayerProperty.h"
#include "ui/dialogs/frmPropertyButton.h"
#include "ui/dialogs/frmPropertyKoma.h"
#include "ui/main/DragItem.h"
#include "ui/main/TimelineEditor.h"

#include <QComboBox>
#include <QPushButton>

#include <vector>

using namespace symbollist_test;
namespace rs = removedsymbols;

namespace {

const QString kAddRefused =
    QStringLiteral("循環参照になります。\nイベントに追加できません。\n\n「");

class LoopCommandsTest : public SymbolCommandsTest {
protected:
    void open(bool chain) {
        ASSERT_TRUE(folder.isValid());
        const QString path = folder.filePath(QStringLiteral("loops.jxv"));
        ASSERT_TRUE(rs::Write(loopprojects::LoopProject(chain), path));
        // The changes of a case before are let go, as a user does by answering いいえ.
        const bool changed = window.Project().IsProjectModified();
        if (changed)
            prompt.QueueAnswer(prompt::Answer::No);
        window.Project().OpenProject(StoredPath::FromNative(path));
        ASSERT_EQ(prompt.messages.size(), changed ? 1u : 0u)
            << prompt.Texts().join(u'|').toStdString();
        prompt.messages.clear();
        prompt.answers.clear();
    }
    Symbol symbol(const char* name) {
        const auto s = rs::Find(col(), name);
        EXPECT_NE(s, nullptr) << name;
        return s;
    }
    TimelineEditor& editor() { return window.Timeline().Editor(); }
    // Shows the sprite's timeline, or the main one for "".
    void edit(const char* sprite) { window.ChangeSprite(*sprite ? symbol(sprite)->Index() : -1); }
    // The row of the edited timeline's layer named `name`.
    std::int32_t layerRow(const char* name) {
        const auto& layers = *window.ColEditLayer();
        for (std::int32_t r = 1; r <= layers.Count(); ++r)
            if (layers.Item(r)->LayerName() == QString::fromUtf8(name))
                return r;
        ADD_FAILURE() << "no layer " << name;
        return 1;
    }
    void copyLayer(const char* name) {
        editor().SelectLayers(layerRow(name), 0, 1);
        editor().mnuCopyLayer_Click();
    }
    void paste() {
        editor().SelectLayers(1, 0, 1);
        editor().mnuPasteLayer_Click();
    }
    void removeLayer(const char* name) {
        editor().SelectLayers(layerRow(name), 0, 1);
        editor().mnuRemoveLayer_Click();
    }
    void selectSymbol(const char* name) {
        const std::int32_t row = rowOf(symbol(name));
        Select(row, row);
    }
    // レイヤーに追加 of the symbol (a folder with its members).
    void add(const char* name) {
        selectSymbol(name);
        Run("mnuAddToEvents");
    }
    // The symbol's row dropped above the first layer of the table.
    void drop(const char* name) {
        selectSymbol(name);
        DragItem& item = editor().lblDragItem();
        item.Caption = QStringLiteral("m_fgrdSymbol");
        editor().picDataTbl_DragDrop(item, 10, 1);
        item.Caption.clear();
    }
    // Removes the symbol, agreeing to whatever the command asks.
    void remove(const char* name) {
        selectSymbol(name);
        for (int i = 0; i < 4; ++i)
            prompt.QueueAnswer(prompt::Answer::Yes);
        Run("mnuRemoveSymbolItem");
        prompt.answers.clear();
        prompt.messages.clear();
    }
    // The button's over state set to the symbol, as its dialog's OK sets it.
    void setOver(const char* button, const char* state) {
        const Symbol target = symbol(state);
        dialogs->onOK = [target](const SymbolSelection& s) {
            dynamic_cast<clsPropertyButton&>(*s.SymbolData->PropertyData()).OverSymbol(target);
        };
        selectSymbol(button);
        Run("mnuSymbolProperty");
        dialogs->onOK = nullptr;
    }
    // One history per sprite: scene's layer {inner} (showing btnUp) removed, the main timeline's
    // layer {sc} (showing scene) pasted into btnUp; scene's timeline shown.
    void sceneIntoWhatItShowed() {
        edit("scene");
        removeLayer("inner");
        edit("");
        copyLayer("sc");
        edit("btnUp");
        paste();
        edit("scene");
    }
    // The main timeline's layer {ボタン} (showing the button go) pasted into scene and the paste
    // undone, then go's over state set to scene: a redo of the paste would close the loop.
    void buttonPasteUndoneThenOverState() {
        edit("");
        copyLayer("ボタン");
        edit("scene");
        paste();
        undo();
        setOver("go", "scene");
    }
    // The symbol of the edited timeline's layer `layer` set to `shown` by the layer dialog's OK;
    // a dialog left open by a refusal is cancelled.
    void setLayerSymbol(const char* layer, const char* shown) {
        editor().SelectLayers(layerRow(layer), 0, 1);
        const std::int32_t index = symbol(shown)->Index();
        WhenShown<frmLayerProperty>(
            std::function<void(frmLayerProperty&)>([index](frmLayerProperty& d) {
                d.SymbolIndex(index);
                d.cmdOK->click();
                if (d.isVisible())
                    d.cmdCancel->click();
            }));
        window.Timeline().mnuLayerProperty_Click();
    }
    void undo() { window.mnuUndoRedo(0)->trigger(); }
    void redo() { window.mnuUndoRedo(1)->trigger(); }
    // The layers' symbols of a sprite's timeline (or the main one), by display name.
    QString shown(const char* sprite) {
        const auto layers =
            *sprite ? SymbolReferences::Layers(*symbol(sprite)) : window.Project().colMainLayer();
        QStringList names;
        for (const auto& layer : *layers)
            names << (layer->SymbolData() ? layer->SymbolData()->Value() : QString());
        return names.join(u' ');
    }
    // What the save checks holds, and the project saves and reads back as held.
    void savesAsHeld() {
        EXPECT_EQ(ProjectReferences::Unwritable(window.Project().Content()), QString());
        const QStringList held = rs::Describe(col(), *window.Project().colMainLayer());
        const QString path = folder.filePath(QStringLiteral("saved.jxv"));
        QFile::remove(path);
        ASSERT_TRUE(window.Project().SaveProject(StoredPath::FromNative(path)))
            << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(rs::ReadBack(path), held);
    }
    // One circular reference box of exactly this text, then forgotten.
    void refused(const QString& text) {
        ASSERT_EQ(prompt.messages.size(), 1u) << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(prompt.messages[0].text, text);
        EXPECT_EQ(prompt.messages[0].title, QStringLiteral("循環参照"));
        EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
        prompt.messages.clear();
    }

    QTemporaryDir folder;
};

QString path(std::initializer_list<const char*> lines) {
    QStringList out;
    int depth = 0;
    for (const char* line : lines)
        out << QString(++depth, QChar(0x3000)) + QStringLiteral("└「") + QString::fromUtf8(line) +
                   QStringLiteral("」");
    return out.join(u'\n');
}

} // namespace

// An animation whose pictures show the edited sprite, directly or three sprites down, is
// refused by the list's menu and by a drop of its row on the layer table alike: no layer, no
// step, the project unchanged.
TEST_F(LoopCommandsTest, AnAnimationShowingTheEditedSpriteIsNotAdded) {
    struct Case {
        const char* what;
        bool chain;
        const char* edited;
        bool byDrop;
        QString tree;
    };
    const Case cases[] = {
        {"its picture, by the menu", false, "btnUp", false, path({"flip"})},
        {"its picture, by a drop", false, "btnOver", true, path({"flip"})},
        {"at depth, by the menu", true, "btnHit", false,
         path({"flip", "btnUp", "btnOver", "btnDown"})},
        {"at depth, by a drop", true, "btnDown", true, path({"flip", "btnUp", "btnOver"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(open(c.chain));
        edit(c.edited);
        const QString before = shown(c.edited);
        const bool modified = window.Project().IsProjectModified();
        const bool couldUndo = window.mnuUndoRedo(0)->isEnabled();
        const QString name = window.lblEditName()->text();
        if (c.byDrop)
            drop("flip");
        else
            add("flip");
        refused(kAddRefused + name + QStringLiteral("」\n") + c.tree);
        EXPECT_EQ(shown(c.edited), before);
        EXPECT_EQ(window.mnuUndoRedo(0)->isEnabled(), couldUndo);
        EXPECT_EQ(window.Project().IsProjectModified(), modified);
        savesAsHeld();
        // Where it closes no loop it is added.
        edit("scene");
        c.byDrop ? drop("flip") : add("flip");
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        EXPECT_TRUE(shown("scene").contains(QStringLiteral("flip")))
            << shown("scene").toStdString();
        savesAsHeld();
    }
}

// レイヤーに追加 of a symbol folder refuses each member that would close a loop, the animation
// among them, each with its box. The folder's layer folder is made for the members added; when
// every member is refused nothing changes: no empty layer folder, no step.
TEST_F(LoopCommandsTest, AFolderRefusesEachMemberThatWouldContainTheEditedSprite) {
    struct Case {
        const char* what;
        bool chain;
        const char* edited;
        std::vector<QString> trees;
        QString after;
        bool added;
    };
    const Case cases[] = {
        {"every member refused", true, "btnOver",
         {path({"btnUp"}), path({"btnOver"}), path({"flip", "btnUp"})}, QStringLiteral("btnDown"),
         false},
        {"one member added", false, "btnUp", {path({"btnUp"}), path({"flip"})},
         QStringLiteral("フォルダ btnOver"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(open(c.chain));
        edit(c.edited);
        const QString name = window.lblEditName()->text();
        const bool couldUndo = window.mnuUndoRedo(0)->isEnabled();
        add("FD");
        ASSERT_EQ(prompt.messages.size(), c.trees.size()) << prompt.Texts().join(u'|').toStdString();
        for (std::size_t i = 0; i < c.trees.size(); ++i)
            EXPECT_EQ(prompt.messages[i].text,
                      kAddRefused + name + QStringLiteral("」\n") + c.trees[i]);
        prompt.messages.clear();
        EXPECT_EQ(shown(c.edited), c.after);
        EXPECT_EQ(window.mnuUndoRedo(0)->isEnabled(), couldUndo || c.added);
        EXPECT_EQ(window.Project().IsProjectModified(), c.added);
        savesAsHeld();
    }
}

// Undos and redos that would bring back a layer whose symbol has come to hold the timeline's
// sprite since (through another timeline, a button's state or a removal and its undo): refused
// with the box naming the timeline and the path, the step kept in the history.
TEST_F(LoopCommandsTest, AStepThatWouldCloseALoopIsRefusedAndKept) {
    struct Case {
        const char* what;
        bool perSprite;
        bool chain;
        // Leaves the step to refuse next; the sprite whose timeline it restores is shown.
        std::function<void()> before;
        bool undo;
        const char* timeline; // the sprite the refused step is for
        QString text;
    };
    const QString undoRefused = QStringLiteral("循環参照になります。\n元に戻せません。\n\n「");
    const QString redoRefused = QStringLiteral("循環参照になります。\nやり直せません。\n\n「");
    const Case cases[] = {
        {"a layer removed, then its sprite pasted into the one it shows", true, false,
         [this] { sceneIntoWhatItShowed(); }, true, "scene",
         undoRefused + QStringLiteral("scene」\n") + path({"btnUp"})},
        {"a button layer removed, then the button's over state set to the sprite", false, false,
         [this] {
             edit("");
             copyLayer("ボタン");
             edit("scene");
             paste();
             removeLayer("ボタン");
             setOver("go", "scene");
         },
         true, "scene", undoRefused + QStringLiteral("scene」\n") + path({"go"})},
        {"a paste undone, then the button's over state set to the sprite", false, false,
         [this] { buttonPasteUndoneThenOverState(); },
         false, "scene", redoRefused + QStringLiteral("scene」\n") + path({"go"})},
        {"a paste undone, then the sprite added where the pasted one shows", true, false,
         [this] {
             edit("");
             copyLayer("sc");
             edit("btnOver");
             paste();
             undo();
             edit("scene");
             add("btnOver");
             edit("btnOver");
         },
         false, "btnOver", redoRefused + QStringLiteral("btnOver」\n") + path({"scene"})},
        {"a symbol removed, then the sprite added into one it shows", true, true,
         [this] {
             edit("scene");
             remove("btnUp");
             edit("btnOver");
             add("scene");
             edit("scene");
         },
         true, "scene", undoRefused + QStringLiteral("scene」\n") + path({"btnUp", "btnOver"})},
        {"a layer's symbol changed, then the sprite added into the one it showed", true, false,
         [this] {
             edit("scene");
             setLayerSymbol("inner", "btnOver");
             ASSERT_EQ(shown("scene"), QStringLiteral("btnOver"));
             edit("btnUp");
             add("scene");
             edit("scene");
         },
         true, "scene", undoRefused + QStringLiteral("scene」\n") + path({"btnUp"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        window.blUndoRedoSprite = c.perSprite;
        ASSERT_NO_FATAL_FAILURE(open(c.chain));
        c.before();
        ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        ASSERT_EQ(ProjectReferences::Unwritable(window.Project().Content()), QString());
        QAction* step = window.mnuUndoRedo(c.undo ? 0 : 1);
        ASSERT_TRUE(step->isEnabled());
        const QString held = shown(c.timeline);
        const bool modified = window.Project().IsProjectModified();
        step->trigger();
        refused(c.text);
        EXPECT_EQ(shown(c.timeline), held);
        EXPECT_EQ(window.Project().IsProjectModified(), modified);
        EXPECT_TRUE(step->isEnabled());
        // Refused again while the loop stays.
        step->trigger();
        refused(c.text);
        savesAsHeld();
    }
}

// The refused step stays in the history: once the loop is undone elsewhere it is done.
TEST_F(LoopCommandsTest, ARefusedUndoIsDoneOnceTheLoopIsGone) {
    window.blUndoRedoSprite = true;
    ASSERT_NO_FATAL_FAILURE(open(false));
    sceneIntoWhatItShowed();
    undo();
    ASSERT_EQ(prompt.messages.size(), 1u);
    prompt.messages.clear();
    EXPECT_EQ(shown("scene"), QString());
    edit("btnUp");
    undo();
    EXPECT_EQ(shown("btnUp"), QString());
    edit("scene");
    undo();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(shown("scene"), QStringLiteral("btnUp"));
    savesAsHeld();
}

// One history per sprite: scene's history keeps its layer {inner} showing btnUp, btnUp comes to
// show scene, then both are removed from the list. The sprites, held by one another through
// scene's history (and by the main timeline's, which kept {sc}), go with the project when New or
// another project replaces it.
TEST_F(LoopCommandsTest, RemovedSpritesThatHistoriesHoldInARingGoWithTheProject) {
    window.blUndoRedoSprite = true;
    for (const bool byNew : {true, false}) {
        SCOPED_TRACE(byNew ? "new" : "open");
        ASSERT_NO_FATAL_FAILURE(open(false));
        std::weak_ptr<clsSymbolData> scene = symbol("scene");
        std::weak_ptr<clsSymbolData> btnUp = symbol("btnUp");
        edit("scene");
        removeLayer("inner");
        edit("btnUp");
        add("scene");
        ASSERT_EQ(shown("btnUp"), QStringLiteral("scene"));
        edit("");
        remove("btnUp");
        remove("scene");
        ASSERT_EQ(rs::Find(col(), "scene"), nullptr);
        ASSERT_EQ(rs::Find(col(), "btnUp"), nullptr);
        ASSERT_FALSE(scene.expired());
        if (byNew) {
            prompt.QueueAnswer(prompt::Answer::No);
            window.Project().mnuNew();
            prompt.answers.clear();
            prompt.messages.clear();
        } else {
            ASSERT_NO_FATAL_FAILURE(open(true));
        }
        EXPECT_TRUE(scene.expired());
        EXPECT_TRUE(btnUp.expired());
    }
}

// Sprites R and X that nothing of the main timeline shows, opened or imported into another
// project: R's layer {x} showing X is removed (R's history keeps it), X comes to show R, then X
// and R are removed from the list. In either history mode, and whether New or another project
// replaces the project, the two go with it: nothing the project still holds reaches them, but it
// let go of every history it made.
TEST_F(LoopCommandsTest, RemovedSpritesOnlyTheirOwnHistoriesHoldGoWithTheProject) {
    ASSERT_TRUE(folder.isValid());
    const QString path = folder.filePath(QStringLiteral("ring.jxv"));
    const QString other = folder.filePath(QStringLiteral("other.jxv"));
    {
        ProjectContent c;
        const auto r = rs::Sprite(c, "R");
        const auto x = rs::Sprite(c, "X");
        rs::Show(modelproject::LayersOf(r), x, "x");
        rs::Show(modelproject::LayersOf(r), rs::Text(c, "T"), "t");
        ASSERT_TRUE(rs::Write(c, path));
        ProjectContent o;
        rs::Sprite(o, "O");
        ASSERT_TRUE(rs::Write(o, other));
    }
    for (const bool perSprite : {true, false})
        for (const bool imported : {false, true})
            for (const bool byNew : {true, false}) {
                SCOPED_TRACE(std::string(perSprite ? "one history per sprite" : "one history") +
                             (imported ? ", imported" : ", opened") + (byNew ? ", new" : ", open"));
                window.blUndoRedoSprite = perSprite;
                if (window.Project().IsProjectModified())
                    prompt.QueueAnswer(prompt::Answer::No);
                window.Project().OpenProject(StoredPath::FromNative(imported ? other : path));
                if (imported) {
                    ProjectImport::Window importWindow;
                    importWindow.ShowDialog = [](ProjectImport::DialogState& state) {
                        ProjectImport::Choices choices;
                        choices.NoMain = true;
                        ProjectImport::Accept(state, choices);
                    };
                    // はい, should the file's SWF version differ.
                    prompt.QueueAnswer(prompt::Answer::Yes);
                    ProjectImport::mnuJXVImport(window.Project(), importWindow,
                                                StoredPath::FromNative(path));
                    list->RefreshSymbolGrid();
                }
                prompt.answers.clear();
                prompt.messages.clear();
                ASSERT_NE(rs::Find(col(), "R"), nullptr);
                std::weak_ptr<clsSymbolData> r = symbol("R");
                std::weak_ptr<clsSymbolData> x = symbol("X");
                edit("R");
                removeLayer("x");
                edit("X");
                add("R");
                ASSERT_EQ(shown("X"), QStringLiteral("R"));
                edit("");
                remove("X");
                remove("R");
                ASSERT_EQ(rs::Find(col(), "R"), nullptr);
                ASSERT_EQ(rs::Find(col(), "X"), nullptr);
                ASSERT_FALSE(r.expired());
                prompt.QueueAnswer(prompt::Answer::No);
                if (byNew)
                    window.Project().mnuNew();
                else
                    window.Project().OpenProject(StoredPath::FromNative(other));
                prompt.answers.clear();
                prompt.messages.clear();
                EXPECT_TRUE(r.expired());
                EXPECT_TRUE(x.expired());
            }
}

// Every refusal heads the path with the timeline, button or animation where the loop would close
// (a timeline as its caption shows it, a step's by its sprite), names each symbol once and says
// what is not done: a row per command that refuses.
TEST_F(LoopCommandsTest, EachRefusalNamesWhereTheLoopWouldClose) {
    struct Row {
        const char* command;
        bool chain;
        bool perSprite;
        std::function<void()> run;
        std::vector<QString> texts;
    };
    const QString added = QStringLiteral("循環参照になります。\nイベントに追加できません。\n\n「");
    const QString set = QStringLiteral("循環参照になります。\n設定できません。\n\n「");
    const QString undone = QStringLiteral("循環参照になります。\n元に戻せません。\n\n「");
    const QString redone = QStringLiteral("循環参照になります。\nやり直せません。\n\n「");
    const QString imported = QStringLiteral("循環参照になります。\nインポートできません。\n\n「");
    const auto fonts = [] {
        const ShellProjectServices* services = ShellProjectServices::Installed();
        return services ? services->inFontAdmin() : nullptr;
    };
    const Row rows[] = {
        {"list menu", true, false, [this] { edit("btnHit"); add("flip"); },
         {added + QStringLiteral("btnHit (ID：6)」\n") +
          path({"flip", "btnUp", "btnOver", "btnDown"})}},
        {"drop", false, false, [this] { edit("btnOver"); drop("flip"); },
         {added + QStringLiteral("btnOver (ID：3)」\n") + path({"flip"})}},
        {"folder", false, false, [this] { edit("btnOver"); add("FD"); },
         {added + QStringLiteral("btnOver (ID：3)」\n") + path({"btnOver"}),
          added + QStringLiteral("btnOver (ID：3)」\n") + path({"flip"})}},
        {"paste of a sprite", true, false,
         [this] {
             edit("");
             copyLayer("sc");
             edit("btnHit");
             paste();
         },
         {added + QStringLiteral("btnHit (ID：6)」\n") +
          path({"scene", "btnUp", "btnOver", "btnDown"})}},
        {"paste of a button", false, false,
         [this] {
             edit("");
             copyLayer("ボタン");
             edit("btnUp");
             paste();
         },
         {added + QStringLiteral("btnUp (ID：2)」\n") + path({"go"})}},
        {"layer dialog", true, false,
         [this] {
             edit("btnUp");
             setLayerSymbol("over", "flip");
             EXPECT_EQ(shown("btnUp"), QStringLiteral("btnOver"));
         },
         {set + QStringLiteral("btnUp (ID：2)」\n") + path({"flip"})}},
        {"button states", false, false,
         [&, this] {
             edit("scene");
             add("go");
             const Symbol scene = symbol("scene");
             WhenShown<frmPropertyButton>(
                 std::function<void(frmPropertyButton&)>([scene](frmPropertyButton& d) {
                     d.cboDownID->setCurrentIndex(d.cboDownID->findData(scene->Index()));
                     d.cmdOK->click();
                     d.cmdCancel->click();
                 }));
             MakePropertyDialogs(window)->frmPropertyButton(col(), fonts(), {symbol("go"), {}});
             EXPECT_EQ(SymbolReferences::Linked(*symbol("go"), SymbolReferences::Link::Down),
                       nullptr);
         },
         {set + QStringLiteral("go」\n") + path({"scene"})}},
        // A file may hold a sprite that shows an animation among whose pictures it is.
        {"animation pictures", false, false,
         [this] {
             auto& layers = *SymbolReferences::Layers(*symbol("btnOver"));
             loopprojects::Show(layers, symbol("flip"), "flip");
             WhenShown<frmPropertyKoma>(
                 std::function<void(frmPropertyKoma&)>([](frmPropertyKoma& d) {
                     d.cmdOK->click();
                     d.cmdCancel->click();
                 }));
             MakePropertyDialogs(window)->frmPropertyKoma(col(), {symbol("flip"), {}});
             layers.Remove(layers.Count());
         },
         {set + QStringLiteral("flip」\n") + path({"btnOver"})}},
        // The symbols brought in are made to show one another in a ring.
        {"import", false, false,
         [this] {
             const QString file = folder.filePath(QStringLiteral("import.jxv"));
             ASSERT_TRUE(rs::Write(loopprojects::LoopProject(false), file));
             Symbol up;
             ProjectImport::Window import;
             import.ShowDialog = [&up](ProjectImport::DialogState& state) {
                 ProjectImport::Accept(state, ProjectImport::Choices{});
                 up = rs::Find(state.colSymbol, "btnUp");
                 loopprojects::Show(*SymbolReferences::Layers(*up),
                                    rs::Find(state.colSymbol, "go"), "go");
             };
             ProjectImport::mnuJXVImport(window.Project(), import, StoredPath::FromNative(file));
             ASSERT_NE(up, nullptr);
             SymbolReferences::Layers(*up)->Clear();
         },
         {imported + QStringLiteral("btnUp」\n") + path({"go"})}},
        {"undo", false, true, [this] { sceneIntoWhatItShowed(); undo(); },
         {undone + QStringLiteral("scene」\n") + path({"btnUp"})}},
        {"redo", false, false,
         [this] {
             buttonPasteUndoneThenOverState();
             redo();
         },
         {redone + QStringLiteral("scene」\n") + path({"go"})}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.command);
        window.blUndoRedoSprite = r.perSprite;
        ASSERT_NO_FATAL_FAILURE(open(r.chain));
        r.run();
        ASSERT_EQ(prompt.messages.size(), r.texts.size()) << prompt.Texts().join(u'|').toStdString();
        for (std::size_t i = 0; i < r.texts.size(); ++i) {
            EXPECT_EQ(prompt.messages[i].text, r.texts[i]);
            EXPECT_EQ(prompt.messages[i].title, QStringLiteral("循環参照"));
        }
        prompt.messages.clear();
    }
}
