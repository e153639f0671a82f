#pragma once

#include "model/project/ProjectContent.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class clsProject;
class clsSymbolData;

// Importing the symbols, and optionally the main timeline, of another project into the open one.
// The dialog works on the read collections only; the project changes after it was closed with OK.
namespace ProjectImport {

using SymbolCollection = ProjectContent::SymbolCollection;
using LayerCollection = ProjectContent::LayerCollection;

// The lowest ID from 1 to the number of symbols that no symbol uses, else that number + 1.
std::int32_t GetFreeID(const SymbolCollection& symbols);
// No symbol other than the one at list position `index` has the ID.
bool IsUniqueID(const SymbolCollection& symbols, std::int32_t id, std::int32_t index);
// The base text followed by the lowest number from 1 that no symbol of the type blocks: a name
// of the base, a digit and more text blocks the number that rest reads as (numbers up to the
// list's size only; a rest that is no number blocks nothing).
QString MakeUniqueName(const SymbolCollection& symbols, std::int32_t type, const QString& base);

// Points every reference to `oldSymbol` (layers, including the sprites' own, button states,
// frame-by-frame pictures, fit shapes, morph targets) at `newSymbol`. `layers` may be null.
void ReplaceSymbolLinks(const std::shared_ptr<clsSymbolData>& oldSymbol,
                        const std::shared_ptr<clsSymbolData>& newSymbol,
                        const SymbolCollection& symbols,
                        const std::shared_ptr<LayerCollection>& layers);

// Removes the references to a dropped symbol: the layers that place it (the member counts of
// their folders lowered), button states, frame-by-frame pictures, fit shapes and morph targets.
// A button whose Up symbol it was keeps no Up symbol and must be dropped by the caller.
void RemoveSymbolRefs(const std::shared_ptr<clsSymbolData>& symbol, const SymbolCollection& symbols,
                      const std::shared_ptr<LayerCollection>& layers);
// The same for every symbol `removed` answers true for, in one walk; those among `symbols` are
// left as they are.
using Removed = std::function<bool(const clsSymbolData&)>;
void RemoveSymbolRefs(const Removed& removed, const SymbolCollection& symbols,
                      const std::shared_ptr<LayerCollection>& layers);

// What the import dialog holds: filled by the command before it is shown, read after it closed.
struct DialogState {
    bool blCancel = true;
    std::int32_t AddID = 0;
    // 0 free IDs in order, 1 add AddID.
    std::int32_t IDMode = 0;
    bool blNotRepetition = false;
    SymbolCollection colSymbol;
    // Null when no main layer is to be imported.
    std::shared_ptr<LayerCollection> colLayer;
    std::int32_t MainWidth = 0;
    std::int32_t MainHeight = 0;
    QString FileName;
    // Proposals for the new sprite's ID and name and the new folder's name.
    std::int32_t ID = 1;
    QString SpriteName;
    QString FolderName;
};

// The dialog's controls at OK.
struct Choices {
    bool blNotRepetition = false;
    std::int32_t IDMode = 0;
    std::int32_t AddID = 0;
    // Per symbol row, in the order of colSymbol; a missing entry counts as checked.
    std::vector<bool> checked;
    bool NoMain = false;
    bool LayerFolder = false;
    QString LayerFolderName;
    bool Sprite = false;
    std::int32_t SpriteID = 1;
    QString SpriteName;
    bool Folder = false;
    QString FolderName;
};

// The OK button: shifts the IDs in the add mode, leaves out the background layer at the bottom of
// the main layers (a last layer of another kind stays), wraps them into a layer folder or a
// sprite or drops them, drops unchecked symbols, buttons without
// Up symbol and empty frame-by-frame animations with their references, and wraps what is left
// in a new symbol folder. Sets blCancel false.
void Accept(DialogState& state, const Choices& choices);

// What the main window does around the command; each may be left empty.
struct Window {
    // Shows the dialog modally on the state; it calls Accept on OK.
    std::function<void(DialogState&)> ShowDialog;
    std::function<void()> RefreshSymbolGrid;
    // `count` layers were put on top of the main timeline.
    std::function<void(std::int32_t count)> MainLayersInserted;
};

// The import command: asks for a file (an empty path) or reads `path`, shows the dialog and
// merges the result into the project. Every change marks the project modified.
void mnuJXVImport(clsProject& project, const Window& window, const QString& path = QString());

// Steps after the dialog: merging symbols whose file the project has, fonts, IDs, appending the
// symbols, inserting the layers and recording the change.
void Merge(clsProject& project, DialogState& state, const Window& window);

} // namespace ProjectImport
