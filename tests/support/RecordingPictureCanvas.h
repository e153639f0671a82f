/*
 * Turns each drawing call into one text line in calls, in call order, so a test compares the whole
 * drawing with a list of expected strings.
 */
#pragma once

#include "core/PictureCanvas.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Records the calls of curve and path drawing as text ("move 10,70", "line 110,20",
// "bezier 43,53 77,37 110,20", "ellipse 8,68 13,73", "fill 0").
class RecordingPictureCanvas : public PictureCanvas {
public:
    std::vector<std::string> calls;

    // The colour is printed in decimal, not hex.
    void FillColor(std::uint32_t rgb) override { calls.push_back("fill " + std::to_string(rgb)); }
    void MoveTo(POINT p) override { calls.push_back("move " + text(p)); }
    void LineTo(POINT p) override { calls.push_back("line " + text(p)); }
    void Ellipse(const RECT& r) override {
        calls.push_back("ellipse " + text({r.left, r.top}) + " " + text({r.right, r.bottom}));
    }
    void PolyBezierTo(const std::array<POINT, 3>& p) override {
        calls.push_back("bezier " + text(p[0]) + " " + text(p[1]) + " " + text(p[2]));
    }

private:
    // A point is x,y with no space, so spaces separate only the points.
    static std::string text(POINT p) { return std::to_string(p.x) + "," + std::to_string(p.y); }
};
