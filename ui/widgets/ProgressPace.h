#pragma once

#include <QElapsedTimer>

// Which of a run of progress reports a bar is drawn for. Long work reports far more often than a
// bar has pixels, and drawing a window can take a millisecond, longer than the work between two
// reports: a report is drawn only when it changes the bar, and then only the first, the last and
// one in every kInterval.
class ProgressPace {
public:
    static constexpr qint64 kInterval = 25; // milliseconds

    // Whether to draw a report; `changed` when its bar differs from the one shown, `last` when it
    // completes the work.
    bool Due(bool changed, bool last);
    // The box shows something else now: the next report is drawn.
    void Reset() { drawn_ = false; }

private:
    QElapsedTimer since_;
    bool drawn_ = false;
};
