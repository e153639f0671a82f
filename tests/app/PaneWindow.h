#pragma once
// The main window loaded as the program loads it at start, on a real desktop (a window manager on
// a virtual X server, tests/app/VirtualServer.h): the mouse is put on the panes' parts as a user
// points at them, through the server.
#include "app/MainTimeline.h"
#include "model/timeline/clsUndoRedo.h"
#include "tests/app/CanvasWindow.h"
#include "tests/app/DesktopWindows.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/clsFlexGrid.h"

#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <functional>

class PaneWindowTest : public CanvasWindowTest {
protected:
    // The longest wait for the window to act on what the server sent it.
    static constexpr int kWait = 10000;

    void SetUp() override {
        CanvasWindowTest::SetUp();
        window->Load();
        ASSERT_FALSE(window->blLoadFailed);
    }

    TimelineEditor& editor() { return window->Timeline().Editor(); }
    EditState& edit() { return *window->Edit(); }
    clsUndoRedo& history() { return *window->m_cUndoRedo(); }
    std::shared_ptr<clsLayer> row(std::int32_t r) { return window->ColEditLayer()->Item(r); }
    static bool waitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, kWait); }

    // The mouse on a pixel of a picture box's picture.
    static bool toPixel(const PictureBox& box, int x, int y) {
        return desktopwindows::MoveTo(&box, box.ClientRect().topLeft() + QPoint(x, y));
    }
    // The mouse on the name of a layer in the layer table.
    bool toLayerName(std::int32_t r) {
        const clsLayer& layer = *row(r);
        const int y = layer.Top() + 8;
        for (int x = 0; x < editor().picDataTbl().Image().width(); ++x) {
            if (layer.CheckBoundsDataTbl(x, y) == 1)
                return toPixel(editor().picDataTbl(), x, y);
        }
        return false;
    }
    // The mouse on frame f of a layer's row in the timeline.
    bool toFrame(std::int32_t r, std::int32_t f) {
        const int w = editor().LineScale();
        return toPixel(editor().picTimeLine(), (f - editor().hscTimeLine().value()) * w + w / 2,
                       row(r)->Top() + 8);
    }
    // The mouse on a row of the symbol list, x pixels from its left.
    bool toSymbolRow(std::int32_t r, int x) {
        clsFlexGrid& grid = *window->m_fgrdSymbol();
        return toPixel(*grid.PictureBox(), x,
                       PictureBox::TwipsToPixels(grid.RowTop(r)) + grid.CellHeight() / 2);
    }
    // レイヤーに追加 from the symbol list's menu on row r; the new layer, or none.
    std::shared_ptr<clsLayer> addToLayers(std::int32_t r) {
        using namespace desktopwindows;
        const std::int32_t before = window->ColEditLayer()->Count();
        QMenu* menu = window->PopupMenu(QStringLiteral("mnuSymbol"));
        QAction* item = window->MenuItem(QStringLiteral("mnuAddToEvents"));
        if (!menu || !item || !toSymbolRow(r, 40) || !Click() || !RightClick() ||
            !waitFor([menu] { return QApplication::activePopupWidget() == menu; }) ||
            !Click(menu, menu->actionGeometry(item).center()) ||
            !waitFor([&] { return window->ColEditLayer()->Count() == before + 1; }))
            return nullptr;
        return editor().EditLayer();
    }
    // A command of the menu bar chosen with the mouse: its menu opened, then the item clicked.
    bool chooseMenuItem(const char* name) {
        using namespace desktopwindows;
        QAction* item = window->MenuItem(QString::fromLatin1(name));
        QMenuBar* bar = window->menuBar();
        if (!item || !bar)
            return false;
        for (QAction* top : bar->actions()) {
            QMenu* menu = top->menu();
            if (!menu || !menu->actions().contains(item))
                continue;
            return Click(bar, bar->actionGeometry(top).center()) &&
                   waitFor([menu] { return QApplication::activePopupWidget() == menu; }) &&
                   Click(menu, menu->actionGeometry(item).center());
        }
        return false;
    }
};
