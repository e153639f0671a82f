#pragma once
// Tests that need a real X server run this test program again under xvfb-run, with only their
// inner test selected and QUILLO_XVFB_INNER set; the inner test skips itself everywhere else.
#include "tests/app/TestApp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <signal.h>
#include <unistd.h>

namespace virtualserver {

// True in the process the virtual server runs.
inline bool Inner() {
    return !qEnvironmentVariableIsEmpty("QUILLO_XVFB_INNER");
}

// What runs on the virtual server beside the test: nothing, or a window manager (openbox), which
// stacks, activates and focuses windows as a desktop does (always-on-top windows, activation
// moving between programs).
enum class Desktop { Bare, WindowManager };

// Runs the inner test `filter` ("Suite.Name") under the virtual server and expects it to pass.
// Skips the calling test when xvfb-run is missing; fails instead under QUILLO_E2E_REQUIRED=1.
// With a window manager the test starts once the manager answers (xdotool), at most 60 s later;
// a server whose manager never answered is started once more.
// The screen measures `screen` pixels.
inline void RunInner(const QString& filter, Desktop desktop = Desktop::Bare,
                     QSize screen = QSize(1280, 1024)) {
    TestApp();
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) {
        if (qEnvironmentVariable("QUILLO_E2E_REQUIRED") == QLatin1String("1"))
            FAIL() << "xvfb-run is missing (scripts/install-deps installs xvfb and xauth)";
        GTEST_SKIP() << "xvfb-run is missing";
    }
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLO_XVFB_INNER"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QStringList arguments{
        QStringLiteral("-a"), QStringLiteral("-s"),
        QStringLiteral("-screen 0 %1x%2x24").arg(screen.width()).arg(screen.height())};
    if (desktop == Desktop::WindowManager) {
        for (const char* tool : {"openbox", "xdotool"}) {
            if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty()) {
                if (qEnvironmentVariable("QUILLO_E2E_REQUIRED") == QLatin1String("1"))
                    FAIL() << tool << " is missing (scripts/install-deps installs it)";
                GTEST_SKIP() << tool << " is missing";
            }
        }
        // The manager ends with the server, when the test has ended.
        // Exit status 3: the manager did not answer; what it said is shown.
        arguments << QStringLiteral("sh") << QStringLiteral("-c")
                  << QStringLiteral("log=$(mktemp); openbox >\"$log\" 2>&1 & i=0; "
                                    "until xdotool get_desktop >/dev/null 2>&1; do "
                                    "i=$((i + 1)); [ $i -lt 600 ] || { cat \"$log\"; exit 3; }; "
                                    "sleep 0.1; done; rm -f \"$log\"; exec \"$@\"")
                  << QStringLiteral("sh");
    }
    arguments << QCoreApplication::applicationFilePath()
              << QStringLiteral("--gtest_filter=") + filter;
    QString output;
    int status = 0;
    for (int attempt = 0; attempt < 2; ++attempt) {
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        // The server, the window manager and the test run in a session of their own, so that a
        // test that never ends takes all of them down with it.
        run.setChildProcessModifier([] { ::setsid(); });
        run.start(xvfb, arguments);
        if (!run.waitForFinished(300000)) {
            if (run.processId() > 0)
                ::kill(-pid_t(run.processId()), SIGKILL);
            run.waitForFinished(10000);
            FAIL() << "the test on the virtual server did not end within 300 s:\n"
                   << QString::fromLocal8Bit(run.readAll()).toStdString();
        }
        output = QString::fromLocal8Bit(run.readAll());
        status = run.exitCode();
        // Only a desktop that never came up is started again; the test had not begun.
        if (!(desktop == Desktop::WindowManager && status == 3 &&
              !output.contains(QStringLiteral("[ RUN"))))
            break;
    }
    EXPECT_EQ(status, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

// Runs the inner test `filter` on a bare server, then under a window manager, which activates
// the window clicked into.
inline void RunInnerOnBothDesktops(const QString& filter) {
    for (const Desktop desktop : {Desktop::Bare, Desktop::WindowManager})
        RunInner(filter, desktop);
}

} // namespace virtualserver
