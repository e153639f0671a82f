#pragma once
// Tests that need a real X server run this test program again under xvfb-run, with only their
// inner test selected and QUILLO_XVFB_INNER set; the inner test skips itself everywhere else.
#include "tests/app/TestApp.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace virtualserver {

// True in the process the virtual server runs.
inline bool Inner() {
    return !qEnvironmentVariableIsEmpty("QUILLO_XVFB_INNER");
}

// Runs the inner test `filter` ("Suite.Name") under the virtual server and expects it to pass.
// Skips the calling test when xvfb-run is missing; fails instead under QUILLO_E2E_REQUIRED=1.
inline void RunInner(const QString& filter) {
    TestApp();
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    if (xvfb.isEmpty()) {
        if (qEnvironmentVariable("QUILLO_E2E_REQUIRED") == QLatin1String("1"))
            FAIL() << "xvfb-run is missing (scripts/install-deps installs xvfb and xauth)";
        GTEST_SKIP() << "xvfb-run is missing";
    }
    QProcess run;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QUILLO_XVFB_INNER"), QStringLiteral("1"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    run.setProcessEnvironment(env);
    run.setProcessChannelMode(QProcess::MergedChannels);
    run.start(xvfb,
              {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1280x1024x24"),
               QCoreApplication::applicationFilePath(),
               QStringLiteral("--gtest_filter=") + filter});
    ASSERT_TRUE(run.waitForFinished(120000));
    const QString output = QString::fromLocal8Bit(run.readAll());
    EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("[  PASSED  ] 1 test"))) << output.toStdString();
}

} // namespace virtualserver
