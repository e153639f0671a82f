#include "platform/fonts/FontList.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <set>

namespace fonts {
namespace {

// These deleters let unique_ptr release the fontconfig objects on every early return of
// forEachFont.
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct ObjectSetDeleter {
    void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
};
struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

// Calls `take` with each installed font that matches `pattern` (fontconfig's pattern syntax, ""
// for all), each holding the properties `objects` names.
template <class Take>
void forEachFont(const char* pattern, std::initializer_list<const char*> objects, Take take) {
    // A configuration of our own, released afterwards: fontconfig's global one is never freed.
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config)
        return;
    std::unique_ptr<FcPattern, PatternDeleter> query(
        FcNameParse(reinterpret_cast<const FcChar8*>(pattern)));
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> wanted(FcObjectSetCreate());
    if (!query || !wanted)
        return;
    // Only the named properties are copied into each listed font, so `take` can read only those.
    for (const char* object : objects)
        FcObjectSetAdd(wanted.get(), object);
    std::unique_ptr<FcFontSet, FontSetDeleter> found(
        FcFontList(config.get(), query.get(), wanted.get()));
    if (!found)
        return;
    for (int i = 0; i < found->nfont; ++i)
        take(found->fonts[i]);
}

// The `n`th value of a font's string property, empty when it has none.
QString stringOf(FcPattern* font, const char* object, int n = 0) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(font, object, n, &value) != FcResultMatch)
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(value));
}

QStringList listFamilies(const char* pattern) {
    std::set<QString> seen;
    QStringList families;
    forEachFont(pattern, {FC_FAMILY}, [&](FcPattern* font) {
        // A font may carry several family names, as FC_FAMILY values 0, 1, and so on; the loop
        // reads each until fontconfig reports no more.
        for (int n = 0;; ++n) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(font, FC_FAMILY, n, &family) != FcResultMatch)
                break;
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
            // `seen` keeps each name once across all fonts, and `families` keeps the order in
            // which names were first met.
            if (!name.isEmpty() && seen.insert(name).second)
                families.append(name);
        }
    });
    return families;
}

} // namespace

const std::vector<FontAlias>& AliasTable() {
    static const std::vector<FontAlias> table = {
        {QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")},
        {QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")},
        {QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")},
        {QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")},
        {QStringLiteral("Arial"), QStringLiteral("Liberation Sans")},
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")},
        {QStringLiteral("Courier New"), QStringLiteral("Liberation Mono")},
    };
    return table;
}

// A linear search of the alias table; an unknown name, the empty one included, comes back
// unchanged.
QString ResolveFamily(const QString& name) {
    for (const FontAlias& alias : AliasTable())
        if (alias.windowsName == name)
            return alias.family;
    return name;
}

const std::vector<DeviceFont>& DeviceFontTable() {
    static const std::vector<DeviceFont> table = {
        {QStringLiteral("_sans"), QStringLiteral("ＭＳ Ｐゴシック")},
        {QStringLiteral("_serif"), QStringLiteral("ＭＳ Ｐ明朝")},
        {QStringLiteral("_typewriter"), QStringLiteral("ＭＳ ゴシック")},
        {QStringLiteral("_ゴシック"), QStringLiteral("ＭＳ ゴシック")},
        {QStringLiteral("_等幅"), QStringLiteral("ＭＳ ゴシック")},
        {QStringLiteral("_明朝"), QStringLiteral("ＭＳ 明朝")},
    };
    return table;
}

const std::vector<DeviceFace>& DeviceFaces() {
    // Read once: the font matcher's lists take a while, and renderers and the preview server ask
    // from threads of their own.
    static const std::vector<DeviceFace> faces = [] {
        std::vector<DeviceFace> found;
        for (const DeviceFont& font : DeviceFontTable()) {
            // Several device fonts share a Windows face (three use ＭＳ ゴシック), so each family is
            // added once, at the place of its first device font.
            const QString family = ResolveFamily(font.face);
            if (std::none_of(found.begin(), found.end(),
                             [&](const DeviceFace& f) { return f.family == family; }))
                found.push_back({family, RegularFace(family)});
        }
        // A family with no installed regular face has an empty file and is dropped after the order
        // has been set.
        std::erase_if(found, [](const DeviceFace& f) { return f.face.file.isEmpty(); });
        return found;
    }();
    return faces;
}

QString DefaultFormatFont() {
    return QStringLiteral("Times New Roman");
}

QString DeviceFontOf(const QString& name) {
    static const std::pair<QString, QString> western[] = {
        {QStringLiteral("Times New Roman"), QStringLiteral("_serif")},
        {QStringLiteral("Arial"), QStringLiteral("_sans")},
        {QStringLiteral("Courier New"), QStringLiteral("_typewriter")},
    };
    // A device font's own name returns as is, before the western names and the Mincho test.
    for (const DeviceFont& font : DeviceFontTable())
        if (font.name == name)
            return name;
    for (const auto& [known, device] : western)
        if (name == known)
            return device;
    // For example, "ＭＳ Ｐ明朝" contains 明 and falls to _明朝, while "MS Mincho" holds neither "Ming"
    // nor 明 and falls to _sans.
    if (name.contains(QLatin1String("Ming")) || name.contains(u'明'))
        return QStringLiteral("_明朝");
    return QStringLiteral("_sans");
}

QString DeviceFaceName(const QString& name) {
    // The device fonts' own names (the texts of projects) go without reading the faces.
    const QString device = DeviceFontOf(name);
    // An empty name also skips the faces; a match is on the installed face's full name and returns
    // its family, so that face is drawn in its own family.
    if (device != name && !name.isEmpty())
        for (const DeviceFace& f : DeviceFaces())
            if (f.face.fullName == name)
                return f.family;
    // Otherwise the device font the name falls to gives the Windows face: "Arial" falls to _sans
    // and so gives "ＭＳ Ｐゴシック".
    for (const DeviceFont& font : DeviceFontTable())
        if (font.name == device)
            return font.face;
    return name;
}

QStringList InstalledFamilies() {
    return listFamilies("");
}

QStringList JapaneseFamilies() {
    return listFamilies(":lang=ja");
}

InstalledFace RegularFace(const QString& family) {
    // The family's name is matched exactly: fontconfig's pattern syntax escapes "\\", "-", ":" and
    // ",", and a name holding anything else unusual is no family of ours.
    QByteArray pattern;
    // Each byte of the UTF-8 name is copied, with a backslash before the four characters the
    // pattern syntax treats specially: "A-B" becomes "A\-B".
    for (const char c : family.toUtf8()) {
        if (c == '\\' || c == '-' || c == ':' || c == ',')
            pattern += '\\';
        pattern += c;
    }
    // Only scalable, regular-weight, upright fonts of the family are listed.
    pattern += ":scalable=True:weight=regular:slant=roman";
    InstalledFace face;
    forEachFont(pattern.constData(), {FC_FILE, FC_FULLNAME}, [&](FcPattern* font) {
        const QString file = stringOf(font, FC_FILE);
        // Keeps the smallest path, so the choice does not depend on the order in which fontconfig
        // lists the files.
        if (face.file.isEmpty() || file < face.file)
            face = {file, stringOf(font, FC_FULLNAME)};
    });
    return face;
}

QStringList WithWindowsNames(const QStringList& families) {
    QStringList result = families;
    // Aliases are appended in table order: families ["IPAGothic"] gives ["IPAGothic", "ＭＳ ゴシック"].
    for (const FontAlias& alias : AliasTable())
        if (families.contains(alias.family) && !families.contains(alias.windowsName))
            result.append(alias.windowsName);
    return result;
}

} // namespace fonts
