#include "app/QuilloApplication.h"

#include "app/frmMain.h"
#include "core/HandlerFailure.h"

#include <QAbstractNativeEventFilter>
#include <QPointer>
#include <QWidget>

#include <xcb/xcb.h>

namespace {

// A top-level window of the program whose X window was destroyed by another program (not by Qt,
// which forgets a window's id before it destroys it): the window is closed as the user closes it,
// so that its command makes a new one; the main window ends the program (frmMain::WindowLost).
class DestroyedWindows : public QAbstractNativeEventFilter {
public:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t")
            return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY)
            return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->internalWinId() != WId(destroyed->window))
                continue;
            // After the event: a window is not closed inside the platform's event delivery.
            QMetaObject::invokeMethod(
                window,
                [window = QPointer<QWidget>(window)] {
                    if (!window)
                        return;
                    if (auto* main = qobject_cast<frmMain*>(window.data()))
                        main->WindowLost();
                    else
                        window->close();
                },
                Qt::QueuedConnection);
            break;
        }
        return false;
    }
};

} // namespace

QuilloApplication::QuilloApplication(int& argc, char** argv) : QApplication(argc, argv) {
    static DestroyedWindows destroyedWindows;
    installNativeEventFilter(&destroyedWindows);
}

bool QuilloApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        // A close whose handler failed is refused, as a cancelled one: the window stays open
        // with the work.
        if (event->type() == QEvent::Close)
            event->ignore();
        HandlerFailure::ReportCurrent();
    }
    return false;
}
