// The main window's panes at their places in twips, its menus, the toolbar, the tooltips, the
// symbol grid and the status box.
#include "app/MainMenus.h"
#include "app/MainTimeline.h"
#include "app/ShellProjectServices.h"
#include "app/StatusBoxTarget.h"
#include "app/frmMain.h"
#include "core/HandlerFailure.h"
#include "core/ShowingModal.h"
#include "core/vb/VbError.h"
#include "generate/mdlSWFAuthoringCommand.h"
#include "model/project/ProjectImport.h"
#include "model/project/ProjectServices.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsUndoRedo.h"
#include "swf/clsFontAdmin.h"
#include "ui/dialogs/frmJXVImport.h"
#include "ui/main/TimelineEditor.h"
#include "ui/main/symbols/SymbolList.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsCmdPictureBox.h"
#include "ui/widgets/clsFlexGrid.h"
#include "ui/widgets/mToolTips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHash>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

// Integer pixel size of one twip step: the separator drawing divides twip positions by it, so
// fractions are dropped; with a value of 15, x = 705 lands on pixel 47.
constexpr int Twips = PictureBox::TwipsPerPixel;

using ControlPlace::Placed;

// Makes a PictureBox, names it and places it through Placed at the given twip rectangle. `pixels`
// sets only the box's own ScaleMode, the unit its drawing uses, not how it is placed. Other code
// finds these boxes by name with findChild, so the names must stay as they are.
PictureBox* box(QWidget* parent, const char* name, int left, int top, int width, int height,
                bool pixels) {
    auto* b = Placed(new PictureBox(parent), name, left, top, width, height);
    b->ScaleMode(pixels ? PictureBox::ScaleModes::Pixels : PictureBox::ScaleModes::Twips);
    return b;
}

QScrollBar* bar(QWidget* parent, const char* name, Qt::Orientation o, int left, int top, int width,
                int height) {
    return Placed(new QScrollBar(o, parent), name, left, top, width, height);
}

// Packs the colour with red in the low byte and blue in the high byte, as BackColor takes it:
// rgb(192, 255, 192) gives 0xC0FFC0.
std::uint32_t rgb(int r, int g, int b) {
    return std::uint32_t(r) | std::uint32_t(g) << 8 | std::uint32_t(b) << 16;
}

// The toolbar's buttons: box, its place in the strip (twips), pictures (hover = enabled + 1,
// disabled 0: none) and tip.
struct ToolButton {
    // Object name of the button's box in the strip; SetToolBarButtons and ToolBarButton find the
    // box by this name.
    const char* box;
    // Left edge inside picToolBars, twips; each button is 330 wide, so New and Save touch, and the
    // gaps at 660 to 780 and 1440 to 1560 hold the separators.
    int left;
    // Resource number of the enabled picture; LoadToolPicture takes enabled + 1 for the hover
    // picture, so Undo uses 213 and 214.
    std::int32_t enabled;
    // 0 means the button gets no disabled picture; only Undo and Redo have one.
    std::int32_t disabled;
    const char* tip;
};
// In the order the buttons are made: New, Save, list view, preview, Undo, Redo.
constexpr ToolButton kToolButtons[] = {
    {"picCmdNew", 0, 201, 0, "新規作成"},         {"picCmdSave", 330, 204, 0, "上書き保存"},
    {"picCmdTextView", 1110, 210, 0, "一覧表示"}, {"picCmdPreView", 780, 207, 0, "プレビュー"},
    {"picCmdUndo", 1560, 213, 215, "元に戻す"},   {"picCmdRedo", 1890, 216, 218, "やり直し"},
};

} // namespace

// Builds every control of the main window under one central widget, in designed twip places. Later
// steps (SetToolBarButtons, SetToolTips, InitSymbolGrid) look controls up by object name, so they
// need this to have run first. Creation order is also stacking order, which the raises at the end
// adjust.
void frmMain::buildPanes() {
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);
    resize(DesignedWidth, DesignedHeight);

    // Symbol pane.
    auto* picFraSymbol = box(client, "picFraSymbol", 0, 0, 3615, 5670, false);
    // The symbol picture is drawn in pixels on a grey ground.
    auto* picSymbol = box(picFraSymbol, "picSymbol", 120, 120, 3375, 2130, true);
    picSymbol->BackColor(rgb(192, 192, 192));
    // The description label between the picture and the grid; the check below measures its line
    // spacing.
    auto* comment = Placed(new QLabel(picFraSymbol), "lblSymbolComment", 120, 2265, 3375, 255);
    auto* picFgrdSymbol = box(picFraSymbol, "picFgrdSymbol", 120, 2625, 3375, 2925, true);
    picFgrdSymbol->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    // Inside the grid's box, which places it at its right edge.
    bar(picFgrdSymbol, "vscFgrdSymbol", Qt::Vertical, 3375 - 255, 0, 255, 2925);
    // A description runs to two lines (a sound's format below its name): the grid begins below
    // the second line in the label's font. It keeps its height, from which the splitters take
    // their limits; the layout fits its bottom to the pane.
    if (const int lower =
            comment->y() + 2 * comment->fontMetrics().lineSpacing() + 2 - picFgrdSymbol->y();
        lower > 0)
        picFgrdSymbol->move(picFgrdSymbol->x(), picFgrdSymbol->y() + lower);

    // Layer table and timeline area.
    lblEditName_->setParent(client);
    // lblEditName_ exists before this call and is only moved into the client area here, so it is
    // reparented before Placed sets its place.
    Placed(lblEditName_, "lblEditName", 3720, 45, 2775, 255);
    // The layer table box, drawn in pixels.
    box(client, "picDataTbl", 3720, 345, 3975, 5010, true);
    // The bar ends where the timeline begins, a pixel past the splitter's own left edge.
    auto* lblSplitter2 = Placed(new QLabel(client), "lblSplitter2", 7920, 345, 60, 5010);
    // Splitter 2's visible bar: a boxed strip filled with the style sheet's green.
    lblSplitter2->setFrameShape(QFrame::Box);
    lblSplitter2->setAutoFillBackground(true);
    lblSplitter2->setStyleSheet(QStringLiteral("background-color: rgb(0, 192, 0);"));
    // Each scrolled area is the same arrangement: the back box holds the view, with 255-twip
    // strips for the vertical bar on the right, the horizontal bar along the bottom, and a corner
    // box where they meet. Here the timeline view is 5520 by 5010 twips.
    auto* picBackTimeLine = box(client, "picBackTimeLine", 9120, 345, 5775, 5265, false);
    box(picBackTimeLine, "picTimeLine", 0, 0, 5775 - 255, 5265 - 255, true);
    bar(picBackTimeLine, "hscTimeLine", Qt::Horizontal, 0, 5265 - 255, 5775 - 255, 255);
    bar(picBackTimeLine, "vscDataTbl", Qt::Vertical, 5775 - 255, 0, 255, 5265 - 255);
    // Corner box that opens the line-scale pop-up (its tooltip is the scale width).
    box(picBackTimeLine, "picCmdShowLineScale", 5775 - 255, 5265 - 255, 255, 255, false);
    Placed(new QLabel(client), "lblSelFrame", 7080, 5385, 1800, 255);

    // Toolbar strip: the six buttons, two etched separators and the status box.
    auto* picToolBars = box(client, "picToolBars", 6600, 0, 5835, 345, false);
    // The buttons are only placed here; SetToolBarButtons gives them pictures and handlers.
    for (const ToolButton& b : kToolButtons)
        box(picToolBars, b.box, b.left, 0, 330, 330, true);
    {
        // Separators are painted into the strip's background picture: a grey line and a white line
        // one pixel to its right give the etched look. At 705 the separator sits between Save and
        // Preview; at 1485 it sits between list view and Undo.
        QImage strip(picToolBars->size(), QImage::Format_RGB32);
        strip.fill(picToolBars->palette().color(QPalette::Window));
        QPainter painter(&strip);
        for (const int x : {705, 1485}) {
            painter.setPen(QColor(128, 128, 128));
            painter.drawLine(x / Twips, 15 / Twips, x / Twips, 315 / Twips);
            painter.setPen(Qt::white);
            painter.drawLine(x / Twips + 1, 15 / Twips, x / Twips + 1, 315 / Twips);
        }
        picToolBars->Picture(strip);
        picToolBars->Cls();
    }
    // The status box sits in the strip right of the buttons; all status text goes through
    // statusBox_, so SetStatusText needs this step done first.
    auto* picStatus = box(picToolBars, "picStatus", 2280, 30, 3375, 285, true);
    picStatus->setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 10));
    statusBox_ = std::make_unique<StatusBoxTarget>(*picStatus);

    // Canvas frame, above the other panes.
    auto* picFraCanvas = box(client, "picFraCanvas", 0, 5745, 8055, 4575, false);
    // Scale combo, placed disabled.
    Placed(new QComboBox(picFraCanvas), "cboCanvasScale", 120, 60, 1000, 300)->setEnabled(false);
    auto* picCanvasTools = box(picFraCanvas, "picCanvasTools", 1170, 75, 4815, 255, false);
    const struct {
        const char* name;
        const char* caption;
        int left;
    } checks[] = {{"chkVisibleForwardLayer", "前面", 0},
                  {"chkVisibleBackLayer", "後面", 780},
                  {"chkGrid", "グリッド", 1560},
                  {"chkGridAdsorp", "吸着", 2640},
                  {"chkEditTweenLine", "移動点編集", 3420}};
    // Each box is as wide as its caption needs in this font, after the box before it.
    int right = 0;
    // Each check box gets at least its caption's sizeHint width and starts no further left than 4
    // pixels past the previous box's right end; geometry().right() is x + width - 1, so a box at x
    // 0 and 60 wide sets right to 64. Only the last box is designed 1395 wide, the rest 780.
    for (const auto& c : checks) {
        QCheckBox* check = Placed(new QCheckBox(QString::fromUtf8(c.caption), picCanvasTools),
                                  c.name, c.left, 0, c.left == 3420 ? 1395 : 780, 255);
        check->setEnabled(false);
        check->setGeometry(std::max(check->x(), right), check->y(),
                           std::max(check->width(), check->sizeHint().width()), check->height());
        right = check->geometry().right() + 1 + 4;
    }
    // Maximise button of the canvas frame.
    box(picFraCanvas, "picCmdCanvasFull", 7320, 45, 285, 270, false);
    auto* picBackCanvas = box(picFraCanvas, "picBackCanvas", 120, 390, 4815, 3375, true);
    box(picBackCanvas, "picCanvas", 0, 0, 4815 - 255, 3375 - 255, true);
    bar(picBackCanvas, "vscCanvas", Qt::Vertical, 4815 - 255, 0, 255, 3375 - 255);
    bar(picBackCanvas, "hscCanvas", Qt::Horizontal, 0, 3375 - 255, 4815 - 255, 255);
    box(picBackCanvas, "picCmdCanvasContext", 4815 - 255, 3375 - 255, 255, 255, false);
    // Script editor pane inside the canvas frame, hidden until it is docked.
    box(picFraCanvas, "picFraScriptEditor", 120, 2400, 7875, 2055, false)->hide();

    // The splitters' bars: mouse areas in the gaps between the panes (splitter 5 inside the
    // canvas frame, above the docked script editor).
    const struct {
        const char* name;
        int left, top, width, height;
    } bars[] = {{"imgSplitter1", 7800, 0, 45, 5670},
                {"imgSplitter2", 8040, 345, 45, 5010},
                {"imgSplitter3", 0, 5670, 3525, 45},
                {"imgSplitter4", 3720, 5610, 11325, 45}};
    // Plain widgets in the gaps between panes; they only give the splitters mouse areas.
    for (const auto& b : bars)
        Placed(new QWidget(client), b.name, b.left, b.top, b.width, b.height);
    // Splitter 5's bar sits inside the canvas frame and is hidden along with the script editor.
    Placed(new QWidget(picFraCanvas), "imgSplitter5", 120, 1260, 6825, 60)->hide();

    // Key-frame pane and its toggle, whose caption lies on its side.
    auto* picCmdEditVisible = box(client, "picCmdEditVisible", 8160, 5655, 135, 4455, false);
    picCmdEditVisible->BackColor(rgb(255, 255, 255));
    QFont sideways(QStringLiteral("@ＭＳ ゴシック"));
    sideways.setPointSizeF(8.25);
    picCmdEditVisible->setFont(sideways);
    // The key-frame pane's area.
    box(client, "picEditFrame", 8400, 5655, 5820, 4770, false);

    // Line-scale pop-up, hidden.
    auto* picLineScale = box(client, "picLineScale", 12600, 4800, 2415, 360, false);
    picLineScale->BackColor(rgb(192, 255, 192));
    Placed(new QLabel(QStringLiteral("目盛り幅："), picLineScale), "lblLineScale", 120, 75, 840,
           255);
    box(picLineScale, "picLScLineScale", 960, 45, 1365, 240, true);
    picLineScale->hide();
    // Maximised, the canvas frame covers every other pane; the pop-up opens over the timeline.
    picFraCanvas->raise();
    // Raised after the canvas frame, so the pop-up also stays above it when the canvas is
    // maximised.
    picLineScale->raise();
}

// Enables the item and connects it to `run`, wrapped by HandlerFailure::Guarded. buildMenus leaves
// every other item disabled, so only connected items can be used. The name must be one buildMenus
// put into menuItems_, since the lookup result is used directly.
QAction* frmMain::connectItem(const QString& commandName, const std::function<void()>& run) {
    QAction* item = menuItems_.value(commandName);
    item->setEnabled(true);
    connect(item, &QAction::triggered, this, HandlerFailure::Guarded(run));
    return item;
}

// Builds the menu bar and the pop-up menus from MainMenus' tables, then connects the commands.
// Pop-up tables are kept in popupMenus_ by menu name instead of being added to the bar. The two
// undo/redo actions already exist and keep their enabled state; every other item starts disabled.
void frmMain::buildMenus() {
    for (const MainMenus::Table& table : MainMenus::Tables()) {
        QMenu* menu =
            table.popup ? new QMenu(this) : menuBar()->addMenu(QString::fromUtf8(table.menu));
        menu->setObjectName(QString::fromUtf8(table.menu));
        if (table.popup)
            popupMenus_.insert(QString::fromUtf8(table.menu), menu);
        QHash<QString, QMenu*> submenus;
        for (const MainMenus::Item& item : table.items) {
            const QString name = MainMenus::CommandName(item);
            // The undo/redo items reuse the actions held in mnuUndoRedo_, so the menu and the
            // toolbar share one action each.
            QAction* action = name == QLatin1String("mnuUndoRedo0") ? mnuUndoRedo_[0]
                              : name == QLatin1String("mnuUndoRedo1")
                                  ? mnuUndoRedo_[1]
                                  : new QAction(MainMenus::ShownCaption(item), this);
            action->setObjectName(name);
            if (action != mnuUndoRedo_[0] && action != mnuUndoRedo_[1])
                action->setEnabled(false);
            menuItems_.insert(name, action);
            // The File menu holds the recent files before generation, the exit after a line. Their
            // sub-menu takes R: M is generation's letter in this menu.
            if (name == QLatin1String("mnuAuthoring")) {
                menu->addSeparator();
                mnuRecentFile_ = menu->addMenu(QStringLiteral("最近使用したファイル(&R)"));
                menu->addSeparator();
            }
            // A sub-menu is made when the first item naming it comes up, with a separator before
            // it if it is marked separated. Its caption comes from FindSubMenu, or is the raw name
            // when the table has no entry. Later items with the same name go into the same
            // sub-menu.
            QMenu* into = menu;
            if (item.submenu) {
                QMenu*& submenu = submenus[QString::fromLatin1(item.submenu)];
                if (!submenu) {
                    const MainMenus::SubMenu* sub = MainMenus::FindSubMenu(table, item.submenu);
                    if (sub && sub->separated)
                        menu->addSeparator();
                    submenu = menu->addMenu(sub ? MainMenus::ShownCaption(*sub)
                                                : QString::fromLatin1(item.submenu));
                    submenu->setObjectName(QString::fromLatin1(item.submenu));
                }
                into = submenu;
            }
            if (item.separated)
                into->addSeparator();
            // The jump item goes only into its own pop-up, mnuTimeLine2; `continue` keeps it out
            // of the table's menu.
            if (name == QLatin1String("mnuJump")) {
                // The ruler's menu holds the jump alone.
                QMenu* ruler = new QMenu(this);
                ruler->setObjectName(QStringLiteral("mnuTimeLine2"));
                popupMenus_.insert(ruler->objectName(), ruler);
                ruler->addAction(action);
                continue;
            }
            into->addAction(action);
        }
    }
    // Connections come after every table is built, because connectItem looks items up in
    // menuItems_.
    connectItem(QStringLiteral("mnuNew"), [this] { project_.mnuNew(); });
    connectItem(QStringLiteral("mnuOpen"), [this] { project_.mnuOpen(); });
    // Saving under a new name changes the caption.
    connectItem(QStringLiteral("mnuSave"), [this] {
        project_.mnuSave();
        ShowCaption();
    });
    connectItem(QStringLiteral("mnuSaveNew"), [this] {
        project_.mnuSaveNew();
        ShowCaption();
    });
    connectItem(QStringLiteral("mnuJXVImport"), [this] { mnuJXVImport_Click(); });
    connectItem(QStringLiteral("mnuAuthoring"), [this] { mnuAuthoring_Click(); });
    connectItem(QStringLiteral("mnuUnloadMain"), [this] { close(); });
    connectItem(QStringLiteral("mnuEditShortCut"), [this] { mnuEditShortCut_Click(); });
    connect(mnuUndoRedo_[0], &QAction::triggered, this,
            HandlerFailure::Guarded([this] { mnuUndoRedo_Click(0); }));
    connect(mnuUndoRedo_[1], &QAction::triggered, this,
            HandlerFailure::Guarded([this] { mnuUndoRedo_Click(1); }));
    // The project calls back whenever its recent-file list changes; the call below fills the
    // sub-menu once now. mnuRecentFile_ exists only if the File table has mnuAuthoring.
    project_.window.RecentFilesChanged = [this] { SetRecentFileMenu(); };
    SetRecentFileMenu();
    connectSettingsDialogs();
    connectTimelineDialogs();
    connectLayerCommands();
    connectKeyFrameCommands();
    connectSymbolList();
    connectShellWindows();
}

// Rebuilds the recent-file sub-menu from the project's list. Disabled entries are shown with no
// handler. Command numbers start at 200, so an entry with command 203 opens recent file 3.
void frmMain::SetRecentFileMenu() {
    mnuRecentFile_->clear();
    for (const clsProject::MenuItem& entry : project_.RecentFileMenu()) {
        QAction* item = mnuRecentFile_->addAction(entry.text);
        item->setEnabled(entry.enabled);
        const std::int32_t index = entry.command - 200;
        if (entry.enabled)
            connect(item, &QAction::triggered, this,
                    HandlerFailure::Guarded([this, index] { project_.OpenRecentFile(index); }));
    }
}

// Runs the import with callbacks into this window: the dialog is shown inside a ShowingModal scope
// over blShowModal, the symbol grid is refreshed if a symbol list is installed, and the layer view
// is reset.
void frmMain::mnuJXVImport_Click() {
    ProjectImport::Window window;
    window.ShowDialog = [this](ProjectImport::DialogState& state) {
        const prompt::ShowingModal showing(blShowModal);
        frmJXVImport::Show(state, this);
    };
    window.RefreshSymbolGrid = [this] {
        if (seams_.symbols)
            seams_.symbols->RefreshSymbolGrid();
    };
    // The layer count is ignored; the view is reset only while the main timeline, not a sprite, is
    // being edited.
    window.MainLayersInserted = [this](std::int32_t) {
        // The main timeline gained layers on top: show it again from its first row.
        std::int32_t row = 1;
        std::int32_t key = 0;
        if (edit_->nEditSprite == -1)
            SetLayers(-1, row, key);
    };
    ProjectImport::mnuJXVImport(project_, window);
}

// Hands authoring the project's path, size, frame rate and symbol and layer collections, plus
// callbacks into this window. The font admin is given only when shell project services are
// installed. The status box pointer is valid only while statusBox_ lives.
void frmMain::mnuAuthoring_Click() {
    mdlSWFAuthoring::AuthoringWindow window;
    window.ProjectPath = project_.ProjectPath();
    window.MainWidth = project_.MainWidth();
    window.MainHeight = project_.MainHeight();
    window.ProjectFrameRate = project_.ProjectFrameRate();
    window.colSymbol = &project_.colSymbol();
    window.colMainLayer = project_.colMainLayer();
    if (const ShellProjectServices* services = ShellProjectServices::Installed())
        window.inFontAdmin = services->inFontAdmin();
    window.picStatus = statusBox_.get();
    window.FocusActiveForm = [this] { FocusActiveForm(); };
    window.UpdateEndFrame = [this] { Timeline().Editor().UpdateEndFrame(); };
    window.DispLayers = [this] {
        if (TimelineRefresh)
            TimelineRefresh(false);
    };
    window.SetStatusText = [this](const QString& text) { SetStatusText(text); };
    mdlSWFAuthoring::mnuAuthoring_Click(window);
}

// Loads bitmap resource `n` from the Qt resources, throwing VbError 326 if it is missing.
// Converting to RGB32 lets each scan line be read as QRgb. Pixels whose colour, alpha byte masked
// off, equals the 0xFF00FF key take the window's palette colour, so the picture blends with the
// window.
QImage frmMain::LoadToolPicture(std::int32_t n) const {
    QImage picture(QStringLiteral(":/bitmap/") + QString::number(n));
    if (picture.isNull())
        throw vb::VbError(326, QStringLiteral("frmMain"),
                          QStringLiteral("リソース ") + QString::number(n) +
                              QStringLiteral(" が見つかりません。"));
    picture = picture.convertToFormat(QImage::Format_RGB32);
    const QRgb window = palette().color(QPalette::Window).rgb();
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            if ((line[x] & 0xFFFFFF) == 0xFF00FF)
                line[x] = window;
    }
    return picture;
}

// Replaces all toolbar buttons; it needs buildPanes to have made the boxes. A missing picture
// throws part way, leaving only the buttons made before it. For Undo, enabled is 213, hover 214
// and disabled 215.
void frmMain::SetToolBarButtons() {
    toolBar_.clear();
    for (const ToolButton& b : kToolButtons) {
        auto button = std::make_unique<clsCmdPictureBox>();
        button->FocusOffset(0);
        button->HoverPic(LoadToolPicture(b.enabled + 1));
        button->PictureBox(findChild<PictureBox*>(QString::fromLatin1(b.box)));
        button->EnabledPic(LoadToolPicture(b.enabled));
        if (b.disabled != 0)
            button->DisabledPic(LoadToolPicture(b.disabled));
        toolBar_.push_back(std::move(button));
    }
    const auto run = [this](const char* boxName, const std::function<void()>& command) {
        connect(ToolBarButton(QString::fromLatin1(boxName)), &clsCmdPictureBox::Click, this,
                HandlerFailure::Guarded(command));
    };
    run("picCmdNew", [this] { project_.mnuNew(); });
    // Save goes through the menu action, so the caption update in the mnuSave handler runs too.
    run("picCmdSave", [this] { menuItems_.value(QStringLiteral("mnuSave"))->trigger(); });
    // What the save wrote into the status box goes when the mouse leaves the button.
    connect(ToolBarButton(QStringLiteral("picCmdSave")), &clsCmdPictureBox::Leave, this,
            [this] { SetStatusText(QString()); });
    run("picCmdUndo", [this] { mnuUndoRedo_Click(0); });
    run("picCmdRedo", [this] { mnuUndoRedo_Click(1); });
    run("picCmdTextView",
        [this] { menuItems_.value(QStringLiteral("mnuTextViewShow"))->trigger(); });
    // The preview comes with its window.
    ToolBarButton(QStringLiteral("picCmdPreView"))->Enabled(false);
    connectPreviewButton();
    // Undo and Redo start with the same enabled state as their menu actions.
    ToolBarButton(QStringLiteral("picCmdUndo"))->Enabled(mnuUndoRedo_[0]->isEnabled());
    ToolBarButton(QStringLiteral("picCmdRedo"))->Enabled(mnuUndoRedo_[1]->isEnabled());
}

void frmMain::ReleaseToolBarButtons() {
    toolBar_.clear();
}

// Linear search by the box's object name; returns nullptr when no button has that box.
clsCmdPictureBox* frmMain::ToolBarButton(const QString& boxName) const {
    for (const auto& button : toolBar_)
        if (button->PictureBox() && button->PictureBox()->objectName() == boxName)
            return button.get();
    return nullptr;
}

// Deletes and recreates the tooltip window on each call. Each tool's id is its widget's address.
// The timeline and symbol grid are added with empty text. Installed panels add their own frame
// tips afterwards.
void frmMain::SetToolTips() {
    delete hToolTip_;
    hToolTip_ = mToolTips::CreateToolTipWindow(this);
    const QString crlf = QStringLiteral("\r\n");
    const std::pair<const char*, QString> tips[] = {
        {"picCmdNew", QStringLiteral("新規作成")},
        {"picCmdSave", QStringLiteral("上書き保存")},
        {"picCmdPreView", QStringLiteral("プレビュー")},
        {"picCmdTextView", QStringLiteral("一覧表示")},
        {"picCmdUndo", QStringLiteral("元に戻す")},
        {"picCmdRedo", QStringLiteral("やり直し")},
        {"chkVisibleForwardLayer", QStringLiteral("編集レイヤーよりも") + crlf +
                                       QStringLiteral("「前面」にあるレイヤーを表示")},
        {"chkVisibleBackLayer", QStringLiteral("編集レイヤーよりも") + crlf +
                                    QStringLiteral("「後面」にあるレイヤーを表示")},
        {"chkGrid", QStringLiteral("グリッド線を表示")},
        {"chkGridAdsorp", QStringLiteral("グリッドに吸着")},
        {"chkEditTweenLine",
         QStringLiteral("トゥイーン時の") + crlf + QStringLiteral("移動点の編集モードに切替")},
        {"picCmdShowLineScale", QStringLiteral("目盛り幅")},
        {"picCmdCanvasFull", QStringLiteral("最大化")},
        {"picTimeLine", QString()},
        {"picFgrdSymbol", QString()},
    };
    for (const auto& [name, text] : tips) {
        QWidget* tool = findChild<QWidget*>(QString::fromLatin1(name));
        hToolTip_->AddTool(tool, text, reinterpret_cast<std::intptr_t>(tool));
    }
    if (seams_.panels)
        seams_.panels->AddFrameToolTips(*hToolTip_);
}

// Makes the symbol grid and binds it to the scroll bar and box from buildPanes; it is handed to
// the symbol list only if one exists. Types 8 and 9 share picture 120.
void frmMain::InitSymbolGrid() {
    m_fgrdSymbol_ = std::make_unique<clsFlexGrid>();
    // Indexed by the type code lists show (link symbols as their linked type, an open folder
    // as 14); 0 to 2 stay empty.
    const std::pair<int, std::int32_t> icons[] = {{3, 112},  {4, 116},  {5, 114},  {6, 113},
                                                  {7, 119},  {8, 120},  {9, 120},  {10, 118},
                                                  {11, 115}, {12, 121}, {13, 110}, {14, 111}};
    // 15 slots, for type codes 0 to 14; the loop fills 3 to 14.
    std::vector<QImage> table(15);
    for (const auto& [index, resource] : icons)
        table[std::size_t(index)] = LoadToolPicture(resource);
    m_fgrdSymbol_->AddColItem(QStringLiteral("INDEX"), 0, 0);
    m_fgrdSymbol_->AddColItem(QStringLiteral("ID"), 32, 2);
    m_fgrdSymbol_->AddColItem(QStringLiteral("種別"), 51, 2);
    m_fgrdSymbol_->AddColItem(QStringLiteral("<ICON>"), 0, 0);
    m_fgrdSymbol_->AddColItem(QStringLiteral("<ROOT>"), 0, 0);
    m_fgrdSymbol_->AddColItem(QStringLiteral("<SHFT>"), 0, 0);
    m_fgrdSymbol_->AddColItem(QStringLiteral("名称"), -1, 0);
    m_fgrdSymbol_->VScrollBar(findChild<QScrollBar*>(QStringLiteral("vscFgrdSymbol")));
    m_fgrdSymbol_->PictureBox(findChild<PictureBox*>(QStringLiteral("picFgrdSymbol")));
    m_fgrdSymbol_->IconTbl(table);
    m_fgrdSymbol_->blColSelect(true);
    if (symbolList_)
        symbolList_->Grid(m_fgrdSymbol_.get());
}

// Forwards to the status box target made by buildPanes.
void frmMain::SetStatusText(const QString& text) {
    statusBox_->SetStatusText(text);
}
