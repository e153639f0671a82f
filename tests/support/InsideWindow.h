#pragma once
// Whether every shown control of a window lies whole inside it: a control cut by the window's
// edge, or by the edge of any box it stands in, is a control the user sees only in part.
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStringList>
#include <QTabBar>
#include <QWidget>

namespace insidewindow {

// What a user reads or works: buttons, boxes, lists, bars, tabs, a label that shows something,
// a group frame's box and a drawn box that holds no other control.
inline bool IsControl(const QWidget* w) {
    if (qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLineEdit*>(w) ||
        qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w) ||
        qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSlider*>(w) ||
        qobject_cast<const QTabBar*>(w))
        return true;
    if (const auto* label = qobject_cast<const QLabel*>(w))
        return !label->text().isEmpty() || !label->pixmap().isNull();
    if (const auto* box = qobject_cast<const PictureBox*>(w)) {
        if (clsFrame::Of(box))
            return true;
        for (const QObject* child : box->children())
            if (const auto* c = qobject_cast<const QWidget*>(child); c && !c->isWindow())
                return false;
        return true;
    }
    return false;
}

// Whether `w` is part of another control (a combo box's line edit, a scroll area's bars) or
// scrolled content of a scroll area, which the area clips by design.
inline bool InsideAControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractScrollArea*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p))
            return true;
    return false;
}

// The shown controls of `window` that stand out of it or out of a box they stand in, a line
// each: the control, the box that cuts it and by how much.
inline QStringList Cut(const QWidget* window) {
    QStringList out;
    const auto name = [](const QWidget* w) {
        return QString::fromLatin1(w->metaObject()->className()) + u' ' +
               (w->objectName().isEmpty() ? u'(' + w->parentWidget()->objectName() + u')'
                                          : w->objectName());
    };
    for (const QWidget* w : window->findChildren<QWidget*>()) {
        if (w->window() != window || !w->isVisibleTo(window) || !IsControl(w) ||
            InsideAControl(w, window) || w->size().isEmpty())
            continue;
        const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
        for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
            const QRect box(p == window ? QPoint(0, 0) : p->mapTo(window, QPoint(0, 0)),
                            p->size());
            if (!box.contains(at)) {
                const QRect shown = at & box;
                out << name(w) + QStringLiteral(" %1x%2 is cut to %3x%4 by ")
                                     .arg(at.width())
                                     .arg(at.height())
                                     .arg(shown.width())
                                     .arg(shown.height()) +
                           (p == window ? QStringLiteral("the window") : name(p));
                break;
            }
            if (p == window)
                break;
        }
    }
    return out;
}

} // namespace insidewindow
