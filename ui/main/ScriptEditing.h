#pragma once

#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class QWidget;
class clsLayer;
class clsScriptData;

// The form whose script receives the editor's text when the user commits it.
class ScriptTarget {
public:
    virtual ~ScriptTarget() = default;
    virtual void Script(const QString& text) = 0;
};

// The simple script dialog "スクリプト簡易編集". Modal: SetLabelTbl, inScript, then ShowModal,
// which returns blCancel. Embedded (the form never shown): the host moves picFraSimpleScript into
// its own window; every change is written into inScript at once and raises ModeChange after a
// mode change and ScriptChange after every change.
class SimpleScriptEditor {
public:
    virtual ~SimpleScriptEditor() = default;

    // The non-empty label names of the frame-label layers' key frames, in collection order.
    virtual void SetLabelTbl(const vb::List<std::shared_ptr<clsLayer>>& layers) = 0;
    // Edited in place; selecting its mode raises both events.
    virtual void inScript(const std::shared_ptr<clsScriptData>& script) = 0;
    virtual std::shared_ptr<clsScriptData> inScript() const = 0;
    virtual bool ShowModal() = 0;
    virtual QWidget* picFraSimpleScript() = 0;
    // The list index of cboFScriptMode.
    virtual std::int32_t ModeIndex() const = 0;
    std::function<void(std::int32_t)> ModeChange;
    std::function<void(const QString&)> ScriptChange;
};

// What the main window uses of the script editing: the one ActionScript editor (loaded on first
// use, docked into the main window or floating), the keyword editor, the completion list and the
// simple script dialog. It installs itself into the main window's seams.
class ScriptEditing {
public:
    virtual ~ScriptEditing() = default;

    // frmScriptEditor: loaded (opening it ticks mnuScriptEditor, closing it clears the tick),
    // shown and unloaded.
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    virtual void Unload() = 0;
    // 0 frame, 1 button, 2 clip action; any other value (the main window uses 3) leaves no
    // script attached: locked, grey, nothing committed.
    virtual void ScriptType(std::int32_t value) = 0;
    // The form that receives the committed text; none for no panel.
    virtual void frmFrame(ScriptTarget* target) = 0;
    // ScriptType = kind, the text as the current and the last committed one, coloured.
    virtual void SetScriptText(std::int32_t kind, const QString& text) = 0;
    virtual std::int32_t EditorBackColor() const = 0;
    virtual void EditorBackColor(std::int32_t value) = 0;
    virtual std::int32_t EditorForeColor() const = 0;
    virtual void ReflashRTF(const QString& fontName, float fontSize) = 0;
    virtual void ChangeColor() = 0;
    // The text box rtxtScript: its font name, and the focus.
    virtual QString rtxtScriptFontName() const = 0;
    virtual void rtxtScriptSetFocus() = 0;
    // Docks into or undocks from the main window's picFraScriptEditor.
    virtual void cmdDocking_Click() = 0;
    // Docked: the place the main window gives it (its Top stays 240 twips inside the box).
    virtual void DockedSize(std::int32_t width, std::int32_t height) = 0;
    // Height of its command strip picCmdBack, twips.
    virtual std::int32_t picCmdBackHeight() const = 0;

    // frmKeywordEdit, modal.
    virtual void ShowKeywordEdit() = 0;
    // frmInputCandidate, unloaded at close when loaded.
    virtual void UnloadInputCandidate() = 0;
    // A new frmScriptSimpleEditor.
    virtual std::unique_ptr<SimpleScriptEditor> NewSimpleScriptEditor() = 0;

    // blScriptEditorRefocus: the main window's next activation gives the focus back to
    // rtxtScript (the docked editor lost it right after its completion list).
    virtual bool blScriptEditorRefocus() const { return false; }
    virtual void blScriptEditorRefocus(bool) {}
    // The editor's own window while it is loaded and floats; none otherwise.
    virtual QWidget* FloatingWindow() const { return nullptr; }
};
