/*
 * Gives every SymbolPropertyDialogs call a fixed answer with no dialog shown: each override
 * returns true and leaves its arguments as they came, so a test fake can derive from it and
 * override only the calls its test checks.
 */
#pragma once
// Symbol dialogs that answer every call as cancelled, changing nothing: test fakes derive from
// it and answer only the calls their test looks at.
#include "ui/main/SymbolPropertyDialogs.h"

class QuietPropertyDialogs : public SymbolPropertyDialogs {
public:
    // The property vector is passed by non-const reference but is not changed.
    bool frmFreeTransformation(clsPropertyVector&) override { return true; }
    bool frmPropertyBmp(const SymbolSelection&) override { return true; }
    bool frmPropertyButton(const SymbolCollection&, const std::shared_ptr<clsFontAdmin>&,
                           const SymbolSelection&) override {
        return true;
    }
    bool frmPropertyEmpMovie(const SymbolSelection&) override { return true; }
    bool frmPropertyKoma(const SymbolCollection&, const SymbolSelection&) override { return true; }
    bool frmPropertyLinkSymbol(const std::shared_ptr<clsSymbolData>&) override { return true; }
    bool frmPropertyMovie(const SymbolSelection&) override { return true; }
    bool frmPropertySound(const SymbolSelection&) override { return true; }
    bool frmPropertySprite(const SymbolCollection&, const std::shared_ptr<clsFontAdmin>&,
                           const SymbolSelection&) override {
        return true;
    }
    bool frmPropertyText(const SymbolCollection&, const SymbolSelection&) override { return true; }
    bool frmPropertyVector(float, std::int32_t, const SymbolCollection&,
                           const SymbolSelection&) override {
        return true;
    }
    // The two trailing reference arguments are never written, so the caller reads back whatever
    // values it put in them before the call.
    bool frmSymbolID(std::int32_t, std::int32_t, std::int32_t, std::int32_t&,
                     std::int32_t&) override {
        return true;
    }
};
