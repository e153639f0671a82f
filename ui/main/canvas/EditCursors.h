#pragma once

#include <QCursor>

#include <cstdint>

// The canvas's cursors: the standard shapes behind the cursor numbers, and the program's own
// 32 x 32 monochrome cursors of the edit handles, kept as resources ":/cursor/<number>" with a
// mask ":/cursor/<number>_mask".
enum : std::int32_t {
    CursorRotate = 101,       // a circular arrow, hot spot (5, 13)
    CursorControlPoint = 102, // four arrowheads around a dot, hot spot (15, 15)
    CursorPathPoint = 103,    // a plain arrow, hot spot (0, 0)
    CursorAddPathPoint = 104, // an arrow with a boxed plus sign, hot spot (2, 3)
};

// The shape of a cursor number: 0 arrow, 5 size-all, 6 north-east/south-west, 7 north/south,
// 8 north-west/south-east, 9 west/east; any other number the arrow.
Qt::CursorShape CursorShapeOf(std::int32_t number);

// One of the cursor resources above with its hot spot; the arrow for any other number.
QCursor EditCursor(std::int32_t resource);
