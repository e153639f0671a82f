// The layer commands inside the main window: the menu runs them, and the shell's undo command
// gives the list back after each.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerFolder.h"
#include "model/timeline/clsLayerObject.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/main/TimelineEditor.h"

#include <QMenu>

#include <gtest/gtest.h>

namespace {

// The list as ID, name and member count of each layer.
QString signature(const frmMain::LayerCollection& layers) {
    QStringList out;
    for (const auto& layer : layers) {
        // A layer with no symbol data shows ID 0, so such layers are told apart only by name and
        // folder count.
        QString row = QString::number(layer->SymbolData() ? layer->SymbolData()->ID() : 0) + u':' +
                      layer->LayerName();
        // A folder count is added only when the layer's first object is a clsLayerFolder, giving a
        // row such as "3:Name[2]".
        const auto first = layer->FastObject();
        if (const auto* folder =
                first ? dynamic_cast<const clsLayerFolder*>(first->Object().get()) : nullptr)
            row += u'[' + QString::number(folder->LayerCount()) + u']';
        out << row;
    }
    // Rows are joined in list order, so a change to order, ID, name or folder size changes the
    // signature.
    return out.join(u' ');
}

class frmMainLayersTest : public OpenedWindowTest {
protected:
    // Looks up the action by object name in the layer table's pop-up menu and gives nullptr when
    // no action has that name.
    QAction* item(const char* name) {
        for (QAction* a : window.PopupMenu(QStringLiteral("mnuDataTbl"))->actions())
            if (a->objectName() == QLatin1String(name))
                return a;
        return nullptr;
    }
};

TEST_F(frmMainLayersTest, EveryCommandIsUndoneByTheShell) {
    // Each command must change the signature, and a single undo through the shell must bring back
    // exactly the signature from before.
    const auto run = [&](const char* name, const std::function<void()>& command) {
        SCOPED_TRACE(name);
        const QString before = signature(*window.ColEditLayer());
        command();
        EXPECT_NE(signature(*window.ColEditLayer()), before);
        window.mnuUndoRedo_Click(0);
        EXPECT_EQ(signature(*window.ColEditLayer()), before);
    };
    editor().SelectLayers(1, 0, 1);
    editor().EnableDataTblMenu();
    run("add folder", [&] { item("mnuAddLayerFolder")->trigger(); });
    run("copy and paste", [&] {
        item("mnuCopyLayer")->trigger();
        // The menu is enabled again between copy and paste, so paste is triggered after the copy
        // has run.
        editor().EnableDataTblMenu();
        item("mnuPasteLayer")->trigger();
    });
    editor().SelectLayers(1, 0, 1);
    run("remove", [&] { item("mnuRemoveLayer")->trigger(); });
    editor().SelectLayers(1, 0, 1);
    run("cut", [&] { item("mnuCutLayer")->trigger(); });
    editor().SelectLayers(1, 0, 1);
    // The move has no menu item here, so the test moves the layers in the editor itself. It then
    // hands the editor's list back to the window and records the undo step with AddUndoRedoData.
    run("move", [&] {
        ASSERT_TRUE(editor().MoveSelectedLayers(
            window.ColEditLayer()->Count(), window.ColEditLayer()->Count(), false, true, false));
        window.EditLayer(editor().EditLayer());
        window.AddUndoRedoData(1, QString());
    });
}

} // namespace
