/*
 * Copies this element with its tween points into an element target or an empty one; other targets
 * stay unchanged.
 */
#include "model/elements/clsLayerObjElement.h"

void clsLayerObjElement::copyObjectTo(std::shared_ptr<KeyFrameObject>& target) const {
    auto element = std::dynamic_pointer_cast<clsLayerObjElement>(target);
    if (target && !element)
        return;
    CopyTo(element, true);
    target = element;
}
