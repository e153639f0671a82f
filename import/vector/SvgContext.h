#pragma once

#include "import/vector/clsSvgMatrixData.h"

#include <QString>

#include <cstdint>
#include <memory>

// The inherited drawing state of an SVG element. Every group and use works on a copy; the copy
// shares colMatrix with its parent, and whoever adds matrices at its front takes them off again.
struct SvgContext {
    QString FillText = QStringLiteral("black"); // the last fill value given ("none", colour, url)
    std::int32_t FillColor = 0;                 // RGB, red in the low byte; -1 none
    std::int32_t FillOpacity = 255;             // 0-255 (not clamped while inherited)
    std::int32_t StrokeColor = -1;              // RGB; -1 none
    std::int32_t StrokeOpacity = 255;
    std::int32_t StrokeWidth = 20;  // twips
    std::int32_t LineCap = 1;       // 0 round, 1 none, 2 square
    std::int32_t LineJoin = 2;      // 0 round, 1 bevel, 2 miter
    std::int32_t MiterLimit = 1024; // 8.8 fixed point
    std::int32_t Opacity = 255;
    std::shared_ptr<SvgMatrixList> colMatrix = std::make_shared<SvgMatrixList>();
    float ViewScale = 1.0f; // product of the enclosing view-box scales
};
