#include "model/filters/clsFilterBlur.h"

#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"

bool clsFilterBlur::CkMorphing(const clsFilterBlur& other) const {
    return blurX_ != other.blurX_ || blurY_ != other.blurY_ || passes_ != other.passes_;
}

std::shared_ptr<clsFilterBlur> clsFilterBlur::Morphing(const clsFilterBlur& other,
                                                       double sourceWeight,
                                                       double destinationWeight) const {
    auto result = std::make_shared<clsFilterBlur>();
    result->BlurX(MorphSingle(blurX_, other.blurX_, sourceWeight, destinationWeight));
    result->BlurY(MorphSingle(blurY_, other.blurY_, sourceWeight, destinationWeight));
    result->passes_ = MorphLong(passes_, other.passes_, sourceWeight, destinationWeight);
    return result;
}

bool clsFilterBlur::CkUpDate(const clsFilterBlur& other) const { return CkMorphing(other); }

std::shared_ptr<clsFilterBlur> clsFilterBlur::Copy() const {
    std::shared_ptr<clsFilterBlur> result;
    CopyTo(result);
    return result;
}

void clsFilterBlur::CopyTo(std::shared_ptr<clsFilterBlur>& target) const {
    if (!target)
        target = std::make_shared<clsFilterBlur>();
    target->BlurX(blurX_);
    target->BlurY(blurY_);
    target->Passes(passes_);
}

std::shared_ptr<clsFilterBlur> clsFilterBlur::AuthoringCopy() const {
    std::shared_ptr<clsFilterBlur> result;
    AuthoringCopyTo(result, nullptr);
    return result;
}

void clsFilterBlur::AuthoringCopyTo(std::shared_ptr<clsFilterBlur>& target,
                                    const std::shared_ptr<clsFilterBlur>& reference) const {
    if (!target)
        target = std::make_shared<clsFilterBlur>();
    if (reference)
        target->Passes(reference->passes_);
    target->BlurX(0);
    target->BlurY(0);
}

template <typename Self, typename Cells>
void clsFilterBlur::cells(Self& self, Cells& c) {
    c.Cell(self.blurX_);
    c.Cell(self.blurY_);
    c.Cell(self.passes_);
}

void clsFilterBlur::Load(clsCSV& csv) {
    FilterCellReader reader(csv, QStringLiteral("clsFilterBlur"));
    cells(*this, reader);
}

void clsFilterBlur::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    cells(*this, writer);
}
