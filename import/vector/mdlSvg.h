#pragma once

#include <QStringView>

#include <cstdint>

// Colour values of SVG documents.
namespace mdlSvg {

// The RGB colour of a "#rgb", "#rrggbb", "rgb(r,g,b)" or keyword text, red in the low byte; 0
// (black) for any other text. A "#" text whose hexadecimal pairs are missing or not hexadecimal
// raises 13, as does an rgb() part that is no number; rgb() parts are clamped to 0..255.
std::int32_t GetSvgColor(QStringView text);

} // namespace mdlSvg
