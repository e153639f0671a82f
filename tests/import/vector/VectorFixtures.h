#pragma once

#include "import/vector/clsVectorData.h"
#include "swf/clsSWFTFillSolid.h"
#include "swf/clsSWFTFillStyle.h"
#include "swf/clsSWFTLineStyle.h"
#include "swf/clsSWFTShapeRecords.h"

#include <cstdint>
#include <memory>

// Sub-shapes as a reader leaves them: styles in the sub-shape's lists, records in absolute twips.
namespace vectorfixture {

inline std::shared_ptr<clsSWFTFillStyle> solid(std::int32_t colour) {
    auto fill = std::make_shared<clsSWFTFillStyle>();
    fill->FillMode(0);
    static_cast<clsSWFTFillSolid&>(*fill->StyleObject()).SolidColor(colour);
    return fill;
}

// A linear (1) or radial (2) gradient placed by centre and angle.
inline std::shared_ptr<clsSWFTFillStyle> gradient(std::int32_t mode, std::int32_t cx,
                                                  std::int32_t cy, float angle) {
    auto fill = std::make_shared<clsSWFTFillStyle>();
    fill->FillMode(mode);
    fill->GradCenterX(cx);
    fill->GradCenterY(cy);
    fill->GradAngle(angle);
    fill->GradScaleX(1);
    fill->GradScaleY(1);
    return fill;
}

// A closed square from (x, y), side `side`, filled with fill 1 on the right side and stroked
// with line 1 when the sub-shape has one.
inline std::shared_ptr<clsVectorData2> square(std::int32_t x, std::int32_t y, std::int32_t side,
                                              std::shared_ptr<clsSWFTFillStyle> fill,
                                              std::shared_ptr<clsSWFTLineStyle> line,
                                              std::int32_t ver = 3) {
    auto shape = std::make_shared<clsVectorData2>();
    shape->Ver(ver);
    if (fill)
        shape->colFillStyles()->Add(fill);
    if (line)
        shape->colLineStyles()->Add(line);
    auto& r = *shape->inSWFTShapeRecords();
    if (fill)
        r.SetFill1(1);
    if (line)
        r.SetLine(1);
    r.MovePenTo(x, y);
    r.DrawLineTo(x + side, y);
    r.DrawCurveTo(x + side + side / 4, y + side / 2, x + side, y + side);
    r.DrawLineTo(x, y + side);
    r.DrawLineTo(x, y);
    return shape;
}

inline std::shared_ptr<clsVectorData>
image(std::initializer_list<std::shared_ptr<clsVectorData2>> shapes) {
    auto data = std::make_shared<clsVectorData>();
    for (const auto& s : shapes)
        data->colShapeData()->Add(s);
    return data;
}

} // namespace vectorfixture
