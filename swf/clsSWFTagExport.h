#pragma once

#include "swf/SWFSymbolPair.h"
#include "swf/SWFTag.h"

#include <QString>

#include <cstdint>
#include <vector>

// ExportAssets (56), or below SWF 5 one Export tag (40) per symbol.
class clsSWFTagExport : public SWFTag {
public:
    std::int32_t TagNum() const override;
    void AddSymbol(std::int32_t id, const QString& name);
    void Save() override;

private:
    void saveExport4(const SWFSymbolPair& pair);

    std::vector<SWFSymbolPair> pairs_;
};
