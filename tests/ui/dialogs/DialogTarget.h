#pragma once

#include "ui/dialogs/SymbolPropertyDialog.h"

namespace symboldialogs {

// The window's side of a symbol dialog in tests: a preview folder of the test's own and the
// canvas colour; counts the modal displays.
struct FolderTarget : SymbolDialogTarget {
    QString folder;
    std::int32_t background = 0xFFFFFF;
    int modal = 0;
    QString PreviewFolder() const override { return folder; }
    std::int32_t CanvasBackgroundColor() const override { return background; }
    void blShowModal(bool value) override { modal += value ? 1 : 0; }
};

} // namespace symboldialogs
