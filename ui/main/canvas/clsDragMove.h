#pragma once

#include <cstdint>

// A value pair that follows the mouse: from the mouse position at the start of a drag and the
// values then, the values for a later mouse position. The canvas pans its scroll bars with it.
class clsDragMove {
public:
    // The mouse position at the start of the drag.
    std::int32_t DragX() const { return DragX_; }
    void DragX(std::int32_t value) { DragX_ = value; }
    std::int32_t DragY() const { return DragY_; }
    void DragY(std::int32_t value) { DragY_ = value; }
    // Mouse distance per unit of value.
    float CellcX() const { return CellcX_; }
    void CellcX(float value) { CellcX_ = value; }
    float CellcY() const { return CellcY_; }
    void CellcY(float value) { CellcY_ = value; }
    // The values at the start of the drag.
    std::int32_t X() const { return X_; }
    void X(std::int32_t value) { X_ = value; }
    std::int32_t Y() const { return Y_; }
    void Y(std::int32_t value) { Y_ = value; }
    // The value falls as the mouse moves right (down).
    bool PolX() const { return PolX_; }
    void PolX(bool value) { PolX_ = value; }
    bool PolY() const { return PolY_; }
    void PolY(bool value) { PolY_ = value; }

    // The values for mouse position (mx, my): the start values plus the mouse's way from the
    // start divided by the distance per unit, rounded half to even. Either distance 0 leaves x and
    // y as they are. A result beyond 32 bits raises the overflow error 6.
    void DragMove(std::int32_t mx, std::int32_t my, std::int32_t& x, std::int32_t& y) const;

private:
    std::int32_t DragX_ = 0;
    std::int32_t DragY_ = 0;
    float CellcX_ = 0;
    float CellcY_ = 0;
    std::int32_t X_ = 0;
    std::int32_t Y_ = 0;
    bool PolX_ = false;
    bool PolY_ = false;
};
