#pragma once

#include "model/timeline/KeyFrameObject.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsCSV;

// The folder record of a layer folder (symbol type 15), held by the folder layer's key frame.
// The layers that follow the folder layer in the layer list are its members.
class clsLayerFolder : public FrameObject<clsLayerFolder> {
public:
    std::int32_t eType() const override { return 15; }

    const QString& FolderName() const { return folderName_; }
    void FolderName(const QString& value) { folderName_ = value; }
    const QString& Comment() const { return comment_; }
    void Comment(const QString& value) { comment_ = value; }

    // Members, the layers of nested folders included.
    std::int32_t LayerCount() const { return layerCount_; }
    void LayerCount(std::int32_t value) { layerCount_ = value; }

    // Nesting depth for drawing; neither saved nor copied.
    std::int32_t FolderDepth() const { return folderDepth_; }
    void FolderDepth(std::int32_t value) { folderDepth_ = value; }

    // Shown open in the layer table.
    bool Expand() const { return expand_; }
    void Expand(bool value) { expand_ = value; }

    // Copies name, member count, expanded flag and comment.
    std::shared_ptr<clsLayerFolder> Copy() const;

    // Cells: FolderName, LayerCount, Expand, Comment. The cursor is left on the last cell.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) const override;

private:
    QString folderName_;
    QString comment_;
    std::int32_t layerCount_ = 0;
    std::int32_t folderDepth_ = 0;
    bool expand_ = true;
};
