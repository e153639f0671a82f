#pragma once

class SWFShapeSource;

// What fitting a text to a vector reads of the vector's property object, besides its size
// (PixelSize): its first sub-shape, whose outline is the path. Vector import implements it on
// the vector kind; a vector without sub-shapes gives none.
class FitShapeSource {
public:
    virtual ~FitShapeSource() = default;
    virtual const SWFShapeSource* FirstSubShape() const = 0;
};
