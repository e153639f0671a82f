/*
 * Connects the main window to the filter and effect dialogs. Each call builds a short-lived target
 * on the stack and runs the dialog modally, with the window as its owner. The target answers the
 * dialog's questions from the window's project, edit state and canvas, and sets the window's modal
 * flag on request. Targets hold only a reference to the window, so they must not outlive the call
 * that made them.
 */
#include "app/FilterEffectDialogsImpl.h"

#include "app/ShellProjectServices.h"
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmEfPrmEdit.h"
#include "ui/dialogs/frmFilterEdit.h"

namespace {

class WindowFilterTarget : public FilterEditTarget {
public:
    explicit WindowFilterTarget(frmMain& window) : window_(window) {}

    void ShowEditSWFBitmap2() override {
        // With no canvas present, the redraw request is dropped without effect.
        if (const auto& canvas = window_.Seams().canvas)
            canvas->ShowEditSWFBitmap2();
    }
    void blShowModal(bool value) override { window_.blShowModal = value; }

private:
    frmMain& window_;
};

class WindowEffectTarget : public EfPrmEditTarget {
public:
    explicit WindowEffectTarget(frmMain& window) : window_(window) {}

    std::shared_ptr<clsLayer> EditLayer() const override { return window_.EditLayer(); }
    const SymbolCollection& colSymbol() const override { return window_.Project().colSymbol(); }
    std::shared_ptr<clsFontAdmin> inFontAdmin() const override {
        const ShellProjectServices* services = ShellProjectServices::Installed();
        // A null font admin is returned when no project services are installed.
        return services ? services->inFontAdmin() : nullptr;
    }
    std::int32_t CanvasWidth() const override { return canvasSize().width(); }
    std::int32_t CanvasHeight() const override { return canvasSize().height(); }
    float ProjectFrameRate() const override { return window_.Project().ProjectFrameRate(); }
    std::int32_t BackgroundColor() const override {
        const auto& canvas = window_.Seams().canvas;
        // Without a canvas, a fixed value is returned as the background colour.
        return canvas ? canvas->BackgroundColor() : 0xFFFFFF;
    }
    QString PreviewFolder() const override { return mdlMain::PreviewFolder(); }
    void ShowPreView(const QString& path, std::int32_t width, std::int32_t height,
                     QWidget* owner) override {
        ShellWindows::PlayModalPreView(owner, path, QSize(width, height));
    }
    void blShowModal(bool value) override { window_.blShowModal = value; }

private:
    // The edited timeline's size: the movie's, or the edited sprite's.
    QSize canvasSize() const {
        clsProject& project = window_.Project();
        // A positive nEditSprite is taken as a 1-based symbol index, and anything else means the
        // main movie. For example, 0 gives the main size, while 3 with five symbols gives symbol
        // 3's size, but only if its property data is a sprite's.
        const std::int32_t sprite = window_.Edit()->nEditSprite;
        if (sprite > 0 && sprite <= project.colSymbol().Count())
            if (const auto* property = dynamic_cast<const clsPropertySprite*>(
                    project.colSymbol().Item(sprite)->PropertyData().get()))
                return QSize(property->Width(), property->height());
        // Reached for an out-of-range index or a symbol that is not a sprite.
        return QSize(project.MainWidth(), project.MainHeight());
    }

    frmMain& window_;
};

} // namespace

bool FilterEffectDialogsImpl::frmEfPrmEdit(clsEffectElement& inObjText) {
    // The target is a stack local, so it lives exactly as long as the dialog's run.
    WindowEffectTarget target(window_);
    return EfPrmEdit::Run(inObjText, target, &window_);
}

bool FilterEffectDialogsImpl::frmFilterEdit(clsFilterData& objFilter) {
    WindowFilterTarget target(window_);
    return FilterEdit::Run(objFilter, target, &window_);
}
