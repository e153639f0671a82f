// The layer table's context menu runs the timeline editor's layer commands.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "ui/main/TimelineEditor.h"

void frmMain::connectLayerCommands() {
    timeline_->Editor().DataTblMenu(PopupMenu(QStringLiteral("mnuDataTbl")));
}
