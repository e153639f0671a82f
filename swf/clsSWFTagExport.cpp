/*
 * Collects symbol id and name pairs and writes them as exports. Below SWF 5 it writes one short
 * Export tag per pair. Otherwise it writes a single long ExportAssets tag holding the pair count
 * and then every pair.
 */
#include "swf/clsSWFTagExport.h"

#include "core/vb/cp932.h"
#include "swf/mdlSWFTag.h"

std::int32_t clsSWFTagExport::TagNum() const {
    return mdlSWFTag::CurrentSWFVersion < 5 ? 40 : 56;
}

void clsSWFTagExport::AddSymbol(std::int32_t id, const QString& name) {
    pairs_.push_back({id, name});
}

void clsSWFTagExport::saveExport4(const SWFSymbolPair& pair) {
    const QByteArray name = vb::cp932::Encode(pair.Name);
    // The length is the name's CP932 byte count plus three: two bytes for the id and one more.
    mdlSWFTag::SetTagHeader(40, static_cast<std::int32_t>(name.size()) + 3, false);
    mdlSWFTag::SetBytes(2, pair.ID);
    mdlSWFTag::SetString(pair.Name, true, false);
}

void clsSWFTagExport::Save() {
    if (mdlSWFTag::CurrentSWFVersion < 5) {
        for (const SWFSymbolPair& pair : pairs_)
            saveExport4(pair);
        return;
    }
    const std::int32_t body = mdlSWFTag::StartLongTag(56);
    mdlSWFTag::SetBytes(2, static_cast<std::int32_t>(pairs_.size()));
    for (const SWFSymbolPair& pair : pairs_) {
        mdlSWFTag::SetBytes(2, pair.ID);
        mdlSWFTag::SetString(pair.Name, true, true);
    }
    mdlSWFTag::FinishLongTag(body);
}
