#pragma once

#include "core/PictureCanvas.h"
#include "core/PointTypes.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// Curve and plane geometry of the main module: quadratic Bezier evaluation by coordinate and by
// arc length, cubic-to-quadratic conversion, line and segment intersection, angles, rotation,
// distances, an element's corners on the canvas, hit tests and the easing-curve drawing.
//
// Coordinates are Singles and intermediate products Doubles. Angles are in degrees; screen
// convention (y grows downwards).
namespace mdlMain {

// The value of pi the program computes with everywhere.
inline constexpr double Pi = 3.14159265358979;

// Step counts of the arc-length procedures are capped at this many steps per unit of the curve
// parameter; more never changes a length by a visible amount but would take unbounded time.
inline constexpr double MaxBezierSteps = 16777216.0;

// One coordinate of a quadratic Bezier as a*t^2 + 2*b*t + c: for end points P0, P2 and control
// point P1, a = P0 - 2*P1 + P2, b = P1 - P0, c = P0.
struct BezierCoefficients {
    float a = 0;
    float b = 0;
    float c = 0;
};

// The parameter t at which a*t^2 + 2*b*t + c equals `value` (the root with the plus sign; the
// linear solution when a is 0; 0.5 when a and b are 0). A value outside the curve's range
// raises the invalid-argument error 5.
double SolveBezierParam(float value, const BezierCoefficients& coefficients);

// Replaces one cubic Bezier (start, first control, second control, end) by four quadratic ones:
// control point at index 2k and end point at 2k + 1 for k = 0..3; the start is not included.
std::array<PointF, 8> CubicToQuadBeziers(PointF p0, PointF p1, PointF p2, PointF p3);

// Arc length of the quadratic Bezier (start, control, end) as a left Riemann sum of its speed
// over `steps` equal parameter steps (need not be whole). Steps of 0 raise the division-by-zero
// error 11, negative or NaN steps the invalid-argument error 5; more than MaxBezierSteps count
// as MaxBezierSteps.
float GetQuadBezierLength(const std::array<PointF, 3>& points, double steps);

// The parameter of the quadratic Bezier (start, control, end) at arc length `length` from its
// start, to within 5 length units (short of it forwards, beyond it backwards). The cursor
// (`param`, `cursorLength`) is a parameter and the arc length up to it: start every segment with
// both 0 and pass the same variables for every later target on that segment, so the walk resumes
// where the last coarse pass stopped. A target beyond the segment's end gives 1, one before its
// start 0. Steps as for GetQuadBezierLength; a cursor parameter outside 0..1 or a NaN target or
// cursor length raises the invalid-argument error 5.
double FindBezierParamByLength(const std::array<PointF, 3>& points, double length, double& param,
                               double& cursorLength, double steps);

// Draws an easing curve into the w x h box whose lower-left corner is (x0, y0 + h): from the
// box's corner through the control points `points[0..last-1]` (quadratic pieces joined at the
// midpoints of neighbouring control points) to `points[last]`, a straight line when there is
// only one point, with dots of radius `radius` at both ends. Points are in the unit square (y up).
// `controlPixels` receives the pixel positions of the control points. A coordinate whose pixel
// does not fit 32 bits raises the overflow error 6; no points draw the start dot only.
void DrawBezierPath(PictureCanvas& picture, std::int32_t x0, std::int32_t y0, std::int32_t w,
                    std::int32_t h, std::int32_t radius, std::span<const PointF> points,
                    std::vector<POINT>& controlPixels);

// The intersection of the line through a1, a2 with the line through b1, b2; one vertical line
// gives the point on it; parallel or both vertical give the midpoint of f1 and f2. Raises the
// overflow error 6 when the intersection's x does not fit a Single.
PointF GetLineIntersection(PointF a1, PointF a2, PointF b1, PointF b2, PointF f1, PointF f2);

// True when the segment p-q crosses the segment r-s at a point within both (end points
// included); that point, to the nearest pixel, goes to `crossing`. Parallel segments, collinear
// ones included, and two vertical ones give False.
bool GetSegmentIntersection(POINT p, POINT q, POINT r, POINT s, POINT& crossing);

// Direction from a to b: 0 down the screen, 90 left, 180 up, 270 right; 0 when a equals b.
float GetAngle(PointF a, PointF b);

// (x, y) turned by `angle`: (cos*x - sin*y, cos*y + sin*x).
PointF RotatePoint(float x, float y, float angle);

// x*sin(angle) + y*cos(angle): the signed distance of (x, y) from the line through the origin at
// that angle.
float GetDistanceToLine(float x, float y, float angle);

// Where an element's w x h rectangle lands on the canvas: corners (upper left, upper right, lower
// right, lower left), the registration point `origin` and the rotation handle 20 pixels above it
// along the rotated axis. Scales are factors, angles degrees, offsets and position pixels.
void GetTransformedCorners(float width, float height, float scaleX, float scaleY, float angle,
                           float skewX, float skewY, float offsetX, float offsetY, float x, float y,
                           std::array<PointF, 4>& corners, PointF& origin, PointF& handle,
                           float zoom, POINT canvas);

// Whether (x, y) lies in the quadrilateral of `corners` (upper left, upper right, lower right,
// lower left). The strip test (for elements with a scale) requires the point within both pairs
// of opposite edges; the corner test (both scales 0) requires it ahead of every corner.
bool IsPointInQuad(const std::array<PointF, 4>& corners, float x, float y, bool stripTest);

} // namespace mdlMain
