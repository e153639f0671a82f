/*
 * Imports another project's symbols, and optionally its main timeline, into the open project.
 * mnuJXVImport reads the file into a DialogState and shows the dialog, which calls Accept on OK.
 * Accept changes only the state's own collections, and Merge then moves what is left into the
 * project. The helpers in the anonymous namespace redirect or remove references to a symbol across
 * main layers, sprite layers, frame-by-frame pictures and button, text and vector links, and lower
 * folder member counts as members go. Merge returns before changing the project when the symbols
 * would contain themselves.
 */
#include "model/project/ProjectImport.h"

#include "core/CommonDialog.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/wrap.h"
#include "model/project/ProjectReader.h"
#include "model/project/ProjectServices.h"
#include "model/project/clsProject.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/IDUse.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertySymbolFolder.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsUndoRedo.h"

#include <algorithm>
#include <span>
#include <vector>

namespace ProjectImport {

namespace {

using Link = SymbolReferences::Link;
using SymbolPtr = std::shared_ptr<clsSymbolData>;

// One link list per symbol kind lets linksOf hand the replace and remove walks a single loop for
// buttons, texts and vectors.
constexpr Link kButtonStates[] = {Link::Up, Link::Down, Link::Over, Link::HitTest};
constexpr Link kTextLinks[] = {Link::FitShape};
constexpr Link kVectorLinks[] = {Link::Morph};

// The button states, fit shape or morph target a symbol of its kind refers through.
std::span<const Link> linksOf(const clsSymbolData& s) {
    switch (s.eType()) {
    case SymbolType::Button:
        return kButtonStates;
    case SymbolType::Text:
        return kTextLinks;
    case SymbolType::Vector:
        return kVectorLinks;
    // Any other kind has no such links, so the loops over its empty span do nothing.
    default:
        return {};
    }
}

// Points the button states, fit shape or morph target of `s` that name `from` at `to`.
void replaceLinks(clsSymbolData& s, const SymbolPtr& from, const SymbolPtr& to) {
    for (const Link link : linksOf(s))
        if (SymbolReferences::Linked(s, link) == from)
            SymbolReferences::Linked(s, link, to);
}

// Inserts at a 1-based position that may be one past the end.
template <typename T>
void insertAt(vb::List<T>& list, T value, std::int32_t position) {
    // Example: on a list of 3, position 4 appends and position 1 puts the value first.
    if (position > list.Count())
        list.Add(std::move(value));
    else
        list.AddBefore(std::move(value), position);
}

// Matches by the shared pointer itself and looks only at each layer's own symbol; a null list is
// accepted.
void replaceInLayers(const SymbolPtr& oldSymbol, const SymbolPtr& newSymbol,
                     const std::shared_ptr<LayerCollection>& layers) {
    if (!layers)
        return;
    for (const auto& layer : *layers)
        if (layer->SymbolData() == oldSymbol)
            layer->SymbolData(newSymbol);
}

// Removes the layers that place a removed symbol; the folders around each lose one member.
void removeFromLayers(const Removed& removed, const std::shared_ptr<LayerCollection>& layers) {
    if (!layers)
        return;
    // One pass: the kept layers are gathered once the first one goes.
    LayerCollection kept;
    // Until the first removed layer, nothing is copied, so a list that loses nothing is left
    // untouched. Example: A, B, C with B removed: at B, A is copied in, C follows, and the list
    // becomes A, C.
    bool any = false;
    for (std::int32_t i = 1; i <= layers->Count(); ++i) {
        const auto& layer = layers->Item(i);
        // A layer without a symbol is kept, and `removed` is never called on a null symbol.
        if (!layer->SymbolData() || !removed(*layer->SymbolData())) {
            if (any)
                kept.Add(layer);
            continue;
        }
        if (!any) {
            any = true;
            kept.Reserve(layers->Count());
            for (std::int32_t k = 1; k < i; ++k)
                kept.Add(layers->Item(k));
        }
        // Each removed layer lowers its folder's count by one.
        if (const auto folder = layer->ParentFolder())
            folder->AddInFolder(-1);
    }
    if (any)
        *layers = std::move(kept);
}

// Takes the symbol at `index` out of the list; the folders around it lose one member. The
// members of a dropped folder move up to the folder's own parent, so counts and members agree.
void dropSymbol(SymbolCollection& symbols, std::int32_t index) {
    // The symbol is held here so that it stays alive while its members are re-parented and after
    // Remove.
    const auto symbol = symbols.Item(index);
    const auto parent = symbol->ParentFolder();
    if (parent)
        parent->AddInFolder(-1);
    // A dropped folder's members take the folder's own parent, which is null for a top-level
    // folder.
    if (symbol->eType() == SymbolType::SymbolFolder)
        for (const auto& s : symbols)
            if (s->ParentFolder() == symbol)
                s->ParentFolder(parent);
    symbols.Remove(index);
}

void dropWithRefs(DialogState& state, std::int32_t index) {
    const auto symbol = state.colSymbol.Item(index);
    // A folder is not searched for in references; dropSymbol only moves its members up.
    if (symbol->eType() != SymbolType::SymbolFolder)
        RemoveSymbolRefs(symbol, state.colSymbol, state.colLayer);
    dropSymbol(state.colSymbol, index);
}

bool isEmptyKoma(const clsSymbolData& s) {
    const auto* koma = dynamic_cast<const clsPropertyKoma*>(s.PropertyData().get());
    // A symbol whose property object is not a frame-by-frame one is never counted as empty.
    return koma && koma->colKomas()->Count() == 0;
}

// The imported project's own background at the bottom of its timeline is left out: the open
// project has one. Any other last layer is one of the user's and is imported.
void dropBackground(LayerCollection& layers) {
    if (layers.IsEmpty())
        return;
    // Only the bottom layer is checked; a background higher up stays.
    const auto last = layers.Item(layers.Count());
    if (!last->SymbolData() || last->SymbolData()->eType() != SymbolType::Background)
        return;
    if (const auto folder = last->ParentFolder())
        folder->AddInFolder(-1);
    layers.Remove(layers.Count());
}

// The new folder layer gets a key at 1 whose folder record counts every current layer. Each
// top-level layer becomes its member, then the folder goes on top. Example: 5 layers give a count
// of 5, the folder on row 1 and its members on rows 2 to 6.
void wrapLayersInFolder(DialogState& state, const QString& name) {
    auto folderSymbol = std::make_shared<clsSymbolData>();
    folderSymbol->eType(SymbolType::LayerFolder);
    auto folder = std::make_shared<clsLayer>();
    folder->SymbolData(folderSymbol);
    folder->Add(1, nullptr);
    if (!name.isEmpty())
        folder->LayerName(name);
    if (const auto& key = folder->Object(1))
        if (auto* record = dynamic_cast<clsLayerFolder*>(key->Object().get()))
            record->LayerCount(state.colLayer->Count());
    for (const auto& layer : *state.colLayer)
        if (!layer->ParentFolder())
            layer->ParentFolder(folder);
    insertAt(*state.colLayer, folder, 1);
}

// The sprite takes the whole main layer list as its own timeline, and colLayer is reset so Merge
// inserts no main layers. It is added last, past every checkbox row, so Accept never drops it.
void wrapLayersInSprite(DialogState& state, const Choices& choices) {
    auto sprite = std::make_shared<clsSymbolData>();
    sprite->eType(SymbolType::Sprite);
    sprite->ID(choices.SpriteID);
    if (auto* p = dynamic_cast<clsPropertySprite*>(sprite->PropertyData().get())) {
        p->SpriteName(choices.SpriteName);
        p->Width(state.MainWidth);
        p->height(state.MainHeight);
    }
    SymbolReferences::Layers(*sprite, state.colLayer);
    state.colSymbol.Add(sprite);
    state.colLayer.reset();
}

void wrapSymbolsInFolder(DialogState& state, const QString& name) {
    auto folder = std::make_shared<clsSymbolData>();
    folder->eType(SymbolType::SymbolFolder);
    // A folder carries no ID of its own, so the ID passes the ID steps of Accept and appendSymbols
    // unchanged.
    folder->ID(0);
    auto& data = dynamic_cast<clsPropertySymbolFolder&>(*folder->PropertyData());
    data.FolderName(name);
    data.LayerCount(state.colSymbol.Count());
    for (const auto& s : state.colSymbol)
        if (!s->ParentFolder())
            s->ParentFolder(folder);
    // The count is taken before the folder itself is inserted, so it covers every symbol below it.
    insertAt(state.colSymbol, folder, 1);
}

// Sets Index to 1..n in list order; IsUniqueID tells symbols apart by Index, so this runs after
// every insertion or removal.
void renumber(SymbolCollection& symbols) {
    std::int32_t i = 0;
    for (const auto& s : symbols)
        s->Index(++i);
}

// Symbols whose file the project already has are replaced by the project's.
void mergeSameFiles(const clsProject& project, DialogState& state) {
    // Walks from the end, so dropSymbol at i shifts only symbols already visited.
    for (std::int32_t i = state.colSymbol.Count(); i >= 1; --i) {
        const auto imported = state.colSymbol.Item(i);
        // A symbol with no file of its own is never merged.
        if (imported->FilePathName().isEmpty())
            continue;
        const auto& own = project.colSymbol();
        const auto found = std::find_if(own.begin(), own.end(), [&](const SymbolPtr& s) {
            return s->FilePathName() == imported->FilePathName();
        });
        if (found == own.end())
            continue;
        // Links are redirected before the drop, so the imported layers and symbols show the
        // project's symbol in its place.
        ReplaceSymbolLinks(imported, *found, state.colSymbol, state.colLayer);
        dropSymbol(state.colSymbol, i);
    }
}

void repairFonts(const DialogState& state) {
    // The replacement font is settled once, before the loop, for all text symbols.
    const QString defaultFont = mdlMain::FontExists(mdlMain::GetDefaultFont())
                                    ? mdlMain::GetDefaultFont()
                                    : mdlMain::FallbackFont();
    ProjectServices& services = ProjectServices::Current();
    for (const auto& s : state.colSymbol) {
        if (s->eType() != SymbolType::Text)
            continue;
        auto* text = dynamic_cast<clsPropertyText*>(s->PropertyData().get());
        if (!text)
            continue;
        if (!mdlMain::FontExists(text->FontName())) {
            prompt::MsgBox(QStringLiteral("「") + text->FontName() +
                               QStringLiteral("」が見つかりません。\n「") + defaultFont +
                               QStringLiteral("」へ変更します。"),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            text->FontName(defaultFont);
        }
        // The outline and size are redone for every text symbol, whether or not its font changed.
        services.SetOutLine(*s);
        services.UpdateTextSymbolSize(*s);
    }
}

void appendSymbols(clsProject& project, DialogState& state) {
    auto& own = project.colSymbol();
    IDUse ids(own);
    if (state.IDMode == 1) {
        // `first` is the position of the first added symbol, so the check below covers only the
        // added ones.
        const std::int32_t first = own.Count() + 1;
        for (const auto& s : state.colSymbol) {
            own.Add(s);
            s->Index(own.Count());
            // Each added ID is counted, so Uses(id) == 1 means no other project or imported symbol
            // has it.
            ids.Add(s->ID());
        }
        // An added ID that clashes, or that is 0 or less (a layer row cannot name it), moves to
        // a free one, whatever value the add was given.
        bool warned = false;
        for (std::int32_t i = first; i <= own.Count(); ++i) {
            const auto& s = own.Item(i);
            // Example: the project has IDs 1 and 2 and an imported symbol was shifted to 2;
            // Uses(2) is 2, so it moves to a free ID. The message is shown once for all moves.
            if (!CarriesOwnID(*s) || (s->ID() > 0 && ids.Uses(s->ID()) == 1))
                continue;
            if (!warned)
                prompt::MsgBox(QStringLiteral("IDが重複しています。\n空いているIDへ変更します。"),
                               prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            warned = true;
            const std::int32_t id = ids.FreeID();
            ids.Change(s->ID(), id);
            s->ID(id);
        }
    } else {
        // In mode 0, every symbol with an ID of its own takes the next free ID before it is added,
        // in list order.
        for (const auto& s : state.colSymbol) {
            if (CarriesOwnID(*s))
                s->ID(ids.FreeID());
            own.Add(s);
            s->Index(own.Count());
            ids.Add(s->ID());
        }
    }
}

} // namespace

std::int32_t GetFreeID(const SymbolCollection& symbols) {
    return IDUse(symbols).FreeID();
}

bool IsUniqueID(const SymbolCollection& symbols, std::int32_t id, std::int32_t index) {
    // The symbol being edited is excluded by its Index, which must be current.
    return std::none_of(symbols.begin(), symbols.end(),
                        [&](const SymbolPtr& s) { return s->Index() != index && s->ID() == id; });
}

QString MakeUniqueName(const SymbolCollection& symbols, std::int32_t type, const QString& base) {
    const std::int32_t n = symbols.Count();
    // Example: an empty list yields the base followed by 1.
    if (n == 0)
        return base + u'1';
    // Only numbers up to the list's size can block: one of them is always free.
    std::vector<bool> used(std::size_t(n) + 1, false);
    // Example: base B, 3 symbols, names B1 and B3 of the type: numbers 1 and 3 are marked and the
    // result is B2.
    for (const SymbolPtr& s : symbols) {
        if (s->eType() != type)
            continue;
        const QString name = s->Value();
        // The base, a digit, then anything; the part after the base read as a number.
        if (name.size() <= base.size() || !name.startsWith(base) || name.at(base.size()) < u'0' ||
            name.at(base.size()) > u'9')
            continue;
        std::int32_t k = 0;
        try {
            // A rest that is no number, such as "2x", makes CLng raise and blocks nothing; a
            // number above n is ignored.
            k = vb::CLng(QStringView(name).mid(base.size()));
        } catch (const vb::VbError&) {
            continue;
        }
        if (k >= 1 && k <= n)
            used[std::size_t(k)] = true;
    }
    std::int32_t k = 1;
    // With n numbers and n + 1 candidates, k stops at n + 1 at most.
    while (k <= n && used[std::size_t(k)])
        ++k;
    return base + QString::number(k);
}

// Covers the given layers, each sprite's layers, frame-by-frame picture lists and the links of
// other kinds; folders hold no links and fall into the default with an empty list.
void ReplaceSymbolLinks(const SymbolPtr& oldSymbol, const SymbolPtr& newSymbol,
                        const SymbolCollection& symbols,
                        const std::shared_ptr<LayerCollection>& layers) {
    replaceInLayers(oldSymbol, newSymbol, layers);
    for (const auto& s : symbols) {
        switch (s->eType()) {
        case SymbolType::Sprite:
            replaceInLayers(oldSymbol, newSymbol, SymbolReferences::Layers(*s));
            break;
        case SymbolType::Koma:
            if (const auto* koma = dynamic_cast<const clsPropertyKoma*>(s->PropertyData().get()))
                for (auto& picture : *koma->colKomas())
                    if (picture == oldSymbol)
                        picture = newSymbol;
            break;
        default:
            replaceLinks(*s, oldSymbol, newSymbol);
            break;
        }
    }
}

void RemoveSymbolRefs(const SymbolPtr& symbol, const SymbolCollection& symbols,
                      const std::shared_ptr<LayerCollection>& layers) {
    // A symbol counts as removed only when it is this very object.
    RemoveSymbolRefs([&symbol](const clsSymbolData& s) { return &s == symbol.get(); }, symbols,
                     layers);
}

void RemoveSymbolRefs(const Removed& removed, const SymbolCollection& symbols,
                      const std::shared_ptr<LayerCollection>& layers) {
    // Null links and pictures are never removed.
    const auto gone = [&removed](const SymbolPtr& s) { return s && removed(*s); };
    removeFromLayers(removed, layers);
    for (const auto& s : symbols) {
        // A symbol being removed keeps its own references untouched.
        if (removed(*s))
            continue;
        switch (s->eType()) {
        case SymbolType::Sprite:
            removeFromLayers(removed, SymbolReferences::Layers(*s));
            break;
        case SymbolType::Koma:
            if (const auto* koma = dynamic_cast<const clsPropertyKoma*>(s->PropertyData().get()))
                for (std::int32_t i = koma->colKomas()->Count(); i >= 1; --i)
                    if (gone(koma->colKomas()->Item(i)))
                        koma->colKomas()->Remove(i);
            break;
        default:
            // A button whose Up state goes is dropped by the caller.
            for (const Link link : linksOf(*s))
                if (gone(SymbolReferences::Linked(*s, link)))
                    SymbolReferences::Linked(*s, link, nullptr);
            break;
        }
    }
}

void Accept(DialogState& state, const Choices& choices) {
    state.blNotRepetition = choices.blNotRepetition;
    state.AddID = choices.AddID;
    state.IDMode = choices.IDMode;
    // Example: project IDs 1..5 give a free ID of 6 and a default AddID of 5, so imported IDs 1
    // and 2 become 6 and 7. AddWrap is the add, and appendSymbols later moves any clash.
    if (state.IDMode == 1)
        for (const auto& s : state.colSymbol)
            if (CarriesOwnID(*s))
                s->ID(vb::AddWrap(s->ID(), state.AddID));

    // A null colLayer tells Merge there are no main layers to insert.
    if (choices.NoMain || !state.colLayer) {
        state.colLayer.reset();
    } else {
        // The background goes first, so it ends up neither in the new folder nor in the new
        // sprite.
        dropBackground(*state.colLayer);
        if (choices.LayerFolder)
            wrapLayersInFolder(state, choices.LayerFolderName);
        else if (choices.Sprite)
            wrapLayersInSprite(state, choices);
    }

    // The new sprite (if any) has no row and stays.
    const auto rows = std::min<std::int32_t>(state.colSymbol.Count(),
                                             static_cast<std::int32_t>(choices.checked.size()));
    // Walks the rows from the end, so each drop leaves the earlier rows matched to their entries.
    // Example: 3 symbols plus a new sprite and 3 entries give 3 rows; the sprite at 4 is never
    // looked at.
    for (std::int32_t row = rows; row >= 1; --row)
        if (!choices.checked[static_cast<size_t>(row - 1)])
            dropWithRefs(state, row);

    // Restarts at 1 after each drop and ends only after a full pass drops nothing.
    for (std::int32_t i = 1; i <= state.colSymbol.Count();) {
        const auto& s = *state.colSymbol.Item(i);
        const bool useless =
            (s.eType() == SymbolType::Button && !SymbolReferences::Linked(s, Link::Up)) ||
            (s.eType() == SymbolType::Koma && isEmptyKoma(s));
        if (useless) {
            dropWithRefs(state, i);
            i = 1; // a dropped button or animation may leave another without its pictures
        } else {
            ++i;
        }
    }

    // Wrapping comes after the drops, so the folder counts only the symbols kept.
    if (choices.Folder)
        wrapSymbolsInFolder(state, choices.FolderName);
    renumber(state.colSymbol);
    state.blCancel = false;
}

void Merge(clsProject& project, DialogState& state, const Window& window) {
    // Merging comes first, so the loop check below already sees the links redirected to the
    // project's symbols.
    if (state.blNotRepetition)
        mergeSameFiles(project, state);
    // The symbols brought in must not contain themselves, through one another or through the
    // project's symbols they were merged with; otherwise nothing is imported.
    // One walk for them all; a loop found from a symbol is named from what that symbol shows.
    TimelineLoop::Walk loops;
    // The walk is shared across the symbols, so each one is visited once.
    for (const auto& s : state.colSymbol)
        if (TimelineLoop::Chain chain; loops.Closes(*s, chain)) {
            // The chain's first entry is left out of the tree shown under the symbol's name.
            chain.erase(chain.begin());
            TimelineLoop::Refuse(QStringLiteral("インポートできません。"), s->Value(),
                                 TimelineLoop::TreeOf(chain));
            // Nothing has been added to the project yet, so returning here leaves it unchanged.
            return;
        }
    repairFonts(state);
    appendSymbols(project, state);
    project.KeepHistories(state.colSymbol);
    // Taken after the append, as state.colSymbol still lists what was added.
    const bool symbolsAdded = !state.colSymbol.IsEmpty();
    renumber(project.colSymbol());
    if (window.RefreshSymbolGrid)
        window.RefreshSymbolGrid();

    std::int32_t inserted = 0;
    if (state.colLayer) {
        const auto& main = project.colMainLayer();
        for (const auto& layer : *state.colLayer)
            insertAt(*main, layer, ++inserted);
        if (inserted > 0 && window.MainLayersInserted)
            window.MainLayersInserted(inserted);
    }
    // Any change is recorded, so that the project counts as modified even when only symbols
    // were added.
    if (symbolsAdded || inserted > 0) {
        // The step holds the main layer list after the insertion; it is recorded whether symbols,
        // layers or both were added.
        clsUndoRedoData step;
        step.ColEditLayer(project.colMainLayer());
        project.AddUndoRedoData(1, QString(), step);
    }
}

void mnuJXVImport(clsProject& project, const Window& window, const QString& path) {
    try {
        QString file = path;
        if (file.isEmpty()) {
            CommonDialog dialog;
            dialog.DialogTitle = QStringLiteral("プロジェクトのインポート");
            file = mdlMain::ShowFileDialog(
                dialog, QStringLiteral("JXVファイル (*.jxv;*.jxvz)|*.jxv;*.jxvz"), true, 0, 0);
            // A cancelled file dialog ends the command with nothing changed.
            if (file.isEmpty())
                return;
        }
        ProjectContent read;
        if (!ProjectReader::ImportProject(file, read))
            return;
        // The HTML row is applied at once, before the dialog, so it stays even if the dialog is
        // cancelled.
        if (read.HTML)
            ProjectServices::Current().SetHTML(*read.HTML);

        DialogState state;
        state.colSymbol = std::move(read.colSymbol);
        state.colLayer = std::move(read.colMainLayer);
        state.FileName = file;
        state.ID = GetFreeID(project.colSymbol());
        // With AddID one below the project's free ID, the add mode moves an imported ID of 1 onto
        // the first free ID.
        state.AddID = state.ID - 1;
        state.SpriteName =
            MakeUniqueName(project.colSymbol(), SymbolType::Sprite, QStringLiteral("スプライト"));
        state.FolderName = MakeUniqueName(project.colSymbol(), SymbolType::SymbolFolder,
                                          QStringLiteral("フォルダ"));
        state.MainWidth = read.MainWidth;
        state.MainHeight = read.MainHeight;
        // Without a dialog nothing is imported, although the HTML row has already been applied.
        if (!window.ShowDialog)
            return;
        window.ShowDialog(state);
        if (state.blCancel)
            return;
        Merge(project, state, window);
    } catch (const vb::VbError& e) {
        // A raised VbError anywhere in the command ends in this one message, showing its number
        // and description.
        prompt::MsgBox(QStringLiteral("Sub mnuJXVImport_Click()\nErr Number：") +
                           QString::number(e.number()) + QStringLiteral("\n") + e.description(),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    }
}

} // namespace ProjectImport
