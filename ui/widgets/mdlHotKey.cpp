/*
 * Keeps one process-wide table that gives each command name, compared in lower case, a lasting
 * numeric atom with a reference count. Menu hot keys are registered under those atoms through
 * modSubClass. Registering adds a reference and then sets up the hot key; unregistering removes
 * the hot key and then drops one reference. A name stays in the table when its count reaches zero,
 * so adding it again returns the same atom.
 */
#include "ui/widgets/mdlHotKey.h"

#include "ui/widgets/clsSubClass.h"

#include <QHash>

namespace mdlHotKey {
namespace {

struct Atoms {
    QHash<QString, std::int32_t> byName;
    QHash<std::int32_t, std::int32_t> references;
    // String atoms lie from 0xC000 up.
    std::int32_t next = 0xC000;
};

Atoms& atoms() {
    static Atoms all;
    return all;
}

} // namespace

std::int32_t GlobalAddAtom(const QString& name) {
    Atoms& all = atoms();
    // Atom names match without regard to letter case.
    const QString key = name.toLower();
    auto it = all.byName.find(key);
    if (it == all.byName.end())
        it = all.byName.insert(key, all.next++);
    ++all.references[*it];
    return *it;
}

void GlobalDeleteAtom(std::int32_t atom) {
    Atoms& all = atoms();
    const auto it = all.references.find(atom);
    // An unknown atom, or a count already at zero, is left as it is.
    if (it != all.references.end() && *it > 0)
        --*it;
}

std::int32_t AtomReferences(std::int32_t atom) {
    // value() gives 0 for an atom that was never added.
    return atoms().references.value(atom);
}

std::int32_t RegisterMenuHotKey(QWidget* hwnd, const QString& CommandName, bool Shift, bool Ctrl,
                                bool Alt, std::int32_t VKey) {
    const std::int32_t atom = GlobalAddAtom(CommandName);
    std::uint32_t modifiers = 0;
    if (Shift)
        modifiers |= modSubClass::MOD_SHIFT;
    if (Ctrl)
        modifiers |= modSubClass::MOD_CONTROL;
    if (Alt)
        modifiers |= modSubClass::MOD_ALT;
    (void)modSubClass::RegisterHotKey(hwnd, atom, modifiers, std::uint32_t(VKey));
    return atom;
}

void UnregisterMenuHotKey(QWidget* hwnd, std::int32_t id) {
    (void)modSubClass::UnregisterHotKey(hwnd, id);
    GlobalDeleteAtom(id);
}

} // namespace mdlHotKey
