#include "model/symbols/PropertyFactory.h"

namespace PropertyFactory {

// One line per property class: Register(SymbolType::..., [] { return std::make_shared<...>(); }).
void RegisterBuiltInKinds() {}

} // namespace PropertyFactory
