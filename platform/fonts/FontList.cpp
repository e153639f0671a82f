#include "platform/fonts/FontList.h"

#include <fontconfig/fontconfig.h>

#include <memory>
#include <set>

namespace fonts {
namespace {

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

// Family names of the fonts that match `pattern` (fontconfig's pattern syntax, "" for all).
QStringList listFamilies(const char* pattern) {
    // A configuration of our own, released afterwards: fontconfig's global one is never freed.
    std::unique_ptr<FcConfig, ConfigDeleter> config(FcInitLoadConfigAndFonts());
    if (!config)
        return {};
    std::unique_ptr<FcPattern, PatternDeleter> query(
        FcNameParse(reinterpret_cast<const FcChar8*>(pattern)));
    std::unique_ptr<FcObjectSet, ObjectSetDeleter> objects(
        FcObjectSetBuild(FC_FAMILY, static_cast<char*>(nullptr)));
    if (!query || !objects)
        return {};
    std::unique_ptr<FcFontSet, FontSetDeleter> found(
        FcFontList(config.get(), query.get(), objects.get()));
    if (!found)
        return {};
    std::set<QString> seen;
    QStringList families;
    for (int i = 0; i < found->nfont; ++i) {
        FcChar8* family = nullptr;
        for (int n = 0; FcPatternGetString(found->fonts[i], FC_FAMILY, n, &family) == FcResultMatch;
             ++n) {
            const QString name = QString::fromUtf8(reinterpret_cast<const char*>(family));
            if (!name.isEmpty() && seen.insert(name).second)
                families.append(name);
        }
    }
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

QString ResolveFamily(const QString& name) {
    for (const FontAlias& alias : AliasTable())
        if (alias.windowsName == name)
            return alias.family;
    return name;
}

QStringList InstalledFamilies() {
    return listFamilies("");
}

QStringList JapaneseFamilies() {
    return listFamilies(":lang=ja");
}

QStringList WithWindowsNames(const QStringList& families) {
    QStringList result = families;
    for (const FontAlias& alias : AliasTable())
        if (families.contains(alias.family) && !families.contains(alias.windowsName))
            result.append(alias.windowsName);
    return result;
}

} // namespace fonts
