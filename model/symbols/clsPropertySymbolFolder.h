#pragma once

#include "model/symbols/PropertyObject.h"

#include <QString>

#include <cstdint>

// The property object of a symbol folder (symbol type 13): a named group in the symbol list whose
// members are the LayerCount symbols that follow it. Membership itself is rebuilt from the counts
// after a project is read; only the name, the count and the open state are stored.
class clsPropertySymbolFolder : public PropertyObject {
public:
    std::int32_t eType() const { return 13; }
    QString TypeText() const override;
    QString DisplayName() const override { return FolderName_; }

    QString FolderName() const { return FolderName_; }
    void FolderName(const QString& value) { FolderName_ = value; }
    // Members, those of nested folders included.
    std::int32_t LayerCount() const override { return LayerCount_; }
    void LayerCount(std::int32_t value) override { LayerCount_ = value; }
    // Kept for callers; neither saved nor copied.
    std::int32_t FolderDepth() const { return FolderDepth_; }
    void FolderDepth(std::int32_t value) { FolderDepth_ = value; }
    // Shown open in the symbol list.
    bool Expand() const override { return Expand_; }
    void Expand(bool value) { Expand_ = value; }

    void CopyTo(PropertyObject& target) const override;
    // Three cells: FolderName, LayerCount, Expand. The cursor is left on the last.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

private:
    QString FolderName_;
    std::int32_t FolderDepth_ = 0;
    std::int32_t LayerCount_ = 0;
    bool Expand_ = true;
};
