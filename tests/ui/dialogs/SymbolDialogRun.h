#pragma once

#include "model/symbols/clsSymbolData.h"
#include "ui/dialogs/SymbolPropertyDialog.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace symboldialogs {

// A symbol of `type` with its new property object.
inline std::shared_ptr<clsSymbolData> NewSymbol(std::int32_t type, std::int32_t id,
                                                std::int32_t index = 0) {
    auto symbol = std::make_shared<clsSymbolData>();
    symbol->eType(type);
    symbol->ID(id);
    symbol->Index(index);
    return symbol;
}

template <class Property>
Property& PropertyOf(const std::shared_ptr<clsSymbolData>& symbol) {
    return dynamic_cast<Property&>(*symbol->PropertyData());
}

inline SymbolPropertyDialog::SymbolCollection
Collection(std::initializer_list<std::shared_ptr<clsSymbolData>> symbols) {
    SymbolPropertyDialog::SymbolCollection list;
    for (const auto& symbol : symbols)
        list.Add(symbol);
    return list;
}

// Shows `dialog` modally; `drive` acts on it once it shows, as the user would. A dialog that
// `drive` leaves open is closed afterwards without running its Cancel.
inline void RunModal(QDialog& dialog, const std::function<void()>& drive) {
    QTimer::singleShot(0, &dialog, [&dialog, drive] {
        drive();
        if (dialog.isVisible())
            dialog.done(QDialog::Rejected);
    });
    dialog.exec();
}

// Types into a box and leaves it for the OK button as the user does: the box keeps the focus.
inline void TypeInto(QLineEdit* box, const QString& text) {
    box->setFocus();
    QApplication::processEvents();
    box->selectAll();
    box->setText(text);
}

// Closes the window by its close box.
inline void CloseBox(QDialog& dialog) {
    QCloseEvent event;
    QApplication::sendEvent(&dialog, &event);
}

// How a dialog is left.
enum class Leave { OK, Cancel, CloseBox };

inline void LeaveBy(QDialog& dialog, Leave how, QPushButton* ok, QPushButton* cancel) {
    switch (how) {
    case Leave::OK:
        ok->click();
        break;
    case Leave::Cancel:
        cancel->click();
        break;
    case Leave::CloseBox:
        CloseBox(dialog);
        break;
    }
}

} // namespace symboldialogs
