#include "model/filters/clsFilterColorMatrix.h"

#include "core/vb/VbError.h"
#include "model/filters/FilterCellReader.h"
#include "model/filters/FilterCellWriter.h"
#include "model/filters/FilterValues.h"

#include <algorithm>

namespace {

const QString kSource = QStringLiteral("clsFilterColorMatrix");

} // namespace

clsFilterColorMatrix::clsFilterColorMatrix() {
    for (const std::int32_t diagonal : {0, 6, 12, 18})
        matrix_[diagonal] = 1;
}

float clsFilterColorMatrix::MatrixTbl(std::int32_t index) const {
    if (index < 0 || index >= kCells)
        vb::raise(vb::err::SubscriptOutOfRange, kSource);
    return matrix_[index];
}

void clsFilterColorMatrix::MatrixTbl(std::int32_t index, float value) {
    if (index < 0 || index >= kCells)
        vb::raise(vb::err::SubscriptOutOfRange, kSource);
    matrix_[index] = value;
}

QByteArray clsFilterColorMatrix::MatrixTblPtr() const { return FilterMatrixBytes(matrix_); }

void clsFilterColorMatrix::SetMatrixTbl(std::span<const float, kCells> cells) {
    std::copy(cells.begin(), cells.end(), matrix_.begin());
}

bool clsFilterColorMatrix::CkMorphing(const clsFilterColorMatrix& other) const {
    return matrix_ != other.matrix_;
}

std::shared_ptr<clsFilterColorMatrix>
clsFilterColorMatrix::Morphing(const clsFilterColorMatrix& other, double sourceWeight,
                               double destinationWeight) const {
    auto result = std::make_shared<clsFilterColorMatrix>();
    for (std::size_t i = 0; i < matrix_.size(); ++i)
        result->matrix_[i] =
            MorphSingle(matrix_[i], other.matrix_[i], sourceWeight, destinationWeight);
    return result;
}

bool clsFilterColorMatrix::CkUpDate(const clsFilterColorMatrix& other) const {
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
    target->SetMatrixTbl(matrix_);
}

std::shared_ptr<clsFilterColorMatrix> clsFilterColorMatrix::AuthoringCopy() const {
    return std::make_shared<clsFilterColorMatrix>();
}

void clsFilterColorMatrix::AuthoringCopyTo(std::shared_ptr<clsFilterColorMatrix>& target) const {
    target = std::make_shared<clsFilterColorMatrix>();
}

template <typename Self, typename Cells>
void clsFilterColorMatrix::cells(Self& self, Cells& c) {
    for (auto& cell : self.matrix_)
        c.Cell(cell);
}

void clsFilterColorMatrix::Load(clsCSV& csv) {
    FilterCellReader reader(csv, kSource);
    cells(*this, reader);
}

void clsFilterColorMatrix::Save(clsCSV& csv) const {
    FilterCellWriter writer(csv);
    cells(*this, writer);
}
