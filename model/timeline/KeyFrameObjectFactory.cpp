/*
 * Maps a symbol type code to the class of object its key frames hold, and builds those objects in
 * three ways. ofKind holds the one switch from code to class and calls a generic maker with a tag
 * of that class and an adjust step, so the three public functions cannot disagree about which
 * class a type gets. The makers build a lone object, a key frame sharing one allocation with its
 * object, or a run of such key frames. A type without a case gives the result type's default.
 */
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

#include <algorithm>
#include <utility>

namespace {

// Empty tag that carries a class as a type only, so the generic makers can be called per class
// without building an object of it.
template <typename Kind>
struct Kind_ {};

// Object defaults a kind's symbol type changes, applied to each object made.
const auto asMade = [](auto&) {};
// Types 8 and 9 share one class; type 9 differs only by this flag, applied to every object made
// for it.
const auto emptyMovie = [](clsObjMovie& movie) { movie.blEmpty(true); };

// What make gives for the kind of object of symbolType: make(Kind_<Kind>{}, adjust) returns what
// it made, having called adjust(object) on each object in it. Nothing (the result's default) for
// the types that carry nothing.
template <typename Make>
auto ofKind(std::int32_t symbolType, Make make) -> decltype(make(Kind_<clsObjBitmap>{}, asMade)) {
    using Made = decltype(make(Kind_<clsObjBitmap>{}, asMade));
    // The result type comes from the bitmap case, so every maker must return the same type for
    // every Kind or the branches will not compile.
    switch (symbolType) {
    case 1:
        return make(Kind_<clsObjBackGround>{}, asMade);
    case 2:
        return make(Kind_<clsObjFrameLabel>{}, asMade);
    case 3:
        return make(Kind_<clsObjBitmap>{}, asMade);
    case 4:
        return make(Kind_<clsObjText>{}, asMade);
    case 5:
        return make(Kind_<clsObjSound>{}, asMade);
    case 6:
        return make(Kind_<clsObjVector>{}, asMade);
    case 7:
        return make(Kind_<clsObjSprite>{}, asMade);
    case 8:
        return make(Kind_<clsObjMovie>{}, asMade);
    case 9:
        return make(Kind_<clsObjMovie>{}, emptyMovie);
    case 10:
        return make(Kind_<clsObjFrameAction>{}, asMade);
    case 11:
        return make(Kind_<clsObjButton>{}, asMade);
    case 12:
        return make(Kind_<clsObjKoma>{}, asMade);
    case 15:
        return make(Kind_<clsLayerFolder>{}, asMade);
    default:
        // An empty pointer for the pointer makers and false for NewKeyFramesWithObject, whose
        // maker returns bool.
        return Made();
    }
}

} // namespace

std::shared_ptr<KeyFrameObject> NewKeyFrameObject(std::int32_t symbolType) {
    return ofKind(symbolType, []<typename Kind>(Kind_<Kind>, const auto& adjust) {
        auto object = std::make_shared<Kind>();
        adjust(*object);
        return std::shared_ptr<KeyFrameObject>(std::move(object));
    });
}

std::shared_ptr<clsLayerObject> NewKeyFrameWithObject(std::int32_t symbolType) {
    return ofKind(symbolType, []<typename Kind>(Kind_<Kind>, const auto& adjust) {
        // WithObject points object at the object it built inside the key frame's block; adjust
        // needs it set before the dereference below.
        Kind* object = nullptr;
        auto key = clsLayerObject::WithObject(object);
        adjust(*object);
        return key;
    });
}

bool NewKeyFramesWithObject(std::int32_t symbolType, std::int32_t count,
                            const std::function<void(std::shared_ptr<clsLayerObject>)>& take) {
    return ofKind(symbolType, [&]<typename Kind>(Kind_<Kind>, const auto& adjust) {
        // A negative count becomes 0, so the size_t cast cannot wrap to a huge run; with 0 nothing
        // is made, yet a type with a kind still answers true.
        clsLayerObject::RunWithObject<Kind>(static_cast<std::size_t>(std::max(count, 0)),
                                            [&](std::shared_ptr<clsLayerObject> key, Kind& object) {
                                                adjust(object);
                                                take(std::move(key));
                                            });
        return true;
    });
}
