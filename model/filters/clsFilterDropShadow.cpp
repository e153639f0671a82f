#include "model/filters/clsFilterDropShadow.h"

#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"

bool clsFilterDropShadow::CkMorphing(const clsFilterDropShadow& other) const {
    return color_ != other.color_ || colorA_ != other.colorA_ || blurX_ != other.blurX_ ||
           blurY_ != other.blurY_ || angle_ != other.angle_ || distance_ != other.distance_ ||
           strength_ != other.strength_ || passes_ != other.passes_;
}

std::shared_ptr<clsFilterDropShadow>
clsFilterDropShadow::Morphing(const clsFilterDropShadow& other, double sourceWeight,
                              double destinationWeight) const {
    const double sw = sourceWeight;
    const double dw = destinationWeight;
    auto result = std::make_shared<clsFilterDropShadow>();
    result->color_ = color_.Morph(other.color_, sw, dw);
    result->colorA_ = MorphByte(colorA_, other.colorA_, sw, dw);
    result->BlurX(MorphSingle(blurX_, other.blurX_, sw, dw));
    result->BlurY(MorphSingle(blurY_, other.blurY_, sw, dw));
    result->Angle(MorphSingle(angle_, other.angle_, sw, dw));
    result->Distance(MorphSingle(distance_, other.distance_, sw, dw));
    result->Strength(MorphSingle(strength_, other.strength_, sw, dw));
    result->passes_ = MorphLong(passes_, other.passes_, sw, dw);
    result->inner_ = inner_;
    result->knockout_ = knockout_;
    result->compositeSource_ = compositeSource_;
    return result;
}

bool clsFilterDropShadow::CkUpDate(const clsFilterDropShadow& other) const {
    return CkMorphing(other) || inner_ != other.inner_ || knockout_ != other.knockout_ ||
           compositeSource_ != other.compositeSource_;
}

std::shared_ptr<clsFilterDropShadow> clsFilterDropShadow::Copy() const {
    std::shared_ptr<clsFilterDropShadow> result;
    CopyTo(result);
    return result;
}

void clsFilterDropShadow::CopyTo(std::shared_ptr<clsFilterDropShadow>& target) const {
    if (!target)
        target = std::make_shared<clsFilterDropShadow>();
    target->DropShadowColor(DropShadowColor());
    target->DropShadowColorA(colorA_);
    target->BlurX(blurX_);
    target->BlurY(blurY_);
    target->Angle(angle_);
    target->Distance(distance_);
    target->Strength(strength_);
    target->blInner(inner_);
    target->blKnockout(knockout_);
    target->blCompositeSource(compositeSource_);
    target->Passes(passes_);
}

std::shared_ptr<clsFilterDropShadow> clsFilterDropShadow::AuthoringCopy() const {
    std::shared_ptr<clsFilterDropShadow> result;
    AuthoringCopyTo(result, nullptr);
    return result;
}

void clsFilterDropShadow::AuthoringCopyTo(
    std::shared_ptr<clsFilterDropShadow>& target,
    const std::shared_ptr<clsFilterDropShadow>& reference) const {
    if (!target)
        target = std::make_shared<clsFilterDropShadow>();
    if (reference) {
        target->DropShadowColor(reference->DropShadowColor());
        target->BlurX(reference->blurX_);
        target->BlurY(reference->blurY_);
        target->Angle(reference->angle_);
        target->Passes(reference->passes_);
        target->blInner(reference->inner_);
        target->blKnockout(reference->knockout_);
        target->blCompositeSource(reference->compositeSource_);
    }
    target->DropShadowColorA(0);
    target->Distance(0);
    target->Strength(0);
}

template <typename Self, typename Cells>
void clsFilterDropShadow::cells(Self& self, Cells& c) {
    c.Cell(self.color_);
    c.Cell(self.colorA_);
    c.Cell(self.blurX_);
    c.Cell(self.blurY_);
    c.Cell(self.angle_);
    c.Cell(self.distance_);
    c.Cell(self.strength_);
    c.Cell(self.inner_);
    c.Cell(self.knockout_);
    c.Cell(self.compositeSource_);
    c.Cell(self.passes_);
}

void clsFilterDropShadow::Load(clsCSV& csv) {
    FilterCellReader reader(csv, QStringLiteral("clsFilterDropShadow"));
    cells(*this, reader);
}

void clsFilterDropShadow::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    cells(*this, writer);
}
