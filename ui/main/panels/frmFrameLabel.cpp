/*
 * Edits the label name and anchor flag of a label key frame in a docked panel. The constructor
 * builds a text box and a check box, and InitFraFrameLabel fills them from a clsObjFrameLabel.
 * Later edits go through txtFrameLabel_Validate and chkAnchor_Click, which write back into that
 * same object. Each edit redraws the timeline through the editor and records an undo step through
 * the services. An anchor whose name holds double-byte characters draws a warning, but the edit is
 * kept.
 */
#include "ui/main/panels/frmFrameLabel.h"

#include "core/prompt.h"
#include "core/vb/cp932.h"
#include "model/timeline/clsObjFrameLabel.h"
#include "ui/main/ScriptEditing.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/TimelineServices.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// Control sizes below are written in twips and divided by this value to get pixels.
constexpr int Twips = PictureBox::TwipsPerPixel;

// The box commits when the focus leaves it, and on Enter, which it swallows.
class LabelCommit : public QObject {
public:
    LabelCommit(QObject* parent, frmFrameLabel& panel) : QObject(parent), panel_(panel) {}

protected:
    // Focus-out returns false, so the line edit still handles losing focus. Enter returns true, so
    // the line edit never sees the key. After Enter commits, the later focus-out finds the text
    // equal to the stored name and records nothing more.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            panel_.txtFrameLabel_Validate();
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                panel_.txtFrameLabel_Validate();
                return true;
            }
        }
        return false;
    }

private:
    frmFrameLabel& panel_;
};

} // namespace

frmFrameLabel::frmFrameLabel(TimelineEditor& editor, TimelineServices& services)
    : DockedPanel("frmFrameLabel", 2 * Twips), editor_(editor), services_(services) {
    auto* box = new PictureBox(fraEdit());
    box->setObjectName(QStringLiteral("picFraLabel"));
    box->setGeometry(105 / Twips, 960 / Twips, 5580 / Twips, 855 / Twips);
    txtFrameLabel_ = new QLineEdit(box);
    txtFrameLabel_->setObjectName(QStringLiteral("txtFrameLabel"));
    txtFrameLabel_->setGeometry(120 / Twips, 360 / Twips, 5325 / Twips, 270 / Twips);
    txtFrameLabel_->setFont(QFont(QStringLiteral("ＭＳ ゴシック"), 9));
    txtFrameLabel_->installEventFilter(new LabelCommit(txtFrameLabel_, *this));
    chkAnchor_ = new QCheckBox(QStringLiteral("名前付きアンカー"), fraEdit());
    chkAnchor_->setObjectName(QStringLiteral("chkAnchor"));
    chkAnchor_->setGeometry(150 / Twips, 1920 / Twips, 1935 / Twips, 225 / Twips);
    QObject::connect(chkAnchor_, &QCheckBox::toggled, chkAnchor_, [this] { chkAnchor_Click(); });
    fraLabel_.Caption(QStringLiteral("ラベル名"));
    fraLabel_.PictureBox(box);
    // Fit runs after every control exists, so it measures all of fraEdit's texts.
    FitTexts::Fit(fraEdit());
}

frmFrameLabel::~frmFrameLabel() = default;

void frmFrameLabel::InitFraFrameLabel(QWidget* pane, const QString& caption,
                                      std::shared_ptr<clsObjFrameLabel> object) {
    // The mask keeps the counter in 0..511: 510 becomes 511, and 511 becomes 0. It is raised
    // before anything else, so the anchor tags of this fill get a new prefix and never share a tag
    // with the previous object's steps.
    nInitCount_ = (nInitCount_ + 1) & 511;
    dock(pane);
    inObjFrameLabel_ = std::move(object);
    FrameCaption(caption);
    txtFrameLabel_->setText(inObjFrameLabel_->LabelName());
    chkAnchor_->setChecked(inObjFrameLabel_->blAnchor());
    LockScriptEditor(services_.ScriptEditor());
    services_.ShowEditSWFBitmap(0);
    showFrame();
}

bool frmFrameLabel::hasDoubleByte(const QString& name) {
    // The name is encoded to code page 932 and its byte count compared with its UTF-16 length.
    // "ab" gives 2 bytes for 2 units, while "aあ" gives 3 bytes for 2 units, so a double-byte
    // character makes the sizes differ.
    return vb::cp932::Encode(name).size() != name.size();
}

void frmFrameLabel::warnAnchor() const {
    prompt::MsgBox(QStringLiteral("アンカー名に全角文字は使用できません"), prompt::Buttons::OKOnly,
                   prompt::Icon::Exclamation);
}

void frmFrameLabel::chkAnchor_Click() {
    // Toggles while the frame is hidden are ignored. This covers the setChecked in
    // InitFraFrameLabel, which runs before showFrame, so filling a hidden frame neither writes
    // back nor records a step.
    if (!frameVisible() || !inObjFrameLabel_)
        return;
    inObjFrameLabel_->blAnchor(chkAnchor_->isChecked());
    // The warning leaves the flag set; the user must change the name or clear the box.
    if (inObjFrameLabel_->blAnchor() && hasDoubleByte(inObjFrameLabel_->LabelName()))
        warnAnchor();
    editor_.DispEditTimeLine();
    services_.AddUndoRedoData(1, QString::number(nInitCount_) + QStringLiteral("lbl:chkAnchor"));
}

void frmFrameLabel::txtFrameLabel_Validate() {
    // The check uses the raw text, before any stripping, so text that matches the stored name
    // commits nothing.
    if (!inObjFrameLabel_ || txtFrameLabel_->text() == inObjFrameLabel_->LabelName())
        return;
    QString text = txtFrameLabel_->text();
    // Tabs and line breaks, as from pasted text, are removed. The cleaned text is put back into
    // the box so it shows exactly what is stored.
    text.remove(u'\t');
    text.remove(u'\r');
    text.remove(u'\n');
    txtFrameLabel_->setText(text);
    inObjFrameLabel_->LabelName(text);
    if (inObjFrameLabel_->blAnchor() && hasDoubleByte(text))
        warnAnchor();
    editor_.DispEditTimeLine();
    // The tag is empty, so each committed name is a step of its own, unlike the counter-tagged
    // anchor toggles.
    services_.AddUndoRedoData(1, QString());
}
