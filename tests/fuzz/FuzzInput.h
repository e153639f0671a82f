#pragma once

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

// What the targets share: a private folder of the run, the input written to a file in it for the
// readers that take a path, and quiet message boxes. A reader that rejects its input shows a
// message (through the default prompt, a log line); millions of such lines would only slow the
// run, so debug, information and warning lines are dropped. Critical and fatal ones still show.
namespace fuzz {

inline const bool quietLog = [] {
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    return true;
}();

// The folder of this run, removed at exit. It lies in memory where the system offers a folder
// there: on a disk, writing and replacing small files for every input slows a run many times.
inline const QTemporaryDir& Folder() {
    static const QTemporaryDir dir = [] {
        const QFileInfo shm(QStringLiteral("/dev/shm"));
        return shm.isDir() && shm.isWritable()
                   ? QTemporaryDir(QStringLiteral("/dev/shm/quillo-fuzz-XXXXXX"))
                   : QTemporaryDir();
    }();
    if (!dir.isValid())
        std::abort();
    return dir;
}

// The path of `name` in the folder of this run (this system's form).
inline QString PathOf(const QString& name) {
    return Folder().filePath(name);
}

// Writes the input as the file `name` in the folder of this run and gives its path.
inline QString InputFile(const QString& name, const std::uint8_t* data, std::size_t size) {
    const QString path = PathOf(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(reinterpret_cast<const char*>(data), qint64(size)) != qint64(size))
        std::abort();
    return path;
}

} // namespace fuzz
