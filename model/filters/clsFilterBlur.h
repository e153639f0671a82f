#pragma once

#include "model/filters/FilterValues.h"

#include <cstdint>
#include <memory>

class clsCSV;

// The blur: a box blur of BlurX by BlurY pixels, repeated Passes times. BlurX and BlurY keep
// -32768..32767.99, rounded to four decimals by their setters; Load stores cells unlimited.
class clsFilterBlur {
public:
    float BlurX() const { return blurX_; }
    void BlurX(float value) { blurX_ = LimitFilterCoordinate(value); }
    float BlurY() const { return blurY_; }
    void BlurY(float value) { blurY_ = LimitFilterCoordinate(value); }
    // Number of blur passes, the filter's quality.
    std::int32_t Passes() const { return passes_; }
    void Passes(std::int32_t value) { passes_ = value; }

    // True when a value a tween interpolates differs.
    bool CkMorphing(const clsFilterBlur& other) const;
    // The in-between filter: this × sourceWeight + other × destinationWeight.
    std::shared_ptr<clsFilterBlur> Morphing(const clsFilterBlur& other, double sourceWeight,
                                            double destinationWeight) const;
    // True when any field differs.
    bool CkUpDate(const clsFilterBlur& other) const;
    std::shared_ptr<clsFilterBlur> Copy() const;
    // Copies through the setters into `target`, making a new filter there when it is empty.
    void CopyTo(std::shared_ptr<clsFilterBlur>& target) const;
    // The neutral filter for a tween end without a blur: blur 0 by 0.
    std::shared_ptr<clsFilterBlur> AuthoringCopy() const;
    // Takes Passes from `reference` (when given) and sets BlurX and BlurY to 0; this filter's
    // values play no part.
    void AuthoringCopyTo(std::shared_ptr<clsFilterBlur>& target,
                         const std::shared_ptr<clsFilterBlur>& reference) const;

    // Cells: BlurX, BlurY, Passes; the cursor ends on the last.
    void Load(clsCSV& csv);
    void Save(clsCSV& csv) const;

private:
    template <typename Self, typename Cells>
    static void cells(Self& self, Cells& c);

    float blurX_ = 4;
    float blurY_ = 4;
    std::int32_t passes_ = 2;
};
