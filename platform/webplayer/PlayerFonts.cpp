#include "platform/webplayer/PlayerFonts.h"

#include "platform/fonts/FontList.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <iterator>
#include <span>
#include <vector>

namespace webplayer {
namespace {

struct DefaultFont {
    QString player; // the player's name of its default font
    QString family; // the installed family that stands for it
};

struct Served {
    QString family; // also the name it is served under
    fonts::InstalledFace face;
};

struct Fonts {
    std::vector<DefaultFont> defaults;
    std::vector<Served> served; // each family once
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

// Each default font takes the face our own renderer draws its device font with.
const Fonts& playerFonts() {
    // Read once: the font matcher's lists take a while, and the preview server asks from its
    // own thread.
    static const Fonts fonts = [] {
        Fonts f;
        for (const PlayerDefault& d : playerDefaults()) {
            const QString family = fonts::ResolveFamily(fonts::DeviceFaceName(d.deviceFont));
            auto known = std::find_if(f.served.begin(), f.served.end(),
                                      [&](const Served& s) { return s.family == family; });
            if (known == f.served.end()) {
                f.served.push_back({family, fonts::RegularFace(family)});
                known = std::prev(f.served.end());
            }
            if (!known->face.file.isEmpty())
                f.defaults.push_back({QString::fromLatin1(d.player), family});
        }
        std::erase_if(f.served, [](const Served& s) { return s.face.file.isEmpty(); });
        return f;
    }();
    return fonts;
}

const Served* servedFont(const QString& family) {
    for (const Served& s : playerFonts().served)
        if (s.family == family)
            return &s;
    return nullptr;
}

// The player's default font a text in `font` falls to, as the player takes a font's name: the
// device fonts by their names, three Western faces by theirs, a Mincho face by its name, and
// anything else as "sans". A field that names no font takes the player's default format,
// "Times New Roman".
QString drawnWith(const QString& font) {
    static const std::pair<QString, const char*> western[] = {
        {QStringLiteral("Times New Roman"), "serif"},
        {QStringLiteral("Arial"), "sans"},
        {QStringLiteral("Courier New"), "typewriter"},
    };
    const QString name = font.isEmpty() ? QStringLiteral("Times New Roman") : font;
    for (const PlayerDefault& d : playerDefaults())
        if (name == d.deviceFont)
            return QString::fromLatin1(d.player);
    for (const auto& [known, player] : western)
        if (name == known)
            return QString::fromLatin1(player);
    if (name.contains(QLatin1String("Ming")) || name.contains(u'明'))
        return QStringLiteral("japaneseMincho");
    return QStringLiteral("sans");
}

} // namespace

QString PlayerFontFile(const QString& name) {
    const Served* font = servedFont(name);
    return font ? font->face.file : QString();
}

QString PlayerFontSettings(const QString& folder, const MovieFacts& movie) {
    const Fonts& fonts = playerFonts();
    const bool every = !movie.readable || movie.anyDeviceFont;
    // A text that names a face handed over by its full name is drawn in that face; any other
    // falls to a default font.
    std::vector<const Served*> named;
    QStringList fallsTo;
    for (const QString& font : movie.deviceFonts) {
        const auto face = std::find_if(fonts.served.begin(), fonts.served.end(),
                                       [&](const Served& s) { return s.face.fullName == font; });
        if (face != fonts.served.end())
            named.push_back(&*face);
        else
            fallsTo << drawnWith(font);
    }
    std::vector<const DefaultFont*> defaults;
    for (const DefaultFont& d : fonts.defaults)
        if (every || fallsTo.contains(d.player))
            defaults.push_back(&d);
    if (defaults.empty() && named.empty())
        return {};
    QJsonArray sources;
    for (const Served& s : fonts.served)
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
