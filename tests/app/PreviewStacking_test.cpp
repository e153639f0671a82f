// The preview window stays on top of the other windows, but never of the program's own dialogs:
// on a real X server with a window manager, each dialog and box opened while the preview shows
// (the save dialog of Ctrl+S, the project's properties with the range box they give, the generate
// dialog) stands above the preview, is the active window and takes the typed keys; the preview
// stands on top again once they are closed.
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/app/VirtualServer.h"
#include "ui/dialogs/QtPrompt.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmPreView.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace desktopwindows;

// Bound of each wait for the window manager, in milliseconds.
constexpr int kWait = 10000;

// What one dialog or box showed of itself.
struct Seen {
    QString kind; // "file", "box" or "dialog"
    bool onTop = false;
    bool active = false;
    bool tookKeys = false;
};

// Answers each modal window of the program as a user at the keyboard would, once it shows:
// notes whether it stands on top and has the keyboard, types into it and closes it by keys.
// A dialog with number boxes gets a number beyond their range, and the range box that follows.
class ModalUser : public QObject {
public:
    ModalUser() {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] { tick(); });
        timer_.start();
    }
    std::vector<Seen> seen;

private:
    void tick() {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || !modal->windowHandle() ||
            !modal->windowHandle()->isExposed())
            return;
        if (modal == escapeWhenBack_) {
            escapeWhenBack_ = nullptr;
            Keys({QStringLiteral("Escape")});
            return;
        }
        for (const QPointer<QWidget>& done : handled_)
            if (done == modal)
                return;
        handled_.append(modal);
        answer(modal);
    }

    void answer(QWidget* modal) {
        Seen s;
        s.kind = qobject_cast<QFileDialog*>(modal)   ? QStringLiteral("file")
                 : qobject_cast<QMessageBox*>(modal) ? QStringLiteral("box")
                                                     : QStringLiteral("dialog");
        const std::uint64_t id = Id(modal);
        s.onTop = QTest::qWaitFor([id] { return TopWindow() == id; }, kWait);
        s.active = QTest::qWaitFor([id] { return ActiveWindow() == id; }, kWait);
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            Keys({QStringLiteral("Return")});
            s.tookKeys = QTest::qWaitFor([box] { return !box->isVisible(); }, kWait);
            if (QWidget* under = box->parentWidget())
                escapeWhenBack_ = under->window();
        } else if (qobject_cast<QFileDialog*>(modal)) {
            Type(QStringLiteral("typed"));
            s.tookKeys = QTest::qWaitFor(
                [modal] {
                    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    return edit && edit->window() == modal &&
                           edit->text().contains(QStringLiteral("typed"));
                },
                kWait);
            Keys({QStringLiteral("Escape")});
        } else {
            Keys({QStringLiteral("ctrl+a")});
            Type(QStringLiteral("99999"));
            s.tookKeys = QTest::qWaitFor(
                [modal] {
                    auto* edit = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                    return edit && edit->window() == modal &&
                           edit->text() == QStringLiteral("99999");
                },
                kWait);
            // The number box checks the value: its range box opens over the dialog.
            Keys({QStringLiteral("Return")});
        }
        seen.push_back(s);
    }

    QTimer timer_;
    QList<QPointer<QWidget>> handled_;
    QPointer<QWidget> escapeWhenBack_;
};

// Runs in the process under the virtual X server only.
TEST(PreviewStacking, InnerDialogsStandAboveThePreview) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by DialogsStandAboveThePreview";
    TestApp();
    QTemporaryDir user;
    ASSERT_TRUE(user.isValid());
    mdlMain::SetUserFileFolder(user.path());
    InstallServicesOnce();
    QtPrompt qtPrompt;
    prompt::Install(&qtPrompt);
    {
        frmMain window;
        window.Load();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_TRUE(Activate(Id(&window)));

        window.MenuItem(QStringLiteral("mnuPreView"))->trigger();
        frmPreView* preview = ShellWindows::LoadedPreView();
        ASSERT_NE(preview, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        const std::uint64_t previewId = Id(preview);
        ASSERT_TRUE(QTest::qWaitFor([&] { return TopWindow() == previewId; }, kWait));
        // The main window has the keyboard, under the preview.
        ASSERT_TRUE(Activate(Id(&window)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return ActiveWindow() == Id(&window); }, kWait));
        EXPECT_EQ(TopWindow(), previewId);

        ModalUser user;
        const auto answered = [&](std::size_t count) {
            return QTest::qWaitFor(
                [&] { return user.seen.size() >= count && !QApplication::activeModalWidget(); },
                4 * kWait);
        };
        // Ctrl+S on a new project: the save dialog.
        Keys({QStringLiteral("ctrl+s")});
        ASSERT_TRUE(answered(1));
        EXPECT_TRUE(QTest::qWaitFor([&] { return TopWindow() == previewId; }, kWait))
            << "the preview stands on top again";
        // ファイル → プロジェクトのプロパティ, and the range box of its width.
        QTimer::singleShot(0, &window, [&window] {
            window.MenuItem(QStringLiteral("mnuPrjProperty"))->trigger();
        });
        ASSERT_TRUE(answered(3));
        // The generate command's dialog.
        QTimer::singleShot(
            0, &window, [&window] { window.MenuItem(QStringLiteral("mnuAuthoring"))->trigger(); });
        ASSERT_TRUE(answered(4));
        EXPECT_TRUE(QTest::qWaitFor([&] { return TopWindow() == previewId; }, kWait));

        ASSERT_EQ(user.seen.size(), 4u);
        const QStringList kinds{QStringLiteral("file"), QStringLiteral("dialog"),
                                QStringLiteral("box"), QStringLiteral("file")};
        for (std::size_t i = 0; i < user.seen.size(); ++i) {
            const Seen& s = user.seen[i];
            SCOPED_TRACE(s.kind.toStdString());
            EXPECT_EQ(s.kind, kinds[qsizetype(i)]);
            EXPECT_TRUE(s.onTop) << "stands above the preview";
            EXPECT_TRUE(s.active) << "has the keyboard";
            EXPECT_TRUE(s.tookKeys);
        }
        preview->close();
        window.close();
    }
    prompt::Install(nullptr);
    mdlMain::SetUserFileFolder(QString());
}

TEST(PreviewStacking, DialogsStandAboveThePreview) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    virtualserver::RunInner(QStringLiteral("PreviewStacking.InnerDialogsStandAboveThePreview"),
                            virtualserver::Desktop::WindowManager);
}

} // namespace
