#pragma once

#include <QString>

#include <cstdint>

// The state of the main window's common file dialog between uses: the caller sets the title
// (and, when it wants, the folder and file name) before mdlMain::ShowFileDialog shows it, which
// leaves the chosen file, filter and flags here. The dialog itself goes through core/prompt.h.
struct CommonDialog {
    QString DialogTitle;
    QString InitDir;  // stored form
    QString FileName; // stored form
    QString Filter;
    std::int32_t FilterIndex = 1; // 1-based
    std::int32_t Flags = 0;
};
