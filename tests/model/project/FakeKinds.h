#pragma once

#include "core/clsCSV.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"

#include <memory>

// A stand-in property object for the vector kind, which lives with vector import: one name cell
// and a morph target, reached through the reference hook.
class FakeVector : public PropertyObject {
public:
    QString TypeText() const override { return SymbolType::TypeTextOf(SymbolType::Vector); }
    QString DisplayName() const override { return name; }
    void CopyTo(PropertyObject& target) const override {
        static_cast<FakeVector&>(target).name = name;
    }
    void Load(clsCSV& inCSV) override {
        name = inCSV.Value();
        inCSV.Right();
    }
    void Save(clsCSV& inCSV) override {
        inCSV.Value(name);
        inCSV.Right();
    }

    QString name;
    std::shared_ptr<clsSymbolData> morph;
};

// Registers FakeVector for vectors and installs the hook that reaches its morph target, for the
// lifetime of the object. Sprites and buttons are the program's own classes.
class FakeKinds {
public:
    FakeKinds()
        : vector_(SymbolType::Vector, [] { return std::make_shared<FakeVector>(); }),
          hooks_(makeHooks()) {}

private:
    static FakeVector* fake(const PropertyObject& p) {
        return dynamic_cast<FakeVector*>(const_cast<PropertyObject*>(&p));
    }
    static SymbolReferences::Hooks makeHooks() {
        SymbolReferences::Hooks h;
        h.morph = [](const PropertyObject& p) { return fake(p) ? fake(p)->morph : nullptr; };
        h.setMorph = [](PropertyObject& p, std::shared_ptr<clsSymbolData> v) {
            if (fake(p))
                fake(p)->morph = std::move(v);
        };
        return h;
    }

    PropertyFactory::ScopedKind vector_;
    SymbolReferences::ScopedHooks hooks_;
};
