#pragma once

#include "core/PointTypes.h"
#include "import/vector/clsSvgMatrixData.h"

#include <QString>

#include <cstdint>
#include <vector>

// One linearGradient or radialGradient of an SVG document, as read. The three stop tables have
// one entry per stop; a gradient that names another one (linkName) has none until a fill first
// uses it.
class clsSvgGradientData {
public:
    bool bluserSpaceOnUse = false; // gradientUnits="userSpaceOnUse"; else bounding-box units
    std::int32_t spreadMode = 0;   // 0 pad, 1 reflect, 2 repeat
    bool blRatio = false;          // the last coordinate read was a percentage
    QString GradName;              // "Linear" or "Radial"
    float r = 0.5f;
    SvgMatrixList colGradientMatrix;
    std::vector<std::int32_t> ColorTbl;    // RGB, alpha byte 0
    std::vector<std::int32_t> OpacityTbl;  // 0-255 as read (not clamped)
    std::vector<std::int32_t> ColorPosTbl; // ratios as read (not clamped)
    QString linkName;                      // xlink:href without "#"; "" once resolved

    std::int32_t OpacityValue(std::size_t i) const { return OpacityTbl.at(i); }
    void OpacityValue(std::size_t i, std::int32_t value) { OpacityTbl.at(i) = value; }

    // Linear: (x1, y1) and (x2, y2); radial: the centre and the focal point (unused).
    PointF Point1;
    PointF Point2;
};
