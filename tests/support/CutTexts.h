#pragma once
// The texts of a window that do not show whole: a label, check box or option button smaller than
// its text in its font, a control standing out of its container, or one covered by a control
// raised above it.
#include "ui/widgets/FitTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QStringList>
#include <QWidget>

#include <algorithm>

inline QString ControlText(const QWidget* w) {
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return label->wordWrap() ? QString() : label->text();
    if (qobject_cast<const QCheckBox*>(w) || qobject_cast<const QRadioButton*>(w))
        return static_cast<const QAbstractButton*>(w)->text();
    return {};
}

// One line per fault, naming the control by its name or its text; the window's title as well
// when the window is narrower than it.
inline QStringList CutTexts(const QWidget* window) {
    QStringList cut;
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        const QString text = ControlText(w);
        if (w->window() != window || w->isHidden() || text.isEmpty())
            continue;
        const QString name = (w->objectName().isEmpty() ? text : w->objectName()) + u' ';
        const QSize hint(w->sizeHint().width(), w->fontMetrics().height());
        if (hint.width() > w->width() || hint.height() > w->height())
            cut << name + QStringLiteral("is smaller than its text: %1x%2 for %3x%4")
                              .arg(w->width())
                              .arg(w->height())
                              .arg(hint.width())
                              .arg(hint.height());
        const QRect band = FitTexts::TextBand(w);
        for (const QWidget* c = w; c != window; c = c->parentWidget()) {
            const QWidget* parent = c->parentWidget();
            if (!parent->layout() && !parent->rect().contains(c == w ? band : c->geometry()))
                cut << name + QStringLiteral("stands out of ") + parent->objectName();
        }
        const QObjectList siblings = w->parentWidget()->children();
        for (qsizetype i = siblings.indexOf(w) + 1; i < siblings.size(); ++i) {
            const auto* above = qobject_cast<const QWidget*>(siblings[i]);
            if (above && !above->isWindow() && !above->isHidden() &&
                above->geometry().intersects(band))
                cut << name + QStringLiteral("is covered by ") + above->metaObject()->className() +
                           u' ' + above->objectName() + ControlText(above);
        }
    }
    if (window->width() < FitTexts::TitleWidth(window))
        cut << QStringLiteral("the title ") + window->windowTitle();
    return cut;
}
