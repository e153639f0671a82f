#pragma once

// A vector symbol of filled squares, one sub-shape each, for tests and benchmarks that need a
// drawing without a file.
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "tests/support/ModelProjects.h"

namespace modelproject {

// `n` squares of `side` twips side by side, 400 twips apart, in the library of `project`.
inline Symbol Squares(ProjectContent& project, std::int32_t n, std::int32_t side) {
    auto image = std::make_shared<clsVectorData>();
    for (std::int32_t k = 0; k < n; ++k) {
        clsVector square;
        square.SetRectShape(k * 400, 0, side, side, static_cast<std::int32_t>(0xFF0000FF));
        image->colShapeData()->Add(square.inVector()->ShapeDataTbl(1));
    }
    auto symbol = NewSymbol(SymbolType::Vector, &project);
    auto& p = PropertyOf<clsPropertyVector>(symbol);
    p.inVector(image);
    p.Width(n * 20);
    p.height(20);
    return symbol;
}

} // namespace modelproject
