#pragma once

#include "model/timeline/KeyFrameObject.h"

#include <cstdint>
#include <functional>
#include <memory>

class clsLayerObject;

// A new per-kind object for a key frame made for a symbol of type `symbolType`: the frame
// object or element of that kind with its defaults, or none for the types that carry nothing
// (0, symbol folders 13 and 14, link symbols 16, unknown types). Type 9 is a movie element
// standing for an empty video.
std::shared_ptr<KeyFrameObject> NewKeyFrameObject(std::int32_t symbolType);

// A new key frame holding NewKeyFrameObject(symbolType) made in the key frame's own allocation;
// none for the types that carry nothing. clsLayerObject::New sets its type.
std::shared_ptr<clsLayerObject> NewKeyFrameWithObject(std::int32_t symbolType);

// `count` key frames as NewKeyFrameWithObject makes them, in one allocation that lives until the
// last of them goes, each handed to `take` in turn; false, with none made, for the types that
// carry nothing.
bool NewKeyFramesWithObject(std::int32_t symbolType, std::int32_t count,
                            const std::function<void(std::shared_ptr<clsLayerObject>)>& take);
