/*
 * Copies a movie element's placement, then the empty-video flag when the target is also a movie
 * element.
 */
#include "model/elements/clsObjMovie.h"

void clsObjMovie::CopyTo(std::shared_ptr<clsLayerObjElement>& inLObjElement, bool blTPCopy) const {
    ElementKind::CopyTo(inLObjElement, blTPCopy);
    if (auto* target = dynamic_cast<clsObjMovie*>(inLObjElement.get()))
        target->blEmpty_ = blEmpty_;
}
