/*
 * Implements the button property object, whose size and automatic hit rectangle both come from the
 * up state. PixelSize follows up states through nested buttons, and SetNewHitRect builds a
 * rectangle vector from that size. Load and Save move the CSV cursor cell by cell with Right, so
 * their cell order must match; Save always writes the newest layout, while Load stops early on
 * older rows.
 */
#include "model/symbols/clsPropertyButton.h"

#include "core/ProjectFileVersion.h"
#include "core/TwipsField.h"
#include "core/clsCSV.h"
#include "core/vb/convert.h"
#include "core/vb/wrap.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"

#include <algorithm>
#include <unordered_set>

namespace {

// Files from version 0.5.12 on carry the down and over state transforms.
constexpr std::int32_t kStateTransformVersion = 0x50C00;

// Twips per pixel; hit rectangles are built in twips.
constexpr std::int32_t kTwipsPerPixel = 20;

// The corner (twips) of a hit area of `size` twips around the base point `base` (pixels). A base
// point far out (files hold any) brings the whole rectangle to the end of what a movie's
// coordinates hold, so that it can be written.
std::int32_t hitCorner(std::int32_t base, std::int32_t size) {
    // The corner is minus the base point in twips, clamped so that corner plus size stays within
    // TwipsField; a negative size counts as 0. Example: base 15 gives -300. The 64-bit product
    // cannot overflow before the clamp.
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(-std::int64_t{base} * kTwipsPerPixel,
                                                              TwipsField::Min,
                                                              TwipsField::Max - std::max(size, 0)));
}

} // namespace

QString clsPropertyButton::TypeText() const {
    return SymbolType::TypeTextOf(SymbolType::Button);
}

std::optional<QSize> clsPropertyButton::PixelSize() const {
    // The up state may itself be a button; a damaged file may even hold a ring of them.
    std::unordered_set<const PropertyObject*> seen{this};
    const clsPropertyButton* button = this;
    for (;;) {
        const auto& up = button->UpSymbol_;
        const PropertyObject* p = up ? up->PropertyData().get() : nullptr;
        if (!p || !seen.insert(p).second)
            return QSize(0, 0);
        button = dynamic_cast<const clsPropertyButton*>(p);
        if (!button)
            return p->PixelSize().value_or(QSize(0, 0));
    }
}

std::int32_t clsPropertyButton::Width() const {
    return PixelSize()->width();
}

std::int32_t clsPropertyButton::height() const {
    return PixelSize()->height();
}

void clsPropertyButton::SetNewHitRect() {
    const std::int32_t w = vb::MulWrap(Width(), kTwipsPerPixel);
    const std::int32_t h = vb::MulWrap(height(), kTwipsPerPixel);
    POINT offset;
    // Only a sprite up state shifts the rectangle: a 30 × 20 sprite with base point (15, 10) gives
    // 600 × 400 twips at (-300, -200).
    if (UpSymbol_ && UpSymbol_->eType() == SymbolType::Sprite) {
        if (const auto* sprite =
                dynamic_cast<const clsPropertySprite*>(UpSymbol_->PropertyData().get()))
            offset = {hitCorner(sprite->baseX(), w), hitCorner(sprite->baseY(), h)};
    }
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(SymbolType::Vector);
    if (symbol->PropertyData())
        symbol->PropertyData()->MakeRectShape(offset.x, offset.y, w, h);
    AutoHitTestSymbol_ = std::move(symbol);
}

void clsPropertyButton::CopyTo(PropertyObject& target) const {
    auto& t = dynamic_cast<clsPropertyButton&>(target);
    t.ButtonName_ = ButtonName_;
    t.HitTestSymbol_ = HitTestSymbol_;
    t.DownSymbol_ = DownSymbol_;
    t.OverSymbol_ = OverSymbol_;
    t.UpSymbol_ = UpSymbol_;
    t.blAutoHitTest_ = blAutoHitTest_;
    t.bl9Scale_ = bl9Scale_;
    t.grid_ = grid_;
    // Copied into the target's own transform objects, so the two buttons share state symbols but
    // never a transform.
    matrixDown_->CopyTo(t.matrixDown_);
    matrixOver_->CopyTo(t.matrixOver_);
}

void clsPropertyButton::Load(clsCSV& inCSV) {
    ButtonName_ = inCSV.Value();
    inCSV.Right();
    blAutoHitTest_ = vb::CBool(inCSV.ValueView());
    inCSV.Right();
    // Stops after the 9-slice group on older rows; the down and over transforms then keep whatever
    // they held before.
    if (!LoadNineSlice(inCSV, bl9Scale_, grid_) || ProjectFileVersion < kStateTransformVersion)
        return;
    inCSV.Right();
    LoadMatrix(inCSV, *matrixDown_);
    inCSV.Right();
    LoadMatrix(inCSV, *matrixOver_);
}

void clsPropertyButton::Save(clsCSV& inCSV) {
    inCSV.Value(ButtonName_);
    inCSV.Right();
    inCSV.Value(vb::CStr(blAutoHitTest_));
    inCSV.Right();
    // Written whatever version was loaded, so every saved row has the newest layout.
    SaveNineSlice(inCSV, bl9Scale_, grid_);
    inCSV.Right();
    SaveMatrix(inCSV, *matrixDown_);
    inCSV.Right();
    SaveMatrix(inCSV, *matrixOver_);
}

std::shared_ptr<clsButtonMatrix> clsPropertyButton::orNew(std::shared_ptr<clsButtonMatrix> matrix) {
    // Keeps every transform non-null, which CopyTo, Load and Save dereference unchecked.
    return matrix ? std::move(matrix) : std::make_shared<clsButtonMatrix>();
}

std::int32_t clsPropertyButton::SymbolIndex(const std::shared_ptr<clsSymbolData>& symbol) {
    return symbol ? symbol->Index() : 0;
}

bool clsPropertyButton::IsMatrixUsed(const clsButtonMatrix& matrix) {
    return matrix.TranslatePosX() != 0 || matrix.TranslatePosY() != 0 ||
           !matrix.inEditColor->CkDefault();
}

void clsPropertyButton::LoadMatrix(clsCSV& inCSV, clsButtonMatrix& matrix) {
    // A False flag resets to zero offset and default colour and leaves the cursor on the flag,
    // matching SaveMatrix's one-cell form.
    if (!vb::CBool(inCSV.ValueView())) {
        matrix.TranslatePos(POINT{});
        matrix.inEditColor->SetDefault();
        return;
    }
    inCSV.Right();
    matrix.TranslatePosX(vb::CLng(inCSV.ValueView()));
    inCSV.Right();
    matrix.TranslatePosY(vb::CLng(inCSV.ValueView()));
    inCSV.Right();
    matrix.inEditColor->Load(inCSV);
}

void clsPropertyButton::SaveMatrix(clsCSV& inCSV, const clsButtonMatrix& matrix) {
    if (!IsMatrixUsed(matrix)) {
        inCSV.Value(vb::CStr(false));
        return;
    }
    inCSV.Value(vb::CStr(true));
    inCSV.Right();
    inCSV.Value(vb::CStr(matrix.TranslatePosX()));
    inCSV.Right();
    inCSV.Value(vb::CStr(matrix.TranslatePosY()));
    inCSV.Right();
    matrix.inEditColor->Save(inCSV);
}
