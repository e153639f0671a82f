/*
 * Implements the convolution filter: a matrix of kCells cells of which MatrixX × MatrixY are used,
 * a divisor, a bias, a default colour with opacity, and two flags. The size setters clamp to
 * 1..kMaxSide, and GetAutoCalculation derives a divisor and a bias from the cell sum. A tween
 * mixes the colour, opacity, divisor, bias and every cell, but keeps the start filter's sizes and
 * flags, so CkUpDate adds those to CkMorphing. Load and Save share one field order through the
 * cells template.
 */
#include "model/filters/clsFilterConvolution.h"

#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"

namespace {

const QString kSource = QStringLiteral("clsFilterConvolution");

} // namespace

clsFilterConvolution::clsFilterConvolution() {
    // Only the middle cell is 1 and the rest stay 0. With 25 cells, 25 / 2 = 12, which is row 2,
    // column 2 of a five by five table.
    matrix_.cells[kCells / 2] = 1;
}

float clsFilterConvolution::MatrixTbl(std::int32_t index) const {
    return matrix_.Cell(index, kSource);
}

void clsFilterConvolution::MatrixTbl(std::int32_t index, float value) {
    matrix_.Cell(index, value, kSource);
}

QByteArray clsFilterConvolution::MatrixTblPtr() const {
    return matrix_.Bytes();
}

void clsFilterConvolution::SetMatrixTbl(std::span<const float, kCells> cells) {
    matrix_.Set(cells);
}

void clsFilterConvolution::MatrixX(std::int32_t value) {
    // Out-of-range sizes take the nearer end. For example, 0 gives 1, and a value above kMaxSide
    // gives kMaxSide.
    matrixX_ = std::clamp(value, 1, kMaxSide);
}

void clsFilterConvolution::MatrixY(std::int32_t value) {
    matrixY_ = std::clamp(value, 1, kMaxSide);
}

void clsFilterConvolution::GetAutoCalculation(float& divisor, float& bias) const {
    // The divisor is the sum of every cell, not just the MatrixX × MatrixY cells in use.
    divisor = 0;
    for (const float cell : matrix_.cells)
        divisor = divisor + cell;
    // Cells summing to 3 give divisor 3 and bias 0. Cells summing to 0 give divisor 1 and bias
    // 128. Cells summing to -2 keep divisor -2 and take bias 255.
    if (divisor > 0) {
        bias = 0;
    } else if (divisor == 0) {
        divisor = 1;
        bias = 128;
    } else {
        bias = 255;
    }
}

bool clsFilterConvolution::CkMorphing(const clsFilterConvolution& other) const {
    // Covers only the values a tween interpolates; the sizes and flags are left to CkUpDate.
    return divisor_ != other.divisor_ || bias_ != other.bias_ || colorA_ != other.colorA_ ||
           color_ != other.color_ || matrix_ != other.matrix_;
}

std::shared_ptr<clsFilterConvolution>
clsFilterConvolution::Morphing(const clsFilterConvolution& other, double sourceWeight,
                               double destinationWeight) const {
    const double sw = sourceWeight;
    const double dw = destinationWeight;
    auto result = std::make_shared<clsFilterConvolution>();
    result->color_ = color_.Morph(other.color_, sw, dw);
    result->colorA_ = MorphByte(colorA_, other.colorA_, sw, dw);
    result->divisor_ = MorphSingle(divisor_, other.divisor_, sw, dw);
    result->bias_ = MorphSingle(bias_, other.bias_, sw, dw);
    result->matrix_ = matrix_.Morph(other.matrix_, sw, dw);
    // The sizes and flags come from this start filter unmixed. They are assigned directly, so they
    // keep whatever range this filter held.
    result->matrixX_ = matrixX_;
    result->matrixY_ = matrixY_;
    result->clamp_ = clamp_;
    result->preserveAlpha_ = preserveAlpha_;
    return result;
}

bool clsFilterConvolution::CkUpDate(const clsFilterConvolution& other) const {
    return CkMorphing(other) || clamp_ != other.clamp_ || preserveAlpha_ != other.preserveAlpha_ ||
           matrixX_ != other.matrixX_ || matrixY_ != other.matrixY_;
}

std::shared_ptr<clsFilterConvolution> clsFilterConvolution::Copy() const {
    std::shared_ptr<clsFilterConvolution> result;
    CopyTo(result);
    return result;
}

void clsFilterConvolution::CopyTo(std::shared_ptr<clsFilterConvolution>& target) const {
    if (!target)
        target = std::make_shared<clsFilterConvolution>();
    // Each value goes through the target's setters, so the sizes pass the 1..kMaxSide clamp again.
    // The cells are copied last, as a whole array.
    target->DefaultColor(DefaultColor());
    target->DefaultColorA(colorA_);
    target->MatrixX(matrixX_);
    target->MatrixY(matrixY_);
    target->Divisor(divisor_);
    target->Bias(bias_);
    target->blClamp(clamp_);
    target->blPreserveAlpha(preserveAlpha_);
    target->SetMatrixTbl(matrix_.cells);
}

std::shared_ptr<clsFilterConvolution> clsFilterConvolution::AuthoringCopy() const {
    return std::make_shared<clsFilterConvolution>();
}

void clsFilterConvolution::AuthoringCopyTo(std::shared_ptr<clsFilterConvolution>& target) const {
    // Replaces whatever the target held with a new default filter. This filter's values play no
    // part.
    target = std::make_shared<clsFilterConvolution>();
}

template <typename Self, typename Cells>
void clsFilterConvolution::cells(Self& self, Cells& c) {
    // The SWF writer copies MatrixX × MatrixY of the 25 cells: a size read from a file must not
    // let it run past them.
    c.Cell(self.matrixX_, 1, kMaxSide);
    c.Cell(self.matrixY_, 1, kMaxSide);
    // After the sizes come the divisor and the bias, then all kCells cells in index order whatever
    // the sizes are, then the colour as three cells, the opacity and the two flags. Load and Save
    // must keep this order.
    c.Cell(self.divisor_);
    c.Cell(self.bias_);
    for (auto& cell : self.matrix_.cells)
        c.Cell(cell);
    c.Cell(self.color_);
    c.Cell(self.colorA_);
    c.Cell(self.clamp_);
    c.Cell(self.preserveAlpha_);
}

void clsFilterConvolution::Load(clsCSV& csv) {
    FilterCellReader reader(csv, kSource);
    cells(*this, reader);
}

void clsFilterConvolution::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    cells(*this, writer);
}
