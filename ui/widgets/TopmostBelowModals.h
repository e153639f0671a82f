#pragma once

#include <QObject>

class QWidget;

// Keeps a window that stays on top of the others below the program's modal dialogs and boxes:
// while one of them blocks the window, the window stands among the ordinary windows, so the
// dialog opens above it; once none blocks it, it stays on top again. Otherwise a dialog opened
// under the window would be hidden there, its fields out of sight and the window blocked.
// Lives as a child of the window.
class TopmostBelowModals : public QObject {
public:
    explicit TopmostBelowModals(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void stayOnTop(bool on);

    QWidget* window_;
    // True while the window gave up staying on top for a modal dialog.
    bool yielded_ = false;
};
