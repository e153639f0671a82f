#include "core/mdlKeyFunc.h"

#include <map>

namespace mdlKeyFunc {
namespace {

const std::map<std::int32_t, QString>& fixedNames() {
    static const std::map<std::int32_t, QString> names = {
        {0, QString()},
        {3, QStringLiteral("Cancel")},
        {8, QStringLiteral("BackSpace")},
        {9, QStringLiteral("Tab")},
        {12, QStringLiteral("Clear")},
        {13, QStringLiteral("Enter")},
        {19, QStringLiteral("Pause")},
        {20, QStringLiteral("CapsLock")},
        {27, QStringLiteral("Esc")},
        {32, QStringLiteral("Space")},
        {33, QStringLiteral("PageUp")},
        {34, QStringLiteral("PageDown")},
        {35, QStringLiteral("End")},
        {36, QStringLiteral("Home")},
        {37, QStringLiteral("←")},
        {38, QStringLiteral("↑")},
        {39, QStringLiteral("→")},
        {40, QStringLiteral("↓")},
        {41, QStringLiteral("Select")},
        {42, QStringLiteral("PrintScreen")},
        {43, QStringLiteral("Execute")},
        {44, QStringLiteral("Snapshot")},
        {45, QStringLiteral("Insert")},
        {46, QStringLiteral("Delete")},
        {47, QStringLiteral("Help")},
        {106, QStringLiteral("Num *")},
        {107, QStringLiteral("Num +")},
        {108, QStringLiteral("Num Enter")},
        {109, QStringLiteral("Num -")},
        {110, QStringLiteral("Num Del")},
        {111, QStringLiteral("Num /")},
        {144, QStringLiteral("Numlock")},
    };
    return names;
}

// The unshifted characters of the punctuation keys of the Japanese (106/109) keyboard.
char16_t punctuation(std::int32_t code) {
    switch (code) {
    case 186:
        return u':';
    case 187:
        return u';';
    case 188:
        return u',';
    case 189:
        return u'-';
    case 190:
        return u'.';
    case 191:
        return u'/';
    case 192:
        return u'@';
    case 219:
        return u'[';
    case 220:
        return u'\\';
    case 221:
        return u']';
    case 222:
        return u'^';
    case 226:
        return u'\\';
    default:
        return 0;
    }
}

} // namespace

QString GetKeyName(std::int32_t code) {
    if (code >= 96 && code <= 105)
        return QStringLiteral("Num ") + QString::number(code - 96);
    if (code >= 112 && code <= 127)
        return u'F' + QString::number(code - 111);
    const auto& names = fixedNames();
    if (const auto it = names.find(code); it != names.end())
        return it->second;
    if ((code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z'))
        return QString(QChar(code));
    if (const char16_t c = punctuation(code))
        return QString(QChar(c));
    return QString();
}

} // namespace mdlKeyFunc
