#pragma once

#include <QString>

#include <cstdint>

// One on(...) or onClipEvent(...) handler of a button or clip-action script, as the script
// parser of SWF generation returns it.
struct ScriptEventBlock {
    // On success the first position (1-based) of the body; on failure where the fault is.
    std::int32_t Position = 0;
    // The event bits: button conditions (mode 1) or clip events (mode 2).
    std::int32_t Flags = 0;
    // The key of a key-press event; 0 without one.
    std::uint8_t KeyCode = 0;
    // The body between the braces on success; the error text on failure.
    QString Text;
};
