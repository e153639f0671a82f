#pragma once

#include <QApplication>

// The program's application: an error that an event's handler let through reaches no further
// than the delivery of that event. It is reported (HandlerFailure::ReportCurrent: a recovery copy
// of the project, then the error box) and the event loop goes on.
class QuilloApplication : public QApplication {
    Q_OBJECT
public:
    QuilloApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
