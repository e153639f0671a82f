#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "ui/dialogs/frmJump.h"
#include "ui/dialogs/frmTextView.h"
#include "ui/main/TimelineEditor.h"

#include <QScrollBar>

// The timeline's dialogs on the menus: the jump (timeline and ruler menus) and the list view
// (Window menu).
void frmMain::connectTimelineDialogs() {
    connectItem(QStringLiteral("mnuJump"), [this] {
        const auto& layers = ColEditLayer();
        if (!layers)
            return;
        TimelineEditor& editor = Timeline().Editor();
        Jump::Run(this, editor.hscTimeLine(), *layers, editor.EditLayer().get(), edit_->nEndFrame,
                  blShowModal);
    });
    connectItem(QStringLiteral("mnuTextViewShow"), [this] {
        TextView::Run(this, ColEditLayer(), project_.colSymbol(), blShowModal);
    });
}
