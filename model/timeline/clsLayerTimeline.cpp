// The members of clsLayer that edit or inspect its key frames on the time axis: adding and
// removing key frames, re-fitting neighbours, inserting and deleting frame ranges, the tween,
// block and depth queries of movie generation, and the timeline's hit tests and drag arithmetic.
//
// Tweened (blTween) or held (blFixed) key frames reach up to the frame before the next key frame;
// a held last key frame reaches the timeline's end, which callers pass where it matters.

#include "core/vb/rounding.h"
#include "model/elements/clsObjVector.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"

#include <algorithm>
#include <utility>

namespace {

// A function-local static, so the one counter shared by every layer exists on first use. While it
// is empty, DepthCnt counts a divided vector layer as one shape.
clsLayer::ShapeCounter& shapeCounter() {
    static clsLayer::ShapeCounter counter;
    return counter;
}

// Key frames that stretch to the next key frame instead of keeping their own DispCount.
bool tweenedOrHeld(const clsLayerObject& k) {
    return k.blTween() || k.blFixed();
}

// Label, sound and action layers: their key frames only move as a whole.
bool isFrameObjectLayer(std::int32_t type) {
    return type == SymbolType::FrameLabel || type == SymbolType::Sound ||
           type == SymbolType::FrameAction;
}

} // namespace

// Replaces the counter for every layer at once, since all of them share the one static.
void clsLayer::SetShapeCounter(ShapeCounter counter) {
    shapeCounter() = std::move(counter);
}

// With startFrame 0 or below, the key frame is appended after the last one's end (frame 1 on an
// empty layer) and its 1-based index is returned. Otherwise the list is scanned from the end for
// the last key frame starting before startFrame; one already starting there makes it return 0
// without adding. E.g. starts 1, 10, 20 and startFrame 15: 20 is passed, 10 < 15, so it goes after
// index 2 and 3 is returned.
std::int32_t clsLayer::Add(std::int32_t startFrame, KeyFrame keyFrame) {
    if (!keyFrame)
        keyFrame = clsLayerObject::New(symbolTypeEx());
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
    // No earlier start was found, so the key frame becomes the first.
    if (objects_.IsEmpty())
        objects_.Add(std::move(keyFrame));
    else
        objects_.AddBefore(std::move(keyFrame), 1);
    return 1;
}

// Remove never leaves a layer without a key frame, and an index past the end is ignored. The
// selection moves down with the key frames after the removed one but not below 1, e.g.
// SelectIndex_ 3 and index 2 gives 2.
void clsLayer::Remove(std::int32_t index) {
    if (objects_.Count() < 2 || index > objects_.Count())
        return;
    if (SelectIndex_ >= index)
        SelectIndex_ = std::max(SelectIndex_ - 1, 1);
    objects_.Remove(index);
}

// Refits the key frame at index and its predecessor after its start moved. A tweened or held key
// frame with a successor is stretched to the frame before it. A held last one is stretched to
// timelineEnd, or made one frame long when timelineEnd lies before its start. The predecessor, if
// tweened, held or overlapping, is made to end right before it, e.g. 1..12 with the key frame now
// at 10 gives 1..9.
void clsLayer::ChangeStartFrame(std::int32_t index, std::int32_t timelineEnd) {
    const KeyFrame k = objects_(index);
    const bool last = index == objects_.Count();
    if (!last && tweenedOrHeld(*k)) {
        k->endFrame(objects_(index + 1)->StartFrame() - 1);
    } else if (last && k->blFixed()) {
        if (timelineEnd < k->StartFrame())
            k->DispCount(1);
        else
            k->endFrame(timelineEnd);
    }
    if (index < 2)
        return;
    const KeyFrame p = objects_(index - 1);
    if (tweenedOrHeld(*p) || p->endFrame() >= k->StartFrame())
        p->endFrame(k->StartFrame() - 1);
}

// Inserts the frames first..last, given in either order. Key frames starting at or after first
// move right by the range length; the one running across first grows by it instead. E.g. key
// frames 1..5 and 6..9 with range 3..4: the second becomes 8..11 and the first 1..7. Returns false
// when the layer ends before first.
bool clsLayer::ShiftRight(std::int32_t frame0, std::int32_t frame1) {
    const std::int32_t first = std::min(frame0, frame1);
    const std::int32_t last = std::max(frame0, frame1);
    const std::int32_t length = last - first + 1;
    if (objects_.IsEmpty() || EndObject()->endFrame() < first)
        return false;
    std::int32_t i = objects_.Count();
    // Starts ascend, so the walk from the end stops at the first key frame starting before the
    // range.
    for (; i >= 1 && objects_(i)->StartFrame() >= first; --i)
        objects_(i)->StartFrame(objects_(i)->StartFrame() + length);
    if (i >= 1 && objects_(i)->endFrame() >= first)
        objects_(i)->DispCount(objects_(i)->DispCount() + length);
    return true;
}

// Deletes the frames first..last. Key frames after last move left by the length, and those
// starting inside the range are removed; if only one is left, it moves to first instead. The key
// frame before the range is then cut or refitted.
bool clsLayer::ShiftLeft(std::int32_t frame0, std::int32_t frame1) {
    const std::int32_t first = std::min(frame0, frame1);
    const std::int32_t last = std::max(frame0, frame1);
    const std::int32_t length = last - first + 1;
    const std::int32_t count = objects_.Count();
    if (count == 0)
        return false;
    if (count == 1 && first <= objects_(1)->StartFrame() && objects_(1)->StartFrame() <= last)
        return false;
    if (count > 1 && EndObject()->endFrame() < first)
        return false;

    std::int32_t i = count;
    for (; i >= 1 && objects_(i)->StartFrame() > last; --i)
        objects_(i)->StartFrame(objects_(i)->StartFrame() - length);
    for (; i >= 1 && objects_(i)->StartFrame() >= first; --i) {
        if (objects_.Count() > 1)
            Remove(i);
        else
            objects_(i)->StartFrame(first);
    }
    if (i < 1)
        return true;

    // P is the last key frame starting before the range; next, when present, is the first one
    // moved onto it. A tweened or held P is stretched up to next's new start.
    const KeyFrame p = objects_(i);
    const KeyFrame next = Object(i + 1);
    if (tweenedOrHeld(*p) && next) {
        p->DispCount(next->StartFrame() - p->StartFrame());
        return true;
    }
    // E.g. P 1..10 with range 4..6 (length 3) becomes 1..7; P 1..5 with range 4..8 becomes 1..3.
    if (p->endFrame() >= last) {
        // P covers the whole range and loses exactly the deleted frames.
        p->DispCount(p->DispCount() - length);
    } else if (p->endFrame() >= first) {
        // P ends inside the range: it keeps its frames before the range.
        p->endFrame(first - 1);
    }
    // Whatever P kept, it must not run into the key frames moved onto it.
    if (next && p->endFrame() >= next->StartFrame())
        p->endFrame(next->StartFrame() - 1);
    return true;
}

// Removes key frames starting within first..last, scanning back from the end and stopping at the
// first start before the range. Through Remove the last key frame stays unless removeAll is set;
// it is then removed directly. Returns whether any key frame started in the range, even one that
// was kept.
bool clsLayer::RemoveRange(std::int32_t frame0, std::int32_t frame1, bool removeAll) {
    const std::int32_t first = std::min(frame0, frame1);
    const std::int32_t last = std::max(frame0, frame1);
    bool found = false;
    for (std::int32_t i = objects_.Count(); i >= 1; --i) {
        const std::int32_t s = objects_(i)->StartFrame();
        if (s > last)
            continue;
        if (s < first)
            break;
        found = true;
        if (objects_.Count() > 1)
            Remove(i);
        else if (removeAll)
            objects_.Remove(i);
    }
    return found;
}

// Walks back over tweened predecessors to the key frame that opens the tween chain. E.g. index 4
// with 3 and 2 tweened and 1 not: i stops at 1, and key frame 2's start is returned.
std::int32_t clsLayer::tweenStartFrame(std::int32_t index) const {
    std::int32_t i = index - 1;
    while (i >= 1 && objects_(i)->blTween())
        --i;
    return objects_(i + 1)->StartFrame();
}

// Walks forward while key frames are tweened and returns the start of the first untweened one, or
// of the last key frame. E.g. index 2 with 2 and 3 tweened and 4 not gives key frame 4's start.
std::int32_t clsLayer::tweenEndFrame(std::int32_t index) const {
    const std::int32_t count = objects_.Count();
    std::int32_t i = index;
    while (i < count && objects_(i)->blTween())
        ++i;
    return objects_(std::min(i, count))->StartFrame();
}

// Extends back over visible predecessors that reach or touch the current start. E.g. 1..5 then
// 6..9, index 2: returns 1. A predecessor ending at 5 before a start of 7 stops the walk.
std::int32_t clsLayer::blockStartFrame(std::int32_t index) const {
    std::int32_t i = index;
    while (i > 1 && objects_(i - 1)->blVisible() &&
           objects_(i - 1)->endFrame() >= objects_(i)->StartFrame() - 1)
        --i;
    return objects_(i)->StartFrame();
}

// The forward mirror of blockStartFrame, checking visibility on each following key frame; from the
// last key frame or past it, returns the layer's end.
std::int32_t clsLayer::blockEndFrame(std::int32_t index) const {
    const std::int32_t count = objects_.Count();
    if (index >= count)
        return EndObject()->endFrame();
    std::int32_t end = objects_(index)->endFrame();
    for (std::int32_t i = index + 1;
         i <= count && objects_(i)->blVisible() && objects_(i)->StartFrame() <= end + 1; ++i)
        end = objects_(i)->endFrame();
    return end;
}

// Depth slots the layer takes: none for label, sound, action and folder layers, and one for other
// visible layers. A vector layer counts whether visible or not. It takes one slot when it clips,
// and its counted shapes when its properties divide it. With checkObjects it also takes them when
// a key frame holds a free-transformed, divided vector and is tweened or follows a tweened one.
std::int32_t clsLayer::DepthCnt(bool checkObjects) const {
    switch (symbolType()) {
    case SymbolType::FrameLabel:
    case SymbolType::Sound:
    case SymbolType::FrameAction:
    case SymbolType::LayerFolder:
        return 0;
    case SymbolType::Vector: {
        if (ClippingDepth_ != 0)
            return 1;
        // Counted only on the paths that need it; with no counter set the count is one.
        const auto shapes = [this] { return shapeCounter() ? shapeCounter()(*SymbolData_) : 1; };
        if (SymbolData_->PropertyData() && SymbolData_->PropertyData()->blDivide())
            return shapes();
        if (!checkObjects)
            return 1;
        bool afterTween = false;
        for (const auto& k : objects_) {
            const auto* vector = dynamic_cast<const clsObjVector*>(k->Object().get());
            if ((k->blTween() || afterTween) && vector && vector->blFreeTransEx() &&
                vector->blDivide())
                return shapes();
            afterTween = k->blTween();
        }
        return 1;
    }
    default:
        return Visible_ ? 1 : 0;
    }
}

// Returns 1 plus the number of whole quarter-heights above y, or 0 outside the row or for a row
// under 4 pixels. E.g. Top_ 0 and Bottom_ 20 give quarters of 5, so y 12 gives 12/5+1 = 3.
std::int32_t clsLayer::CheckRow(std::int32_t y) const {
    if (y < Top_ || y > Bottom_ || Bottom_ - Top_ < 4)
        return 0;
    return (y - Top_) / ((Bottom_ - Top_) / 4) + 1;
}

// Hit test on the layer table. Returns 0 off the row or on a background layer, 2 in the 16 pixels
// from ColumnsX_, and 7 further right. A folder's 13-by-13-pixel expand box gives 6, and anywhere
// else gives 1.
std::int32_t clsLayer::CheckBoundsDataTbl(std::int32_t x, std::int32_t y) const {
    if (symbolType() == SymbolType::Background || CheckRow(y) == 0)
        return 0;
    if (x >= ColumnsX_)
        return x < ColumnsX_ + 16 ? 2 : 7;
    if (symbolType() == SymbolType::LayerFolder && ExpandBoxX_ <= x && x <= ExpandBoxX_ + 12 &&
        Top_ + 3 <= y && y <= Top_ + 15)
        return 6;
    return 1;
}

// Hit test on the selected key frame's bar, starting at pixel l and w wide. Returns 1 on the three
// pixels left of the bar, 2 on the bar, and 3 around its right edge. E.g. FrameWidth_ 8,
// FirstFrame_ 1, start 3, count 2 give l 16 and w 16, so x 13..15 gives 1, 16..30 gives 2, and
// 31..33 gives 3. Label, sound and action layers turn any hit into 2. MouseEditMove reads the
// result kept in EditMode_.
std::int32_t clsLayer::CheckBoundsTimeLine(std::int32_t x, std::int32_t y) {
    const std::int32_t type = symbolType();
    std::int32_t result = 0;
    const KeyFrame s = SelectObject();
    if (type != SymbolType::Background && type != SymbolType::LayerFolder && CheckRow(y) != 0 &&
        s) {
        const std::int32_t l = (s->StartFrame() - FirstFrame_) * FrameWidth_;
        const std::int32_t w = s->DispCount() * FrameWidth_;
        if (l - 3 <= x && x <= l - 1)
            result = 1;
        else if (l <= x && x <= l + w - 2)
            result = 2;
        else if (l + w - 1 <= x && x <= l + w + 1)
            result = 3;
        if (result != 0 && isFrameObjectLayer(type))
            result = 2;
    }
    EditMode_ = result;
    return result;
}

// The frame under pixel x: CheckFrame clamps it to 1, while GetCursorObjIndex uses it unclamped.
std::int32_t clsLayer::frameUnder(std::int32_t x) const {
    // A row that was never drawn has no frame width: every x is over its first frame.
    return (FrameWidth_ > 0 ? x / FrameWidth_ : 0) + FirstFrame_;
}

std::int32_t clsLayer::CheckFrame(std::int32_t x) const {
    return std::max(frameUnder(x), 1);
}

// Only a key frame starting exactly under x counts; a click inside a key frame's body gives 0.
std::int32_t clsLayer::GetCursorObjIndex(std::int32_t x) const {
    const std::int32_t frame = frameUnder(x);
    for (std::int32_t i = 1; i <= objects_.Count(); ++i)
        if (objects_(i)->StartFrame() == frame)
            return i;
    return 0;
}

// MouseEditMove measures from these values, so they are set when the drag begins.
void clsLayer::SetMouseEditData(std::int32_t x, std::int32_t startFrame, std::int32_t endFrame) {
    DragX_ = x;
    DragStartFrame_ = startFrame;
    DragEndFrame_ = endFrame;
}

// The earliest start the selection may be dragged to: just after the previous key frame's end. If
// that one is tweened or held, it is just after its start, since it stretches to fit whatever
// follows.
std::int32_t clsLayer::lowestDragStart() const {
    const KeyFrame p = PreviousObject();
    if (!p)
        return 1;
    return tweenedOrHeld(*p) ? p->StartFrame() + 1 : p->endFrame() + 1;
}

// Turns the drag into a new start and end by EditMode_, without changing the key frame. d is the
// pixel distance in frames, rounded half to even: 12 pixels at width 8 gives 1.5, rounded to 2.
// Label, sound and action layers move only as a whole.
void clsLayer::MouseEditMove(std::int32_t x, std::int32_t& start, std::int32_t& end,
                             std::int32_t timelineEnd) const {
    const std::int32_t type = symbolType();
    const KeyFrame s = SelectObject();
    if (type == SymbolType::Background || !s || FrameWidth_ <= 0)
        return;
    if (isFrameObjectLayer(type) && EditMode_ != 2)
        return;
    const auto d =
        static_cast<std::int32_t>(vb::RoundHalfEven(static_cast<double>(x - DragX_) / FrameWidth_));
    const std::int32_t low = lowestDragStart();
    const KeyFrame next = NextObject();
    const bool fitted = tweenedOrHeld(*s);

    switch (EditMode_) {
    // On the start handle, moving right stops at end and moving left stops at the lowest start, so
    // the length changes.
    case 1:
        start = DragStartFrame_ + d;
        start = d >= 0 ? std::min(start, end) : std::max(start, low);
        break;
    // Dragging the whole bar keeps its length. Left moves stop at the lowest start, but a tweened
    // or held key frame with a successor stays put. Right moves are free for the last key frame;
    // an untweened one stops before its successor, e.g. end 10, next at 14 and d 6 give end 13 and
    // a start moved by 3.
    case 2:
        if (d < 0) {
            if (!next || !fitted) {
                start = std::max(DragStartFrame_ + d, low);
                end = DragEndFrame_ + (start - DragStartFrame_);
            }
        } else if (d == 0) {
            start = DragStartFrame_;
            end = DragEndFrame_;
        } else if (!next) {
            start = DragStartFrame_ + d;
            end = DragEndFrame_ + d;
        } else if (!fitted) {
            end = std::min(DragEndFrame_ + d, next->StartFrame() - 1);
            start = DragStartFrame_ + (end - DragEndFrame_);
        }
        // A tweened or held last key frame keeps reaching the timeline's end, or is one frame long
        // when that end lies before its start.
        if (!next && fitted && end != timelineEnd)
            end = timelineEnd < start ? start : timelineEnd;
        break;
    // On the end handle, a tweened or held key frame's end is fitted, so it is left alone.
    // Otherwise the end moves by d, never before start nor into the next key frame.
    case 3:
        if (fitted)
            break;
        end = DragEndFrame_ + d;
        if (d <= 0)
            end = std::max(end, start);
        else if (next)
            end = std::min(end, next->StartFrame() - 1);
        break;
    default:
        break;
    }
}

// Applies the final drag result and returns false when nothing changed. StartFrame is set before
// endFrame because endFrame derives DispCount from the current start.
bool clsLayer::MouseEditUp(std::int32_t x, std::int32_t& start, std::int32_t& end,
                           std::int32_t timelineEnd) {
    MouseEditMove(x, start, end, timelineEnd);
    const KeyFrame s = SelectObject();
    if (!s || (start == s->StartFrame() && end == s->endFrame()))
        return false;
    s->StartFrame(start);
    s->endFrame(end);
    return true;
}
