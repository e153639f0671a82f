#pragma once

#include "ui/main/ScriptEditorHost.h"

class frmMain;

// The main window as the script editor sees it: the dock area below the canvas, the layout,
// the short-cut keys and the tick of the Edit menu's item.
class MainScriptEditorHost : public ScriptEditorHost {
public:
    explicit MainScriptEditorHost(frmMain& window) : window_(window) {}

    QWidget* MainWindow() override;
    QWidget* picFraScriptEditor() override;
    QString fraScriptEditorCaption() const override;
    void fraScriptEditorCaption(const QString& caption) override;
    void fraScriptEditorVisible(bool visible) override;
    void MovefraCanvasSize() override;
    void Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift) override;
    void mnuScriptEditorChecked(bool checked) override;
    bool blShowModal() const override;
    void RestorePlacement(QWidget* window, const QString& section) override;
    void SavePlacement(const QWidget* window, const QString& section) override;
    bool SeekScriptText(const QString& text, bool whole, std::int32_t compMethod) override;
    bool SeekScriptTextRev(const QString& text, bool whole, std::int32_t compMethod) override;
    void PreviewWindowToTop() override;

private:
    frmMain& window_;
};

#include <memory>

class ScriptEditing;

// The script editor the main window installs at start-up, with its host.
std::shared_ptr<ScriptEditing> NewMainScriptEditor(frmMain& window);
