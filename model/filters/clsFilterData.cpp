#include "model/filters/clsFilterData.h"

#include "core/vb/VbError.h"
#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"
#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterEditColor.h"
#include "model/filters/clsFilterGlow.h"

namespace {

const QString kSource = QStringLiteral("clsFilterData");

template <typename Filter>
void store(std::shared_ptr<Filter>& field, std::shared_ptr<Filter>&& value) {
    if (!value)
        vb::raise(vb::err::InvalidArgument, kSource);
    field = std::move(value);
}

} // namespace

clsFilterData::clsFilterData()
    : fltEditColor_(std::make_shared<clsFilterEditColor>()),
      fltBevel_(std::make_shared<clsFilterBevel>()),
      fltDropShadow_(std::make_shared<clsFilterDropShadow>()),
      fltBlur_(std::make_shared<clsFilterBlur>()), fltGlow_(std::make_shared<clsFilterGlow>()),
      fltConvolution_(std::make_shared<clsFilterConvolution>()),
      fltColorMatrix_(std::make_shared<clsFilterColorMatrix>()) {}

clsFilterData::~clsFilterData() = default;

void clsFilterData::fltEditColor(std::shared_ptr<clsFilterEditColor> value) {
    store(fltEditColor_, std::move(value));
}

void clsFilterData::fltDropShadow(std::shared_ptr<clsFilterDropShadow> value) {
    store(fltDropShadow_, std::move(value));
}

void clsFilterData::fltBlur(std::shared_ptr<clsFilterBlur> value) {
    store(fltBlur_, std::move(value));
}

void clsFilterData::fltGlow(std::shared_ptr<clsFilterGlow> value) {
    store(fltGlow_, std::move(value));
}

void clsFilterData::fltBevel(std::shared_ptr<clsFilterBevel> value) {
    store(fltBevel_, std::move(value));
}

void clsFilterData::fltConvolution(std::shared_ptr<clsFilterConvolution> value) {
    store(fltConvolution_, std::move(value));
}

void clsFilterData::fltColorMatrix(std::shared_ptr<clsFilterColorMatrix> value) {
    store(fltColorMatrix_, std::move(value));
}

template <typename Filter>
void clsFilterData::morphFilter(bool clsFilterData::*flag,
                                std::shared_ptr<Filter> clsFilterData::*filter,
                                const clsFilterData& other, double sourceWeight,
                                double destinationWeight, clsFilterData& result) const {
    // Only this set's flag counts: both ends of a tween come from AuthoringCopy and agree.
    if (!(this->*flag))
        return;
    result.*flag = true;
    result.*filter = (this->*filter)->Morphing(*(other.*filter), sourceWeight, destinationWeight);
}

std::shared_ptr<clsFilterData> clsFilterData::Morphing(const clsFilterData& other,
                                                       double sourceWeight,
                                                       double destinationWeight) const {
    const double sw = sourceWeight;
    const double dw = destinationWeight;
    auto result = std::make_shared<clsFilterData>();
    morphFilter(&clsFilterData::blDropShadow_, &clsFilterData::fltDropShadow_, other, sw, dw,
                *result);
    morphFilter(&clsFilterData::blBlur_, &clsFilterData::fltBlur_, other, sw, dw, *result);
    morphFilter(&clsFilterData::blGlow_, &clsFilterData::fltGlow_, other, sw, dw, *result);
    morphFilter(&clsFilterData::blBevel_, &clsFilterData::fltBevel_, other, sw, dw, *result);
    morphFilter(&clsFilterData::blConvolution_, &clsFilterData::fltConvolution_, other, sw, dw,
                *result);
    morphFilter(&clsFilterData::blColorMatrix_, &clsFilterData::fltColorMatrix_, other, sw, dw,
                *result);
    return result;
}

bool clsFilterData::CkUpDate(const clsFilterData& other) const {
    if (blEditColor_ != other.blEditColor_ || blDropShadow_ != other.blDropShadow_ ||
        blBlur_ != other.blBlur_ || blGlow_ != other.blGlow_ || blBevel_ != other.blBevel_ ||
        blConvolution_ != other.blConvolution_ || blColorMatrix_ != other.blColorMatrix_)
        return true;
    return fltEditColor_->CkUpDate(*other.fltEditColor_) ||
           fltDropShadow_->CkUpDate(*other.fltDropShadow_) || fltBlur_->CkUpDate(*other.fltBlur_) ||
           fltGlow_->CkUpDate(*other.fltGlow_) || fltBevel_->CkUpDate(*other.fltBevel_) ||
           fltConvolution_->CkUpDate(*other.fltConvolution_) ||
           fltColorMatrix_->CkUpDate(*other.fltColorMatrix_);
}

std::shared_ptr<clsFilterData> clsFilterData::Copy() const {
    std::shared_ptr<clsFilterData> result;
    CopyTo(result);
    return result;
}

void clsFilterData::CopyTo(std::shared_ptr<clsFilterData>& target) const {
    if (!target)
        target = std::make_shared<clsFilterData>();
    target->blEditColor_ = blEditColor_;
    fltEditColor_->CopyTo(target->fltEditColor_);
    target->blDropShadow_ = blDropShadow_;
    fltDropShadow_->CopyTo(target->fltDropShadow_);
    target->blBlur_ = blBlur_;
    fltBlur_->CopyTo(target->fltBlur_);
    target->blGlow_ = blGlow_;
    fltGlow_->CopyTo(target->fltGlow_);
    target->blBevel_ = blBevel_;
    fltBevel_->CopyTo(target->fltBevel_);
    target->blConvolution_ = blConvolution_;
    fltConvolution_->CopyTo(target->fltConvolution_);
    target->blColorMatrix_ = blColorMatrix_;
    fltColorMatrix_->CopyTo(target->fltColorMatrix_);
}

template <typename Filter>
void clsFilterData::authoringFilter(bool clsFilterData::*flag,
                                    std::shared_ptr<Filter> clsFilterData::*filter,
                                    const clsFilterData* neighbour, clsFilterData& result) const {
    const bool enabled = this->*flag;
    result.*flag = enabled || (neighbour && neighbour->*flag);
    const auto& own = this->*filter;
    if (enabled) {
        own->CopyTo(result.*filter);
    } else if constexpr (requires { own->AuthoringCopyTo(result.*filter, own); }) {
        // Built whether or not the neighbour has the filter on: with both off it stays off.
        own->AuthoringCopyTo(result.*filter,
                             neighbour ? neighbour->*filter : std::shared_ptr<Filter>());
    }
    // Otherwise (convolution, colour matrix) the neutral filter is the default the result
    // already holds.
}

std::shared_ptr<clsFilterData>
clsFilterData::AuthoringCopy(const std::shared_ptr<clsFilterData>& neighbour, bool) const {
    auto result = std::make_shared<clsFilterData>();
    const clsFilterData* n = neighbour.get();

    // The colour transform is this set's alone; the neighbour's is never consulted.
    result->blEditColor_ = blEditColor_;
    if (blEditColor_)
        fltEditColor_->CopyTo(result->fltEditColor_);

    authoringFilter(&clsFilterData::blDropShadow_, &clsFilterData::fltDropShadow_, n, *result);
    authoringFilter(&clsFilterData::blBlur_, &clsFilterData::fltBlur_, n, *result);
    authoringFilter(&clsFilterData::blGlow_, &clsFilterData::fltGlow_, n, *result);
    authoringFilter(&clsFilterData::blBevel_, &clsFilterData::fltBevel_, n, *result);
    authoringFilter(&clsFilterData::blConvolution_, &clsFilterData::fltConvolution_, n, *result);
    authoringFilter(&clsFilterData::blColorMatrix_, &clsFilterData::fltColorMatrix_, n, *result);
    return result;
}

template <typename Self, typename Cells>
void clsFilterData::cells(Self& self, Cells& c) {
    c.Cell(self.blEditColor_);
    c.Nested(*self.fltEditColor_);
    c.Cell(self.blDropShadow_);
    c.Nested(*self.fltDropShadow_);
    c.Cell(self.blBlur_);
    c.Nested(*self.fltBlur_);
    c.Cell(self.blGlow_);
    c.Nested(*self.fltGlow_);
    c.Cell(self.blBevel_);
    c.Nested(*self.fltBevel_);
    c.Cell(self.blConvolution_);
    c.Nested(*self.fltConvolution_);
    c.Cell(self.blColorMatrix_);
    c.Nested(*self.fltColorMatrix_);
}

void clsFilterData::Load(clsCSV& csv) {
    FilterCellReader reader(csv);
    cells(*this, reader);
}

void clsFilterData::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    cells(*this, writer);
}
