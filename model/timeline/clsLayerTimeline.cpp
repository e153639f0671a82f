// The members of clsLayer that edit or inspect its key frames on the time axis: adding and
// removing key frames, re-fitting neighbours, inserting and deleting frame ranges, the tween,
// block and depth queries of movie generation, and the timeline's hit tests and drag arithmetic.
//
// Tweened (blTween) or held (blFixed) key frames reach up to the frame before the next key frame;
// a held last key frame reaches the timeline's end, which callers pass where it matters.

#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <algorithm>

std::int32_t clsLayer::Add(std::int32_t startFrame, KeyFrame keyFrame) {
    if (!keyFrame) {
        keyFrame = std::make_shared<clsLayerObject>();
        keyFrame->SymbolType(symbolTypeEx());
    }
    if (startFrame <= 0) {
        keyFrame->StartFrame(objects_.IsEmpty() ? 1 : EndObject()->endFrame() + 1);
        objects_.Add(std::move(keyFrame));
        return objects_.Count();
    }
    keyFrame->StartFrame(startFrame);
    for (std::int32_t i = objects_.Count(); i >= 1; --i) {
        const std::int32_t s = objects_(i)->StartFrame();
        if (s == startFrame)
            return 0;
        if (s < startFrame) {
            objects_.AddAfter(std::move(keyFrame), i);
            return i + 1;
        }
    }
    if (objects_.IsEmpty())
        objects_.Add(std::move(keyFrame));
    else
        objects_.AddBefore(std::move(keyFrame), 1);
    return 1;
}

void clsLayer::Remove(std::int32_t index) {
    if (objects_.Count() < 2 || index > objects_.Count())
        return;
    if (SelectIndex_ >= index)
        SelectIndex_ = std::max(SelectIndex_ - 1, 1);
    objects_.Remove(index);
}
