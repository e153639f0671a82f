// The project reader on arbitrary file bytes, plain or compressed. A crash, a read outside the
// data (the sanitizers) or a project that is read but cannot be written again is a finding.
// Seed it with tests/fixtures/projects.
#include "core/StoredPath.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectWriter.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir dir;
    static const QString path = StoredPath::FromNative(dir.filePath(QStringLiteral("input.jxv")));
    static const QString out = StoredPath::FromNative(dir.filePath(QStringLiteral("out.jxv")));
    {
        QFile file(StoredPath::ToNative(path));
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    }
    ProjectContent content;
    if (!ProjectReader::LoadProject(path, false, content))
        return 0;
    std::int32_t number = 0;
    QString description;
    if (!ProjectWriter::SaveProject(content, out, number, description))
        std::abort();
    return 0;
}
