/*
 * Fills the factory's map with the program's ten property classes, each lambda returning a new
 * default-constructed object of its class. makers() calls this on first access after setting its
 * flag, so each Register below reaches the map being set up without starting the fill again. A
 * later Register or ScopedKind for one of these codes replaces that line's maker.
 */
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertyLinkSymbol.h"
#include "model/symbols/clsPropertyMovie.h"
#include "model/symbols/clsPropertyMovieEmp.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsPropertyText.h"

namespace PropertyFactory {

// One line per property class: Register(SymbolType::..., [] { return std::make_shared<...>(); }).
void RegisterBuiltInKinds() {
    Register(SymbolType::Bitmap, [] { return std::make_shared<clsPropertyBmp>(); });
    Register(SymbolType::Text, [] { return std::make_shared<clsPropertyText>(); });
    Register(SymbolType::Sound, [] { return std::make_shared<clsPropertySound>(); });
    Register(SymbolType::Sprite, [] { return std::make_shared<clsPropertySprite>(); });
    Register(SymbolType::Movie, [] { return std::make_shared<clsPropertyMovie>(); });
    Register(SymbolType::MovieEmpty, [] { return std::make_shared<clsPropertyMovieEmp>(); });
    Register(SymbolType::Button, [] { return std::make_shared<clsPropertyButton>(); });
    Register(SymbolType::Koma, [] { return std::make_shared<clsPropertyKoma>(); });
    // A folder's maker is registered, but Create checks SymbolType::HasPropertyObject first, so
    // that check decides whether a folder gets an object.
    Register(SymbolType::SymbolFolder, [] { return std::make_shared<clsPropertySymbolFolder>(); });
    Register(SymbolType::LinkSymbol, [] { return std::make_shared<clsPropertyLinkSymbol>(); });
}

} // namespace PropertyFactory
