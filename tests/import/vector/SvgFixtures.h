#pragma once

#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "swf/SWFShapeRecord.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStraightEdge.h"
#include "swf/clsSWFTShapeStyleChange.h"
#include "tests/support/TempDir.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <vector>

// SVG documents written to files and read through LoadFromFile, and what their sub-shapes hold.
namespace svgfixture {

inline QString write(const TempDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.file(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
    return path;
}

struct Loaded {
    bool ok = false;
    clsVector loader;
};

// Reads `text` (UTF-8 bytes) as "drawing.svg".
inline bool load(clsVector& loader, const QByteArray& text, const QString& name = "drawing.svg") {
    TempDir dir;
    return loader.LoadFromFile(write(dir, name, text));
}

// The points of a sub-shape's outline: the opening move, then each straight edge's end.
inline std::vector<POINT> points(const clsVectorData2& shape) {
    std::vector<POINT> out;
    for (const auto& record : shape.inSWFTShapeRecords()->colShapeRecords()) {
        if (record->RecordType() == SWFShapeRecord::kStyleChange) {
            const auto& change = static_cast<const clsSWFTShapeStyleChange&>(*record);
            if (change.StateMoveTo())
                out.push_back({change.MoveX(), change.MoveY()});
        } else if (record->RecordType() == SWFShapeRecord::kStraightEdge) {
            const auto& edge = static_cast<const clsSWFTShapeStraightEdge&>(*record);
            out.push_back({edge.DrawX(), edge.DrawY()});
        }
    }
    return out;
}

// The colour of fill `index` (1-based) of a sub-shape, which must be solid.
inline std::uint32_t fillColour(const clsVectorData2& shape, std::int32_t index = 1) {
    const auto& fill = static_cast<const clsSWFTFillStyle&>(*shape.colFillStyles()->Item(index));
    return static_cast<std::uint32_t>(
        static_cast<const clsSWFTFillSolid&>(*fill.StyleObject()).SolidColor());
}

inline const clsSWFTLineStyle& line(const clsVectorData2& shape, std::int32_t index = 1) {
    return *shape.colLineStyles()->Item(index);
}

inline const clsSWFTShapeStyleChange& opening(const clsVectorData2& shape) {
    return static_cast<const clsSWFTShapeStyleChange&>(
        *shape.inSWFTShapeRecords()->colShapeRecords()(1));
}

} // namespace svgfixture
