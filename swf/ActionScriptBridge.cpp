/*
 * Forwards each compile request to one process-wide compiler pointer set by Install, letting lower
 * layers compile scripts without depending on the layer that provides the compiler.
 */
#include "swf/ActionScriptBridge.h"

namespace ActionScriptBridge {

namespace {
ActionScriptCompiler* installed = nullptr;
}

void Install(ActionScriptCompiler* compiler) { installed = compiler; }

bool CompileActionScript(QByteArray& out, const QString& script, std::int32_t version,
                         bool blUTF8) {
    if (!installed) {
        // With no compiler installed, `out` carries an error text, just as a failed compile would.
        out = QByteArrayLiteral("no ActionScript compiler is installed");
        return false;
    }
    return installed->CompileActionScript(out, script, version, blUTF8);
}

} // namespace ActionScriptBridge
