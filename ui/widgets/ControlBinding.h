#pragma once

#include <cstdint>

class QWidget;

// The place and size of the control a widget object is bound to, as the object's Left, Top,
// Width and height give them: twips of the control's container (15 to a pixel), read as whole
// twips. Without a control they read 0 and writes do nothing.
class ControlBinding {
public:
    virtual ~ControlBinding() = default;

    std::int32_t Left() const;
    void Left(float value);
    std::int32_t Top() const;
    void Top(float value);
    std::int32_t Width() const;
    void Width(float value);
    std::int32_t height() const;
    void height(float value);

protected:
    // The bound control; null when none.
    virtual QWidget* BoundControl() const = 0;
    // After Width or height changed the control's size.
    virtual void Resized() {}
};
