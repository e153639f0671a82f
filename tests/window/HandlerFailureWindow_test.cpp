// Errors that no handler caught, in the main window run by the program's own application object:
// the program goes on, the error box tells the error and the recovery copy, the copy opens as the
// project stood, and the project's own file is left as it was.
#include "app/MainTimeline.h"
#include "app/QuilloApplication.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "model/project/ProjectWriter.h"
#include "tests/app/ModalMenu.h"
#include "tests/app/OpenedWindow.h"
#include "tests/support/FileBytes.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/QuietKeyFramePanels.h"
#include "tests/support/TempDir.h"
#include "tests/window/ProgramApp.h"
#include "ui/dialogs/frmJump.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

// Qt's font database loads fontconfig's global configuration, which fontconfig never frees; on a
// real X server Qt's platform connects to the session bus, whose library keeps its buffers.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace {

const QString kError =
    QStringLiteral("clsLayerCollection\nErr Number：9\nインデックスが有効範囲にありません。\n\n");
const QString kQuestion = QStringLiteral("プロジェクトは変更されています。\n上書き保存しますか？");

[[noreturn]] void raiseIndexError() {
    vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsLayerCollection"));
}

// Key-frame panels that fail where a test arms them: while showing a key frame (the last step of
// every command that selects layers), or while unloading at close.
class FailingPanels : public QuietKeyFramePanels {
public:
    void ShowEditFrame() override {
        ++shown;
        if (failShowing)
            raiseIndexError();
    }
    void UnloadFramePanels() override {
        if (failUnloading)
            raiseIndexError();
    }
    bool failShowing = false;
    bool failUnloading = false;
    int shown = 0;
};

class HandlerFailureWindow : public ::testing::Test {
protected:
    void SetUp() override {
        mdlMain::SetUserFileFolder(user.path());
        InstallServicesOnce();
        window.Load();
        window.show();
        project = CopyProjectFixture(folder, "v0_6_4.jxv");
        window.Project().OpenProject(StoredPath::FromNative(project));
        ASSERT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(project))
            << prompt.Texts().join(u'|').toStdString();
        onDisk = ReadFileBytes(project);
        ASSERT_FALSE(onDisk.isEmpty());
        // Work not saved yet.
        window.Project().MainWidth(777);
        window.Project().MarkProjectModified();
        prompt.messages.clear();
    }
    void TearDown() override { mdlMain::SetUserFileFolder(QString()); }

    // The project's rows, symbol files relative to the project's folder.
    QByteArray table() {
        clsCSV csv;
        ProjectWriter::WriteTable(csv, window.Project().Content(),
                                  StoredPath::FromNative(folder.path()));
        return csv.FileBytes();
    }

    // The recovery copies written so far, by name.
    QStringList copies() const {
        return QDir(HandlerFailure::RecoveryFolder()).entryList(QDir::Files, QDir::Name);
    }

    // Chooses the item of the menu bar's menu with the mouse, as the user does.
    void chooseFromMenuBar(const QString& commandName) {
        QAction* item = window.MenuItem(commandName);
        ASSERT_NE(item, nullptr);
        QMenu* menu = nullptr;
        for (QObject* shown : item->associatedObjects())
            if ((menu = qobject_cast<QMenu*>(shown)))
                break;
        ASSERT_NE(menu, nullptr);
        QMenuBar* bar = window.menuBar();
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    QuilloApplication& app = ProgramApp();
    OwnDataHome data;
    TempDir user;
    QTemporaryDir folder;
    ScriptedPrompt prompt;
    frmMain window;
    QString project;
    QByteArray onDisk;
};

// A menu command that fails: each choice of it shows the error box naming a new recovery copy and
// the program goes on; the menu keeps working, the project file is unchanged and the copy opens
// with the program's Open as the project stood.
TEST_F(HandlerFailureWindow, FailingMenuCommandKeepsTheProgramAndTheWork) {
    const QByteArray before = table();
    int failures = 0;
    window.Project().window.UpdateEndFrame = [&failures] {
        ++failures;
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsLayerCollection"));
    };
    chooseFromMenuBar(QStringLiteral("mnuSave"));
    chooseFromMenuBar(QStringLiteral("mnuSave"));
    EXPECT_EQ(failures, 2);
    ASSERT_EQ(prompt.messages.size(), 2u);
    const QStringList written = copies();
    ASSERT_EQ(written.size(), 2);
    const QRegularExpression name(QStringLiteral("^v0_6_4_\\d{8}-\\d{6}(-2)?\\.jxv$"));
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(name.match(written[i]).hasMatch()) << written[i].toStdString();
        EXPECT_EQ(prompt.messages[std::size_t(i)].icon, prompt::Icon::Exclamation);
    }
    // Each box names the copy it wrote: the error, then the copy's path and how to open it.
    QStringList named;
    for (const prompt::Message& box : prompt.messages) {
        const QStringList lines = box.text.split(u'\n');
        ASSERT_EQ(lines.size(), 7) << box.text.toStdString();
        EXPECT_EQ(lines.mid(0, 4).join(u'\n') + u'\n', kError);
        EXPECT_EQ(lines[4], QStringLiteral("編集中のプロジェクトを次のファイルに保存しました。"));
        EXPECT_EQ(lines[6], QStringLiteral("「ファイル」→「プロジェクトを開く」で開けます。"));
        named.push_back(lines[5]);
    }
    const QDir recovery(HandlerFailure::RecoveryFolder());
    EXPECT_NE(named[0], named[1]);
    EXPECT_TRUE(named.contains(recovery.filePath(written[0])));
    EXPECT_TRUE(named.contains(recovery.filePath(written[1])));
    const QString first = named[0];

    // The program is as the failure left it, its file untouched.
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.blShowModal);
    EXPECT_FALSE(prompt::ModalOpen());
    EXPECT_EQ(ReadFileBytes(project), onDisk);
    EXPECT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(project));
    EXPECT_TRUE(window.Project().IsProjectModified());

    // The copy through File > Open, the unsaved work not saved over the project.
    prompt.QueueAnswer(prompt::Answer::No);
    prompt.QueueFiles({first});
    chooseFromMenuBar(QStringLiteral("mnuOpen"));
    ASSERT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(first))
        << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(window.Project().MainWidth(), 777);
    EXPECT_EQ(table(), before);
    EXPECT_EQ(ReadFileBytes(project), onDisk);
}

// An error from an event no handler of the program guards reaches the application's own catch:
// reported with a recovery copy, and the next events are handled as before.
TEST_F(HandlerFailureWindow, ErrorReachingTheEventLoopIsReportedAndTheLoopGoesOn) {
    int after = 0;
    QMetaObject::invokeMethod(
        &window,
        [] { vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsLayerCollection")); },
        Qt::QueuedConnection);
    QMetaObject::invokeMethod(
        &window, [&after] { ++after; }, Qt::QueuedConnection);
    QCoreApplication::sendPostedEvents(&window, QEvent::MetaCall);
    EXPECT_EQ(after, 1);
    ASSERT_EQ(prompt.messages.size(), 1u);
    const QStringList written = copies();
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(kError));
    EXPECT_TRUE(
        prompt.messages[0].text.contains(QDir(HandlerFailure::RecoveryFolder()).filePath(written[0])));
    EXPECT_EQ(ReadFileBytes(project), onDisk);
}

// A command that fails while its dialog counts as shown leaves the window counting none: a path
// handed over by a later start is opened again.
TEST_F(HandlerFailureWindow, FailedDialogCommandClearsTheModalFlag) {
    QScrollBar& timeline = window.Timeline().Editor().hscTimeLine();
    QObject::connect(&timeline, &QScrollBar::valueChanged, &window, [](int) {
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("clsLayerCollection"));
    });
    bool modal = false;
    WhenShown<frmJump>(window, modal, [](frmJump& dialog) {
        dialog.txtFrameNum->setText(QStringLiteral("5"));
        dialog.cmdOK->click();
    });
    window.MenuItem(QStringLiteral("mnuJump"))->trigger();
    EXPECT_TRUE(modal);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(kError));
    EXPECT_FALSE(window.blShowModal);
    EXPECT_FALSE(prompt::ModalOpen());

    const QString other = CopyProjectFixture(folder, "v0_6_2.jxv");
    prompt.QueueAnswer(prompt::Answer::No);
    window.LinkExecute(other);
    EXPECT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(other));
}

// A save question that fails while the window closes: the error box names the recovery copy,
// and the close is refused as a cancelled one, the window open with the work unsaved; the next
// close asks again.
TEST_F(HandlerFailureWindow, FailedSaveQuestionKeepsTheWindowOpenWithTheWork) {
    bool failed = false;
    prompt.whileOpen = [this, &failed] {
        if (!failed && prompt.messages.back().text == kQuestion) {
            failed = true;
            raiseIndexError();
        }
    };
    EXPECT_FALSE(window.close());
    ASSERT_EQ(prompt.Texts().size(), 2) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(prompt.messages[0].text, kQuestion);
    EXPECT_TRUE(prompt.messages[1].text.startsWith(kError));
    const QStringList written = copies();
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(prompt.messages[1].text.contains(
        QDir(HandlerFailure::RecoveryFolder()).filePath(written[0])));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.Project().ProjectPath(), StoredPath::FromNative(project));
    EXPECT_EQ(window.Project().MainWidth(), 777);
    EXPECT_TRUE(window.Project().IsProjectModified());
    EXPECT_EQ(ReadFileBytes(project), onDisk);

    prompt.QueueAnswer(prompt::Answer::Cancel);
    EXPECT_FALSE(window.close());
    ASSERT_EQ(prompt.messages.size(), 3u);
    EXPECT_EQ(prompt.messages[2].text, kQuestion);
    EXPECT_TRUE(window.isVisible());
}

// Once the question is answered the close goes through: a later step that fails is reported and
// the window closes all the same (failing at every close, it would otherwise never close).
TEST_F(HandlerFailureWindow, FailureAfterTheAnsweredQuestionStillCloses) {
    const auto panels = std::make_shared<FailingPanels>();
    panels->failUnloading = true;
    const auto real = window.Seams().panels;
    window.Seams().panels = panels;
    prompt.QueueAnswer(prompt::Answer::No);
    EXPECT_TRUE(window.close());
    window.Seams().panels = real;
    ASSERT_EQ(prompt.messages.size(), 2u);
    EXPECT_EQ(prompt.messages[0].text, kQuestion);
    EXPECT_TRUE(prompt.messages[1].text.startsWith(kError));
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(ReadFileBytes(project), onDisk);
}

// An error of an event handled on another thread (as the browser preview's server handles its
// connections): the error box shows on the main thread, with the recovery copy, and that thread
// handles its next events.
TEST_F(HandlerFailureWindow, ErrorOnAnotherThreadIsReportedOnTheMainThread) {
    QThread thread;
    auto* onThread = new QObject;
    onThread->moveToThread(&thread);
    QObject::connect(&thread, &QThread::finished, onThread, &QObject::deleteLater);
    thread.start();
    std::vector<QThread*> boxThreads;
    prompt.whileOpen = [&boxThreads] { boxThreads.push_back(QThread::currentThread()); };
    std::atomic<int> after{0};
    QMetaObject::invokeMethod(onThread, [] { raiseIndexError(); }, Qt::QueuedConnection);
    QMetaObject::invokeMethod(onThread, [&after] { ++after; }, Qt::QueuedConnection);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !prompt.messages.empty(); }, 10000));
    EXPECT_TRUE(QTest::qWaitFor([&after] { return after.load() == 1; }, 10000));
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(kError));
    EXPECT_EQ(boxThreads, std::vector<QThread*>{QThread::currentThread()});
    const QStringList written = copies();
    ASSERT_EQ(written.size(), 1);
    EXPECT_TRUE(prompt.messages[0].text.contains(
        QDir(HandlerFailure::RecoveryFolder()).filePath(written[0])));
    thread.quit();
    thread.wait();
}

// The same window with the project just opened, nothing changed.
class HandlerFailureWindowUnchanged : public HandlerFailureWindow {
protected:
    void SetUp() override {
        HandlerFailureWindow::SetUp();
        prompt.QueueAnswer(prompt::Answer::No);
        window.Project().OpenProject(StoredPath::FromNative(project));
        ASSERT_FALSE(window.Project().IsProjectModified());
        prompt.messages.clear();
    }
};

// Del on a layer whose redraw then fails: the layer is gone from the project though no undo step
// was recorded. After the error box the project counts as changed and the panes show it as it
// stands, so closing asks to save, and saving writes the project without the layer.
TEST_F(HandlerFailureWindowUnchanged, HalfDoneCommandIsAskedAboutAndSavedAsItStands) {
    const int before = window.ColEditLayer()->Count();
    ASSERT_GE(before, 2);
    TimelineEditor& editor = window.Timeline().Editor();
    // A layer Del removes: any but the background.
    for (std::int32_t row = 1; row <= before && !editor.CanRemoveLayer(); ++row)
        editor.SelectLayers(row, 0, 1);
    ASSERT_TRUE(editor.CanRemoveLayer());
    const auto panels = std::make_shared<FailingPanels>();
    panels->failShowing = true;
    const auto real = window.Seams().panels;
    window.Seams().panels = panels;
    editor.picDataTbl().setFocus();
    QTest::keyClick(&editor.picDataTbl(), Qt::Key_Delete);
    window.Seams().panels = real;

    EXPECT_EQ(window.ColEditLayer()->Count(), before - 1);
    ASSERT_EQ(prompt.messages.size(), 1u) << prompt.Texts().join(u'|').toStdString();
    EXPECT_TRUE(prompt.messages[0].text.startsWith(kError));
    // The panes were shown again from the project (that failed too, and went to the log only).
    EXPECT_GE(panels->shown, 2);
    EXPECT_TRUE(window.Project().IsProjectModified());
    EXPECT_EQ(window.EditLayer(), window.ColEditLayer()->Item(window.Edit()->nSelLayer));

    prompt.QueueAnswer(prompt::Answer::Yes);
    EXPECT_TRUE(window.close());
    ASSERT_EQ(prompt.messages.size(), 2u) << prompt.Texts().join(u'|').toStdString();
    EXPECT_EQ(prompt.messages[1].text, kQuestion);
    EXPECT_NE(ReadFileBytes(project), onDisk);
    clsProject::SymbolCollection symbols;
    std::shared_ptr<clsProject::LayerCollection> layers;
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(window.Project().LoadProject(StoredPath::FromNative(project), symbols, layers,
                                             width, height, true));
    EXPECT_EQ(layers->Count(), before - 1);
}

} // namespace
