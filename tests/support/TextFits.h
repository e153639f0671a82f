#pragma once
// Whether a control shows its text whole: the text's width (and lines) in the control's own
// font against the room its contents give it. Each check gives a line naming the fault, empty
// when the text is whole.
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>

#include <algorithm>

namespace textfits {

inline QString fault(const QWidget* w, const QString& text, int needed, int room) {
    return (w->objectName().isEmpty() ? QString() : w->objectName() + u' ') + u'"' + text +
           QStringLiteral("\" needs %1 px, has %2").arg(needed).arg(room);
}

// A label's lines in its contents rect; a mnemonic shows as "&" unless the label has a buddy.
inline QString Label(const QLabel* label) {
    QString text = label->text();
    if (label->buddy())
        text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    else if (text.contains(QRegularExpression(QStringLiteral("\\(&[^&]\\)"))))
        return label->objectName() + QStringLiteral(" shows a literal \"&\": ") + text;
    const QFontMetrics metrics = label->fontMetrics();
    const QStringList lines = text.split(QRegularExpression(QStringLiteral("\r\n|\n")));
    const QRect room = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    int width = 0;
    for (const QString& line : lines)
        width = std::max(width, metrics.horizontalAdvance(line));
    if (width > room.width())
        return fault(label, text, width, room.width());
    const int height = int(lines.size()) * metrics.height();
    if (height > room.height())
        return fault(label, text, height, room.height()) + QStringLiteral(" (height)");
    return {};
}

// The shown controls beside `label` (of its parent) that stand over its text, where the label
// draws it; empty when none does.
inline QString Uncovered(const QLabel* label) {
    QString text = label->text();
    if (label->buddy())
        text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    const QRect room = label->contentsRect().marginsRemoved(
        QMargins(label->margin(), label->margin(), label->margin(), label->margin()));
    const QRect drawn = label->style()
                            ->itemTextRect(label->fontMetrics(), room, int(label->alignment()),
                                           label->isEnabled(), text)
                            .translated(label->pos());
    const QWidget* parent = label->parentWidget();
    QStringList covering;
    for (const QObject* child : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w && w != label && !w->isWindow() && w->isVisibleTo(parent) &&
            w->geometry().intersects(drawn))
            covering << w->objectName();
    }
    return covering.isEmpty() ? QString()
                              : label->objectName() + QStringLiteral(" \"") + text +
                                    QStringLiteral("\" is covered by ") + covering.join(u',');
}

// A check box or option: the width its text asks for; a push button: its text (less the
// mnemonic's "&") inside its frame, where its label is drawn.
inline QString Button(const QAbstractButton* button) {
    if (qobject_cast<const QPushButton*>(button)) {
        QString text = button->text();
        text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
        const int room = button->width() - 2 * button->style()->pixelMetric(
                                                   QStyle::PM_DefaultFrameWidth, nullptr, button);
        const int needed = button->fontMetrics().horizontalAdvance(text);
        return needed > room ? fault(button, text, needed, room) : QString();
    }
    const int needed = button->sizeHint().width();
    return needed > button->width() ? fault(button, button->text(), needed, button->width())
                                    : QString();
}

// A line edit showing `text` (its own text when none is given), between its frame and the
// margins the box keeps on either side.
inline QString LineEdit(const QLineEdit* box, QString text = {}) {
    if (text.isNull())
        text = box->text();
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->rect();
    option.lineWidth = box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth,
                                                                   &option, box)
                                       : 0;
    const QMargins margins = box->textMargins();
    constexpr int kBoxMargin = 2; // QLineEdit's own, each side
    const int room =
        box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box).width() -
        margins.left() - margins.right() - 2 * kBoxMargin;
    const int needed = box->fontMetrics().horizontalAdvance(text);
    return needed > room ? fault(box, text, needed, room) : QString();
}

// Every entry of a list: the width its delegate asks for against the list's viewport, or its
// grid cell when the list lays out in a grid.
inline QStringList List(const QListWidget* list) {
    QStringList cut;
    const int room = list->gridSize().isValid() ? list->gridSize().width()
                                                : list->viewport()->width();
    for (int i = 0; i < list->count(); ++i)
        if (const int needed = FitTexts::EntryWidth(list, i); needed > room)
            cut << fault(list, list->item(i)->text(), needed, room);
    return cut;
}

// The current entry of a combo box in its edit field.
inline QString Combo(const QComboBox* combo) {
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = combo->currentText();
    const int room = combo->style()
                         ->subControlRect(QStyle::CC_ComboBox, &option,
                                          QStyle::SC_ComboBoxEditField, combo)
                         .width();
    const int needed = combo->fontMetrics().horizontalAdvance(combo->currentText());
    return needed > room ? fault(combo, combo->currentText(), needed, room) : QString();
}

// The drop-down list of a combo box once shown: whole on the combo's screen, at least as wide as
// the combo, and no wider than half the screen where the combo is narrower (a longer entry shows
// shortened).
inline QString DropDown(QComboBox* combo) {
    combo->showPopup();
    const QWidget* list = combo->view()->window();
    const QRect at = list->geometry();
    combo->hidePopup();
    const QRect screen = combo->screen()->availableGeometry();
    QString out;
    if (!screen.contains(at))
        out += QStringLiteral("stands out of the screen; ");
    if (at.width() < combo->width())
        out += QStringLiteral("narrower than the combo; ");
    if (at.width() > std::max(combo->width(), screen.width() / 2))
        out += QStringLiteral("wider than half the screen; ");
    return out.isEmpty() ? out
                         : combo->objectName() + QStringLiteral(" drop-down %1x%2: ")
                                                     .arg(at.width())
                                                     .arg(at.height()) +
                               out;
}

// Any of the above by its class.
inline QString Whole(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return Label(label);
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return Button(button);
    if (const auto* box = qobject_cast<const QLineEdit*>(w))
        return LineEdit(box);
    if (const auto* combo = qobject_cast<const QComboBox*>(w))
        return Combo(combo);
    if (const auto* list = qobject_cast<const QListWidget*>(w))
        return List(list).join(u'|');
    return {};
}

// Whether `above` is drawn over `below` (neither an ancestor of the other's window): a child
// over its parent, else the later of the two branches under their nearest common ancestor.
inline bool DrawnOver(const QWidget* above, const QWidget* below) {
    if (below->isAncestorOf(above))
        return true;
    for (const QWidget* a = above; a->parentWidget(); a = a->parentWidget()) {
        const QWidget* common = a->parentWidget();
        if (!common->isAncestorOf(below))
            continue;
        const QWidget* b = below;
        while (b->parentWidget() != common)
            b = b->parentWidget();
        const QObjectList& order = common->children();
        return order.indexOf(a) > order.indexOf(b);
    }
    return false;
}

// The part of `w` its ancestors let show, in the coordinates of its window.
inline QRect Shown(const QWidget* w) {
    QRect shown(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p && !p->isWindow(); p = p->parentWidget())
        shown &= QRect(p->mapTo(p->window(), QPoint(0, 0)), p->size());
    return shown;
}

// The caption of a shown group frame, where its clsFrame draws it (9 pixels from the box's left
// edge, at its top, in the box's font): whole inside the box, and no shown control of the
// window drawn over it.
inline QString FrameCaption(const clsFrame* frame) {
    const PictureBox* box = frame->PictureBox();
    const QString caption = frame->Caption();
    if (!box || !box->isVisible() || caption.trimmed().isEmpty())
        return {};
    const QSize text = box->TextExtent(caption);
    constexpr int kCaptionLeft = 9;
    const QRect band(QPoint(kCaptionLeft, 0), text);
    const QString name = box->objectName().isEmpty() ? QString() : box->objectName() + u' ';
    if (band.right() >= box->width())
        return fault(box, caption, band.right() + 1, box->width());
    if (band.bottom() >= box->height())
        return fault(box, caption, text.height(), box->height()) + QStringLiteral(" (height)");
    const QRect at = QRect(box->mapTo(box->window(), band.topLeft()), band.size()) & Shown(box);
    if (at.size() != band.size())
        return name + u'"' + caption + QStringLiteral("\" stands out of its container");
    for (const QWidget* w : box->window()->findChildren<QWidget*>()) {
        if (w == box || w->window() != box->window() || !w->isVisible() || w->isAncestorOf(box))
            continue;
        if (Shown(w).intersects(at) && DrawnOver(w, box)) {
            const auto* button = qobject_cast<const QAbstractButton*>(w);
            const auto* label = qobject_cast<const QLabel*>(w);
            return name + u'"' + caption + QStringLiteral("\" is covered by ") +
                   w->metaObject()->className() + u' ' + w->objectName() +
                   (button  ? button->text()
                    : label ? label->text()
                            : QString());
        }
    }
    return {};
}

// The captions of every group frame of `window` (the frames its children own).
inline QStringList FrameCaptions(const QWidget* window) {
    QStringList cut;
    for (const clsFrame* frame : window->findChildren<clsFrame*>())
        if (QString fault = FrameCaption(frame); !fault.isEmpty())
            cut << fault;
    return cut;
}

// Whether `w` lies whole inside the visible rect of `container` (an ancestor).
inline QString Inside(const QWidget* w, const QWidget* container) {
    const QRect at(w->mapTo(container, QPoint(0, 0)), w->size());
    return container->rect().contains(at)
               ? QString()
               : w->objectName() + QStringLiteral(" stands out of ") + container->objectName();
}

} // namespace textfits
