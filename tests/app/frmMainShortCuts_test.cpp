// The main window's short-cut keys over short-cut files of the test's own: captions, hot keys
// while the window is active, their guards, keys left to text boxes, the look-up for floating
// windows, the editor and the mouse wheel.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/vb/cp932.h"
#include "model/timeline/clsLayer.h"
#include "tests/app/TestApp.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/frmShortCutEdit.h"
#include "ui/main/LayerRow.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsSubClass.h"
#include "ui/widgets/mToolTips.h"
#include "ui/widgets/mdlHotKey.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollBar>
#include <QSet>
#include <QSignalBlocker>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace modelproject;

struct Key {
    const char* section;
    bool shift, ctrl, alt;
    std::int32_t vkey;
};

// Written as another program leaves the file: code page 932, CR LF, "-1" for a set flag.
QByteArray shortCutFile(std::initializer_list<Key> keys) {
    QString text;
    for (const Key& k : keys)
        text += QStringLiteral("[%1]\r\nShift=%2\r\nCtrl=%3\r\nAlt=%4\r\nVKey=%5\r\n")
                    .arg(QString::fromUtf8(k.section))
                    .arg(k.shift ? -1 : 0)
                    .arg(k.ctrl ? -1 : 0)
                    .arg(k.alt ? -1 : 0)
                    .arg(k.vkey);
    return vb::cp932::Encode(text);
}

// The keys the tests bind by default.
const std::initializer_list<Key> kDefaults = {
    {"上書き保存(&S)", false, true, false, 83},
    {"名前を付けて保存(&A)", true, true, false, 83},
    {"元に戻す(&U)", false, true, false, 90},
    {"プロジェクトのインポート(&I)", true, true, true, 73},
    {"プロパティ(&P)_S", false, false, false, 113},
    {"ID編集(&I)", false, false, false, 114},
    {"ID編集(&I)_S", false, false, false, 115},
    {"レイヤーに追加(&L)_S", false, true, false, 76},
    {"ファイルを開く(&O)_S", false, true, true, 79},
    {"プロパティ(&P)_L", false, false, true, 80},
    {"切り取り(&T)_L", false, false, true, 88},
    {"貼り付け(&P)_L", false, false, true, 86},
    {"削除(&D)_L", false, false, true, 68},
    {"切り取り(&T)_T", false, true, false, 88},
    {"コピー(&C)_T", false, true, false, 67},
    {"貼り付け(&P)_T", false, true, false, 86},
    {"キーフレーム追加(&A)_T", false, true, false, 65},
    {"右へシフト(&R)_T", false, false, false, 117},
    {"余白を表示する(&B)_C", false, false, false, 118},
    {"トレース(&T)", true, false, false, 65},
};

class frmMainShortCutsTest : public ::testing::Test {
public:
    ~frmMainShortCutsTest() override { dispose(); }
    // Ends the window without its close step, its hot keys and atoms released.
    void dispose() {
        if (window) {
            window->UnregisterAllShortCuts(true);
            // As a closed window is: hidden, its controls without the focus.
            window->hide();
        }
        window.reset();
    }
    void writeDefaults(const QByteArray& bytes) {
        ASSERT_TRUE(QDir().mkpath(folders.program.path() + "/shortcut/default"));
        ASSERT_TRUE(
            WriteFileBytes(folders.program.path() + "/shortcut/default/shortCutKey.ini", bytes));
    }
    // Loads the window over the file and activates it, which binds the tables.
    void start(const QByteArray& defaults = shortCutFile(kDefaults)) {
        writeDefaults(defaults);
        dispose();
        window = std::make_unique<frmMain>();
        window->Load();
        ASSERT_FALSE(window->blLoadFailed);
        window->show();
        activate(window.get());
    }
    static void activate(QWidget* w) {
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QCoreApplication::processEvents();
    }
    QAction* item(const char* name) const { return window->MenuItem(QString::fromLatin1(name)); }
    const ShortCutItem& entry(const char* name) const {
        for (const ShortCutTable& table : window->ShortCutTable)
            for (const ShortCutItem& e : table.Items)
                if (e.CommandName == QLatin1String(name))
                    return e;
        static const ShortCutItem none;
        return none;
    }
    // A text layer with key frames at 1 (4 frames) and 8 above the background, edited.
    void addTextLayer() {
        auto symbol = NewSymbol(SymbolType::Text);
        symbol->ID(1);
        window->Project().colSymbol().Add(symbol);
        symbol->Index(1);
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(symbol);
        AddKey(layer, 1, 4);
        AddKey(layer, 8, 3);
        window->ColEditLayer()->AddBefore(layer, 1);
        std::int32_t row = 1;
        std::int32_t key = 0;
        window->SetLayers(-1, row, key);
    }
    // Presses the key on the focused control and lets the hot key arrive.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        QTest::keyClick(focused, key, modifiers);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    QApplication& app = TestApp();
    OwnFolders folders;
    ScriptedPrompt prompt;
    std::unique_ptr<frmMain> window;
};

TEST_F(frmMainShortCutsTest, CaptionsShowTheKeysAfterATab) {
    start();
    EXPECT_EQ(item("mnuSave")->text(), "上書き保存(&S)\tCtrl+S");
    // Ctrl, Shift, Alt in this order.
    EXPECT_EQ(item("mnuSaveNew")->text(), "名前を付けて保存(&A)\tCtrl+Shift+S");
    EXPECT_EQ(item("mnuJXVImport")->text(), "プロジェクトのインポート(&I)\tCtrl+Shift+Alt+I");
    // Equal captions of two tables read their own sections; the layer menu shows its own letter
    // for the item, whose section keeps the caption's.
    EXPECT_EQ(item("mnuLayerProperty")->text(), "プロパティ(&R)\tAlt+P");
    EXPECT_EQ(item("mnuSymbolProperty")->text(), "プロパティ(&P)\tF2");
    // Only the symbol list's section of "ID編集(&I)" counts for it.
    EXPECT_EQ(item("mnuSymbolIDEdit")->text(), "ID編集(&I)\tF4");
    EXPECT_EQ(item("mnuNew")->text(), "新規作成(&N)");
    EXPECT_TRUE(window->blShortCutBound);
    EXPECT_TRUE(window->blHotKeyRegistered);
    const ShortCutItem& save = entry("mnuSave");
    EXPECT_NE(save.HotKeyId, 0);
    EXPECT_EQ(save.CommandId, save.HotKeyId);
    EXPECT_EQ(mdlHotKey::AtomReferences(save.HotKeyId), 1);
    // Array items are named with their index.
    EXPECT_NE(entry("mnuUndoRedo0").CommandId, 0);
}

// The default copy shipped beside the program: each of its sections names a command, and no two
// commands share a combination, so every one is registered.
TEST_F(frmMainShortCutsTest, TheShippedDefaultsBindWithoutAClash) {
    const QByteArray shipped =
        ReadFileBytes(QStringLiteral(QUILLO_BUILD_DIR "/bin/shortcut/default/shortCutKey.ini"));
    ASSERT_FALSE(shipped.isEmpty());
    start(shipped);
    EXPECT_EQ(item("mnuSave")->text(), "上書き保存(&S)\tCtrl+S");
    EXPECT_EQ(item("mnuPreView")->text(), "プレビュー(&P)\tF12");
    EXPECT_EQ(item("mnuCopyKeyFrames")->text(), "コピー(&C)\tCtrl+C");
    int keys = 0;
    QSet<std::int32_t> combinations;
    for (const ShortCutTable& table : window->ShortCutTable)
        for (const ShortCutItem& e : table.Items) {
            if (e.VKey == 0)
                continue;
            ++keys;
            const std::uint32_t modifiers = (e.Shift ? modSubClass::MOD_SHIFT : 0) |
                                            (e.Ctrl ? modSubClass::MOD_CONTROL : 0) |
                                            (e.Alt ? modSubClass::MOD_ALT : 0);
            combinations.insert(std::int32_t(modifiers << 16) | e.VKey);
            // Taken: the window holds it.
            EXPECT_FALSE(
                modSubClass::RegisterHotKey(window.get(), 1, modifiers, std::uint32_t(e.VKey)))
                << e.CommandName.toStdString();
        }
    EXPECT_EQ(keys, shipped.count("\r\n[") + 1);
    EXPECT_EQ(combinations.size(), keys);
}

TEST_F(frmMainShortCutsTest, WithoutAnyFileNoCommandHasAKey) {
    start(QByteArray());
    ASSERT_TRUE(QFile::remove(folders.program.path() + "/shortcut/default/shortCutKey.ini"));
    window->blShortCutBound = false;
    window->BindAllShortCuts();
    for (const ShortCutTable& table : window->ShortCutTable)
        for (const ShortCutItem& e : table.Items) {
            EXPECT_EQ(e.VKey, 0) << e.CommandName.toStdString();
            EXPECT_EQ(e.CommandId, 0);
            EXPECT_FALSE(e.Menu->text().contains(u'\t')) << e.CommandName.toStdString();
        }
}

// The access letter of a menu caption, upper case; null without one ("&&" is a plain "&").
QChar accessLetter(const QString& caption) {
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toUpper();
        ++i;
    }
    return {};
}

// The menu bar, each of its menus and each context menu of the window: no two items of one menu
// share an access letter, so a letter chooses its item at once.
TEST_F(frmMainShortCutsTest, NoTwoItemsOfAMenuShareALetter) {
    start(ReadFileBytes(QStringLiteral(QUILLO_BUILD_DIR "/bin/shortcut/default/shortCutKey.ini")));
    std::vector<std::pair<QString, QList<QAction*>>> menus = {
        {QStringLiteral("menu bar"), window->menuBar()->actions()}};
    QSet<QString> names;
    for (const QMenu* menu : window->findChildren<QMenu*>()) {
        const QString name = menu->objectName().isEmpty() ? menu->title() : menu->objectName();
        names.insert(name);
        menus.emplace_back(name, menu->actions());
    }
    for (const char* name : {"ファイル(&F)", "編集(&E)", "ツール(&T)", "ウィンドウ(&W)",
                             "ヘルプ(&H)", "最近使用したファイル(&R)", "mnuSymbol", "mnuDataTbl",
                             "mnuTimeLine", "mnuTimeLine2", "mnuCanvasContect"})
        EXPECT_TRUE(names.contains(QString::fromUtf8(name))) << name;
    for (const auto& [name, actions] : menus) {
        QHash<QChar, QString> taken;
        for (const QAction* action : actions) {
            const QChar letter = accessLetter(action->text());
            if (action->isSeparator() || letter.isNull())
                continue;
            EXPECT_FALSE(taken.contains(letter))
                << name.toStdString() << ": " << action->text().toStdString() << " / "
                << taken.value(letter).toStdString();
            taken.insert(letter, action->text());
        }
    }
}

// A letter typed in the open timeline menu runs its item at once; the short-cut keys stay.
TEST_F(frmMainShortCutsTest, ALetterTypedInAnOpenMenuRunsItsItem) {
    start();
    addTextLayer();
    window->Timeline().Editor().EnableTimeLineMenu();
    QMenu* menu = window->PopupMenu(QStringLiteral("mnuTimeLine"));
    ASSERT_NE(menu, nullptr);
    for (const auto& [key, command] : {std::pair{Qt::Key_R, "mnuShiftRight"},
                                       {Qt::Key_L, "mnuShiftLeft"},
                                       {Qt::Key_G, "mnuShiftRightAll"},
                                       {Qt::Key_H, "mnuShiftLeftAll"}}) {
        QSignalSpy ran(item(command), &QAction::triggered);
        menu->popup(window->mapToGlobal(QPoint(200, 200)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, key);
        QCoreApplication::processEvents();
        EXPECT_EQ(ran.size(), 1) << command;
        EXPECT_FALSE(menu->isVisible()) << command;
        menu->hide();
    }
    EXPECT_EQ(item("mnuCopyKeyFrames")->text(), "コピー(&C)\tCtrl+C");
}

// An open context menu takes the keys first: Ctrl+Z typed while the layer or timeline menu is up
// does not undo behind it. Closed, the menu leaves the key to the window again.
TEST_F(frmMainShortCutsTest, AnOpenMenuTakesTheKeysBeforeTheShortCuts) {
    start();
    addTextLayer();
    window->mnuUndoRedo(0)->setEnabled(true);
    QSignalSpy undone(window->mnuUndoRedo(0), &QAction::triggered);
    window->Timeline().Editor().picTimeLine().setFocus();
    for (const char* name : {"mnuDataTbl", "mnuTimeLine"}) {
        QMenu* menu = window->PopupMenu(QString::fromLatin1(name));
        ASSERT_NE(menu, nullptr);
        menu->popup(window->mapToGlobal(QPoint(200, 200)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::keyClick(menu, Qt::Key_Z, Qt::ControlModifier);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        EXPECT_EQ(undone.size(), 0) << name;
        EXPECT_TRUE(menu->isVisible()) << name;
        QTest::keyClick(menu, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_FALSE(menu->isVisible()) << name;
    }
    window->Timeline().Editor().picTimeLine().setFocus();
    press(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(undone.size(), 1);
}

// Each case sets the window up, runs the command's hot key and says whether the command ran.
TEST_F(frmMainShortCutsTest, HotKeysRunTheirCommandsWhereTheirGuardsHold) {
    start();
    struct Case {
        const char* command;
        std::function<void(frmMainShortCutsTest&)> setUp;
        bool runs;
    };
    const auto none = [](frmMainShortCutsTest&) {};
    const auto textLayer = [](frmMainShortCutsTest& t) { t.addTextLayer(); };
    const Case cases[] = {
        // The background layer alone: no key-frame or layer command.
        {"mnuCopyKeyFrames", none, false},
        {"mnuRemoveLayer", none, false},
        {"mnuLayerProperty", none, false},
        {"mnuCutLayer", none, false},
        {"mnuShiftRight", none, false},
        {"mnuPasteLayer", none, false},
        {"mnuPasteKeyFrames", none, false},
        // An empty symbol list, no symbol list panel.
        {"mnuSymbolProperty", none, false},
        {"mnuAddToEvents", none, false},
        {"mnuSymbolFileOpen", none, false},
        {"mnuUndoRedo0",
         [](frmMainShortCutsTest& t) { t.window->mnuUndoRedo(0)->setEnabled(false); }, false},
        {"mnuUndoRedo0",
         [](frmMainShortCutsTest& t) { t.window->mnuUndoRedo(0)->setEnabled(true); }, true},
        {"mnuCopyKeyFrames", textLayer, true},
        {"mnuCutLayer", textLayer, true},
        {"mnuShiftRight", textLayer, true},
        {"mnuSymbolProperty", textLayer, true},
        // A key frame starts at the cursor frame 1; none at 5.
        {"mnuAddKeyFrame", textLayer, false},
        {"mnuAddKeyFrame",
         [](frmMainShortCutsTest& t) {
             t.addTextLayer();
             t.window->SetSelFrame(0, 5);
             t.window->SetSelFrame(1, 5);
         },
         true},
        {"mnuCanvasBlank", none, true},
    };
    for (const Case& c : cases) {
        start();
        c.setUp(*this);
        QAction* menu = item(c.command);
        QSignalSpy ran(menu, &QAction::triggered);
        const ShortCutItem& e = entry(c.command);
        ASSERT_NE(e.CommandId, 0) << c.command;
        modSubClass::SendMessage(window.get(), modSubClass::WM_HOTKEY, e.CommandId, 0);
        EXPECT_EQ(ran.size(), c.runs ? 1 : 0) << c.command;
    }
}

TEST_F(frmMainShortCutsTest, PressedKeysRunCommandsFromAnyControlOfTheWindow) {
    start();
    addTextLayer();
    QSignalSpy copied(item("mnuCopyKeyFrames"), &QAction::triggered);
    window->Timeline().Editor().picTimeLine().setFocus();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(copied.size(), 1);
    EXPECT_EQ(window->Timeline().Editor().nKeyFrameClipFrames(), 1);
}

TEST_F(frmMainShortCutsTest, TextBoxesKeepTheirEditingKeys) {
    start();
    addTextLayer();
    window->SetSelFrame(0, 5);
    window->SetSelFrame(1, 5);
    auto* box = window->findChild<QLineEdit*>(QStringLiteral("txtSFrame"));
    ASSERT_NE(box, nullptr);
    box->setEnabled(true);
    box->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), box);
    box->setText(QStringLiteral("12"));
    box->selectAll();
    QSignalSpy copied(item("mnuCopyKeyFrames"), &QAction::triggered);
    QSignalSpy pasted(item("mnuPasteKeyFrames"), &QAction::triggered);
    QSignalSpy added(item("mnuAddKeyFrame"), &QAction::triggered);
    // Ctrl+C and Ctrl+V are the box's: its text is copied and pasted, no key frame is.
    QGuiApplication::clipboard()->clear();
    press(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "12");
    box->setText(QStringLiteral("3"));
    box->selectAll();
    // The hot key is registered again after each key passed on.
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(box->text(), "12");
    EXPECT_EQ(copied.size(), 0);
    EXPECT_EQ(pasted.size(), 0);
    // Ctrl+A is not a key of the box: its command runs.
    press(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(added.size(), 1);
}

TEST_F(frmMainShortCutsTest, ADockedRichTextBoxKeepsItsKeysAndSkipsPaneCommands) {
    start();
    addTextLayer();
    auto* dock = window->findChild<QWidget*>(QStringLiteral("picFraScriptEditor"));
    ASSERT_NE(dock, nullptr);
    dock->show();
    auto* rtxtScript = new QTextEdit(dock);
    rtxtScript->setGeometry(0, 0, 200, 100);
    rtxtScript->show();
    rtxtScript->setPlainText(QStringLiteral("trace(1);"));
    rtxtScript->setFocus();
    QSignalSpy copied(item("mnuCopyKeyFrames"), &QAction::triggered);
    QSignalSpy added(item("mnuAddKeyFrame"), &QAction::triggered);
    QSignalSpy saved(item("mnuSaveNew"), &QAction::triggered);
    QSignalSpy layer(item("mnuLayerProperty"), &QAction::triggered);
    QSignalSpy symbol(item("mnuSymbolProperty"), &QAction::triggered);
    QSignalSpy blank(item("mnuCanvasBlank"), &QAction::triggered);
    // Ctrl+A selects the script, Ctrl+X cuts it; neither key frame command runs.
    press(Qt::Key_A, Qt::ControlModifier);
    press(Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(rtxtScript->toPlainText(), QString());
    press(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(rtxtScript->toPlainText(), "trace(1);");
    EXPECT_EQ(added.size(), 0);
    EXPECT_EQ(copied.size(), 0);
    // Every Shift combination is the editor's; Ctrl+Shift+S is not one.
    QSignalSpy trace(item("mnuTraceShow"), &QAction::triggered);
    press(Qt::Key_A, Qt::ShiftModifier);
    EXPECT_EQ(rtxtScript->toPlainText(), "trace(1);A");
    EXPECT_EQ(trace.size(), 0);
    press(Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(saved.size(), 1);
    // The panes' commands do not run from the editor; the symbol list's do.
    press(Qt::Key_P, Qt::AltModifier);
    press(Qt::Key_F7, Qt::NoModifier);
    EXPECT_EQ(layer.size(), 0);
    EXPECT_EQ(blank.size(), 0);
    press(Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(symbol.size(), 1);
}

TEST_F(frmMainShortCutsTest, DeactivationUnregistersAndActivationRegistersAgain) {
    start();
    const std::int32_t id = entry("mnuSave").CommandId;
    QWidget other;
    other.show();
    activate(&other);
    EXPECT_FALSE(window->blHotKeyRegistered);
    EXPECT_EQ(entry("mnuSave").HotKeyId, 0);
    EXPECT_EQ(entry("mnuSave").CommandId, id);
    EXPECT_EQ(mdlHotKey::AtomReferences(id), 0);
    // Captions stay; the file is not read again.
    writeDefaults(shortCutFile({}));
    activate(window.get());
    EXPECT_TRUE(window->blHotKeyRegistered);
    EXPECT_EQ(entry("mnuSave").HotKeyId, id);
    EXPECT_EQ(mdlHotKey::AtomReferences(id), 1);
    EXPECT_EQ(item("mnuSave")->text(), "上書き保存(&S)\tCtrl+S");
    // The close releases everything.
    window->close();
    EXPECT_EQ(mdlHotKey::AtomReferences(id), 0);
    EXPECT_EQ(entry("mnuSave").Menu, nullptr);
}

// While another window of the program is active, the keys it passes on are looked up in every
// table but the layer list's and the timeline's.
TEST_F(frmMainShortCutsTest, KeyDownOfAFloatingWindowLooksUpItsTables) {
    start();
    addTextLayer();
    QWidget floating;
    floating.show();
    activate(&floating);
    struct Case {
        const char* command;
        std::int16_t key;
        std::int16_t shift;
        bool runs;
    };
    const Case cases[] = {
        {"mnuSaveNew", 83, 3, true},
        {"mnuSymbolProperty", 113, 0, true},
        {"mnuCanvasBlank", 118, 0, true},
        {"mnuLayerProperty", 80, 4, false},
        {"mnuCopyKeyFrames", 67, 2, false},
        // The shift mask must be exact.
        {"mnuSaveNew", 83, 7, false},
    };
    for (const Case& c : cases) {
        QSignalSpy ran(item(c.command), &QAction::triggered);
        std::int16_t key = c.key;
        std::int16_t shift = c.shift;
        window->Form_KeyDown(key, shift);
        EXPECT_EQ(ran.size(), c.runs ? 1 : 0) << c.command << " " << c.shift;
        EXPECT_EQ(key, c.key);
    }
    EXPECT_EQ(window->FindShortCutCommand(window->ShortCutTable[6], 80, 4),
              entry("mnuLayerProperty").CommandId);
    EXPECT_EQ(window->FindShortCutCommand(window->ShortCutTable[6], 80, 0), 0);
    // With the main window active its hot keys answer instead.
    activate(window.get());
    QSignalSpy ran(item("mnuSymbolProperty"), &QAction::triggered);
    std::int16_t key = 113;
    std::int16_t shift = 0;
    window->Form_KeyDown(key, shift);
    EXPECT_EQ(ran.size(), 0);
}

// The editor removes the key of 上書き保存 and gives one to 新規作成; the next activation binds
// the tables from the user's copy it wrote. Then Cancel leaves the file's keys in effect.
TEST_F(frmMainShortCutsTest, TheEditorsKeysTakeEffectAtTheNextActivation) {
    start();
    bool checked = false;
    const auto edit = [&](const std::function<void(frmShortCutEdit&)>& steps) {
        QTimer::singleShot(0, [&] {
            auto* editor = dynamic_cast<frmShortCutEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(editor, nullptr);
            QCoreApplication::processEvents();
            EXPECT_FALSE(window->blHotKeyEnable);
            EXPECT_FALSE(window->blHotKeyRegistered);
            EXPECT_FALSE(window->blShortCutBound);
            EXPECT_TRUE(window->blShowModal);
            steps(*editor);
            checked = true;
        });
        window->mnuEditShortCut_Click();
        ASSERT_TRUE(checked);
        checked = false;
        EXPECT_FALSE(window->blShowModal);
        EXPECT_TRUE(window->blHotKeyEnable);
    };
    edit([](frmShortCutEdit& editor) {
        editor.cboCategory->setCurrentIndex(0);
        editor.lstCommand->setCurrentRow(2);
        editor.cmdReset->click();
        editor.lstCommand->setCurrentRow(0);
        QTest::keyPress(editor.picNewShortCut, Qt::Key_N, Qt::ControlModifier);
        editor.cmdSet->click();
        editor.cmdOK->click();
    });
    activate(window.get());
    EXPECT_TRUE(window->blShortCutBound);
    EXPECT_EQ(item("mnuSave")->text(), "上書き保存(&S)");
    EXPECT_EQ(item("mnuNew")->text(), "新規作成(&N)\tCtrl+N");
    EXPECT_EQ(mdlShortCutMenu::ShortCutIniPath(), mdlShortCutMenu::UserShortCutPath());

    edit([](frmShortCutEdit& editor) {
        editor.lstCommand->setCurrentRow(0);
        editor.cmdReset->click();
        editor.cmdCancel->click();
    });
    activate(window.get());
    EXPECT_EQ(item("mnuNew")->text(), "新規作成(&N)\tCtrl+N");
    EXPECT_EQ(entry("mnuNew").VKey, 78);

    // Deleting the user's copy brings the defaults back at the next binding.
    ASSERT_TRUE(QFile::remove(mdlShortCutMenu::UserShortCutPath()));
    window->blShortCutBound = false;
    QWidget other;
    other.show();
    activate(&other);
    activate(window.get());
    EXPECT_EQ(item("mnuSave")->text(), "上書き保存(&S)\tCtrl+S");
    EXPECT_EQ(item("mnuNew")->text(), "新規作成(&N)");
}

// A hand-edited file giving one combination to two commands: both captions show it, the first
// registration holds it.
TEST_F(frmMainShortCutsTest, ACombinationGivenTwiceStaysWithTheFirstCommand) {
    start(shortCutFile(
        {{"ヘルプ(&H)", false, true, false, 72}, {"ID編集(&I)_S", false, true, false, 72}}));
    EXPECT_EQ(item("mnuHelpShow")->text(), "ヘルプ(&H)\tCtrl+H");
    EXPECT_EQ(item("mnuSymbolIDEdit")->text(), "ID編集(&I)\tCtrl+H");
    QSignalSpy help(item("mnuHelpShow"), &QAction::triggered);
    QSignalSpy edit(item("mnuSymbolIDEdit"), &QAction::triggered);
    window->Timeline().Editor().picTimeLine().setFocus();
    press(Qt::Key_H, Qt::ControlModifier);
    EXPECT_EQ(help.size(), 1);
    EXPECT_EQ(edit.size(), 0);
}

// The mouse resting on any frame of a key frame in the timeline shows that key frame's tip;
// between key frames no tip shows.
TEST_F(frmMainShortCutsTest, TheMouseRestingOnAKeyFrameShowsItsTip) {
    start();
    addTextLayer();
    TimelineEditor& editor = window->Timeline().Editor();
    PictureBox& surface = editor.picTimeLine();
    const clsLayer& layer = *window->ColEditLayer()->Item(1);
    ASSERT_GT(layer.Bottom(), layer.Top());
    const int scale = editor.LineScale();
    const struct {
        int frame;
        const char* tip; // a part of the tip; none for no tip
    } cases[] = {{8, " [8(3)]"}, {10, " [8(3)]"}, {3, " [1(4)]"}, {6, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        // Half a row down into the layer's row, in the middle of the frame.
        const QPoint at((c.frame - 1) * scale + scale / 2, (layer.Top() + layer.Bottom()) / 2);
        QTest::mouseMove(&surface, at + QPoint(0, 3 * LayerRow::RowHeight));
        QTest::mouseMove(&surface, at);
        // The help event Qt sends once the mouse has rested there.
        QHelpEvent rest(QEvent::ToolTip, at, surface.mapToGlobal(at));
        QApplication::sendEvent(&surface, &rest);
        if (!c.tip) {
            EXPECT_EQ(window->hToolTip()->Tip(), nullptr);
            continue;
        }
        ASSERT_NE(window->hToolTip()->Tip(), nullptr);
        EXPECT_TRUE(window->hToolTip()->Tip()->isVisible());
        EXPECT_TRUE(window->hToolTip()->Tip()->text().contains(QString::fromUtf8(c.tip)))
            << window->hToolTip()->Tip()->text().toStdString();
        window->hToolTip()->Pop();
    }
}

// A tip shown over a control of the window is kept up until it pops.
TEST_F(frmMainShortCutsTest, TheShownTipIsKeptUntilItPops) {
    start();
    auto* tool = window->findChild<QWidget*>(QStringLiteral("picCmdNew"));
    ASSERT_NE(tool, nullptr);
    QHelpEvent hover(QEvent::ToolTip, QPoint(1, 1), tool->mapToGlobal(QPoint(1, 1)));
    QApplication::sendEvent(tool, &hover);
    ASSERT_NE(window->hToolTip()->Tip(), nullptr);
    EXPECT_EQ(window->hShownTip(), tool);
    EXPECT_TRUE(window->tmrToolTip().isActive());
    window->hToolTip()->Pop();
    EXPECT_EQ(window->hShownTip(), nullptr);
    EXPECT_FALSE(window->tmrToolTip().isActive());
}

// The wheel over the canvas steps the zoom list, over the layer table or the timeline the layer
// rows; small steps add up to notches, and a turn past the range changes nothing.
TEST_F(frmMainShortCutsTest, TheWheelStepsWhatLiesUnderThePointer) {
    start();
    auto* scale = window->findChild<QComboBox*>(QStringLiteral("cboCanvasScale"));
    auto* canvas = window->findChild<QWidget*>(QStringLiteral("picCanvas"));
    auto* symbolPane = window->findChild<QWidget*>(QStringLiteral("picSymbol"));
    ASSERT_TRUE(scale && canvas && symbolPane);
    // The canvas's zoom items; the cases run at the last five of them.
    ASSERT_GE(scale->count(), 5);
    const int shift = scale->count() - 5;
    scale->setCurrentIndex(shift + 2);
    const auto wheel = [&](QWidget* over, int delta, int flags = 0) {
        const QPoint g = over->mapToGlobal(over->rect().center());
        const std::intptr_t wParam =
            std::intptr_t(std::uint16_t(std::int16_t(delta))) << 16 | flags;
        const std::intptr_t lParam =
            std::intptr_t(std::uint16_t(g.x())) | std::intptr_t(std::uint16_t(g.y())) << 16;
        modSubClass::SendMessage(window.get(), modSubClass::WM_MOUSEWHEEL, wParam, lParam);
    };
    struct Case {
        const char* name;
        int delta;
        int index; // after
    };
    const Case cases[] = {
        {"a notch away zooms out", 120, 1},
        {"a notch back zooms in", -120, 2},
        {"two notches at once", -240, 4},
        {"past the end: nothing", -120, 4},
        {"touchpad steps add up", 40, 4},
        {"", 40, 4},
        {"", 40, 3},
        {"a part notch the other way starts afresh", 60, 3},
        {"", -100, 3},
        {"", -20, 4},
        {"notches past the first item: nothing", 1200, 4},
    };
    for (const Case& c : cases) {
        wheel(canvas, c.delta);
        EXPECT_EQ(scale->currentIndex(), shift + c.index) << c.name;
        // The canvas is drawn at the zoom of the item.
        EXPECT_EQ(window->Canvas().Zoom(), float(scale->currentData().toInt()) / 100) << c.name;
        EXPECT_EQ(window->Canvas().inEditBounds().Left(), window->Canvas().StageCorner().x())
            << c.name;
    }
    // Another pane under the pointer: nothing.
    wheel(symbolPane, 120);
    EXPECT_EQ(scale->currentIndex(), shift + 4);
    // A wheel event that the panes under the pointer leave to the window.
    const QPointF centre = canvas->mapToGlobal(QPointF(canvas->rect().center()));
    QWheelEvent turn(window->mapFromGlobal(centre), centre, QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(window.get(), &turn);
    EXPECT_EQ(scale->currentIndex(), shift + 3);

    // The layer rows, with a modifier or a button held too.
    for (int i = 0; i < 6; ++i)
        addTextLayer();
    auto* rows = window->findChild<QScrollBar*>(QStringLiteral("vscDataTbl"));
    auto* timeline = window->findChild<QWidget*>(QStringLiteral("picTimeLine"));
    auto* table = window->findChild<QWidget*>(QStringLiteral("picDataTbl"));
    ASSERT_TRUE(rows && timeline && table);
    struct Turn {
        QWidget* over;
        int from;
        int delta;
        int flags; // MK_ flags in the low word
        int to;
    };
    const Turn turns[] = {
        {timeline, 5, -120, 0x0008, 6}, // Ctrl held
        {table, 5, -120, 0x0001, 6},    // left button held
        {timeline, 3, 120, 0, 2},
        {table, 2, 360, 0, 2}, // below the first row: nothing
    };
    for (const Turn& t : turns) {
        {
            const QSignalBlocker quiet(rows);
            rows->setRange(1, 30);
            rows->setValue(t.from);
        }
        wheel(t.over, t.delta, t.flags);
        EXPECT_EQ(rows->value(), t.to) << t.from << " " << t.delta;
    }
}

} // namespace
