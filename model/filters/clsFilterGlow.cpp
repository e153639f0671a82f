#include "model/filters/clsFilterGlow.h"

#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"

bool clsFilterGlow::CkMorphing(const clsFilterGlow& other) const {
    return color_ != other.color_ || colorA_ != other.colorA_ || blurX_ != other.blurX_ ||
           blurY_ != other.blurY_ || strength_ != other.strength_ || passes_ != other.passes_;
}

std::shared_ptr<clsFilterGlow> clsFilterGlow::Morphing(const clsFilterGlow& other,
                                                       double sourceWeight,
                                                       double destinationWeight) const {
    const double sw = sourceWeight;
    const double dw = destinationWeight;
    auto result = std::make_shared<clsFilterGlow>();
    result->color_ = color_.Morph(other.color_, sw, dw);
    result->colorA_ = MorphByte(colorA_, other.colorA_, sw, dw);
    result->BlurX(MorphSingle(blurX_, other.blurX_, sw, dw));
    result->BlurY(MorphSingle(blurY_, other.blurY_, sw, dw));
    result->Strength(MorphSingle(strength_, other.strength_, sw, dw));
    result->passes_ = MorphLong(passes_, other.passes_, sw, dw);
    result->inner_ = inner_;
    result->knockout_ = knockout_;
    result->compositeSource_ = compositeSource_;
    return result;
}

bool clsFilterGlow::CkUpDate(const clsFilterGlow& other) const {
    return CkMorphing(other) || inner_ != other.inner_ || knockout_ != other.knockout_ ||
           compositeSource_ != other.compositeSource_;
}

std::shared_ptr<clsFilterGlow> clsFilterGlow::Copy() const {
    std::shared_ptr<clsFilterGlow> result;
    CopyTo(result);
    return result;
}

void clsFilterGlow::CopyTo(std::shared_ptr<clsFilterGlow>& target) const {
    if (!target)
        target = std::make_shared<clsFilterGlow>();
    target->GlowColor(GlowColor());
    target->GlowColorA(colorA_);
    target->BlurX(blurX_);
    target->BlurY(blurY_);
    target->Strength(strength_);
    target->blInner(inner_);
    target->blKnockout(knockout_);
    target->blCompositeSource(compositeSource_);
    target->Passes(passes_);
}

std::shared_ptr<clsFilterGlow> clsFilterGlow::AuthoringCopy() const {
    std::shared_ptr<clsFilterGlow> result;
    AuthoringCopyTo(result, nullptr);
    return result;
}

void clsFilterGlow::AuthoringCopyTo(std::shared_ptr<clsFilterGlow>& target,
                                    const std::shared_ptr<clsFilterGlow>& reference) const {
    if (!target)
        target = std::make_shared<clsFilterGlow>();
    if (reference) {
        target->GlowColor(reference->GlowColor());
        target->BlurX(reference->blurX_);
        target->BlurY(reference->blurY_);
        target->Passes(reference->passes_);
        target->blInner(reference->inner_);
        target->blKnockout(reference->knockout_);
        target->blCompositeSource(reference->compositeSource_);
    }
    target->GlowColorA(0);
    target->Strength(0);
}

template <typename Self, typename Cells>
void clsFilterGlow::cells(Self& self, Cells& c) {
    c.Cell(self.color_);
    c.Cell(self.colorA_);
    c.Cell(self.blurX_);
    c.Cell(self.blurY_);
    c.Cell(self.strength_);
    c.Cell(self.inner_);
    c.Cell(self.knockout_);
    c.Cell(self.compositeSource_);
    c.Cell(self.passes_);
}

void clsFilterGlow::Load(clsCSV& csv) {
    FilterCellReader reader(csv, QStringLiteral("clsFilterGlow"));
    cells(*this, reader);
}

void clsFilterGlow::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    cells(*this, writer);
}
