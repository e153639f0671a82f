// The key-frame commands over the frame selection (cut, copy, paste, overwrite, insert, remove,
// add, the shifts), the label and action layers inserted at the cursor, the script editor
// command, and the in-memory key-frame clipboard they share.

#include "ui/main/KeyFrameCommands.h"

#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsScriptData.h"
#include "ui/main/KeyFrameEditing.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/TimelineServices.h"

#include <QAction>

#include <algorithm>
#include <limits>
#include <typeinfo>

namespace {

using KeyFrame = std::shared_ptr<clsLayerObject>;

// A layer without symbol data counts as the background layer.
std::int32_t typeOf(const clsLayer& layer) {
    return layer.SymbolData() ? layer.SymbolData()->eType() : SymbolType::Background;
}

bool isBackgroundOrFolder(const clsLayer& layer) {
    const std::int32_t t = typeOf(layer);
    return t == SymbolType::Background || t == SymbolType::LayerFolder;
}

// Frame arithmetic of 32 bits: a result past either end is the overflow error, as the frame
// numbers' own arithmetic gives it.
std::int32_t addFrames(std::int64_t a, std::int64_t b) {
    // The sum is taken in 64 bits so it can be range-checked; e.g. 2147483647 + 1 throws Overflow
    // instead of wrapping.
    const std::int64_t r = a + b;
    if (r < std::numeric_limits<std::int32_t>::min() ||
        r > std::numeric_limits<std::int32_t>::max())
        throw vb::VbError::standard(vb::err::Overflow, QStringLiteral("frmMain"));
    return std::int32_t(r);
}

// An error raised inside a step that reports under its own signature.
struct StepError {
    // keepLayerOnError catches this before a plain VbError and shows this signature instead of the
    // command's own.
    QString signature;
    vb::VbError error;
};

// A null menu or a name that no action carries gives null, and the enable lambda then does
// nothing.
QAction* actionOf(const QMenu* menu, const char* name) {
    if (!menu)
        return nullptr;
    for (QAction* action : menu->actions())
        if (action->objectName() == QLatin1String(name))
            return action;
    return nullptr;
}

} // namespace

// Sprites always get the Bitmap panel, kind 2 and the layer's script. Frame actions get the Action
// panel, with text only when the selected key frame's object is a frame action in script mode -1.
// Buttons get the Bitmap panel, with kind 1 and text only when the layer's script mode is -1. A
// null layer or any other type leaves the choice without a panel.
ScriptEditorChoice ChooseScriptEditorTarget(const clsLayer* layer) {
    ScriptEditorChoice choice;
    if (!layer)
        return choice;
    switch (typeOf(*layer)) {
    case SymbolType::Sprite:
        choice.panel = FramePanel::Bitmap;
        choice.kind = 2;
        choice.text = layer->Script();
        break;
    case SymbolType::FrameAction: {
        choice.panel = FramePanel::Action;
        const auto key = layer->SelectObject();
        const auto* action =
            key ? dynamic_cast<const clsObjFrameAction*>(key->Object().get()) : nullptr;
        if (action && action->eScriptMode() == -1) {
            choice.kind = 0;
            choice.text = action->Script();
        }
        break;
    }
    case SymbolType::Button:
        choice.panel = FramePanel::Bitmap;
        if (layer->inScript() && layer->inScript()->eScriptMode() == -1) {
            choice.kind = 1;
            choice.text = layer->Script();
        }
        break;
    default:
        break;
    }
    return choice;
}

const std::shared_ptr<vb::List<std::shared_ptr<clsLayerObject>>>&
TimelineEditor::colKeyFrameClip() const {
    return frames().colKeyFrameClip;
}

std::int32_t TimelineEditor::nKeyFrameClipFrames() const {
    return frames().nKeyFrameClipFrames;
}

bool TimelineEditor::CanEditKeyFrames() const {
    return editLayer_ && !isBackgroundOrFolder(*editLayer_);
}

// Paste needs a selected key frame whose object has the same dynamic type as the clipboard's first
// item; two null objects also match, while one null and one object do not.
bool TimelineEditor::CanPasteKeyFrames() const {
    const auto& clip = frames().colKeyFrameClip;
    if (!CanEditKeyFrames() || !clip || clip->IsEmpty())
        return false;
    const auto selected = editLayer_->SelectObject();
    if (!selected)
        return false;
    const KeyFrameObject* a = clip->Item(1)->Object().get();
    const KeyFrameObject* b = selected->Object().get();
    if (!a || !b)
        return !a && !b;
    return typeid(*a) == typeid(*b);
}

// Paste, overwrite and insert share the CanPasteKeyFrames test. Add is offered only when the
// cursor frame holds no key frame. The single-layer shifts are disabled only on the background, so
// a folder may shift; the all-layer shifts are always enabled.
void TimelineEditor::EnableTimeLineMenu() {
    const QMenu* menu = frames().mnuTimeLine;
    const bool layer = editLayer_ != nullptr;
    const std::int32_t t = layer ? typeOf(*editLayer_) : 0;
    const bool keyFrames = layer && t != SymbolType::Background && t != SymbolType::LayerFolder;
    const auto enable = [&](const char* name, bool on) {
        if (QAction* action = actionOf(menu, name))
            action->setEnabled(on);
    };
    enable("mnuCutKeyFrames", CanEditKeyFrames());
    enable("mnuCopyKeyFrames", CanEditKeyFrames());
    const bool paste = CanPasteKeyFrames();
    enable("mnuPasteKeyFrames", paste);
    enable("mnuOverWriteKeyFrames", paste);
    enable("mnuInsertKeyFrames", paste);
    enable("mnuRemoveKeyFrames", keyFrames);
    enable("mnuAddKeyFrame", keyFrames && !HasKeyFrameAt(edit_->nSelFrame));
    enable("mnuShiftRight", layer && t != SymbolType::Background);
    enable("mnuShiftLeft", layer && t != SymbolType::Background);
    enable("mnuShiftRightAll", true);
    enable("mnuShiftLeftAll", true);
}

// Copies every key frame of the edited layer, its selected index and the frame selection before
// running the command. On a StepError or VbError it puts all of these back, redraws the timeline
// and shows the error. It returns true when the command returns without throwing, early returns
// included; other exception types pass through.
bool TimelineEditor::keepLayerOnError(const QString& signature,
                                      const std::function<void()>& command) {
    // The layer is held locally so the restore goes to the layer the command started on, even if
    // editLayer_ changes meanwhile.
    const auto layer = editLayer_;
    vb::List<KeyFrame> kept;
    std::int32_t selectIndex = 0;
    if (layer) {
        for (const auto& k : *layer)
            kept.Add(k->Copy());
        selectIndex = layer->SelectIndex();
    }
    const std::int32_t selFrame = edit_->nSelFrame;
    const std::int32_t selFrameEnd = edit_->nSelFrameEnd;
    const auto restore = [&] {
        if (!layer)
            return;
        layer->SetObjCollection(kept);
        layer->SelectIndex(selectIndex);
        edit_->nSelFrame = selFrame;
        edit_->nSelFrameEnd = selFrameEnd;
        DispEditTimeLine();
    };
    try {
        command();
        return true;
    } catch (const StepError& e) {
        restore();
        prompt::ShowError(e.signature, e.error);
    } catch (const vb::VbError& e) {
        restore();
        prompt::ShowError(signature, e);
    }
    return false;
}

void TimelineEditor::mnuCopyKeyFrames_Click() {
    keepLayerOnError(QStringLiteral("Sub mnuCopyKeyFrames_Click()"), [this] {
        KeyFrameEditing& f = frames();
        if (!editLayer_)
            return;
        // The old clip is dropped first, so an empty selection or an error leaves no clipboard at
        // all.
        f.colKeyFrameClip.reset();
        auto clip = std::make_shared<vb::List<KeyFrame>>();
        const std::int32_t lower = std::min(edit_->nSelFrame, edit_->nSelFrameEnd);
        const std::int32_t upper = std::max(edit_->nSelFrame, edit_->nSelFrameEnd);
        // The break assumes the layer lists its key frames by rising start frame.
        for (const auto& k : *editLayer_) {
            const std::int32_t s = k->StartFrame();
            if (s < lower)
                continue;
            if (s > upper)
                break;
            auto copy = k->Copy();
            // Start frames are rebased to 1; e.g. with the selection 10..20, a key at 14 is stored
            // at 5.
            copy->StartFrame(addFrames(std::int64_t{s} - lower, 1));
            clip->Add(std::move(copy));
        }
        if (clip->IsEmpty())
            return;
        // The clip's length is the span of the selection, both ends included: 10..20 gives 11.
        const std::int32_t length = addFrames(std::int64_t{upper} - lower, 1);
        const auto& last = clip->Item(clip->Count());
        // Only the last item is trimmed. A tween or fixed one gets a display count of 1; any other
        // is cut back to end by the clip's length.
        if (last->blTween() || last->blFixed())
            last->DispCount(1);
        else if (last->endFrame() > length)
            last->endFrame(length);
        f.colKeyFrameClip = std::move(clip);
        f.nKeyFrameClipFrames = length;
    });
}

void TimelineEditor::mnuCutKeyFrames_Click() {
    // Copy and remove each run under their own keepLayerOnError, so a failed remove still leaves
    // the new clipboard in place.
    mnuCopyKeyFrames_Click();
    mnuRemoveKeyFrames_Click();
}

bool TimelineEditor::mnuRemoveKeyFrames_Click() {
    bool found = false;
    keepLayerOnError(QStringLiteral("Function mnuRemoveKeyFrames_Click()"), [&] {
        if (!editLayer_)
            return;
        // When nothing lies in the range, there is no redraw and no undo step.
        found = editLayer_->RemoveRange(edit_->nSelFrame, edit_->nSelFrameEnd, false);
        if (!found)
            return;
        services_.ShowEditFrame();
        services_.AddUndoRedoData(1, QString());
    });
    return found;
}

bool TimelineEditor::AddKeyFrame() {
    if (!editLayer_ || isBackgroundOrFolder(*editLayer_))
        return false;
    const std::int32_t index = editLayer_->Add(edit_->nSelFrame, nullptr);
    // An index of 0 means no key frame was added; the selection, redraw and undo step are then
    // skipped.
    if (index == 0)
        return false;
    editLayer_->SelectIndex(index);
    editLayer_->ChangeStartFrame(index, edit_->nEndFrame);
    services_.ShowEditFrame();
    services_.AddUndoRedoData(1, QString());
    return true;
}

void TimelineEditor::mnuAddKeyFrame_Click() {
    AddKeyFrame();
}

namespace {

// The paste steps proper: the clipboard's items at the cursor plus their offsets, the first and
// the last pasted re-fitted. Errors report under PasteKeyFrames' own signature.
void pasteItems(clsLayer& layer, const vb::List<KeyFrame>& clip, std::int32_t clipFrames,
                EditState& edit) {
    try {
        const std::int32_t n = clip.Count();
        const std::int32_t at = edit.nSelFrame;
        // Each item goes to the cursor plus its start minus 1; e.g. at cursor 30, clip start 1
        // goes to frame 30 and clip start 5 to frame 34. index is the position of the first pasted
        // item.
        const std::int32_t index = layer.Add(
            addFrames(std::int64_t{clip.Item(1)->StartFrame()} + at, -1), clip.Item(1)->Copy());
        for (std::int32_t i = 2; i <= n; ++i)
            layer.Add(addFrames(std::int64_t{clip.Item(i)->StartFrame()} + at, -1),
                      clip.Item(i)->Copy());
        layer.ChangeStartFrame(index, edit.nEndFrame);
        // index + n - 1 takes the pasted items to sit next to each other in the layer, first to
        // last.
        if (n > 1)
            layer.ChangeStartFrame(index + n - 1, edit.nEndFrame);
        layer.SelectIndex(index);
        // The frame selection then covers the pasted span: cursor 30 with an 11-frame clip gives
        // 30..40.
        edit.nSelFrameEnd = addFrames(std::int64_t{at} + clipFrames, -1);
    } catch (const vb::VbError& e) {
        // Any step's VbError is rethrown under PasteKeyFrames' signature, and the caller's
        // keepLayerOnError restores the layer.
        throw StepError{QStringLiteral("Sub PasteKeyFrames()"), e};
    }
}

} // namespace

void TimelineEditor::PasteKeyFrames() {
    keepLayerOnError(QStringLiteral("Sub PasteKeyFrames()"), [this] {
        const KeyFrameEditing& f = frames();
        if (!editLayer_ || !f.colKeyFrameClip || f.colKeyFrameClip->IsEmpty())
            return;
        pasteItems(*editLayer_, *f.colKeyFrameClip, f.nKeyFrameClipFrames, *edit_);
        services_.ShowEditFrame();
        services_.AddUndoRedoData(1, QString());
    });
}

void TimelineEditor::mnuPasteKeyFrames_Click() {
    // The whole command is kept together: a paste that fails after making room gives the layer
    // back as it was, room included.
    keepLayerOnError(QStringLiteral("Sub mnuPasteKeyFrames_Click()"), [this] {
        const KeyFrameEditing& f = frames();
        if (!editLayer_ || !f.colKeyFrameClip || f.colKeyFrameClip->IsEmpty())
            return;
        const std::int32_t at = edit_->nSelFrame;
        // Only the first key at or after the cursor decides the room. E.g. the clip's last item
        // ends at 11, the cursor is 30 and the next key starts at 35: e = 11 + 30 - 35 = 6, so
        // frames 30..35 shift right. A key far enough away gives e < 1, and nothing shifts.
        for (const auto& k : *editLayer_) {
            if (k->StartFrame() < at)
                continue;
            const std::int32_t e = addFrames(
                std::int64_t{f.colKeyFrameClip->Item(f.colKeyFrameClip->Count())->endFrame()} + at,
                -std::int64_t{k->StartFrame()});
            if (e >= 1)
                editLayer_->ShiftRight(at, addFrames(std::int64_t{at} + e, -1));
            break;
        }
        pasteItems(*editLayer_, *f.colKeyFrameClip, f.nKeyFrameClipFrames, *edit_);
        services_.ShowEditFrame();
        services_.AddUndoRedoData(1, QString());
    });
}

void TimelineEditor::mnuInsertKeyFrames_Click() {
    keepLayerOnError(QStringLiteral("Sub mnuInsertKeyFrames_Click()"), [this] {
        const KeyFrameEditing& f = frames();
        if (!editLayer_ || !f.colKeyFrameClip || f.colKeyFrameClip->IsEmpty())
            return;
        const std::int32_t at = edit_->nSelFrame;
        // Insert always makes room for the whole clip: cursor 30 with 11 frames shifts 30..40.
        editLayer_->ShiftRight(at, addFrames(std::int64_t{at} + f.nKeyFrameClipFrames, -1));
        pasteItems(*editLayer_, *f.colKeyFrameClip, f.nKeyFrameClipFrames, *edit_);
        services_.ShowEditFrame();
        services_.AddUndoRedoData(1, QString());
    });
}

void TimelineEditor::mnuOverWriteKeyFrames_Click() {
    keepLayerOnError(QStringLiteral("Sub mnuOverWriteKeyFrames_Click()"), [this] {
        const KeyFrameEditing& f = frames();
        if (!editLayer_ || !f.colKeyFrameClip || f.colKeyFrameClip->IsEmpty())
            return;
        const std::int32_t at = edit_->nSelFrame;
        // The range the clip will cover is cleared before the paste.
        editLayer_->RemoveRange(at, addFrames(std::int64_t{at} + f.nKeyFrameClipFrames, -1), true);
        pasteItems(*editLayer_, *f.colKeyFrameClip, f.nKeyFrameClipFrames, *edit_);
        services_.ShowEditFrame();
        services_.AddUndoRedoData(1, QString());
    });
}

// One selected row: a folder shifts the rows it holds but not itself, and any other layer shifts
// itself. Several rows: each row of the clamped range that is neither background nor folder
// shifts.
void TimelineEditor::shiftSelected(bool right) {
    const auto layers = services_.ColEditLayer();
    if (!layers || !editLayer_)
        return;
    const auto shift = [&](clsLayer& layer) {
        return right ? layer.ShiftRight(edit_->nSelFrame, edit_->nSelFrameEnd)
                     : layer.ShiftLeft(edit_->nSelFrame, edit_->nSelFrameEnd);
    };
    bool changed = false;
    if (edit_->nSelLayer == edit_->nSelLayerEnd) {
        if (typeOf(*editLayer_) == SymbolType::LayerFolder) {
            const auto first = editLayer_->FastObject();
            const auto* folder =
                first ? dynamic_cast<const clsLayerFolder*>(first->Object().get()) : nullptr;
            const std::int32_t count = folder ? folder->LayerCount() : 0;
            // The member rows come from the folder's first key frame, clamped to the list; e.g. a
            // folder at row 3 holding 4 layers, in a list of 10 rows, covers rows 4..7.
            const std::int32_t last =
                std::min<std::int64_t>(std::int64_t{edit_->nSelLayer} + count, layers->Count());
            for (std::int32_t r = edit_->nSelLayer + 1; r <= last; ++r) {
                auto& member = *layers->Item(r);
                if (typeOf(member) != SymbolType::LayerFolder && shift(member))
                    changed = true;
            }
        } else if (shift(*editLayer_)) {
            // This path redraws and records its own undo step; changed stays false, so the step is
            // not recorded twice below.
            if (right) {
                showFrameBoxes();
                DispEditTimeLine();
                services_.ShowEditSWFBitmap(0);
            } else {
                services_.ShowEditFrame();
            }
            services_.AddUndoRedoData(1, QString());
        }
    } else {
        const std::int32_t a = std::max(std::min(edit_->nSelLayer, edit_->nSelLayerEnd), 1);
        const std::int32_t b =
            std::min(std::max(edit_->nSelLayer, edit_->nSelLayerEnd), layers->Count());
        for (std::int32_t r = a; r <= b; ++r) {
            auto& layer = *layers->Item(r);
            if (!isBackgroundOrFolder(layer) && shift(layer))
                changed = true;
        }
    }
    if (changed) {
        DispLayers();
        services_.AddUndoRedoData(1, QString());
    }
}

void TimelineEditor::shiftAll(bool right) {
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return;
    bool changed = false;
    // Every layer except the background and folders shifts over the same frame selection, whatever
    // rows are selected.
    for (const auto& layer : *layers) {
        if (isBackgroundOrFolder(*layer))
            continue;
        if (right ? layer->ShiftRight(edit_->nSelFrame, edit_->nSelFrameEnd)
                  : layer->ShiftLeft(edit_->nSelFrame, edit_->nSelFrameEnd))
            changed = true;
    }
    if (changed) {
        DispLayers();
        services_.AddUndoRedoData(1, QString());
    }
}

void TimelineEditor::mnuShiftRight_Click() {
    shiftSelected(true);
}

void TimelineEditor::mnuShiftLeft_Click() {
    shiftSelected(false);
}

void TimelineEditor::mnuShiftRightAll_Click() {
    shiftAll(true);
}

void TimelineEditor::mnuShiftLeftAll_Click() {
    shiftAll(false);
}

// Builds a new layer on a fresh symbol of the given type, with one empty key frame at the cursor.
// It is inserted at the upper selected row, and SelectLayers makes it the edited layer.
void TimelineEditor::insertFrameLayer(std::int32_t type) {
    const auto layers = services_.ColEditLayer();
    if (!layers)
        return;
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(type);
    auto layer = std::make_shared<clsLayer>();
    layer->SymbolData(symbol);
    layer->Add(edit_->nSelFrame, nullptr);
    const std::int32_t row = InsertLayerAt(
        *layers, std::min(edit_->nSelLayer, edit_->nSelLayerEnd), layer, false, false);
    SelectLayers(row, 0, 1);
    services_.AddUndoRedoData(1, QString());
}

void TimelineEditor::mnuAddFrameLabel_Click() {
    insertFrameLayer(SymbolType::FrameLabel);
}

void TimelineEditor::mnuAddFrameAction_Click() {
    insertFrameLayer(SymbolType::FrameAction);
}

void TimelineEditor::mnuScriptEditor_Click(bool checked) {
    ScriptEditing* editor = services_.ScriptEditor();
    // With checked false and the editor not yet loaded, it opens the editor on the chosen panel's
    // script. With checked true, it unloads a loaded editor and hides the dock if shown.
    if (!checked) {
        if (!editor || editor->IsLoaded())
            return;
        const ScriptEditorChoice choice = ChooseScriptEditorTarget(editLayer_.get());
        // Without a panel, the editor gets no frame and script type 3 instead of a text.
        editor->frmFrame(choice.panel ? services_.FramePanelScript(*choice.panel) : nullptr);
        if (choice.panel)
            editor->SetScriptText(choice.kind, choice.text);
        else
            editor->ScriptType(3);
        editor->Show();
        return;
    }
    if (editor && editor->IsLoaded())
        editor->Unload();
    if (services_.picFraScriptEditorVisible())
        services_.HideScriptEditorDock();
}
