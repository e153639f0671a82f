/*
 * Answers the script editor's requests from the main window. Calls about panes, captions, key
 * handling, text search and window placement are forwarded. When the window gives no layout, the
 * pane getters return null or empty values and the setters do nothing. NewMainScriptEditor puts
 * the host and the editor into one shared allocation. It returns a pointer to the editor that
 * keeps the host alive as long as any holder of that pointer.
 */
#include "app/MainScriptEditorHost.h"

#include "app/frmMain.h"
#include "app/frmMainLayout.h"
#include "script/ScriptEditor.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/WindowPlacementOf.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"

QWidget* MainScriptEditorHost::MainWindow() {
    return &window_;
}

QWidget* MainScriptEditorHost::picFraScriptEditor() {
    const frmMain::Layout* layout = window_.PaneLayout();
    return layout ? layout->picFraScriptEditor.data() : nullptr;
}

QString MainScriptEditorHost::fraScriptEditorCaption() const {
    const frmMain::Layout* layout = window_.PaneLayout();
    return layout && layout->fraScriptEditor ? layout->fraScriptEditor->Caption() : QString();
}

void MainScriptEditorHost::fraScriptEditorCaption(const QString& caption) {
    if (const frmMain::Layout* layout = window_.PaneLayout(); layout && layout->fraScriptEditor)
        layout->fraScriptEditor->Caption(caption);
}

void MainScriptEditorHost::fraScriptEditorVisible(bool visible) {
    if (const frmMain::Layout* layout = window_.PaneLayout(); layout && layout->fraScriptEditor)
        layout->fraScriptEditor->Visible(visible);
}

void MainScriptEditorHost::MovefraCanvasSize() {
    window_.MovefraCanvasSize();
}

void MainScriptEditorHost::Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) {
    window_.Form_KeyDown(KeyCode, Shift);
}

void MainScriptEditorHost::mnuScriptEditorChecked(bool checked) {
    if (QAction* item = window_.MenuItem(QStringLiteral("mnuScriptEditor"))) {
        // The action is made checkable first so that setChecked has an effect even on an action
        // that was not checkable.
        item->setCheckable(true);
        item->setChecked(checked);
    }
}

bool MainScriptEditorHost::blShowModal() const {
    return window_.blShowModal;
}

void MainScriptEditorHost::RestorePlacement(QWidget* window, const QString& section) {
    WindowPlacementOf::Restore(window, section);
}

void MainScriptEditorHost::SavePlacement(const QWidget* window, const QString& section) {
    WindowPlacementOf::Save(window, section);
}

bool MainScriptEditorHost::SeekScriptText(const QString& text, bool whole,
                                          std::int32_t compMethod) {
    return window_.SeekScriptText(text, whole, compMethod);
}

bool MainScriptEditorHost::SeekScriptTextRev(const QString& text, bool whole,
                                             std::int32_t compMethod) {
    return window_.SeekScriptTextRev(text, whole, compMethod);
}

void MainScriptEditorHost::PreviewWindowToTop() {
    if (frmPreView* preview = ShellWindows::LoadedPreView()) {
        // Changing window flags hides a visible Qt window, so it is shown and raised again. This
        // happens only if it was visible before, which leaves a hidden preview hidden.
        preview->setWindowFlag(Qt::WindowStaysOnTopHint, true);
        if (preview->isVisible()) {
            preview->show();
            preview->raise();
        }
    }
}

namespace {

struct MainScriptEditor {
    explicit MainScriptEditor(frmMain& window) : host(window) {}
    MainScriptEditorHost host;
    // host is declared before editor, so it is constructed first and destroyed last, and the
    // editor never sees a dead host.
    ScriptEditor editor{host};
};

} // namespace

std::shared_ptr<ScriptEditing> NewMainScriptEditor(frmMain& window) {
    auto owned = std::make_shared<MainScriptEditor>(window);
    // The aliasing constructor shares ownership of the whole bundle while pointing at its editor.
    return std::shared_ptr<ScriptEditing>(owned, &owned->editor);
}
