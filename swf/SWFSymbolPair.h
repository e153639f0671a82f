#pragma once

#include <QString>

#include <cstdint>

// One exported or imported symbol: its character ID in this movie and its name between movies.
struct SWFSymbolPair {
    std::int32_t ID = 0;
    QString Name;
};
