/*
 * Runs the row drag inside the window. BeginDrag records where the drag starts and installs an
 * application-wide event filter. From then on eventFilter sees every event: it turns left-button
 * moves into over calls (enter, over, leave) on the registered target under the cursor, and turns
 * the release into a drop. The rubber band and the override cursor appear only in showDrag, on the
 * first move, and shown_ tells endDrag whether there is a cursor to restore. endDrag is the only
 * place that removes the filter, so the release, CancelDrag, the destructor and a second BeginDrag
 * all end the drag through it.
 */
#include "ui/main/DragItem.h"

#include "ui/widgets/PictureBox.h"

#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRubberBand>

DragItem::DragItem(QObject* parent) : QObject(parent) {}

// A live drag is ended first so the application filter is removed and any pushed override cursor
// popped before the object goes.
DragItem::~DragItem() {
    if (dragging_)
        endDrag();
    delete band_;
}

void DragItem::MousePointer(int value) {
    mousePointer_ = value;
    // Only an already pushed cursor is changed here; before the first move the value is just kept,
    // and showDrag uses it when it pushes the cursor.
    if (shown_)
        QGuiApplication::changeOverrideCursor(value == 99 ? Qt::DragCopyCursor : Qt::DragMoveCursor);
}

void DragItem::Move(QWidget* container, const QRect& outline) {
    outline_ = outline;
    if (!container)
        return;
    // A QRubberBand is a child of the widget whose coordinates it uses, so a new container needs a
    // new band.
    if (!band_ || band_->parentWidget() != container) {
        delete band_;
        band_ = new QRubberBand(QRubberBand::Rectangle, container);
    }
    band_->setGeometry(outline);
}

void DragItem::AddTarget(PictureBox* box, DragOverHandler over, DragDropHandler drop) {
    targets_.push_back({box, std::move(over), std::move(drop)});
}

// Targets are tried in the order they were added and the first whose client area holds the point
// wins; targets whose box is gone (null QPointer) are skipped.
DragItem::Target* DragItem::targetAt(const QPoint& globalPos) {
    for (Target& t : targets_) {
        if (!t.box)
            continue;
        if (t.box->ClientRect().contains(t.box->mapFromGlobal(globalPos)))
            return &t;
    }
    return nullptr;
}

QPointF DragItem::localOf(const Target& target, const QPoint& globalPos) const {
    // The offset from the client area's top-left, in pixels, goes through ToScale on each axis;
    // e.g. a point 30 pixels right of the client area's left edge gives X = ToScale(30).
    const QPoint p = target.box->mapFromGlobal(globalPos) - target.box->ClientRect().topLeft();
    return {target.box->ToScale(float(p.x())), target.box->ToScale(float(p.y()))};
}

void DragItem::BeginDrag(const QPoint& globalPos) {
    // A drag still alive is ended first, so the filter is not installed twice and the cursor stack
    // stays balanced.
    if (dragging_)
        endDrag();
    dragging_ = true;
    moved_ = false;
    lastPos_ = globalPos;
    dragStart_ = globalPos;
    // The band moves by the mouse's offset from dragStart_; e.g. with the band at (10,20), a press
    // at (100,100) and the mouse at (130,90), the band goes to (40,10).
    outlineStart_ = outline_.topLeft();
    const Target* t = targetAt(globalPos);
    // Starting over_ at the press target makes the first move over the same box report state 2
    // (over) rather than 0 (enter).
    over_ = t ? t->box.data() : nullptr;
    qApp->installEventFilter(this);
}

void DragItem::showDrag() {
    if (shown_)
        return;
    shown_ = true;
    if (band_)
        band_->show();
    QGuiApplication::setOverrideCursor(mousePointer_ == 99 ? Qt::DragCopyCursor : Qt::DragMoveCursor);
}

void DragItem::noteMove(const QPoint& globalPos) {
    // Manhattan distance: with a drag distance of 10, a move of (6,5) counts (6+5=11). Once set,
    // moved_ stays true until the next BeginDrag.
    if ((globalPos - dragStart_).manhattanLength() >= QApplication::startDragDistance())
        moved_ = true;
}

void DragItem::endDrag() {
    if (!dragging_)
        return;
    dragging_ = false;
    over_ = nullptr;
    qApp->removeEventFilter(this);
    // The override cursor is popped only if showDrag pushed one; a drag that ended without a move
    // pushed none.
    if (shown_)
        QGuiApplication::restoreOverrideCursor();
    shown_ = false;
    if (band_)
        band_->hide();
}

void DragItem::CancelDrag() {
    if (!dragging_)
        return;
    // The leave goes to the target under the last seen position, and only while something is being
    // dragged; the caption is still set during the call, so the handler can see what left.
    if (Target* t = targetAt(lastPos_); t && !Caption.isEmpty())
        t->over(*this, 0.0F, 0.0F, 1);
    Caption.clear();
    endDrag();
}

void DragItem::keyBit(int key, bool down) {
    int bit = 0;
    if (key == Qt::Key_Shift)
        bit = 1;
    else if (key == Qt::Key_Control)
        bit = 2;
    else if (key == Qt::Key_Alt)
        bit = 4;
    if (bit == 0)
        return;
    bool ok = false;
    // A Tag that is not a number starts from 0. E.g. Tag "1" (Shift) with Ctrl pressed gives "3";
    // releasing Ctrl gives "1" again.
    int bits = Tag.toInt(&ok);
    if (!ok)
        bits = 0;
    bits = down ? (bits | bit) : (bits & ~bit);
    Tag = QString::number(bits);
    // For layer rows, Ctrl alone (bits exactly 2) shows the copy cursor; Ctrl with Shift (3) keeps
    // the move cursor.
    if (Caption == QLatin1String("picDataTbl"))
        MousePointer(bits == 2 ? 99 : 0);
}

bool DragItem::eventFilter(QObject* watched, QEvent* event) {
    if (!dragging_)
        return QObject::eventFilter(watched, event);
    // A box or dialog that comes up, or another window or program that takes over, gets the
    // release of the press.
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowBlocked || type == QEvent::ApplicationDeactivate ||
        (type == QEvent::WindowDeactivate && watched->isWidgetType() &&
         static_cast<QWidget*>(watched)->isWindow())) {
        CancelDrag();
        // Returning false lets the event reach its receiver after the drag is cancelled.
        return false;
    }
    if (!watched->isWidgetType())
        return QObject::eventFilter(watched, event);
    switch (type) {
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // The button is up: its release went elsewhere.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            CancelDrag();
            return false;
        }
        const QPoint pos = mouse->globalPosition().toPoint();
        lastPos_ = pos;
        noteMove(pos);
        showDrag();
        if (band_)
            band_->move(outlineStart_ + (pos - dragStart_));
        Target* t = targetAt(pos);
        PictureBox* box = t ? t->box.data() : nullptr;
        // The box left behind gets state 1 with the position in its own scale; every target
        // registered for that box is told.
        if (over_ && box != over_) {
            for (Target& left : targets_)
                if (left.box == over_) {
                    const QPointF p = localOf(left, pos);
                    left.over(*this, float(p.x()), float(p.y()), 1);
                }
        }
        if (t) {
            const QPointF p = localOf(*t, pos);
            // State 2 while still over the same box, 0 when this box was just entered.
            t->over(*this, float(p.x()), float(p.y()), box == over_ ? 2 : 0);
        }
        over_ = box;
        // The move is consumed, so no widget sees it during the drag.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Releases of other buttons are swallowed and leave the drag running.
        if (mouse->button() != Qt::LeftButton)
            return true;
        const QPoint pos = mouse->globalPosition().toPoint();
        lastPos_ = pos;
        noteMove(pos);
        // The drag is ended before the drop, so the drop handler runs with the filter removed and
        // the cursor restored.
        endDrag();
        if (Target* t = targetAt(pos)) {
            const QPointF p = localOf(*t, pos);
            t->drop(*this, float(p.x()), float(p.y()));
        }
        return true;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // Another button while the left one drags is no part of the drag. A press without the
        // left button held, or of the left button itself, follows a release that went elsewhere.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton && (mouse->buttons() & Qt::LeftButton))
            return true;
        CancelDrag();
        return false;
    }
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape) {
            CancelDrag();
            // Esc is consumed after the cancel; other keys go on to their receivers after updating
            // Tag.
            return true;
        }
        // Auto-repeats are skipped, so only real presses and releases change the bit set.
        if (!key->isAutoRepeat())
            keyBit(key->key(), true);
        return false;
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        if (!key->isAutoRepeat())
            keyBit(key->key(), false);
        return false;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
