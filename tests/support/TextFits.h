#pragma once
// Whether a control shows its text whole: the text's width (and lines) in the control's own
// font against the room its contents give it. Each check gives a line naming the fault, empty
// when the text is whole.
#include "core/vb/convert.h"
#include "tests/support/CutTexts.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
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
#include <cmath>
#include <vector>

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

// A label that wraps its text: the lines it wraps to at its width in its height.
inline QString Wrapped(const QLabel* label) {
    const int needed = label->heightForWidth(label->width());
    return needed > label->height()
               ? fault(label, label->text(), needed, label->height()) + QStringLiteral(" (height)")
               : QString();
}

// The shown controls beside `label` (of its parent) that stand over its text, where the label
// draws it; empty when none does.
inline QString Uncovered(const QLabel* label) {
    const QRect drawn = FitTexts::DrawnText(label);
    const QWidget* parent = label->parentWidget();
    QStringList covering;
    for (const QObject* child : parent->children()) {
        const auto* w = qobject_cast<const QWidget*>(child);
        if (w && w != label && !w->isWindow() && w->isVisibleTo(parent) &&
            w->geometry().intersects(drawn))
            covering << w->objectName();
    }
    return covering.isEmpty() ? QString()
                              : label->objectName() + QStringLiteral(" \"") + label->text() +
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

// A line edit that shows its text from its first character: it draws as a box of its place, font
// and text with the cursor at the start does; otherwise the line names what it shows from.
inline QString ShownFromStart(QLineEdit* box) {
    QLineEdit start(box->parentWidget());
    start.setGeometry(box->geometry());
    start.setFont(box->font());
    start.setPalette(box->palette());
    start.setStyleSheet(box->styleSheet());
    start.setAlignment(box->alignment());
    start.setFrame(box->hasFrame());
    start.setTextMargins(box->textMargins());
    start.setEnabled(box->isEnabled());
    start.setReadOnly(box->isReadOnly());
    start.setText(box->text());
    start.setCursorPosition(0);
    if (box->grab().toImage() == start.grab().toImage())
        return {};
    // The character at the box's left edge.
    QStyleOptionFrame option;
    option.initFrom(box);
    const QRect contents = box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
    const int first = box->cursorPositionAt(QPoint(contents.left() + 2, box->height() / 2));
    return (box->objectName().isEmpty() ? QString() : box->objectName() + u' ') + u'"' +
           box->text() + QStringLiteral("\" shows from its character %1: \"").arg(first) +
           box->text().mid(first) + u'"';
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

// Where `w` draws, in its parent's pixels: a label the ink of its text (or its picture, or its
// filled place), a check box or option button its indicator and text (FitTexts::TextBand), a
// bare widget that fills no background (a mouse area) nothing, any other control its place.
inline QRect Area(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    if (!label)
        return w->metaObject() == &QWidget::staticMetaObject && !w->autoFillBackground()
                   ? QRect()
                   : FitTexts::TextBand(w);
    if (label->text().isEmpty())
        return label->pixmap().isNull() && !label->autoFillBackground() ? QRect()
                                                                        : label->geometry();
    const QRect drawn = FitTexts::DrawnText(label);
    if (drawn.isEmpty() || label->text().contains(u'\n'))
        return label->geometry();
    QString text = label->text();
    if (label->buddy())
        text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    const QFontMetrics metrics = label->fontMetrics();
    return metrics.tightBoundingRect(text).translated(drawn.left(), drawn.top() + metrics.ascent());
}

// Whether `w` is a mark of box-drawing lines (a bracket's corner), drawn to reach the controls it
// joins.
inline bool Joining(const QWidget* w) {
    const auto* label = qobject_cast<const QLabel*>(w);
    const QString text = label ? label->text() : QString();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() >= 0x2500 && c.unicode() <= 0x257F;
    });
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
        if (w == box || w->window() != box->window() || !w->isVisible() || w->isAncestorOf(box) ||
            Area(w).isEmpty())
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

// The captions of every group frame of `window` (the frames drawn on its boxes).
inline QStringList FrameCaptions(const QWidget* window) {
    QStringList cut;
    for (const PictureBox* box : window->findChildren<PictureBox*>())
        if (const clsFrame* frame = clsFrame::Of(box))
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

// The number box of `box`: the one of `window`'s number boxes, or of `shared`, that reads the
// box once it took the focus (a number box shared by several boxes follows the focus to each);
// none for a box of free text.
inline clsNumTextBox* NumberBoxOf(QLineEdit* box, const QWidget* window,
                                  const std::vector<clsNumTextBox*>& shared = {}) {
    std::vector<clsNumTextBox*> numbers = shared;
    for (clsNumTextBox* n : window->findChildren<clsNumTextBox*>())
        numbers.push_back(n);
    const auto bound = [&]() -> clsNumTextBox* {
        for (clsNumTextBox* n : numbers)
            if (n->TextObject() == box)
                return n;
        return nullptr;
    };
    if (clsNumTextBox* n = bound())
        return n;
    // What the box's focus watchers hear when it takes the focus, without leaving the focused
    // control (which would check its value).
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(box, &in);
    return bound();
}

// The widest text among the ends `number` takes, in its box's font; null when the box takes no
// range or no number.
inline QString WidestEnd(const clsNumTextBox& number) {
    if (!number.RangeEnable() || number.mode() < 0 || number.mode() > 3 || !number.TextObject())
        return {};
    const QFontMetrics metrics = number.TextObject()->fontMetrics();
    QString widest;
    for (const double end : {number.Min(), number.Max()}) {
        // A fractional end set from a Single reads as the Single.
        const QString text = end != std::floor(end) && double(float(end)) == end
                                 ? vb::CStr(float(end))
                                 : vb::CStr(end);
        if (metrics.horizontalAdvance(text) > metrics.horizontalAdvance(widest))
            widest = text;
    }
    return widest;
}

// What `w` shows, in its parent's pixels: its area (see Area) when it holds no shown control,
// else what those show within it (a scrolled text reaches out of its place unseen), and the line
// of a group frame drawn on it.
inline std::vector<QRect> Content(const QWidget* w) {
    std::vector<QRect> shown;
    for (const QObject* child : w->children())
        if (const auto* c = qobject_cast<const QWidget*>(child);
            c && !c->isWindow() && !c->isHidden())
            for (const QRect& r : Content(c))
                if (const QRect seen = r.translated(w->pos()) & w->geometry(); !seen.isEmpty())
                    shown.push_back(seen);
    if (const clsFrame* frame = clsFrame::Of(w)) {
        // A frame without a caption of its own has a control (a check box) standing on its top
        // line in its stead.
        const bool captioned = !frame->Caption().trimmed().isEmpty();
        const int top =
            captioned ? frame->PictureBox()->TextExtent(frame->Caption()).height() / 2 : 0;
        const QRect r = w->geometry();
        if (captioned)
            shown.push_back(QRect(r.left(), r.top() + top, r.width(), 1));
        shown.insert(shown.end(), {QRect(r.left(), r.bottom(), r.width(), 1),
                                   QRect(r.left(), r.top() + top, 1, r.height() - top),
                                   QRect(r.right(), r.top() + top, 1, r.height() - top)});
    } else if (const auto* label = qobject_cast<const QLabel*>(w);
               label && label->text().isEmpty() && label->pixmap().isNull()) {
        // An empty label is a background for the controls on it: its frame, if any, shows.
        if (label->frameShape() != QFrame::NoFrame) {
            const QRect r = w->geometry();
            shown.insert(shown.end(), {QRect(r.left(), r.top(), r.width(), 1),
                                       QRect(r.left(), r.bottom(), r.width(), 1),
                                       QRect(r.left(), r.top(), 1, r.height()),
                                       QRect(r.right(), r.top(), 1, r.height())});
        }
    } else if (const auto* label = qobject_cast<const QLabel*>(w);
               shown.empty() && label && label->text().contains(u'\n') && !label->wordWrap()) {
        // Lines of text, each as wide as its ink, within the label.
        const QRect drawn = FitTexts::DrawnText(label);
        const QFontMetrics metrics = label->fontMetrics();
        const QStringList lines = label->text().split(QRegularExpression(QStringLiteral("\r\n|\n")));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QRect line(drawn.left(), drawn.top() + int(i) * metrics.lineSpacing(),
                             metrics.horizontalAdvance(lines[i]), metrics.height());
            if (const QRect ink = line & label->geometry(); !ink.isEmpty() && !lines[i].trimmed().isEmpty())
                shown.push_back(ink);
        }
    } else if (shown.empty()) {
        shown.push_back(Area(w));
    }
    return shown;
}

// The shown controls of `window` drawn over what a sibling shows below them (see Content), a line
// a pair.
inline QStringList Overlaps(const QWidget* window) {
    QStringList out;
    const auto name = [](const QWidget* w) {
        const QString text = ControlText(w);
        return QString::fromLatin1(w->metaObject()->className()) + u' ' +
               (w->objectName().isEmpty() ? u'(' + w->parentWidget()->objectName() + u')'
                                          : w->objectName()) +
               (text.isEmpty() ? QString() : QStringLiteral(" \"") + text + u'"');
    };
    std::vector<const QWidget*> parents{window};
    for (const QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window && w->isVisibleTo(window))
            parents.push_back(w);
    for (const QWidget* parent : parents) {
        std::vector<const QWidget*> shown;
        for (const QObject* child : parent->children())
            if (const auto* w = qobject_cast<const QWidget*>(child);
                w && !w->isWindow() && w->isVisibleTo(window) && !Joining(w))
                shown.push_back(w);
        // Later children are drawn over earlier ones.
        for (std::size_t below = 0; below < shown.size(); ++below) {
            const std::vector<QRect> content = Content(shown[below]);
            for (std::size_t above = below + 1; above < shown.size(); ++above) {
                const QRect over = Area(shown[above]);
                if (std::any_of(content.begin(), content.end(),
                                [&](const QRect& r) { return !r.isEmpty() && r.intersects(over); }))
                    out << name(shown[above]) + QStringLiteral(" stands over ") +
                               name(shown[below]);
            }
        }
    }
    return out;
}

} // namespace textfits
