#pragma once

#include "ui/dialogs/PlayerHost.h"

#include <QWidget>

#include <cstdint>
#include <functional>

// The start-up movie window: plays "load/load.swf" beside the program while the main window loads
// and says when the loader may close it.
class frmLoad : public QWidget {
public:
    // Milliseconds of a steady clock; tests replace it.
    using Clock = std::function<std::int64_t()>;

    explicit frmLoad(QWidget* parent = nullptr, Clock clock = {});

    // True once the movie sent "blEnd" with a true argument, or 5000 ms after loading.
    bool blEnd() const;

    // The loader's wait: polls blEnd every 10 ms, handling window events between polls.
    void WaitForEnd();

    HostedPlayer ShockwaveFlash1;

private:
    void FSCommand(const QString& command, const QString& args);

    Clock clock_;
    std::int64_t start_ = 0;
    bool end_ = false;
};
