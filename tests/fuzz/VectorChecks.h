#pragma once

#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTShapeStyleChange.h"

// What every loaded vector image must keep, whatever file it came from.
namespace fuzz {

// Every fill and line index of every style change points into its sub-shape's lists (0 is
// none), so the shape written from it names only styles that exist.
inline bool StyleIndicesInLists(const clsVectorData& image) {
    for (const auto& shape : *image.colShapeData()) {
        const std::int32_t fills = shape->colFillStyles()->Count();
        const std::int32_t lines = shape->colLineStyles()->Count();
        for (const auto& record : shape->inSWFTShapeRecords()->colShapeRecords()) {
            if (record->RecordType() != SWFShapeRecord::kStyleChange)
                continue;
            const auto& s = static_cast<const clsSWFTShapeStyleChange&>(*record);
            if (s.hasNewStyles())
                return false;
            if (s.FillStyle0() < 0 || s.FillStyle0() > fills || s.FillStyle1() < 0 ||
                s.FillStyle1() > fills || s.LineStyle() < 0 || s.LineStyle() > lines)
                return false;
        }
    }
    return true;
}

} // namespace fuzz
