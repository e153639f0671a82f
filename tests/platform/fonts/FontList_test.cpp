#include "platform/fonts/FontList.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(Fonts, AliasTable) {
    const std::pair<const char*, const char*> cases[] = {
        {"ＭＳ ゴシック", "IPAGothic"},
        {"ＭＳ Ｐゴシック", "IPAPGothic"},
        {"ＭＳ 明朝", "IPAMincho"},
        {"ＭＳ Ｐ明朝", "IPAPMincho"},
        {"Arial", "Liberation Sans"},
        {"Times New Roman", "Liberation Serif"},
        {"Courier New", "Liberation Mono"},
        // Not aliased: the name itself (matching is exact).
        {"arial", "arial"},
        {"MS Gothic", "MS Gothic"},
        {"IPAGothic", "IPAGothic"},
    };
    for (const auto& [name, family] : cases)
        EXPECT_EQ(fonts::ResolveFamily(S(name)), S(family)) << name;
    EXPECT_EQ(fonts::AliasTable().size(), 7u);
}

TEST(Fonts, InstalledFamiliesHoldTheStandIns) {
    const QStringList all = fonts::InstalledFamilies();
    for (const fonts::FontAlias& alias : fonts::AliasTable())
        EXPECT_TRUE(all.contains(alias.family)) << alias.family.toStdString();
    QStringList once = all;
    EXPECT_EQ(once.removeDuplicates(), 0);

    const QStringList japanese = fonts::JapaneseFamilies();
    EXPECT_TRUE(japanese.contains(S("IPAGothic")));
    EXPECT_TRUE(japanese.contains(S("IPAゴシック"))); // the Japanese name of the same font
    EXPECT_FALSE(japanese.contains(S("Liberation Sans")));
}

TEST(Fonts, WindowsNamesJoinOnlyWithTheirStandIn) {
    EXPECT_EQ(fonts::WithWindowsNames({S("IPAMincho"), S("Other")}),
              (QStringList{S("IPAMincho"), S("Other"), S("ＭＳ 明朝")}));
    EXPECT_EQ(fonts::WithWindowsNames({S("Arial"), S("Liberation Sans")}),
              (QStringList{S("Arial"), S("Liberation Sans")}));
    EXPECT_EQ(fonts::WithWindowsNames({}), QStringList());
}

// Every device font is drawn in an installed face that has Japanese letters.
TEST(Fonts, DeviceFontsTakeInstalledJapaneseFaces) {
    const QStringList japanese = fonts::JapaneseFamilies();
    const std::pair<const char*, const char*> cases[] = {
        {"_sans", "IPAPGothic"},     {"_serif", "IPAPMincho"}, {"_typewriter", "IPAGothic"},
        {"_ゴシック", "IPAGothic"}, {"_等幅", "IPAGothic"},  {"_明朝", "IPAMincho"},
    };
    ASSERT_EQ(fonts::DeviceFontTable().size(), std::size(cases));
    for (const auto& [name, family] : cases) {
        EXPECT_EQ(fonts::ResolveFamily(fonts::DeviceFaceName(S(name))), S(family)) << name;
        EXPECT_TRUE(japanese.contains(S(family))) << family;
    }
    QStringList families;
    for (const fonts::DeviceFace& f : fonts::DeviceFaces())
        families << f.family;
    EXPECT_EQ(families, (QStringList{S("IPAPGothic"), S("IPAPMincho"), S("IPAGothic"),
                                     S("IPAMincho")}));
}

// A text without glyphs of its own in any other font is drawn as the players take the font's
// name: by the device font it falls to, or in a face they are handed, by its full name. A field
// that names no font is laid out in the default format's face, drawn as "_serif".
TEST(Fonts, OtherNamesFallToADeviceFontAsThePlayersTakeThem) {
    const std::pair<QString, const char*> cases[] = {
        {fonts::DefaultFormatFont(), "_serif"},
        {S("Arial"), "_sans"},
        {S("Courier New"), "_typewriter"},
        {S("ＭＳ 明朝"), "_明朝"},
        {S("PMingLiU"), "_明朝"},
        {S("ＭＳ ゴシック"), "_sans"},
        {S("_Sans"), "_sans"},
        {S("Foo"), "_sans"},
        {QString(), "_sans"},
    };
    for (const auto& [name, device] : cases) {
        EXPECT_EQ(fonts::DeviceFontOf(name), S(device)) << name.toStdString();
        EXPECT_EQ(fonts::DeviceFaceName(name), fonts::DeviceFaceName(S(device)))
            << name.toStdString();
    }
    EXPECT_EQ(fonts::DefaultFormatFont(), S("Times New Roman"));
    for (const fonts::DeviceFace& f : fonts::DeviceFaces()) {
        ASSERT_FALSE(f.face.fullName.isEmpty()) << f.family.toStdString();
        EXPECT_EQ(fonts::DeviceFaceName(f.face.fullName), f.family);
    }
}

} // namespace
