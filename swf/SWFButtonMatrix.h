#pragma once

#include "model/filters/clsFilterEditColor.h"
#include "model/symbols/clsButtonMatrix.h"

#include <cstdint>
#include <memory>

// One button state's transform as the button tag writes it: the state's offset (pixels) and its
// edit colour (shared with the symbol's state).
class SWFButtonMatrix {
public:
    SWFButtonMatrix() : inEditColor_(std::make_shared<clsFilterEditColor>()) {}

    std::int32_t TranslatePosX() const { return TranslatePosX_; }
    void TranslatePosX(std::int32_t value) { TranslatePosX_ = value; }
    std::int32_t TranslatePosY() const { return TranslatePosY_; }
    void TranslatePosY(std::int32_t value) { TranslatePosY_ = value; }
    const std::shared_ptr<clsFilterEditColor>& inEditColor() const { return inEditColor_; }
    // An empty reference keeps the unchanged colour: every record writes one.
    void inEditColor(std::shared_ptr<clsFilterEditColor> value) {
        inEditColor_ = value ? std::move(value) : std::make_shared<clsFilterEditColor>();
    }

    // From a button state's transform, sharing its edit colour; none gives the unmoved,
    // unchanged state.
    static SWFButtonMatrix Of(const std::shared_ptr<clsButtonMatrix>& m) {
        SWFButtonMatrix out;
        if (m) {
            out.TranslatePosX(m->TranslatePosX());
            out.TranslatePosY(m->TranslatePosY());
            out.inEditColor(m->inEditColor);
        }
        return out;
    }

private:
    std::int32_t TranslatePosX_ = 0;
    std::int32_t TranslatePosY_ = 0;
    std::shared_ptr<clsFilterEditColor> inEditColor_;
};
