#pragma once

#include "core/vb/List.h"

#include <cstdint>
#include <memory>

class clsFontAdmin;
class clsPropertyVector;
class clsSymbolData;

// The symbols a property dialog edits: one (SymbolData, its ID editable) or several of one type
// (colEditSymbol: differing values shown empty and left unchanged, the ID box disabled).
struct SymbolSelection {
    std::shared_ptr<clsSymbolData> SymbolData;
    vb::List<std::shared_ptr<clsSymbolData>> colEditSymbol;
};

// The modal symbol property dialogs. Each call sets the dialog's inputs, shows it modally and
// returns its blCancel: true after Cancel or the close box (nothing written), false after OK
// (the edited values written into the symbols). The dialogs install themselves into the main
// window's seams.
class SymbolPropertyDialogs {
public:
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;

    virtual ~SymbolPropertyDialogs() = default;

    // "自由変形": on OK the four corner points are written back into inPropertyVector.
    virtual bool frmFreeTransformation(clsPropertyVector& inPropertyVector) = 0;
    // Whether the free transformation dialog is offered: the element panel disables its button
    // otherwise.
    virtual bool HasFreeTransformation() const { return true; }
    // Whether the property dialog of a symbol type is offered: the symbol list's properties
    // command is disabled for the others.
    virtual bool HasPropertyDialog(std::int32_t eType) const {
        (void)eType;
        return true;
    }
    virtual bool frmPropertyBmp(const SymbolSelection& symbols) = 0;
    virtual bool frmPropertyButton(const SymbolCollection& colSymbol,
                                   const std::shared_ptr<clsFontAdmin>& FontAdmin,
                                   const SymbolSelection& symbols) = 0;
    virtual bool frmPropertyEmpMovie(const SymbolSelection& symbols) = 0;
    virtual bool frmPropertyKoma(const SymbolCollection& colSymbol,
                                 const SymbolSelection& symbols) = 0;
    // One link symbol only.
    virtual bool frmPropertyLinkSymbol(const std::shared_ptr<clsSymbolData>& SymbolData) = 0;
    virtual bool frmPropertyMovie(const SymbolSelection& symbols) = 0;
    virtual bool frmPropertySound(const SymbolSelection& symbols) = 0;
    virtual bool frmPropertySprite(const SymbolCollection& colSymbol,
                                   const std::shared_ptr<clsFontAdmin>& FontAdmin,
                                   const SymbolSelection& symbols) = 0;
    virtual bool frmPropertyText(const SymbolCollection& colSymbol,
                                 const SymbolSelection& symbols) = 0;
    // MorphFPS: the morph preview's frame rate; Index: the edited symbol's position (-1 for
    // several), left out of the morph targets.
    virtual bool frmPropertyVector(float MorphFPS, std::int32_t Index,
                                   const SymbolCollection& colSymbol,
                                   const SymbolSelection& symbols) = 0;
    // "ID編集": IDMode 0 numbers in order from IDNum, 1 adds IDNum to every ID.
    virtual bool frmSymbolID(std::int32_t MinID, std::int32_t MaxID, std::int32_t IDCount,
                             std::int32_t& IDMode, std::int32_t& IDNum) = 0;
};
