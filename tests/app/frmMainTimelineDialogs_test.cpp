// The timeline's dialogs reached from the main window's menus, on a project read from a file.
#include "app/MainTimeline.h"
#include "app/frmMain.h"
#include "core/StoredPath.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/TestApp.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/frmJump.h"
#include "ui/dialogs/frmTVSprite.h"
#include "ui/dialogs/frmTextView.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/clsCmdPictureBox.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace modelproject;

// Each test drives the main window opened by OpenedWindowTest. runModal triggers a menu item whose
// modal dialog blocks, and hands that dialog to a callback.
class frmMainTimelineDialogsTest : public OpenedWindowTest {
protected:
    // Triggers the item; `drive` acts on the modal dialog of type D once it shows.
    template <class D>
    void runModal(QAction* item, const std::function<void(D&)>& drive) {
        ASSERT_NE(item, nullptr);
        ASSERT_TRUE(item->isEnabled());
        bool driven = false;
        // The zero-delay timer fires inside the dialog's own event loop once trigger() has shown
        // it, so the active modal widget is that dialog. A failed ASSERT returns from this lambda
        // only, and driven stays false.
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<D*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // The window must keep blShowModal true while its dialog is up and clear it again once
            // the dialog ends.
            EXPECT_TRUE(window.blShowModal);
            driven = true;
            drive(*dialog);
        });
        // This returns only after the dialog's loop has ended, so drive has already run when the
        // checks below look at driven and blShowModal.
        item->trigger();
        EXPECT_TRUE(driven);
        EXPECT_FALSE(window.blShowModal);
    }
};

TEST_F(frmMainTimelineDialogsTest, RulerMenuJumpMakesTheChosenLabelTheFirstFrameShown) {
    // A frame label layer with the label "far" at frame 700, beyond the frames the timeline shows
    // now.
    Label(AddLayer(*window.ColEditLayer(), SymbolType::FrameLabel), 700, "far");
    // ChangeSprite(0) redraws the edited timeline so the table and the ruler see the added layer.
    window.ChangeSprite(0);
    const std::int32_t cursor = window.Edit()->nSelFrame;
    QMenu* ruler = window.PopupMenu(QStringLiteral("mnuTimeLine2"));
    ASSERT_NE(ruler, nullptr);
    ASSERT_EQ(ruler->actions().size(), 1);
    // The scroll range must not yet reach 700, so the jump itself has to widen it.
    ASSERT_LT(editor().hscTimeLine().maximum(), 700);
    runModal<frmJump>(ruler->actions().first(), [](frmJump& dialog) {
        EXPECT_EQ(dialog.txtFrameNum->text(), "1");
        ASSERT_GE(dialog.cboLabel->count(), 2);
        // The list pads the frame number to five places ahead of the label name.
        EXPECT_EQ(dialog.cboLabel->itemText(0), "[  700] far");
        dialog.cboLabel->setFocus();
        // Down then Return picks a label entry and confirms the dialog from the list box, without
        // touching the frame field.
        QTest::keyClick(dialog.cboLabel, Qt::Key_Down);
        QTest::keyClick(dialog.cboLabel, Qt::Key_Return);
    });
    // The scroll bar's value is the first frame shown. Its maximum grows by at least one page past
    // 700, so frame 700 can stand at the left edge.
    EXPECT_EQ(editor().hscTimeLine().value(), 700);
    EXPECT_GE(editor().hscTimeLine().maximum(), 700 + editor().hscTimeLine().pageStep());
    // The frame cursor stays where it was.
    EXPECT_EQ(window.Edit()->nSelFrame, cursor);

    // The frame field that read "1" before the jump now reads 700. Closing without confirming
    // leaves the view where it was.
    runModal<frmJump>(window.MenuItem(QStringLiteral("mnuJump")), [](frmJump& dialog) {
        EXPECT_EQ(dialog.txtFrameNum->text(), "700");
        dialog.close();
    });
    EXPECT_EQ(editor().hscTimeLine().value(), 700);
}

TEST_F(frmMainTimelineDialogsTest, WindowMenuListShowsTheEditedTimeline) {
    const std::int32_t symbols = window.Project().colSymbol().Count();
    runModal<frmTextView>(window.MenuItem(QStringLiteral("mnuTextViewShow")),
                          [&](frmTextView& view) {
                              EXPECT_EQ(view.windowTitle(), "一覧表示");
                              // The ID list holds one entry per symbol plus one, and opens on
                              // entry 0.
                              EXPECT_EQ(view.cboID->count(), symbols + 1);
                              EXPECT_EQ(view.cboID->currentIndex(), 0);
                              EXPECT_FALSE(view.FrameRows().empty());
                              EXPECT_GT(view.m_fgrdTextView->Rows(), 0);
                              EXPECT_EQ(view.m_fgrdTextView->TextMatrix(0, 0), "1");
                              view.close();
                          });
    // The toolbar's list button runs the same command.
    window.SetToolBarButtons();
    clsCmdPictureBox* button = window.ToolBarButton(QStringLiteral("picCmdTextView"));
    ASSERT_NE(button, nullptr);
    bool shown = false;
    // This uses the same zero-delay timer as runModal, but inline, since the trigger here is the
    // button's Click signal and not a QAction.
    QTimer::singleShot(0, [&] {
        auto* view = dynamic_cast<frmTextView*>(QApplication::activeModalWidget());
        ASSERT_NE(view, nullptr);
        shown = true;
        view->close();
    });
    emit button->Click();
    EXPECT_TRUE(shown);
}

TEST_F(frmMainTimelineDialogsTest, RightPressOnTheCaptionOpensTheSpriteTreeThatSwitchesTimelines) {
    // A left press opens nothing; only the right press below loads the sprite tree.
    QTest::mousePress(window.lblEditName(), Qt::LeftButton);
    EXPECT_EQ(frmTVSprite::Loaded(), nullptr);
    QTest::mousePress(window.lblEditName(), Qt::RightButton);
    // A QPointer clears itself when the popup is deleted, which the last check relies on.
    QPointer<frmTVSprite> popup = frmTVSprite::Loaded();
    ASSERT_FALSE(popup.isNull());
    EXPECT_TRUE(popup->isVisible());
    QTreeWidget& tree = *popup->tvSprite;
    ASSERT_GE(tree.topLevelItemCount(), 2) << "the fixture holds sprites";
    EXPECT_EQ(tree.topLevelItem(0)->text(0), "メイン");
    QTreeWidgetItem* sprite = tree.topLevelItem(1);
    // Each sprite node keeps its timeline position as text under Qt::UserRole.
    const std::int32_t position = sprite->data(0, Qt::UserRole).toString().toInt();
    popup->tvSprite_NodeClick(sprite);
    EXPECT_EQ(window.Edit()->nEditSprite, position);
    EXPECT_TRUE(window.lblEditName()->text().startsWith(sprite->text(0)));
    // Flushing deferred deletes runs the popup's pending deletion, so the QPointer must be null
    // afterwards.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(popup.isNull());
}

// A double click on the caption commits the pending edit of the edited timeline, leaves the focus
// on the canvas and edits the main timeline; on the main timeline the switch is skipped.
TEST_F(frmMainTimelineDialogsTest, DoubleClickOnTheCaptionCommitsAndReturnsToTheMainTimeline) {
    // Symbols count from 1, so a sprite value of 0 means none was found.
    std::int32_t sprite = 0;
    for (std::int32_t i = 1; i <= window.Project().colSymbol().Count() && !sprite; ++i)
        if (window.Project().colSymbol().Item(i)->eType() == SymbolType::Sprite)
            sprite = i;
    ASSERT_NE(sprite, 0) << "the fixture holds sprites";
    auto& spriteLayers =
        *PropertyOf<clsPropertySprite>(window.Project().colSymbol().Item(sprite)).colLayer();
    // The window must be active, or focusWidget() would not report the canvas.
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    auto* canvas = window.findChild<QWidget*>(QStringLiteral("picCanvas"));
    ASSERT_NE(canvas, nullptr);
    // The loop starts once from the sprite's timeline and once from the main timeline (-1). From
    // the main timeline the switch is skipped, but the commit and the focus move still happen.
    for (const std::int32_t from : {sprite, -1}) {
        SCOPED_TRACE(from);
        auto& layers = from == -1 ? *window.Project().colMainLayer() : spriteLayers;
        auto layer = AddLayer(layers, NewSymbol(SymbolType::Bitmap));
        auto key = AddKey(layer, 1, 2);
        AddKey(layer, 10, 4);
        window.ChangeSprite(from);
        std::int32_t row = layers.Count();
        std::int32_t first = 1;
        // The added layer is the last row, and frame 1 holds its first key, so the frame count box
        // edits that key.
        window.SetLayers(from, row, first);
        auto* count = window.findChild<QLineEdit*>(QStringLiteral("txtFrameCnt"));
        ASSERT_NE(count, nullptr);
        count->setFocus();
        count->selectAll();
        // Typing 5 without Return leaves the count pending; only the double click commits it.
        QTest::keyClicks(count, QStringLiteral("5"));
        // This is the undo count before the commit, so the check below sees the commit add a step.
        const std::int32_t steps = window.m_cUndoRedo()->Count();

        QTest::mouseDClick(window.lblEditName(), Qt::LeftButton);
        EXPECT_EQ(key->DispCount(), 5) << "committed in the edited timeline";
        EXPECT_GT(window.m_cUndoRedo()->Count(), steps) << "recorded";
        EXPECT_EQ(window.Edit()->nEditSprite, -1);
        EXPECT_TRUE(window.lblEditName()->text().startsWith(QStringLiteral("メイン")));
        EXPECT_EQ(window.focusWidget(), canvas);
    }
    // The right press leaves the focus on the canvas too.
    window.findChild<QWidget*>(QStringLiteral("txtFrameCnt"))->setFocus();
    // The right press also takes the focus from the frame count box. The popup it opens is closed
    // afterwards.
    QTest::mousePress(window.lblEditName(), Qt::RightButton);
    EXPECT_EQ(window.focusWidget(), canvas);
    if (frmTVSprite* popup = frmTVSprite::Loaded())
        popup->close();
}

} // namespace
