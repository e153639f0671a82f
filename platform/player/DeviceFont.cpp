#include "platform/player/DeviceFont.h"

#include "platform/fonts/GlyphOutline.h"

#include <QHash>
#include <QMutex>

#include <map>
#include <tuple>

namespace player {
namespace {

using Key = std::tuple<QString, bool, bool, char32_t>;

// Faces whose metrics are kept at most; a full cache starts over.
constexpr std::size_t kMaxDeviceFaces = 256;

QMutex glyphLock;
std::map<Key, DeviceGlyph> keptGlyphs; // under glyphLock

QPainterPath ToPath(const fonts::GlyphOutline& g) {
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    for (const auto& poly : g.polygons) {
        QPointF at(poly.start.x, poly.start.y - g.ascent);
        path.moveTo(at);
        for (const auto& curve : poly.curves) {
            if (curve.type != 2) {
                for (const auto& pt : curve.points)
                    path.lineTo(pt.x, pt.y - g.ascent);
                continue;
            }
            // Off-curve points with on-curve midpoints between them; the last point is on it.
            for (std::size_t i = 0; i + 1 < curve.points.size(); ++i) {
                const QPointF c(curve.points[i].x, curve.points[i].y - g.ascent);
                const QPointF n(curve.points[i + 1].x, curve.points[i + 1].y - g.ascent);
                const QPointF end = i + 2 < curve.points.size() ? (c + n) / 2 : n;
                path.quadTo(c, end);
            }
        }
        path.closeSubpath();
    }
    return path;
}

// The face's metrics in units of a 1024-unit em square. The outlines are asked for by cell
// height, so `cell` is also the request that gives that em square.
struct Metrics {
    std::int32_t cell = 1024;
    double ascent = 0;
};

Metrics MetricsOf(const QString& face, bool bold, bool italic) {
    static QMutex lock;
    static std::map<std::tuple<QString, bool, bool>, Metrics> kept;
    QMutexLocker hold(&lock);
    const auto key = std::make_tuple(face, bold, italic);
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (kept.size() >= kMaxDeviceFaces)
            kept.clear();
        const fonts::GlyphOutline g =
            fonts::GetGlyphOutline(fonts::FontRequest{face, 1024, bold, italic}, U'A');
        Metrics m;
        if (g.em > 0) {
            m.cell = std::int32_t(std::lround(1024.0 * 1024 / g.em));
            m.ascent = g.ascent * 1024.0 / g.em;
        } else {
            m.ascent = g.ascent;
        }
        it = kept.emplace(key, m).first;
    }
    return it->second;
}

} // namespace

DeviceGlyph DeviceGlyphOf(const QString& face, bool bold, bool italic, char32_t character) {
    QMutexLocker hold(&glyphLock);
    std::map<Key, DeviceGlyph>& kept = keptGlyphs;
    const Key key{face, bold, italic, character};
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (kept.size() >= kMaxDeviceGlyphs)
            kept.clear(); // callers hold copies, never entries
        const std::int32_t cell = MetricsOf(face, bold, italic).cell;
        const fonts::GlyphOutline g =
            fonts::GetGlyphOutline(fonts::FontRequest{face, cell, bold, italic}, character);
        it = kept.emplace(key, DeviceGlyph{ToPath(g), double(g.cellIncX)}).first;
    }
    return it->second;
}

std::size_t DeviceGlyphsKept() {
    QMutexLocker hold(&glyphLock);
    return keptGlyphs.size();
}

double DeviceAscent(const QString& face, bool bold, bool italic) {
    return MetricsOf(face, bold, italic).ascent;
}

double DeviceLineHeight(const QString& face, bool bold, bool italic) {
    return MetricsOf(face, bold, italic).cell;
}

} // namespace player
