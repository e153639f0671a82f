#include "model/project/mdlMainProject.h"
#include "tests/ui/main/TimelineFixtures.h"
#include "ui/main/TimelineEditor.h"
#include "ui/widgets/PictureBox.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSpontaneKeyEvent>
#include <QWidget>

#include <gtest/gtest.h>

using namespace timeline_test;

namespace {

constexpr int X = TimelineWindow::X;

// y inside the name band of display row r (1 for the first row shown).
int rowY(int r) {
    return 26 + 18 * (r - 1) + 9;
}

struct Table : TimelineWindow {
    explicit Table(std::vector<std::shared_ptr<clsLayer>> layers, int height = 200)
        : TimelineWindow(height) {
        for (auto& l : layers)
            services.layers->Add(l);
        mdlMain::LinkAllLayerFolders(*services.layers);
        editor.SelectLayers(1, 0, 1);
        services.focus = 0;
        services.editFrames = 0;
    }
    std::shared_ptr<clsLayer> layer(int i) { return services.layers->Item(i); }

    void key(int qtKey, Qt::KeyboardModifiers m = Qt::NoModifier) {
        QKeyEvent event(QEvent::KeyPress, qtKey, m);
        QApplication::sendEvent(&table, &event);
    }
    std::vector<int> selection() const { return {edit->nSelLayer, edit->nSelLayerEnd}; }
};

std::vector<std::shared_ptr<clsLayer>> plains(int n) {
    std::vector<std::shared_ptr<clsLayer>> out;
    for (int i = 0; i < n; ++i)
        out.push_back(layerOf(SymbolType::Text, {{1, 5}, {6}, {7}}));
    return out;
}

TEST(LayerSelection, SelectLayersOverItsCases) {
    struct Case {
        int layers;
        std::int32_t first, key, count;
        int selLayer, selLayerEnd, edited, selectIndex;
    };
    const Case cases[] = {
        {5, 2, 0, 1, 2, 2, 2, 1}, {5, 2, 0, 3, 2, 4, 2, 1},  {5, 4, 0, 5, 4, 5, 4, 1},
        {5, 7, 0, 1, 5, 5, 5, 1}, {5, 3, 0, -1, 3, 1, 3, 1}, {5, 3, 0, -5, 3, -3, 3, 1},
        {5, 0, 0, 1, 1, 1, 0, 0}, {5, 2, 9, 1, 2, 2, 2, 3},  {5, 2, 2, 1, 2, 2, 2, 2},
        {0, 1, 0, 1, 1, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.layers << " layers, " << c.first << ", " << c.key << ", " << c.count);
        Table t(plains(c.layers));
        t.editor.SelectLayers(c.first, c.key, c.count);
        EXPECT_EQ(t.selection(), (std::vector<int>{c.selLayer, c.selLayerEnd}));
        EXPECT_EQ(t.editor.EditLayer(), c.edited ? t.layer(c.edited) : nullptr);
        if (c.edited) {
            EXPECT_EQ(t.layer(c.edited)->SelectIndex(), c.selectIndex);
        }
        EXPECT_EQ(t.services.editFrames, 1);
    }
}

TEST(LayerSelection, SelectLayersWhileTheTimelineHandsOverRedrawsNothing) {
    Table t(plains(3));
    t.timeline.Tag = QStringLiteral("disable");
    t.editor.SelectLayers(2, 0, 1);
    EXPECT_EQ(t.editor.EditLayer(), t.layer(2));
    EXPECT_EQ(t.edit->nEndFrame, 7);
    EXPECT_EQ(t.services.editFrames, 0);
}

TEST(LayerSelection, PressOutsideTheSelectionEditsAtTheRelease) {
    Table t(plains(5));
    t.press(50, rowY(3));
    EXPECT_EQ(t.selection(), (std::vector<int>{3, 3}));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(1));
    // The first move is ignored; the next extends the selection to the row under it.
    t.move(50, rowY(4));
    EXPECT_EQ(t.edit->nSelLayerEnd, 3);
    t.move(50, rowY(4));
    EXPECT_EQ(t.edit->nSelLayerEnd, 4);
    t.release(50, rowY(4));
    EXPECT_EQ(t.selection(), (std::vector<int>{3, 4}));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(3));
    EXPECT_EQ(t.services.focus, 1);
    EXPECT_EQ(t.services.editFrames, 1);
}

TEST(LayerSelection, ShiftPressExtendsWithoutChangingTheEditedLayer) {
    Table t(plains(5));
    t.press(50, rowY(4), Qt::ShiftModifier);
    t.release(50, rowY(4));
    EXPECT_EQ(t.selection(), (std::vector<int>{1, 4}));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(1));
    EXPECT_EQ(t.services.editFrames, 0);
    EXPECT_EQ(t.editor.FirstSelectedRow(), 1);
    EXPECT_EQ(t.editor.LastSelectedRow(), 4);
}

TEST(LayerSelection, HeaderAndBelowTheRowsSelectTheEdgeRows) {
    Table t(plains(5));
    t.editor.SelectLayers(3, 0, 2);
    t.services.editFrames = 0;
    t.press(50, 10);
    t.release(50, 10);
    EXPECT_EQ(t.selection(), (std::vector<int>{1, 1}));
    EXPECT_EQ(t.services.editFrames, 1);
    // Already the whole selection: nothing.
    t.press(50, 10);
    EXPECT_EQ(t.services.editFrames, 1);
    t.press(50, 190);
    EXPECT_EQ(t.selection(), (std::vector<int>{5, 5}));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(5));
    // With Shift only the other end moves.
    t.press(50, 10, Qt::ShiftModifier);
    EXPECT_EQ(t.selection(), (std::vector<int>{5, 1}));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(5));
}

TEST(LayerSelection, VisibilityBoxTogglesAtTheReleaseOverIt) {
    Table t(plains(3));
    // Released over the name of the same row: nothing.
    t.press(X + 5, rowY(2));
    t.release(50, rowY(2));
    EXPECT_TRUE(t.layer(2)->Visible(true));
    EXPECT_TRUE(t.services.undo.empty());
    // Over the box: hidden, one step; a layer behind the edited one with "後面" off leaves the
    // canvas.
    t.press(X + 5, rowY(2));
    t.release(X + 6, rowY(2));
    EXPECT_FALSE(t.layer(2)->Visible(true));
    EXPECT_EQ(t.services.undo.size(), 1u);
    EXPECT_TRUE(t.services.shownFrames.empty());
    // The toggle stays armed: a release again shows it, with "後面" on the canvas follows.
    t.services.back = true;
    t.release(X + 6, rowY(2));
    EXPECT_TRUE(t.layer(2)->Visible(true));
    EXPECT_EQ(t.services.undo.size(), 2u);
    EXPECT_EQ(t.services.shownFrames, std::vector<std::int32_t>{0});
    EXPECT_EQ(t.editor.EditLayer(), t.layer(1));
}

TEST(LayerSelection, HidingALayerInFrontFollowsTheForwardBox) {
    Table t(plains(3));
    t.editor.SelectLayers(3, 0, 1);
    t.press(X + 5, rowY(1));
    t.release(X + 5, rowY(1));
    EXPECT_FALSE(t.layer(1)->Visible(true));
    EXPECT_TRUE(t.services.shownFrames.empty());
    t.services.forward = true;
    t.release(X + 5, rowY(1));
    EXPECT_EQ(t.services.shownFrames, std::vector<std::int32_t>{0});
}

TEST(LayerSelection, ExpandBoxFoldsTheFolder) {
    Table t({folderLayer(2, true), plains(1)[0], plains(1)[0], plains(1)[0]});
    const int boxX = t.layer(1)->ExpandBoxX() + 3;
    t.press(boxX, rowY(1));
    t.release(boxX, rowY(1));
    EXPECT_FALSE(folderOf(*t.layer(1)).Expand());
    EXPECT_EQ(t.layer(2)->Row(), 0);
    EXPECT_EQ(t.layer(4)->Row(), 2);
    EXPECT_EQ(t.services.undo.size(), 1u);
}

TEST(LayerSelection, PressHandedOverByTheTimelineSelectsAtOnce) {
    Table t(plains(3));
    t.editor.picDataTbl_MouseDown(1, 0, -1, float(rowY(2)));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(2));
    EXPECT_EQ(t.services.focus, 1);
}

// Lets a release go elsewhere while a press is on its way to the watched control, as when a box
// comes up as the press gives that control the focus and gets the release.
class ReleaseOnTheWay : public QObject {
protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), QPointF(), Qt::LeftButton,
                                Qt::NoButton, Qt::NoModifier);
            QSpontaneKeyEvent::setSpontaneous(&release);
            qApp->notify(&elsewhere_, &release);
        }
        return false;
    }

private:
    QWidget elsewhere_;
};

// A press whose release went elsewhere before the press arrived is the whole click.
TEST(LayerSelection, APressWhoseReleaseWentElsewhereIsTheWholeClick) {
    Table t(plains(3));
    ReleaseOnTheWay away;
    t.table.installEventFilter(&away);
    const auto press = [&t](int x, int y) {
        QMouseEvent event(QEvent::MouseButtonPress, QPointF(x, y),
                          t.table.mapToGlobal(QPointF(x, y)), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        // As the platform delivers it: sent, it would be the program's own, with no button state.
        QSpontaneKeyEvent::setSpontaneous(&event);
        qApp->notify(&t.table, &event);
    };
    // A row outside the selection is edited at once.
    press(50, rowY(3));
    EXPECT_EQ(t.selection(), (std::vector<int>{3, 3}));
    EXPECT_EQ(t.editor.EditLayer(), t.layer(3));
    EXPECT_EQ(t.services.focus, 1);
    EXPECT_EQ(t.services.editFrames, 1);
    // A visibility box toggles.
    press(X + 5, rowY(2));
    EXPECT_FALSE(t.layer(2)->Visible(true));
    EXPECT_EQ(t.services.undo.size(), 1u);
    EXPECT_EQ(t.editor.EditLayer(), t.layer(3));
    EXPECT_EQ(t.services.editFrames, 1);
}

TEST(LayerSelection, UpAndDownSkipCollapsedMembersAndScroll) {
    // F (closed) { A, B }, C, D, E in a table of two rows.
    Table t({folderLayer(2, false), plains(1)[0], plains(1)[0], plains(1)[0], plains(1)[0],
             plains(1)[0]},
            26 + 18 * 2);
    t.key(Qt::Key_Up);
    EXPECT_EQ(t.edit->nSelLayer, 1);
    t.key(Qt::Key_Down);
    EXPECT_EQ(t.edit->nSelLayer, 4);
    t.key(Qt::Key_Down);
    EXPECT_EQ(t.edit->nSelLayer, 5);
    // Row 3 lies below the two rows shown: it becomes the last row shown.
    EXPECT_EQ(t.vsc.value(), 2);
    EXPECT_EQ(t.edit->nBottomLayer, 5);
    t.key(Qt::Key_Down);
    t.key(Qt::Key_Down);
    EXPECT_EQ(t.edit->nSelLayer, 6);
    t.key(Qt::Key_Up);
    t.key(Qt::Key_Up);
    t.key(Qt::Key_Up);
    EXPECT_EQ(t.edit->nSelLayer, 1);
    EXPECT_EQ(t.vsc.value(), 1);
    // With a modifier held: nothing.
    t.key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(t.edit->nSelLayer, 1);
}

TEST(LayerSelection, EscKeepsOnlyTheEditedRow) {
    Table t(plains(4));
    t.editor.SelectLayers(2, 0, 3);
    t.key(Qt::Key_Escape);
    EXPECT_EQ(t.selection(), (std::vector<int>{2, 2}));
}

TEST(LayerSelection, SelectedRowsAndRemovability) {
    Table t({layerOf(SymbolType::Text, {{1}}), folderLayer(1, false), plains(1)[0],
             layerOf(SymbolType::Background, {{1}})});
    t.edit->nSelLayer = 3;
    t.edit->nSelLayerEnd = 3;
    EXPECT_EQ(t.editor.FirstSelectedRow(), 0); // hidden in the closed folder
    t.edit->nSelLayerEnd = 1;
    EXPECT_EQ(t.editor.FirstSelectedRow(), 1);
    EXPECT_EQ(t.editor.LastSelectedRow(), 2);
    EXPECT_TRUE(t.editor.CanRemoveLayer());
    t.editor.SelectLayers(4, 0, 1);
    EXPECT_FALSE(t.editor.CanRemoveLayer());
    t.services.layers->Clear();
    t.editor.SelectLayers(1, 0, 1);
    EXPECT_FALSE(t.editor.CanRemoveLayer());
    // Without an edited layer a press does nothing.
    t.press(50, rowY(1));
    EXPECT_EQ(t.selection(), (std::vector<int>{1, 1}));
}

} // namespace
