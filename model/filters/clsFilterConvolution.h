#pragma once

#include "model/filters/FilterColor.h"
#include "model/filters/FilterMatrix.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>

class clsCSV;

// The convolution: a matrix of up to 5 × 5 cells, a divisor and a bias, an edge colour for the
// pixels outside the picture and two flags. The matrix always holds 25 cells, row by row;
// MatrixX × MatrixY say how many of them the SWF record uses. Apart from MatrixX and MatrixY,
// which always stay within 1..5 so that the used cells never run past the 25, no setter limits
// or rounds a value.
class clsFilterConvolution {
public:
    static constexpr std::int32_t kCells = 25;
    static constexpr std::int32_t kMaxSide = 5;

    clsFilterConvolution();

    // Cell 0..24; another index raises the subscript error 9.
    float MatrixTbl(std::int32_t index) const;
    void MatrixTbl(std::int32_t index, float value);
    // The 25 cells as 100 bytes, as the SWF writer copies them into the file.
    QByteArray MatrixTblPtr() const;
    void SetMatrixTbl(std::span<const float, kCells> cells);
    // Edge colour as an RGB value, red in the lowest byte; its opacity in percent.
    std::int32_t DefaultColor() const { return color_.RGB(); }
    void DefaultColor(std::int32_t value) { color_.RGB(value); }
    QString DefaultColorText() const { return color_.Text(); }
    std::uint8_t DefaultColorA() const { return colorA_; }
    void DefaultColorA(std::uint8_t value) { colorA_ = value; }
    // Columns and rows of the matrix; a value outside 1..5 is taken as the nearer of 1 and 5.
    std::int32_t MatrixX() const { return matrixX_; }
    void MatrixX(std::int32_t value);
    std::int32_t MatrixY() const { return matrixY_; }
    void MatrixY(std::int32_t value);
    float Divisor() const { return divisor_; }
    void Divisor(float value) { divisor_ = value; }
    float Bias() const { return bias_; }
    void Bias(float value) { bias_ = value; }
    bool blClamp() const { return clamp_; }
    void blClamp(bool value) { clamp_ = value; }
    bool blPreserveAlpha() const { return preserveAlpha_; }
    void blPreserveAlpha(bool value) { preserveAlpha_ = value; }

    // The automatic divisor and bias: the sum of the cells as divisor with bias 0 when it is
    // positive, divisor 1 and bias 128 when it is 0, the sum and bias 255 when it is negative.
    // The filter is not changed.
    void GetAutoCalculation(float& divisor, float& bias) const;

    // True when a value a tween interpolates differs: Divisor, Bias, the edge colour and its
    // opacity, the cells (not MatrixX, MatrixY or the flags).
    bool CkMorphing(const clsFilterConvolution& other) const;
    // The in-between filter: this × sourceWeight + other × destinationWeight for the
    // interpolated values; MatrixX, MatrixY and the flags from this.
    std::shared_ptr<clsFilterConvolution> Morphing(const clsFilterConvolution& other,
                                                   double sourceWeight,
                                                   double destinationWeight) const;
    // True when any field differs.
    bool CkUpDate(const clsFilterConvolution& other) const;
    std::shared_ptr<clsFilterConvolution> Copy() const;
    // Copies into `target`, making a new filter there when it is empty.
    void CopyTo(std::shared_ptr<clsFilterConvolution>& target) const;
    // The neutral filter for a tween end without a convolution is a new default one.
    std::shared_ptr<clsFilterConvolution> AuthoringCopy() const;
    // Puts a new default convolution into `target`, whatever it held.
    void AuthoringCopyTo(std::shared_ptr<clsFilterConvolution>& target) const;

    // 35 cells: MatrixX, MatrixY, Divisor, Bias, the 25 cells in index order, edge red, green,
    // blue, edge opacity, blClamp, blPreserveAlpha; the cursor ends on the last. Load refuses a
    // MatrixX or MatrixY outside 1..5 with the overflow error 6.
    void Load(clsCSV& csv);
    void Save(clsCSV& csv) const;

private:
    template <typename Self, typename Cells>
    static void cells(Self& self, Cells& c);

    std::int32_t matrixX_ = kMaxSide;
    std::int32_t matrixY_ = kMaxSide;
    float divisor_ = 1;
    float bias_ = 0;
    FilterMatrix<kCells> matrix_;
    FilterColor color_;
    std::uint8_t colorA_ = 0;
    bool clamp_ = false;
    bool preserveAlpha_ = false;
};
