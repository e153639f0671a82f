#pragma once

#include "core/vb/convert.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QLineEdit>
#include <QRect>

#include <cstdint>
#include <span>

// Helpers shared by the settings dialogs (project properties, options, HTML settings).
namespace SettingsDialogs {

// A control's place in its container, given in twips (15 to a pixel).
inline QRect Twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// The whole number in a number box; an empty box reads as 0.
inline std::int32_t BoxNumber(const QLineEdit* box) {
    const auto value = vb::ParseNumber(box->text());
    return value ? vb::CLng(*value) : 0;
}

// A group frame: a picture box at `place` in `page`, drawn as a frame with its caption by a
// clsFrame that `owner` keeps.
inline PictureBox* FramedBox(QWidget* owner, QWidget* page, const QString& caption, QRect place,
                             clsFrame*& frame) {
    auto* box = new PictureBox(page);
    box->setFocusPolicy(Qt::NoFocus);
    box->BackColor(SysColor::ButtonFace);
    box->setGeometry(place);
    frame = new clsFrame(owner);
    frame->Caption(caption);
    frame->PictureBox(box);
    return box;
}

// The check a button that takes no focus (OK) asks of the box that holds the focus of `dialog`,
// as leaving the box would: true when the box refuses its value. The box holding the dialog's
// focus is asked even while another program has the keyboard: a press on the button reaches the
// dialog before the dialog is activated again, and the box still owes its check.
inline bool FocusedBoxRefuses(const QWidget& dialog, std::span<clsNumTextBox* const> boxes) {
    const QWidget* focused = dialog.focusWidget();
    for (clsNumTextBox* box : boxes)
        if (box && box->TextObject() && box->TextObject() == focused)
            return box->m_Object_Validate();
    return false;
}

} // namespace SettingsDialogs
