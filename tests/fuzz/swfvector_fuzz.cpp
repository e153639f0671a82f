// The SWF movie reader on arbitrary file bytes. A crash, a read outside the data (the
// sanitizers), a hang, a loaded image naming a style it does not hold or a buffer left holding
// the file is a finding.
#include "FuzzInput.h"
#include "VectorChecks.h"
#include "import/vector/clsVector.h"
#include "swf/mdlSWFTag.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QString path = fuzz::InputFile(QStringLiteral("input.swf"), data, size);
    clsVector loader;
    if (loader.LoadFromFile(path) && !fuzz::StyleIndicesInLists(*loader.inVector()))
        std::abort();
    if (!mdlSWFTag::SWFBuffer.isEmpty())
        std::abort();
    return 0;
}
