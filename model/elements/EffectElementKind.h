#pragma once

#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/ElementKind.h"

// The common part of the kinds that carry effect settings (text and sprite elements): the
// settings are compared, copied, saved and loaded after the placement. Self is the kind; only
// an element of the same kind takes part in the settings.
template <typename Self>
class EffectElementKind : public ElementKind<Self> {
public:
    // The effect settings themselves, part of the element: the pointer does not keep them
    // beyond the element's life.
    const std::shared_ptr<clsEffectElement>& inEfElement() const { return inEfElement_; }

    using DelegatingElement::Compare;
    // The other element must be of the same kind: another kind raises the type mismatch 13.
    bool Compare(const clsLayerObjElement& ins, bool blCkTp) const override {
        if (!DelegatingElement::Compare(ins, blCkTp))
            return false;
        const auto* other = dynamic_cast<const Self*>(&ins);
        if (!other)
            vb::raise(vb::err::TypeMismatch, QStringLiteral("clsLayerObjElement"));
        return effect_.Compare(*other->inEfElement());
    }

    using DelegatingElement::CopyTo;
    // A target of another kind (or the plain element made for an empty target) receives the
    // placement alone.
    void CopyTo(std::shared_ptr<clsLayerObjElement>& inLObjElement, bool blTPCopy) const override {
        DelegatingElement::CopyTo(inLObjElement, blTPCopy);
        if (auto* target = dynamic_cast<Self*>(inLObjElement.get()))
            effect_.CopyTo(*target->inEfElement());
    }

    // Files written before effects existed end the row after the placement: the settings then
    // keep the values they were created with (their Load reads nothing from an empty cell).
    void Load(clsCSV& inCSV) override {
        DelegatingElement::Load(inCSV);
        effect_.Load(inCSV);
    }

    void Save(clsCSV& inCSV) const override {
        DelegatingElement::Save(inCSV);
        effect_.Save(inCSV);
    }

protected:
    EffectElementKind() = default;
    // A copy's pointer would name the settings of the element it was copied from.
    EffectElementKind(const EffectElementKind&) = delete;
    EffectElementKind& operator=(const EffectElementKind&) = delete;

private:
    // Held in the element, so that making one costs no allocation of its own; the pointer
    // shares no ownership.
    clsEffectElement effect_;
    const std::shared_ptr<clsEffectElement> inEfElement_{std::shared_ptr<void>(), &effect_};
};
