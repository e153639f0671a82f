/*
 * Collects imported symbol pairs under an escaped URL and writes them as ImportAssets or, from SWF
 * 8, as ImportAssets2. Below SWF 5 TagNum is -1 and Save writes nothing.
 */
#include "swf/clsSWFTagImport.h"

#include "swf/mdlSWFTag.h"

std::int32_t clsSWFTagImport::TagNum() const {
    const std::int32_t version = mdlSWFTag::CurrentSWFVersion;
    return version >= 8 ? 71 : version >= 5 ? 57 : -1;
}

void clsSWFTagImport::URL(const QString& value) {
    QString escaped = value;
    // Backslashes are doubled before slashes are escaped, because the other order would double the
    // new backslashes too: "a/b" becomes "a\/b", not "a\\/b".
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('/'), QLatin1String("\\/"));
    URL_ = escaped;
}

void clsSWFTagImport::AddSymbol(std::int32_t id, const QString& name) {
    pairs_.push_back({id, name});
}

void clsSWFTagImport::Save() {
    const std::int32_t code = TagNum();
    if (code < 0)
        return;
    const std::int32_t body = mdlSWFTag::StartLongTag(code);
    mdlSWFTag::SetString(URL_, true, true);
    if (code == 71)
        mdlSWFTag::SetBytes(2, 1); // the reserved bytes of ImportAssets2
    mdlSWFTag::SetBytes(2, static_cast<std::int32_t>(pairs_.size()));
    for (const SWFSymbolPair& pair : pairs_) {
        mdlSWFTag::SetBytes(2, pair.ID);
        mdlSWFTag::SetString(pair.Name, true, true);
    }
    mdlSWFTag::FinishLongTag(body);
}
