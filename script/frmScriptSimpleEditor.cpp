/*
 * Builds and runs a small fixed-size dialog that edits one bound clsScriptData by choosing one of
 * six statements and filling in its parameters and target path. The constructor lays out the
 * controls inside a framed panel, hides the jump and URL sub-panels, and routes every edit through
 * commitEntry, either from an activated signal or from the event filter on focus loss and Enter.
 * Each commit writes into script_ and then calls reportChange. While the window is shown,
 * reportChange refreshes the preview label; while it is hidden, it calls ScriptChange instead.
 * Until inScript binds data, the handlers that write return without doing anything.
 */
#include "script/frmScriptSimpleEditor.h"

#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "model/timeline/clsScriptData.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// Creates a right-aligned label owned by `parent`. The constructor ignores the returned pointer,
// because Qt's parent ownership keeps the label alive.
QLabel* caption(QWidget* parent, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

QComboBox* editableCombo(QWidget* parent, QRect place, const QStringList& items) {
    auto* combo = new QComboBox(parent);
    combo->setEditable(true);
    // What is typed stays out of the list.
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->addItems(items);
    // Starts with no item selected, so the edit text stays empty until the code sets it.
    combo->setCurrentIndex(-1);
    combo->setGeometry(place);
    return combo;
}

} // namespace

frmScriptSimpleEditor::frmScriptSimpleEditor(QWidget* owner) : owner_(owner) {
    setWindowTitle(QStringLiteral("スクリプト簡易編集"));
    // Adding the fixed-size hint and removing the maximize and context-help buttons keeps the
    // window at the size set on the next line.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(372, 214);

    // The frame "アクション" with every control but the preview and the buttons: the frame
    // action panel moves it into its own window.
    picFra_ = new PictureBox(this);
    picFra_->setObjectName(QStringLiteral("picFraSimpleScript"));
    picFra_->BackColor(SysColor::ButtonFace);
    picFra_->setGeometry(8, 4, 356, 120);
    fraSimpleScript_ = new clsFrame(this);
    fraSimpleScript_->Caption(QStringLiteral("アクション"));
    fraSimpleScript_->PictureBox(picFra_);

    caption(picFra_, QStringLiteral("ターゲットパス："), QRect(6, 18, 100, 22));
    cboTargetPath =
        editableCombo(picFra_, QRect(108, 18, 150, 22),
                      {QStringLiteral("this"), QStringLiteral("_parent"), QStringLiteral("_root")});
    cboFScriptMode = new QComboBox(picFra_);
    cboFScriptMode->setGeometry(8, 44, 250, 22);
    // An item's position is its mode value: inScript selects the item by eScriptMode, and
    // cboFScriptMode_Click writes currentIndex back into the data. Reordering these six items
    // would therefore change which mode is stored.
    for (const char16_t* mode : {u"再生", u"停止", u"ジャンプ", u"前のフレームへ移動して停止",
                                 u"次のフレームへ移動して停止", u"URLを取得"})
        cboFScriptMode->addItem(QString::fromUtf16(mode));
    cboFScriptMode->setCurrentIndex(-1);
    // The activated signal fires only on a user choice, not on setCurrentIndex, which is why
    // inScript calls the handler itself.
    connect(cboFScriptMode, &QComboBox::activated, this, [this] { cboFScriptMode_Click(); });

    // picJump and picGetURL occupy the same rectangle; cboFScriptMode_Click shows at most one of
    // them.
    picJump = new QWidget(picFra_);
    picJump->setGeometry(8, 70, 342, 46);
    auto* jumpBy = new QButtonGroup(picJump);
    auto* afterJump = new QButtonGroup(picJump);
    const char16_t* by[] = {u"フレーム番号", u"フレームラベル"};
    const char16_t* after[] = {u"移動後に再生", u"移動後に停止"};
    // Each pass builds button i of both groups. The index i becomes both the button-group id and
    // the argument of the click handler, so 0 is frame number or play-after and 1 is frame label
    // or stop-after.
    for (int i = 0; i < 2; ++i) {
        optJumpPrm1[std::size_t(i)] = new QRadioButton(QString::fromUtf16(by[i]), picJump);
        // As wide as its caption needs, short of the boxes right of it.
        optJumpPrm1[std::size_t(i)]->setGeometry(
            0, 22 * i, std::clamp(optJumpPrm1[std::size_t(i)]->sizeHint().width(), 108, 111), 20);
        jumpBy->addButton(optJumpPrm1[std::size_t(i)], i);
        connect(optJumpPrm1[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { optJumpPrm1_Click(i); });
        optJumpPrm2[std::size_t(i)] = new QRadioButton(QString::fromUtf16(after[i]), picJump);
        optJumpPrm2[std::size_t(i)]->setGeometry(238, 22 * i, 104, 20);
        afterJump->addButton(optJumpPrm2[std::size_t(i)], i);
        connect(optJumpPrm2[std::size_t(i)], &QRadioButton::clicked, this,
                [this, i] { optJumpPrm2_Click(i); });
    }
    // Text1 and Combo1 overlap exactly; optJumpPrm1_Click shows Text1 for a frame number and
    // Combo1 for a frame label.
    Text1 = new QLineEdit(picJump);
    Text1->setGeometry(112, 11, 120, 22);
    // Sorted as the labels are added (SetLabelTbl).
    Combo1 = editableCombo(picJump, QRect(112, 11, 120, 22), {});
    // Picking a list entry commits it at once; typed text is committed by the event filter
    // instead.
    connect(Combo1, &QComboBox::activated, this, [this] { commitEntry(Combo1); });

    picGetURL = new QWidget(picFra_);
    picGetURL->setGeometry(8, 70, 342, 46);
    caption(picGetURL, QStringLiteral("URL："), QRect(0, 0, 70, 20));
    txtURL = new QLineEdit(picGetURL);
    txtURL->setGeometry(72, 0, 268, 20);
    caption(picGetURL, QStringLiteral("ターゲット："), QRect(0, 24, 70, 22));
    cboTarget = editableCombo(picGetURL, QRect(72, 24, 140, 22),
                              {QStringLiteral("_self"), QStringLiteral("_blank"),
                               QStringLiteral("_parent"), QStringLiteral("_top")});
    connect(cboTarget, &QComboBox::activated, this, [this] { commitEntry(cboTarget); });
    connect(cboTargetPath, &QComboBox::activated, this, [this] { commitEntry(cboTargetPath); });
    // These five entries commit on focus loss and on Enter through eventFilter. cboFScriptMode is
    // left out because its activated signal already runs the mode change.
    for (QObject* control :
         std::initializer_list<QObject*>{Text1, Combo1, txtURL, cboTarget, cboTargetPath})
        control->installEventFilter(this);
    picJump->hide();
    picGetURL->hide();
    Text1->hide();
    Combo1->hide();

    lblScript = new QLabel(this);
    lblScript->setObjectName(QStringLiteral("lblScript"));
    lblScript->setGeometry(8, 130, 356, 40);
    lblScript->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblScript->setTextFormat(Qt::PlainText);
    lblScript->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lblScript->setWordWrap(true);

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setGeometry(184, 178, 88, 28);
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    cmdCancel->setGeometry(276, 178, 88, 28);
    // Neither button is auto-default, so pressing Enter in an entry goes to the event filter
    // rather than pressing a button.
    cmdOK->setAutoDefault(false);
    cmdCancel->setAutoDefault(false);
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    // Named as their hosts and tests find them.
    const std::pair<QWidget*, const char*> names[] = {
        {cboTargetPath, "cboTargetPath"},
        {cboFScriptMode, "cboFScriptMode"},
        {picJump, "picJump"},
        {optJumpPrm1[0], "optJumpPrm1_0"},
        {optJumpPrm1[1], "optJumpPrm1_1"},
        {optJumpPrm2[0], "optJumpPrm2_0"},
        {optJumpPrm2[1], "optJumpPrm2_1"},
        {Text1, "Text1"},
        {Combo1, "Combo1"},
        {picGetURL, "picGetURL"},
        {txtURL, "txtURL"},
        {cboTarget, "cboTarget"},
        {cmdOK, "cmdOK"},
        {cmdCancel, "cmdCancel"},
    };
    for (const auto& [control, name] : names)
        control->setObjectName(QLatin1String(name));
}

frmScriptSimpleEditor::~frmScriptSimpleEditor() {
    script_.reset();
}

QWidget* frmScriptSimpleEditor::picFraSimpleScript() {
    return picFra_;
}

std::int32_t frmScriptSimpleEditor::ModeIndex() const {
    return cboFScriptMode->currentIndex();
}

QString frmScriptSimpleEditor::PreviewText(const QString& script) {
    // The label takes no access keys: an ampersand shows as itself.
    QString text = script;
    // For example, "a\tb" becomes "a    b".
    text.replace(u'\t', QStringLiteral("    "));
    return text;
}

// Collects the names of frame-label objects from layers whose symbol is a frame label. Empty
// layers, other symbol kinds, other objects and empty names are skipped.
void frmScriptSimpleEditor::SetLabelTbl(const vb::List<std::shared_ptr<clsLayer>>& layers) {
    QStringList labels;
    for (const auto& layer : layers) {
        const auto& symbol = layer ? layer->SymbolData() : nullptr;
        if (!symbol || symbol->eType() != SymbolType::FrameLabel)
            continue;
        // Every entry of the layer is checked; an entry whose object is not a clsObjFrameLabel is
        // skipped.
        for (const auto& key : *layer) {
            const auto* label = dynamic_cast<const clsObjFrameLabel*>(key->Object().get());
            if (label && !label->LabelName().isEmpty())
                labels.push_back(label->LabelName());
        }
    }
    // The list keeps its entries sorted, a label of several key frames as often as it stands.
    std::stable_sort(labels.begin(), labels.end(), [](const QString& a, const QString& b) {
        // The comparison ignores case and the sort is stable. Input "b", "A", "a" gives "A", "a",
        // "b", with "A" kept ahead of "a" because it came first.
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    // clear() would wipe the edit text, so the typed text is saved first, restored afterwards, and
    // left with no list entry selected.
    const QString typed = Combo1->currentText();
    Combo1->clear();
    Combo1->addItems(labels);
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText(typed);
}

void frmScriptSimpleEditor::inScript(const std::shared_ptr<clsScriptData>& script) {
    script_ = script;
    if (!script_)
        return;
    // Clearing the selection first makes the edit text exactly the stored path.
    cboTargetPath->setCurrentIndex(-1);
    cboTargetPath->setEditText(script_->TargetPath());
    const std::int32_t mode = script_->eScriptMode();
    // A mode outside 0 to count - 1 selects no item.
    cboFScriptMode->setCurrentIndex(mode >= 0 && mode < cboFScriptMode->count() ? mode : -1);
    // Called directly because setCurrentIndex emits no activated signal. The handler passes the
    // combo's index back to the data's mode setter, so an unlisted mode is handed on as -1.
    cboFScriptMode_Click();
    if (script_->eScriptMode() != clsScriptData::ModeFreeText)
        refreshPreview();
}

void frmScriptSimpleEditor::refreshPreview() {
    lblScript->setText(script_ ? PreviewText(script_->Script()) : QString());
}

void frmScriptSimpleEditor::reportChange() {
    if (!script_)
        return;
    // While shown, the label is the only feedback. While hidden (embedded), the host receives the
    // new statement through ScriptChange, if one is set.
    if (isVisible())
        refreshPreview();
    else if (ScriptChange)
        ScriptChange(script_->Script());
}

void frmScriptSimpleEditor::cboFScriptMode_Click() {
    if (!script_)
        return;
    // The mode is written first, so Script() already reflects the new statement when it is
    // previewed or reported.
    script_->eScriptMode(cboFScriptMode->currentIndex());
    picJump->hide();
    picGetURL->hide();
    Text1->hide();
    Combo1->hide();
    // filling_ stops optJumpPrm1_Click below from writing nPrm1 back into the data while the
    // controls are filled from it.
    filling_ = true;
    switch (script_->eScriptMode()) {
    case clsScriptData::ModeGoto: {
        const std::int32_t after = script_->nPrm2();
        // An nPrm2 other than 0 or 1 leaves the after-jump buttons as they were.
        if (after == 0 || after == 1)
            optJumpPrm2[std::size_t(after)]->setChecked(true);
        // Any nPrm1 other than 0 counts as jump by label; for example, 2 checks the label button.
        const int by = script_->nPrm1() == 0 ? 0 : 1;
        optJumpPrm1[std::size_t(by)]->setChecked(true);
        // Called directly because setChecked emits no clicked signal. It shows Text1 or Combo1 and
        // fills it from strPrm1.
        optJumpPrm1_Click(by);
        picJump->show();
        break;
    }
    case clsScriptData::ModeGetURL:
        txtURL->setText(script_->strPrm1());
        // As in inScript, the selection is cleared so that the edit text is exactly strPrm2.
        cboTarget->setCurrentIndex(-1);
        cboTarget->setEditText(script_->strPrm2());
        picGetURL->show();
        break;
    default:
        break;
    }
    filling_ = false;
    // While shown, only the preview is refreshed and the host is not notified.
    if (isVisible()) {
        refreshPreview();
        return;
    }
    // While hidden, the host is told the new mode first and then the new statement text.
    if (ModeChange)
        ModeChange(script_->eScriptMode());
    if (ScriptChange && script_)
        ScriptChange(script_->Script());
}

void frmScriptSimpleEditor::optJumpPrm1_Click(int index) {
    if (!script_)
        return;
    // Only a real click stores the choice and reports it; during a fill the data stays untouched.
    if (!filling_) {
        script_->nPrm1(index);
        reportChange();
    }
    // Both entries are filled from the same strPrm1, so switching between number and label carries
    // the text over.
    if (index == 1) {
        Combo1->setCurrentIndex(-1);
        Combo1->setEditText(script_->strPrm1());
        Text1->hide();
        Combo1->show();
    } else {
        Text1->setText(script_->strPrm1());
        Combo1->hide();
        Text1->show();
    }
}

void frmScriptSimpleEditor::optJumpPrm2_Click(int index) {
    // Stores 0 (play) or 1 (stop) as the behaviour after the jump; clicks during a fill are
    // ignored.
    if (!script_ || filling_)
        return;
    script_->nPrm2(index);
    reportChange();
}

void frmScriptSimpleEditor::commitEntry(QObject* control) {
    if (!script_)
        return;
    // strPrm1 holds the URL in get-URL mode, so Text1 and Combo1 write it only in jump mode.
    // txtURL and cboTarget write regardless of mode.
    const bool jump = script_->eScriptMode() == clsScriptData::ModeGoto;
    if (control == Text1) {
        if (jump)
            script_->strPrm1(Text1->text());
    } else if (control == Combo1) {
        if (jump)
            script_->strPrm1(Combo1->currentText());
    } else if (control == txtURL) {
        script_->strPrm1(txtURL->text());
    } else if (control == cboTarget) {
        script_->strPrm2(cboTarget->currentText());
    } else if (control == cboTargetPath) {
        script_->TargetPath(cboTargetPath->currentText());
    } else {
        // Any other control, such as a button that has focus when cmdOK_Click passes it, changes
        // nothing and reports nothing.
        return;
    }
    reportChange();
}

bool frmScriptSimpleEditor::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusOut) {
        // Validate: leaving the control (also by the window losing activation) commits it; a
        // list or completion popping up keeps the focus within.
        if (static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason)
            commitEntry(watched);
    } else if (event->type() == QEvent::KeyPress && watched != cboTargetPath) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            commitEntry(watched);
            // Returning true consumes the key, so neither the control nor the dialog acts on Enter
            // after the commit.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool frmScriptSimpleEditor::ShowModal() {
    // Both flags are reset before each run so that a previous run's result does not carry over.
    // With closed_ false, a close or Escape counts as a cancel once.
    blCancel_ = false;
    closed_ = false;
    // While shown the dialog is the active form; afterwards the form that was active before it
    // takes the activation back, with its focused control (and the main window its short-cut
    // keys). Left to itself the window system may leave no window of the program active.
    const QPointer<QWidget> before = QApplication::activeWindow();
    if (owner_)
        move(owner_->frameGeometry().center() - rect().center());
    exec();
    // Activation is handed back only if that window still exists, is shown and is not this dialog.
    if (before && before->isVisible() && before != this)
        before->activateWindow();
    return blCancel_;
}

void frmScriptSimpleEditor::cmdOK_Click() {
    // A pending entry is committed as leaving it would.
    if (QWidget* focus = focusWidget())
        commitEntry(focus);
    // closed_ is set before done(), so a reject or close event arriving later does not turn OK
    // into a cancel.
    closed_ = true;
    done(QDialog::Accepted);
}

void frmScriptSimpleEditor::cmdCancel_Click() {
    blCancel_ = true;
    closed_ = true;
    done(QDialog::Rejected);
}

void frmScriptSimpleEditor::reject() {
    // Escape arrives here; unless OK or Cancel already ended the run, it is treated as Cancel.
    if (!closed_)
        cmdCancel_Click();
}

void frmScriptSimpleEditor::closeEvent(QCloseEvent* event) {
    // The close box is treated as Cancel unless the run already ended; the event is accepted
    // either way, so the window closes.
    if (!closed_)
        cmdCancel_Click();
    event->accept();
}
