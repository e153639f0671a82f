#include "platform/webplayer/PlayerFonts.h"

#include "platform/fonts/FontList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <span>
#include <vector>

namespace webplayer {
namespace {

struct DefaultFont {
    QString player; // the player's name of its default font
    QString family; // the installed family that stands for it
};

// The player's default fonts stand for the device fonts: "sans", "serif" and "typewriter" for
// "_sans", "_serif" and "_typewriter", "japaneseGothic", "japaneseGothicMono" and
// "japaneseMincho" for "_ゴシック", "_等幅" and "_明朝".
struct PlayerDefault {
    const char* player;
    QString deviceFont;
};

std::span<const PlayerDefault> playerDefaults() {
    static const PlayerDefault table[] = {
        {"sans", QStringLiteral("_sans")},
        {"serif", QStringLiteral("_serif")},
        {"typewriter", QStringLiteral("_typewriter")},
        {"japaneseGothic", QStringLiteral("_ゴシック")},
        {"japaneseGothicMono", QStringLiteral("_等幅")},
        {"japaneseMincho", QStringLiteral("_明朝")},
    };
    return table;
}

// The faces handed over, each served under its family's name.
const fonts::DeviceFace* servedFont(const QString& family) {
    for (const fonts::DeviceFace& f : fonts::DeviceFaces())
        if (f.family == family)
            return &f;
    return nullptr;
}

// Each default font takes the face our own renderer draws its device font with; one whose face
// is not installed is left out.
const std::vector<DefaultFont>& defaultFonts() {
    static const std::vector<DefaultFont> defaults = [] {
        std::vector<DefaultFont> found;
        for (const PlayerDefault& d : playerDefaults()) {
            const QString family = fonts::ResolveFamily(fonts::DeviceFaceName(d.deviceFont));
            if (servedFont(family))
                found.push_back({QString::fromLatin1(d.player), family});
        }
        return found;
    }();
    return defaults;
}

// The player's default font a text in `font` falls to (fonts::DeviceFontOf).
QString drawnWith(const QString& font) {
    const QString device = fonts::DeviceFontOf(font);
    for (const PlayerDefault& d : playerDefaults())
        if (device == d.deviceFont)
            return QString::fromLatin1(d.player);
    return QStringLiteral("sans");
}

} // namespace

QString PlayerFontFile(const QString& name) {
    const fonts::DeviceFace* font = servedFont(name);
    return font ? font->face.file : QString();
}

QString PlayerFontSettings(const QString& folder, const MovieFacts& movie) {
    const std::vector<fonts::DeviceFace>& served = fonts::DeviceFaces();
    const bool every = !movie.readable || movie.anyDeviceFont;
    // A text that names a face handed over by its full name is drawn in that face; any other
    // falls to a default font.
    std::vector<const fonts::DeviceFace*> named;
    QStringList fallsTo;
    for (const QString& font : movie.deviceFonts) {
        const auto face =
            std::find_if(served.begin(), served.end(), [&](const fonts::DeviceFace& s) {
                return !font.isEmpty() && s.face.fullName == font;
            });
        if (face != served.end())
            named.push_back(&*face);
        else
            fallsTo << drawnWith(font);
    }
    std::vector<const DefaultFont*> defaults;
    for (const DefaultFont& d : defaultFonts())
        if (every || fallsTo.contains(d.player))
            defaults.push_back(&d);
    if (defaults.empty() && named.empty())
        return {};
    QJsonArray sources;
    for (const fonts::DeviceFace& s : served)
        if (std::find(named.begin(), named.end(), &s) != named.end() ||
            std::any_of(defaults.begin(), defaults.end(),
                        [&](const DefaultFont* d) { return d->family == s.family; }))
            sources.append(folder + s.family);
    QJsonObject faces;
    for (const DefaultFont* d : defaults) {
        // The player knows a font file by its full name, or by its address when it has none.
        const QString& fullName = servedFont(d->family)->face.fullName;
        faces.insert(d->player, QJsonArray{fullName.isEmpty() ? folder + d->family : fullName});
    }
    return QStringLiteral("fontSources: %1, defaultFonts: %2")
        .arg(QString::fromUtf8(QJsonDocument(sources).toJson(QJsonDocument::Compact)),
             QString::fromUtf8(QJsonDocument(faces).toJson(QJsonDocument::Compact)));
}

} // namespace webplayer
