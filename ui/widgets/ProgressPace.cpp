/*
 * Only changed reports are drawn, timed from the last drawn report. The first report and the last
 * one skip the wait.
 */
#include "ui/widgets/ProgressPace.h"

bool ProgressPace::Due(bool changed, bool last) {
    if (drawn_ && !changed)
        return false;
    if (drawn_ && !last && since_.isValid() && since_.elapsed() < kInterval)
        return false;
    drawn_ = true;
    since_.start();
    return true;
}
