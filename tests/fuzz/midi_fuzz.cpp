// The MIDI (SMF) reader on arbitrary file bytes (see MidiFamily.h).
#include "MidiFamily.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::ReadMidiFamily(QStringLiteral("mid"), 0, data, size);
    return 0;
}
