#pragma once

// A vector symbol read from its file as the program reads it, for tests of free-transformed
// shapes whose stroke reaches past their points.
#include "core/StoredPath.h"
#include "import/vector/clsPropertyVector.h"
#include "tests/support/ModelProjects.h"

#include <QFile>

#include <array>

namespace modelproject {

// A rectangle of 100 x 50 pixels, filled and stroked 30 pixels wide, written as "drawing.svg"
// into `folder` and read through `corners` (twips), in the library of `project`; null when the
// file cannot be written or read.
inline Symbol StrokedDrawing(ProjectContent& project, const QString& folder,
                             const std::array<POINT, 4>& corners) {
    const QString svg = folder + QStringLiteral("/drawing.svg");
    QFile file(svg);
    if (!file.open(QIODevice::WriteOnly))
        return nullptr;
    file.write("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100\" height=\"50\"><rect "
               "width=\"100\" height=\"50\" fill=\"#ff0000\" stroke=\"#0000ff\" "
               "stroke-width=\"30\"/></svg>");
    file.close();
    auto symbol = NewSymbol(SymbolType::Vector, &project);
    symbol->FilePathName(StoredPath::FromNative(svg));
    auto& p = PropertyOf<clsPropertyVector>(symbol);
    p.blFreeTrans(true);
    for (std::int32_t i = 0; i < 4; ++i)
        p.FreeTransPoint(i, corners.at(std::size_t(i)));
    return p.LoadImage(symbol->FilePathName()) ? symbol : nullptr;
}

} // namespace modelproject
