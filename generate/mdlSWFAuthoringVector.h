#pragma once

#include <cstdint>
#include <memory>

class clsObjVector;
class clsPropertyVector;
class clsSWFAdmin;
class clsSymbolData;

// The definitions of vector symbols: their embedded bitmaps, then a still shape or morph shapes.
namespace mdlSWFAuthoring {

// Defines the vector symbol in `frame` in the symbol's DefineNum slot (0 plain, 1 mask layer or
// export, 2 a morphing vector without a layer); the caller takes swf.DefineID() as its ID, the
// last shape defined. Embedded bitmaps go to frame 1, each once per movie: a bitmap shared by
// several definitions (another slot, a free-transformed copy) keeps the ID it got first. A morph
// the target cannot follow is told and defined as a still shape.
void DefineVectorShape(clsSWFAdmin& swf, clsSymbolData& symbol, std::int32_t frame);

// Defines a temporary vector for element `a` (free-transformed through its corners, or as is)
// morphing to `b` when given, in frame 1 when `startFrame` is 1, else frame 2. `count` comes in
// as the clip depth (non-zero: a mask layer, never divided) and goes out as the number of shapes
// defined. The result is the character ID of the first of them.
std::int32_t DefineFreeTransVector(clsSWFAdmin& swf, const clsPropertyVector& source,
                                   const clsObjVector& a, const clsObjVector* b,
                                   std::int32_t startFrame, std::int32_t& count);

} // namespace mdlSWFAuthoring
