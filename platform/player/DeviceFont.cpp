#include "platform/player/DeviceFont.h"

#include "platform/fonts/GlyphOutline.h"

#include <QHash>
#include <QMutex>

#include <map>
#include <tuple>

namespace player {
namespace {

using Key = std::tuple<QString, bool, bool, char32_t>;

// Faces whose ascent is kept at most; a full cache starts over.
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

} // namespace

QString DeviceFaceName(const QString& name) {
    static const std::map<QString, QString> names = {
        {QStringLiteral("_sans"), QStringLiteral("Arial")},
        {QStringLiteral("_serif"), QStringLiteral("Times New Roman")},
        {QStringLiteral("_typewriter"), QStringLiteral("Courier New")},
        {QStringLiteral("_ゴシック"), QStringLiteral("ＭＳ ゴシック")},
        {QStringLiteral("_明朝"), QStringLiteral("ＭＳ 明朝")},
        {QStringLiteral("_等幅"), QStringLiteral("ＭＳ ゴシック")},
    };
    const auto it = names.find(name);
    if (it != names.end())
        return it->second;
    return name.isEmpty() ? QStringLiteral("Arial") : name;
}

DeviceGlyph DeviceGlyphOf(const QString& face, bool bold, bool italic, char32_t character) {
    QMutexLocker hold(&glyphLock);
    std::map<Key, DeviceGlyph>& kept = keptGlyphs;
    const Key key{face, bold, italic, character};
    auto it = kept.find(key);
    if (it == kept.end()) {
        if (kept.size() >= kMaxDeviceGlyphs)
            kept.clear(); // callers hold copies, never entries
        const fonts::GlyphOutline g =
            fonts::GetGlyphOutline(fonts::FontRequest{face, 1024, bold, italic}, character);
        it = kept.emplace(key, DeviceGlyph{ToPath(g), double(g.cellIncX)}).first;
    }
    return it->second;
}

std::size_t DeviceGlyphsKept() {
    QMutexLocker hold(&glyphLock);
    return keptGlyphs.size();
}

double DeviceAscent(const QString& face, bool bold, bool italic) {
    static QMutex lock;
    static std::map<std::tuple<QString, bool, bool>, double> kept;
    QMutexLocker hold(&lock);
    const auto key = std::make_tuple(face, bold, italic);
    auto it = kept.find(key);
    if (it == kept.end() && kept.size() >= kMaxDeviceFaces)
        kept.clear();
    if (it == kept.end())
        it = kept.emplace(key,
                          fonts::GetGlyphOutline(fonts::FontRequest{face, 1024, bold, italic}, U'A')
                              .ascent)
                 .first;
    return it->second;
}

} // namespace player
