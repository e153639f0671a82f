#include "model/symbols/SymbolType.h"

#include <utility>

namespace SymbolType {
namespace {

// The texts are stored in code page 932 exactly as written here: U+2015 for the background,
// half-width katakana for the short texts, full-width for the others.
const std::pair<std::int32_t, const char16_t*> kTexts[] = {
    {Bitmap, u"画像"},       {Sound, u"ｻｳﾝﾄﾞ"},     {Text, u"ﾃｷｽﾄ"},
    {Sprite, u"ｽﾌﾟﾗｲﾄ"},     {Movie, u"動画"},      {MovieEmpty, u"空動画"},
    {Button, u"ﾎﾞﾀﾝ"},       {Vector, u"ﾍﾞｸﾀ"},     {Koma, u"ｺﾏ動画"},
    {Background, u"\u2015"}, {FrameLabel, u"ﾗﾍﾞﾙ"}, {FrameAction, u"ｱｸｼｮﾝ"},
    {LayerFolder, u"ﾌｫﾙﾀﾞ"}, {LinkSymbol, u"ﾘﾝｸ"},  {SymbolFolder, u"Sﾌｫﾙﾀﾞ"},
};

} // namespace

QString TypeTextOf(std::int32_t code) {
    for (const auto& [c, text] : kTexts)
        if (c == code)
            return QString::fromUtf16(text);
    return QStringLiteral("不明");
}

std::int32_t CodeOfTypeText(QStringView text) {
    for (const auto& [code, t] : kTexts)
        if (text == QStringView(t))
            return code;
    return 0;
}

bool HasPropertyObject(std::int32_t code) {
    switch (code) {
    case Bitmap:
    case Text:
    case Sound:
    case Vector:
    case Sprite:
    case Movie:
    case MovieEmpty:
    case Button:
    case Koma:
    case SymbolFolder:
    case LinkSymbol:
        return true;
    default:
        return false;
    }
}

} // namespace SymbolType
