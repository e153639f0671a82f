#pragma once

#include "model/elements/ElementKind.h"

// The element of an FLV movie key frame (symbol type 8) or, with blEmpty, of an empty video
// (type 9). The flag is not saved: the key frame sets it again from its symbol type.
class clsObjMovie : public ElementKind<clsObjMovie> {
public:
    std::int32_t eType() const override { return blEmpty_ ? 9 : 8; }

    void blEmpty(bool value) { blEmpty_ = value; }

    using ElementKind::CopyTo;
    // The flag is copied only into a movie element.
    void CopyTo(std::shared_ptr<clsLayerObjElement>& inLObjElement, bool blTPCopy) const override;

private:
    bool blEmpty_ = false;
};
