/*
 * Reads and writes a bound control's place and size through ControlPlace, with reads rounded to
 * whole twips.
 */
#include "ui/widgets/ControlBinding.h"

#include "core/vb/rounding.h"
#include "core/vb/wrap.h"
#include "ui/widgets/ControlPlace.h"

namespace {

std::int32_t wholeTwips(float twips) {
    // Rounds half to even and then clamps to the 32-bit range, so 7.5 reads as 8 and 6.5 as 6.
    return vb::ClampLong(std::int64_t(vb::RoundHalfEven(twips)));
}

} // namespace

std::int32_t ControlBinding::Left() const {
    return wholeTwips(ControlPlace::Left(BoundControl()));
}

void ControlBinding::Left(float value) {
    ControlPlace::Left(BoundControl(), value);
}

std::int32_t ControlBinding::Top() const {
    return wholeTwips(ControlPlace::Top(BoundControl()));
}

void ControlBinding::Top(float value) {
    ControlPlace::Top(BoundControl(), value);
}

std::int32_t ControlBinding::Width() const {
    return wholeTwips(ControlPlace::Width(BoundControl()));
}

void ControlBinding::Width(float value) {
    ControlPlace::Width(BoundControl(), value);
    // Only the size setters call Resized. Moves do not.
    Resized();
}

std::int32_t ControlBinding::height() const {
    return wholeTwips(ControlPlace::Height(BoundControl()));
}

void ControlBinding::height(float value) {
    ControlPlace::Height(BoundControl(), value);
    Resized();
}
