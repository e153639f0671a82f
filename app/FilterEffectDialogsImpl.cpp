#include "app/FilterEffectDialogsImpl.h"

#include "app/frmMain.h"
#include "ui/dialogs/frmFilterEdit.h"

namespace {

class WindowFilterTarget : public FilterEditTarget {
public:
    explicit WindowFilterTarget(frmMain& window) : window_(window) {}

    void ShowEditSWFBitmap2() override {
        if (const auto& canvas = window_.Seams().canvas)
            canvas->ShowEditSWFBitmap2();
    }
    void blShowModal(bool value) override { window_.blShowModal = value; }

private:
    frmMain& window_;
};

} // namespace

bool FilterEffectDialogsImpl::frmEfPrmEdit(clsEffectElement&) {
    return true;
}

bool FilterEffectDialogsImpl::frmFilterEdit(clsFilterData& objFilter) {
    WindowFilterTarget target(window_);
    return FilterEdit::Run(objFilter, target, &window_);
}
