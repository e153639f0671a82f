#pragma once

#include "core/PictureCanvas.h"
#include "ui/widgets/GdiDraw.h"

#include <cstdint>

class PictureBox;

// The drawing surface of a picture box for the curve and overlay drawing: pixel-exact figures in
// the box's picture, drawn in the box's ForeColor and in XOR mix while the box's XorMode is on,
// as each call finds them. Beyond the interface it carries a pen pattern, a hollow fill and
// rectangles. The box's picture must keep its size while the canvas draws into it.
class PictureBoxCanvas : public PictureCanvas {
public:
    explicit PictureBoxCanvas(PictureBox& box);

    void FillColor(std::uint32_t rgb) override;
    void MoveTo(POINT point) override;
    void LineTo(POINT point) override;
    void Ellipse(const RECT& box) override;
    void PolyBezierTo(const std::array<POINT, 3>& points) override;

    // The pen's pattern; setting it restarts the pattern.
    void Pen(GdiDraw::Scanlines::PenStyle style) { lines_.Pen(style); }
    // The pen's width in pixels (1 at first): a wider pen draws each figure again moved up and
    // left by every pixel of a square nib, the one-pixel figure at its bottom right corner.
    int PenWidth() const { return penWidth_; }
    void PenWidth(int pixels) { penWidth_ = pixels < 1 ? 1 : pixels; }
    // Closed figures are outlined only.
    bool Hollow() const { return hollow_; }
    void Hollow(bool on) { hollow_ = on; }
    // The box, right and bottom left out: outlined with the pen, filled unless hollow.
    void Rectangle(const RECT& box);

    PictureBox& Box() { return box_; }

private:
    QRgb pen();
    std::optional<QRgb> fill() const;
    // Runs `draw` with the nib's offsets other than (0, 0).
    template <class Draw>
    void nib(const Draw& draw) const;

    PictureBox& box_;
    GdiDraw::Scanlines lines_;
    QRgb fill_ = qRgb(255, 255, 255);
    bool hollow_ = false;
    int penWidth_ = 1;
};
