#include "ui/widgets/SendKey.h"

#include "core/mdlKeyFunc.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <map>

namespace mdlKeyFunc {
namespace {

struct Key {
    int key = 0;
    QString text; // typed without modifiers
    bool keypad = false;
};

// The Qt key of a virtual-key code; key 0 for a code without one.
Key qtKey(std::int32_t code) {
    static const std::map<std::int32_t, Key> named = {
        {3, {Qt::Key_Cancel, {}}},
        {8, {Qt::Key_Backspace, QStringLiteral("\b")}},
        {9, {Qt::Key_Tab, QStringLiteral("\t")}},
        {12, {Qt::Key_Clear, {}}},
        {13, {Qt::Key_Return, QStringLiteral("\r")}},
        {19, {Qt::Key_Pause, {}}},
        {20, {Qt::Key_CapsLock, {}}},
        {27, {Qt::Key_Escape, QStringLiteral("\x1b")}},
        {32, {Qt::Key_Space, QStringLiteral(" ")}},
        {33, {Qt::Key_PageUp, {}}},
        {34, {Qt::Key_PageDown, {}}},
        {35, {Qt::Key_End, {}}},
        {36, {Qt::Key_Home, {}}},
        {37, {Qt::Key_Left, {}}},
        {38, {Qt::Key_Up, {}}},
        {39, {Qt::Key_Right, {}}},
        {40, {Qt::Key_Down, {}}},
        {41, {Qt::Key_Select, {}}},
        {42, {Qt::Key_Print, {}}},
        {43, {Qt::Key_Execute, {}}},
        {44, {Qt::Key_Print, {}}},
        {45, {Qt::Key_Insert, {}}},
        {46, {Qt::Key_Delete, {}}},
        {47, {Qt::Key_Help, {}}},
        {106, {Qt::Key_Asterisk, QStringLiteral("*"), true}},
        {107, {Qt::Key_Plus, QStringLiteral("+"), true}},
        {108, {Qt::Key_Enter, QStringLiteral("\r"), true}},
        {109, {Qt::Key_Minus, QStringLiteral("-"), true}},
        {110, {Qt::Key_Period, QStringLiteral("."), true}},
        {111, {Qt::Key_Slash, QStringLiteral("/"), true}},
        {144, {Qt::Key_NumLock, {}}},
        {145, {Qt::Key_ScrollLock, {}}},
    };
    if (const auto it = named.find(code); it != named.end())
        return it->second;
    if (code >= 96 && code <= 105)
        return {Qt::Key_0 + (code - 96), QString::number(code - 96), true};
    if (code >= 112 && code <= 135)
        return {Qt::Key_F1 + (code - 112), {}};
    // Letters, digits and punctuation: Qt's key is the character the key types.
    const QString name = GetKeyName(code);
    if (name.size() == 1 && name[0].unicode() < 0x80)
        return {name[0].unicode(), name.toLower()};
    return {};
}

void post(QObject* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
          const QString& text = {}) {
    QCoreApplication::postEvent(target, new QKeyEvent(type, key, modifiers, text));
}

struct Modifier {
    std::int32_t bit;
    int key;
    Qt::KeyboardModifier flag;
};

const Modifier kModifiers[] = {
    {1, Qt::Key_Shift, Qt::ShiftModifier},
    {2, Qt::Key_Control, Qt::ControlModifier},
    {4, Qt::Key_Alt, Qt::AltModifier},
};

} // namespace

int QtKeyOf(std::int32_t code) {
    for (const Modifier& m : kModifiers) {
        if (code == (m.key == Qt::Key_Shift ? 16 : m.key == Qt::Key_Control ? 17 : 18))
            return m.key;
    }
    const Key key = qtKey(code & 0xFF);
    return key.key != 0 ? key.key : int(Qt::Key_unknown);
}

std::int32_t VirtualKeyOf(int key, bool keypad) {
    for (const Modifier& m : kModifiers) {
        if (m.key == key)
            return m.key == Qt::Key_Shift ? 16 : m.key == Qt::Key_Control ? 17 : 18;
    }
    // The inverse of qtKey, built once; the first code of a Qt key wins, except that keypad keys
    // are told apart by the keypad flag.
    static const std::map<std::pair<int, bool>, std::int32_t> codes = [] {
        std::map<std::pair<int, bool>, std::int32_t> all;
        for (std::int32_t code = 1; code < 256; ++code) {
            const Key k = qtKey(code);
            if (k.key != 0)
                all.emplace(std::make_pair(k.key, k.keypad), code);
        }
        all[{Qt::Key_Enter, false}] = 13;
        return all;
    }();
    if (key >= 'a' && key <= 'z')
        key -= 32;
    if (const auto it = codes.find({key, keypad}); it != codes.end())
        return it->second;
    if (const auto it = codes.find({key, !keypad}); it != codes.end())
        return it->second;
    return 0;
}

void SendKey(std::int32_t code, std::int32_t shift, bool release) {
    if (code == 16 || code == 17 || code == 18)
        return;
    QObject* target = QGuiApplication::focusObject();
    if (!target)
        return;
    Qt::KeyboardModifiers held;
    for (const Modifier& m : kModifiers) {
        if (shift & m.bit) {
            held |= m.flag;
            post(target, QEvent::KeyPress, m.key, held);
        }
    }
    Key key = qtKey(code & 0xFF);
    if (key.key == 0)
        key.key = Qt::Key_unknown;
    Qt::KeyboardModifiers modifiers = held;
    if (key.keypad)
        modifiers |= Qt::KeypadModifier;
    QString text;
    if (!(held & (Qt::ControlModifier | Qt::AltModifier)))
        text = (held & Qt::ShiftModifier) ? key.text.toUpper() : key.text;
    post(target, QEvent::KeyPress, key.key, modifiers, text);
    if (!release)
        return;
    post(target, QEvent::KeyRelease, key.key, modifiers, text);
    for (const Modifier& m : kModifiers) {
        if (shift & m.bit) {
            held &= ~m.flag;
            post(target, QEvent::KeyRelease, m.key, held);
        }
    }
}

} // namespace mdlKeyFunc
