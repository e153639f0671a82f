#pragma once

#include "model/symbols/PropertyObject.h"

#include <cstdint>
#include <functional>
#include <memory>

// Creates the property object of a symbol type code. Each property class is registered for its
// code in RegisterBuiltInKinds (PropertyKinds.cpp), which runs before the first creation.
namespace PropertyFactory {

using Maker = std::function<std::shared_ptr<PropertyObject>()>;

// A new property object for the code, with the class's initial values; nullptr for a code whose
// kind has no property object, or whose class is not registered.
std::shared_ptr<PropertyObject> Create(std::int32_t eType);

// Makes `maker` create the objects of `eType` (replacing any earlier maker); an empty maker
// removes the registration.
void Register(std::int32_t eType, Maker maker);

// Registers every property class of the program.
void RegisterBuiltInKinds();

// A registration for the lifetime of the object; the previous one comes back afterwards.
class ScopedKind {
public:
    ScopedKind(std::int32_t eType, Maker maker);
    ~ScopedKind();
    ScopedKind(const ScopedKind&) = delete;
    ScopedKind& operator=(const ScopedKind&) = delete;

private:
    std::int32_t eType_;
    Maker previous_;
};

} // namespace PropertyFactory
