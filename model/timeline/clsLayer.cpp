/*
 * Implements the timeline layer: key-frame look-up and selection over a 1-based list, names and
 * instance scripts, folder relations walked up through weak parent links, copying, and the layer's
 * rows in a project file. A folder's own state lives in the clsLayerFolder held by its first key
 * frame, so folder queries go through folderRecord. The symbol ID cell is read before Load by
 * TakeLayerSymbol, while Save writes it itself.
 */
#include "model/timeline/clsLayer.h"

#include "core/CellCursor.h"
#include "core/ProjectFileVersion.h"
#include "core/clsCSV.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/FolderDepth.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsObjSprite.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/SymbolsByID.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsScriptData.h"

#include <algorithm>
#include <utility>

namespace {

// The first file version whose button layers store their event's name (0.5.24).
constexpr std::int32_t EventCellVersion = 0x51800;
// The fallback event for unknown names and for files older than EventCellVersion; a new layer
// starts at 0x800 instead.
constexpr std::int32_t PressEvent = 0x400;

const std::pair<std::int32_t, const char*> kEvents[] = {
    {0x400, "press"},    {0x800, "release"},   {0x1000, "releaseOutside"}, {0x2000, "rollover"},
    {0x4000, "rollout"}, {0x8000, "dragover"}, {0x10000, "dragout"},
};

// Null when the layer has no key frames or its first key frame's object is not a clsLayerFolder,
// as on every non-folder layer.
clsLayerFolder* folderRecord(const clsLayer& layer) {
    const auto first = layer.FastObject();
    return first ? dynamic_cast<clsLayerFolder*>(first->Object().get()) : nullptr;
}

// Calls visit(folder) for each enclosing folder from the innermost outwards while it returns
// true. A loop, not a recursion: folders nest as deep as a file makes them.
template <typename Visit>
void walkUp(const clsLayer& layer, Visit visit) {
    std::int32_t depth = 0;
    // The depth cap ends the walk after MaxFolderDepth steps even if a parent chain loops back on
    // itself.
    for (auto p = layer.ParentFolder(); p && depth < MaxFolderDepth; p = p->ParentFolder()) {
        ++depth;
        if (!visit(*p))
            return;
    }
}

} // namespace

clsLayer::clsLayer() : inScript_(std::make_shared<clsScriptData>()) {
    inScript_->eScriptMode(clsScriptData::ModeFreeText);
}

clsLayer::~clsLayer() = default;

// Exact match only: 0 or a combination of flags such as 0x400 | 0x800 matches no entry and reads
// "press".
QString clsLayer::OnEventName() const {
    for (const auto& [flag, name] : kEvents)
        if (flag == eOnEvent_)
            return QLatin1String(name);
    return QStringLiteral("press");
}

void clsLayer::OnEventName(const QString& value) {
    // Reset first so that a name matching no entry, such as "Press", leaves 0x400.
    eOnEvent_ = PressEvent;
    for (const auto& [flag, name] : kEvents)
        if (value == QLatin1String(name))
            eOnEvent_ = flag;
}

void clsLayer::RootDispTbl(const std::vector<std::int32_t>& value) {
    rootDispTbl_ = value;
    if (symbolType() != SymbolType::LayerFolder)
        return;
    // Example: a folder at depth 1 with LayerCount 3 and a table of {2, 5} stores {2, 2}; a depth
    // beyond the table changes nothing.
    const auto depth = static_cast<size_t>(FolderDepth());
    if (const clsLayerFolder* folder = folderRecord(*this); folder && depth < rootDispTbl_.size())
        rootDispTbl_[depth] -= folder->LayerCount();
}

void clsLayer::SetInVisible() {
    Top_ = -1;
    Bottom_ = -1;
}

clsLayer::KeyFrame clsLayer::Object(std::int32_t index) const {
    if (index < 1 || index > objects_.Count())
        return nullptr;
    return objects_(index);
}

clsLayer::KeyFrame clsLayer::SelectObject() const {
    // Below 1 the collection's subscript error, as for any index the caller got wrong.
    if (SelectIndex_ > objects_.Count())
        return nullptr;
    return objects_(SelectIndex_);
}

// An index past the end appends at the end, not at SelectIndex, so a far index grows the list by
// one only.
void clsLayer::SelectObject(const KeyFrame& value) {
    if (SelectIndex_ > objects_.Count())
        objects_.Add(value);
    else
        objects_(SelectIndex_) = value;
}

clsLayer::KeyFrame clsLayer::PreviousObject() const {
    // Index 1 has no previous key frame.
    return SelectIndex_ < 2 ? nullptr : Object(SelectIndex_ - 1);
}

clsLayer::KeyFrame clsLayer::NextObject() const {
    return SelectIndex_ >= objects_.Count() ? nullptr : Object(SelectIndex_ + 1);
}

clsLayer::KeyFrame clsLayer::FastObject() const {
    return Object(1);
}

clsLayer::KeyFrame clsLayer::EndObject() const {
    return Object(objects_.Count());
}

void clsLayer::SelNext() {
    if (SelectIndex_ < objects_.Count())
        ++SelectIndex_;
}

void clsLayer::SelPrevious() {
    if (SelectIndex_ > 1)
        --SelectIndex_;
}

// Counts the key frames starting at or before frame, which the sort order makes the last
// candidate. Example: starts 1, 10 and 20 with frame 15 give count 2, selected only if key frame 2
// ends at 15 or later; a frame before the first start leaves the selection.
std::int32_t clsLayer::SetSelectIndex(std::int32_t frame) {
    std::int32_t count = 0;
    for (const auto& k : objects_) {
        if (k->StartFrame() > frame)
            break;
        ++count;
    }
    if (count > 0 && frame <= objects_(count)->endFrame())
        SelectIndex_ = count;
    return SelectIndex_;
}

QString clsLayer::LayerNameView() const {
    if (!LayerName_.isEmpty())
        return LayerName_;
    // Braces only for symbols that can carry an instance; an instance name on other layers is not
    // shown.
    if (!InstanceName_.isEmpty() && blInstance())
        return QStringLiteral("{") + InstanceName_ + QStringLiteral("}");
    return SymbolData_ ? SymbolData_->Value() : QString();
}

bool clsLayer::blInstance() const {
    switch (symbolType()) {
    case SymbolType::Text:
        // symbolType is Text only when SymbolData_ is set, so the symbol here is never null.
        return SymbolData_->PropertyData() && SymbolData_->PropertyData()->blDynamic();
    case SymbolType::Sprite:
    case SymbolType::Movie:
    case SymbolType::MovieEmpty:
    case SymbolType::Button:
        return true;
    default:
        return false;
    }
}

bool clsLayer::blEffect() const {
    switch (symbolType()) {
    case SymbolType::Text: {
        // Device fonts ("_sans", ...) take no effects, nor do dynamic texts.
        const auto* text = dynamic_cast<const clsPropertyText*>(SymbolData_->PropertyData().get());
        return text && !text->blDynamic() && !text->FontName().startsWith(u'_');
    }
    case SymbolType::Sprite: {
        // Sprite effects are per key frame: the selected one's element decides, and a selection
        // past the end gives false.
        const auto k = SelectObject();
        const auto* sprite = k ? dynamic_cast<const clsObjSprite*>(k->Object().get()) : nullptr;
        return sprite && sprite->inEfElement() && sprite->inEfElement()->blEffect();
    }
    default:
        return false;
    }
}

void clsLayer::SymbolData(std::shared_ptr<clsSymbolData> value) {
    // No rebuild when there was no symbol, no key frames, the symbol is cleared, or the extended
    // type stays the same.
    if (!SymbolData_ || objects_.IsEmpty() || !value ||
        value->eTypeEx() == SymbolData_->eTypeEx()) {
        SymbolData_ = std::move(value);
        return;
    }
    // The new symbol goes in first so that Add(0, nullptr) appends key frames of the new kind,
    // which then take the old frames' values.
    SymbolData_ = std::move(value);
    vb::List<KeyFrame> old = std::move(objects_);
    // A moved-from list is valid but unspecified, so it is emptied explicitly before the rebuild
    // appends.
    objects_ = {};
    for (const auto& k : old) {
        Add(0, nullptr);
        KeyFrame target = EndObject();
        k->CopyTo(target, true);
    }
}

QString clsLayer::ExpText() const {
    if (!ExpText_.isEmpty())
        return ExpText_;
    // IDs of 0 or less, such as the built-in kinds' -1 to -4, give no text.
    if (SymbolData_ && SymbolData_->ID() > 0)
        return vb::CStr(SymbolData_->ID());
    return {};
}

QString clsLayer::Script() const {
    if (inScript_->eScriptMode() == clsScriptData::ModeFreeText)
        return inScript_->Script();
    // Example: "stop();" on release gives "on (release) {\r\n\tstop();\r\n}".
    return QStringLiteral("on (") + OnEventName() + QStringLiteral(") {\r\n\t") +
           inScript_->Script() + QStringLiteral("\r\n}");
}

bool clsLayer::Visible(bool ownFlagOnly) const {
    bool visible = Visible_;
    if (!ownFlagOnly && visible)
        walkUp(*this, [&visible](const clsLayer& folder) { return visible = folder.Visible_; });
    return visible;
}

void clsLayer::Visible(bool ownFlagOnly, bool value) {
    // The walk leaves outermost at the top of the parent chain, so only that folder's flag is set
    // and this layer's own flag stays as it was; with ownFlagOnly or no parent it is this layer.
    clsLayer* outermost = this;
    if (!ownFlagOnly)
        walkUp(*this, [&outermost](clsLayer& folder) {
            outermost = &folder;
            return true;
        });
    outermost->Visible_ = value;
}

bool clsLayer::Expand(std::int32_t level) const {
    // A folder's own flag counts from level 1 on; each step outwards is one level up.
    const auto closed = [](const clsLayer& layer) {
        if (layer.symbolType() != SymbolType::LayerFolder)
            return false;
        const clsLayerFolder* folder = folderRecord(layer);
        return folder && !folder->Expand();
    };
    if (level > 0 && closed(*this))
        return false;
    bool open = true;
    walkUp(*this, [&](const clsLayer& folder) {
        // Each step outwards raises the level. Example: at level -1 the own flag and the parent
        // (level 0) are ignored, and the grandparent (level 1) counts.
        ++level;
        open = !(level > 0 && closed(folder));
        return open;
    });
    return open;
}

std::int32_t clsLayer::FolderDepth() const {
    std::int32_t depth = 0;
    walkUp(*this, [&depth](const clsLayer&) {
        ++depth;
        return true;
    });
    return depth;
}

void clsLayer::AddInFolder(std::int32_t count) {
    // A non-folder layer changes nothing, and a non-folder ancestor ends the walk.
    const auto add = [count](const clsLayer& layer) {
        if (layer.symbolType() != SymbolType::LayerFolder)
            return false;
        if (clsLayerFolder* folder = folderRecord(layer))
            folder->LayerCount(folder->LayerCount() + count);
        return true;
    };
    if (add(*this))
        walkUp(*this, add);
}

void clsLayer::SetObjCollection(const vb::List<KeyFrame>& keyFrames) {
    // Built apart and moved in at the end, so the source may be this layer's own list.
    vb::List<KeyFrame> copies;
    copies.Reserve(keyFrames.Count());
    for (const auto& k : keyFrames)
        copies.Add(k->Copy());
    objects_ = std::move(copies);
}

std::shared_ptr<clsLayer> clsLayer::Copy() const {
    std::shared_ptr<clsLayer> copy;
    CopyTo(copy);
    return copy;
}

void clsLayer::CopyTo(std::shared_ptr<clsLayer>& target) const {
    // The target keeps its folder link and row geometry.
    if (!target)
        target = std::make_shared<clsLayer>();
    target->blMouseEdit_ = false;
    target->SelectIndex_ = 1;
    target->LayerName_ = LayerName_;
    target->InstanceName_ = InstanceName_;
    target->ClippingDepth_ = ClippingDepth_;
    target->ExpText_ = ExpText_;
    target->eOnEvent_ = eOnEvent_;
    inScript_->CopyTo(target->inScript_);
    // Own flag only, never an enclosing folder's.
    target->Visible(true, Visible_);
    // The symbol is set before the key frames: on a target holding key frames of another type it
    // rebuilds them, and SetObjCollection then replaces them anyway.
    target->SymbolData(SymbolData_);
    target->SetObjCollection(objects_);
}

namespace {

// Key frames a layer's Load makes room for ahead of its rows.
constexpr std::int32_t kKeyFramesAhead = 256;

} // namespace

void clsLayer::Load(clsCSV& inCSV) {
    if (!SymbolData_) {
        // Setting the type also gives the built-in kind its fixed ID.
        auto background = std::make_shared<clsSymbolData>();
        background->eType(SymbolType::Background);
        SymbolData_ = std::move(background);
    }
    LayerName_ = TakeCell(inCSV);
    InstanceName_ = TakeCell(inCSV);
    ClippingDepth_ = vb::CLng(TakeCellView(inCSV));
    // Skips the ExpText cell: it is saved but never read, and cleared below.
    inCSV.Right();
    ExpText_.clear();
    // Older files have no event cell; newer ones hold it only on button layers, matching Save.
    if (ProjectFileVersion < EventCellVersion)
        eOnEvent_ = PressEvent;
    else if (symbolType() == SymbolType::Button)
        OnEventName(TakeCell(inCSV));
    inScript_->Load(inCSV);
    // Skips the cell after the script, as Save leaves one there.
    inCSV.Right();
    Visible_ = vb::CBool(TakeCellView(inCSV));
    const std::int32_t count = vb::CLng(TakeCellView(inCSV));
    inCSV.CrLf();
    // The count is outside input: it bounds nothing but the loop, each pass reading a row, and
    // the room kept ahead for the key frames.
    objects_.Reserve(std::min(count, kKeyFramesAhead));
    // Made in runs of at most that many, each run in one allocation.
    const std::int32_t type = symbolTypeEx();
    const auto load = [this, &inCSV](std::shared_ptr<clsLayerObject> k) {
        k->Load(inCSV);
        objects_.Add(std::move(k));
    };
    // Example: count 600 makes runs of 256, 256 and 88; each key frame reads its own row and is
    // appended in file order. The extended type gives link layers their linked kind's objects.
    for (std::int32_t made = 0; made < count; made += kKeyFramesAhead)
        clsLayerObject::NewRun(type, std::min(count - made, kKeyFramesAhead), load);
}

void clsLayer::Save(clsCSV& inCSV) const {
    // The symbol ID goes first; Load does not read it, because TakeLayerSymbol has taken that cell
    // by then.
    PutCell(inCSV, SymbolData_ ? SymbolData_->ID() : 0);
    PutCell(inCSV, LayerName_);
    PutCell(inCSV, InstanceName_);
    PutCell(inCSV, ClippingDepth_);
    PutCell(inCSV, ExpText_);
    if (symbolType() == SymbolType::Button)
        PutCell(inCSV, OnEventName());
    inScript_->Save(inCSV);
    inCSV.Right();
    PutCell(inCSV, Visible_);
    PutCell(inCSV, objects_.Count());
    inCSV.CrLf();
    for (const auto& k : objects_)
        k->Save(inCSV);
}

// 0 without a symbol, a code no case of the type switches takes.
std::int32_t clsLayer::symbolType() const {
    return SymbolData_ ? SymbolData_->eType() : 0;
}

std::int32_t clsLayer::symbolTypeEx() const {
    return SymbolData_ ? SymbolData_->eTypeEx() : 0;
}

std::shared_ptr<clsSymbolData> TakeLayerSymbol(clsCSV& inCSV, const SymbolsByID& symbols) {
    // Reads and moves past the ID cell; a null answer for this ID raises the type mismatch.
    auto symbol = symbols.Resolve(vb::CLng(TakeCellView(inCSV)));
    if (!symbol)
        vb::raise(vb::err::TypeMismatch, QStringLiteral("clsLayer"));
    return symbol;
}
