#pragma once

#include "model/project/ProjectContent.h"

#include <QString>

#include <cstdint>

// The references between the symbols of a project as a file holds them: cross-reference rows by
// list position, layer rows by symbol ID. The reader refuses a file whose references make a loop;
// the writer refuses to write a reference the file cannot hold.
namespace ProjectReferences {

// The error number of a save refused because the project holds a reference that cannot be
// written: a fault of the program, not of the disk.
inline constexpr std::int32_t kUnwritable = 51;

// True when the listed symbols contain one another in a loop (a sprite inside itself, an
// animation among its own pictures). A vector's morph target is not contained: two vectors may
// morph into each other. Walked without recursion.
bool HasLoop(const ProjectContent::SymbolCollection& symbols);

// Why the project cannot be written as it is: a link, an animation's picture or a layer that
// names a symbol the list does not hold at its position or ID, or a loop, named symbol by
// symbol. Empty when every reference can be written and read back as it is held.
QString Unwritable(const ProjectContent& content);

} // namespace ProjectReferences
