/*
 * Swallows Esc, Return and Enter so QDialog neither rejects nor presses its default button; other
 * keys pass on.
 */
#include "ui/dialogs/ModalEditorDialog.h"

#include <QKeyEvent>

void ModalEditorDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}
