#pragma once

#include "generate/mdlSWFAuthoring.h"

#include <cstdint>
#include <memory>
#include <vector>

class clsLayer;
class clsPropertyKoma;
class clsSWFAdmin;
class clsSymbolData;

// The definitions of library symbols: each symbol once per movie and slot, in the frame its
// first use asks for.
namespace mdlSWFAuthoring {

// The character ID of `symbol` in the movie of `swf`, defining it in `frame` on first use.
// `layer` (may be none) chooses the slot of a vector: a mask layer's, or without a layer a
// morphing vector's own.
std::int32_t GetSymbolDefineID(clsSWFAdmin& swf, const clsLayer* layer, clsSymbolData& symbol,
                               std::int32_t frame);
// Defines the symbol (a sprite after what it shows; a button's states only, giving 0). A symbol
// met again while its own definition is under way (a sprite holding itself through its layers or
// a button's states) raises an error.
std::int32_t DefineSymbol(clsSWFAdmin& swf, clsSymbolData& symbol, std::int32_t frame);
// The definition tags of the symbol's kind; 0 for kinds defined elsewhere or not at all.
std::int32_t DefineSymbolTag(clsSWFAdmin& swf, clsSymbolData& symbol, std::int32_t frame);
// Defines what the visible layers of a sprite show.
void DefineSpriteLayerSymbols(clsSWFAdmin& swf, const LayerCollection& layers, std::int32_t frame);
// Defines in frame 1 what the visible layers show at frame 1.
void DefineFirstFrameSymbols(clsSWFAdmin& swf, const LayerCollection& layers, StatusBox* status);
// Defines the exported symbols.
void DefineExportSymbols(clsSWFAdmin& swf, const SymbolCollection& symbols,
                         std::int32_t frameCount);
// The koma table of a frame-by-frame symbol: [0] countdown, [1] timeline frames per picture (at
// least 1), [2..] the pictures' character IDs.
void DefineKomaSymbols(clsSWFAdmin& swf, const clsPropertyKoma& koma,
                       std::vector<std::int32_t>& table);

// Forgets the symbols under definition (a new run starts).
void ResetDefinitionsUnderWay();

} // namespace mdlSWFAuthoring
