/*
 * Watches the window's own events. On WindowBlocked, if the window has the stay-on-top hint, it
 * drops the hint and records this in yielded_. On WindowUnblocked, the hint is restored only if it
 * was dropped here, so a window that was never on top is left as it was.
 */
#include "ui/widgets/TopmostBelowModals.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>

TopmostBelowModals::TopmostBelowModals(QWidget* window) : QObject(window), window_(window) {
    window->installEventFilter(this);
}

bool TopmostBelowModals::eventFilter(QObject* watched, QEvent* event) {
    if (watched != window_)
        return false;
    if (event->type() == QEvent::WindowBlocked && !yielded_ &&
        window_->windowFlags().testFlag(Qt::WindowStaysOnTopHint)) {
        yielded_ = true;
        stayOnTop(false);
    } else if (event->type() == QEvent::WindowUnblocked && yielded_) {
        yielded_ = false;
        stayOnTop(true);
    }
    return false;
}

void TopmostBelowModals::stayOnTop(bool on) {
    // Told to the window system in place: changing the widget's flags would hide the window and
    // show it again elsewhere.
    Qt::WindowFlags flags = window_->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, on);
    window_->overrideWindowFlags(flags);
    // The native window may not exist yet. In that case only the widget's own flags change, and
    // they are used when the window is created.
    if (QWindow* handle = window_->windowHandle()) {
        Qt::WindowFlags shown = handle->flags();
        shown.setFlag(Qt::WindowStaysOnTopHint, on);
        handle->setFlags(shown);
    }
}
