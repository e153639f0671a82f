#pragma once

#include "core/PointTypes.h"

#include <ostream>

// Readable failure messages for the plane's point and rectangle records in GoogleTest.
inline void PrintTo(const PointF& p, std::ostream* os) {
    *os << '(' << p.x << ", " << p.y << ')';
}

inline void PrintTo(const POINT& p, std::ostream* os) {
    *os << '(' << p.x << ", " << p.y << ')';
}

inline void PrintTo(const RECT& r, std::ostream* os) {
    *os << '(' << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom << ')';
}
