#include "generate/mdlSWFAuthoringPlace.h"

#include "model/elements/clsLayerObjElement.h"
#include "model/filters/clsFilterData.h"
#include "swf/RoundedLong.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTag.h"

namespace mdlSWFAuthoring {
namespace {

// Coordinates carry no limit: one far off the stage takes the end of the 32-bit range, which the
// matrix record clamps further.
std::int32_t twips(double pixels) {
    return SaturatedLong(pixels * 20.0);
}

// True when the set turns on a filter of the placement's filter list.
bool listsFilters(const clsFilterData* filters) {
    return filters && (filters->blDropShadow() || filters->blBlur() || filters->blGlow() ||
                       filters->blBevel() || filters->blConvolution() ||
                       filters->blColorMatrix());
}

} // namespace

void SetElementMatrix(clsSWFTagPlaceObject& place, const clsLayerObjElement& element,
                      POINT origin) {
    place.SetMatrix(element.ScaleX(), element.ScaleY(), element.Angle(),
                    twips(static_cast<double>(element.X()) - origin.x),
                    twips(static_cast<double>(element.Y()) - origin.y), twips(element.OffsetX()),
                    twips(element.OffsetY()), element.SkewX(), element.SkewY());
}

void SetElementColor(clsSWFTagPlaceObject& place, const clsLayerObjElement& element) {
    const auto filters = element.inFilter();
    if (filters && filters->blEditColor() && filters->fltEditColor()) {
        place.SetEditColorFilter(*filters->fltEditColor(), element.Bright(), element.Toumei());
    } else {
        place.InitColorTransform();
        // Integer divisions that drop the remainder toward zero.
        place.SetColorAddTerm(
            static_cast<std::int32_t>(std::int64_t{element.Bright()} * 255 / 100));
        place.SetColorAlpha(static_cast<std::int32_t>(std::int64_t{element.Toumei()} * 256 / 100));
    }
}

std::shared_ptr<clsSWFTagPlaceObject> NewPlaceObject(std::int32_t id, std::int32_t depth,
                                                     const clsLayerObjElement& element,
                                                     POINT origin,
                                                     const clsLayerObjElement* neighbour) {
    auto place = std::make_shared<clsSWFTagPlaceObject>();
    place->PlaceID(id);
    place->Depth(depth);
    const bool swf8 = mdlSWFTag::CurrentSWFVersion >= 8;
    if (swf8) {
        if (id != 0) {
            if (element.eBlend() != 0)
                place->eBlend(element.eBlend());
        } else if (!neighbour || element.eBlend() != neighbour->eBlend()) {
            place->eBlend(element.eBlend());
        }
    }
    SetElementMatrix(*place, element, origin);
    SetElementColor(*place, element);
    const auto filters = element.inFilter();
    // With no filter on at either end the copy would list none: most placements skip it.
    const auto neighbourFilters = neighbour ? neighbour->inFilter() : nullptr;
    if (swf8 && filters && (listsFilters(filters.get()) || listsFilters(neighbourFilters.get())))
        place->inFilter(filters->AuthoringCopy(neighbourFilters, false));
    return place;
}

} // namespace mdlSWFAuthoring
