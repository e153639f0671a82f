#pragma once

#include "core/PointTypes.h"
#include "core/vb/List.h"
#include "model/symbols/PropertyObject.h"
#include "model/symbols/ScaleGridRect.h"

#include <QString>

#include <cstdint>
#include <memory>

class clsFontAdmin;
class clsLayer;
class clsSymbolData;
class clsUndoRedo;

// The property object of a sprite symbol (symbol type 7): a movie clip with a timeline of its
// own. It owns the sprite's layers and, when the undo setting keeps one history per sprite, its
// undo history; it holds the name, the box size, the base point and the 9-slice grid. The layers
// are not among the property cells: project files keep them in a section per sprite.
class clsPropertySprite : public PropertyObject {
public:
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    clsPropertySprite() = default;
    ~clsPropertySprite() override;
    clsPropertySprite(const clsPropertySprite&) = delete;
    clsPropertySprite& operator=(const clsPropertySprite&) = delete;

    std::int32_t eType() const { return 7; }
    QString TypeText() const override;
    QString DisplayName() const override { return SpriteName_; }

    // The sprite's timeline; always a collection (setting none installs a new empty one).
    const std::shared_ptr<LayerCollection>& colLayer() const { return colLayer_; }
    void colLayer(std::shared_ptr<LayerCollection> value);
    // The sprite's own undo history; none until the first recorded edit asks for one.
    const std::shared_ptr<clsUndoRedo>& cUndoRedo() const { return cUndoRedo_; }
    void cUndoRedo(std::shared_ptr<clsUndoRedo> value) { cUndoRedo_ = std::move(value); }

    QString SpriteName() const { return SpriteName_; }
    void SpriteName(const QString& value) { SpriteName_ = value; }
    // Pixels.
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }
    std::optional<QSize> PixelSize() const override { return QSize(Width_, height_); }
    // The registration point in pixels from the top-left corner of the box.
    std::int32_t baseX() const { return base_.x; }
    void baseX(std::int32_t value) { base_.x = value; }
    std::int32_t baseY() const { return base_.y; }
    void baseY(std::int32_t value) { base_.y = value; }
    POINT BasePoint() const { return base_; }
    void BasePoint(const POINT& value) { base_ = value; }
    // 9-slice scaling: the flag and the inner rectangle in twips.
    bool bl9Scale() const { return bl9Scale_; }
    void bl9Scale(bool value) { bl9Scale_ = value; }
    ScaleGridRect ScaleGrid() const { return grid_; }
    void ScaleGrid(const ScaleGridRect& value) { grid_ = value; }

    // Writes "SyblPrev.swf" in the run's preview folder through the installed SpritePreview:
    // frame 1 of the sprite's layers on a stage of its size, with the symbols of `colSymbol` and
    // the fonts of `inFontAdmin`; an empty movie of that size for a sprite without layers.
    // Without an installed writer error 91 is raised.
    void PreView(const vb::List<std::shared_ptr<clsSymbolData>>& colSymbol,
                 const std::shared_ptr<clsFontAdmin>& inFontAdmin) const;

    // Every stored value and copies of the layers (sharing the symbols they show); the copy
    // has no undo history.
    void CopyTo(PropertyObject& target) const override;
    // Ten cells: SpriteName, Width, height, baseX, baseY, then the 9-slice group (flag, Xmin,
    // Xmax, Ymin, Ymax), which older rows lack. The cursor is left on the last cell read.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

private:
    QString SpriteName_;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
    POINT base_;
    bool bl9Scale_ = false;
    ScaleGridRect grid_;
    std::shared_ptr<LayerCollection> colLayer_ = std::make_shared<LayerCollection>();
    std::shared_ptr<clsUndoRedo> cUndoRedo_;
};
