#include "ui/widgets/FitTexts.h"

#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QStyleOptionViewItem>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace FitTexts {

namespace {

// Room a container keeps around its controls, in pixels.
constexpr int kMargin = 4;
// The title bar's icon and buttons, with the space between them, in pixels.
constexpr int kTitleBarRoom = 104;

// Where a group frame's caption starts in its box (pixels from the left edge); the box keeps as
// much room after it.
constexpr int kCaptionLeft = 9;

// The size a one-line text control needs: the width it asks for, a line of its font high;
// empty for any other widget.
QSize needed(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w)) {
        if (label->wordWrap() || label->text().isEmpty())
            return {};
    } else if (!qobject_cast<const QCheckBox*>(w) && !qobject_cast<const QRadioButton*>(w)) {
        return {};
    }
    return {w->sizeHint().width(), w->fontMetrics().height()};
}

// Moves the controls that stand right of `w` on its row (beside its old place `was`) as far right
// as `w` grew into them, keeping the gap before the first of them.
void makeRoom(QWidget* w, const QRect& was) {
    QWidget* parent = w->parentWidget();
    if (!parent)
        return;
    const QRect now = w->geometry();
    std::vector<QWidget*> row;
    for (QObject* child : parent->children()) {
        auto* c = qobject_cast<QWidget*>(child);
        if (c && c != w && !c->isWindow() && c->x() > was.right() &&
            c->geometry().top() <= now.bottom() && c->geometry().bottom() >= now.top())
            row.push_back(c);
    }
    if (row.empty())
        return;
    const auto first = std::min_element(row.begin(), row.end(),
                                        [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    const int gap = (*first)->x() - was.right() - 1;
    const int shift = now.right() + 1 + gap - (*first)->x();
    if (shift <= 0)
        return;
    for (QWidget* c : row)
        c->move(c->x() + shift, c->y());
}

// Moves the controls that stand over the text of `label` from its right (placed so in the font
// the layout was made for, or grown into it here) right of the text. The column they stand in
// (every control of the same left edge) moves with them, and whatever stands right of each of
// those on its row.
void uncover(QLabel* label) {
    QWidget* parent = label->parentWidget();
    const QRect text = DrawnText(label);
    if (!parent || text.isEmpty())
        return;
    std::vector<QWidget*> siblings;
    for (QObject* child : parent->children())
        if (auto* c = qobject_cast<QWidget*>(child); c && c != label && !c->isWindow())
            siblings.push_back(c);
    std::vector<int> columns;
    int shift = 0;
    for (const QWidget* c : siblings) {
        if (c->isHidden() || !TextBand(c).intersects(text) || c->x() <= text.left())
            continue;
        columns.push_back(c->x());
        // A pixel of room between the text and the control.
        shift = std::max(shift, text.right() + 2 - c->x());
    }
    if (shift <= 0)
        return;
    std::vector<const QWidget*> column;
    for (const QWidget* c : siblings)
        if (std::find(columns.begin(), columns.end(), c->x()) != columns.end())
            column.push_back(c);
    const auto moves = [&](const QWidget* c) {
        return std::any_of(column.begin(), column.end(), [c](const QWidget* m) {
            return c == m || (c->x() > m->x() && c->geometry().top() <= m->geometry().bottom() &&
                              c->geometry().bottom() >= m->geometry().top());
        });
    };
    std::vector<QWidget*> moved;
    for (QWidget* c : siblings)
        if (moves(c))
            moved.push_back(c);
    for (QWidget* c : moved)
        c->move(c->x() + shift, c->y());
}

int depth(const QWidget* w, const QWidget* top) {
    int d = 0;
    for (; w && w != top; w = w->parentWidget())
        ++d;
    return d;
}

// Grows `w` to at least `size`: a window of fixed size stays fixed, a widget in a layout asks
// the layout for it.
void growTo(QWidget* w, const QSize& size) {
    const QSize grown = w->size().expandedTo(size);
    if (grown == w->size())
        return;
    if (w->isWindow() && w->minimumSize() == w->maximumSize())
        w->setFixedSize(grown);
    else if (!w->isWindow() && w->parentWidget() && w->parentWidget()->layout())
        w->setMinimumSize(w->minimumSize().expandedTo(grown));
    else
        w->resize(grown);
}

// The size `w` needs for the controls that stand out of it, and for its layout's minimum.
QSize holding(const QWidget* w) {
    QSize size = w->size();
    for (const QObject* child : w->children()) {
        const auto* c = qobject_cast<const QWidget*>(child);
        if (!c || c->isWindow() || c->isHidden())
            continue;
        const QRect g = c->geometry();
        if (g.right() >= size.width())
            size.setWidth(g.right() + 1 + kMargin);
        if (g.bottom() >= size.height())
            size.setHeight(g.bottom() + 1 + kMargin);
    }
    if (w->layout())
        size = size.expandedTo(w->minimumSizeHint());
    return size;
}

} // namespace

namespace {

void widenColumn(const std::vector<QWidget*>& column, int shift) {
    if (shift <= 0 || column.empty())
        return;
    QWidget* parent = column.front()->parentWidget();
    std::vector<QWidget*> moved;
    for (QObject* child : parent->children()) {
        auto* c = qobject_cast<QWidget*>(child);
        if (!c || c->isWindow() || std::find(column.begin(), column.end(), c) != column.end())
            continue;
        for (const QWidget* w : column) {
            const QRect g = w->geometry();
            if (c->x() > g.right() && c->geometry().top() <= g.bottom() &&
                c->geometry().bottom() >= g.top()) {
                moved.push_back(c);
                break;
            }
        }
    }
    for (QWidget* c : moved)
        c->move(c->x() + shift, c->y());
    for (QWidget* w : column)
        w->resize(w->width() + shift, w->height());
}

} // namespace

void Widen(const std::vector<QWidget*>& column, int shift) {
    widenColumn(column, shift);
}

int BoxWidth(const QLineEdit* box, const QString& text) {
    // The box's own margin each side of its text, inside its frame and text margins.
    constexpr int kBoxMargin = 2;
    const QMargins margins = box->textMargins();
    QStyleOptionFrame option;
    option.initFrom(box);
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    const QSize size(box->fontMetrics().horizontalAdvance(text) + 2 * kBoxMargin + margins.left() +
                         margins.right(),
                     box->height());
    return box->style()->sizeFromContents(QStyle::CT_LineEdit, &option, size, box).width();
}

void Widen(std::initializer_list<QLineEdit*> column, const QString& widest) {
    int shift = 0;
    for (const QLineEdit* box : column)
        shift = std::max(shift, BoxWidth(box, widest) - box->width());
    widenColumn(std::vector<QWidget*>(column.begin(), column.end()), shift);
}

QRect TextBand(const QWidget* w) {
    const QSize text = needed(w);
    if (text.isEmpty())
        return w->geometry();
    return {w->x(), w->y() + (w->height() - text.height()) / 2, std::min(w->width(), text.width()),
            text.height()};
}

QRect DrawnText(const QLabel* label) {
    if (label->text().isEmpty() || label->wordWrap())
        return {};
    QString text = label->text();
    if (label->buddy())
        text.remove(QRegularExpression(QStringLiteral("&(?=[^&])")));
    const int m = label->margin();
    return label->style()
        ->itemTextRect(label->fontMetrics(), label->contentsRect().marginsRemoved({m, m, m, m}),
                       int(label->alignment()), label->isEnabled(), text)
        .translated(label->pos());
}

int EntryWidth(const QListWidget* list, int row) {
    QStyleOptionViewItem option;
    option.initFrom(list->viewport());
    option.font = list->font();
    option.fontMetrics = list->fontMetrics();
    option.widget = list;
    return list->itemDelegate()->sizeHint(option, list->model()->index(row, 0)).width();
}

int ListWidth(const QListWidget* list) {
    int widest = 0;
    for (int i = 0; i < list->count(); ++i)
        widest = std::max(widest, EntryWidth(list, i));
    return widest + 2 * list->frameWidth();
}

int TitleWidth(const QWidget* window) {
    QFont font = QApplication::font("QMdiSubWindowTitleBar");
    font.setBold(true);
    return QFontMetrics(font).horizontalAdvance(window->windowTitle()) + kTitleBarRoom;
}

void Fit(QWidget* window) {
    // Children of other windows (pop-ups, tips) are theirs to fit; `window` may be a container
    // inside its window.
    std::vector<QWidget*> inside;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->window() == window->window())
            inside.push_back(w);
    // The boxes of group frames (owned by the window they stand in) need their caption's width.
    QHash<const QWidget*, QSize> captions;
    for (const clsFrame* frame : window->window()->findChildren<clsFrame*>()) {
        const ::PictureBox* box = frame->PictureBox();
        if (box && !frame->Caption().trimmed().isEmpty())
            captions.insert(
                box, {2 * kCaptionLeft + box->TextExtent(frame->Caption()).width(), box->height()});
    }
    for (QWidget* w : inside) {
        const QSize text = captions.value(w, needed(w));
        if (text.isEmpty() || (text.width() <= w->width() && text.height() <= w->height()))
            continue;
        const QRect was = w->geometry();
        const int height = std::max(was.height(), text.height());
        w->setGeometry(was.x(), std::max(0, was.center().y() - (height - 1) / 2),
                       std::max(was.width(), text.width()), height);
        makeRoom(w, was);
    }
    for (QWidget* w : inside)
        if (auto* label = qobject_cast<QLabel*>(w); label && !label->isHidden())
            uncover(label);
    // Deepest first: a container grows before its own container is measured.
    std::stable_sort(inside.begin(), inside.end(), [window](const QWidget* a, const QWidget* b) {
        return depth(a, window) > depth(b, window);
    });
    for (QWidget* w : inside)
        growTo(w, holding(w));
    growTo(window, holding(window));
    // A window widened for its title keeps its controls in the middle.
    const int before = window->width();
    if (!window->windowTitle().isEmpty() && !window->layout())
        growTo(window, QSize(TitleWidth(window), window->height()));
    if (const int shift = (window->width() - before) / 2; shift > 0) {
        for (QObject* child : window->children())
            if (auto* c = qobject_cast<QWidget*>(child); c && !c->isWindow())
                c->move(c->x() + shift, c->y());
    }
}

} // namespace FitTexts
