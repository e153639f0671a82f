#include "platform/fonts/GlyphOutline.h"

#include "platform/fonts/FontList.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace fonts {
namespace {

// A cubic piece is split until its quadratic stand-in is within this many units of it.
constexpr double kCubicTolerance = 0.25;
// Shear of synthetic italics (x grows by this much per unit of height), and the stroke that
// synthetic bold adds, in em units.
constexpr double kObliqueShear = 0.2126;
// The synthetic bold stroke is units_per_EM / 24 font units: a face with 2048 units per em gets
// 85.
constexpr long kEmboldenDivisor = 24;

// How a request was met: the face file and the face's index within it, plus the styles FreeType
// must fake.
struct Match {
    QString file;
    int index = 0;
    bool syntheticBold = false;
    bool syntheticItalic = false;
};

struct FaceDeleter {
    void operator()(FT_Face f) const { FT_Done_Face(f); }
};

// FreeType and fontconfig state of the run: one library, each face opened once, each request
// matched once. Single-threaded like the rest of the writer.
class FontStore {
public:
    // If FreeType fails to start, library_ stays null and face() returns null for every match.
    FontStore() {
        if (FT_Init_FreeType(&library_) != 0)
            library_ = nullptr;
        config_ = FcInitLoadConfigAndFonts();
    }
    // Faces are closed before the library that owns them.
    ~FontStore() {
        faces_.clear();
        if (library_)
            FT_Done_FreeType(library_);
        if (config_)
            FcConfigDestroy(config_);
    }
    FontStore(const FontStore&) = delete;
    FontStore& operator=(const FontStore&) = delete;

    const Match& match(const FontRequest& request) {
        // The height is not part of the key, so one match serves every size of a face and style.
        const auto key = std::make_tuple(request.faceName, request.bold, request.italic);
        auto it = matches_.find(key);
        // A failed match, with an empty file, is cached too and is not retried.
        if (it == matches_.end())
            it = matches_.emplace(key, findMatch(request)).first;
        return it->second;
    }

    FT_Face face(const Match& m) {
        if (!library_ || m.file.isEmpty())
            return nullptr;
        const auto key = std::make_pair(m.file, m.index);
        auto it = faces_.find(key);
        if (it == faces_.end()) {
            FT_Face f = nullptr;
            // A file that fails to open is cached as null, so later calls return null without
            // trying it again.
            if (FT_New_Face(library_, m.file.toLocal8Bit().constData(), m.index, &f) != 0)
                f = nullptr;
            it = faces_.emplace(key, std::unique_ptr<FT_FaceRec_, FaceDeleter>(f)).first;
        }
        return it->second.get();
    }

private:
    Match findMatch(const FontRequest& request) {
        Match m;
        if (!config_)
            return m;
        // Windows names go through the alias table first, so "Arial" is asked for as Liberation
        // Sans.
        const QByteArray family = ResolveFamily(request.faceName).toUtf8();
        FcPattern* pattern = FcPatternCreate();
        FcPatternAddString(pattern, FC_FAMILY,
                           reinterpret_cast<const FcChar8*>(family.constData()));
        FcPatternAddInteger(pattern, FC_WEIGHT, request.bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
        FcPatternAddInteger(pattern, FC_SLANT, request.italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
        FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
        // Substitution fills in configured and default properties before matching; FcFontMatch
        // then returns the closest font, which may belong to another family.
        FcConfigSubstitute(config_, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(config_, pattern, &result);
        FcPatternDestroy(pattern);
        if (!found)
            return m;
        FcChar8* file = nullptr;
        if (FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch)
            m.file = QString::fromUtf8(reinterpret_cast<const char*>(file));
        // If the index cannot be read it stays 0.
        FcPatternGetInteger(found, FC_INDEX, 0, &m.index);
        FcPatternDestroy(found);
        // The matched pattern may claim the style it will synthesise itself: ask the face.
        if (FT_Face f = face(m)) {
            // A bold request matched to a face without the bold flag gets syntheticBold; a face
            // that is bold itself does not.
            m.syntheticBold = request.bold && !(f->style_flags & FT_STYLE_FLAG_BOLD);
            m.syntheticItalic = request.italic && !(f->style_flags & FT_STYLE_FLAG_ITALIC);
        }
        return m;
    }

    FT_Library library_ = nullptr;
    FcConfig* config_ = nullptr;
    std::map<std::tuple<QString, bool, bool>, Match> matches_;
    std::map<std::pair<QString, int>, std::unique_ptr<FT_FaceRec_, FaceDeleter>> faces_;
};

FontStore& store() {
    static FontStore s;
    return s;
}

struct Vec {
    double x = 0;
    double y = 0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(double k, Vec a) {
    return {k * a.x, k * a.y};
}

// Collects FreeType's outline walk (font units, y up) as contours in the cell's frame.
class OutlineBuilder {
public:
    // `scale` turns font units into cell units, and `ascent` is the baseline's distance from the
    // top of the cell.
    OutlineBuilder(double scale, std::int32_t ascent) : scale_(scale), ascent_(ascent) {}

    std::vector<OutlinePolygon> polygons;

    void moveTo(Vec p) {
        polygons.push_back({cell(p), {}});
        pen_ = p;
        lastControl_.reset();
    }
    void lineTo(Vec p) {
        if (polygons.empty() || (p.x == pen_.x && p.y == pen_.y))
            return; // the walk's closing line of a contour that is already closed
        auto& curves = polygons.back().curves;
        // Consecutive lines share one curve record of type 1, which holds one point per line end.
        if (curves.empty() || curves.back().type != 1)
            curves.push_back({1, {}});
        curves.back().points.push_back(cell(p));
        pen_ = p;
        lastControl_.reset();
    }
    void conicTo(Vec control, Vec p) {
        if (polygons.empty())
            return;
        auto& curves = polygons.back().curves;
        // An on-curve point halfway between two controls was implied by the font: keep the
        // spline whole, as the font stores it.
        if (lastControl_ && !curves.empty() && curves.back().type == 2 &&
            pen_.x * 2 == lastControl_->x + control.x && pen_.y * 2 == lastControl_->y + control.y)
            curves.back().points.pop_back();
        else
            curves.push_back({2, {}});
        // A type-2 record holds control and end-point pairs: controls C1 and C2 with an implied
        // point M between them become one record C1, C2, E, with M removed.
        curves.back().points.push_back(cell(control));
        curves.back().points.push_back(cell(p));
        pen_ = p;
        lastControl_ = control;
    }
    void cubicTo(Vec c1, Vec c2, Vec p) {
        if (polygons.empty())
            return;
        const Vec p0 = pen_;
        // The distance between a cubic and its best single quadratic is at most
        // sqrt(3) / 36 * |p3 - 3 c2 + 3 c1 - p0|; n pieces divide it by n cubed.
        const Vec d = p - 3.0 * c2 + 3.0 * c1 - p0;
        // scale_ puts the error in cell units: |d| of 1000 font units at scale 0.01 gives about
        // 0.48, so n becomes 2 and the error about 0.06.
        const double error = std::sqrt(3.0) / 36.0 * std::hypot(d.x, d.y) * scale_;
        int n = 1;
        // The number of pieces is capped at 32, whatever the error.
        while (n < 32 && error / (double(n) * n * n) > kCubicTolerance)
            ++n;
        auto at = [&](double t) {
            const double u = 1 - t;
            return u * u * u * p0 + 3 * u * u * t * c1 + 3 * u * t * t * c2 + t * t * t * p;
        };
        auto slope = [&](double t) {
            const double u = 1 - t;
            return 3 * u * u * (c1 - p0) + 6 * u * t * (c2 - c1) + 3 * t * t * (p - c2);
        };
        auto& curves = polygons.back().curves;
        // Each piece takes its ends and its end tangents from the cubic, so q1 and q2 are the
        // control points of that span of the cubic; the quadratic's control is (3(q1 + q2) - q0 -
        // q3) / 4.
        for (int i = 0; i < n; ++i) {
            const double t0 = double(i) / n;
            const double t1 = double(i + 1) / n;
            const double h = (t1 - t0) / 3;
            const Vec q0 = at(t0);
            // The last piece ends exactly on p, so rounding in at() cannot leave a gap before the
            // next segment.
            const Vec q3 = i + 1 == n ? p : at(t1);
            const Vec q1 = q0 + h * slope(t0);
            const Vec q2 = q3 - h * slope(t1);
            const Vec control = 0.25 * (3.0 * (q1 + q2) - q0 - q3);
            curves.push_back({2, {cell(control), cell(q3)}});
        }
        pen_ = p;
        lastControl_.reset();
    }

private:
    // Rounds to whole cell units and flips y: a point at height 0 in font units lands on ascent_,
    // and higher points get smaller y.
    OutlinePoint cell(Vec p) const {
        return {static_cast<std::int32_t>(std::nearbyint(p.x * scale_)),
                ascent_ - static_cast<std::int32_t>(std::nearbyint(p.y * scale_))};
    }

    double scale_;
    std::int32_t ascent_;
    Vec pen_;
    std::optional<Vec> lastControl_;
};

Vec vec(const FT_Vector* v) {
    return {static_cast<double>(v->x), static_cast<double>(v->y)};
}

// These forward FreeType's C callbacks to the builder passed as `user`; returning 0 lets the walk
// go on.
int moveTo(const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->moveTo(vec(to));
    return 0;
}
int lineTo(const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->lineTo(vec(to));
    return 0;
}
int conicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->conicTo(vec(control), vec(to));
    return 0;
}
int cubicTo(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
    static_cast<OutlineBuilder*>(user)->cubicTo(vec(c1), vec(c2), vec(to));
    return 0;
}

} // namespace

GlyphOutline GetGlyphOutline(const FontRequest& request, char32_t character) {
    GlyphOutline g;
    g.character = character;
    g.request = request;
    // A height of 1 or less gives an outline that is not found, without any font lookup.
    if (request.height <= 1)
        return g;
    const Match& m = store().match(request);
    FT_Face face = store().face(m);
    if (!face || !FT_IS_SCALABLE(face))
        return g;
    g.found = true;

    // The cell is the face's Windows ascent plus descent; faces without those metrics use the
    // typographic ones.
    double cellAscent = face->ascender;
    double cellDescent = -face->descender;
    // An OS/2 version of 0xFFFF or a zero Windows ascent plus descent keeps the typographic
    // metrics.
    if (const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
        cellAscent = os2->usWinAscent;
        cellDescent = os2->usWinDescent;
    }
    // With no usable metrics, the em square becomes the cell, all of it above the baseline.
    if (cellAscent + cellDescent <= 0)
        cellAscent = face->units_per_EM, cellDescent = 0;
    // Height 240 with a Windows ascent of 1854 and descent of 434 (2288 units) gives a scale of
    // about 0.1049 and an ascent of 194; at 2048 units per em, em is 215.
    const double scale = request.height / (cellAscent + cellDescent);
    g.ascent = static_cast<std::int32_t>(std::nearbyint(cellAscent * scale));
    g.em = static_cast<std::int32_t>(std::nearbyint(face->units_per_EM * scale));

    // The glyph is loaded in font units, unhinted and without bitmaps, so scaling happens only
    // through `scale`; a character that fails to load leaves `found` set and no outline.
    if (FT_Load_Char(face, character, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) !=
        0)
        return g;
    FT_GlyphSlot slot = face->glyph;
    double advance = static_cast<double>(slot->metrics.horiAdvance);
    // A glyph that is not an outline gives its advance but no polygons.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) {
        g.cellIncX = static_cast<std::int32_t>(std::nearbyint(advance * scale));
        return g;
    }
    FT_Outline& outline = slot->outline;
    if (m.syntheticBold) {
        const long strength = std::max<long>(1, face->units_per_EM / kEmboldenDivisor);
        FT_Outline_Embolden(&outline, strength);
        // The advance grows by the stroke strength as well.
        advance += strength;
    }
    if (m.syntheticItalic) {
        // A 16.16 fixed-point shear: x becomes x + 0.2126 y and y is unchanged, so points above
        // the baseline lean right while the advance stays as it was.
        FT_Matrix shear{0x10000, static_cast<FT_Fixed>(kObliqueShear * 0x10000), 0, 0x10000};
        FT_Outline_Transform(&outline, &shear);
    }
    g.cellIncX = static_cast<std::int32_t>(std::nearbyint(advance * scale));

    OutlineBuilder builder(scale, g.ascent);
    FT_Outline_Funcs funcs{};
    funcs.move_to = moveTo;
    funcs.line_to = lineTo;
    funcs.conic_to = conicTo;
    funcs.cubic_to = cubicTo;
    // A failed walk leaves the polygons empty, while `found` and the advance stand.
    if (FT_Outline_Decompose(&outline, &funcs, &builder) == 0)
        g.polygons = std::move(builder.polygons);
    return g;
}

// Uses the same cached match as GetGlyphOutline, so the file it names is the one the outlines come
// from; it is empty when nothing matched.
QString MatchedFontFile(const FontRequest& request) {
    return store().match(request).file;
}

} // namespace fonts
