// The MLD reader on arbitrary file bytes (see MidiFamily.h).
#include "MidiFamily.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ReadMidiFamily(QStringLiteral("mld"), 1, data, size);
    return 0;
}
