#include "core/ProgramFolder.h"
#include "tests/support/TempDir.h"
#include "tests/ui/dialogs/ScriptedPlayer.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmTrace.h"

#include <gtest/gtest.h>

namespace {

// The trace window keeps its rectangle, the preview window its place (its size follows the
// movie), each in its own section, from closing to the next opening.
TEST(ShellWindowPlacements, TraceAndPreviewReopenWhereTheyClosed) {
    testApplication();
    TempDir user;
    mdlMain::SetUserFileFolder(user.path());
    frmTrace::ShowTrace(nullptr);
    frmTrace::Loaded()->setGeometry(110, 120, 400, 300);
    frmTrace::Loaded()->close();
    frmTrace::ShowTrace(nullptr);
    EXPECT_EQ(frmTrace::Loaded()->geometry(), QRect(110, 120, 400, 300));
    delete frmTrace::Loaded();

    ScriptedPlayer* player = nullptr;
    ScriptedPlayer::Install(&player, {});
    QSize size;
    {
        frmPreView preview;
        preview.move(70, 80);
        size = preview.size();
    }
    {
        frmPreView again;
        EXPECT_EQ(again.pos(), QPoint(70, 80));
        EXPECT_EQ(again.size(), size);
    }
    InstallPlayerFactory({});
    mdlMain::SetUserFileFolder({});
}

} // namespace
