#pragma once

#include "model/timeline/KeyFrameObject.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

class clsCSV;
class clsLayerObjElement;

// One key frame of a layer: where it starts, how many frames it lasts, its flags, and the
// per-kind object that holds what it shows, made from the symbol type it is set to. The setters,
// Load among them, keep StartFrame and DispCount at 1 or more.
class clsLayerObject {
public:
    clsLayerObject() = default;
    // A key frame's object may live in the key frame's own allocation: copies go through
    // Copy and CopyTo.
    clsLayerObject(const clsLayerObject&) = delete;
    clsLayerObject& operator=(const clsLayerObject&) = delete;

    // The per-kind object, owned; none until SymbolType is set to a type that carries one.
    std::shared_ptr<KeyFrameObject> Object() const;
    void Object(std::shared_ptr<KeyFrameObject> value);
    // The object as a placed element; empty for frame objects and for no object.
    std::shared_ptr<clsLayerObjElement> Element() const;

    // First frame, 1-based. Below 1 raises the range error 0x80040000.
    std::int32_t StartFrame() const { return startFrame_; }
    void StartFrame(std::int32_t value);
    // Frames the key frame lasts. Below 1 raises the range error.
    std::int32_t DispCount() const { return dispCount_; }
    void DispCount(std::int32_t value);
    // StartFrame + DispCount - 1; setting it below StartFrame raises the range error.
    std::int32_t endFrame() const;
    void endFrame(std::int32_t value);

    // A motion tween runs to the next key frame.
    bool blTween() const { return blTween_; }
    void blTween(bool value) { blTween_ = value; }
    // Held: stays stretched up to the next key frame (the last one up to the timeline's end).
    bool blFixed() const { return blFixed_; }
    void blFixed(bool value) { blFixed_ = value; }
    bool blVisible() const { return blVisible_; }
    void blVisible(bool value) { blVisible_ = value; }

    // Setting the type replaces the object by a new one of the matching class.
    std::int32_t SymbolType() const { return symbolType_; }
    void SymbolType(std::int32_t value);

    // True when StartFrame <= frame <= endFrame.
    bool CheckFrame(std::int32_t frame) const;

    // A new key frame of the same type with copies of the values and of the object.
    std::shared_ptr<clsLayerObject> Copy() const;
    // Copies frames and flags into the target (a new key frame of this type when it is empty).
    // Without `into` the target's object is replaced by a copy of this one; with it this object
    // is copied into the target's existing object, which may be of another element kind (the
    // placement then travels alone). A target without an object keeps none.
    void CopyTo(std::shared_ptr<clsLayerObject>& target, bool into) const;

    // Cells: StartFrame, DispCount, blFixed, blTween, blVisible (from file version 0.5.10), then
    // the object's cells; the row is ended after them. A start or length below 1 raises the
    // range error of its setter.
    void Load(clsCSV& inCSV);
    void Save(clsCSV& inCSV) const;

    // A new key frame for a symbol of type symbolType, as SymbolType(symbolType) makes it, its
    // object made in the key frame's own allocation.
    static std::shared_ptr<clsLayerObject> New(std::int32_t symbolType);
    // `count` such key frames handed to `take` one by one, as New makes them; those whose
    // objects are made share one allocation, which lives until the last of them goes. A `take`
    // that raises leaves the rest unmade.
    static void NewRun(std::int32_t symbolType, std::int32_t count,
                       const std::function<void(std::shared_ptr<clsLayerObject>)>& take);

    // A key frame and its object in one allocation, for the object classes' copyWithKeyFrame.
    template <typename Kind>
    static std::shared_ptr<clsLayerObject> WithObject(Kind*& object);
    // `count` key frames with their objects in one allocation, each handed to
    // take(key frame, object) in turn.
    template <typename Kind, typename Take>
    static void RunWithObject(std::size_t count, Take&& take);

private:
    template <typename Kind>
    struct Block;

    std::int32_t startFrame_ = 1;
    bool blTween_ = false;
    std::int32_t dispCount_ = 1;
    // The object. One made with the key frame (WithObject) lives in the key frame's allocation
    // until the key frame goes, named by own_; while it is the object, object_ holds it without
    // ownership and hands it out tied to self_, that allocation.
    std::shared_ptr<KeyFrameObject> object_;
    KeyFrameObject* own_ = nullptr;
    std::weak_ptr<void> self_;
    bool blFixed_ = false;
    bool blVisible_ = true;
    std::int32_t symbolType_ = 0;
};

template <typename Kind>
struct clsLayerObject::Block {
    clsLayerObject key;
    Kind object;

    // Ties the key frame to its object and to the allocation `owner` that holds them.
    std::shared_ptr<clsLayerObject> wire(std::shared_ptr<void> owner) {
        key.own_ = &object;
        key.self_ = owner;
        key.object_ = std::shared_ptr<KeyFrameObject>(std::shared_ptr<void>(), &object);
        return std::shared_ptr<clsLayerObject>(std::move(owner), &key);
    }
};

template <typename Kind>
std::shared_ptr<clsLayerObject> clsLayerObject::WithObject(Kind*& object) {
    const auto block = std::make_shared<Block<Kind>>();
    object = &block->object;
    return block->wire(block);
}

template <typename Kind, typename Take>
void clsLayerObject::RunWithObject(std::size_t count, Take&& take) {
    // Each block built by its default constructor (make_shared would copy one).
    const auto blocks = std::make_shared_for_overwrite<Block<Kind>[]>(count);
    for (std::size_t i = 0; i < count; ++i) {
        Block<Kind>& block = blocks[i];
        take(block.wire(std::shared_ptr<void>(blocks, &block)), block.object);
    }
}
