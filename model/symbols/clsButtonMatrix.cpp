/*
 * Copy makes a fresh matrix through CopyTo, which copies the colour transform through its own
 * CopyTo and copies the offsets.
 */
#include "model/symbols/clsButtonMatrix.h"

std::shared_ptr<clsButtonMatrix> clsButtonMatrix::Copy() const {
    std::shared_ptr<clsButtonMatrix> result;
    CopyTo(result);
    return result;
}

void clsButtonMatrix::CopyTo(std::shared_ptr<clsButtonMatrix>& target) const {
    if (!target)
        target = std::make_shared<clsButtonMatrix>();
    inEditColor->CopyTo(target->inEditColor);
    target->translate_ = translate_;
}
