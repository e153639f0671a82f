#pragma once

#include "model/project/clsProject.h"
#include "ui/main/EditState.h"

#include <QList>
#include <QMainWindow>
#include <QRect>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// Where a stored window rectangle is shown: the rectangle itself when it has a size and meets one
// of the screens' available areas; one without a size takes `fallbackSize`, one off every screen
// moves to the first screen's top left corner. Stored values never keep the window out of sight.
QRect PlaceOnScreens(const QRect& stored, const QList<QRect>& screens, const QSize& fallbackSize);

// The main window: owns the open project for the whole run.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    clsProject& Project() { return project_; }
    // The editing state, one copy shared with the panels.
    const std::shared_ptr<EditState>& Edit() const { return edit_; }

    // A modal dialog is open: a path handed over by a second start is dropped.
    bool blShowModal = false;
    // The path this instance was started with; opened at the first activation.
    QString strCommandLine;
    // The load failed: the close asks nothing and writes no settings.
    bool blLoadFailed = false;

    // The ordered load step: restores the settings and the window placement, each logged step
    // appending its label to the log. A failure shows the log ending in the failing label and
    // "エラー", marks the load failed and closes the window.
    void Load();
    // Called with each logged step's label before the step runs (tests inject failures here).
    std::function<void(const QString&)> onLoadStep;
    // Set during the load step.
    bool blLoading = false;
    // The placement is restored; resizing lays the panes out only from then on.
    bool blLayoutReady = false;
    // Short-cut keys are registered on activation.
    bool blHotKeyEnable = false;

    // Settings read at load.
    bool blUndoRedoSprite = false; // one undo history per sprite, else one for all timelines
    std::int32_t nGridWidth = 10;  // canvas pixels
    bool blMouseSelect = true;
    bool blSameKeyFrameSelect = false;
    std::int32_t nCanvasBlank = 0; // pixels around the stage

    // The last preview movie and page and the edit-view movie written (native paths; "" when
    // none): deleted at close.
    QString strPreviewSwfPath;
    QString strPreviewHtmlPath;
    QString strEditSwfPath;

    // The main window's part of the settings file.
    void LoadSettings();
    void SaveSettings();

    // The running instance's end of the hand-over: opens the path, without one pair of
    // surrounding double quotes, unless a modal dialog is open.
    void LinkExecute(const QString& text);
    // The focused control commits its pending edit.
    void FocusActiveForm();

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void ShowMainCaption();
    void loadSteps();
    // Runs one logged step: its label before, "完了" and a line break after.
    void logged(const QString& label, const std::function<void()>& step);
    void restorePlacement();
    // The close step's temporary files; a file that cannot be deleted is left.
    void deleteTemporaryFiles();

    QString loadLog_;
    // The load step ran to its end: only then are the settings written back at close.
    bool loaded_ = false;

    clsProject project_;
    std::shared_ptr<EditState> edit_ = std::make_shared<EditState>();
};
