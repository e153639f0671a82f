#pragma once

#include <QString>

#include <array>
#include <vector>

// The named presets of the colour-matrix and convolution pages of the filter dialog.
namespace FilterPresets {

// 20 cells of a colour matrix: rows red, green, blue, alpha of five values (the factors of red,
// green, blue, alpha, then the offset).
struct ColorMatrix {
    QString caption;
    std::array<float, 20> cells;
};

// 25 cells of a 5 by 5 convolution, row by row, with its divisor and bias.
struct Convolution {
    QString caption;
    std::array<float, 25> cells;
    float divisor;
    float bias;
};

// In menu order: "デフォルト", "モノクロ", "セピア", "反転".
std::vector<ColorMatrix> ColorMatrixPresets();
// In menu order: "デフォルト", "ぼかし", "ぼかし2", "シャープ", "エンボス", "カラー付きエンボス",
// "エッジ", "輪郭".
std::vector<Convolution> ConvolutionPresets();

} // namespace FilterPresets
