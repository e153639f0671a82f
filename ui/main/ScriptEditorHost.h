#pragma once

#include <QString>

#include <cstdint>

class QWidget;

// What the script editor uses of the main window; the main window implements it.
class ScriptEditorHost {
public:
    virtual ~ScriptEditorHost() = default;

    // The main window: the floating editor's owner.
    virtual QWidget* MainWindow() = 0;
    // The dock area below the canvas, and its frame's caption and visibility.
    virtual QWidget* picFraScriptEditor() = 0;
    virtual QString fraScriptEditorCaption() const = 0;
    virtual void fraScriptEditorCaption(const QString& caption) = 0;
    virtual void fraScriptEditorVisible(bool visible) = 0;
    // Lays the main window out again (the docked editor gets its size from it).
    virtual void MovefraCanvasSize() = 0;
    // The main window's short-cut keys, for the keys a floating editor does not use.
    virtual void Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) = 0;
    // The tick of the Edit menu's item mnuScriptEditor.
    virtual void mnuScriptEditorChecked(bool checked) = 0;
    // A modal box or dialog of the main window is open.
    virtual bool blShowModal() const = 0;
    // The placement of a floating window under its section of the settings.
    virtual void RestorePlacement(QWidget* window, const QString& section) = 0;
    virtual void SavePlacement(const QWidget* window, const QString& section) = 0;
    // The search beyond the edited script: selects the next (previous) free-mode script of the
    // edited timeline, or of the whole project, holding `text` (compMethod 0 exact, 1 any
    // letter case), so that its panel hands it to the editor. False when none holds it.
    virtual bool SeekScriptText(const QString&, bool, std::int32_t) { return false; }
    virtual bool SeekScriptTextRev(const QString&, bool, std::int32_t) { return false; }
    // Puts the preview window above all other windows when it is loaded.
    virtual void PreviewWindowToTop() {}
};
