#pragma once

#include <cstdint>
#include <memory>

class clsCSV;
class clsLayerObject;

// What a key frame holds for its layer's kind: a frame object (background, label, sound, action,
// layer folder) or a placed element. The key frame reaches every class through these members
// only: it never asks which class it holds.
//
// Copy and CopyTo are non-virtual so that each class can offer its own, more specific Copy
// (a sound's Copy gives a sound) under the same name; the key frame's calls land in the private
// virtual copy members.
class KeyFrameObject {
public:
    virtual ~KeyFrameObject() = default;

    // The symbol type the object was made for.
    virtual std::int32_t eType() const = 0;

    // A new, independent object of the same class with the same saved values.
    std::shared_ptr<KeyFrameObject> Copy() const { return copyObject(); }

    // Copies this object into `target`: an empty target receives a new copy; a target of a class
    // that cannot take this object's values keeps them.
    void CopyTo(std::shared_ptr<KeyFrameObject>& target) const { copyObjectTo(target); }

    // The object's cells from the cursor on, on the key frame's row; the key frame ends the row.
    virtual void Load(clsCSV& inCSV) = 0;
    virtual void Save(clsCSV& inCSV) const = 0;

private:
    friend class clsLayerObject;
    virtual std::shared_ptr<KeyFrameObject> copyObject() const = 0;
    virtual void copyObjectTo(std::shared_ptr<KeyFrameObject>& target) const = 0;
    // A new key frame holding a copy of this object, both in one allocation; none where the
    // class does not offer it (the key frame then copies the object on its own).
    virtual std::shared_ptr<clsLayerObject> copyWithKeyFrame() const { return nullptr; }
};

// The copy members of a frame object class T, from its own Copy. Frame objects have no CopyTo
// of their own: copying one into a key frame replaces the target's object of the same class by
// a copy, and leaves an object of another class as it is.
template <typename T>
class FrameObject : public KeyFrameObject {
private:
    std::shared_ptr<KeyFrameObject> copyObject() const override {
        return static_cast<const T&>(*this).Copy();
    }
    void copyObjectTo(std::shared_ptr<KeyFrameObject>& target) const override {
        if (!target || dynamic_cast<const T*>(target.get()))
            target = copyObject();
    }
};
