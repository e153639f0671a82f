#pragma once

#include "core/PointTypes.h"
#include "model/filters/clsFilterEditColor.h"

#include <cstdint>
#include <memory>

// The state transform of a button state: an offset of the state's symbol in pixels (the writer
// multiplies by 20 for twips) and a colour transform.
class clsButtonMatrix {
public:
    // Owned; a new matrix has the identity (multipliers 100, additive terms 0).
    std::shared_ptr<clsFilterEditColor> inEditColor = std::make_shared<clsFilterEditColor>();

    std::int32_t TranslatePosX() const { return translate_.x; }
    void TranslatePosX(std::int32_t value) { translate_.x = value; }
    std::int32_t TranslatePosY() const { return translate_.y; }
    void TranslatePosY(std::int32_t value) { translate_.y = value; }
    // Both offsets as one pair, x first.
    POINT TranslatePos() const { return translate_; }
    void TranslatePos(const POINT& value) { translate_ = value; }

    // A new matrix with the same offsets and its own copy of the colour transform.
    std::shared_ptr<clsButtonMatrix> Copy() const;
    // Copies into `target`, making a new matrix there when it is empty.
    void CopyTo(std::shared_ptr<clsButtonMatrix>& target) const;

private:
    POINT translate_;
};
