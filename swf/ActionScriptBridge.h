#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The movie builder compiles frame scripts through SWF generation, a higher layer, which installs
// its compiler here at start-up.
class ActionScriptCompiler {
public:
    virtual ~ActionScriptCompiler() = default;
    // Compiles `script` for SWF `version` (UTF-8 source when blUTF8 and the version is above 5).
    // On success `out` holds the action records (possibly none) and the result is true; on
    // failure `out` holds the compiler's error text.
    virtual bool CompileActionScript(QByteArray& out, const QString& script, std::int32_t version,
                                     bool blUTF8) = 0;
};

namespace ActionScriptBridge {

// Installs `compiler` (not owned; it must outlive its installation); nullptr removes it.
void Install(ActionScriptCompiler* compiler);

// The installed compiler's result; without one, every compile fails with an error text.
bool CompileActionScript(QByteArray& out, const QString& script, std::int32_t version,
                         bool blUTF8);

} // namespace ActionScriptBridge
