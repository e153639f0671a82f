// The BMP reader on arbitrary file bytes. A crash, a read outside the bytes (the sanitizers) or a
// bitmap whose rows are not what its header says is a finding.
#include "platform/image/BmpReader.h"

#include "DibFuzz.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto decoded = image::ReadBmp(
        QByteArrayView(data, static_cast<qsizetype>(size)), kFuzzMaxPixels);
    if (!decoded)
        return 0;
    CheckDecoded(*decoded);
    return 0;
}
