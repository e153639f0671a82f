#pragma once

#include "core/vb/VbError.h"

#include <cstdint>

// The number of the VbError a call raises, or 0 when it returns.
template <typename F>
std::int32_t errorOf(F&& f) {
    try {
        f();
    } catch (const vb::VbError& e) {
        return e.number();
    }
    return 0;
}

// The VbError a call raises; number 0 with empty texts when it returns.
template <typename F>
vb::VbError raisedBy(F&& f) {
    try {
        f();
    } catch (const vb::VbError& e) {
        return e;
    }
    return vb::VbError(0, QString(), QString());
}
