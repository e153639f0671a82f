/*
 * Connects the main canvas to the main window. The constructor looks up the canvas's controls by
 * object name and its menu items by control name. It then builds a MainCanvas from those controls,
 * the window's edit state and this object as its services. The other methods answer the canvas's
 * requests by forwarding them to the window, its project, the timeline editor or the panels when
 * they are present. A control not found by name is handed over as null, so the window's children
 * must exist before this object is built.
 */
#include "app/MainCanvasWindow.h"

#include "app/MainTimeline.h"
#include "app/ShellProjectServices.h"
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ShowingModal.h"
#include "ui/dialogs/frmInputXY.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/canvas/MainCanvas.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QScrollBar>

MainCanvasWindow::MainCanvasWindow(frmMain& window) : window_(window) {
    MainCanvas::Controls controls;
    // The lambda deduces the control's type from the field it fills, so each findChild looks for
    // that field's own type; a missing name or a different type leaves the field null.
    const auto child = [&window]<typename T>(T*& control, const char* name) {
        control = window.findChild<T*>(QString::fromLatin1(name));
    };
    child(controls.picCanvas, "picCanvas");
    child(controls.hscCanvas, "hscCanvas");
    child(controls.vscCanvas, "vscCanvas");
    child(controls.cboCanvasScale, "cboCanvasScale");
    child(controls.chkVisibleForwardLayer, "chkVisibleForwardLayer");
    child(controls.chkVisibleBackLayer, "chkVisibleBackLayer");
    child(controls.chkGrid, "chkGrid");
    child(controls.chkGridAdsorp, "chkGridAdsorp");
    child(controls.chkEditTweenLine, "chkEditTweenLine");
    controls.mnuMouseSelect = window.MenuItem(QStringLiteral("mnuMouseSelect"));
    controls.mnuDispAllLine = window.MenuItem(QStringLiteral("mnuDispAllLine"));
    controls.mnuCurFrameDisp = window.MenuItem(QStringLiteral("mnuCurFrameDisp"));
    controls.mnuCanvasBlank = window.MenuItem(QStringLiteral("mnuCanvasBlank"));
    // The canvas is shared, so SharedCanvas can give it to others who may keep it past this
    // object.
    canvas_ = std::make_shared<MainCanvas>(controls, window.Edit(), *this);
}

MainCanvasWindow::~MainCanvasWindow() = default;

const CanvasServices::SymbolCollection& MainCanvasWindow::colSymbol() const {
    return window_.Project().colSymbol();
}

std::shared_ptr<CanvasServices::LayerCollection> MainCanvasWindow::ColEditLayer() const {
    return window_.ColEditLayer();
}

std::shared_ptr<clsLayer> MainCanvasWindow::EditLayer() const {
    return window_.EditLayer();
}

std::int32_t MainCanvasWindow::SWFVersion() const {
    return window_.Project().SWFVersion();
}

float MainCanvasWindow::ProjectFrameRate() const {
    return window_.Project().ProjectFrameRate();
}

std::shared_ptr<clsFontAdmin> MainCanvasWindow::inFontAdmin() const {
    const ShellProjectServices* services = ShellProjectServices::Installed();
    // Null when no project services are installed.
    return services ? services->inFontAdmin() : nullptr;
}

QString MainCanvasWindow::ProjectPath() const {
    return window_.Project().ProjectPath();
}

QString MainCanvasWindow::PreviewFolder() const {
    return mdlMain::PreviewFolder();
}

QString MainCanvasWindow::strEditSwfPath() const {
    return window_.strEditSwfPath;
}

void MainCanvasWindow::strEditSwfPath(const QString& path) {
    window_.strEditSwfPath = path;
}

bool MainCanvasWindow::blLoading() const {
    return window_.blLoading;
}

std::optional<std::int32_t> MainCanvasWindow::BackGroundBarsColor() const {
    const auto& panels = window_.Seams().panels;
    // Missing panels give nullopt, the same answer as panels that report no colour.
    return panels ? panels->BackGroundBarsColor() : std::nullopt;
}

void MainCanvasWindow::AddUndoRedoData(std::int32_t stage, const QString& tag) {
    window_.AddUndoRedoData(stage, tag);
}

void MainCanvasWindow::SetStatusText(const QString& text) {
    window_.SetStatusText(text);
}

void MainCanvasWindow::SelectLayers(std::int32_t row, std::int32_t key, std::int32_t count) {
    // The request is forwarded to the timeline editor unchanged.
    window_.Timeline().Editor().SelectLayers(row, key, count);
}

QScrollBar* MainCanvasWindow::vscDataTbl() const {
    return &window_.Timeline().Editor().vscDataTbl();
}

void MainCanvasWindow::ShowElementPlacement(const clsLayerObjElement& element) {
    if (const auto& panels = window_.Seams().panels)
        panels->ShowElementPlacement(element);
}

std::optional<PointF> MainCanvasWindow::InputXY(PointF point) {
    frmInputXY dialog(&window_);
    dialog.X(point.x);
    dialog.Y(point.y);
    {
        // The guard is kept in its own block, so it ends right after exec and before the result is
        // read.
        const prompt::ShowingModal showing(window_.blShowModal);
        dialog.exec();
    }
    // On OK, the dialog's values are returned even if the user left them unchanged.
    if (dialog.blCancel())
        return std::nullopt;
    return PointF{dialog.X(), dialog.Y()};
}
