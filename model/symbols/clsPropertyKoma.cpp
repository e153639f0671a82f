/*
 * Implements the frame-by-frame animation property object: its size comes from the pictures'
 * sizes, and only the name and frames per picture are read and written as cells.
 */
#include "model/symbols/clsPropertyKoma.h"

#include "core/clsCSV.h"
#include "core/vb/convert.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"

#include <algorithm>

QString clsPropertyKoma::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::Koma);
}

void clsPropertyKoma::colKomas(std::shared_ptr<Pictures> value) {
    // A null collection becomes a new empty one, so SetSize and CopyTo can dereference it.
    colKomas_ = value ? std::move(value) : std::make_shared<Pictures>();
}

void clsPropertyKoma::SetSize() {
    std::int32_t w = 0;
    std::int32_t h = 0;
    for (const auto& picture : *colKomas_) {
        if (!picture || !picture->PropertyData())
            continue;
        // Width and height are taken separately: pictures of 40 × 10 and 20 × 30 give 40 × 30; no
        // sized picture gives 0 × 0.
        if (const auto size = picture->PropertyData()->PixelSize()) {
            w = std::max(w, size->width());
            h = std::max(h, size->height());
        }
    }
    Width_ = w;
    height_ = h;
}

void clsPropertyKoma::CopyTo(PropertyObject& target) const {
    auto& t = dynamic_cast<clsPropertyKoma&>(target);
    t.KomaName_ = KomaName_;
    t.DispCount_ = DispCount_;
    // A new list of the same pointers, so adding or removing pictures in the copy leaves the
    // source's list unchanged.
    t.colKomas_ = std::make_shared<Pictures>(*colKomas_);
    t.Width_ = Width_;
    t.height_ = height_;
}

void clsPropertyKoma::Load(clsCSV& inCSV) {
    KomaName_ = inCSV.Value();
    inCSV.Right();
    DispCount_ = vb::CLng(inCSV.ValueView());
}

void clsPropertyKoma::Save(clsCSV& inCSV) {
    inCSV.Value(KomaName_);
    inCSV.Right();
    inCSV.Value(vb::CStr(DispCount_));
}
