#pragma once

#include "core/LocalMemory.h"

#include <cstdint>

// Validating wrappers of the local memory handles that image plug-ins hand over
// (core/LocalMemory.h). A handle is valid when it is not 0 and its flags are below 4096.
namespace modMemory {

using LocalMemory::Handle;

bool IsLocalHandle(Handle h);

// The locked address; -1 for 0 or an invalid handle.
std::intptr_t LockLocal(Handle h);

// 1 while the handle stays locked, 0 once unlocked; -1 for 0 or a handle that is not locked.
std::int32_t UnlockLocal(Handle h);

// The size in bytes; -1 for an invalid handle.
std::int64_t GetLocalSize(Handle h);

// Unlocks and frees the handle. True, with h set to 0, when it was freed; False with h set to 0
// for 0 or an invalid handle, and False with h kept when it could not be freed.
bool FreeLocal(Handle& h);

} // namespace modMemory
