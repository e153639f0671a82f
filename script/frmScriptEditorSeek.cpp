// The search area of the script editor: the search box with its history, the two search
// buttons and the range and case boxes; the search goes on into the other scripts through the
// main window.
#include "core/prompt.h"
#include "script/frmScriptEditor.h"
#include "ui/main/ScriptEditorHost.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>

#include <algorithm>

namespace {

constexpr int kSeekMinWidth = 128;

// Text dropped on the search box replaces its text, as plain text.
class SeekDropFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            if (drag->mimeData()->hasText()) {
                drag->setDropAction(Qt::CopyAction);
                drag->accept();
            } else {
                drag->setDropAction(Qt::IgnoreAction);
                drag->ignore();
            }
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->mimeData()->hasText()) {
                static_cast<QLineEdit*>(watched)->setText(drop->mimeData()->text());
                drop->setDropAction(Qt::CopyAction);
                drop->accept();
            }
            return true;
        }
        default:
            return false;
        }
    }
};

} // namespace

void frmScriptEditor::buildSeekControls() {
    picFraSeek_ = new QWidget(this);
    picFraSeek_->setObjectName(QStringLiteral("picFraSeek"));

    cboSeekText_ = new QComboBox(picFraSeek_);
    cboSeekText_->setObjectName(QStringLiteral("cboSeekText"));
    cboSeekText_->setEditable(true);
    // The history is kept by the search itself.
    cboSeekText_->setInsertPolicy(QComboBox::NoInsert);
    cboSeekText_->lineEdit()->setAcceptDrops(true);
    cboSeekText_->lineEdit()->installEventFilter(new SeekDropFilter(cboSeekText_));

    const auto seekButton = [this](const QString& caption, const char* name) {
        auto* button = new QPushButton(caption, picFraSeek_);
        button->setObjectName(QString::fromLatin1(name));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        button->setEnabled(false);
        return button;
    };
    picCmdSeekTextPrevious_ = seekButton(QStringLiteral("前検索"), "picCmdSeekTextPrevious");
    picCmdSeekTextNext_ = seekButton(QStringLiteral("次検索"), "picCmdSeekTextNext");
    connect(picCmdSeekTextPrevious_, &QPushButton::clicked, this, [this] { SeekText(false); });
    connect(picCmdSeekTextNext_, &QPushButton::clicked, this, [this] { SeekText(true); });
    connect(cboSeekText_, &QComboBox::editTextChanged, this, [this](const QString& text) {
        picCmdSeekTextPrevious_->setEnabled(!text.isEmpty());
        picCmdSeekTextNext_->setEnabled(!text.isEmpty());
    });
    connect(cboSeekText_->lineEdit(), &QLineEdit::returnPressed, this, [this] { SeekText(true); });

    lblName_ = new QLabel(QStringLiteral("範囲："), picFraSeek_);
    lblName_->setObjectName(QStringLiteral("lblName"));
    chkSeekWhole_ = new QCheckBox(QStringLiteral("全体"), picFraSeek_);
    chkSeekWhole_->setObjectName(QStringLiteral("chkSeekWhole"));
    chkSeekSprite_ = new QCheckBox(QStringLiteral("編集スプライト"), picFraSeek_);
    chkSeekSprite_->setObjectName(QStringLiteral("chkSeekSprite"));
    chkChrUpLow_ = new QCheckBox(QStringLiteral("大文字/小文字"), picFraSeek_);
    chkChrUpLow_->setObjectName(QStringLiteral("chkChrUpLow"));
    for (QCheckBox* box : {chkSeekWhole_, chkSeekSprite_, chkChrUpLow_})
        box->setFocusPolicy(Qt::NoFocus);
    // At most one range: the whole project or the edited timeline.
    connect(chkSeekWhole_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkSeekSprite_->setChecked(false);
    });
    connect(chkSeekSprite_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            chkSeekWhole_->setChecked(false);
    });
}

int frmScriptEditor::seekLeastWidth() const {
    return std::max(kSeekMinWidth, chkChrUpLow_->geometry().right() + 5 + seekButtonWidth_ + 1);
}

void frmScriptEditor::layoutSeekArea() {
    // Docked into a pane too narrow for the search area beside the buttons, the strip takes two
    // more rows and the search area goes below them: every search control keeps its place.
    const int least = seekLeastWidth();
    seekBelow_ = docked_ && this->width() < seekLeft_ + least + 2;
    const int left = seekBelow_ ? 0 : seekLeft_;
    const int width = std::max(least, this->width() - left - 2);
    const int row = rowHeight_;
    picFraSeek_->setGeometry(left, seekBelow_ ? 2 * row : 0, width, 2 * row);
    picCmdBack_->setGeometry(0, 0, picCmdBack_->width(), (seekBelow_ ? 4 : 2) * row);
    // The buttons stand at the right edge, 8 twips in, one above the other.
    const int buttons = width - 1 - seekButtonWidth_;
    picCmdSeekTextPrevious_->setGeometry(buttons, 0, seekButtonWidth_, row);
    picCmdSeekTextNext_->setGeometry(buttons, row, seekButtonWidth_, row);
    cboSeekText_->setGeometry(0, 0, std::max(0, buttons - 2), row);
}

std::int32_t frmScriptEditor::textOffset(std::int32_t position) const {
    // Every line before the position's line adds the CR of its break.
    return position + rtxtScript_->document()->findBlock(position).blockNumber();
}

std::int32_t frmScriptEditor::SelStart() const {
    return textOffset(rtxtScript_->textCursor().selectionStart());
}

std::int32_t frmScriptEditor::SelLength() const {
    return textOffset(rtxtScript_->textCursor().selectionEnd()) - SelStart();
}

void frmScriptEditor::Select(std::int32_t start, std::int32_t length) {
    const std::int32_t last = rtxtScript_->document()->characterCount() - 1;
    QTextCursor cursor = rtxtScript_->textCursor();
    cursor.setPosition(std::clamp(docPosition(start), 0, last));
    cursor.setPosition(std::clamp(docPosition(start + length), 0, last), QTextCursor::KeepAnchor);
    rtxtScript_->setTextCursor(cursor);
}

// Finds the text in the box: forward after the selection (again: from the start), backward wholly
// before it (again: the last one); selects the match.
bool frmScriptEditor::seekInBox(const QString& text, bool forward, bool again,
                                Qt::CaseSensitivity cs) {
    const QString box = BoxText();
    qsizetype found = -1;
    if (forward) {
        found = box.indexOf(text, again ? 0 : SelStart() + SelLength(), cs);
    } else {
        const qsizetype from = again ? box.size() - text.size() : SelStart() - text.size();
        if (from >= 0)
            found = box.lastIndexOf(text, from, cs);
    }
    if (found < 0)
        return false;
    Select(std::int32_t(found), std::int32_t(text.size()));
    return true;
}

void frmScriptEditor::SeekText(bool forward) {
    const QString text = cboSeekText_->currentText();
    if (text.isEmpty())
        return;
    // The history: exact texts, each once; a new one goes second, so that the first text ever
    // searched keeps the first place.
    bool listed = false;
    for (int i = 0; i < cboSeekText_->count() && !listed; ++i)
        listed = cboSeekText_->itemText(i) == text;
    if (!listed) {
        const QSignalBlocker quiet(cboSeekText_);
        cboSeekText_->insertItem(cboSeekText_->count() == 0 ? 0 : 1, text);
        cboSeekText_->setEditText(text);
    }

    const Qt::CaseSensitivity cs =
        chkChrUpLow_->isChecked() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const std::int32_t compMethod = cs == Qt::CaseSensitive ? 0 : 1;
    if (seekInBox(text, forward, false, cs))
        return;
    const QString notFound = QStringLiteral("検索文字列が見つかりません。");
    if (chkSeekWhole_->isChecked() || chkSeekSprite_->isChecked()) {
        // The edit goes to its panel before another script takes the box.
        cmdOK_Click();
        const bool whole = chkSeekWhole_->isChecked();
        const bool next = forward ? host_.SeekScriptText(text, whole, compMethod)
                                  : host_.SeekScriptTextRev(text, whole, compMethod);
        // The stored script held the text; the box may not (the colouring respelled a
        // keyword): then nothing is selected.
        if (next && seekInBox(text, forward, true, cs))
            return;
    } else if (seekInBox(text, forward, true, cs)) {
        return;
    }
    prompt::MsgBox(notFound, prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
}
