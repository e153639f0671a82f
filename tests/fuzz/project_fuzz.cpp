// The project reader on arbitrary file bytes, plain or compressed, with the vector kind as the
// program registers it. A crash, a read outside the data (the sanitizers) or a project that is
// read but cannot be written again is a finding.
#include "FuzzInput.h"
#include "core/StoredPath.h"
#include "import/vector/VectorKind.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        RegisterVectorKind(fuzz::Folder().path());
        return true;
    }();
    (void)registered;
    const QString path =
        StoredPath::FromNative(fuzz::InputFile(QStringLiteral("input.jxv"), data, size));
    static const QString out = StoredPath::FromNative(fuzz::PathOf(QStringLiteral("out.jxv")));
    ProjectContent content;
    if (!ProjectReader::LoadProject(path, false, content))
        return 0;
    std::int32_t number = 0;
    QString description;
    if (!ProjectWriter::SaveProject(content, out, number, description))
        std::abort();
    return 0;
}
