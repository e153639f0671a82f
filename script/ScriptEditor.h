#pragma once

#include "ui/main/ScriptEditing.h"

#include <QPointer>

class ScriptEditorHost;
class frmScriptEditor;

// The script editing the main window installs: the editor window, loaded on first use (any
// member but IsLoaded and the unloads loads it, as a form's default instance does) and deleted
// when it is unloaded.
class ScriptEditor : public ScriptEditing {
public:
    // Reads blScriptEditorDocking from the settings.
    explicit ScriptEditor(ScriptEditorHost& host);
    ~ScriptEditor() override;

    // The loaded window, or none.
    frmScriptEditor* Form() const;
    // The window, loaded when it is not.
    frmScriptEditor& Loaded();

    bool IsLoaded() const override;
    void Show() override;
    void Unload() override;
    void ScriptType(std::int32_t value) override;
    void frmFrame(ScriptTarget* target) override;
    void SetScriptText(std::int32_t kind, const QString& text) override;
    std::int32_t EditorBackColor() const override;
    void EditorBackColor(std::int32_t value) override;
    std::int32_t EditorForeColor() const override;
    void ReflashRTF(const QString& fontName, float fontSize) override;
    void ChangeColor() override;
    QString rtxtScriptFontName() const override;
    void rtxtScriptSetFocus() override;
    void cmdDocking_Click() override;
    void DockedSize(std::int32_t width, std::int32_t height) override;
    std::int32_t picCmdBackHeight() const override;
    void ShowKeywordEdit() override;
    void UnloadInputCandidate() override;
    std::unique_ptr<SimpleScriptEditor> NewSimpleScriptEditor() override;
    bool blScriptEditorRefocus() const override { return blScriptEditorRefocus_; }
    void blScriptEditorRefocus(bool value) override { blScriptEditorRefocus_ = value; }
    QWidget* FloatingWindow() const override;

private:
    ScriptEditorHost& host_;
    QPointer<frmScriptEditor> form_;
    bool blScriptEditorDocking_ = false;
    bool blScriptEditorRefocus_ = false;
};
