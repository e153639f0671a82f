/*
 * Implements the sprite property object: its type text, replacement of its layer collection, a
 * deep copy of its layers, reading and writing of its cells, and a preview handed to an installed
 * writer. CopyTo builds fresh layer copies and relinks their folders before installing them on the
 * target, whose undo history it then drops. Load and Save walk the same cell order, moving the CSV
 * cursor right between cells and leaving the 9-slice group to LoadNineSlice and SaveNineSlice.
 */
#include "model/symbols/clsPropertySprite.h"

#include "core/clsCSV.h"
#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/project/mdlMainProject.h"
#include "model/symbols/SpritePreview.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"

clsPropertySprite::~clsPropertySprite() {
    // The undo history is dropped first, then the layer collection is emptied through
    // mdlMain::ClearCollection.
    cUndoRedo_.reset();
    mdlMain::ClearCollection(colLayer_.get());
}

QString clsPropertySprite::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::Sprite);
}

void clsPropertySprite::colLayer(std::shared_ptr<LayerCollection> value) {
    // A null value installs a fresh empty collection, so colLayer_ is never null and CopyTo can
    // dereference it without a check.
    colLayer_ = value ? std::move(value) : std::make_shared<LayerCollection>();
}

void clsPropertySprite::CopyTo(PropertyObject& target) const {
    // The reference form of dynamic_cast throws std::bad_cast when target is not a sprite
    // property.
    auto& t = dynamic_cast<clsPropertySprite&>(target);
    t.SpriteName_ = SpriteName_;
    t.Width_ = Width_;
    t.height_ = height_;
    t.BasePoint(BasePoint());
    t.bl9Scale_ = bl9Scale_;
    t.ScaleGrid(ScaleGrid());
    auto layers = std::make_shared<LayerCollection>();
    // Each layer is copied through its Copy; a null slot stays null, so the new list keeps the
    // count and order of the old one.
    layers->Reserve(colLayer_->Count());
    for (const auto& layer : *colLayer_)
        layers->Add(layer ? layer->Copy() : nullptr);
    // The copies' folders hold the copies: a removal that lowers a folder's count walks up from
    // the member it takes, and an unlinked copy would leave the count as it was.
    mdlMain::LinkAllLayerFolders(*layers);
    t.colLayer(std::move(layers));
    // Any history the target had is discarded, so edits on the copy start from none.
    t.cUndoRedo_.reset();
}

void clsPropertySprite::Load(clsCSV& inCSV) {
    // The cursor ends on the first 9-slice cell when LoadNineSlice takes over; Save writes the
    // same order.
    SpriteName_ = inCSV.Value();
    inCSV.Right();
    Width_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    height_ = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    base_.x = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    base_.y = vb::CLng(inCSV.ValueView());
    inCSV.Right();
    LoadNineSlice(inCSV, bl9Scale_, grid_);
}

void clsPropertySprite::Save(clsCSV& inCSV) {
    inCSV.Value(SpriteName_);
    inCSV.Right();
    inCSV.Value(vb::CStr(Width_));
    inCSV.Right();
    inCSV.Value(vb::CStr(height_));
    inCSV.Right();
    inCSV.Value(vb::CStr(base_.x));
    inCSV.Right();
    inCSV.Value(vb::CStr(base_.y));
    inCSV.Right();
    SaveNineSlice(inCSV, bl9Scale_, grid_);
}

void clsPropertySprite::PreView(const vb::List<std::shared_ptr<clsSymbolData>>& colSymbol,
                                const std::shared_ptr<clsFontAdmin>& inFontAdmin) const {
    // The writer is looked up on every call rather than stored.
    SpritePreview* writer = SpritePreview::Installed();
    if (!writer)
        throw vb::VbError::standard(91, QStringLiteral("clsPropertySprite.PreView"));
    writer->PreView(*this, colSymbol, inFontAdmin);
}
