#pragma once

#include <QString>

#include <cstdint>
#include <vector>

// Glyph outlines of installed fonts through FreeType, in the frame the SWF writer's font cache
// uses: a face asked for with a cell height (ascent plus descent from the face's Windows metrics)
// of `height` units, x to the right of the glyph origin, y downwards from the ascent line, so the
// baseline lies at y = ascent. Contours are polylines and quadratic B-splines; cubic (CFF)
// outlines are approximated by quadratic pieces.
namespace fonts {

struct OutlinePoint {
    std::int32_t x = 0;
    std::int32_t y = 0;

    friend bool operator==(const OutlinePoint&, const OutlinePoint&) = default;
};

struct OutlineCurve {
    // 1 polyline (each point a line end), 2 quadratic B-spline (off-curve points with implied
    // on-curve midpoints between them; the last point is on the curve).
    std::int32_t type = 1;
    std::vector<OutlinePoint> points;
};

struct OutlinePolygon {
    OutlinePoint start;
    std::vector<OutlineCurve> curves;
};

struct FontRequest {
    QString faceName; // a Windows face name is looked up in the alias table
    std::int32_t height = 1024;
    bool bold = false;
    bool italic = false;
};

struct GlyphOutline {
    char32_t character = 0;
    FontRequest request;
    bool found = false;                   // a face was found for the request
    std::int32_t ascent = 0;              // units of the request
    std::int32_t em = 0;                  // the em square, units of the request
    std::int32_t cellIncX = 0;            // the advance, units of the request
    std::vector<OutlinePolygon> polygons; // empty for a blank glyph (a space) or a failure
};

// The outline of one character. A face that is missing gives the font matcher's substitute, as
// the platform's font mapper would; a character the face lacks gives its missing-glyph outline.
// Bold and italic are synthesised (emboldened, slanted) when the matched face has no such style.
// A height of 1 or less gives an empty record.
GlyphOutline GetGlyphOutline(const FontRequest& request, char32_t character);

// The file of the face that serves `request` (after aliasing, font matching and style): for tests
// and diagnostics.
QString MatchedFontFile(const FontRequest& request);

} // namespace fonts
