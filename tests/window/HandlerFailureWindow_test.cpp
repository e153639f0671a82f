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
#include "tests/support/TempDir.h"
#include "tests/window/ProgramApp.h"
#include "ui/dialogs/frmJump.h"
#include "ui/main/TimelineEditor.h"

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
#include <QTimer>

#include <gtest/gtest.h>

// Qt's font database loads fontconfig's global configuration, which fontconfig never frees. On an
// X server (the tests on the virtual server) libdbus keeps a read buffer of Qt's session bus the
// same way.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libdbus-1.so\n";
}

namespace {

const QString kError =
    QStringLiteral("clsLayerCollection\nErr Number：9\nインデックスが有効範囲にありません。\n\n");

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

} // namespace
