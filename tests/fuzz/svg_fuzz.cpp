// The SVG reader on arbitrary file bytes, as a ".svgz" file when they start like a zlib or gzip
// stream, else as ".svg". A crash, a hang, a sanitizer report, or a load that reports success
// without a sub-shape is a finding.
#include "FuzzInput.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const bool compressed = size >= 2 && (data[0] == 0x78 || (data[0] == 0x1F && data[1] == 0x8B));
    const QString path = fuzz::InputFile(
        compressed ? QStringLiteral("input.svgz") : QStringLiteral("input.svg"), data, size);
    clsVector loader;
    if (loader.LoadFromFile(path)) {
        if (!loader.inVector() || loader.inVector()->colShapeData()->IsEmpty())
            std::abort();
    }
    return 0;
}
