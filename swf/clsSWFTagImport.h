#pragma once

#include "swf/SWFSymbolPair.h"
#include "swf/SWFTag.h"

#include <QString>

#include <cstdint>
#include <vector>

// ImportAssets (57), ImportAssets2 (71) from SWF 8; nothing below SWF 5.
class clsSWFTagImport : public SWFTag {
public:
    std::int32_t TagNum() const override;
    // The stored (and written) URL: backslashes doubled, then every slash preceded by a
    // backslash.
    const QString& URL() const { return URL_; }
    void URL(const QString& value);
    void AddSymbol(std::int32_t id, const QString& name);
    void Save() override;

private:
    QString URL_;
    std::vector<SWFSymbolPair> pairs_;
};
