#pragma once

#include "swf/ScriptEventBlock.h"

#include <QString>

#include <cstdint>

// The services of SWF generation, a higher layer, that tags call while they are built: the
// script parser of button and clip-action scripts. Generation installs its implementation at
// start-up.
class AuthoringServices {
public:
    virtual ~AuthoringServices() = default;
    // Reads the next handler of `script` after `position` (1-based; the caller adds 1 before
    // each call, starting from 0). True with the block and `position` on its closing brace; true
    // with `position` 0 at the end of the script; false with the error in the block. `mode`: 1
    // button script, 2 clip-action script.
    virtual bool ParseEventBlock(const QString& script, std::int32_t& position,
                                 ScriptEventBlock& block, std::int32_t mode) = 0;
};

namespace AuthoringBridge {

// Installs `services` (not owned; they must outlive their installation); nullptr removes them.
void Install(AuthoringServices* services);

// The installed parser's result; without one every parse fails with an error text.
bool ParseEventBlock(const QString& script, std::int32_t& position, ScriptEventBlock& block,
                     std::int32_t mode);

} // namespace AuthoringBridge
