// The SMAF reader on arbitrary file bytes (see MidiFamily.h).
#include "MidiFamily.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ReadMidiFamily(QStringLiteral("mmf"), 2, data, size);
    return 0;
}
