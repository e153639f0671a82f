#include "swf/AuthoringBridge.h"

namespace AuthoringBridge {

namespace {
AuthoringServices* installed = nullptr;
}

void Install(AuthoringServices* services) {
    installed = services;
}

bool ParseEventBlock(const QString& script, std::int32_t& position, ScriptEventBlock& block,
                     std::int32_t mode) {
    if (!installed) {
        block.Text = QStringLiteral("no script parser is installed");
        return false;
    }
    return installed->ParseEventBlock(script, position, block, mode);
}

} // namespace AuthoringBridge
