/*
 * Keeps the script editor window behind the main window's script editing interface, building it on
 * first need and removing it on unload. Loaded is the one place a window is made: it routes the
 * window's close request to Unload and runs Form_Load, and most members go through it, so a call
 * on an unloaded editor brings a window up. The docking flag, read once from settings, and the
 * refocus flag are kept here and handed to each new window.
 */
#include "script/ScriptEditor.h"

#include "model/settings/mdlMainSettings.h"
#include "script/frmKeywordEdit.h"
#include "script/frmScriptEditor.h"
#include "script/frmScriptSimpleEditor.h"
#include "ui/main/ScriptEditorHost.h"

ScriptEditor::ScriptEditor(ScriptEditorHost& host)
    : host_(host), blScriptEditorDocking_(mdlMain::GetScriptEditorDocking()) {}

ScriptEditor::~ScriptEditor() {
    delete form_.data();
}

frmScriptEditor* ScriptEditor::Form() const {
    return form_.data();
}

frmScriptEditor& ScriptEditor::Loaded() {
    if (!form_) {
        form_ = new frmScriptEditor(host_, blScriptEditorDocking_, blScriptEditorRefocus_);
        // The form is the connection's context, so the handler goes away with the form and never
        // runs against a deleted window; Unload is thus reached from the form's own close request.
        QObject::connect(form_, &frmScriptEditor::CloseRequested, form_, [this] { Unload(); });
        form_->Form_Load();
    }
    return *form_;
}

bool ScriptEditor::IsLoaded() const {
    return !form_.isNull();
}

void ScriptEditor::Show() {
    frmScriptEditor& form = Loaded();
    form.show();
    if (!form.Docked())
        form.raise();
}

void ScriptEditor::Unload() {
    if (!form_)
        return;
    form_->Form_QueryUnload();
    blScriptEditorRefocus_ = false;
    frmScriptEditor* form = form_;
    // form_ is cleared before hiding so anything reached from here on finds no loaded window;
    // deleteLater defers the delete to the event loop because this can run inside the window's own
    // CloseRequested emission.
    form_ = nullptr;
    form->hide();
    form->deleteLater();
}

void ScriptEditor::ScriptType(std::int32_t value) {
    Loaded().ScriptType(value);
}

void ScriptEditor::frmFrame(ScriptTarget* target) {
    Loaded().frmFrame(target);
}

void ScriptEditor::SetScriptText(std::int32_t kind, const QString& text) {
    Loaded().SetScriptText(kind, text);
}

std::int32_t ScriptEditor::EditorBackColor() const {
    // The const getters load the window as well, hence the cast.
    return const_cast<ScriptEditor*>(this)->Loaded().EditorBackColor();
}

void ScriptEditor::EditorBackColor(std::int32_t value) {
    Loaded().EditorBackColor(value);
}

std::int32_t ScriptEditor::EditorForeColor() const {
    return const_cast<ScriptEditor*>(this)->Loaded().EditorForeColor();
}

void ScriptEditor::ReflashRTF(const QString& fontName, float fontSize) {
    Loaded().ReflashRTF(fontName, fontSize);
}

void ScriptEditor::ChangeColor() {
    Loaded().ChangeColor();
}

QString ScriptEditor::rtxtScriptFontName() const {
    return const_cast<ScriptEditor*>(this)->Loaded().FontName();
}

void ScriptEditor::rtxtScriptSetFocus() {
    Loaded().rtxtScript()->setFocus(Qt::OtherFocusReason);
}

void ScriptEditor::cmdDocking_Click() {
    Loaded().cmdDocking_Click();
}

void ScriptEditor::DockedSize(std::int32_t width, std::int32_t height) {
    Loaded().DockedSize(width, height);
}

std::int32_t ScriptEditor::picCmdBackHeight() const {
    return const_cast<ScriptEditor*>(this)->Loaded().picCmdBackHeight();
}

void ScriptEditor::ShowKeywordEdit() {
    frmKeywordEdit dialog(host_.MainWindow());
    // Refresh runs only after the dialog has written its files; a closed editor is not loaded for
    // it.
    dialog.Refresh = [this] {
        // An open editor takes up the new lists and colours; its font stays.
        if (form_) {
            form_->ReflashKeyword();
            form_->ReflashRTF(QString(), 10);
        }
    };
    dialog.exec();
}

void ScriptEditor::UnloadInputCandidate() {
    // Drops the list without loading a window for it.
    if (form_)
        form_->UnloadInputCandidate();
}

std::unique_ptr<SimpleScriptEditor> ScriptEditor::NewSimpleScriptEditor() {
    return std::make_unique<frmScriptSimpleEditor>(host_.MainWindow());
}

QWidget* ScriptEditor::FloatingWindow() const {
    return form_ && !form_->Docked() ? form_.data() : nullptr;
}
