#pragma once

#include "core/PointTypes.h"
#include "model/symbols/clsPropertyText.h"

#include <cstdint>
#include <memory>
#include <vector>

// The path a text is fitted to, in pixels: a start point and points of type 0 (on the path) or 1
// (the control point of a quadratic curve), as a motion path holds them.
struct FitPath {
    struct Point {
        std::int32_t type = 0;
        PointF xy;
    };
    PointF start;
    std::vector<Point> points;
};

// One letter of a text fitted to a path: the one-letter text it shows (shared by repeated
// letters) and where it stands, as the element of its layer holds it: the centre in pixels,
// the centre's offset from the text's origin (pixels) and the angle in degrees, clockwise with
// y downwards.
struct FitTextLetter {
    char32_t character = 0;                 // a code point
    std::int32_t DefineID = 0;              // the one-letter DefineText2
    std::shared_ptr<clsPropertyText> props; // Width: the letter's width in twips; height: size
    float X = 0;
    float Y = 0;
    float OffsetX = 0;
    float OffsetY = 0;
    float Angle = 0;
};
