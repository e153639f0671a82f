#pragma once

#include <QApplication>

// The program's application: an error that an event's handler let through reaches no further
// than the delivery of that event. It is reported (HandlerFailure::ReportCurrent: a recovery copy
// of the project, then the error box, on the main thread also for an event of another thread)
// and the event loop goes on; a close event whose handler failed is refused. A top-level window
// whose X window another program destroyed is closed, the main window through
// frmMain::WindowLost.
class QuilloApplication : public QApplication {
    Q_OBJECT
public:
    QuilloApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};
