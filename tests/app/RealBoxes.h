#pragma once
// The program's real, modal boxes on the virtual desktop (tests/app/VirtualServer.h), and a user
// who answers them as they come while the left button is held.
#include "core/prompt.h"
#include "tests/app/DesktopWindows.h"
#include "ui/dialogs/QtPrompt.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

// For its lifetime the program's boxes are the real, modal ones; their texts are noted.
class RealBoxes : public prompt::PromptInFront {
public:
    prompt::Answer Ask(const prompt::Message& message) override {
        texts << message.text;
        return real_.Ask(message);
    }
    QStringList texts;

private:
    QtPrompt real_;
};

// A user who answers each box of the program with Return once the box has the keyboard. A box
// that came up while the left button was down (`buttonHeld`) has the button let go first: the
// release goes to the box's window, not to where it was pressed.
class BoxUser : public QObject {
public:
    explicit BoxUser(bool buttonHeld = true) : managed_(desktopwindows::Managed()) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this, buttonHeld] {
            using namespace desktopwindows;
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == answered_ || !box->windowHandle() ||
                !box->windowHandle()->isExposed() ||
                // Without a window manager only the program knows which of its windows it
                // activated.
                (managed_ ? ActiveWindow() != Id(box) : QApplication::activeWindow() != box))
                return;
            answered_ = box;
            if (buttonHeld) {
                EXPECT_TRUE(Release());
            }
            EXPECT_TRUE(Keys({QStringLiteral("Return")}));
            ++answers;
        });
        timer_.start();
    }
    int answers = 0;

private:
    const bool managed_;
    QTimer timer_;
    QPointer<QMessageBox> answered_;
};
