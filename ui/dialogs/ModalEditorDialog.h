#pragma once

#include "core/ShowingModal.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"

#include <QDialog>
#include <QString>

class QKeyEvent;

// An editor dialog whose Esc and Enter neither close it nor press a button: its grid and number
// boxes take those keys themselves, and only OK, Cancel and the close box end it.
class ModalEditorDialog : public QDialog {
protected:
    using QDialog::QDialog;

    void keyPressEvent(QKeyEvent* event) override;
};

// Shows a `Dialog` (made from `target` over `owner`) modally with the target's modal flag set
// meanwhile; `bind` hands it what it edits before it shows. Returns the dialog's blCancel, or true
// when it raised an error, which is shown in the standard error box headed by `procedure`.
template <class Dialog, class Target, class Bind>
bool RunModalEditor(Target& target, QWidget* owner, const QString& procedure, Bind&& bind) {
    bool cancelled = true;
    const prompt::ShowingModal showing([&target](bool on) { target.blShowModal(on); });
    try {
        Dialog dialog(target, owner);
        bind(dialog);
        dialog.exec();
        cancelled = dialog.blCancel();
    } catch (const vb::VbError& e) {
        prompt::ShowError(procedure, e);
    }
    return cancelled;
}
