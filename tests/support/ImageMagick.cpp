/*
 * Runs ImageMagick's convert and identify through QProcess and returns their standard output; a
 * program that does not start or ends abnormally is reported as a non-fatal gtest failure and
 * gives an empty result.
 */
#include "tests/support/ImageMagick.h"

#include "tests/support/FileBytes.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace imagemagick {
namespace {

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted()) {
        ADD_FAILURE() << program.toStdString()
                      << " is missing: scripts/install-deps installs imagemagick";
        return {};
    }
    process.closeWriteChannel();
    QByteArray out;
    // Waits in 100 ms slices, gathering output as it arrives, then takes whatever remains after
    // exit.
    while (!process.waitForFinished(100))
        out += process.readAllStandardOutput();
    out += process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " " << arguments.join(u' ').toStdString()
                      << ": " << process.readAllStandardError().toStdString();
        return {};
    }
    return out;
}

} // namespace

QByteArray Convert(const QStringList& arguments) {
    return run(QStringLiteral("convert"), arguments);
}

QByteArray Make(const QStringList& arguments, const QString& output) {
    Convert(QStringList(arguments) << output);
    const qsizetype colon = output.indexOf(u':');
    // A colon after index 1 marks a FORMAT: prefix: "png:/tmp/a.png" reads /tmp/a.png, while
    // "C:/a.png", with its colon at 1, stays whole.
    return ReadFileBytes(colon > 1 ? output.mid(colon + 1) : output);
}

QByteArray Rgba(const QString& path) {
    return Convert({path + QStringLiteral("[0]"), QStringLiteral("-depth"), QStringLiteral("8"),
                    QStringLiteral("rgba:-")});
}

int JpegQuality(const QString& path) {
    // toInt gives 0 when identify fails and prints nothing.
    return run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%Q"), path})
        .trimmed()
        .toInt();
}

} // namespace imagemagick
