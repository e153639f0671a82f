/*
 * Runs the key-frame pane. It builds the frame-number box, the check boxes and the navigation and
 * copy buttons, then docks one panel form for the selected key frame of the layer that editLayer_
 * returns. ShowEditFrame undocks every panel, sets the buttons from the layer's neighbours and
 * calls fill, which writes the key's numbers and hands its object to the background, label, sound,
 * action or element panel by symbol type. The first four forms are made on first use and dropped
 * by UnloadFramePanels; the element panel exists only after InstallElementPanel. The check-box and
 * button handlers edit the selected key frame directly, and record undo only when a mouse press
 * started the change, which the tag strings track.
 */
#include "ui/main/panels/KeyFramePane.h"

#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/rounding.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjBackGround.h"
#include "model/timeline/clsObjFrameAction.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsObjSound.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/main/panels/EdgingClipboard.h"
#include "ui/main/panels/frmFrameAction.h"
#include "ui/main/panels/frmFrameBackGround.h"
#include "ui/main/panels/frmFrameBitmap.h"
#include "ui/main/panels/frmFrameLabel.h"
#include "ui/main/panels/frmFrameSound.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr int Twips = PictureBox::TwipsPerPixel;
using ControlPlace::Placed;

// Sets a tag on a mouse press of the watched box.
class MousePress : public QObject {
public:
    // tag_ refers to a string member of the pane, so the filter must not outlive it. The filter is
    // a child of the box, and the pane's destructor deletes the boxes.
    MousePress(QObject* parent, QString& tag) : QObject(parent), tag_(tag) {}

protected:
    // A double click is included because Qt delivers the second press as a DblClick event.
    // Returning false leaves the press to the box.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress ||
            event->type() == QEvent::MouseButtonDblClick)
            tag_ = QStringLiteral("MouseDown");
        return false;
    }

private:
    QString& tag_;
};

// A copy of the frame object `from` when it and `own` are both of class T and their Compare
// finds them different; none otherwise.
template <class T>
std::shared_ptr<KeyFrameObject> differingCopy(const KeyFrameObject& from,
                                              const KeyFrameObject& own) {
    const auto* source = dynamic_cast<const T*>(&from);
    const auto* target = dynamic_cast<const T*>(&own);
    // A null from either cast, or Compare reporting the two as alike, gives no copy.
    if (!source || !target || source->Compare(*target))
        return nullptr;
    return source->Copy();
}

// A placed element: the kinds shown by the element panel.
bool isElementType(std::int32_t type) {
    return type >= SymbolType::Bitmap && type <= SymbolType::Koma && type != SymbolType::Sound &&
           type != SymbolType::FrameAction;
}

// The layer's selected key frame; none when the layer has none or the selection lies outside
// its key frames (project files hold both).
std::shared_ptr<clsLayerObject> selected(const clsLayer& layer) {
    return layer.Object(layer.SelectIndex());
}

// What a key frame without the object its kind needs raises.
vb::VbError notSet() {
    // fill throws this, and ShowEditFrame catches and shows it.
    return vb::VbError(91, QStringLiteral("frmMain"),
                       QStringLiteral("Object variable or With block variable not set"));
}

} // namespace

KeyFramePane::KeyFramePane(const Controls& controls, std::shared_ptr<EditState> edit,
                           TimelineEditor& editor, TimelineServices& services,
                           std::function<std::shared_ptr<clsLayer>()> editLayer)
    : edit_(std::move(edit)), editor_(editor), services_(services),
      editLayer_(std::move(editLayer)), picEditFrame_(controls.picEditFrame),
      lblSelFrame_(controls.lblSelFrame) {
    QWidget* pane = controls.picEditFrame;
    const QFont font(QStringLiteral("ＭＳ ゴシック"), 9);
    QFont boxFont = font;
    // The edit boxes use a slightly larger size than the captions and check boxes.
    boxFont.setPointSizeF(9.75);

    // The three check boxes stand 240 twips apart (at 225 twips, 15 pixels, the indicators of
    // this system's style crowd each other), which takes the box down to where the docked
    // panels' own controls begin, 960 twips from the pane's top.
    picEditFrameNum_ = Placed(new PictureBox(pane), "picEditFrameNum", 30, 240, 3915, 720);
    QWidget* num = picEditFrameNum_;
    const auto staticText = [&](const char* name, const char* caption, int top) {
        // Labels start at x 0 and are 1815 wide, so they overlap the boxes at 1800 by 15 twips.
        auto* l = Placed(new QLabel(QString::fromUtf8(caption), num), name, 0, top, 1815, 255);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->setFont(font);
    };
    const auto box = [&](const char* name, int top) {
        auto* line = Placed(new QLineEdit(num), name, 1800, top, 615, 255);
        line->setAlignment(Qt::AlignRight);
        line->setFont(boxFont);
        return line;
    };
    const auto check = [&](const char* name, const char* caption, int top) {
        auto* c =
            Placed(new QCheckBox(QString::fromUtf8(caption), num), name, 2580, top, 1215, 240);
        c->setFont(font);
        return c;
    };
    // Each caption sits 30 twips below the top of its box: 75 against 45, and 405 against 375.
    staticText("Label1", "開始フレーム　　：", 75);
    txtSFrame_ = box("txtSFrame", 45);
    staticText("Label5", "フレームカウント：", 405);
    txtFrameCnt_ = box("txtFrameCnt", 375);
    chkObjVisible_ = check("chkObjVisible", "有効", 0);
    chkFixed_ = check("chkFixed", "固定表示", 240);
    chkTween_ = check("chkTween", "トゥイーン", 480);

    const auto button = [&](const char* name, const char* caption, int left, int top, int width,
                            int height) {
        auto* b = Placed(new QPushButton(QString::fromUtf8(caption), pane), name, left, top, width,
                         height);
        b->setFont(font);
        return b;
    };
    // These buttons belong to the pane itself, to the right of the number box, which ends at 30 +
    // 3915 = 3945.
    cmdEditObjPrevious_ = button("cmdEditObjPrevious", "▲", 4020, 240, 735, 375);
    cmdEditObjNext_ = button("cmdEditObjNext", "▼", 4980, 240, 735, 375);
    // The copy buttons end above the panels' tab strip (at 960).
    cmdCopyLObject_[0] = button("cmdCopyLObject0", "≫", 4020, 720, 495, 240);
    cmdCopyLObject_[1] = button("cmdCopyLObject1", "≪", 5220, 720, 495, 240);
    cmdCopyLObject_[2] = button("cmdCopyLObject2", "⇔", 4620, 720, 495, 240);
    cmdCopyLObject_[0]->setToolTip(QStringLiteral("前のキーフレームの値をコピー"));
    cmdCopyLObject_[1]->setToolTip(QStringLiteral("後のキーフレームの値をコピー"));
    cmdCopyLObject_[2]->setToolTip(QStringLiteral("前後のキーフレームの平均値をコピー"));

    // The captions and the largest frame numbers whole where the fonts run wider or higher than
    // the twips above leave room for.
    FitTexts::Widen({txtSFrame_, txtFrameCnt_}, QStringLiteral("32767"));
    FitTexts::Fit(picEditFrameNum_);
    // Hidden until a key frame is shown.
    picEditFrameNum_->hide();
    cmdEditObjPrevious_->hide();
    cmdEditObjNext_->hide();
    for (const auto& copy : cmdCopyLObject_)
        copy->hide();

    // toggled also fires when the code calls setChecked, so fill's own setChecked calls reach
    // these handlers. They record undo only when a mouse tag is set.
    QObject::connect(chkFixed_, &QCheckBox::toggled, chkFixed_, [this] { chkFixed_Click(); });
    QObject::connect(chkTween_, &QCheckBox::toggled, chkTween_, [this] { chkTween_Click(); });
    QObject::connect(chkObjVisible_, &QCheckBox::toggled, chkObjVisible_,
                     [this] { chkObjVisible_Click(); });
    watchMouse(chkFixed_, chkFixedTag_);
    watchMouse(chkTween_, chkTweenTag_);
    // Only buttons 0 and 1 are connected here, each passing its index.
    for (int i = 0; i < 2; ++i)
        QObject::connect(cmdCopyLObject_[std::size_t(i)], &QPushButton::clicked,
                         cmdCopyLObject_[std::size_t(i)], [this, i] { cmdCopyLObject_Click(i); });
    QObject::connect(cmdEditObjPrevious_, &QPushButton::clicked, cmdEditObjPrevious_,
                     [this] { cmdEditObjPrevious_Click(); });
    QObject::connect(cmdEditObjNext_, &QPushButton::clicked, cmdEditObjNext_,
                     [this] { cmdEditObjNext_Click(); });

    // The editor keeps these boxes for its own frame-number handling.
    editor_.FrameBoxes(txtSFrame_, txtFrameCnt_);
}

KeyFramePane::~KeyFramePane() {
    // The window may outlive the pane: the controls go with it, and the editor's guarded
    // pointers to the frame boxes with them.
    for (QWidget* w : {static_cast<QWidget*>(picEditFrameNum_.data()),
                       static_cast<QWidget*>(cmdEditObjPrevious_.data()),
                       static_cast<QWidget*>(cmdEditObjNext_.data())})
        delete w;
    // A pointer emptied by the window's deletion is null, and deleting null does nothing.
    for (const auto& copy : cmdCopyLObject_)
        delete copy.data();
}

void KeyFramePane::watchMouse(QCheckBox* box, QString& tag) {
    // The filter is a child of the box and is deleted with it. The order is: the press sets the
    // tag, the release toggles the box and runs the handler with the tag still set, then released
    // clears it. A toggle not begun by a mouse press leaves the tag empty.
    box->installEventFilter(new MousePress(box, tag));
    // Qt toggles the box inside the release, before it reports the release.
    QObject::connect(box, &QCheckBox::released, box, [&tag] { tag.clear(); });
}

std::int32_t KeyFramePane::BorderTop() const {
    // This makes the background form if it is not loaded. Halves round to even: 142.5 gives 142
    // and 143.5 gives 144.
    return std::int32_t(vb::RoundHalfEven(background().BorderTop()));
}

namespace {

// A panel form, made on first use.
template <typename Form, typename... Args>
Form& loaded(std::unique_ptr<Form>& form, Args&... args) {
    // The arguments reach the form's constructor as lvalues, so editLayer_ is passed as a
    // std::function lvalue.
    if (!form)
        form = std::make_unique<Form>(args...);
    return *form;
}

} // namespace

frmFrameBackGround& KeyFramePane::background() const {
    return loaded(background_, editor_, services_);
}

frmFrameLabel& KeyFramePane::label() const {
    return loaded(label_, editor_, services_);
}

frmFrameSound& KeyFramePane::sound() const {
    return loaded(sound_, editor_, services_);
}

frmFrameAction& KeyFramePane::action() const {
    return loaded(action_, editor_, services_, editLayer_);
}

DockedPanel* KeyFramePane::panel(FramePanel which) const {
    // Asking for any of the first four panels creates that form. Bitmap is null until
    // InstallElementPanel, and any other value gives null.
    switch (which) {
    case FramePanel::BackGround:
        return &background();
    case FramePanel::Label:
        return &label();
    case FramePanel::Sound:
        return &sound();
    case FramePanel::Action:
        return &action();
    case FramePanel::Bitmap:
        return bitmap_.get();
    default:
        return nullptr;
    }
}

ScriptTarget* KeyFramePane::PanelScript(FramePanel which) {
    // Only the action and element panels take a script. Asking for the action panel creates it.
    switch (which) {
    case FramePanel::Action:
        return &action();
    case FramePanel::Bitmap:
        return bitmap_.get();
    default:
        return nullptr;
    }
}

void KeyFramePane::LoadFramePanels() {
    // All four forms are created so that their frame widths can be measured.
    background();
    label();
    sound();
    action();
    // The pane holds its widest panel whole with 2 pixels beside it: panels whose captions run
    // wider in this system's fonts have grown.
    constexpr int kBeside = 2;
    int widest = 0;
    for (FramePanel which : {FramePanel::BackGround, FramePanel::Label, FramePanel::Sound,
                             FramePanel::Action, FramePanel::Bitmap})
        if (const DockedPanel* p = panel(which))
            widest = std::max(widest, p->FramehWnd()->width());
    // The pane only grows. A widest frame of 400 pixels in a 390-pixel pane sets the width to 402;
    // a wider pane stays as it is.
    if (picEditFrame_ && widest + kBeside > picEditFrame_->width())
        picEditFrame_->resize(widest + kBeside, picEditFrame_->height());
}

void KeyFramePane::UnloadFramePanels() {
    // Each frame leaves the pane before the reset destroys its form, which deletes the frame.
    if (background_)
        background_->Undock();
    background_.reset();
    if (label_)
        label_->Undock();
    label_.reset();
    if (sound_)
        sound_->Undock();
    sound_.reset();
    if (action_)
        action_->Undock();
    action_.reset();
    // The element panel is installed once with the window's seams: it only gives its frame back.
    if (bitmap_)
        bitmap_->Undock();
}

QWidget* KeyFramePane::FramehWnd(FramePanel which) {
    DockedPanel* p = panel(which);
    return p ? p->FramehWnd() : nullptr;
}

void KeyFramePane::FrameCaption(FramePanel which, const QString& text) {
    // The background panel's caption is never changed here.
    if (which != FramePanel::BackGround)
        if (DockedPanel* p = panel(which))
            p->FrameCaption(text);
}

void KeyFramePane::Resize(FramePanel which, std::int32_t height) {
    if (DockedPanel* p = panel(which))
        p->Resize(height);
}

std::int32_t KeyFramePane::WholeHeight() const {
    float whole = 0;
    // Going through panel() creates the four lazy forms as a side effect.
    for (const FramePanel which : {FramePanel::BackGround, FramePanel::Bitmap, FramePanel::Label,
                                   FramePanel::Action, FramePanel::Sound})
        if (const DockedPanel* p = panel(which))
            whole = std::max(whole, p->WholeHeight());
    // Rounds up so that every panel fits whole: 1234.2 gives 1235.
    return std::int32_t(std::ceil(whole));
}

bool KeyFramePane::NumTextBox_Validate(FramePanel panel, clsNumTextBox& box) {
    // These use the members directly, so an unloaded form is not created and gives false. Label,
    // Action and any other panel always give false.
    if (panel == FramePanel::Bitmap)
        return bitmap_ && bitmap_->NumTextBox_Validate(box);
    if (panel == FramePanel::Sound)
        return sound_ && sound_->NumTextBox_Validate(box);
    return panel == FramePanel::BackGround && background_ && background_->NumTextBox_Validate(box);
}

void KeyFramePane::EraseEasingClipboard() {
    EdgingClipboard::Erase();
}

void KeyFramePane::InstallElementPanel(ElementPanelHost host) {
    // Any earlier element panel is replaced.
    bitmap_ = std::make_unique<frmFrameBitmap>(editor_, services_, std::move(host));
}

void KeyFramePane::AddFrameToolTips(ToolTipWindow& hToolTip) {
    if (bitmap_)
        bitmap_->AddFrameToolTips(hToolTip);
}

void KeyFramePane::ShowElementPlacement(const clsLayerObjElement& element) {
    // The element panel is updated only while its frame is in this pane.
    if (bitmap_ && bitmap_->Docked(picEditFrame_))
        bitmap_->ShowElementPlacement(element);
}

std::optional<std::int32_t> KeyFramePane::BackGroundBarsColor() const {
    // nullopt when the background form is not loaded or its frame is docked elsewhere.
    if (!background_ || !background_->Docked(picEditFrame_))
        return std::nullopt;
    return background_->BarsColor();
}

std::int32_t KeyFramePane::editedType(const clsLayer& layer) const {
    // A layer without symbol data gives 0.
    return layer.SymbolData() ? layer.SymbolData()->eTypeEx() : 0;
}

void KeyFramePane::showNoKeyFrame() {
    // The same controls the constructor hides, plus a locked script editor and a pane redraw.
    picEditFrameNum_->hide();
    cmdEditObjPrevious_->hide();
    cmdEditObjNext_->hide();
    for (const auto& copy : cmdCopyLObject_)
        copy->hide();
    LockScriptEditor(services_.ScriptEditor());
    services_.ShowEditSWFBitmap(0);
}

void KeyFramePane::ShowEditFrame() {
    // The number box is gone once the window has deleted it, and there is then nothing to show.
    if (!picEditFrameNum_)
        return;
    editor_.UnbindNumTextBox();
    // An unloaded form has no frame to give back.
    if (background_)
        background_->Undock();
    if (label_)
        label_->Undock();
    if (sound_)
        sound_->Undock();
    if (action_)
        action_->Undock();
    if (bitmap_)
        bitmap_->Undock();
    // An empty editLayer_ function counts as no layer, and so does a layer folder.
    const auto layer = editLayer_ ? editLayer_() : nullptr;
    // A layer without key frames, or whose selection lies past its last one, shows as no layer.
    if (!layer || !selected(*layer) ||
        (layer->SymbolData() && layer->SymbolData()->eType() == SymbolType::LayerFolder)) {
        showNoKeyFrame();
        return;
    }
    picEditFrameNum_->show();
    // The style's measures hold once the boxes are shown.
    FitTexts::Fit(picEditFrameNum_);
    cmdEditObjPrevious_->show();
    cmdEditObjNext_->show();
    cmdCopyLObject_[0]->show();
    cmdCopyLObject_[1]->show();
    cmdCopyLObject_[2]->hide();
    const bool previous = layer->blPrevious();
    const bool next = layer->blNext();
    // Each copy button follows the neighbour it copies from. Button 2 needs both neighbours.
    cmdEditObjPrevious_->setEnabled(previous);
    cmdCopyLObject_[0]->setEnabled(previous);
    cmdEditObjNext_->setEnabled(next);
    cmdCopyLObject_[1]->setEnabled(next);
    cmdCopyLObject_[2]->setEnabled(previous && next);
    // An error raised partway leaves whatever fill had already set, and is reported under the
    // sub's name.
    try {
        fill(*layer);
    } catch (const vb::VbError& e) {
        prompt::ShowError(QStringLiteral("Sub ShowEditFrame()"), e);
    } catch (const std::exception& e) {
        prompt::ShowError(QStringLiteral("Sub ShowEditFrame()"), 0, QString::fromUtf8(e.what()));
    }
}

void KeyFramePane::fill(clsLayer& layer) {
    const auto key = selected(layer);
    if (!key)
        throw notSet();
    txtSFrame_->setText(QString::number(key->StartFrame()));
    txtFrameCnt_->setText(QString::number(key->DispCount()));
    // The toggles below are made by code, so clearing the tags keeps them from recording undo.
    chkTweenTag_.clear();
    chkFixedTag_.clear();
    // setChecked emits toggled only when the state changes, so chkTween_Click runs only then.
    chkTween_->setChecked(key->blTween());
    // This makes chkFixed_Click run exactly once per fill, through toggled or by the direct call,
    // so its end-frame rule is applied to every key frame shown.
    if (chkFixed_->isChecked() != key->blFixed())
        chkFixed_->setChecked(key->blFixed());
    else
        chkFixed_Click();
    // Disabling the box first makes chkObjVisible_Click return at its enabled test, so showing a
    // key frame neither writes blVisible nor records undo.
    chkObjVisible_->setEnabled(false);
    chkObjVisible_->setChecked(key->blVisible());

    // Each kind enables its own controls before docking its panel. A missing or mistyped object
    // throws notSet.
    switch (const std::int32_t type = key->SymbolType()) {
    case SymbolType::Background:
        chkFixed_->setEnabled(false);
        txtSFrame_->setEnabled(false);
        if (auto object = std::dynamic_pointer_cast<clsObjBackGround>(key->Object())) {
            background().InitFraBackGround(picEditFrame_, std::move(object));
            return;
        }
        throw notSet();
    case SymbolType::FrameLabel:
    case SymbolType::FrameAction:
        chkObjVisible_->setEnabled(true);
        txtSFrame_->setEnabled(true);
        chkFixed_->setEnabled(false);
        chkTween_->setEnabled(false);
        txtFrameCnt_->setEnabled(false);
        if (type == SymbolType::FrameLabel) {
            auto object = std::dynamic_pointer_cast<clsObjFrameLabel>(key->Object());
            if (!object)
                throw notSet();
            const auto& symbol = layer.SymbolData();
            // The caption is the type text, a colon and the layer name; with no symbol data it
            // starts with ": ".
            label().InitFraFrameLabel(picEditFrame_,
                                      (symbol ? symbol->TypeTextEx() : QString()) +
                                          QStringLiteral(": ") + layer.LayerNameView(),
                                      std::move(object));
            return;
        }
        if (auto object = std::dynamic_pointer_cast<clsObjFrameAction>(key->Object())) {
            action().InitFraFrameAction(picEditFrame_, editLayer_(), std::move(object));
            return;
        }
        throw notSet();
    case SymbolType::Sound:
        txtSFrame_->setEnabled(true);
        chkFixed_->setEnabled(false);
        chkTween_->setEnabled(false);
        txtFrameCnt_->setEnabled(false);
        if (auto object = std::dynamic_pointer_cast<clsObjSound>(key->Object())) {
            sound().InitFraSound(picEditFrame_, editLayer_(), std::move(object));
            return;
        }
        throw notSet();
    default:
        // Element kinds need the element panel. Without it they fall through to the lock below,
        // and so do the other kinds.
        if (isElementType(type)) {
            chkObjVisible_->setEnabled(true);
            chkFixed_->setEnabled(true);
            txtSFrame_->setEnabled(true);
            if (bitmap_) {
                auto element = key->Element();
                if (!element)
                    throw notSet();
                bitmap_->InitFraBitmap(picEditFrame_, std::move(element), layer.SymbolData(),
                                       chkTween_->isChecked());
                return;
            }
        }
        break;
    }
    // No panel shows the key frame (the element panel is not installed, or the layer is of no
    // kind): the script editor keeps no target and the pane redraws.
    LockScriptEditor(services_.ScriptEditor());
    services_.ShowEditSWFBitmap(0);
}

// Fixed display stretches the key to just before the next key frame: a next key at 40 gives end
// frame 39. With no next key, the end is the later of its start and nEndFrame: start 10 with
// nEndFrame 100 gives 100, and start 120 gives 120.
void KeyFramePane::chkFixed_Click() {
    const auto layer = editLayer_ ? editLayer_() : nullptr;
    const auto key = layer ? selected(*layer) : nullptr;
    if (!key)
        return;
    const bool held = chkFixed_->isChecked();
    key->blFixed(held);
    // Tween is switched off below through setChecked, so the tag is cleared first and that toggle
    // records no undo of its own.
    chkTweenTag_.clear();
    if (held) {
        chkTween_->setChecked(false);
        chkTween_->setEnabled(false);
        txtFrameCnt_->setEnabled(false);
        if (const auto next = layer->NextObject())
            key->endFrame(next->StartFrame() - 1);
        else
            key->endFrame(std::max(key->StartFrame(), edit_->nEndFrame));
        txtFrameCnt_->setText(QString::number(key->DispCount()));
        editor_.DispEditTimeLine();
    } else {
        chkTween_->setEnabled(true);
        txtFrameCnt_->setEnabled(true);
        // The tween box is read again so that its end-frame rule applies once fixed display is
        // off.
        chkTween_Click();
    }
    if (chkFixedTag_ == QLatin1String("MouseDown")) {
        services_.AddUndoRedoData(1, QString());
        chkFixedTag_.clear();
    }
}

// A tween key runs to just before the next key frame, or covers only its own start frame when
// there is none: start 10 with the next key at 25 gives end frame 24. The element panel is told
// before the key changes.
void KeyFramePane::chkTween_Click() {
    const auto layer = editLayer_ ? editLayer_() : nullptr;
    const auto key = layer ? selected(*layer) : nullptr;
    if (!key)
        return;
    const bool tween = chkTween_->isChecked();
    if (bitmap_ && isElementType(editedType(*layer)))
        bitmap_->ChangeblTween(tween);
    key->blTween(tween);
    if (tween) {
        txtFrameCnt_->setEnabled(false);
        if (const auto next = layer->NextObject())
            key->endFrame(next->StartFrame() - 1);
        else
            key->endFrame(key->StartFrame());
        txtFrameCnt_->setText(QString::number(key->DispCount()));
    } else {
        txtFrameCnt_->setEnabled(true);
    }
    editor_.DispEditTimeLine();
    if (chkTweenTag_ == QLatin1String("MouseDown")) {
        services_.ShowEditSwf();
        services_.AddUndoRedoData(1, QString());
        chkTweenTag_.clear();
    }
}

void KeyFramePane::chkObjVisible_Click() {
    // fill disables the box while it sets it, so only a user's toggle gets past this test.
    if (!chkObjVisible_->isEnabled())
        return;
    const auto layer = editLayer_ ? editLayer_() : nullptr;
    const auto key = layer ? selected(*layer) : nullptr;
    if (!key)
        return;
    key->blVisible(chkObjVisible_->isChecked());
    editor_.DispEditTimeLine();
    services_.ShowEditSWFBitmap(0);
    services_.AddUndoRedoData(1, QString());
}

void KeyFramePane::cmdCopyLObject_Click(int index) {
    // Index 0 copies from the previous key frame and 1 from the next. Any other index does
    // nothing.
    if (index != 0 && index != 1)
        return;
    const auto layer = editLayer_ ? editLayer_() : nullptr;
    const auto key = layer ? selected(*layer) : nullptr;
    const auto source = !layer       ? nullptr
                        : index == 0 ? layer->PreviousObject()
                                     : layer->NextObject();
    if (!key || !source || !source->Object() || !key->Object())
        return;
    std::shared_ptr<KeyFrameObject> copy;
    if (isElementType(editedType(*layer))) {
        // The placement travels; the key frame keeps its own tween points.
        const auto from = source->Element();
        const auto own = key->Element();
        if (!from || !own)
            return;
        // The source placement is copied, then the key's own tween points are written onto that
        // copy. The result replaces the key's object only when it differs.
        auto element = from->Copy(false);
        own->TPCopyTo(*element);
        if (!element->Compare(*own))
            copy = std::move(element);
    } else {
        const auto fromObject = source->Object();
        const auto ownObject = key->Object();
        const KeyFrameObject& from = *fromObject;
        const KeyFrameObject& own = *ownObject;
        // Only the four frame-object kinds copy. Any other type leaves copy empty, and nothing
        // changes.
        switch (key->SymbolType()) {
        case SymbolType::Background:
            copy = differingCopy<clsObjBackGround>(from, own);
            break;
        case SymbolType::FrameLabel:
            copy = differingCopy<clsObjFrameLabel>(from, own);
            break;
        case SymbolType::Sound:
            copy = differingCopy<clsObjSound>(from, own);
            break;
        case SymbolType::FrameAction:
            copy = differingCopy<clsObjFrameAction>(from, own);
            break;
        default:
            break;
        }
    }
    if (!copy)
        return;
    key->Object(std::move(copy));
    services_.ShowEditFrame();
    services_.AddUndoRedoData(1, QString());
}

void KeyFramePane::cmdEditObjPrevious_Click() {
    if (const auto layer = editLayer_ ? editLayer_() : nullptr) {
        // Selection moves and the pane is shown again through the services.
        layer->SelPrevious();
        services_.ShowEditFrame();
    }
}

void KeyFramePane::cmdEditObjNext_Click() {
    if (const auto layer = editLayer_ ? editLayer_() : nullptr) {
        layer->SelNext();
        services_.ShowEditFrame();
    }
}

// The arguments are ignored, and the range is read from edit_. 5 to 9 shows "5-9[5]", 9 to 5 shows
// "9-5[5]", and equal values show "7[1]". 64-bit values keep the difference from overflowing.
void KeyFramePane::SetSelFrame(std::int32_t, std::int32_t) {
    if (!lblSelFrame_)
        return;
    const std::int64_t a = edit_->nSelFrame;
    const std::int64_t b = edit_->nSelFrameEnd;
    lblSelFrame_->setText(a == b ? QString::number(a) + QStringLiteral("[1]")
                                 : QString::number(a) + u'-' + QString::number(b) + u'[' +
                                       QString::number((a < b ? b - a : a - b) + 1) + u']');
}
