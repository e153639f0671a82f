#pragma once
// Choosing a menu item of the main window that shows a modal dialog, and acting on a modal dialog
// of the window.
#include "app/frmMain.h"
#include "core/prompt.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Chooses the menu item; `drive` acts on the modal dialog of type D once it shows, while the
// window counts a modal dialog as open. A dialog still shown afterwards is closed.
template <class D>
void ChooseModal(frmMain& window, const char* item, const std::function<void(D&)>& drive) {
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        EXPECT_TRUE(window.blShowModal);
        drive(*dialog);
        if (dialog->isVisible())
            dialog->close();
    });
    QAction* action = window.MenuItem(QString::fromLatin1(item));
    ASSERT_NE(action, nullptr);
    ASSERT_TRUE(action->isEnabled());
    action->trigger();
    EXPECT_TRUE(seen);
    EXPECT_FALSE(window.blShowModal);
}

// Acts on the modal dialog of type D, shown over the window by the code about to run, once it
// shows; `modal` records whether a modal dialog counted as open and the window's modal flag was
// set meanwhile. A dialog still shown afterwards is cancelled.
template <class D>
void WhenShown(frmMain& window, bool& modal, const std::function<void(D&)>& drive) {
    QTimer::singleShot(0, &window, [&window, &modal, drive] {
        auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->parentWidget(), &window);
        modal = prompt::ModalOpen() && window.blShowModal;
        drive(*dialog);
        if (dialog->isVisible())
            dialog->done(QDialog::Rejected);
    });
}
