// The compressed project container on arbitrary bytes. A crash, a read outside the data (the
// sanitizers), an allocation past the length checks, a text of another length than the header
// gives, or a text that does not come back whole from packing it again is a finding.
#include "model/project/ProjectReader.h"
#include "model/project/ProjectWriter.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray file(reinterpret_cast<const char*>(data), qsizetype(size));
    QByteArray text;
    if (!ProjectReader::UnpackContainer(file, text))
        return 0;
    // Bytes 4 to 7: the text's length, little-endian.
    std::uint32_t length = 0;
    for (int i = 3; i >= 0; --i)
        length = (length << 8) | data[4 + i];
    if (std::uint32_t(text.size()) != length)
        std::abort();
    QByteArray packed;
    QByteArray unpacked;
    if (!ProjectWriter::PackContainer(text, packed) ||
        !ProjectReader::UnpackContainer(packed, unpacked) || unpacked != text)
        std::abort();
    return 0;
}
