#pragma once

#include "core/PointTypes.h"

#include <cstdint>

// One point of the motion path of the tween that starts at a key frame, in stage pixels. The
// element writes and reads the points' cells itself.
class clsTweenPointData {
public:
    // PointType values.
    enum : std::int32_t {
        // The path passes through the point; straight segments meet there ("On").
        OnPath = 0,
        // The control point of a quadratic segment ("Off"); two in a row imply an on-path point
        // midway between them.
        Control = 1,
    };

    std::int32_t PointType() const { return pointType_; }
    void PointType(std::int32_t value) { pointType_ = value; }

    // Stored exactly, without the element's one-decimal step.
    float X() const { return point_.x; }
    void X(float value) { point_.x = value; }
    float Y() const { return point_.y; }
    void Y(float value) { point_.y = value; }

    PointF PointXY() const { return point_; }
    void PointXY(PointF value) { point_ = value; }

private:
    std::int32_t pointType_ = OnPath;
    PointF point_;
};
