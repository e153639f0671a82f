#pragma once

#include <QString>

#include <cstdint>

class QWidget;

// Hot keys of menu commands. Each command name has one identifier, its atom: adding the name
// again gives the same atom and counts one more reference, deleting drops one. The identifier of
// a name never changes during the run, so a command keeps it while its hot key is not registered.
namespace mdlHotKey {

// Adds a reference to the atom of the name and registers the hot key of the window under it
// (a combination that is taken already stays unregistered, unnoticed). Returns the atom.
std::int32_t RegisterMenuHotKey(QWidget* hwnd, const QString& CommandName, bool Shift, bool Ctrl,
                                bool Alt, std::int32_t VKey);
// Unregisters the window's hot key of that identifier and deletes one reference of its atom.
void UnregisterMenuHotKey(QWidget* hwnd, std::int32_t id);

// The atom of a name with one more reference; one reference less; the references it has.
std::int32_t GlobalAddAtom(const QString& name);
void GlobalDeleteAtom(std::int32_t atom);
std::int32_t AtomReferences(std::int32_t atom);

} // namespace mdlHotKey
