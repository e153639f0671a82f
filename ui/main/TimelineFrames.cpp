// The timeline surface's mouse, keys and tip, and the start-frame and frame-count boxes of the
// key-frame panel with the shared number box they bind.
//
// The gesture lives in picTimeLine's Tag: "SelRow" selects frames on the edited row,
// "SelBounds" drags the selected key frame in drag mode, "Prev" scrubs the ruler, and "disable"
// marks a press handed to the layer table (its selection then redraws nothing itself).

#include "core/HandlerFailure.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "core/vb/wrap.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "ui/main/KeyFrameEditing.h"
#include "ui/main/TimelineServices.h"
#include "ui/widgets/ControlWatch.h"
#include "ui/widgets/GdiDraw.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/mToolTips.h"

#include <QEvent>
#include <QLabel>
#include <QScrollBar>

#include <algorithm>
#include <limits>

namespace {

constexpr std::int32_t BandHeight = 26;
constexpr std::int32_t MaxLong = std::numeric_limits<std::int32_t>::max();
constexpr std::uint32_t Red = SysColor::RGB(255, 0, 0);

// Rounds a mouse position given as a float to a whole pixel, using the half-to-even rule of
// vb::RoundHalfEven.
std::int32_t whole(float v) {
    return std::int32_t(vb::RoundHalfEven(v));
}

// A layer with no symbol data counts as the background layer.
std::int32_t typeOf(const clsLayer& layer) {
    return layer.SymbolData() ? layer.SymbolData()->eType() : SymbolType::Background;
}

// The frame lies in the selection between the cursor and its other end, in either order.
bool inSelection(const EditState& e, std::int32_t frame) {
    // Takes the cursor and its other end in either order. For example, with nSelFrame 8 and
    // nSelFrameEnd 5, frames 5 to 8 are selected.
    return frame == e.nSelFrame || (frame >= std::min(e.nSelFrame, e.nSelFrameEnd) &&
                                    frame <= std::max(e.nSelFrame, e.nSelFrameEnd));
}

// The ruler scrub's red line at x over the whole surface, shown at once.
void drawScrubLine(PictureBox& box, std::int32_t x) {
    {
        // The inner block closes the Scanlines over the image before Refresh shows the surface.
        GdiDraw::Scanlines lines(box.Image());
        lines.Line(x, 0, x, box.Image().height(), SysColor::ToQColor(Red).rgb());
    }
    box.Refresh();
}

// The tip of key frame k of a layer: its type text and span, and what it holds.
QString tipOf(const clsLayer& layer, std::int32_t k) {
    // No tip is given for a layer without a symbol, for the background or for a layer folder.
    const auto& symbol = layer.SymbolData();
    if (!symbol)
        return {};
    const std::int32_t t = symbol->eTypeEx();
    if (t == SymbolType::Background || t == SymbolType::LayerFolder)
        return {};
    const auto key = layer.Object(k);
    // For example, a key frame starting at frame 10 and showing 5 frames gives the type text
    // followed by " [10(5)]".
    const QString base = symbol->TypeTextEx() + QStringLiteral(" [") +
                         QString::number(key->StartFrame()) + u'(' +
                         QString::number(key->DispCount()) + QStringLiteral(")]");
    const KeyFrameObject* object = key->Object().get();
    QString inner;
    // Labels, sounds and frame actions add a second line holding their timeline text in brackets.
    // If the object is not of the expected class, the brackets stay empty.
    switch (t) {
    case SymbolType::FrameLabel:
        if (const auto* label = dynamic_cast<const clsObjFrameLabel*>(object))
            inner = label->TimeLineText();
        return base + QStringLiteral("\r\n[") + inner + u']';
    case SymbolType::Sound:
        if (const auto* sound = dynamic_cast<const clsObjSound*>(object))
            inner = sound->TimeLineText();
        return base + QStringLiteral("\r\n[") + inner + u']';
    case SymbolType::FrameAction:
        if (const auto* action = dynamic_cast<const clsObjFrameAction*>(object))
            inner = action->TimeLineText();
        return base + QStringLiteral("\r\n[") + inner + u']';
    case SymbolType::SymbolFolder:
    case SymbolType::SymbolFolderOpen:
        return base;
    default:
        break;
    }
    // Other types show the position of their element, or only the base line when they have no
    // element.
    const auto element = key->Element();
    if (!element)
        return base;
    return base + QStringLiteral("\r\nX：") + vb::CStr(element->X()) + QStringLiteral(" Y：") +
           vb::CStr(element->Y());
}

// The key frame of a layer drawn under x: the one that starts at the frame there, else the one
// whose frames hold it; 0 for none.
std::int32_t keyFrameUnder(const clsLayer& layer, std::int32_t x) {
    // The start-frame lookup wins. Otherwise the loop finds the key frame whose span holds the
    // frame. For example, a key frame from 5 to 9 is found for frame 7. Indexes count from 1.
    if (const std::int32_t k = layer.GetCursorObjIndex(x); k != 0)
        return k;
    const std::int32_t frame = layer.CheckFrame(x);
    for (std::int32_t i = 1; i <= layer.ObjectCount(); ++i) {
        const auto& key = layer.Object(i);
        if (key->StartFrame() <= frame && frame <= key->endFrame())
            return i;
    }
    return 0;
}

} // namespace

// Every accessor below reaches the key-frame state through here. The const_cast lets const
// accessors such as mnuTimeLine create the state too.
TimelineEditor::KeyFrameEditing& TimelineEditor::frames() const {
    // Made on first use: the editor's constructor knows nothing of it.
    auto& self = const_cast<TimelineEditor&>(*this);
    if (!self.frames_)
        self.frames_ = std::make_shared<KeyFrameEditing>();
    return *frames_;
}

void TimelineEditor::ConnectTimeLine(QMenu* timeLine, QMenu* ruler) {
    KeyFrameEditing& f = frames();
    PictureBox& box = picTimeLine();
    // A click gives the timeline the keyboard focus, which its KeyDown handler and its lost-focus
    // handler rely on.
    box.setFocusPolicy(Qt::ClickFocus);
    connect(&box, &PictureBox::MouseDown, this, &TimelineEditor::picTimeLine_MouseDown);
    connect(&box, &PictureBox::MouseMove, this, &TimelineEditor::picTimeLine_MouseMove);
    connect(&box, &PictureBox::MouseUp, this, &TimelineEditor::picTimeLine_MouseUp);
    connect(&box, &PictureBox::DblClick, this, &TimelineEditor::picTimeLine_DblClick);
    // The timeline may outlive the editor, and a window torn down with the focus in it moves the
    // focus as its controls go. A pop-up menu taking the keyboard is no loss of the focus.
    auto lost = ControlWatch::Defaults();
    // With the editor as owner, the watch is tied to the editor, not only to the box.
    lost.owner = this;
    lost.popupFocusOutCounts = false;
    ControlWatch::On(
        &box, QEvent::FocusOut, [this] { picTimeLine_LostFocus(); }, std::move(lost));
    connect(&box, &PictureBox::KeyDown, this, &TimelineEditor::picTimeLine_KeyDown);
    // Leaving any bound number box validates it through m_inNumTextBox_Validate.
    connect(&f.m_inNumTextBox, &clsNumTextBox::Validate, this,
            &TimelineEditor::m_inNumTextBox_Validate);

    // The object name given here is what the command table below matches; the caption is only what
    // the user sees.
    const auto item = [](QMenu& menu, const char* name, const char* caption) {
        auto* action = menu.addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromUtf8(name));
    };
    // Without a window menu, the editor builds its own with the eleven key-frame commands.
    // KeyFrameEditing owns that menu.
    if (!timeLine) {
        f.ownTimeLine = std::make_unique<QMenu>();
        f.ownTimeLine->setObjectName(QStringLiteral("mnuTimeLine"));
        for (const auto& [name, caption] : {std::pair{"mnuCutKeyFrames", "切り取り(&T)"},
                                            {"mnuCopyKeyFrames", "コピー(&C)"},
                                            {"mnuPasteKeyFrames", "貼り付け(&P)"},
                                            {"mnuOverWriteKeyFrames", "上書き(&O)"},
                                            {"mnuInsertKeyFrames", "挿入(&I)"},
                                            {"mnuRemoveKeyFrames", "削除(&D)"},
                                            {"mnuAddKeyFrame", "キーフレーム追加(&A)"},
                                            {"mnuShiftRight", "右へシフト(&R)"},
                                            {"mnuShiftLeft", "左へシフト(&L)"},
                                            {"mnuShiftRightAll", "全体を右へシフト(&G)"},
                                            {"mnuShiftLeftAll", "全体を左へシフト(&H)"}})
            item(*f.ownTimeLine, name, caption);
        timeLine = f.ownTimeLine.get();
    }
    // The loop below walks only timeLine's actions, so no item of the ruler menu is connected
    // here.
    if (!ruler) {
        f.ownTimeLine2 = std::make_unique<QMenu>();
        f.ownTimeLine2->setObjectName(QStringLiteral("mnuTimeLine2"));
        item(*f.ownTimeLine2, "mnuJump", "ジャンプ(&J)");
        ruler = f.ownTimeLine2.get();
    }
    f.mnuTimeLine = timeLine;
    f.mnuTimeLine2 = ruler;

    // A name missing from the menu connects nothing. Each command runs through
    // HandlerFailure::Guarded.
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"mnuCutKeyFrames", [this] { mnuCutKeyFrames_Click(); }},
        {"mnuCopyKeyFrames", [this] { mnuCopyKeyFrames_Click(); }},
        {"mnuPasteKeyFrames", [this] { mnuPasteKeyFrames_Click(); }},
        {"mnuOverWriteKeyFrames", [this] { mnuOverWriteKeyFrames_Click(); }},
        {"mnuInsertKeyFrames", [this] { mnuInsertKeyFrames_Click(); }},
        {"mnuRemoveKeyFrames", [this] { mnuRemoveKeyFrames_Click(); }},
        {"mnuAddKeyFrame", [this] { mnuAddKeyFrame_Click(); }},
        {"mnuShiftRight", [this] { mnuShiftRight_Click(); }},
        {"mnuShiftLeft", [this] { mnuShiftLeft_Click(); }},
        {"mnuShiftRightAll", [this] { mnuShiftRightAll_Click(); }},
        {"mnuShiftLeftAll", [this] { mnuShiftLeftAll_Click(); }},
    };
    // Every action carrying a matching name is connected, so two items with one name both run the
    // command.
    for (const auto& [name, run] : commands) {
        for (QAction* action : timeLine->actions())
            if (action->objectName() == QLatin1String(name))
                connect(action, &QAction::triggered, this, HandlerFailure::Guarded(run));
    }
}

// Before ConnectTimeLine has run, the stored pointer is null, so ConnectTimeLine must run first.
QMenu& TimelineEditor::mnuTimeLine() const {
    return *frames().mnuTimeLine;
}

QMenu& TimelineEditor::mnuTimeLine2() const {
    return *frames().mnuTimeLine2;
}

// Either box may be null. A box given here binds the shared number box when it gets the focus.
void TimelineEditor::FrameBoxes(QLineEdit* txtSFrame, QLineEdit* txtFrameCnt) {
    KeyFrameEditing& f = frames();
    f.txtSFrame = txtSFrame;
    f.txtFrameCnt = txtFrameCnt;
    if (txtSFrame)
        clsNumTextBox::OnFocusIn(txtSFrame, this, [this] { txtSFrame_GotFocus(); });
    if (txtFrameCnt)
        clsNumTextBox::OnFocusIn(txtFrameCnt, this, [this] { txtFrameCnt_GotFocus(); });
}

clsNumTextBox& TimelineEditor::m_inNumTextBox() const {
    return frames().m_inNumTextBox;
}

void TimelineEditor::SetNumTextBox(QLineEdit* box, std::int32_t mode, double min, double max) {
    clsNumTextBox& n = m_inNumTextBox();
    // Follow comes first, so the mode and range set next apply to the newly bound box.
    n.Follow(box);
    n.mode(mode);
    n.Min(min);
    n.Max(max);
}

void TimelineEditor::UnbindNumTextBox() {
    // A default-built box supplies the defaults that are copied over, which leaves no range and no
    // text to restore.
    const clsNumTextBox fresh;
    clsNumTextBox& n = m_inNumTextBox();
    n.TextObject(nullptr);
    n.mode(fresh.mode());
    n.Min(fresh.Min());
    n.Max(fresh.Max());
    n.DefaultString(fresh.DefaultString());
}

const QString& TimelineEditor::TimeLineTipText() const {
    return frames().tipText;
}

std::int32_t TimelineEditor::nTipLayer() const {
    return frames().nTipLayer;
}

bool TimelineEditor::HasKeyFrameAt(std::int32_t frame) const {
    if (!editLayer_)
        return false;
    for (const auto& k : *editLayer_)
        if (k->StartFrame() == frame)
            return true;
    return false;
}

// The Tag is cleared first, so no earlier gesture survives a new press.
void TimelineEditor::picTimeLine_MouseDown(int Button, int Shift, float X, float Y) {
    PictureBox& box = picTimeLine();
    box.Tag.clear();
    const std::int32_t x = whole(X);
    const std::int32_t y = whole(Y);
    const std::int32_t first = firstFrame();
    const std::int32_t w = lineScale_;

    // In the ruler band, only a left press with a non-empty timeline starts the "Prev" scrub.
    if (y < BandHeight) {
        const auto layers = services_.ColEditLayer();
        if (Button != 1 || !layers || layers->IsEmpty())
            return;
        box.Tag = QStringLiteral("Prev");
        // Worked example with w = 8, x = 37 and first frame 10: the column f is 4, the frame is
        // 14, and the line is drawn at 4*8 + 4 - 1 = 35, the middle of the column.
        const std::int32_t f = x / w;
        const std::int32_t frame = f + first;
        // The current image becomes the background picture, so a later Cls during the scrub erases
        // only the red line.
        box.Picture(box.Image());
        box.ForeColor(Red);
        drawScrubLine(box, f * w + w / 2 - 1);
        if (frame != edit_->nShownFrame)
            services_.ShowEditSWFBitmap(frame);
        return;
    }

    // Below the band, only a left or right press with an edited layer does anything.
    if ((Button != 1 && Button != 2) || !editLayer_)
        return;
    // In drag mode, a press outside the key frame's bounds (0 from CheckBoundsTimeLine) leaves
    // drag mode.
    if (editLayer_->blMouseEdit() && editLayer_->CheckBoundsTimeLine(x, y) == 0) {
        editLayer_->blMouseEdit(false);
        box.unsetCursor();
    }
    if (editLayer_->blMouseEdit()) {
        // The position is turned into a pixel offset from frame 1, computed in 64 bits and then
        // clamped. For example, first frame 10, w = 8 and x = 37 give 37 + 72 = 109.
        editLayer_->SetMouseEditData(vb::ClampLong(std::int64_t{x} + std::int64_t{first - 1} * w),
                                     edit_->nSelFrame, edit_->nSelFrameEnd);
        box.Tag = QStringLiteral("SelBounds");
    } else {
        bool handed = false;
        // A press off the edited row goes to the layer table as a header press (x = -1). The
        // "disable" Tag keeps the table's selection from redrawing on its own.
        if (editLayer_->CheckRow(y) == 0) {
            box.Tag = QStringLiteral("disable");
            picDataTbl_MouseDown(1, Shift, -1, float(y));
            handed = true;
        }
        bool rightInside = false;
        // The row is tested again after the hand-over, against the edited layer as it now stands.
        if (editLayer_ && editLayer_->CheckRow(y) != 0) {
            const std::int32_t frame = editLayer_->CheckFrame(x);
            // A right press inside the frame selection keeps the selection for the context menu.
            // Without a hand-over it returns at once, leaving the press position unrecorded.
            if (Button == 2 && inSelection(*edit_, frame)) {
                rightInside = true;
                if (!handed)
                    return;
            } else {
                // The other end of the selection always moves. With Shift (1) only it moves, which
                // extends the selection. Otherwise the cursor moves as well.
                box.Tag = QStringLiteral("SelRow");
                services_.SetSelFrame(1, frame);
                if (Shift == 1) {
                    DispEditTimeLine();
                } else {
                    if (!handed)
                        services_.FocusActiveForm();
                    services_.SetSelFrame(0, frame);
                    // Ctrl (2) adds a key frame at the frame. The row is redrawn here only when
                    // AddKeyFrame fails.
                    if (Shift == 2) {
                        if (!AddKeyFrame())
                            DispEditTimeLine();
                    } else {
                        const std::int32_t before = editLayer_->SelectIndex();
                        // When the press stays within the same key frame, only the row is redrawn.
                        // A press on another key frame shows that frame in full.
                        if (editLayer_->SetSelectIndex(frame) == before) {
                            DispEditTimeLine();
                            if (edit_->blCursorFrameDisp && !handed)
                                services_.ShowEditSWFBitmap(0);
                        } else {
                            services_.ShowEditFrame();
                        }
                    }
                }
            }
        } else {
            services_.FocusActiveForm();
        }
        // The Tag is cleared only if it still reads "disable"; a SelRow set since is kept. The
        // full redraw stands in for the one the table's selection skipped.
        if (handed) {
            if (box.Tag == QLatin1String("disable"))
                box.Tag.clear();
            DispLayers();
            services_.ShowEditFrame();
            if (rightInside)
                return;
        }
    }
    // The press position is kept for the double click, which rebuilds the tip from it.
    if (editLayer_) {
        editLayer_->MouseDownX(x);
        editLayer_->MouseDownY(y);
    }
}

void TimelineEditor::picTimeLine_MouseMove(int Button, int, float X, float Y) {
    const std::int32_t x = whole(X);
    const std::int32_t y = whole(Y);
    ToolTipWindow* tips = services_.hToolTip();
    // A move reported at 0,0 while a tip is shown is ignored.
    if (x == 0 && y == 0 && tips && tips->Tip())
        return;
    PictureBox& box = picTimeLine();
    if (Button == 1) {
        if (!editLayer_)
            return;
        QScrollBar& bar = hscTimeLine();
        bool scrolled = false;
        // Dragging near an edge scrolls one frame per move. On the right the maximum is raised to
        // stay a page ahead. For example, value 20, page 30 and maximum 45 give value 21 and
        // maximum 51.
        if (x <= 15 && bar.value() - 1 >= bar.minimum()) {
            bar.setValue(bar.value() - 1);
            scrolled = true;
        } else if (x > box.ScaleWidth() - 16) {
            const std::int32_t v = bar.value() + 1;
            if (bar.maximum() < v + bar.pageStep())
                bar.setMaximum(v + bar.pageStep());
            bar.setValue(v);
            scrolled = true;
        }
        const std::int32_t first = firstFrame();
        const std::int32_t w = lineScale_;
        if (box.Tag == QLatin1String("SelRow")) {
            services_.SetSelFrame(1, editLayer_->CheckFrame(x));
            DispEditTimeLine();
        } else if (box.Tag == QLatin1String("SelBounds")) {
            // The drag-mode move gets the same pixel offset from frame 1 as the press, and is
            // bounded by the end frame.
            editLayer_->MouseEditMove(vb::ClampLong(std::int64_t{x} + std::int64_t{first - 1} * w),
                                      edit_->nSelFrame, edit_->nSelFrameEnd, edit_->nEndFrame);
            DispEditTimeLine();
        } else if (box.Tag == QLatin1String("Prev")) {
            // A position left of the surface counts as column 0. An unchanged frame without a
            // scroll draws nothing.
            const std::int32_t f = x < 0 ? 0 : x / w;
            const std::int32_t frame = f + first;
            if (frame == edit_->nShownFrame && !scrolled)
                return;
            // After a scroll the surface has been redrawn, so the new image becomes the
            // background. Otherwise Cls puts the saved background back, which erases the old line.
            if (scrolled) {
                box.Picture(box.Image());
                box.ForeColor(Red);
            } else {
                box.Cls();
            }
            drawScrubLine(box, f * w + w / 2 - 1);
            if (frame != edit_->nShownFrame)
                services_.ShowEditSWFBitmap(frame);
        }
        return;
    }
    // Only a move with no button down updates the tip.
    if (Button == 0)
        timeLineTip(x, y);
}

void TimelineEditor::timeLineTip(std::int32_t x, std::int32_t y) {
    KeyFrameEditing& f = frames();
    QString text;
    std::int32_t index = 0;
    // In drag mode the cursor shows what a press would do: 1 and 3 resize horizontally, 2 moves.
    // The tip text stays empty and the layer index stays 0.
    if (editLayer_ && editLayer_->blMouseEdit()) {
        switch (editLayer_->CheckBoundsTimeLine(x, y)) {
        case 1:
        case 3:
            picTimeLine().setCursor(Qt::SizeHorCursor);
            break;
        case 2:
            picTimeLine().setCursor(Qt::SizeAllCursor);
            break;
        default:
            picTimeLine().unsetCursor();
            break;
        }
    } else if (editLayer_) {
        const auto layers = services_.ColEditLayer();
        // nBottomLayer + 1 marks a position below every shown row. The search covers only the
        // shown rows that exist.
        index = edit_->nBottomLayer + 1;
        if (layers) {
            const std::int32_t last = std::min(edit_->nBottomLayer, layers->Count());
            for (std::int32_t i = std::max(edit_->nTopLayer, 1); i <= last; ++i) {
                const auto& layer = *layers->Item(i);
                if (layer.CheckRow(y) == 0)
                    continue;
                index = i;
                if (const std::int32_t k = keyFrameUnder(layer, x); k != 0)
                    text = tipOf(layer, k);
                break;
            }
        }
    }
    // The tooltip is updated only when the text or the layer under the pointer changed.
    if (text == f.tipText && index == f.nTipLayer)
        return;
    f.nTipLayer = index;
    f.tipText = text;
    if (ToolTipWindow* tips = services_.hToolTip())
        tips->UpdateTipText(&picTimeLine(), text);
}

void TimelineEditor::picTimeLine_MouseUp(int Button, int Shift, float X, float Y) {
    PictureBox& box = picTimeLine();
    const std::int32_t x = whole(X);
    const std::int32_t y = whole(Y);
    if (Button == 1) {
        if (!editLayer_)
            return;
        // If MouseEditUp declines, nothing changes. Otherwise the boxes are refilled and the key
        // frames refitted from the selected one, then one undo step follows.
        if (box.Tag == QLatin1String("SelBounds")) {
            const std::int32_t at =
                vb::ClampLong(std::int64_t{x} + std::int64_t{firstFrame() - 1} * lineScale_);
            if (!editLayer_->MouseEditUp(at, edit_->nSelFrame, edit_->nSelFrameEnd,
                                         edit_->nEndFrame))
                return;
            showFrameBoxes();
            editLayer_->ChangeStartFrame(editLayer_->SelectIndex(), edit_->nEndFrame);
            DispEditTimeLine();
            services_.ShowEditSWFBitmap(0);
            services_.AddUndoRedoData(1, QString());
        } else if (box.Tag == QLatin1String("Prev")) {
            // Drawing the ruler with a clear drops the scrub line from the background. The full
            // redraw then puts the rows back.
            DrawTimeLineScale(true);
            DispLayers();
            services_.ShowEditSWFBitmap(0);
        } else if (box.Tag == QLatin1String("SelRow")) {
            // A release with Alt (4) shifts the selected frames left; with Alt and Ctrl (6) it
            // shifts them right.
            if (Shift == 4)
                mnuShiftLeft_Click();
            else if (Shift == 6)
                mnuShiftRight_Click();
        }
        return;
    }
    if (Button != 2)
        return;
    // The popup position adds the client area's offset before mapping to screen coordinates.
    const QPoint at = box.mapToGlobal(QPoint(x, y) + box.ClientRect().topLeft());
    // Below the band, the key-frame menu appears only over the edited row and is enabled first.
    // The ruler band gets mnuTimeLine2.
    if (y >= BandHeight) {
        if (!editLayer_ || editLayer_->CheckRow(y) == 0)
            return;
        EnableTimeLineMenu();
        mnuTimeLine().popup(at);
    } else {
        mnuTimeLine2().popup(at);
    }
}

void TimelineEditor::picTimeLine_DblClick() {
    // Only a double click that followed a frame press on the edited row counts.
    if (!editLayer_ || picTimeLine().Tag != QLatin1String("SelRow"))
        return;
    // On a folder layer, the double click toggles the expand state held by its first key frame,
    // redraws everything and records an undo step.
    if (typeOf(*editLayer_) == SymbolType::LayerFolder) {
        const auto first = editLayer_->FastObject();
        if (auto* folder = first ? dynamic_cast<clsLayerFolder*>(first->Object().get()) : nullptr) {
            folder->Expand(!folder->Expand());
            DispLayers();
            services_.AddUndoRedoData(1, QString());
        }
        return;
    }
    std::shared_ptr<clsLayerObject> key;
    // Otherwise, the key frame holding the cursor gets its whole span selected and enters drag
    // mode. The cleared Tag means later moves do nothing until the next press.
    for (const auto& k : *editLayer_)
        if (k->CheckFrame(edit_->nSelFrame)) {
            key = k;
            break;
        }
    if (!key)
        return;
    services_.SetSelFrame(0, key->StartFrame());
    services_.SetSelFrame(1, key->endFrame());
    editLayer_->blMouseEdit(true);
    picTimeLine().Tag.clear();
    // The tip is run at the press position, so the drag-mode cursor shows at once.
    timeLineTip(editLayer_->MouseDownX(), editLayer_->MouseDownY());
    DispEditTimeLine();
    if (edit_->blCursorFrameDisp)
        services_.ShowEditSWFBitmap(0);
}

void TimelineEditor::picTimeLine_LostFocus() {
    if (!editLayer_)
        return;
    // Losing the focus, or Esc, always leaves drag mode.
    editLayer_->blMouseEdit(false);
    picTimeLine().unsetCursor();
    DispEditTimeLine();
}

void TimelineEditor::picTimeLine_KeyDown(int& KeyCode, int Shift) {
    // Keys with any modifier are ignored.
    if (Shift != 0)
        return;
    switch (KeyCode) {
    case 13: // Enter
        if (editLayer_) {
            const std::int32_t before = editLayer_->SelectIndex();
            if (editLayer_->SetSelectIndex(edit_->nSelFrame) != before)
                services_.ShowEditFrame();
        }
        break;
    case 27: // Esc
        picTimeLine_LostFocus();
        break;
    case 37: // Left
    case 39: // Right
        if (!editLayer_)
            break;
        if (KeyCode == 37) {
            // Frames start at 1, so the selection stops once either end reaches frame 1.
            if (edit_->nSelFrame < 2 || edit_->nSelFrameEnd < 2)
                break;
            services_.SetSelFrame(0, edit_->nSelFrame - 1);
            services_.SetSelFrame(1, edit_->nSelFrameEnd - 1);
        } else {
            // The selection stops at the largest 32-bit frame, so adding 1 cannot overflow.
            if (edit_->nSelFrame == MaxLong || edit_->nSelFrameEnd == MaxLong)
                break;
            services_.SetSelFrame(0, edit_->nSelFrame + 1);
            services_.SetSelFrame(1, edit_->nSelFrameEnd + 1);
        }
        DispEditTimeLine();
        if (edit_->blCursorFrameDisp)
            services_.ShowEditSWFBitmap(0);
        break;
    case 38: // Up
    case 40: // Down
        picDataTbl_KeyDown(KeyCode, Shift);
        break;
    case 46: // Delete
        if (CanEditKeyFrames())
            mnuRemoveKeyFrames_Click();
        break;
    default:
        break;
    }
}

void TimelineEditor::showFrameBoxes() {
    KeyFrameEditing& f = frames();
    // Without a selected key frame the boxes keep their text.
    const auto key = editLayer_ ? editLayer_->SelectObject() : nullptr;
    if (!key)
        return;
    if (f.txtSFrame)
        f.txtSFrame->setText(QString::number(key->StartFrame()));
    if (f.txtFrameCnt)
        f.txtFrameCnt->setText(QString::number(key->DispCount()));
}

void TimelineEditor::txtFrameCnt_GotFocus() {
    KeyFrameEditing& f = frames();
    if (!f.txtFrameCnt)
        return;
    // The count never reaches into the next key frame: the drag, the start box and the re-fits
    // keep key frames apart, and so does the count box.
    double max = 32767;
    if (editLayer_) {
        const auto key = editLayer_->SelectObject();
        const auto next = editLayer_->NextObject();
        if (key && next)
            max = double(next->StartFrame()) - double(key->StartFrame());
    }
    SetNumTextBox(f.txtFrameCnt, 0, 1, max);
}

void TimelineEditor::txtSFrame_GotFocus() {
    KeyFrameEditing& f = frames();
    if (!f.txtSFrame)
        return;
    // The start may not go before the previous key frame. After a tween or fixed previous frame,
    // it must begin at least one past that frame's start; after any other previous frame, one past
    // its end.
    double min = 1;
    double max = 32767;
    if (editLayer_) {
        if (const auto s = editLayer_->SelectObject()) {
            const bool fitted = s->blTween() || s->blFixed();
            if (const auto p = editLayer_->PreviousObject())
                min = p->blTween() || p->blFixed() ? double(p->StartFrame()) + 1
                                                   : double(p->endFrame()) + 1;
            // Worked example: a key frame neither tween nor fixed, showing 4 frames, with the next
            // key frame at 20, may start at most at 16, so it ends at 19. A tween or fixed one may
            // start up to 19.
            if (const auto n = editLayer_->NextObject())
                max = fitted ? double(n->StartFrame()) - 1
                             : double(n->StartFrame()) - double(s->DispCount());
        }
    }
    SetNumTextBox(f.txtSFrame, 0, min, max);
}

void TimelineEditor::m_inNumTextBox_Validate(bool&) {
    KeyFrameEditing& f = frames();
    QLineEdit* bound = f.m_inNumTextBox.TextObject();
    if (!bound || !editLayer_)
        return;
    bool changed = false;
    if (bound == f.txtSFrame || bound == f.txtFrameCnt) {
        const auto key = editLayer_->SelectObject();
        std::int32_t number = 0;
        // Text that cannot be read as a whole number leaves everything as it was.
        try {
            // Read as the number box read it: thousands separators allowed.
            QString text = bound->text();
            text.remove(u',');
            number = vb::CLng(text);
        } catch (const vb::VbError&) {
            return;
        }
        if (!key)
            return;
        if (bound == f.txtSFrame) {
            if (key->StartFrame() != number) {
                key->StartFrame(number);
                // Changing the start refits the key frames. The count box is refilled because the
                // refit can change the count.
                editLayer_->ChangeStartFrame(editLayer_->SelectIndex(), edit_->nEndFrame);
                if (f.txtFrameCnt)
                    f.txtFrameCnt->setText(QString::number(key->DispCount()));
                DispEditTimeLine();
                services_.ShowEditSWFBitmap(0);
                changed = true;
            }
        } else if (key->DispCount() != number) {
            key->DispCount(number);
            DispEditTimeLine();
            changed = true;
        }
    } else {
        const std::int32_t type = typeOf(*editLayer_);
        // Boxes other than the two frame boxes are validated by the services against the layer's
        // panel. Sound goes to the sound panel, the background to the background panel, and every
        // other type to the bitmap panel.
        const FramePanel panel = type == SymbolType::Sound        ? FramePanel::Sound
                                 : type == SymbolType::Background ? FramePanel::BackGround
                                                                  : FramePanel::Bitmap;
        changed = services_.NumTextBox_Validate(panel, f.m_inNumTextBox);
    }
    // One undo step is recorded for each accepted change.
    if (changed)
        services_.AddUndoRedoData(1, QString());
}
