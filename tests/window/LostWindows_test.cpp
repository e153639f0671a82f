// Windows of the program whose X window another program destroys (xdotool windowclose: no close
// request, the window is simply gone), on a real X server with a window manager. The preview and
// trace windows come back on their commands; the main window, with unsaved work, ends the program
// with a recovery copy, so that the next start opens a window of its own instead of handing its
// path to a process without one.
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "tests/app/DesktopWindows.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/VirtualServer.h"
#include "tests/support/OwnFolders.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "tests/window/ProgramApp.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmTrace.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>

namespace {

using desktopwindows::run;

// Bound of each wait for the X server, the window manager or the program, in milliseconds.
constexpr int kWait = 60000;

bool destroyWindow(std::uint64_t id) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), QString::number(id)})
        .has_value();
}

// The X windows of the process `pid` that are mapped, as the window manager sees them.
QStringList visibleWindows(qint64 pid) {
    const auto out = run(QStringLiteral("xdotool"), {QStringLiteral("search"),
                                                     QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--pid"), QString::number(pid)});
    return out ? out->split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

QString windowName(const QString& id) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).value_or(QString());
}

QString activeWindowName() {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")})
        .value_or(QString());
}

// Runs in the process under the virtual X server only.
TEST(LostWindows, InnerPreviewAndTraceComeBackOnTheirCommands) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by PreviewAndTraceComeBackOnTheirCommands";
    ProgramApp();
    const OwnDataHome data;
    const TempDir user;
    mdlMain::SetUserFileFolder(user.path());
    InstallServicesOnce();
    ScriptedPrompt prompt;
    {
        frmMain window;
        window.Load();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        struct Case {
            const char* command;
            std::function<QWidget*()> loaded;
        };
        const Case cases[] = {
            {"mnuTraceShow", [] { return static_cast<QWidget*>(frmTrace::Loaded()); }},
            {"mnuPreView", [] { return static_cast<QWidget*>(ShellWindows::LoadedPreView()); }},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.command);
            QAction* command = window.MenuItem(QString::fromLatin1(c.command));
            command->trigger();
            QWidget* shown = c.loaded();
            ASSERT_NE(shown, nullptr);
            ASSERT_TRUE(QTest::qWaitForWindowExposed(shown));
            ASSERT_TRUE(destroyWindow(desktopwindows::Id(shown)));
            // The destroyed window is closed: nothing is left that the command would only
            // bring forward.
            ASSERT_TRUE(QTest::qWaitFor([&c] { return c.loaded() == nullptr; }, kWait));
            command->trigger();
            QWidget* again = c.loaded();
            ASSERT_NE(again, nullptr);
            EXPECT_TRUE(QTest::qWaitForWindowExposed(again));
            const QString id = QString::number(desktopwindows::Id(again));
            EXPECT_TRUE(QTest::qWaitFor(
                [&id] { return visibleWindows(::getpid()).contains(id); }, kWait));
            again->close();
        }
        EXPECT_TRUE(window.isVisible());
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        window.close();
    }
    mdlMain::SetUserFileFolder(QString());
}

TEST(LostWindows, PreviewAndTraceComeBackOnTheirCommands) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    ProgramApp();
    virtualserver::RunInner(
        QStringLiteral("LostWindows.InnerPreviewAndTraceComeBackOnTheirCommands"),
        virtualserver::Desktop::WindowManager);
}

// The program started as the user starts it: a copy of its folder beside a link to it (its
// settings are written there), and a home of its own.
class Installed {
public:
    Installed() {
        const QDir built(QCoreApplication::applicationDirPath());
        const QDir program(folder.file(QStringLiteral("program")));
        QDir().mkpath(program.path());
        for (const QFileInfo& entry :
             built.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)) {
            const QString name = entry.fileName();
            if (name.endsWith(QLatin1String("_tests")) || name.startsWith(QLatin1String("bench_")) ||
                name.startsWith(QLatin1String("fuzz_")) || name == QLatin1String("app.ini"))
                continue;
            const QString target = program.filePath(name);
            // The program finds its folder through its own path: a hard link, not a symbolic one.
            if ((name == QLatin1String("quillo") || name == QLatin1String("quillo_spihost")) &&
                ::link(QFile::encodeName(entry.filePath()).constData(),
                       QFile::encodeName(target).constData()) == 0)
                continue;
            EXPECT_TRUE(run(QStringLiteral("cp"),
                            {QStringLiteral("-a"), entry.filePath(), target}).has_value())
                << name.toStdString();
        }
        executable = program.filePath(QStringLiteral("quillo"));
        // No start-up movie: the window takes keys at once.
        QFile settings(program.filePath(QStringLiteral("app.ini")));
        EXPECT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[Setting]\r\nflgLoadMovie=0\r\n");
        settings.close();

        const QString home = folder.file(QStringLiteral("home"));
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("HOME"), home);
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        const QString runtime = folder.file(QStringLiteral("runtime"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // How the program ends is looked at here, not what the libraries it loads leave behind.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           QStringLiteral("detect_leaks=0:abort_on_error=1"));
        recovery = home + QStringLiteral("/.local/share/quillo/recovery");
    }

    void start(QProcess& process, const QStringList& arguments) {
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(executable, arguments);
        ASSERT_TRUE(process.waitForStarted(kWait));
    }

    // The main window of the running program, once it is mapped and its caption holds `name`.
    // It is activated meanwhile, as the user's click would: the first activation opens the
    // project named at start.
    QString mainWindow(const QProcess& process, const QString& name) const {
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                const QStringList shown = visibleWindows(process.processId());
                if (shown.size() == 1) {
                    if (windowName(shown[0]).contains(name))
                        found = shown[0];
                    else
                        run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), shown[0]});
                }
                return !found.isEmpty() || process.state() != QProcess::Running;
            },
            kWait);
        return found;
    }

    QStringList copies() const { return QDir(recovery).entryList(QDir::Files, QDir::Name); }

    TempDir folder;
    QString executable;
    QProcessEnvironment environment;
    QString recovery;
};

// Runs in the process under the virtual X server only.
TEST(LostWindows, InnerMainWindowEndsTheProgramWithARecoveryCopy) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by MainWindowEndsTheProgramWithARecoveryCopy";
    ProgramApp();
    Installed installed;
    const QString project = installed.folder.file(QStringLiteral("lost.jxv"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES "/projects/v0_6_4.jxv"), project));
    QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
    QFile original(project);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray onDisk = original.readAll();
    original.close();

    QProcess first;
    installed.start(first, {project});
    const QString main = installed.mainWindow(first, QStringLiteral("lost.jxv"));
    ASSERT_FALSE(main.isEmpty()) << first.readAll().toStdString();

    // A change: File > project properties, a new width typed, Enter.
    const QString properties = QStringLiteral("プロジェクトのプロパティ");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            if (activeWindowName() == properties)
                return true;
            if (visibleWindows(first.processId()).size() == 1) {
                run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"),
                                                QStringLiteral("--sync"), main});
                desktopwindows::Keys({QStringLiteral("--clearmodifiers"), QStringLiteral("alt+f")});
                // The menu is open once a second window of the program shows.
                if (QTest::qWaitFor(
                        [&] { return visibleWindows(first.processId()).size() > 1; }, 3000))
                    desktopwindows::Keys({QStringLiteral("p")});
            }
            return QTest::qWaitFor([&] { return activeWindowName() == properties; }, 3000);
        },
        kWait));
    desktopwindows::Keys({QStringLiteral("ctrl+a")});
    desktopwindows::Type(QStringLiteral("543"));
    desktopwindows::Keys({QStringLiteral("Return")});
    ASSERT_TRUE(QTest::qWaitFor([&] { return visibleWindows(first.processId()) == QStringList{main}; },
                                kWait));
    EXPECT_TRUE(installed.copies().isEmpty());

    ASSERT_TRUE(destroyWindow(main.toULongLong()));
    ASSERT_TRUE(first.waitForFinished(kWait)) << "the program went on without its window";
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit) << first.readAll().toStdString();
    EXPECT_EQ(first.exitCode(), 0);
    const QStringList written = installed.copies();
    ASSERT_EQ(written.size(), 1) << first.readAll().toStdString();
    EXPECT_TRUE(written[0].startsWith(QStringLiteral("lost_"))) << written[0].toStdString();
    QFile copy(QDir(installed.recovery).filePath(written[0]));
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_TRUE(copy.readAll().contains("\n543,")) << "the copy holds the new width";
    QFile after(project);
    ASSERT_TRUE(after.open(QIODevice::ReadOnly));
    EXPECT_EQ(after.readAll(), onDisk);

    // The next start is the running program: its window opens. Unchanged, it ends on the same
    // loss without a copy.
    QProcess second;
    installed.start(second, {});
    const QString next = installed.mainWindow(second, QStringLiteral("Quillo"));
    ASSERT_FALSE(next.isEmpty()) << second.readAll().toStdString();
    ASSERT_TRUE(destroyWindow(next.toULongLong()));
    ASSERT_TRUE(second.waitForFinished(kWait));
    EXPECT_EQ(installed.copies(), written);
}

TEST(LostWindows, MainWindowEndsTheProgramWithARecoveryCopy) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    ProgramApp();
    if (!QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath("quillo")))
        GTEST_SKIP() << "the program is not built beside the tests";
    virtualserver::RunInner(
        QStringLiteral("LostWindows.InnerMainWindowEndsTheProgramWithARecoveryCopy"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
