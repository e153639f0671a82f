// The loaded main window around the commands that replace or close the project: what it asks,
// what it keeps, and how it names the project's file.
#include "app/MainTimeline.h"
#include "app/StatusBoxTarget.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/vb/cp932.h"
#include "import/sound/SoundInfo.h"
#include "model/project/ProjectServices.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/ModalMenu.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/ShippedShortCuts.h"
#include "tests/app/TestApp.h"
#include "tests/support/FileBytes.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/SoundFixtures.h"
#include "ui/dialogs/frmOption.h"
#include "ui/dialogs/frmTrace.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsCmdPictureBox.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

const QString kModified = QStringLiteral("プロジェクトは変更されています。\n上書き保存しますか？");

class frmMainProjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(user.isValid());
        ASSERT_TRUE(dir.isValid());
        mdlMain::SetUserFileFolder(user.path());
        InstallServicesOnce();
    }
    void TearDown() override {
        mdlMain::SetUserFileFolder(QString());
        mdlMain::SetProgramFolder(QString());
    }
    // The short-cut keys the program ships with (F6 adds a key frame, Ctrl+S saves).
    void shippedShortCuts() { InstallShippedShortCuts(program); }
    void activate() {
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        QCoreApplication::processEvents();
    }
    // Presses the key on the control and lets the hot key arrive.
    void press(QWidget& control, Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        control.setFocus();
        QTest::keyClick(&control, key, modifiers);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

    void writeIni(const QByteArray& text) {
        QFile file(QDir(user.path()).filePath(QStringLiteral("app.ini")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    void load() {
        window.Load();
        ASSERT_FALSE(window.blLoadFailed);
        window.show();
    }
    // A copy of a project of tests/fixtures/projects in the test's folder (native path).
    QString fixture(const char* name) { return CopyProjectFixture(dir, name); }
    void open(const QString& nativePath) {
        window.Project().OpenProject(StoredPath::FromNative(nativePath));
        ASSERT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(nativePath))
            << prompt.Texts().join(u'|').toStdString();
    }
    // The list position of the first sprite.
    std::int32_t firstSprite() {
        const auto& symbols = window.Project().colSymbol();
        for (std::int32_t i = 1; i <= symbols.Count(); ++i)
            if (symbols.Item(i)->eType() == SymbolType::Sprite)
                return i;
        return 0;
    }
    TimelineEditor& editor() { return window.Timeline().Editor(); }

    QApplication& app = TestApp();
    QTemporaryDir user;
    QTemporaryDir program;
    QTemporaryDir dir;
    ScriptedPrompt prompt;
    frmMain window;
};

// The row of the edited timeline whose last key frame is held; 0 for none.
std::int32_t heldRow(const clsProject::LayerCollection& layers) {
    for (std::int32_t i = 1; i <= layers.Count(); ++i)
        if (const auto last = layers.Item(i)->EndObject(); last && last->blFixed())
            return i;
    return 0;
}

void moveMouse(PictureBox& box, QPoint pos) {
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), QPointF(box.mapToGlobal(pos)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &event);
}

// The window runs in the undo mode it read at load. An edit kept in a sprite's own history is
// still asked about at close after the option was set back to one history for all, and the
// project read again still gives every sprite its own history.
TEST_F(frmMainProjectsTest, SpriteEditsCountInTheModeTheWindowRunsIn) {
    writeIni("[Setting]\r\nUndoRedoType=Sprite\r\n");
    load();
    ASSERT_TRUE(window.blUndoRedoSprite);
    const QString path = fixture("sprites_buttons_0_5_24.jxv");
    open(path);
    const std::int32_t sprite = firstSprite();
    ASSERT_NE(sprite, 0);
    window.ChangeSprite(sprite);
    ASSERT_EQ(window.Edit()->nEditSprite, sprite);
    ASSERT_NE(window.EditLayer(), nullptr);
    const std::int32_t keys = window.EditLayer()->ObjectCount();
    window.SetSelFrame(0, 40);
    window.SetSelFrame(1, 40);
    editor().mnuAddKeyFrame_Click();
    ASSERT_EQ(window.EditLayer()->ObjectCount(), keys + 1);
    window.ChangeSprite(-1);
    EXPECT_FALSE(window.Project().inMainUndoRedo()->Modified()) << "the sprite's own step";

    ChooseModal<frmOption>(window, "mnuOption", [](frmOption& d) {
        d.optUndoRedoType[0]->setChecked(true); // 全体
        QTest::mouseClick(d.cmdOK, Qt::LeftButton);
    });
    ASSERT_EQ(mdlMain::GetUndoRedoType(), 0);
    EXPECT_TRUE(window.blUndoRedoSprite) << "applies from the next start";

    prompt.QueueAnswer(prompt::Answer::Cancel);
    EXPECT_FALSE(window.close());
    EXPECT_EQ(prompt.Texts(), QStringList{kModified});

    // A save counts the sprite's history as saved too.
    window.Project().mnuSave();
    EXPECT_FALSE(window.Project().IsProjectModified());
    prompt.messages.clear();
    open(path);
    const auto reopened = window.Project().colSymbol().Item(sprite);
    EXPECT_NE(SymbolReferences::History(*reopened), nullptr);
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// Copied layers show the symbols of the project they were copied from: once another project
// replaces it, nothing is pasted, and the saved file opens again.
TEST_F(frmMainProjectsTest, LayersCopiedFromAReplacedProjectAreNotPasted) {
    load();
    const QString first = fixture("sprites_buttons_0_5_24.jxv");
    const QString other = fixture("v0_6_4.jxv");
    struct Case {
        const char* name;
        std::function<void()> replace;
    };
    const Case cases[] = {
        {"new", [&] { window.MenuItem(QStringLiteral("mnuNew"))->trigger(); }},
        {"open", [&] { open(other); }},
        {"open a recent file",
         [&] {
             window.Project().AddRecentFile(StoredPath::FromNative(other));
             window.Project().OpenRecentFile(0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        prompt.messages.clear();
        open(first);
        editor().SelectLayers(1, 0, 2);
        editor().mnuCopyLayer_Click();
        ASSERT_EQ(editor().colLayerClip().Count(), 2);
        c.replace();
        ASSERT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();

        const std::int32_t layers = window.ColEditLayer()->Count();
        editor().SelectLayers(1, 0, 1);
        editor().EnableDataTblMenu();
        QAction* paste = editor().dataTblItem("mnuPasteLayer");
        ASSERT_NE(paste, nullptr);
        EXPECT_FALSE(paste->isEnabled());
        if (paste->isEnabled())
            paste->trigger();
        EXPECT_EQ(window.ColEditLayer()->Count(), layers);

        const QString saved = dir.filePath(QStringLiteral("saved.jxv"));
        QFile::remove(saved);
        prompt.QueueFiles({saved});
        window.Project().mnuSaveNew();
        ASSERT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(saved));
        window.MenuItem(QStringLiteral("mnuNew"))->trigger();
        open(saved);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    }
}

// The symbol list of a project opened or begun anew has the selection a list has when the window
// shows it for the first time, never the rows selected in the project before.
TEST_F(frmMainProjectsTest, OpenAndNewStartTheSymbolListsSelectionAfresh) {
    load();
    const QString path = fixture("sprites_buttons_0_5_24.jxv");
    const QString copy = dir.filePath(QStringLiteral("copy.jxv"));
    ASSERT_TRUE(QFile::copy(path, copy));
    clsFlexGrid& grid = *window.m_fgrdSymbol();
    // The first list this window shows.
    open(path);
    ASSERT_GE(grid.Rows(), 3);
    const std::int32_t firstRow = grid.Row();
    const std::int32_t firstRowSel = grid.RowSel();
    struct Case {
        const char* name;
        std::function<void()> replace;
        std::int32_t row, rowSel;
    };
    const Case cases[] = {
        {"ファイル → 開く",
         [&] {
             prompt.QueueFiles({copy});
             window.MenuItem(QStringLiteral("mnuOpen"))->trigger();
             ASSERT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(copy));
         },
         firstRow, firstRowSel},
        {"ファイル → 新規作成", [&] { window.MenuItem(QStringLiteral("mnuNew"))->trigger(); }, 0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        open(path);
        // The user selects the last rows.
        grid.Row(grid.Rows() - 2);
        grid.RowSel(grid.Rows() - 1);
        ASSERT_NE(grid.Row(), c.row);
        c.replace();
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        EXPECT_EQ(grid.Row(), c.row);
        EXPECT_EQ(grid.RowSel(), c.rowSel);
    }
}

// Key frames carry no symbol: copied in one project they paste into a layer of the same kind
// in another, and that file opens again.
TEST_F(frmMainProjectsTest, KeyFramesCopiedFromAReplacedProjectPasteIntoTheNextOne) {
    load();
    open(fixture("sprites_buttons_0_5_24.jxv"));
    editor().SelectLayers(1, 0, 1);
    window.SetSelFrame(0, 1);
    window.SetSelFrame(1, 4);
    editor().mnuCopyKeyFrames_Click();
    ASSERT_NE(editor().colKeyFrameClip(), nullptr);
    // Another copy of the same project, whose first layer is of the same kind.
    const QString second = dir.filePath(QStringLiteral("second.jxv"));
    ASSERT_TRUE(QFile::copy(dir.filePath(QStringLiteral("sprites_buttons_0_5_24.jxv")), second));
    open(second);
    editor().SelectLayers(1, 0, 1);
    window.SetSelFrame(0, 30);
    window.SetSelFrame(1, 30);
    ASSERT_TRUE(editor().CanPasteKeyFrames());
    const std::int32_t keys = window.EditLayer()->ObjectCount();
    editor().mnuPasteKeyFrames_Click();
    EXPECT_EQ(window.EditLayer()->ObjectCount(), keys + 1);
    window.Project().mnuSave();
    window.MenuItem(QStringLiteral("mnuNew"))->trigger();
    prompt.messages.clear();
    open(second);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(window.ColEditLayer()->Item(1)->ObjectCount(), keys + 1);
}

// A number typed into the key-frame count box and not yet committed is part of the project New,
// Open and close ask about: it is committed first, so the question comes and the value stays.
TEST_F(frmMainProjectsTest, ATypedValueIsCommittedBeforeTheSaveQuestion) {
    load();
    const QString path = fixture("sprites_buttons_0_5_24.jxv");
    auto* count = window.findChild<QLineEdit*>(QStringLiteral("txtFrameCnt"));
    ASSERT_NE(count, nullptr);
    struct Case {
        const char* name;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"new", [&] { window.MenuItem(QStringLiteral("mnuNew"))->trigger(); }},
        {"open",
         [&] {
             prompt.QueueFiles({path});
             window.MenuItem(QStringLiteral("mnuOpen"))->trigger();
         }},
        {"open a recent file", [&] { window.Project().OpenRecentFile(0); }},
        {"close", [&] { EXPECT_FALSE(window.close()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The value committed in the case before is left unsaved.
        if (window.Project().IsProjectModified())
            prompt.QueueAnswer(prompt::Answer::No);
        open(path);
        ASSERT_NE(window.EditLayer(), nullptr);
        const auto key = window.EditLayer()->SelectObject();
        ASSERT_NE(key, nullptr);
        const std::int32_t before = key->DispCount();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        ASSERT_TRUE(count->isEnabled());
        count->setFocus();
        QCoreApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), count);
        count->selectAll();
        QTest::keyClicks(count, QString::number(before + 5));
        ASSERT_FALSE(window.Project().IsProjectModified()) << "not committed yet";

        prompt.messages.clear();
        prompt.QueueAnswer(prompt::Answer::Cancel);
        c.command();
        EXPECT_EQ(prompt.Texts(), QStringList{kModified});
        EXPECT_EQ(key->DispCount(), before + 5);
        EXPECT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(path));
        prompt.answers.clear();
        prompt.files.clear();
    }
    prompt.QueueAnswer(prompt::Answer::No);
    EXPECT_TRUE(window.close());
}

// A save that fails names the file and says why in the program's words, and loses nothing: the
// close asks again, a second failure keeps the window open, a save that succeeds lets it close.
TEST_F(frmMainProjectsTest, AFailedSaveNamesTheFileAndKeepsTheWindowOpen) {
    load();
    const QString path = fixture("v0_6_4.jxv");
    open(path);
    window.Project().MarkProjectModified();
    const QString failed = QStringLiteral("保存できませんでした。\n") + path +
                           QStringLiteral("\n\nディスクの空き容量が足りません。");
    {
        // The disk takes no whole project file.
        FileSizeLimit full(1);
        ASSERT_TRUE(full.active());
        window.MenuItem(QStringLiteral("mnuSave"))->trigger();
        EXPECT_EQ(prompt.Texts(), QStringList{failed});
        EXPECT_EQ(prompt.messages.back().icon, prompt::Icon::Critical);
        prompt.messages.clear();
        prompt.QueueAnswer(prompt::Answer::Yes);
        EXPECT_FALSE(window.close());
        EXPECT_EQ(prompt.Texts(), (QStringList{kModified, failed}));
        EXPECT_TRUE(window.Project().IsProjectModified());
    }
    prompt.messages.clear();
    prompt.QueueAnswer(prompt::Answer::Yes);
    EXPECT_TRUE(window.close());
    EXPECT_EQ(prompt.Texts(), QStringList{kModified});
}

// The trace window left open at exit is closed by the close step, so its placement is kept.
TEST_F(frmMainProjectsTest, TraceWindowOpenAtExitKeepsItsPlacement) {
    load();
    window.MenuItem(QStringLiteral("mnuTraceShow"))->trigger();
    frmTrace* trace = frmTrace::Loaded();
    ASSERT_NE(trace, nullptr);
    trace->setGeometry(60, 70, 500, 300);
    QCoreApplication::processEvents();
    // The placement keeps the frame's corner and the client area's size.
    const QRect shown(trace->frameGeometry().topLeft(), trace->geometry().size());
    EXPECT_TRUE(window.close());
    EXPECT_EQ(frmTrace::Loaded(), nullptr);
    const mdlMain::WindowPlacement none{-1, -1, -1, -1, false};
    EXPECT_EQ(mdlMain::LoadWindowPlacement(QStringLiteral("Trace"), none, 1 << 20, 1 << 20),
              (mdlMain::WindowPlacement{shown.left(), shown.top(), shown.left() + shown.width(),
                                        shown.top() + shown.height(), false}));
}

// The user reads the project's path in the form of this system: in the caption, the recent
// files and the messages that name it. The settings file keeps the stored form.
TEST_F(frmMainProjectsTest, ProjectPathsAreShownInTheFormOfThisSystem) {
    load();
    const QString path = fixture("v0_6_4.jxv");
    open(path);
    EXPECT_EQ(window.windowTitle(),
              prompt::ApplicationTitle() + QStringLiteral(" [") + path + u']');
    QMenu* recent = nullptr;
    for (QMenu* menu : window.findChildren<QMenu*>())
        if (menu->title() == QStringLiteral("最近使用したファイル(&R)"))
            recent = menu;
    ASSERT_NE(recent, nullptr);
    ASSERT_FALSE(recent->actions().isEmpty());
    EXPECT_EQ(recent->actions().front()->text(), QStringLiteral("&0：") + path);

    // Save As onto an existing file asks with its path.
    const QString existing = fixture("v0_5_10.jxv");
    prompt.QueueFiles({existing});
    prompt.QueueAnswer(prompt::Answer::No);
    window.MenuItem(QStringLiteral("mnuSaveNew"))->trigger();
    EXPECT_EQ(prompt.Texts(),
              QStringList{existing + QStringLiteral(" は既に存在します。\n上書きしますか？")});

    // A recent file that is gone.
    prompt.messages.clear();
    ASSERT_TRUE(QFile::remove(path));
    window.Project().OpenRecentFile(0);
    EXPECT_EQ(prompt.Texts(), QStringList{QStringLiteral("ファイルが見つかりません。\n\n") + path});

    EXPECT_TRUE(window.close());
    EXPECT_EQ(mdlMain::GetRecentFile(0), StoredPath::FromNative(path));
}

// Save fits held last key frames to the end the timeline has then: a key frame added past the
// end with F6 and saved with Ctrl+S is reached by the held key frame when the file is opened
// again. The status box says the project was saved until the mouse leaves the Save button.
TEST_F(frmMainProjectsTest, SaveFitsHeldKeyFramesToTheEndAndSaysSo) {
    shippedShortCuts();
    load();
    const QString path = fixture("sprites_buttons_0_5_24.jxv");
    open(path);
    activate();
    // The bottom row's last key frame held with the check box.
    const std::int32_t held = window.ColEditLayer()->Count();
    ASSERT_GT(held, 1);
    editor().SelectLayers(held, window.ColEditLayer()->Item(held)->ObjectCount(), 1);
    auto* fixed = window.findChild<QCheckBox*>(QStringLiteral("chkFixed"));
    ASSERT_NE(fixed, nullptr);
    if (!fixed->isChecked())
        fixed->click();
    ASSERT_EQ(heldRow(*window.ColEditLayer()), held);
    editor().SelectLayers(1, 0, 1);
    const std::int32_t end = window.Edit()->nEndFrame;
    window.SetSelFrame(0, end + 10);
    window.SetSelFrame(1, end + 10);
    const std::int32_t keys = window.EditLayer()->ObjectCount();
    press(editor().picTimeLine(), Qt::Key_F6);
    ASSERT_EQ(window.EditLayer()->ObjectCount(), keys + 1);
    const std::int32_t newEnd = window.EditLayer()->EndObject()->endFrame();
    ASSERT_GE(newEnd, end + 10);

    press(editor().picTimeLine(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(window.Project().IsProjectModified());
    EXPECT_EQ(window.StatusBox().Text(), QStringLiteral("保存しました"));
    EXPECT_EQ(window.ColEditLayer()->Item(held)->EndObject()->endFrame(), newEnd)
        << "the rows show what was saved";

    // Over the Save button and off it again.
    clsCmdPictureBox* save = window.ToolBarButton(QStringLiteral("picCmdSave"));
    ASSERT_NE(save, nullptr);
    moveMouse(*save->PictureBox(), QPoint(3, 3));
    moveMouse(*save->PictureBox(), QPoint(-20, 3));
    EXPECT_EQ(window.StatusBox().Text(), QString());

    window.MenuItem(QStringLiteral("mnuNew"))->trigger();
    open(path);
    const auto& reopened = *window.ColEditLayer();
    EXPECT_EQ(reopened.Item(1)->ObjectCount(), keys + 1);
    EXPECT_EQ(reopened.Item(held)->EndObject()->endFrame(), newEnd);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// The end frame is the edited timeline's own from the switch on: a key frame of a sprite, held
// after a switch from the longer main timeline, reaches the sprite's end, not the main one's.
TEST_F(frmMainProjectsTest, ASwitchedToSpriteHasItsOwnEnd) {
    load();
    open(fixture("sprites_buttons_0_5_24.jxv"));
    const std::int32_t sprite = firstSprite();
    ASSERT_NE(sprite, 0);
    // The sprite's end, read from its rows.
    window.ChangeSprite(sprite);
    const auto spriteLayers = window.ColEditLayer();
    ASSERT_FALSE(spriteLayers->IsEmpty());
    std::int32_t spriteEnd = 1;
    for (const auto& layer : *spriteLayers)
        if (const auto last = layer->EndObject())
            spriteEnd = std::max(spriteEnd, last->endFrame());
    window.ChangeSprite(-1);

    // The main timeline reaches far past the sprite.
    editor().SelectLayers(1, 0, 1);
    window.SetSelFrame(0, spriteEnd + 40);
    window.SetSelFrame(1, spriteEnd + 40);
    editor().mnuAddKeyFrame_Click();
    editor().SelectLayers(1, 0, 1);
    ASSERT_GE(window.Edit()->nEndFrame, spriteEnd + 40);

    window.ChangeSprite(sprite);
    EXPECT_EQ(window.Edit()->nEndFrame, spriteEnd);
    const auto key = window.EditLayer()->EndObject();
    ASSERT_NE(key, nullptr);
    ASSERT_FALSE(key->blFixed());
    window.EditLayer()->SelectIndex(window.EditLayer()->ObjectCount());
    window.ShowEditFrame();
    auto* fixed = window.findChild<QCheckBox*>(QStringLiteral("chkFixed"));
    ASSERT_NE(fixed, nullptr);
    ASSERT_TRUE(fixed->isEnabled());
    fixed->click();
    ASSERT_TRUE(key->blFixed());
    EXPECT_EQ(key->endFrame(), std::max(key->StartFrame(), spriteEnd));
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// New and Open start the waveform files over at number 1, in the counter sound import numbers
// them with; a file that cannot be read leaves the counter as it was.
TEST_F(frmMainProjectsTest, NewAndOpenStartTheWaveformFilesOver) {
    load();
    const QString path = fixture("v0_6_4.jxv");
    const QString broken = dir.filePath(QStringLiteral("broken.jxv"));
    ASSERT_TRUE(WriteFileBytes(broken, QByteArray("not a project\r\n")));
    struct Case {
        const char* name;
        std::function<void()> command;
        std::int32_t counter;
    };
    const Case cases[] = {
        {"new", [&] { window.MenuItem(QStringLiteral("mnuNew"))->trigger(); }, 1},
        {"open",
         [&] {
             prompt.QueueFiles({path});
             window.MenuItem(QStringLiteral("mnuOpen"))->trigger();
         },
         1},
        {"open a file that cannot be read",
         [&] {
             prompt.QueueFiles({broken});
             window.MenuItem(QStringLiteral("mnuOpen"))->trigger();
         },
         7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        mdlMain::WavFileCounter = 7;
        c.command();
        EXPECT_EQ(mdlMain::WavFileCounter, c.counter);
    }
    mdlMain::WavFileCounter = 1;
}

// A wave file of one-second 8-bit mono samples at one `level`: its waveform file holds the
// samples as they are, so each sound's waveform is told apart by its bytes.
QByteArray levelWave(char level) {
    QByteArray fmt;
    for (const int v : {1, 0, 1, 0, 0x11, 0x2B, 0, 0, 0x11, 0x2B, 0, 0, 1, 0, 8, 0})
        fmt += char(v); // PCM, mono, 11025 Hz, 11025 bytes/s, 1 byte per frame, 8 bits
    return fixtures::Riff("WAVE", {{"fmt ", fmt}, {"data", QByteArray(11025, level)}});
}

// A project as another program leaves it: the sounds `names` (".\name.wav" beside it), each on
// its own layer as a streamed sound over 24 frames, and the background; `tail` replaces the
// main timeline's rows when given.
QByteArray soundProject(const QStringList& names, const QByteArray& tail = {}) {
    QString text = QStringLiteral("JXV,0,6,4,1\r\n320,240,12,8\r\n%1\r\n").arg(names.size());
    for (qsizetype i = 0; i < names.size(); ++i)
        text += QStringLiteral("%1,.\\%2.wav,ｻｳﾝﾄﾞ,%2,,True\r\n").arg(i + 1).arg(names[i]);
    QByteArray bytes = vb::cp932::Encode(text);
    if (!tail.isEmpty())
        return bytes + tail;
    text = QStringLiteral("%1\r\n").arg(names.size() + 1);
    for (qsizetype i = 0; i < names.size(); ++i)
        text += QStringLiteral("%1,%2,,0,,,-1,0,0,,,,True,1\r\n"
                               "1,24,False,False,True,2,1,100,100,0,0,0,0\r\n")
                    .arg(i + 1)
                    .arg(names[i]);
    text += QStringLiteral("-1,,,0,,,-1,0,0,,,,True,1\r\n1,1,True,False,True,255,255,255\r\n");
    return bytes + vb::cp932::Encode(text);
}

// An open that fails after its sound rows were read keeps the open project's waveform files, so
// its rows show their own waveforms; an open that succeeds numbers its files from 1, and at
// close none is left.
TEST_F(frmMainProjectsTest, AFailedOpenKeepsTheOpenProjectsWaveforms) {
    QTemporaryDir waves;
    ASSERT_TRUE(waves.isValid());
    mdlMain::SetWaveFileFolder(waves.path());
    const auto inFolder = [&](const QString& name) { return dir.filePath(name); };
    const char levels[] = {20, 70, (char)180, (char)230};
    const QStringList sounds = {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                                QStringLiteral("d")};
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(
            WriteFileBytes(inFolder(sounds[i] + QStringLiteral(".wav")), levelWave(levels[i])));
    const QString good = inFolder(QStringLiteral("good.jxv"));
    ASSERT_TRUE(WriteFileBytes(good, soundProject({sounds[0], sounds[1]})));
    // c and d are read, then the main timeline's row count is no number.
    const QString broken = inFolder(QStringLiteral("broken.jxv"));
    ASSERT_TRUE(WriteFileBytes(broken, soundProject({sounds[2], sounds[3]}, QByteArray("x\r\n"))));
    const auto waveFiles = [&] {
        QStringList names = QDir(waves.path()).entryList({QStringLiteral("_wav*")}, QDir::Files);
        names.sort();
        return names;
    };
    // Each sound's waveform file number and bytes, in list order.
    const auto shown = [&] {
        QStringList out;
        for (const auto& s : window.Project().colSymbol()) {
            const auto* p = dynamic_cast<const clsPropertySound*>(s->PropertyData().get());
            const std::int32_t n = p ? p->WavFileNum() : 0;
            const QByteArray bytes = ReadFileBytes(mdlMain::WaveFilePath(n));
            out << QStringLiteral("%1:%2x%3")
                       .arg(n)
                       .arg(bytes.isEmpty() ? 0 : int(std::uint8_t(bytes[0])))
                       .arg(bytes.size());
        }
        return out;
    };
    auto* timeline = window.findChild<PictureBox*>(QStringLiteral("picTimeLine"));
    ASSERT_NE(timeline, nullptr);
    const auto rows = [&] {
        editor().DispLayers();
        return timeline->Image().copy();
    };

    load();
    ASSERT_TRUE(ProjectServices::Current().blWaveDisp());
    mdlMain::WavFileCounter = 5; // files of earlier projects
    open(good);
    const QStringList own = {QStringLiteral("1:20x11025"), QStringLiteral("2:70x11025")};
    EXPECT_EQ(shown(), own);
    EXPECT_EQ(mdlMain::WavFileCounter, 3);
    EXPECT_EQ(waveFiles(), (QStringList{QStringLiteral("_wav1.tmp"), QStringLiteral("_wav2.tmp")}));
    const QImage before = rows();

    prompt.messages.clear();
    prompt.QueueFiles({broken});
    window.MenuItem(QStringLiteral("mnuOpen"))->trigger();
    ASSERT_EQ(prompt.messages.size(), 1u) << "the file cannot be read";
    EXPECT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(good));
    EXPECT_EQ(shown(), own);
    EXPECT_EQ(mdlMain::WavFileCounter, 3);
    EXPECT_EQ(waveFiles(), (QStringList{QStringLiteral("_wav1.tmp"), QStringLiteral("_wav2.tmp")}));
    EXPECT_TRUE(rows() == before) << "the sound rows draw other waveforms";

    // Opened again, the project numbers its files from 1 once more.
    open(good);
    EXPECT_EQ(shown(), own);
    EXPECT_EQ(mdlMain::WavFileCounter, 3);
    EXPECT_EQ(waveFiles(), (QStringList{QStringLiteral("_wav1.tmp"), QStringLiteral("_wav2.tmp")}));
    EXPECT_TRUE(window.close());
    EXPECT_EQ(waveFiles(), QStringList());
    mdlMain::SetWaveFileFolder(QString());
    mdlMain::WavFileCounter = 1;
}

} // namespace
