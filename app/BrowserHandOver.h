#pragma once

#include <QString>

namespace mdlMain {

// The browser preview's page as the user's browser is handed it. The served page's address holds
// the preview server's secret path, and a program's command line is open to every local user:
// the browser gets instead the path of a local page that only this user can read (in
// PrivateRuntimeFolder, without access for others) and that forwards it to `address`. One such
// page per running program, rewritten for every preview and removed at exit. Empty when it cannot
// be written.
QString ForwardingPage(const QString& address);

} // namespace mdlMain
