#pragma once

class clsEffectElement;
class clsFilterData;

// The modal filter and effect dialogs; each edits its object in place and returns blCancel. The
// dialogs install themselves into the main window's seams.
class FilterEffectDialogs {
public:
    virtual ~FilterEffectDialogs() = default;

    // "エフェクト編集": true after Cancel and after the close box (the settings restored from the
    // dialog's copy either way); false after OK.
    virtual bool frmEfPrmEdit(clsEffectElement& inObjText) = 0;
    // "フィルタ": true after Cancel or the close box (restored) and after OK without a change;
    // false after OK with changes.
    virtual bool frmFilterEdit(clsFilterData& objFilter) = 0;
    // Whether the effect dialog is offered: the element panel disables its button otherwise.
    virtual bool HasEffectEditor() const { return true; }
};
