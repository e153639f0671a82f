#pragma once

// A vector symbol of filled squares, one sub-shape each, for tests and benchmarks that need a
// drawing without a file.
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "tests/support/ModelProjects.h"

namespace modelproject {

// A vector symbol in the library of `project` holding `image`, w x h pixels.
inline Symbol VectorOf(ProjectContent& project, std::shared_ptr<clsVectorData> image,
                       std::int32_t w, std::int32_t h) {
    auto symbol = NewSymbol(SymbolType::Vector, &project);
    auto& p = PropertyOf<clsPropertyVector>(symbol);
    p.inVector(std::move(image));
    p.Width(w);
    p.height(h);
    return symbol;
}

// A sub-shape whose edges are drawn with a red line `width` twips wide: the caller adds them to
// its records.
inline std::shared_ptr<clsVectorData2> RedStroke(std::int32_t width) {
    auto shape = std::make_shared<clsVectorData2>();
    shape->Ver(3);
    auto style = std::make_shared<clsSWFTLineStyle>();
    style->Width(width);
    style->Color(static_cast<std::int32_t>(0xFF0000FF));
    shape->colLineStyles()->Add(std::move(style));
    shape->inSWFTShapeRecords()->SetLine(1);
    return shape;
}

// `n` squares of `side` twips side by side, 400 twips apart, in the library of `project`.
inline Symbol Squares(ProjectContent& project, std::int32_t n, std::int32_t side) {
    auto image = std::make_shared<clsVectorData>();
    for (std::int32_t k = 0; k < n; ++k) {
        clsVector square;
        square.SetRectShape(k * 400, 0, side, side, static_cast<std::int32_t>(0xFF0000FF));
        image->colShapeData()->Add(square.inVector()->ShapeDataTbl(1));
    }
    return VectorOf(project, std::move(image), n * 20, 20);
}

} // namespace modelproject
