// The dialogs show every text whole in the fonts of this system, however wide they draw.
#include "model/project/ProjectImport.h"
#include "tests/support/CutTexts.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/ui/dialogs/OwnSettings.h"
#include "tests/ui/widgets/TestApp.h"
#include "ui/dialogs/frmHTMLEditor.h"
#include "ui/dialogs/frmInputXY.h"
#include "ui/dialogs/frmJump.h"
#include "ui/dialogs/frmLayerProperty.h"
#include "ui/dialogs/frmOption.h"
#include "ui/dialogs/frmPrjProperty.h"
#include "ui/dialogs/frmShortCutEdit.h"
#include "ui/dialogs/frmSoundPlay.h"
#include "ui/dialogs/frmVersionInfo.h"
#include "ui/widgets/frmColorEdit.h"

#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// OwnSettings, ScriptedPrompt and the short-cut tables are made before the list and outlive every
// dialog built from it. The short-cut editor's factory captures the tables by reference, so they
// must stay alive until the loop ends.
TEST(DialogTexts, EveryLabelCheckBoxAndTitleShowsWhole) {
    testApplication();
    OwnSettings settings;
    ScriptedPrompt prompt;
    ShortCutTables tables;
    // The list holds factories rather than dialogs. Each dialog is then built only when its turn
    // comes and is destroyed before the next one is made. The sound dialog is built with a rate of
    // 12.
    const std::pair<const char*, std::function<std::unique_ptr<QWidget>()>> dialogs[] = {
        {"options", [] { return std::make_unique<frmOption>(); }},
        {"project properties", [] { return std::make_unique<frmPrjProperty>(); }},
        {"layer properties", [] { return std::make_unique<frmLayerProperty>(); }},
        {"jump", [] { return std::make_unique<frmJump>(); }},
        {"coordinates", [] { return std::make_unique<frmInputXY>(); }},
        {"HTML settings", [] { return std::make_unique<frmHTMLEditor>(); }},
        {"sound", [] { return std::make_unique<frmSoundPlay>(12.0F); }},
        {"About", [] { return std::make_unique<frmVersionInfo>(); }},
        {"colour", [] { return std::make_unique<frmColorEdit>(); }},
        {"short-cut editor",
         [&tables] { return std::make_unique<frmShortCutEdit>(tables, [](bool) {}); }},
    };
    for (const auto& [name, make] : dialogs) {
        SCOPED_TRACE(name);
        const std::unique_ptr<QWidget> dialog = make();
        dialog->show();
        // ASSERT returns from the whole test, so a dialog that never gets exposed leaves the ones
        // after it unchecked. CutTexts only ever runs on an exposed window.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        EXPECT_EQ(CutTexts(dialog.get()), QStringList());
        dialog->hide();
    }
}

// The project properties dialog offers neither minimising nor maximising, only its close box.
TEST(DialogTexts, ProjectPropertiesHasOnlyItsCloseBox) {
    testApplication();
    OwnSettings settings;
    frmPrjProperty dialog;
    const Qt::WindowFlags flags = dialog.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    // Equal minimum and maximum sizes fix the dialog's size, so it cannot be resized either.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
}

} // namespace
