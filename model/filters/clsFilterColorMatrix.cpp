/*
 * Implements the colour matrix filter over a 20-cell FilterMatrix: indexed access with a range
 * check, raw bytes, whole-array assignment, tween mixing, copying, and cell-by-cell Load and Save.
 * Every cell is interpolated and there are no flags or sizes, so the update check and the morphing
 * check give the same answer. The neutral filter is always a fresh identity matrix, built by the
 * constructor.
 */
#include "model/filters/clsFilterColorMatrix.h"

#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"

namespace {

// This name goes with the subscript error that an out-of-range index raises.
const QString kSource = QStringLiteral("clsFilterColorMatrix");

} // namespace

clsFilterColorMatrix::clsFilterColorMatrix() {
    // In four rows of five cells, cell row × 5 + row is each row's own factor: 0, 6, 12 and 18.
    // The offsets and the cross factors stay 0.
    for (const std::int32_t diagonal : {0, 6, 12, 18})
        matrix_.cells[diagonal] = 1;
}

float clsFilterColorMatrix::MatrixTbl(std::int32_t index) const {
    return matrix_.Cell(index, kSource);
}

void clsFilterColorMatrix::MatrixTbl(std::int32_t index, float value) {
    matrix_.Cell(index, value, kSource);
}

QByteArray clsFilterColorMatrix::MatrixTblPtr() const {
    return matrix_.Bytes();
}

void clsFilterColorMatrix::SetMatrixTbl(std::span<const float, kCells> cells) {
    matrix_.Set(cells);
}

bool clsFilterColorMatrix::CkMorphing(const clsFilterColorMatrix& other) const {
    // Compares all 20 cells exactly through the matrix's defaulted equality.
    return matrix_ != other.matrix_;
}

std::shared_ptr<clsFilterColorMatrix>
clsFilterColorMatrix::Morphing(const clsFilterColorMatrix& other, double sourceWeight,
                               double destinationWeight) const {
    auto result = std::make_shared<clsFilterColorMatrix>();
    result->matrix_ = matrix_.Morph(other.matrix_, sourceWeight, destinationWeight);
    return result;
}

bool clsFilterColorMatrix::CkUpDate(const clsFilterColorMatrix& other) const {
    // Only cells exist, so an update check is the morph check.
    return CkMorphing(other);
}

std::shared_ptr<clsFilterColorMatrix> clsFilterColorMatrix::Copy() const {
    std::shared_ptr<clsFilterColorMatrix> result;
    CopyTo(result);
    return result;
}

void clsFilterColorMatrix::CopyTo(std::shared_ptr<clsFilterColorMatrix>& target) const {
    if (!target)
        target = std::make_shared<clsFilterColorMatrix>();
    // Copies all 20 cells without limiting any of them.
    target->SetMatrixTbl(matrix_.cells);
}

std::shared_ptr<clsFilterColorMatrix> clsFilterColorMatrix::AuthoringCopy() const {
    return std::make_shared<clsFilterColorMatrix>();
}

void clsFilterColorMatrix::AuthoringCopyTo(std::shared_ptr<clsFilterColorMatrix>& target) const {
    // Any existing target is replaced rather than changed, so other holders of the old pointer
    // keep their matrix.
    target = std::make_shared<clsFilterColorMatrix>();
}

template <typename Self, typename Cells>
void clsFilterColorMatrix::cells(Self& self, Cells& c) {
    for (auto& cell : self.matrix_.cells)
        c.Cell(cell);
}

void clsFilterColorMatrix::Load(clsCSV& csv) {
    FilterCellReader reader(csv);
    cells(*this, reader);
}

void clsFilterColorMatrix::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    cells(*this, writer);
}
