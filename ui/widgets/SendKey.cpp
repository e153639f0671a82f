/*
 * Maps Windows virtual-key codes to Qt keys and back through the shared key table (KeyOf). It also
 * replays a key as QKeyEvents posted to the focused object. SendKey presses the modifiers one
 * after another, so each press carries every modifier held so far. The key's text is sent only
 * when neither Ctrl nor Alt is held, and releases come in the same modifier order.
 */
#include "ui/widgets/SendKey.h"

#include "core/mdlKeyFunc.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>

#include <map>

namespace mdlKeyFunc {
namespace {

void post(QObject* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
          const QString& text = {}) {
    // Posted rather than sent: the events wait in the queue for the target and are handled after
    // the caller returns, in the order they were posted.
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
    const int key = KeyOf(code).qtKey;
    return key != 0 ? key : int(Qt::Key_unknown);
}

std::int32_t VirtualKeyOf(int key, bool keypad) {
    // The inverse of the key table, built once; the first code of a Qt key wins, except that
    // keypad keys are told apart by the keypad flag.
    static const std::map<std::pair<int, bool>, std::int32_t> codes = [] {
        std::map<std::pair<int, bool>, std::int32_t> all;
        // emplace keeps the first entry for a (key, keypad) pair, so the lowest code wins when two
        // codes share a Qt key.
        for (std::int32_t code = 1; code < 256; ++code) {
            const KeyInfo& k = KeyOf(code);
            if (k.qtKey != 0)
                all.emplace(std::make_pair(k.qtKey, k.keypad), code);
        }
        // Enter without the keypad flag is forced to code 13, whatever code the table listed first
        // for it.
        all[{Qt::Key_Enter, false}] = 13;
        // Qt names a key pressed with Shift after the character it types ("!" for Shift+1):
        // those characters lead back to their keys, after every key's own.
        for (std::int32_t code = 1; code < 256; ++code) {
            const KeyInfo& k = KeyOf(code);
            if (k.shifted.size() == 1 && k.shifted[0] > u' ' && !k.keypad)
                all.emplace(std::make_pair(int(k.shifted[0].unicode()), false), code);
        }
        return all;
    }();
    // Lower-case letters are folded to upper case: 'a' (97) becomes 'A' (65), the key the table
    // holds.
    if (key >= 'a' && key <= 'z')
        key -= 32;
    if (const auto it = codes.find({key, keypad}); it != codes.end())
        return it->second;
    // Falls back to the other keypad state, so a key listed only with the flag, or only without
    // it, is still found.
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
            // held grows before each post. For Shift plus Ctrl, the Ctrl press is posted with both
            // flags set, as a keyboard reports it.
            held |= m.flag;
            post(target, QEvent::KeyPress, m.key, held);
        }
    }
    const KeyInfo& key = KeyOf(code);
    const int qtKey = key.qtKey != 0 ? key.qtKey : int(Qt::Key_unknown);
    Qt::KeyboardModifiers modifiers = held;
    if (key.keypad)
        modifiers |= Qt::KeypadModifier;
    QString text;
    // With Ctrl or Alt held no text goes with the key, so the receiver sees a shortcut and not a
    // typed character.
    if (!(held & (Qt::ControlModifier | Qt::AltModifier)))
        text = (held & Qt::ShiftModifier) ? key.shifted : key.text;
    post(target, QEvent::KeyPress, qtKey, modifiers, text);
    // Without release the key is left pressed, and so are its modifiers.
    if (!release)
        return;
    post(target, QEvent::KeyRelease, qtKey, modifiers, text);
    for (const Modifier& m : kModifiers) {
        if (shift & m.bit) {
            // Each flag is cleared before its release is posted, so each release carries the
            // modifiers still held after it.
            held &= ~m.flag;
            post(target, QEvent::KeyRelease, m.key, held);
        }
    }
}

} // namespace mdlKeyFunc
