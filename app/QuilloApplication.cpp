#include "app/QuilloApplication.h"

#include "core/HandlerFailure.h"

QuilloApplication::QuilloApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool QuilloApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        HandlerFailure::ReportCurrent();
    }
    return false;
}
