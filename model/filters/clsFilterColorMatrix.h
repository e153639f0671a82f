#pragma once

#include "model/filters/FilterMatrix.h"

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <span>

class clsCSV;

// The colour matrix: 20 coefficients in the order of the SWF colour-matrix filter, four rows
// (red, green, blue, alpha) of five cells each: the factors of red, green, blue and alpha and an
// added offset. New filters hold the identity. No setter limits or rounds a value.
class clsFilterColorMatrix {
public:
    static constexpr std::int32_t kCells = 20;

    clsFilterColorMatrix();

    // Cell 0..19; another index raises the subscript error 9.
    float MatrixTbl(std::int32_t index) const;
    void MatrixTbl(std::int32_t index, float value);
    // The 20 cells as 80 bytes, as the SWF writer copies them into the file.
    QByteArray MatrixTblPtr() const;
    void SetMatrixTbl(std::span<const float, kCells> cells);

    // True when any cell differs (every cell is interpolated).
    bool CkMorphing(const clsFilterColorMatrix& other) const;
    // The in-between filter: each cell this × sourceWeight + other × destinationWeight.
    std::shared_ptr<clsFilterColorMatrix> Morphing(const clsFilterColorMatrix& other,
                                                   double sourceWeight,
                                                   double destinationWeight) const;
    bool CkUpDate(const clsFilterColorMatrix& other) const;
    std::shared_ptr<clsFilterColorMatrix> Copy() const;
    // Copies into `target`, making a new filter there when it is empty.
    void CopyTo(std::shared_ptr<clsFilterColorMatrix>& target) const;
    // The neutral filter for a tween end without a colour matrix is a new one, the identity.
    std::shared_ptr<clsFilterColorMatrix> AuthoringCopy() const;
    // Puts a new identity matrix into `target`, whatever it held.
    void AuthoringCopyTo(std::shared_ptr<clsFilterColorMatrix>& target) const;

    // Cells: the 20 cells in index order; the cursor ends on the last.
    void Load(clsCSV& csv);
    void Save(clsCSV& csv) const;

private:
    template <typename Self, typename Cells>
    static void cells(Self& self, Cells& c);

    FilterMatrix<kCells> matrix_;
};
