/*
 * Shows and edits a frame action key frame's comment and script in a docked panel.
 * InitFraFrameAction docks the panel, embeds the simple action controls made by the installed
 * script editing, fills the comment box and sets the mode check box. The check box's handler then
 * shows either those controls or the script label with its edit button. Script text reaches the
 * label through ScriptChange, which is raised by the simple editor or by a mode switch and records
 * a step tagged by scriptTag. The script editor's committed free text arrives through Script. The
 * simple controls are reparented into the script box and handed back to their former parent on
 * release.
 */
#include "ui/main/panels/frmFrameAction.h"

#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameAction.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

constexpr int Twips = PictureBox::TwipsPerPixel;
using ControlPlace::Placed;

// The least height of the panel, twips.
constexpr std::int32_t MinimumHeight = 4560;

} // namespace

frmFrameAction::frmFrameAction(TimelineEditor& editor, TimelineServices& services,
                               std::function<std::shared_ptr<clsLayer>()> editLayer)
    : DockedPanel("frmFrameAction", MinimumHeight), editor_(editor), services_(services),
      editLayer_(std::move(editLayer)) {
    ControlPlace::Height(fraEdit(), 4935);
    const QFont font(QStringLiteral("ＭＳ ゴシック"), 9);
    picFraScript_ = Placed(new PictureBox(fraEdit()), "picFraScript", 105, 960, 5580, 2775);
    PictureBox* box = picFraScript_;
    auto* caption =
        Placed(new QLabel(QStringLiteral("コメント："), box), "lblName0", 120, 270, 975, 255);
    caption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    caption->setFont(font);
    txtFrameActionComment_ =
        Placed(new QLineEdit(box), "txtFrameActionComment", 1095, 240, 4335, 270);
    txtFrameActionComment_->setFont(font);
    // The comment is committed through txtFrameActionComment_Validate, which stores nothing when
    // the text equals the stored comment.
    CommitOnLeaveOrEnter(txtFrameActionComment_, [this] { txtFrameActionComment_Validate(); });
    chkSimple_ =
        Placed(new QCheckBox(QStringLiteral("簡易モード"), box), "chkSimple", 4320, 600, 1215, 255);
    chkSimple_->setFont(font);
    QObject::connect(chkSimple_, &QCheckBox::toggled, chkSimple_, [this] { chkSimple_Click(); });
    lblScript_ = Placed(new QLabel(box), "lblScript", 135, 630, 5355, 2055);
    lblScript_->setFont(font);
    lblScript_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblScript_->setTextFormat(Qt::PlainText);
    lblScript_->setAttribute(Qt::WA_TranslucentBackground);
    // Alt+E is the menu bar's 編集(E): the button takes S.
    cmdEditScript_ = Placed(new QPushButton(QStringLiteral("スクリプトを編集(&S)"), box),
                            "cmdEditScript", 3480, 2160, 1935, 495);
    cmdEditScript_->setFont(font);
    QObject::connect(cmdEditScript_, &QPushButton::clicked, cmdEditScript_,
                     [this] { cmdEditScript_Click(); });
    // The check box and the button stay above the script text.
    chkSimple_->raise();
    cmdEditScript_->raise();
    fraScript_.Caption(QStringLiteral("スクリプト"));
    fraScript_.PictureBox(box);
    FitTexts::Fit(fraEdit());
    // The script's first line starts below the check box, however tall its font made it.
    const float below = ControlPlace::Top(chkSimple_) + ControlPlace::Height(chkSimple_) + Twips;
    // Example: if the check box's bottom plus one pixel lands 60 twips below the label's top, the
    // label moves down 60 twips and loses 60 twips of height, so its bottom stays where it was.
    if (const float overlap = below - ControlPlace::Top(lblScript_); overlap > 0) {
        ControlPlace::Top(lblScript_, below);
        ControlPlace::Height(lblScript_, ControlPlace::Height(lblScript_) - overlap);
    }
}

frmFrameAction::~frmFrameAction() {
    // The simple controls are children of this panel's script box until they are given back, so
    // without this call they would go down with the panel.
    releaseSimpleEditor();
}

QString frmFrameAction::LabelText(const QString& script) {
    // The label has no buddy and plain text, so an ampersand shows as itself.
    QString text = script;
    // Example: "a\tb" becomes "a    b".
    text.replace(u'\t', QStringLiteral("    "));
    return text;
}

QString frmFrameAction::scriptTag() const {
    // Example: display 5 after 2 switches to free mode gives "5FA:ScriptChange2"; a new fill or a
    // new switch to free mode changes the tag.
    return QString::number(nInitCount_) + QStringLiteral("FA:ScriptChange") +
           QString::number(nFreeModeCount_);
}

void frmFrameAction::embedSimpleEditor() {
    ScriptEditing* script = services_.ScriptEditor();
    // The same script editing still installed: the embedded controls are kept as they are.
    if (m_frmScriptEditor_ && simpleOwner_ == script)
        return;
    releaseSimpleEditor();
    if (!script)
        return;
    m_frmScriptEditor_ = script->NewSimpleScriptEditor();
    if (!m_frmScriptEditor_)
        return;
    simpleOwner_ = script;
    // releaseSimpleEditor clears this hook before the editor is let go.
    m_frmScriptEditor_->ScriptChange = [this](const QString& text) { ScriptChange(text); };
    picFraSimpleScript_ = m_frmScriptEditor_->picFraSimpleScript();
    if (!picFraSimpleScript_)
        return;
    // The former parent is kept so releaseSimpleEditor can return the widget to it.
    simpleHome_ = picFraSimpleScript_->parentWidget();
    picFraSimpleScript_->setParent(picFraScript_);
    // The controls are right-aligned 5 pixels inside the script box and placed 3 pixels under the
    // mode check box, hidden until chkSimple_Click shows them.
    picFraSimpleScript_->move(picFraScript_->width() - picFraSimpleScript_->width() - 5,
                              chkSimple_->y() + chkSimple_->height() + 3);
    picFraSimpleScript_->hide();
}

void frmFrameAction::releaseSimpleEditor() {
    if (picFraSimpleScript_) {
        picFraSimpleScript_->hide();
        picFraSimpleScript_->setParent(simpleHome_);
    }
    picFraSimpleScript_ = nullptr;
    simpleHome_ = nullptr;
    if (m_frmScriptEditor_)
        m_frmScriptEditor_->ScriptChange = nullptr;
    m_frmScriptEditor_.reset();
    simpleOwner_ = nullptr;
}

void frmFrameAction::InitFraFrameAction(QWidget* pane, const std::shared_ptr<clsLayer>& layer,
                                        std::shared_ptr<clsObjFrameAction> object) {
    // 511 + 1 masks to 0, so the counter stays within 0..511.
    nInitCount_ = (nInitCount_ + 1) & 511;
    dock(pane);
    inObjFrameAction_ = std::move(object);
    // `layer` must not be null; a missing symbol leaves the caption starting with ": ".
    const auto& symbol = layer->SymbolData();
    FrameCaption((symbol ? symbol->TypeTextEx() : QString()) + QStringLiteral(": ") +
                 layer->LayerNameView());

    embedSimpleEditor();
    // Simple mode is offered only when a simple editor exists; the edit button needs only a script
    // editing.
    chkSimple_->setEnabled(m_frmScriptEditor_ != nullptr);
    cmdEditScript_->setEnabled(services_.ScriptEditor() != nullptr);
    if (m_frmScriptEditor_) {
        if (const auto layers = services_.ColEditLayer())
            m_frmScriptEditor_->SetLabelTbl(*layers);
        // Shows the mode and raises ScriptChange, which fills the label.
        m_frmScriptEditor_->inScript(inObjFrameAction_->inScript());
    }
    // Any mode other than free text counts as simple.
    const bool simple = inObjFrameAction_->eScriptMode() != clsScriptData::ModeFreeText;
    // setChecked raises toggled, and so chkSimple_Click, only when the state changes; when the
    // state already matches, the handler is called directly so that the controls and the label
    // follow the new action.
    if (chkSimple_->isChecked() == simple)
        chkSimple_Click();
    else
        chkSimple_->setChecked(simple);

    ScriptEditing* script = services_.ScriptEditor();
    // An open script editor is pointed at this panel: in simple mode it gets kind 3 with no text,
    // in free mode kind 0 with the script, matching the kinds chkSimple_Click passes to
    // ScriptType.
    if (script && script->IsLoaded()) {
        script->frmFrame(this);
        if (simple)
            script->SetScriptText(3, QString());
        else
            script->SetScriptText(0, inObjFrameAction_->Script());
    }
    txtFrameActionComment_->setText(inObjFrameAction_->Comment());
    services_.ShowEditSWFBitmap(0);
    showFrame();
}

void frmFrameAction::chkSimple_Click() {
    if (!inObjFrameAction_)
        return;
    std::int32_t kind = 0;
    if (chkSimple_->isChecked()) {
        if (picFraSimpleScript_)
            picFraSimpleScript_->show();
        // The simple controls stand over the script text, which would show round their edges.
        lblScript_->hide();
        // Without the simple controls the action keeps its mode.
        if (m_frmScriptEditor_)
            inObjFrameAction_->eScriptMode(m_frmScriptEditor_->ModeIndex());
        cmdEditScript_->hide();
        kind = 3;
    } else {
        // Counts switches to free mode, which scriptTag includes: 998 goes to 999, and 999 goes
        // back to 0.
        nFreeModeCount_ = nFreeModeCount_ >= 999 ? 0 : nFreeModeCount_ + 1;
        if (picFraSimpleScript_)
            picFraSimpleScript_->hide();
        // Leaving simple mode always stores free-text mode in the action.
        inObjFrameAction_->eScriptMode(clsScriptData::ModeFreeText);
        lblScript_->show();
        cmdEditScript_->show();
    }
    ScriptEditing* script = services_.ScriptEditor();
    if (script && script->IsLoaded())
        script->ScriptType(kind);
    // Refills the label from the stored script.
    ScriptChange(inObjFrameAction_->Script());
}

void frmFrameAction::ScriptChange(const QString& script) {
    const QString text = LabelText(script);
    // Unchanged label text: no redraw and no step.
    if (text == lblScript_->text())
        return;
    lblScript_->setText(text);
    // While the frame is hidden, as during InitFraFrameAction's fill before showFrame, the label
    // is set but nothing is redrawn or recorded.
    if (!frameVisible())
        return;
    editor_.DispEditTimeLine();
    services_.AddUndoRedoData(1, scriptTag());
}

void frmFrameAction::Script(const QString& text) {
    // Works on the edited layer's selected key frame, not on inObjFrameAction_, and does nothing
    // when that key holds no frame action.
    const auto layer = editLayer_ ? editLayer_() : nullptr;
    const auto key = layer ? layer->SelectObject() : nullptr;
    const auto action = key ? std::dynamic_pointer_cast<clsObjFrameAction>(key->Object()) : nullptr;
    if (!action)
        return;
    // The same text already in free mode needs nothing stored and no step.
    if (text == action->Script() && action->eScriptMode() == clsScriptData::ModeFreeText)
        return;
    action->eScriptMode(clsScriptData::ModeFreeText);
    action->Script(text);
    lblScript_->setText(LabelText(action->Script()));
    services_.AddUndoRedoData(1, QString());
}

void frmFrameAction::cmdEditScript_Click() {
    ScriptEditing* script = services_.ScriptEditor();
    if (!script || !inObjFrameAction_)
        return;
    const bool loaded = script->IsLoaded();
    // A closed editor is pointed at this panel before it receives the text.
    if (!loaded)
        script->frmFrame(this);
    script->SetScriptText(0, inObjFrameAction_->Script());
    // An editor already open only receives the text.
    if (!loaded)
        script->Show();
}

void frmFrameAction::txtFrameActionComment_Validate() {
    // Stores the comment only when it differs, then redraws the timeline and records an untagged
    // step.
    if (!inObjFrameAction_ || txtFrameActionComment_->text() == inObjFrameAction_->Comment())
        return;
    inObjFrameAction_->Comment(txtFrameActionComment_->text());
    editor_.DispEditTimeLine();
    services_.AddUndoRedoData(1, QString());
}

void frmFrameAction::Resize(std::int32_t height) {
    // A height below 4560 is laid out as 4560. The script frame runs from the box's top to 7
    // pixels above the panel's bottom; the edit button sits 13 pixels above the frame's bottom,
    // and the label ends 7 pixels above it.
    const std::int32_t h = std::max(height, MinimumHeight);
    DockedPanel::Resize(h);
    const float frame = float(h) - ControlPlace::Top(picFraScript_) - 7 * Twips;
    fraScript_.height(frame);
    ControlPlace::Top(cmdEditScript_, frame - ControlPlace::Height(cmdEditScript_) - 13 * Twips);
    ControlPlace::Height(lblScript_, frame - ControlPlace::Top(lblScript_) - 7 * Twips);
}
