/*
 * Keeps a map from type code to maker, filled with the built-in classes on first access. Create
 * answers only codes that SymbolType says have a property object, Register adds or erases, and
 * ScopedKind saves a code's maker and puts it back when destroyed.
 */
#include "model/symbols/PropertyFactory.h"

#include "model/symbols/SymbolType.h"

#include <map>

namespace PropertyFactory {
namespace {

// The registrations, with the program's own classes registered on first use.
std::map<std::int32_t, Maker>& makers() {
    static std::map<std::int32_t, Maker> registered;
    static bool builtInDone = false;
    if (!builtInDone) {
        builtInDone = true; // before the call: it registers through here
        RegisterBuiltInKinds();
    }
    return registered;
}

const Maker* find(std::int32_t eType) {
    const auto& all = makers();
    const auto it = all.find(eType);
    return it == all.end() ? nullptr : &it->second;
}

} // namespace

std::shared_ptr<PropertyObject> Create(std::int32_t eType) {
    if (!SymbolType::HasPropertyObject(eType))
        return nullptr;
    const Maker* maker = find(eType);
    return maker && *maker ? (*maker)() : nullptr;
}

void Register(std::int32_t eType, Maker maker) {
    auto& all = makers();
    if (maker)
        all[eType] = std::move(maker);
    else
        all.erase(eType);
}

ScopedKind::ScopedKind(std::int32_t eType, Maker maker) : eType_(eType) {
    // With no earlier maker previous_ stays empty, so the destructor's Register erases the code
    // instead of storing an empty maker.
    if (const Maker* previous = find(eType))
        previous_ = *previous;
    Register(eType, std::move(maker));
}

ScopedKind::~ScopedKind() {
    Register(eType_, std::move(previous_));
}

} // namespace PropertyFactory
