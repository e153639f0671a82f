/*
 * Shows the keywords as a completion list for the script box. Fill loads and sorts the words,
 * SetString moves the selection as the user types, and a double click or Tab emits SelectList then
 * ReturnFocus, while Esc emits ReturnFocus alone. Losing the activation hides the window and calls
 * Closed.
 */
#include "script/frmInputCandidate.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTwipsPerPixel = 15;

} // namespace

frmInputCandidate::frmInputCandidate(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmInputCandidate"));
    // The size is given in twips at 15 per pixel: 201 by 172 pixels.
    resize(3015 / kTwipsPerPixel, 2580 / kTwipsPerPixel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lstInputCandidate_ = new QListWidget(this);
    lstInputCandidate_->setObjectName(QStringLiteral("lstInputCandidate"));
    lstInputCandidate_->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(lstInputCandidate_);
    // The filter sees Tab, Esc and Enter before the list handles them.
    lstInputCandidate_->installEventFilter(this);
    connect(lstInputCandidate_, &QListWidget::itemDoubleClicked, this, [this] { choose(); });
}

void frmInputCandidate::Fill(const std::array<QStringList, 5>& groups) {
    QStringList words;
    // Indexes 2, 0, 3, 1, 4; an empty group is an empty list or the single empty string of a group
    // without keywords.
    for (const int group : {2, 0, 3, 1, 4}) {
        const QStringList& list = groups[std::size_t(group)];
        if (list.isEmpty() || list.front().isEmpty())
            continue;
        words += list;
    }
    // Stable, so words equal without regard to case keep the group order above.
    std::stable_sort(words.begin(), words.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    lstInputCandidate_->clear();
    lstInputCandidate_->addItems(words);
}

QStringList frmInputCandidate::Entries() const {
    QStringList entries;
    for (int i = 0; i < lstInputCandidate_->count(); ++i)
        entries.append(lstInputCandidate_->item(i)->text());
    return entries;
}

void frmInputCandidate::SetString(const QString& prefix) {
    const int count = lstInputCandidate_->count();
    if (count == 0)
        return;
    // From the end of the list, so that the chosen entry comes up as the top row.
    lstInputCandidate_->setCurrentRow(count - 1);
    lstInputCandidate_->scrollToBottom();
    // The list is sorted the same way, so the first entry not below the prefix is where it would
    // go: prefix "se" among Print, Set, Show selects Set.
    for (int i = 0; i < count; ++i) {
        if (QString::compare(prefix, lstInputCandidate_->item(i)->text(), Qt::CaseInsensitive) <=
            0) {
            lstInputCandidate_->setCurrentRow(i);
            lstInputCandidate_->scrollToItem(lstInputCandidate_->item(i),
                                             QAbstractItemView::PositionAtTop);
            return;
        }
    }
}

void frmInputCandidate::choose() {
    QListWidgetItem* item = lstInputCandidate_->currentItem();
    // The current item must also be selected; with an empty selection nothing is chosen.
    if (!item || !item->isSelected())
        return;
    emit SelectList(item->text());
    emit ReturnFocus();
}

bool frmInputCandidate::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstInputCandidate_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab) {
            choose();
            return true;
        }
        if (key->key() == Qt::Key_Escape) {
            emit ReturnFocus();
            return true;
        }
        // Enter chooses nothing; arrows and letters move the selection.
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            return true;
    }
    return QWidget::eventFilter(watched, event);
}

void frmInputCandidate::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // The visibility test keeps a window that is already hidden from calling Closed again.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        hide();
        if (Closed)
            Closed();
    }
}
