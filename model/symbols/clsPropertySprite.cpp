#include "model/symbols/clsPropertySprite.h"

#include "core/clsCSV.h"
#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/wrap.h"
#include "model/project/mdlMainProject.h"
#include "model/symbols/SpritePreview.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"

#include <algorithm>

namespace {

// One line of a loop's tree text: the depth in full-width spaces, then the sprite's name with
// the name of the button it was reached through.
QString treeLine(std::int32_t depth, const QString& name, const QString& suffix) {
    return QString(std::max(depth, 0), QChar(0x3000)) + QStringLiteral("└「") + name + suffix +
           QStringLiteral("」");
}

// True when the sprite or button shown at this depth closes the loop or contains it.
bool shownCloses(const clsSymbolData& shown, QString& strTree, std::int32_t depth,
                 LoopCheck& check) {
    if (auto* sprite = dynamic_cast<clsPropertySprite*>(shown.PropertyData().get()))
        return check.Closes(sprite->colLayer().get(), depth) ||
               sprite->CkHasLoop(strTree, depth, check);
    if (auto* button = dynamic_cast<clsPropertyButton*>(shown.PropertyData().get()))
        return button->CkHasLoop(strTree, depth, check);
    return false;
}

} // namespace

clsPropertySprite::~clsPropertySprite() {
    cUndoRedo_.reset();
    mdlMain::ClearCollection(colLayer_.get());
}

QString clsPropertySprite::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::Sprite);
}

void clsPropertySprite::colLayer(std::shared_ptr<LayerCollection> value) {
    colLayer_ = value ? std::move(value) : std::make_shared<LayerCollection>();
}

bool clsPropertySprite::CkHasLoop(QString& strTree) {
    return CkHasLoop(strTree, 0, nullptr);
}

bool clsPropertySprite::CkHasLoop(QString& strTree, std::int32_t TreeCount,
                                  const std::shared_ptr<LayerCollection>& colCkLayer) {
    if (!colCkLayer)
        strTree.clear();
    LoopCheck check(colCkLayer ? colCkLayer.get() : colLayer_.get());
    return CkHasLoopInLayers(strTree, TreeCount, check);
}

bool clsPropertySprite::CkHasLoop(QString& strTree, std::int32_t TreeCount, LoopCheck& check) {
    return CkHasLoopInLayers(strTree, TreeCount, check);
}

bool clsPropertySprite::CkHasLoopInLayers(QString& strTree, std::int32_t TreeCount,
                                          LoopCheck& check) {
    if (!check.Enter(colLayer_.get()))
        return false;
    const std::int32_t depth = vb::AddWrap(TreeCount, 1);
    bool found = false;
    for (const auto& layer : *colLayer_) {
        const auto symbol = layer ? layer->SymbolData() : nullptr;
        if (!symbol)
            continue;
        QString suffix;
        // Only the symbol's own type counts: link symbols are not followed.
        if (symbol->eType() == SymbolType::Sprite) {
            found = shownCloses(*symbol, strTree, depth, check);
        } else if (symbol->eType() == SymbolType::Button ||
                   symbol->eType() == SymbolType::Koma) {
            suffix = QStringLiteral(" | ") + symbol->Value();
            if (auto* koma = dynamic_cast<clsPropertyKoma*>(symbol->PropertyData().get())) {
                // The pictures are shown in the animation's place; never animations themselves.
                for (const auto& picture : *koma)
                    if ((found = picture && picture->eType() != SymbolType::Koma &&
                                 shownCloses(*picture, strTree, depth, check)))
                        break;
            } else {
                found = shownCloses(*symbol, strTree, depth, check);
            }
        }
        if (found) {
            const QString line = treeLine(depth, SpriteName_, suffix);
            strTree = strTree.isEmpty() ? line : line + QStringLiteral("\r\n") + strTree;
            break;
        }
    }
    check.Leave(colLayer_.get(), found);
    return found;
}

void clsPropertySprite::CopyTo(PropertyObject& target) const {
    auto& t = dynamic_cast<clsPropertySprite&>(target);
    t.SpriteName_ = SpriteName_;
    t.Width_ = Width_;
    t.height_ = height_;
    t.BasePoint(BasePoint());
    t.bl9Scale_ = bl9Scale_;
    t.ScaleGrid(ScaleGrid());
    auto layers = std::make_shared<LayerCollection>();
    layers->Reserve(colLayer_->Count());
    for (const auto& layer : *colLayer_)
        layers->Add(layer ? layer->Copy() : nullptr);
    // The copies' folders hold the copies: a removal that lowers a folder's count walks up from
    // the member it takes, and an unlinked copy would leave the count as it was.
    mdlMain::LinkAllLayerFolders(*layers);
    t.colLayer(std::move(layers));
    t.cUndoRedo_.reset();
}

void clsPropertySprite::Load(clsCSV& inCSV) {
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
    SpritePreview* writer = SpritePreview::Installed();
    if (!writer)
        throw vb::VbError::standard(91, QStringLiteral("clsPropertySprite.PreView"));
    writer->PreView(*this, colSymbol, inFontAdmin);
}
