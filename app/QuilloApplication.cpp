#include "app/QuilloApplication.h"

#include "core/HandlerFailure.h"

QuilloApplication::QuilloApplication(int& argc, char** argv) : QApplication(argc, argv) {}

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
