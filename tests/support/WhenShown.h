#pragma once
// Driving a modal dialog that the code about to run opens.
#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

// Acts on the modal dialog of class D once it shows; a dialog that `drive` leaves open is closed
// afterwards.
template <class D>
void WhenShown(const std::function<void(D&)>& drive) {
    QTimer::singleShot(0, [drive] {
        auto* shown = dynamic_cast<D*>(QApplication::activeModalWidget());
        ASSERT_NE(shown, nullptr);
        drive(*shown);
        if (shown->isVisible())
            shown->done(QDialog::Rejected);
    });
}
