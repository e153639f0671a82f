#pragma once

#include <QScrollBar>

// A scroll bar that the user clicks or tabs to and then moves by keys, as a system scroll bar with
// the focus: Left and Up step towards the minimum, Right and Down towards the maximum (Left and
// Right the other way round from right to left), Page Up and Page Down a page, Home and End to
// the ends. Qt's own scroll bar takes no focus, and turns a horizontal bar's Left and Right round
// together with its page keys.
class FocusScrollBar : public QScrollBar {
public:
    explicit FocusScrollBar(Qt::Orientation orientation, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
