#include "model/timeline/KeyFrameObjectFactory.h"

#include "model/elements/clsObjBitmap.h"
#include "model/elements/clsObjButton.h"
#include "model/elements/clsObjKoma.h"
#include "model/elements/clsObjMovie.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/elements/clsObjVector.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"

#include <utility>

namespace {

template <typename Kind>
struct Kind_ {};

// What make gives for the kind of object of symbolType: make(Kind_<Kind>{}) returns the made
// thing and the object in it, whose defaults the kind's type may change. Null for the types
// that carry nothing.
template <typename Make>
auto ofKind(std::int32_t symbolType, Make make) -> decltype(make(Kind_<clsObjBitmap>{}).first) {
    switch (symbolType) {
    case 1:
        return make(Kind_<clsObjBackGround>{}).first;
    case 2:
        return make(Kind_<clsObjFrameLabel>{}).first;
    case 3:
        return make(Kind_<clsObjBitmap>{}).first;
    case 4:
        return make(Kind_<clsObjText>{}).first;
    case 5:
        return make(Kind_<clsObjSound>{}).first;
    case 6:
        return make(Kind_<clsObjVector>{}).first;
    case 7:
        return make(Kind_<clsObjSprite>{}).first;
    case 8:
        return make(Kind_<clsObjMovie>{}).first;
    case 9: {
        auto [made, movie] = make(Kind_<clsObjMovie>{});
        movie->blEmpty(true);
        return made;
    }
    case 10:
        return make(Kind_<clsObjFrameAction>{}).first;
    case 11:
        return make(Kind_<clsObjButton>{}).first;
    case 12:
        return make(Kind_<clsObjKoma>{}).first;
    case 15:
        return make(Kind_<clsLayerFolder>{}).first;
    default:
        return nullptr;
    }
}

} // namespace

std::shared_ptr<KeyFrameObject> NewKeyFrameObject(std::int32_t symbolType) {
    return ofKind(symbolType, []<typename Kind>(Kind_<Kind>) {
        auto object = std::make_shared<Kind>();
        Kind* const at = object.get();
        return std::pair<std::shared_ptr<KeyFrameObject>, Kind*>(std::move(object), at);
    });
}

std::shared_ptr<clsLayerObject> NewKeyFrameWithObject(std::int32_t symbolType) {
    return ofKind(symbolType, []<typename Kind>(Kind_<Kind>) {
        Kind* object = nullptr;
        auto key = clsLayerObject::WithObject(object);
        return std::pair<std::shared_ptr<clsLayerObject>, Kind*>(std::move(key), object);
    });
}
