#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>

#include <functional>
#include <vector>

class PictureBox;
class QRubberBand;
class QWidget;

// The drag source of row drags inside the main window (the hidden label lblDragItem): layer rows
// of the table and symbol rows of the symbol list. A drag never leaves the window, so it is no
// platform drag: while it lives an application event filter takes the mouse moves and the
// release (they reach no MouseMove or MouseUp) and turns them into drag-over and drop calls on
// the registered target under the cursor, with enter, over and leave states. Shift, Ctrl and
// Alt pressed or released during the drag update the bit set in Tag; Esc cancels the drag.
// A drag lives only while the left button that started it is held: the outline and the drag
// cursor come with the first move with the button down, and a press that loses its release (a
// box or dialog comes up, another window takes over, the next mouse event finds the button up
// or is another press) ends the drag as Esc does, that event then acting as it always does.
class DragItem : public QObject {
    Q_OBJECT
public:
    explicit DragItem(QObject* parent = nullptr);
    ~DragItem() override;

    static QString Name() { return QStringLiteral("lblDragItem"); }

    // What is dragged: "picDataTbl" for layer rows, "m_fgrdSymbol" for symbol rows, "" idle.
    QString Caption;
    // The modifier keys as decimal text of a bit set (Shift 1, Ctrl 2, Alt 4).
    QString Tag;
    // 99 while a drop would copy (the copy cursor), else 0.
    int MousePointer() const { return mousePointer_; }
    void MousePointer(int value);

    // The outline drawn while dragging, in the coordinates of `container`; it follows the mouse.
    void Move(QWidget* container, const QRect& outline);
    QRect Outline() const { return outline_; }

    // A control that answers drags: state 0 enter, 1 leave, 2 over; positions in its scale.
    using DragOverHandler = std::function<void(DragItem&, float X, float Y, int State)>;
    using DragDropHandler = std::function<void(DragItem&, float X, float Y)>;
    void AddTarget(PictureBox* box, DragOverHandler over, DragDropHandler drop);

    // Begins the drag at the mouse position (global pixels), over the control it starts on, from
    // a press of the left button.
    void BeginDrag(const QPoint& globalPos);
    bool Dragging() const { return dragging_; }
    // True once the mouse has gone the platform's drag distance from where the drag began; a
    // drag released before that was a click.
    bool Moved() const { return moved_; }
    // Ends the drag as Esc does: a leave (state 1 at 0, 0) to the target under the cursor, and
    // the caption emptied.
    void CancelDrag();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Target {
        QPointer<PictureBox> box;
        DragOverHandler over;
        DragDropHandler drop;
    };
    // The target whose client area holds the global position; none.
    Target* targetAt(const QPoint& globalPos);
    QPointF localOf(const Target& target, const QPoint& globalPos) const;
    void endDrag();
    void noteMove(const QPoint& globalPos);
    void keyBit(int key, bool down);
    // The outline and the drag cursor, once the mouse moves with the button down.
    void showDrag();

    std::vector<Target> targets_;
    bool dragging_ = false;
    bool moved_ = false;
    bool shown_ = false;
    int mousePointer_ = 0;
    QPoint lastPos_;
    PictureBox* over_ = nullptr;
    QRect outline_;
    QPoint outlineStart_;
    QPoint dragStart_;
    QPointer<QRubberBand> band_;
};
