#pragma once
// The program itself (build/.../bin/quillo) started as the user starts it, on the virtual X server
// the test runs on (tests/app/VirtualServer.h), and what the desktop's tools see of its windows.
#include "tests/app/DesktopWindows.h"
#include "tests/support/TempDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTest>

#include <gtest/gtest.h>

#include <unistd.h>

namespace installedprogram {

using desktopwindows::run;

// Bound of each wait for the X server, the window manager or the program, in milliseconds.
constexpr int kWait = 60000;

// Destroys the X window (no close request: the window is simply gone).
inline bool destroyWindow(std::uint64_t id) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("windowclose"), QString::number(id)})
        .has_value();
}

// The X windows of the process `pid` that are mapped.
inline QStringList visibleWindows(qint64 pid) {
    const auto out = run(QStringLiteral("xdotool"), {QStringLiteral("search"),
                                                     QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--pid"), QString::number(pid)});
    return out ? out->split(u'\n', Qt::SkipEmptyParts) : QStringList();
}

inline QString windowName(const QString& id) {
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), id}).value_or(QString());
}

inline QString activeWindowName() {
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")})
        .value_or(QString());
}

// True when the program is built beside the tests.
inline bool Built() {
    return QFileInfo::exists(QDir(QCoreApplication::applicationDirPath()).filePath("quillo"));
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

    // The main window of the running program, once it is its only window shown and its caption
    // holds `name`; empty when that did not come. With `activate`, the window is activated
    // meanwhile, as the user's click would; without, nothing is done to it.
    QString mainWindow(const QProcess& process, const QString& name, bool activate) const {
        QString found;
        (void)QTest::qWaitFor(
            [&] {
                const QStringList shown = visibleWindows(process.processId());
                if (shown.size() == 1) {
                    if (windowName(shown[0]).contains(name))
                        found = shown[0];
                    else if (activate)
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

} // namespace installedprogram
