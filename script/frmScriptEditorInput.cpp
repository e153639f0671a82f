// The completion list of the script editor: Ctrl+Space opens it below the caret with the entry
// nearest to the word at the caret selected; the chosen entry replaces that word.
#include "script/ColorizeScript.h"
#include "script/frmInputCandidate.h"
#include "script/frmScriptEditor.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>

#include <algorithm>

void frmScriptEditor::loadInputCandidate() {
    if (m_frmInput_)
        return;
    m_frmInput_ = new frmInputCandidate();
    m_frmInput_->Closed = [this] { ActiveTime_ = Clock()(); };
    connect(m_frmInput_, &frmInputCandidate::SelectList, this,
            [this](const QString& word) { m_frmInput_SelectList(word); });
    connect(m_frmInput_, &frmInputCandidate::ReturnFocus, this, [this] {
        if (m_frmInput_ && m_frmInput_->isVisible()) {
            m_frmInput_->hide();
            ActiveTime_ = Clock()();
        }
        QWidget* top = rtxtScript_->window();
        top->activateWindow();
        rtxtScript_->setFocus(Qt::OtherFocusReason);
    });
    m_frmInput_->Fill(keywordGroups_);
}

frmInputCandidate* frmScriptEditor::InputCandidate() const {
    return m_frmInput_.data();
}

void frmScriptEditor::UnloadInputCandidate() {
    delete m_frmInput_.data();
}

QPoint frmScriptEditor::GetCaretPoint() const {
    return rtxtScript_->cursorRect().topLeft();
}

void frmScriptEditor::OpenInputCandidate() {
    if (rtxtScript_->isReadOnly())
        return;
    loadInputCandidate();
    // The word at the caret, also its part after the caret.
    const QString text = BoxText();
    const std::int32_t caret = SelStart();
    std::int32_t start = caret;
    while (start > 0 && !EndsScriptWord(text[start - 1].unicode()))
        --start;
    std::int32_t end = caret;
    while (end < text.size() && !EndsScriptWord(text[end].unicode()))
        ++end;
    completionStart_ = start;
    completionLength_ = end - start;
    m_frmInput_->SetString(text.mid(start, completionLength_));

    // Below the caret's line; above it near the bottom of the screen, moved left near its
    // right edge, and never off the screen that holds the caret.
    const QPoint caretPoint = rtxtScript_->viewport()->mapToGlobal(GetCaretPoint());
    const int lineHeight = QFontMetrics(cboSeekText_->font()).height() + 2;
    const QScreen* screen = QGuiApplication::screenAt(caretPoint);
    if (!screen)
        screen = rtxtScript_->screen();
    const QRect area = screen->availableGeometry();
    const QSize size = m_frmInput_->size();
    int top = caretPoint.y() + lineHeight;
    int left = caretPoint.x();
    if (top + size.height() > area.bottom() + 1)
        top = top - size.height() - lineHeight;
    if (left + size.width() > area.right() + 1)
        left = area.right() + 1 - size.width();
    top = std::max(top, area.top());
    left = std::max(left, area.left());
    m_frmInput_->move(left, top);

    // Losing the focus to the list is no commit.
    editable_ = false;
    m_frmInput_->show();
    m_frmInput_->raise();
    m_frmInput_->activateWindow();
    m_frmInput_->lstInputCandidate()->setFocus(Qt::OtherFocusReason);
    editable_ = true;
}

void frmScriptEditor::m_frmInput_SelectList(const QString& word) {
    Select(completionStart_, completionLength_);
    rtxtScript_->insertPlainText(word);
}
