/*
 * Checks each local memory handle before passing it to LocalMemory, returning -1 or false for 0 or
 * an invalid handle instead of calling through.
 */
#include "core/modMemory.h"

namespace modMemory {
namespace {

bool discardable(Handle h) {
    return (LocalMemory::Flags(h) & LocalMemory::LMEM_DISCARDABLE) == LocalMemory::LMEM_DISCARDABLE;
}

} // namespace

bool IsLocalHandle(Handle h) {
    return h != 0 && LocalMemory::Flags(h) < 4096;
}

std::intptr_t LockLocal(Handle h) {
    if (!IsLocalHandle(h))
        return -1;
    return reinterpret_cast<std::intptr_t>(LocalMemory::Lock(h));
}

std::int32_t UnlockLocal(Handle h) {
    // Unlocking asks only for a nonzero low byte in the flags, not for a valid handle.
    if (h == 0 || (LocalMemory::Flags(h) & 0xFF) == 0)
        return -1;
    return LocalMemory::Unlock(h) ? 1 : 0;
}

std::int64_t GetLocalSize(Handle h) {
    if (!IsLocalHandle(h))
        return -1;
    return static_cast<std::int64_t>(LocalMemory::Size(h));
}

bool FreeLocal(Handle& h) {
    if (h == 0)
        return false;
    if (discardable(h) && IsLocalHandle(h)) {
        LocalMemory::Free(h);
        h = 0;
        return true;
    }
    if (!IsLocalHandle(h)) {
        h = 0;
        return false;
    }
    // The low byte of the flags bounds the unlocks; the loop stops once UnlockLocal no longer
    // reports the handle as still locked, or once it turns discardable.
    const std::uint32_t locks = LocalMemory::Flags(h) & 0xFF;
    for (std::uint32_t i = 0; i < locks && UnlockLocal(h) == 1; ++i)
        if (discardable(h))
            break;
    if (IsLocalHandle(h))
        LocalMemory::Free(h);
    // A handle still valid after Free was not freed, so h is kept and false returned.
    if (IsLocalHandle(h))
        return false;
    h = 0;
    return true;
}

} // namespace modMemory
