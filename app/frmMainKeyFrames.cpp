// The main window's key-frame editing: the timeline's handlers and menus, the commands of the
// layer table's and the Edit menu's items, and the key-frame pane with its frame boxes.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/HandlerFailure.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/panels/KeyFramePane.h"
#include "ui/main/panels/frmFrameBitmap.h"
#include "ui/widgets/PictureBox.h"

#include <QLabel>

// The edited timeline's stage size in pixels (frmMainDialogs.cpp).
QSize editedCanvasSize(frmMain& window);

void frmMain::connectKeyFrameCommands() {
    TimelineEditor& editor = timeline_->Editor();
    editor.ConnectTimeLine(PopupMenu(QStringLiteral("mnuTimeLine")),
                           PopupMenu(QStringLiteral("mnuTimeLine2")));
    if (!seams_.panels) {
        // In the key-frame pane, which it moves and hides with.
        auto pane = std::make_shared<KeyFramePane>(
            KeyFramePane::Controls{findChild<PictureBox*>(QStringLiteral("picEditFrame")),
                                   findChild<QLabel*>(QStringLiteral("lblSelFrame"))},
            edit_, editor, *timeline_, [this] { return EditLayer_; });
        pane->InstallElementPanel(ElementPanelHost{
            &seams_, [this] { return EditLayer_; }, [this] { return editedCanvasSize(*this); },
            [this] { project_.MarkProjectModified(); }, &blShowModal});
        seams_.panels = std::move(pane);
    }
    // The layer table's menu and the Edit menu enable these items themselves.
    connect(MenuItem(QStringLiteral("mnuAddFrameLabel")), &QAction::triggered, this,
            HandlerFailure::Guarded([&editor] { editor.mnuAddFrameLabel_Click(); }));
    connect(MenuItem(QStringLiteral("mnuAddFrameAction")), &QAction::triggered, this,
            HandlerFailure::Guarded([&editor] { editor.mnuAddFrameAction_Click(); }));
    QAction* script = MenuItem(QStringLiteral("mnuScriptEditor"));
    connect(script, &QAction::triggered, this, HandlerFailure::Guarded([script, &editor] {
                // The tick is the editor's: it sets it when it loads and clears it when it
                // closes. A checkable item has toggled itself before this runs.
                const bool checked =
                    script->isCheckable() ? !script->isChecked() : script->isChecked();
                script->setChecked(checked);
                editor.mnuScriptEditor_Click(checked);
            }));
}
