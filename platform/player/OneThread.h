#pragma once

#include <functional>

namespace player {

// Runs `draw` on one of the global thread pool's threads and waits for it; inline when the
// caller is one of them already or no pool thread is free. What `draw` raises is raised again
// here, on the caller's thread.
//
// Qt's raster engine splits every large fill into pieces for the global pool and waits for them,
// unless it draws on a pool thread itself. Waking helpers for each of a frame's fills costs more
// than the filling when the machine is busy; handed over whole, the frame's fills all run on the
// one thread that draws it.
void DrawOnOneThread(const std::function<void()>& draw);

} // namespace player
