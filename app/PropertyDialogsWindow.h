#pragma once

#include "ui/main/SymbolPropertyDialogs.h"

#include <memory>

class frmMain;

// The symbol property dialogs as the main window runs them: each shown modally over the window
// with its modal flag set.
std::shared_ptr<SymbolPropertyDialogs> MakePropertyDialogs(frmMain& window);
