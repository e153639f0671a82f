#pragma once

#include <QPainterPath>
#include <QString>

#include <cstddef>

namespace player {

// Glyphs of installed fonts for texts drawn with a device font, by face name through the font
// stand-ins (a device font's face is fonts::DeviceFaceName). Outlines are in units of a 1024-unit
// em square (a text's height is its em), x to the right of the origin, y down from the baseline.
struct DeviceGlyph {
    QPainterPath path;
    double advance = 0;
};

// Glyphs are kept once drawn, up to kMaxDeviceGlyphs: texts name any face and character, and a
// long run of movies would otherwise keep every glyph it ever drew. A full cache starts over.
constexpr std::size_t kMaxDeviceGlyphs = 4096;

DeviceGlyph DeviceGlyphOf(const QString& face, bool bold, bool italic, char32_t character);

// How many glyphs are kept now.
std::size_t DeviceGlyphsKept();

// Ascent of the face in the same units.
double DeviceAscent(const QString& face, bool bold, bool italic);

// The face's cell (ascent plus descent), the height of a line, in the same units.
double DeviceLineHeight(const QString& face, bool bold, bool italic);

} // namespace player
