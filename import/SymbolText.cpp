#include "import/SymbolText.h"

#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"
#include "model/symbols/clsPropertyText.h"

namespace mdlMain {

bool LoadSymbolText(clsPropertyText& text, const QString& path) {
    QByteArray bytes;
    try {
        if (!LoadFileToArray(bytes, path))
            return false;
    } catch (const vb::VbError&) {
        return false;
    }
    text.InitialText(vb::cp932::Decode(bytes));
    return true;
}

} // namespace mdlMain
