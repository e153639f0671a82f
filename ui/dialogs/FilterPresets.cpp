/*
 * Builds the preset tables of the filter dialog's colour-matrix and convolution pages, each call
 * returning fresh copies in menu order.
 */
#include "ui/dialogs/FilterPresets.h"

namespace FilterPresets {

namespace {

// A grey factor scaled for the sepia tone: the product in double precision, as its decimal text
// of 15 significant digits, read back as a Single (0.299 × 0.94 gives 0.28106 exactly).
float toned(double grey, double tone) {
    return QString::number(grey * tone, 'g', 15).toFloat();
}

} // namespace

std::vector<ColorMatrix> ColorMatrixPresets() {
    // The grey weights of red, green and blue, shared by the monochrome row factors and the sepia
    // products.
    constexpr double r = 0.299, g = 0.587, b = 0.114;
    std::vector<ColorMatrix> presets;
    presets.push_back({QStringLiteral("デフォルト"),
                       {1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0}});
    presets.push_back({QStringLiteral("モノクロ"),
                       {float(r), float(g), float(b), 0, 0, float(r), float(g), float(b), 0, 0,
                        float(r), float(g), float(b), 0, 0, 0,        0,        0,        1, 0}});
    // Starts from the monochrome cells, so it must come right after "モノクロ" is pushed; alpha row
    // and offsets stay as they are.
    ColorMatrix sepia{QStringLiteral("セピア"), presets.back().cells};
    const double tones[] = {0.94, 0.78, 0.57};
    // Row r, column c sits at cell r*5+c: row 1, column 0 is cell 5, 0.299 × 0.78.
    for (int row = 0; row < 3; ++row) {
        const double greys[] = {r, g, b};
        for (int column = 0; column < 3; ++column)
            sepia.cells[std::size_t(row * 5 + column)] = toned(greys[column], tones[row]);
    }
    presets.push_back(sepia);
    // A factor of -1 with offset 255 turns each colour value v into 255 - v; alpha keeps factor 1.
    presets.push_back({QStringLiteral("反転"),
                       {-1, 0, 0, 0, 255, 0, -1, 0, 0, 255, 0, 0, -1, 0, 255, 0, 0, 0, 1, 0}});
    return presets;
}

// Cell 12 is the centre of the 5 by 5 grid; in the blur and sharpen rows the cells sum to the
// divisor (nine ones give 9, 4×9+4×3+1 gives 49, 10-8 gives 2).
std::vector<Convolution> ConvolutionPresets() {
    return {
        {QStringLiteral("デフォルト"),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         1,
         0},
        {QStringLiteral("ぼかし"),
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
         9,
         0},
        {QStringLiteral("ぼかし2"),
         {9, 0, 3, 0, 9, 0, 0, 0, 0, 0, 3, 0, 1, 0, 3, 0, 0, 0, 0, 0, 9, 0, 3, 0, 9},
         49,
         0},
        {QStringLiteral("シャープ"),
         {0, 0, 0, 0, 0, 0, -1, -1, -1, 0, 0, -1, 10, -1, 0, 0, -1, -1, -1, 0, 0, 0, 0, 0, 0},
         2,
         0},
        {QStringLiteral("エンボス"),
         {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 0, -1, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0},
         1,
         128},
        {QStringLiteral("カラー付きエンボス"),
         {0, 0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 1, 1, -1, 0, 0, 0, -1, -1, 0, 0, 0, 0, 0, 0},
         1,
         0},
        {QStringLiteral("エッジ"),
         {0, 2, 0, 0, 1, 2, 0, -4, 0, 0, 0, -5, 5, 5, 0, 0, 0, -4, 0, 0, 0, 0, -2, 0, 0},
         1,
         128},
        {QStringLiteral("輪郭"),
         {0, 0, 0, 0, 0, 0, 1, 1, 1, 0, 0, 1, -7, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0},
         1,
         0},
    };
}

} // namespace FilterPresets
