// The TKW reader on arbitrary file bytes. A crash, a read outside the table (the sanitizers), an
// unbounded allocation or a loaded image naming a style it does not hold is a finding.
#include "FuzzInput.h"
#include "VectorChecks.h"
#include "import/vector/clsVector.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::InputFile(QStringLiteral("input.tkw"), data, size);
    clsVector loader;
    if (loader.LoadFromFile(path) && !fuzz::StyleIndicesInLists(*loader.inVector()))
        std::abort();
    return 0;
}
