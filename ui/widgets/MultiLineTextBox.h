#pragma once

#include <QPlainTextEdit>

// A multi-line text box of plain text. Every paste (the paste keys, the context menu's paste, the
// middle button's paste of the X selection) and every drop comes to insertFromMimeData with the
// data offered; the box inserts at the cursor the plain text in it, or nothing, and leaves the
// clipboard as it is. Qt's own text control never gets the data: Qt 6.4's ends the program on the
// data of an X clipboard without an owner (never owned, or its owner gone), which lists no format.
class MultiLineTextBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit MultiLineTextBox(QWidget* parent = nullptr);

protected:
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};
