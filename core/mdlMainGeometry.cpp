#include "core/mdlMainGeometry.h"

#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "core/vb/wrap.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace mdlMain {

namespace {

const QString kSource = QStringLiteral("mdlMain");

// Coefficients of the squared speed k0*t^2 + k1*t + k2 of the quadratic segment that
// FindBezierParamByLength is walking; set when a walk starts at parameter 0.
struct SpeedCoefficients {
    float k0 = 0;
    float k1 = 0;
    float k2 = 0;
};

SpeedCoefficients gWalkCoefficients;

SpeedCoefficients speedCoefficients(const std::array<PointF, 3>& p) {
    const float ax = static_cast<float>(double(p[0].x) - 2.0 * p[1].x + p[2].x);
    const float ay = static_cast<float>(double(p[0].y) - 2.0 * p[1].y + p[2].y);
    const float bx = static_cast<float>(2.0 * (double(p[1].x) - p[0].x));
    const float by = static_cast<float>(2.0 * (double(p[1].y) - p[0].y));
    return SpeedCoefficients{
        static_cast<float>(4.0 * (double(ax) * ax + double(ay) * ay)),
        static_cast<float>(4.0 * (double(ax) * bx + double(ay) * by)),
        static_cast<float>(double(bx) * bx + double(by) * by),
    };
}

// The step count of the arc-length procedures: 0 divides by zero, a negative or NaN count would
// never finish its walk, and a huge one is capped.
double checkedSteps(double steps) {
    if (steps == 0)
        vb::raise(vb::err::DivisionByZero, kSource);
    if (!(steps > 0))
        vb::raise(vb::err::InvalidArgument, kSource);
    return std::min(steps, MaxBezierSteps);
}

// One pass of the arc-length walk, forwards (direction 1) or backwards (-1): from u in steps of
// `step`, adding or taking each step's length while the result stays short of (forwards) or
// beyond (backwards) the target and u stays on the segment (up to 1 - step, down to -step).
// A pass that runs off the segment goes back to its last sample and the length up to it, so
// that a finer pass measures the rest once; forwards, a target beyond the segment's end is
// then approached until the step count reaches its cap.
void walkPass(const SpeedCoefficients& k, int direction, double step, double target, double& u,
              double& l) {
    const auto onSegment = [&](double v) { return direction > 0 ? v <= 1.0 - step : v >= -step; };
    if (!onSegment(u))
        return;
    double before = l;
    do {
        before = l;
        const double s = (k.k0 * u + k.k1) * u + k.k2;
        if (s >= 0) {
            const double next = l + direction * std::sqrt(s) * step;
            if (!(direction > 0 ? next < target : next > target))
                return;
            l = next;
        }
        u += direction * step;
    } while (onSegment(u));
    u -= direction * step;
    l = before;
}

PointF midpoint(PointF a, PointF b) {
    return PointF{static_cast<float>((double(a.x) + b.x) / 2),
                  static_cast<float>((double(a.y) + b.y) / 2)};
}

PointF lerp(PointF a, PointF b, double t) {
    return PointF{static_cast<float>(a.x + (double(b.x) - a.x) * t),
                  static_cast<float>(a.y + (double(b.y) - a.y) * t)};
}

// The intersection, or nothing when its x does not fit a Single.
std::optional<PointF> lineIntersection(PointF a1, PointF a2, PointF b1, PointF b2, PointF f1,
                                       PointF f2) {
    if (a1.x != a2.x) {
        const double mA = (double(a2.y) - a1.y) / (double(a2.x) - a1.x);
        const double cA = a2.y - a2.x * mA;
        if (b1.x == b2.x)
            return PointF{b1.x, static_cast<float>(mA * b1.x + cA)};
        const double mB = (double(b2.y) - b1.y) / (double(b2.x) - b1.x);
        const double cB = b2.y - b2.x * mB;
        if (mB == mA)
            return midpoint(f1, f2);
        const double x = (cA - cB) / (mB - mA);
        if (std::isinf(static_cast<float>(x)))
            return std::nullopt;
        const float xs = static_cast<float>(x);
        return PointF{xs, static_cast<float>(mA * xs + cA)};
    }
    if (b1.x != b2.x) {
        const double mB = (double(b2.y) - b1.y) / (double(b2.x) - b1.x);
        const double cB = b2.y - b2.x * mB;
        return PointF{a1.x, static_cast<float>(mB * a1.x + cB)};
    }
    return midpoint(f1, f2);
}

// One sample of the cubic: the handles before and after the curve point and the point itself.
struct CubicSample {
    PointF before;
    PointF after;
    PointF point;
};

// Q lies on the same side of the curve point z as its handle h: Q > z with h >= z, or Q <= z
// with h <= z.
bool sameSide(float q, float z, float h) {
    return (q > z && h >= z) || (q <= z && h <= z);
}

// The nearest 32-bit integer, saturating; for values that the geometry keeps within range and
// that only rounding could carry past it.
std::int32_t nearestLongSaturated(double value) {
    const double r = vb::RoundHalfEven(value);
    if (!(r > std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    if (!(r < std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(r);
}

bool inClosedRange(double value, std::int32_t a, std::int32_t b) {
    return value >= std::min(a, b) && value <= std::max(a, b);
}

float slope(std::int32_t dy, std::int32_t dx) {
    return static_cast<float>(double(dy) / dx);
}

// Where the vertical segment v1-v2 meets the segment o1-o2 of slope m, when they meet.
bool verticalCrossing(POINT v1, POINT v2, POINT o1, POINT o2, float m, POINT& crossing) {
    const float y = static_cast<float>(double(m) * v1.x + o1.y - double(m) * o1.x);
    if (!inClosedRange(y, v1.y, v2.y) || !inClosedRange(v1.x, o1.x, o2.x))
        return false;
    crossing = POINT{v1.x, nearestLongSaturated(y)};
    return true;
}

} // namespace

double SolveBezierParam(float value, const BezierCoefficients& k) {
    if (k.a != 0) {
        const double radicand = double(k.b) * k.b - double(k.a) * (double(k.c) - value);
        if (radicand < 0)
            vb::raise(vb::err::InvalidArgument, kSource);
        return (-double(k.b) + std::sqrt(radicand)) / k.a;
    }
    if (k.b != 0)
        return (double(value) - k.c) / (2.0 * k.b);
    return 0.5;
}

std::array<PointF, 8> CubicToQuadBeziers(PointF p0, PointF p1, PointF p2, PointF p3) {
    std::array<CubicSample, 5> samples;
    samples[0] = CubicSample{p0, p1, p0};
    samples[4] = CubicSample{p2, p3, p3};
    for (int k = 1; k <= 3; ++k) {
        const double t = k / 4.0;
        const PointF m01 = lerp(p0, p1, t);
        const PointF m12 = lerp(p1, p2, t);
        const PointF m23 = lerp(p2, p3, t);
        const PointF before = lerp(m01, m12, t);
        const PointF after = lerp(m12, m23, t);
        samples[k] = CubicSample{before, after, lerp(before, after, t)};
    }

    std::array<PointF, 8> result;
    for (int k = 0; k < 4; ++k) {
        const CubicSample& from = samples[k];
        const CubicSample& to = samples[k + 1];
        // Tangents so nearly parallel that they meet beyond a Single's range give no usable
        // control point: take the chord's midpoint as for parallel tangents.
        PointF q =
            lineIntersection(from.before, from.after, to.before, to.after, from.point, to.point)
                .value_or(midpoint(from.point, to.point));
        const bool alongY =
            std::fabs(to.point.y - from.point.y) > std::fabs(to.point.x - from.point.x);
        const bool ok = alongY ? sameSide(q.y, from.point.y, from.after.y) &&
                                     sameSide(q.y, to.point.y, to.before.y)
                               : sameSide(q.x, from.point.x, from.after.x) &&
                                     sameSide(q.x, to.point.x, to.before.x);
        if (!ok)
            q = midpoint(from.point, to.point);
        result[2 * k] = q;
        result[2 * k + 1] = to.point;
    }
    return result;
}

float GetQuadBezierLength(const std::array<PointF, 3>& points, double steps) {
    const double n = checkedSteps(steps);
    const SpeedCoefficients k = speedCoefficients(points);
    const double step = 1.0 / n;
    double sum = 0;
    for (double t = 0; t <= 1.0 - step; t += step) {
        const double s = k.k0 * t * t + k.k1 * t + k.k2;
        if (s >= 0)
            sum += std::sqrt(s);
    }
    // A step count below the smallest normal Double leaves no sample and an infinite step.
    if (sum == 0)
        return 0;
    return static_cast<float>(step * sum);
}

double FindBezierParamByLength(const std::array<PointF, 3>& points, double length, double& param,
                               double& cursorLength, double steps) {
    double n = checkedSteps(steps);
    if (!(param >= 0 && param <= 1) || std::isnan(length) || std::isnan(cursorLength))
        vb::raise(vb::err::InvalidArgument, kSource);
    if (param == 0)
        gWalkCoefficients = speedCoefficients(points);

    double u = param;
    double l = cursorLength;
    // Forwards the walk stops within 5 units short of the target, backwards within 5 beyond it;
    // every pass that does not get there halves the step and continues from where it stopped.
    const int direction = length >= l ? 1 : -1;
    bool firstPass = true;
    while (direction > 0 ? l + 5 <= length : l - 5 > length) {
        walkPass(gWalkCoefficients, direction, 1.0 / n, length, u, l);
        if (direction > 0 ? u >= 1 : u < 0)
            break;
        if (firstPass) {
            param = u;
            cursorLength = l;
            firstPass = false;
        }
        n *= 2;
        if (n > MaxBezierSteps)
            break;
    }
    if (direction > 0)
        return u < 0.995 ? u + 0.005 : 1;
    return u > 0.005 ? u - 0.005 : 0;
}

void DrawBezierPath(PictureCanvas& picture, std::int32_t x0, std::int32_t y0, std::int32_t w,
                    std::int32_t h, std::int32_t radius, std::span<const PointF> points,
                    std::vector<POINT>& controlPixels) {
    using vb::AddWrap;
    using vb::SubWrap;
    constexpr std::uint32_t black = 0;

    const auto pixel = [&](PointF p) {
        return POINT{AddWrap(x0, vb::CLng(double(w) * p.x)),
                     AddWrap(y0, vb::CLng(double(h) * (1.0f - p.y)))};
    };
    const auto dot = [&](POINT at) {
        picture.Ellipse(RECT{AddWrap(SubWrap(at.x, radius), 1), AddWrap(SubWrap(at.y, radius), 1),
                             AddWrap(at.x, radius), AddWrap(at.y, radius)});
    };
    // One third of twice the control point plus an end, as whole pixels: either the sum is
    // taken to a whole number and divided with the quotient truncated, or the quotient is taken
    // to the nearest whole number.
    const auto third = [](std::int32_t q, double end, bool truncate) {
        const double sum = double(vb::MulWrap(2, q)) + end;
        return truncate ? vb::CLng(sum) / 3 : vb::CLng(sum / 3);
    };
    // The pen's position between pieces is the midpoint of two control points, which may fall
    // on half a pixel.
    struct Pen {
        double x;
        double y;
    };
    const auto quadTo = [&](Pen from, POINT control, Pen to, bool truncate) {
        picture.PolyBezierTo(
            {POINT{third(control.x, from.x, truncate), third(control.y, from.y, truncate)},
             POINT{third(control.x, to.x, truncate), third(control.y, to.y, truncate)},
             POINT{vb::CLng(to.x), vb::CLng(to.y)}});
    };

    controlPixels.clear();
    const POINT start{x0, AddWrap(y0, h)};
    picture.FillColor(black);
    picture.MoveTo(start);
    dot(start);
    if (points.empty())
        return;

    const std::size_t last = points.size() - 1;
    const POINT end = pixel(points[last]);
    if (last == 0) {
        picture.LineTo(end);
    } else {
        controlPixels.resize(last);
        Pen pen{double(start.x), double(start.y)};
        POINT q = pixel(points[0]);
        controlPixels[0] = q;
        for (std::size_t i = 1; i < last; ++i) {
            const POINT pi = pixel(points[i]);
            controlPixels[i] = pi;
            const Pen m{double(AddWrap(q.x, pi.x)) / 2, double(AddWrap(q.y, pi.y)) / 2};
            quadTo(pen, q, m, true);
            pen = m;
            q = pi;
        }
        quadTo(pen, q, Pen{double(end.x), double(end.y)}, false);
    }
    picture.FillColor(black);
    dot(end);
}

PointF GetLineIntersection(PointF a1, PointF a2, PointF b1, PointF b2, PointF f1, PointF f2) {
    const auto point = lineIntersection(a1, a2, b1, b2, f1, f2);
    if (!point)
        vb::raise(vb::err::Overflow, kSource);
    return *point;
}

bool GetSegmentIntersection(POINT p, POINT q, POINT r, POINT s, POINT& crossing) {
    const std::int32_t dx1 = vb::SubWrap(p.x, q.x);
    const std::int32_t dy1 = vb::SubWrap(p.y, q.y);
    const std::int32_t dx2 = vb::SubWrap(r.x, s.x);
    const std::int32_t dy2 = vb::SubWrap(r.y, s.y);
    if (dx1 == 0 && dx2 == 0)
        return false;

    if (dx1 != 0 && dx2 != 0) {
        const float m1 = slope(dy1, dx1);
        const float m2 = slope(dy2, dx2);
        if (m1 == m2)
            return false;
        const float x = static_cast<float>(
            (double(vb::SubWrap(r.y, p.y)) - double(m2) * r.x + double(m1) * p.x) /
            (double(m1) - m2));
        if (!inClosedRange(x, p.x, q.x) || !inClosedRange(x, r.x, s.x))
            return false;
        const double y =
            m1 > m2 ? double(m1) * (double(x) - q.x) + q.y : double(m2) * (double(x) - s.x) + s.y;
        crossing = POINT{nearestLongSaturated(x), nearestLongSaturated(y)};
        return true;
    }

    if (dx1 == 0)
        return verticalCrossing(p, q, r, s, slope(dy2, dx2), crossing);
    return verticalCrossing(r, s, p, q, slope(dy1, dx1), crossing);
}

float GetAngle(PointF a, PointF b) {
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    if (dy > 0) {
        double angle = std::atan(double(-dx / dy)) * 180 / Pi;
        if (angle < 0)
            angle += 360;
        return static_cast<float>(angle);
    }
    if (dy < 0)
        return static_cast<float>(std::atan(double(-dx / dy)) * 180 / Pi + 180);
    if (dx < 0)
        return 90;
    if (dx > 0)
        return 270;
    return 0;
}

PointF RotatePoint(float x, float y, float angle) {
    const float theta = static_cast<float>(angle * Pi / 180);
    const float sin = static_cast<float>(std::sin(double(theta)));
    const float cos = static_cast<float>(std::cos(double(theta)));
    return PointF{static_cast<float>(double(cos) * x - double(sin) * y),
                  static_cast<float>(double(cos) * y + double(sin) * x)};
}

float GetDistanceToLine(float x, float y, float angle) {
    // Into 0..360 as repeated adding or subtracting of 360 would bring it (360 stays 360), but
    // in one step, so that huge or infinite angles cannot keep the loop from ending.
    if (angle < 0) {
        angle = std::fmod(angle, 360.0f);
        if (angle < 0)
            angle += 360.0f;
    } else if (angle > 360) {
        angle = std::fmod(angle, 360.0f);
        if (angle == 0)
            angle = 360;
    }
    if (angle == 90)
        return x;
    if (angle == 270)
        return -x;
    const float k = static_cast<float>(std::tan(-angle * Pi / 180));
    const float v = static_cast<float>(y - double(k) * x);
    const float d = static_cast<float>(std::sqrt(double(v) * v / (double(k) * k + 1)));
    const bool positive =
        (v >= 0 && (angle < 90 || angle > 270)) || (v < 0 && angle >= 90 && angle <= 270);
    return positive ? d : -d;
}

void GetTransformedCorners(float width, float height, float scaleX, float scaleY, float angle,
                           float skewX, float skewY, float offsetX, float offsetY, float x, float y,
                           std::array<PointF, 4>& corners, PointF& origin, PointF& handle,
                           float zoom, POINT canvas) {
    const double theta = angle * Pi / 180;
    const double sin = std::sin(theta);
    const double cos = std::cos(theta);
    double a = scaleX * cos;
    double b = -sin * scaleY;
    double c = scaleX * sin;
    double d = scaleY * cos;
    // The rotated upward axis before skewing carries the rotation handle.
    const double upX = b;
    const double upY = d;
    if (skewX != 0) {
        const float tx = static_cast<float>(std::tan(skewX * Pi / 180));
        b += tx * a;
        d += tx * c;
    }
    if (skewY != 0) {
        const float ty = static_cast<float>(std::tan(skewY * Pi / 180));
        a += ty * b;
        c += ty * d;
    }

    const float left = -offsetX * zoom;
    const float top = -offsetY * zoom;
    const float right = (width - offsetX) * zoom;
    const float bottom = (height - offsetY) * zoom;
    origin = PointF{static_cast<float>(canvas.x + double(zoom) * x),
                    static_cast<float>(canvas.y + double(zoom) * y)};
    const std::array<PointF, 4> local{PointF{left, top}, PointF{right, top}, PointF{right, bottom},
                                      PointF{left, bottom}};
    for (std::size_t i = 0; i < local.size(); ++i)
        corners[i] = PointF{static_cast<float>(a * local[i].x + b * local[i].y + origin.x),
                            static_cast<float>(c * local[i].x + d * local[i].y + origin.y)};

    if (scaleY == 0) {
        handle = origin;
    } else {
        const double reach = -20.0 / scaleY;
        handle = PointF{static_cast<float>(origin.x + reach * upX),
                        static_cast<float>(origin.y + reach * upY)};
    }
}

bool IsPointInQuad(const std::array<PointF, 4>& corners, float x, float y, bool stripTest) {
    if (stripTest) {
        // Distances across each pair of opposite edges, measured with y upwards.
        const auto across = [](PointF from, PointF to, float angle) {
            return std::fabs(GetDistanceToLine(to.x - from.x, from.y - to.y, angle));
        };
        const PointF point{x, y};
        const float g1 = GetAngle(corners[3], corners[0]) + 90;
        const float width = across(corners[0], corners[1], g1);
        if (across(point, corners[0], g1) > width || across(point, corners[1], g1) > width)
            return false;
        const float g2 = GetAngle(corners[1], corners[0]) + 90;
        const float height = across(corners[0], corners[3], g2);
        if (across(point, corners[0], g2) > height || across(point, corners[3], g2) > height)
            return false;
        return true;
    }
    std::size_t previous = 0;
    for (std::size_t i = corners.size(); i-- > 0;) {
        const PointF u = corners[i];
        const PointF v = corners[previous];
        if (!((v.x - u.x) * (x - u.x) + (v.y - u.y) * (y - u.y) > 0))
            return false;
        previous = i;
    }
    return true;
}

} // namespace mdlMain
