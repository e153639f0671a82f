#pragma once

#include "model/elements/DelegatingElement.h"
#include "model/timeline/clsLayerObject.h"

// An element kind Self: Copy gives a new element of the same kind, filled through the new
// element's own CopyTo, so a kind's settings travel with the placement.
template <typename Self>
class ElementKind : public DelegatingElement {
public:
    using DelegatingElement::Copy;
    std::shared_ptr<clsLayerObjElement> Copy(bool blTPCopy) const override {
        std::shared_ptr<clsLayerObjElement> copy = std::make_shared<Self>();
        CopyTo(copy, blTPCopy);
        return copy;
    }

protected:
    ElementKind() = default;

private:
    std::shared_ptr<clsLayerObject> copyWithKeyFrame() const override {
        Self* object = nullptr;
        auto key = clsLayerObject::WithObject(object);
        // The key frame holds the element: this pointer only lends it to CopyTo.
        std::shared_ptr<clsLayerObjElement> target(std::shared_ptr<void>(), object);
        CopyTo(target, true);
        return key;
    }
};
