#pragma once

#include "ui/main/FilterEffectDialogs.h"

class frmMain;

// The filter and effect dialogs as the main window offers them to the element panel: the
// preview redraw is the canvas's fast redraw, and the window counts as showing a modal dialog
// while one is open.
class FilterEffectDialogsImpl : public FilterEffectDialogs {
public:
    explicit FilterEffectDialogsImpl(frmMain& window) : window_(window) {}

    bool frmEfPrmEdit(clsEffectElement& inObjText) override;
    bool frmFilterEdit(clsFilterData& objFilter) override;

private:
    frmMain& window_;
};
