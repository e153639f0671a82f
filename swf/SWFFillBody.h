#pragma once

#include <cstdint>

// The body of a fill style: the data of its fill mode, which it writes after the style's type
// byte (clsSWFTFillStyle).
class SWFFillBody {
public:
    virtual ~SWFFillBody() = default;
    // The body's fields; colours without alpha in shape versions 1 and 2. A morph gives the end
    // style's body; one of another kind (which the morph check of vector import never lets through)
    // counts as this body, so the record stays whole.
    virtual void Save(std::int32_t ver, const SWFFillBody* end) const = 0;
    // Copies this body's data into `target`, a body of the same kind; others are left alone.
    virtual void CopyTo(SWFFillBody& target) const = 0;
};
