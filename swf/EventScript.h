#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

// One compiled on(...) or onClipEvent(...) handler: its event bits, key code and actions.
struct CompiledHandler {
    std::int32_t Flags = 0;
    std::uint8_t KeyCode = 0;
    QByteArray Actions;
};

namespace EventScript {

// Compiles the handlers of a button (mode 1) or clip-action (mode 2) script for the current SWF
// version into `handlers`. An empty script succeeds and changes nothing; a script that does not
// parse gives false and changes nothing; a handler that does not compile gives false and empties
// the list. Handlers that compile to no actions are left out.
bool Compile(const QString& script, std::int32_t mode, std::vector<CompiledHandler>& handlers);

} // namespace EventScript
