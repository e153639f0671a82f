#pragma once

#include <memory>

class SymbolCommandServices;
class SymbolCommands;
class SymbolList;
class SymbolListServices;
class frmMain;

// The symbol list's item commands as the main window runs them: its timelines, histories, layer
// clipboard, canvas and key-frame pane.
std::shared_ptr<SymbolCommands> MakeSymbolCommands(frmMain& window, SymbolList& list,
                                                   SymbolListServices& listServices);
// The window's side of those commands.
std::unique_ptr<SymbolCommandServices> MakeSymbolCommandServices(frmMain& window);
