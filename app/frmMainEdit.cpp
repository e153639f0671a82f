// The main window's edited timeline: recording undo steps and switching between the main
// timeline and the sprites' own.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/project/ProjectImport.h"
#include "model/project/ProjectServices.h"
#include "model/symbols/SymbolReferences.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsPropertyKoma.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsUndoRedo.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/clsCmdPictureBox.h"

#include <QPalette>
#include <QtDebug>

#include <algorithm>
#include <exception>
#include <functional>
#include <unordered_set>
#include <vector>

namespace {

// Gives its outlines to every text that the symbols brought back show: themselves, and at any
// depth the layers of a sprite, the states of a button and the pictures of an animation. A
// sprite may come back showing a text that did not come back with it; the canvas and the
// previews draw it with the font cache, which has no glyphs for a font no listed text uses.
void addOutlinesOfShown(const std::vector<std::shared_ptr<clsSymbolData>>& restored) {
    using Link = SymbolReferences::Link;
    ProjectServices& services = ProjectServices::Current();
    std::unordered_set<const clsSymbolData*> seen;
    std::vector<std::shared_ptr<clsSymbolData>> open;
    const auto reach = [&](const std::shared_ptr<clsSymbolData>& s) {
        if (s && seen.insert(s.get()).second)
            open.push_back(s);
    };
    for (const auto& s : restored)
        reach(s);
    while (!open.empty()) {
        const std::shared_ptr<clsSymbolData> s = std::move(open.back());
        open.pop_back();
        switch (s->eType()) {
        case SymbolType::Text:
            services.SetOutLine(*s);
            break;
        case SymbolType::Sprite:
            if (const auto layers = SymbolReferences::Layers(*s))
                for (const auto& layer : *layers)
                    reach(layer ? layer->SymbolData() : nullptr);
            break;
        case SymbolType::Button:
            for (const Link link : {Link::Up, Link::Over, Link::Down, Link::HitTest})
                reach(SymbolReferences::Linked(*s, link));
            break;
        case SymbolType::Koma:
            if (const auto* koma = dynamic_cast<const clsPropertyKoma*>(s->PropertyData().get()))
                for (const auto& picture : *koma)
                    reach(picture);
            break;
        default:
            break;
        }
    }
}

// A colour from its red, green and blue bytes (the model stores it with red in the low byte).
QColor rgb(int r, int g, int b) {
    return QColor(r, g, b);
}

void setBackColor(QLabel* label, const QColor& color) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, color);
    label->setPalette(palette);
}

} // namespace

void frmMain::attachHistory(const std::shared_ptr<clsUndoRedo>& history) {
    if (m_cUndoRedo_ == history)
        return;
    if (m_cUndoRedo_) {
        m_cUndoRedo_->OnUndo = nullptr;
        m_cUndoRedo_->OnRedo = nullptr;
    }
    m_cUndoRedo_ = history;
    if (m_cUndoRedo_) {
        m_cUndoRedo_->OnUndo = [this](bool enable) { OnUndo(enable); };
        m_cUndoRedo_->OnRedo = [this](bool enable) { OnRedo(enable); };
    }
}

void frmMain::OnUndo(bool enable) {
    mnuUndoRedo_[0]->setEnabled(enable);
    if (clsCmdPictureBox* button = ToolBarButton(QStringLiteral("picCmdUndo")))
        button->Enabled(enable);
}

void frmMain::OnRedo(bool enable) {
    mnuUndoRedo_[1]->setEnabled(enable);
    if (clsCmdPictureBox* button = ToolBarButton(QStringLiteral("picCmdRedo")))
        button->Enabled(enable);
}

void frmMain::mnuUndoRedo_Click(std::int32_t index) {
    // A step whose layers would now close a loop (the project changed since it was kept, by a
    // button's states or another timeline) is refused and stays in the history.
    if (const auto next = m_cUndoRedo_->Next(index == 0)) {
        std::shared_ptr<clsSymbolData> shown;
        if (QString tree;
            TimelineLoop::Restores(*next->ColEditLayer(), next->inSprite(), shown, tree)) {
            const auto sprite = next->inSprite();
            TimelineLoop::ShowStepRefusal(index == 0, sprite ? sprite->Value() : shown->Value(),
                                          tree);
            return;
        }
    }
    auto& colSymbol = project_.colSymbol();
    const std::int32_t symbols = colSymbol.Count();
    auto state = std::make_shared<clsUndoRedoData>();
    std::shared_ptr<clsSymbolData> sprite;
    std::int32_t key = 0;
    const bool stepped = index == 0
                             ? m_cUndoRedo_->Undo(state, colSymbol, sprite, edit_->nSelLayer, key)
                             : m_cUndoRedo_->Redo(state, colSymbol, sprite, edit_->nSelLayer, key);
    if (!stepped)
        return;
    edit_->nEditSprite = -1;
    for (std::int32_t i = 1; sprite && i <= colSymbol.Count(); ++i)
        if (colSymbol.Item(i) == sprite)
            edit_->nEditSprite = i;
    if (!state->inSprite())
        project_.colMainLayer(state->ColEditLayer());
    ColEditLayer_ = state->ColEditLayer();
    // The row the step left may be past the restored layers, or none (0) when the step had
    // emptied the timeline, as a removed symbol's layers can: the restored state's own row is
    // selected then, a row that exists whenever there are layers.
    if (edit_->nSelLayer < 1 || ColEditLayer_->Count() < edit_->nSelLayer) {
        const std::int32_t count = ColEditLayer_->Count();
        const std::int32_t row = count == 0 ? state->SelIndex : std::clamp(state->SelIndex, 1, count);
        edit_->nSelLayer = row;
        edit_->nSelLayerEnd = row;
    }
    EditLayer_ = state->EditLayer;
    if (colSymbol.Count() != symbols) {
        // Symbols the restored layers use came back at the end of the list (position 0).
        std::vector<std::shared_ptr<clsSymbolData>> restored;
        for (const auto& s : colSymbol)
            if (s->Index() == 0)
                restored.push_back(s);
        addOutlinesOfShown(restored);
        for (const auto& item : restored) {
            clsSymbolData& s = *item;
            // Checked against the symbols that stayed in the list (they keep their positions);
            // the new ID is one no symbol uses, restored ones included.
            if (!ProjectImport::IsUniqueID(colSymbol, s.ID(), s.Index()))
                s.ID(ProjectImport::GetFreeID(colSymbol));
        }
        // The list positions the symbols keep; the symbol grid rebuilds them too.
        for (std::int32_t i = 1; i <= colSymbol.Count(); ++i)
            colSymbol.Item(i)->Index(i);
        if (seams_.symbols) {
            seams_.symbols->RefreshSymbolGrid();
            seams_.symbols->m_fgrdSymbol_SelChange();
        }
    }
    std::int32_t row = edit_->nSelLayer;
    SetLayers(edit_->nEditSprite, row, key);
}

void frmMain::AddUndoRedoData(std::int32_t stage, const QString& tag) {
    clsUndoRedoData state;
    state.ColEditLayer(ColEditLayer_);
    if (edit_->nEditSprite > 0 && edit_->nEditSprite <= project_.colSymbol().Count())
        state.inSprite(project_.colSymbol().Item(edit_->nEditSprite));
    state.SelIndex = edit_->nSelLayer;
    state.ObjIndex = EditLayer_ ? EditLayer_->SelectIndex() : 0;
    clsProject::AddUndoRedoData(*m_cUndoRedo_, stage, tag, state);
}

void frmMain::AddUndoRedoData2(std::shared_ptr<clsUndoRedo>& history,
                               const std::shared_ptr<LayerCollection>& layers,
                               const std::shared_ptr<clsSymbolData>& sprite, std::int32_t stage) {
    clsUndoRedoData state;
    state.ColEditLayer(layers);
    state.inSprite(sprite);
    state.SelIndex = 1;
    state.ObjIndex = 0;
    if (!history) {
        history = std::make_shared<clsUndoRedo>();
        history->MaxHistory(ProjectServices::Current().GetUndoRedoMaxCount());
        history->Owner(sprite);
        project_.KeepHistory(sprite);
        clsProject::AddUndoRedoData(*history, 0, QString(), state);
        return;
    }
    history->Tag(QString());
    clsProject::AddUndoRedoData(*history, stage, QString(), state);
}

void frmMain::ShowMainCaption() {
    if (edit_->nEditSprite != -1)
        return;
    lblEditName_->setText(QStringLiteral("メイン(SWF") + QString::number(project_.SWFVersion()) +
                          u',' + QString::number(project_.MainWidth()) + u'*' +
                          QString::number(project_.MainHeight()) + u',' +
                          vb::CStr(project_.ProjectFrameRate()) + u')');
}

void frmMain::ShowEditCaption() {
    const auto& list = project_.colSymbol();
    if (edit_->nEditSprite < 1 || edit_->nEditSprite > list.Count()) {
        ShowMainCaption();
        return;
    }
    const auto& s = list.Item(edit_->nEditSprite);
    if (const auto* sprite = dynamic_cast<const clsPropertySprite*>(s->PropertyData().get()))
        lblEditName_->setText(sprite->SpriteName() + QStringLiteral(" (ID：") +
                              QString::number(s->ID()) + u')');
}

void frmMain::SetLayers(std::int32_t sprite, std::int32_t& row, std::int32_t& key) {
    try {
        edit_->nHitLayer = 0;
        if (sprite == 0)
            return;
        const bool changed = sprite != edit_->nEditSprite;
        edit_->nEditSprite = sprite;
        std::shared_ptr<clsSymbolData> spriteSymbol;
        if (sprite == -1) {
            ShowMainCaption();
            setBackColor(lblEditName_, rgb(192, 192, 255));
            ColEditLayer_ = project_.colMainLayer();
            if (seams_.canvas)
                seams_.canvas->SetCanvasSize(project_.MainWidth(), project_.MainHeight());
        } else {
            spriteSymbol = project_.colSymbol().Item(sprite);
            const auto* property =
                dynamic_cast<const clsPropertySprite*>(spriteSymbol->PropertyData().get());
            if (!property)
                throw vb::VbError(13, QStringLiteral("frmMain"),
                                  QStringLiteral("型が一致しません。"));
            ShowEditCaption();
            setBackColor(lblEditName_, rgb(255, 192, 192));
            ColEditLayer_ = property->colLayer();
            if (seams_.canvas)
                seams_.canvas->SetCanvasSize(property->Width(), property->height());
            if (ColEditLayer_->IsEmpty()) {
                SetSelFrame(0, 1);
                SetSelFrame(1, 1);
            }
        }
        edit_->nSelLayer = row;
        edit_->nSelLayerEnd = row;
        // The end is the new timeline's own: held last key frames are fitted to it.
        timeline_->Editor().UpdateEndFrame();
        if (ColEditLayer_->IsEmpty()) {
            EditLayer_.reset();
        } else {
            EditLayer_ = ColEditLayer_->Item(edit_->nSelLayer);
            if (key != 0) {
                if (key > EditLayer_->ObjectCount())
                    key = EditLayer_->ObjectCount();
                EditLayer_->SelectIndex(key);
            }
        }
        if (TimelineRefresh)
            TimelineRefresh(changed);
        ShowEditFrame();
        if (changed && blUndoRedoSprite) {
            if (sprite == -1) {
                attachHistory(project_.inMainUndoRedo());
            } else {
                std::shared_ptr<clsUndoRedo> history = SymbolReferences::History(*spriteSymbol);
                if (!history) {
                    AddUndoRedoData2(history, ColEditLayer_, spriteSymbol, 1);
                    SymbolReferences::History(*spriteSymbol, history);
                }
                attachHistory(history);
            }
            m_cUndoRedo_->RaiseOnUndoRedo();
        }
    } catch (const vb::VbError& e) {
        prompt::MsgBox(QStringLiteral("Sub SetLayers(") + QString::number(sprite) +
                           QStringLiteral(", ") + QString::number(row) + QStringLiteral(", ") +
                           QString::number(key) + QStringLiteral(")\nErr Number：") +
                           QString::number(e.number()) + u'\n' + e.description(),
                       prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
    }
}

void frmMain::ShowWorkAsItStands() {
    project_.MarkProjectModified();
    // Each pane on its own: one that fails leaves the others shown.
    const auto attempt = [](const char* pane, const std::function<void()>& show) {
        try {
            show();
        } catch (const std::exception& error) {
            qWarning().noquote() << "Quillo: the" << pane
                                 << "could not be shown after an error:" << error.what();
        } catch (...) {
            qWarning().noquote() << "Quillo: the" << pane << "could not be shown after an error";
        }
    };
    attempt("timeline", [this] {
        // A sprite no longer in the list, or no longer holding the edited layers, leaves the
        // main timeline edited.
        bool edited = edit_->nEditSprite == -1;
        if (edit_->nEditSprite > 0 && edit_->nEditSprite <= project_.colSymbol().Count()) {
            const auto* sprite = dynamic_cast<const clsPropertySprite*>(
                project_.colSymbol().Item(edit_->nEditSprite)->PropertyData().get());
            edited = sprite && sprite->colLayer() == ColEditLayer_;
        }
        if (!edited || !ColEditLayer_) {
            std::int32_t row = 1;
            std::int32_t key = 0;
            SetLayers(-1, row, key);
            return;
        }
        // Selects the row again, or the last one when it is gone, and redraws the layer table,
        // the timeline and the key-frame pane.
        timeline_->Editor().SelectLayers(std::max(edit_->nSelLayer, 1), 0, 1);
    });
    attempt("canvas", [this] {
        if (seams_.canvas)
            seams_.canvas->ShowEditSWFBitmap(0);
    });
    attempt("symbol list", [this] {
        if (seams_.symbols)
            seams_.symbols->RefreshSymbolGrid();
    });
}

void frmMain::ChangeSprite(std::int32_t MenuID) {
    if (MenuID == 0) {
        if (TimelineRefresh)
            TimelineRefresh(false);
        return;
    }
    if (MenuID == edit_->nEditSprite)
        return;
    std::int32_t row = 1;
    std::int32_t key = 0;
    SetLayers(MenuID, row, key);
    if (!blUndoRedoSprite)
        AddUndoRedoData(2, QString());
}

void frmMain::SetSelFrame(std::int32_t which, std::int32_t frame) {
    if (which == 0)
        edit_->nSelFrame = frame;
    else
        edit_->nSelFrameEnd = frame;
    if (seams_.panels)
        seams_.panels->SetSelFrame(which, frame);
}

void frmMain::ShowEditFrame() {
    if (m_cUndoRedo_)
        m_cUndoRedo_->Tag(QString());
    if (seams_.panels)
        seams_.panels->ShowEditFrame();
}
