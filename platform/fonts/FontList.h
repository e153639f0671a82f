#pragma once

#include <QString>
#include <QStringList>

#include <vector>

// The installed font families, from fontconfig, and the stand-ins for the Windows face names that
// project files carry. A project keeps the Windows name it was saved with; only the glyphs come
// from the stand-in.
namespace fonts {

struct FontAlias {
    QString windowsName;
    QString family; // the installed family that stands in for it
};

// "ＭＳ ゴシック" -> IPAGothic, "ＭＳ Ｐゴシック" -> IPAPGothic, "ＭＳ 明朝" -> IPAMincho,
// "ＭＳ Ｐ明朝" -> IPAPMincho, "Arial" -> Liberation Sans, "Times New Roman" -> Liberation Serif,
// "Courier New" -> Liberation Mono.
const std::vector<FontAlias>& AliasTable();

// The stand-in family of a Windows face name; the name itself when it has none.
QString ResolveFamily(const QString& name);

// Every family name of every installed font (a font may have several, such as a Latin and a
// Japanese one), each once, in no particular order.
QStringList InstalledFamilies();

// The same for the fonts that cover Japanese.
QStringList JapaneseFamilies();

// An upright regular outline face of exactly `family`: its file and its full name (the first
// the font gives, as players that take font files name the face). Both empty when none is
// installed. Of several files, the first by path.
struct InstalledFace {
    QString file;
    QString fullName;
};
InstalledFace RegularFace(const QString& family);

// `families` followed by each Windows face name whose stand-in is among them and that is not
// itself among them.
QStringList WithWindowsNames(const QStringList& families);

// The device fonts a movie's text may name instead of embedding glyphs, in the order the font
// boxes list them, and the Windows face each is drawn with. Every player of ours draws a device
// font in that face (through its stand-in), so the canvas and the previews agree. A player draws a
// text in one face without falling back to another for a letter that face lacks, so each device
// font takes a Japanese face, which has the Latin letters too: of the proportional cut for
// "_sans" and "_serif", of the fixed-pitch cut for the others.
struct DeviceFont {
    QString name;
    QString face;
};

// "_sans" -> ＭＳ Ｐゴシック, "_serif" -> ＭＳ Ｐ明朝, "_typewriter" -> ＭＳ ゴシック,
// "_ゴシック" -> ＭＳ ゴシック, "_等幅" -> ＭＳ ゴシック, "_明朝" -> ＭＳ 明朝.
const std::vector<DeviceFont>& DeviceFontTable();

// The installed faces of the device fonts, each family once in the table's order (one not
// installed is left out): the faces the players are handed, which know each by its full name.
struct DeviceFace {
    QString family;
    InstalledFace face;
};
const std::vector<DeviceFace>& DeviceFaces();

// The font's name a text is laid out in when its field names no font, or one the movie does not
// hold: the players' default format's, "Times New Roman".
QString DefaultFormatFont();

// The device font a text without glyphs of its own falls to, by the name of its font, as the
// players take the name: a device font is itself; "Times New Roman", "Arial" and "Courier New"
// fall to "_serif", "_sans" and "_typewriter", a Mincho face (a name with "Ming" or "明") to
// "_明朝", and any other name, an empty one included, to "_sans".
QString DeviceFontOf(const QString& name);

// The face a text without glyphs of its own is drawn with, by the name of its font: a face of
// DeviceFaces named by its full name is drawn in its family, any other name in the face of the
// device font it falls to. Every player of ours draws such a text so, and the canvas and the
// previews agree.
QString DeviceFaceName(const QString& name);

} // namespace fonts
