/*
 * Splits a button or clip-action script into handler blocks through AuthoringBridge, then compiles
 * each block's text through ActionScriptBridge as UTF-8 at the current SWF version.
 */
#include "swf/EventScript.h"

#include "swf/ActionScriptBridge.h"
#include "swf/AuthoringBridge.h"
#include "swf/mdlSWFTag.h"

namespace EventScript {

bool Compile(const QString& script, std::int32_t mode, std::vector<CompiledHandler>& handlers) {
    if (script.isEmpty())
        return true;
    std::vector<ScriptEventBlock> blocks;
    std::int32_t position = 0;
    for (;;) {
        // The position is incremented before every call: the parser leaves it on the last block's
        // closing brace, so the next read starts after it, and a result of 0 ends the loop.
        ++position;
        ScriptEventBlock block;
        if (!AuthoringBridge::ParseEventBlock(script, position, block, mode))
            return false;
        if (position <= 0)
            break;
        blocks.push_back(std::move(block));
    }
    // The list is emptied only after the whole script has parsed, so a parse failure leaves the
    // caller's handlers as they were.
    handlers.clear();
    for (const auto& block : blocks) {
        QByteArray actions;
        if (!ActionScriptBridge::CompileActionScript(actions, block.Text,
                                                     mdlSWFTag::CurrentSWFVersion, true)) {
            handlers.clear();
            return false;
        }
        if (!actions.isEmpty())
            handlers.push_back({block.Flags, block.KeyCode, actions});
    }
    return true;
}

} // namespace EventScript
