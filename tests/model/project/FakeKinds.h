#pragma once

#include "core/clsCSV.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/timeline/clsUndoRedo.h"

#include <map>
#include <memory>

// A stand-in property object for the sprite, vector and button kinds: one name cell, a layer
// collection, an own history and links, reached through the reference hooks.
class FakeKind : public PropertyObject {
public:
    explicit FakeKind(std::int32_t type) : type_(type) {}

    QString TypeText() const override { return SymbolType::TypeTextOf(type_); }
    QString DisplayName() const override { return name; }
    void CopyTo(PropertyObject& target) const override {
        static_cast<FakeKind&>(target).name = name;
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
    std::shared_ptr<SymbolReferences::LayerCollection> layers =
        std::make_shared<SymbolReferences::LayerCollection>();
    std::shared_ptr<clsUndoRedo> history;
    std::map<SymbolReferences::Link, std::shared_ptr<clsSymbolData>> links;

private:
    std::int32_t type_;
};

// Registers FakeKind for sprites, vectors and buttons and installs hooks that reach it, for the
// lifetime of the object.
class FakeKinds {
public:
    FakeKinds()
        : sprite_(SymbolType::Sprite,
                  [] { return std::make_shared<FakeKind>(SymbolType::Sprite); }),
          vector_(SymbolType::Vector,
                  [] { return std::make_shared<FakeKind>(SymbolType::Vector); }),
          button_(SymbolType::Button,
                  [] { return std::make_shared<FakeKind>(SymbolType::Button); }),
          hooks_(makeHooks()) {}

private:
    static FakeKind* fake(const PropertyObject& p) {
        return dynamic_cast<FakeKind*>(const_cast<PropertyObject*>(&p));
    }
    static SymbolReferences::Hooks makeHooks() {
        using SymbolReferences::Link;
        SymbolReferences::Hooks h;
        h.layers = [](const PropertyObject& p) { return fake(p) ? fake(p)->layers : nullptr; };
        h.setLayers = [](PropertyObject& p, std::shared_ptr<SymbolReferences::LayerCollection> v) {
            if (fake(p))
                fake(p)->layers = std::move(v);
        };
        h.history = [](const PropertyObject& p) { return fake(p) ? fake(p)->history : nullptr; };
        h.setHistory = [](PropertyObject& p, std::shared_ptr<clsUndoRedo> v) {
            if (fake(p))
                fake(p)->history = std::move(v);
        };
        h.linked = [](const PropertyObject& p, Link link) -> std::shared_ptr<clsSymbolData> {
            if (!fake(p))
                return nullptr;
            const auto it = fake(p)->links.find(link);
            return it == fake(p)->links.end() ? nullptr : it->second;
        };
        h.setLinked = [](PropertyObject& p, Link link, std::shared_ptr<clsSymbolData> v) {
            if (fake(p))
                fake(p)->links[link] = std::move(v);
        };
        return h;
    }

    PropertyFactory::ScopedKind sprite_;
    PropertyFactory::ScopedKind vector_;
    PropertyFactory::ScopedKind button_;
    SymbolReferences::ScopedHooks hooks_;
};
