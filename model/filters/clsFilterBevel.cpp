#include "model/filters/clsFilterBevel.h"

#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"

bool clsFilterBevel::CkMorphing(const clsFilterBevel& other) const {
    return shadowColor_ != other.shadowColor_ || shadowColorA_ != other.shadowColorA_ ||
           highlightColor_ != other.highlightColor_ ||
           highlightColorA_ != other.highlightColorA_ || blurX_ != other.blurX_ ||
           blurY_ != other.blurY_ || angle_ != other.angle_ || distance_ != other.distance_ ||
           strength_ != other.strength_ || passes_ != other.passes_;
}

std::shared_ptr<clsFilterBevel> clsFilterBevel::Morphing(const clsFilterBevel& other,
                                                         double sourceWeight,
                                                         double destinationWeight) const {
    const double sw = sourceWeight;
    const double dw = destinationWeight;
    auto result = std::make_shared<clsFilterBevel>();
    result->shadowColor_ = shadowColor_.Morph(other.shadowColor_, sw, dw);
    result->shadowColorA_ = MorphByte(shadowColorA_, other.shadowColorA_, sw, dw);
    result->highlightColor_ = highlightColor_.Morph(other.highlightColor_, sw, dw);
    result->highlightColorA_ = MorphByte(highlightColorA_, other.highlightColorA_, sw, dw);
    result->BlurX(MorphSingle(blurX_, other.blurX_, sw, dw));
    result->BlurY(MorphSingle(blurY_, other.blurY_, sw, dw));
    result->Angle(MorphSingle(angle_, other.angle_, sw, dw));
    result->Distance(MorphSingle(distance_, other.distance_, sw, dw));
    result->Strength(MorphSingle(strength_, other.strength_, sw, dw));
    result->passes_ = MorphLong(passes_, other.passes_, sw, dw);
    result->inner_ = inner_;
    result->knockout_ = knockout_;
    result->compositeSource_ = compositeSource_;
    result->onTop_ = onTop_;
    return result;
}

bool clsFilterBevel::CkUpDate(const clsFilterBevel& other) const {
    return CkMorphing(other) || inner_ != other.inner_ || knockout_ != other.knockout_ ||
           compositeSource_ != other.compositeSource_ || onTop_ != other.onTop_;
}

std::shared_ptr<clsFilterBevel> clsFilterBevel::Copy() const {
    std::shared_ptr<clsFilterBevel> result;
    CopyTo(result);
    return result;
}

void clsFilterBevel::CopyTo(std::shared_ptr<clsFilterBevel>& target) const {
    if (!target)
        target = std::make_shared<clsFilterBevel>();
    target->ShadowColor(ShadowColor());
    target->ShadowColorA(shadowColorA_);
    target->HighlightColor(HighlightColor());
    target->HighlightColorA(highlightColorA_);
    target->BlurX(blurX_);
    target->BlurY(blurY_);
    target->Angle(angle_);
    target->Distance(distance_);
    target->Strength(strength_);
    target->blInner(inner_);
    target->blKnockout(knockout_);
    target->blCompositeSource(compositeSource_);
    target->blOnTop(onTop_);
    target->Passes(passes_);
}

std::shared_ptr<clsFilterBevel> clsFilterBevel::AuthoringCopy() const {
    std::shared_ptr<clsFilterBevel> result;
    AuthoringCopyTo(result, nullptr);
    return result;
}

void clsFilterBevel::AuthoringCopyTo(std::shared_ptr<clsFilterBevel>& target,
                                     const std::shared_ptr<clsFilterBevel>& reference) const {
    if (!target)
        target = std::make_shared<clsFilterBevel>();
    if (reference) {
        target->HighlightColor(reference->HighlightColor());
        target->ShadowColor(reference->ShadowColor());
        target->BlurX(reference->blurX_);
        target->BlurY(reference->blurY_);
        target->Angle(reference->angle_);
        target->Passes(reference->passes_);
        target->blInner(reference->inner_);
        target->blKnockout(reference->knockout_);
        target->blCompositeSource(reference->compositeSource_);
        target->blOnTop(reference->onTop_);
    }
    target->HighlightColorA(0);
    target->ShadowColorA(0);
    target->Distance(0);
    target->Strength(0);
}

template <typename Self, typename Cells>
void clsFilterBevel::cells(Self& self, Cells& c) {
    c.Cell(self.shadowColor_);
    c.Cell(self.shadowColorA_);
    c.Cell(self.highlightColor_);
    c.Cell(self.highlightColorA_);
    c.Cell(self.blurX_);
    c.Cell(self.blurY_);
    c.Cell(self.angle_);
    c.Cell(self.distance_);
    c.Cell(self.strength_);
    c.Cell(self.inner_);
    c.Cell(self.knockout_);
    c.Cell(self.compositeSource_);
    c.Cell(self.onTop_);
    c.Cell(self.passes_);
}

void clsFilterBevel::Load(clsCSV& csv) {
    FilterCellReader reader(csv, QStringLiteral("clsFilterBevel"));
    cells(*this, reader);
}

void clsFilterBevel::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    cells(*this, writer);
}
