/*
 * Builds a 256-entry table of key descriptions once, indexed by virtual-key code, and answers
 * lookups from it. keyOf decides each code by trying, in turn, the fixed keys, keypad digits 96 to
 * 105, function keys 112 to 135, letters, digits and the Japanese punctuation keys. Any other code
 * gets an empty KeyInfo. KeyOf masks a code to its low byte, while GetKeyName refuses codes
 * outside 0 to 255 before that mask applies.
 */
#include "core/mdlKeyFunc.h"

#include <array>

namespace mdlKeyFunc {
namespace {

// One row of kFixed: the code, its display name, its Qt key, the text it types and whether it is
// on the keypad.
struct Fixed {
    std::int32_t code;
    const char16_t* name;
    int qtKey;
    const char16_t* text;
    bool keypad;
};

// Keys whose name is not the character they type.
constexpr Fixed kFixed[] = {
    {3, u"Cancel", Qt::Key_Cancel, u"", false},
    {8, u"BackSpace", Qt::Key_Backspace, u"\b", false},
    {9, u"Tab", Qt::Key_Tab, u"\t", false},
    {12, u"Clear", Qt::Key_Clear, u"", false},
    {13, u"Enter", Qt::Key_Return, u"\r", false},
    {16, u"", Qt::Key_Shift, u"", false},
    {17, u"", Qt::Key_Control, u"", false},
    {18, u"", Qt::Key_Alt, u"", false},
    {19, u"Pause", Qt::Key_Pause, u"", false},
    {20, u"CapsLock", Qt::Key_CapsLock, u"", false},
    {27, u"Esc", Qt::Key_Escape, u"\x1b", false},
    {32, u"Space", Qt::Key_Space, u" ", false},
    {33, u"PageUp", Qt::Key_PageUp, u"", false},
    {34, u"PageDown", Qt::Key_PageDown, u"", false},
    {35, u"End", Qt::Key_End, u"", false},
    {36, u"Home", Qt::Key_Home, u"", false},
    {37, u"←", Qt::Key_Left, u"", false},
    {38, u"↑", Qt::Key_Up, u"", false},
    {39, u"→", Qt::Key_Right, u"", false},
    {40, u"↓", Qt::Key_Down, u"", false},
    {41, u"Select", Qt::Key_Select, u"", false},
    {42, u"PrintScreen", Qt::Key_Print, u"", false},
    {43, u"Execute", Qt::Key_Execute, u"", false},
    {44, u"Snapshot", Qt::Key_Print, u"", false},
    {45, u"Insert", Qt::Key_Insert, u"", false},
    {46, u"Delete", Qt::Key_Delete, u"", false},
    {47, u"Help", Qt::Key_Help, u"", false},
    {106, u"Num *", Qt::Key_Asterisk, u"*", true},
    {107, u"Num +", Qt::Key_Plus, u"+", true},
    {108, u"Num Enter", Qt::Key_Enter, u"\r", true},
    {109, u"Num -", Qt::Key_Minus, u"-", true},
    {110, u"Num Del", Qt::Key_Period, u".", true},
    {111, u"Num /", Qt::Key_Slash, u"/", true},
    {144, u"Numlock", Qt::Key_NumLock, u"", false},
    {145, u"", Qt::Key_ScrollLock, u"", false},
};

// The punctuation keys of the Japanese (106/109) keyboard: the characters they type without and
// with Shift.
struct Punctuation {
    std::int32_t code;
    char16_t plain;
    char16_t shifted;
};
constexpr Punctuation kPunctuation[] = {
    {186, u':', u'*'},  {187, u';', u'+'}, {188, u',', u'<'}, {189, u'-', u'='},
    {190, u'.', u'>'},  {191, u'/', u'?'}, {192, u'@', u'`'}, {219, u'[', u'{'},
    {220, u'\\', u'|'}, {221, u']', u'}'}, {222, u'^', u'~'}, {226, u'\\', u'_'},
};

KeyInfo keyOf(std::int32_t code) {
    for (const Fixed& f : kFixed)
        if (f.code == code) {
            // The same text is given as the shifted text, so Tab types "\t" with or without Shift.
            const QString text = QString::fromUtf16(f.text);
            return {QString::fromUtf16(f.name), f.qtKey, text, f.keypad, text};
        }
    // Code 99 gives the name "Num 3", Qt::Key_3 and the text "3" on the keypad, with "3" again
    // when shifted.
    if (code >= 96 && code <= 105) {
        const QString digit = QString::number(code - 96);
        return {QStringLiteral("Num ") + digit, Qt::Key_0 + (code - 96), digit, true, digit};
    }
    // F17 to F24 have keys but no names.
    if (code >= 112 && code <= 135)
        return {code <= 127 ? u'F' + QString::number(code - 111) : QString(),
                Qt::Key_F1 + (code - 112),
                {},
                false,
                {}};
    // Code 65 gives the name "A" and Qt::Key_A, whose value is the code itself. It types "a" plain
    // and "A" with Shift.
    if (code >= 'A' && code <= 'Z') {
        const QString c{QChar(char16_t(code))};
        return {c, code, c.toLower(), false, c};
    }
    if (code >= '0' && code <= '9') {
        // Shift+0 types nothing.
        static const char16_t kShifted[] = u" !\"#$%&'()";
        const QString c{QChar(char16_t(code))};
        // Code '3' looks up kShifted[3], '#'. The space at index 0 is never used, because '0'
        // gives an empty shifted text.
        return {c, code, c, false, code == '0' ? QString() : QString(QChar(kShifted[code - '0']))};
    }
    // Qt's key of a punctuation key is the character it types.
    for (const Punctuation& p : kPunctuation)
        if (p.code == code)
            return {QString(QChar(p.plain)), int(p.plain), QString(QChar(p.plain)), false,
                    QString(QChar(p.shifted))};
    // Codes such as 0 or 255 match no rule and get an empty name, no Qt key and no text.
    return {};
}

} // namespace

const KeyInfo& KeyOf(std::int32_t code) {
    // The static initialiser runs on the first call only, so all 256 entries are computed once.
    static const std::array<KeyInfo, 256> all = [] {
        std::array<KeyInfo, 256> keys;
        for (std::int32_t c = 0; c < 256; ++c)
            keys[std::size_t(c)] = keyOf(c);
        return keys;
    }();
    // Because of the mask, codes 321 and 65 both read the entry for 'A'.
    return all[std::size_t(code & 0xFF)];
}

QString GetKeyName(std::int32_t code) {
    // Codes past a byte name nothing.
    if (code < 0 || code > 255)
        return QString();
    return KeyOf(code).name;
}

} // namespace mdlKeyFunc
