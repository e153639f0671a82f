#pragma once

#include "model/project/clsProject.h"

#include <QMainWindow>
#include <QString>

// The main window: owns the open project for the whole run.
class frmMain : public QMainWindow {
    Q_OBJECT
public:
    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    clsProject& Project() { return project_; }

    // A modal dialog is open: a path handed over by a second start is dropped.
    bool blShowModal = false;
    // The path this instance was started with; opened at the first activation.
    QString strCommandLine;
    // The load failed: the close asks nothing and writes no settings.
    bool blLoadFailed = false;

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

    clsProject project_;
};
