#pragma once

#include "core/HandlerFailure.h"
#include "core/prompt.h"
#include "model/project/clsProject.h"
#include "model/settings/mdlMainSettings.h"
#include "ui/main/EditState.h"
#include "ui/main/MainSeams.h"
#include "ui/widgets/WheelNotches.h"
#include "ui/widgets/mToolTips.h"
#include "ui/widgets/mdlShortCutMenu.h"

#include <QAction>
#include <QHash>
#include <QLabel>
#include <QList>
#include <QMainWindow>
#include <QMenu>
#include <QRect>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// The main window: owns the open project for the whole run.
class MainCanvas;
class MainCanvasWindow;
class MainTimeline;
class PictureBox;
class clsCmdPictureBox;
class clsFlexGrid;
class ToolTipWindow;
class StatusBoxTarget;
class SymbolList;
class SymbolListServices;
class clsSubClass;
class frmLoad;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    using LayerCollection = clsProject::LayerCollection;

    explicit frmMain(QWidget* parent = nullptr);
    ~frmMain() override;

    clsProject& Project() { return project_; }
    // The editing state, one copy shared with the panels.
    const std::shared_ptr<EditState>& Edit() const { return edit_; }

    // The editing subsystems installed so far.
    MainSeams& Seams() { return seams_; }

    // The edited timeline: the main one's layers or the edited sprite's, and its edited layer
    // (none when the timeline has no layers).
    const std::shared_ptr<LayerCollection>& ColEditLayer() const { return ColEditLayer_; }
    const std::shared_ptr<clsLayer>& EditLayer() const { return EditLayer_; }
    // The table selected another layer.
    void EditLayer(std::shared_ptr<clsLayer> layer) { EditLayer_ = std::move(layer); }
    // The layer table and the timeline, drawn for the edited timeline.
    MainTimeline& Timeline() const { return *timeline_; }
    // The canvas the window installs into its seams at start-up.
    MainCanvas& Canvas() const;
    // The history recordings go to: the project's, or with one history per sprite the edited
    // sprite's own.
    const std::shared_ptr<clsUndoRedo>& m_cUndoRedo() const { return m_cUndoRedo_; }

    // Records the edited timeline (its layers, sprite, row and key frame) into the active
    // history: stage 0 starts it over, 1 adds a step, 2 keeps the pending state, 3 merges; a
    // non-empty tag equal to the last one merges. An error shows the recording warning.
    void AddUndoRedoData(std::int32_t stage, const QString& tag);
    // Records a sprite's layers into `history` (row 1, no key frame), creating the history
    // with one state when there is none.
    void AddUndoRedoData2(std::shared_ptr<clsUndoRedo>& history,
                          const std::shared_ptr<LayerCollection>& layers,
                          const std::shared_ptr<clsSymbolData>& sprite, std::int32_t stage);
    // Edits the main timeline (-1) or the sprite at that list position (0 does nothing), selects
    // `row` and, unless `key` is 0, that key frame (lowered to the layer's count, written back).
    void SetLayers(std::int32_t sprite, std::int32_t& row, std::int32_t& key);
    // Switches the edited timeline (-1 main, else a sprite's list position); 0 only redraws, the
    // edited one changes nothing. With one history for all timelines the new timeline's state
    // becomes the pending one.
    void ChangeSprite(std::int32_t MenuID);
    // The next free-text script holding the text after the shown one (frame actions by key
    // frame, button and sprite layers by their event script), in the edited timeline or with
    // `blWhole` the whole project, wrapping round to the shown one: selects it, switching the
    // edited timeline when it lies in another, and scrolls its row into view. compMethod 0
    // compares exactly, 1 ignores letter case. False when no script holds the text.
    bool SeekScriptText(const QString& strSeek, bool blWhole, std::int32_t compMethod);
    // The same search backwards.
    bool SeekScriptTextRev(const QString& strSeek, bool blWhole, std::int32_t compMethod);
    // While the main timeline is edited: "メイン(SWF" version "," width "*" height "," rate ")".
    void ShowMainCaption();
    // The caption of the edited timeline above the layer table, again from the project: the main
    // timeline's, or the edited sprite's name and " (ID：" ID ")".
    void ShowEditCaption();
    // The caption of the edited timeline above the layer table.
    QLabel* lblEditName() const { return lblEditName_; }
    // Its text: the name of the edited timeline.
    QString EditName() const { return lblEditName_ ? lblEditName_->text() : QString(); }
    // Sets the cursor (which 0) or the other end of the frame selection and shows the range.
    void SetSelFrame(std::int32_t which, std::int32_t frame);
    // Refills the key-frame pane; a following edit never merges with one of another key frame.
    void ShowEditFrame();
    // The timeline editor redraws the layer table and the timeline after a switch (true when
    // the edited timeline changed: its rows scroll back to the top).
    std::function<void(bool)> TimelineRefresh;
    // The Edit menu's Undo (0) and Redo (1): enabled while the active history has a step.
    QAction* mnuUndoRedo(int index) const { return mnuUndoRedo_[std::size_t(index)]; }

    // A menu item by command name ("mnuSave", "mnuUndoRedo0", ...): one for every item of the
    // short-cut tables.
    QAction* MenuItem(const QString& commandName) const { return menuItems_.value(commandName); }
    // A context menu by name ("mnuSymbol", "mnuDataTbl", "mnuTimeLine", "mnuTimeLine2",
    // "mnuCanvasContect").
    QMenu* PopupMenu(const QString& name) const { return popupMenus_.value(name); }
    // The File menu's submenu "最近使用したファイル(&R)" rebuilt from the recent files.
    void SetRecentFileMenu();
    // Undo (0) or redo (1) in the active history, then the restored timeline is shown.
    void mnuUndoRedo_Click(std::int32_t index);

    // A bitmap resource of the program, its magenta pixels in the window's colour.
    QImage LoadToolPicture(std::int32_t n) const;
    // The toolbar's six picture buttons (New, Save, list view, preview, Undo, Redo).
    void SetToolBarButtons();
    void ReleaseToolBarButtons();
    clsCmdPictureBox* ToolBarButton(const QString& boxName) const;
    // The one tooltip window of the main window and the tips of its controls.
    void SetToolTips();
    ToolTipWindow* hToolTip() const { return hToolTip_; }
    // A fresh symbol grid with its columns and icon table.
    void InitSymbolGrid();
    clsFlexGrid* m_fgrdSymbol() const { return m_fgrdSymbol_.get(); }
    // The symbol pane around the grid (app/frmMainSymbols.cpp).
    SymbolList* SymbolListPane() const { return symbolList_.get(); }
    // What the symbol pane and its commands ask of this window.
    SymbolListServices& SymbolServices() const { return *symbolServices_; }
    // Replaces what the status box showed with the text.
    void SetStatusText(const QString& text);
    // The status box as a progress target (the project reader's bar) and generation's box.
    StatusBoxTarget& StatusBox() const { return *statusBox_; }

    // A modal dialog is open; while set it counts as an open box, so a path handed over by a
    // second start is dropped.
    prompt::ModalFlag blShowModal;
    // The path this instance was started with; opened once the window is up (first exposed or
    // first activated).
    QString strCommandLine;
    // The load failed: the close asks nothing and writes no settings.
    bool blLoadFailed = false;

    // The ordered load step: restores the settings and the window placement, each logged step
    // appending its label to the log. A failure shows the log ending in the failing label and
    // "エラー", marks the load failed and closes the window. With `startUpMovie` (the program's
    // start) and the setting on, the start-up movie plays from the first step on, the window
    // disabled until EndStartUpMovie; `movieClock` is the movie window's clock (frmLoad::Clock),
    // which tests replace.
    void Load(bool startUpMovie = false, std::function<std::int64_t()> movieClock = {});
    // After the load: waits for the start-up movie's end unless the load failed, unloads it and
    // enables the window.
    void EndStartUpMovie();
    // Called with each logged step's label before the step runs (tests inject failures here).
    std::function<void(const QString&)> onLoadStep;
    // Set during the load step.
    bool blLoading = false;
    // The placement is restored; resizing lays the panes out only from then on.
    bool blLayoutReady = false;
    // Short-cut keys are registered on activation.
    bool blHotKeyEnable = false;

    // Settings read at load.
    // One undo history per sprite, else one for all timelines: kept for the whole run (the
    // option applies from the next start); project files and the save question ask it through
    // ProjectServices.
    bool blUndoRedoSprite = false;

    // The last preview movie and page and the edit-view movie written (native paths; "" when
    // none): deleted at close.
    QString strPreviewSwfPath;
    QString strPreviewHtmlPath;
    QString strEditSwfPath;

    // The main window's part of the settings file.
    void LoadSettings();
    void SaveSettings();

    // The running instance's end of the hand-over: opens the path, without one pair of
    // surrounding double quotes, unless a box or dialog of the program is open.
    void LinkExecute(const QString& text);
    // The window's X window was destroyed by another program: nothing can ask the user any
    // more, so a changed project is written to a recovery copy and the program ends, closing as
    // after a save question answered No.
    void WindowLost();
    // After a failure that nothing handled: the project counts as changed, and the edited
    // timeline, its selected row kept where it still exists, the key-frame pane, the canvas and
    // the symbol list are shown from the project as it stands (a command that failed half way
    // may have changed it without recording a step). A pane that fails to show only goes to the
    // log.
    void ShowWorkAsItStands();
    // The focused control commits its pending edit.
    void FocusActiveForm();

    // ---- Short-cut keys and the window's message hook (frmMainShortCuts.cpp) ----
    // The nine short-cut tables in the order of the menus; the short-cut editor edits them in
    // place.
    ShortCutTables ShortCutTable;
    // The tables were bound from the short-cut file since the editor last opened.
    bool blShortCutBound = false;
    // The hot keys are registered now (while the window is active).
    bool blHotKeyRegistered = false;
    // Reads the entry's keys from the section of the item's caption head and `suffix`,
    // registers its hot key and shows the key after a TAB in the caption.
    void BindMenuShortCut(ShortCutItem& entry, QAction* menu, const QString& commandName,
                          const QString& suffix);
    void BindAllShortCuts();
    void RegisterShortCutTable(::ShortCutTable& table);
    void RegisterAllShortCuts();
    // `release` also drops the entries' menu items (at close).
    void UnregisterShortCutTable(::ShortCutTable& table, bool release);
    void UnregisterAllShortCuts(bool release);
    // The CommandId of the first entry with the key and exactly the shift mask (1 Shift, 2
    // Ctrl, 4 Alt); 0 for none.
    std::int32_t FindShortCutCommand(const ::ShortCutTable& table, std::int32_t KeyCode,
                                     std::int32_t Shift) const;
    // Runs the command of the identifier when its guard holds; the layer list, timeline and
    // canvas commands only with `blPaneCommands`.
    void ExecShortCut(std::int32_t id, bool blPaneCommands);
    // The control whose tip the window's tooltip window shows, kept up while the mouse rests on
    // it; none while no tip shows.
    QWidget* hShownTip() const { return shownTip_.Tool(); }
    const QTimer& tmrToolTip() const { return shownTip_.tmrToolTip; }
    // Keys a floating tool window does not use: looked up in the tables (not those of the layer
    // list and the timeline) unless this window is the active one. The key is left as it is.
    void Form_KeyDown(std::int16_t& KeyCode, std::int16_t& Shift);
    // The short-cut editor, modal; the next activation binds the tables from the file.
    void mnuEditShortCut_Click();

private:
    // The tables' entries on the menu items and the window's message hook; its release at close.
    void InitShortCuts();
    void ReleaseShortCuts();
    void m_inSC_WndProc(std::uint32_t uMsg, std::intptr_t wParam, std::intptr_t lParam);
    bool ShortCutGuard(const QString& commandName);
    void MouseWheelNotches(std::int32_t notches, const QPoint& global);
    clsSubClass* m_inSC = nullptr;
    ShownTip shownTip_;
    WheelNotches wheelNotches_;

public:
    // ---- end of short-cut keys and the message hook ----

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void buildPanes();
    void buildMenus();
    void connectLayerCommands();
    // The timeline's handlers and menus and the key-frame commands (frmMainKeyFrames.cpp).
    void connectKeyFrameCommands();
    void connectSymbolList();
    QAction* connectItem(const QString& commandName, const std::function<void()>& run);
    // Project properties, HTML settings and options (app/frmMainDialogs.cpp).
    void connectSettingsDialogs();
    // The jump dialog and the list view on their menu items.
    void connectTimelineDialogs();
    void mnuJXVImport_Click();
    void mnuAuthoring_Click();
    // The preview commands, trace, help and About on the menus; the toolbar's preview button.
    void connectShellWindows();
    void connectPreviewButton();
    void ShowCaption();
    // Another window took over: the focused control validates, and a refused value brings this
    // window back.
    void Form_Deactivate();
    void attachHistory(const std::shared_ptr<clsUndoRedo>& history);
    void OnUndo(bool enable);
    void OnRedo(bool enable);
    void loadSteps(bool startUpMovie, std::function<std::int64_t()> movieClock);
    // Runs one logged step: its label before, "完了" and a line break after.
    void logged(const QString& label, const std::function<void()>& step);
    void restorePlacement();
    // What the desktop adds around the window: its frame's size less the window's; for a window
    // not yet shown, a guess.
    QSize frameAllowance() const;
    // The title bar and borders a window not yet shown is expected to get.
    QSize frameGuess() const;
    // `placed` (the frame's corner and the client area's size) with a frame of `frame` round it
    // moved and shrunk into the free area of the screen it lies on most, no smaller than the
    // least size.
    QRect fittedPlace(QRect placed, const QSize& frame) const;
    // The restored place fitted again once the desktop has framed the window.
    void keepFrameOnScreen();
    // The placement to store: the normal place, counted with the normal state's frame.
    mdlMain::WindowPlacement normalPlacement() const;
    // Takes the frame's offset while the window is normal; see keepFrameOnScreen.
    void noteNormalFrame();
    // The client area's corner less the frame's, measured in the normal state.
    QPoint normalFrameOffset_;
    // The restored place waits to be fitted with the frame the desktop gives it.
    bool frameToCheck_ = false;
    QSize restoredSize_;
    // The close step's temporary files; a file that cannot be deleted is left.
    void deleteTemporaryFiles();
    // The close step after the save question: tool windows, temporary files, settings.
    void closeSession();
    // The X window is gone (WindowLost): the close asks nothing.
    bool windowLost_ = false;

    QString loadLog_;
    // The start-up movie window while it plays.
    std::unique_ptr<frmLoad> frmLoad_;
    // The load step ran to its end: only then are the settings written back at close.
    bool loaded_ = false;

    clsProject project_;
    // An error that reaches the event loop writes the project as it stands to a recovery copy,
    // then the window shows it as it stands.
    HandlerFailure::RecoveryScope recovery_{[this] { return project_.SaveRecoveryCopy(); },
                                            [this] { ShowWorkAsItStands(); }};
    std::shared_ptr<EditState> edit_ = std::make_shared<EditState>();
    // Outlives the seams, which may hold its canvas.
    std::unique_ptr<MainCanvasWindow> canvas_;
    // Outlives the seams, whose symbol list uses it.
    std::unique_ptr<SymbolListServices> symbolServices_;
    MainSeams seams_;
    std::shared_ptr<SymbolList> symbolList_;
    std::shared_ptr<LayerCollection> ColEditLayer_;
    std::shared_ptr<clsLayer> EditLayer_;
    std::shared_ptr<clsUndoRedo> m_cUndoRedo_;
    std::array<QAction*, 2> mnuUndoRedo_{};
    QLabel* lblEditName_ = nullptr;
    QHash<QString, QAction*> menuItems_;
    QHash<QString, QMenu*> popupMenus_;
    QMenu* mnuRecentFile_ = nullptr;
    std::vector<std::unique_ptr<clsCmdPictureBox>> toolBar_;
    ToolTipWindow* hToolTip_ = nullptr;
    std::unique_ptr<clsFlexGrid> m_fgrdSymbol_;
    std::unique_ptr<StatusBoxTarget> statusBox_;
    // Declared last: destroyed first, while the controls it draws on still exist.
    std::unique_ptr<MainTimeline> timeline_;

    // ---- Pane layout (frmMainLayout.cpp): the panes, five splitters and pane buttons placed on
    // every resize and splitter move. Places are twips of the client area, 15 to a pixel.
public:
    struct Layout;
    // The objects and state of the layout; none before the load step made them.
    Layout* PaneLayout() const { return layout_.get(); }
    // The window's size (without its frame) at which every pane shows its controls whole in
    // this system's fonts: the size a first start opens at, within the screen's free area.
    QSize WholeSize() const;
    // The size the window was designed at (15180 x 10350 twips), pixels.
    static constexpr int DesignedWidth = 15180 / 15;
    static constexpr int DesignedHeight = 10350 / 15;
    // The least size of the window (without its frame) at which every pane holds its controls
    // whole with the splitters at their least places; the window cannot be made smaller.
    QSize LeastSize() const;
    // The whole-window layout; nothing until the placement is restored, or while minimised.
    void Form_Resize();
    // Layout from the symbol pane's width; the edit pane and its toggle; the canvas frame's
    // inside with the docked script editor (also after the editor docks or undocks).
    void MoveSymbolFrame();
    void MoveEditFrame();
    void MovefraCanvasSize();
    // Places the timeline area, the toolbar strip and the status box right of the layer table.
    void LayoutTimeLineArea();
    // The line-scale pop-up closed: its button tracks the mouse with the capture again.
    void LineScaleButtonTracking();
    // The pane buttons' handlers.
    void m_CmdCanvasFull_Click();
    void m_CmdEditVisible_Click();
    void m_CmdCanvasContext_Click();
    void m_CmdShowLineScale_Click();

protected:
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;

private:
    class LayoutLock;
    // Load steps: the pane frames and the line scale; the splitters; the pane buttons; the pane
    // sizes from the settings. Their settings at close.
    void CreatePaneFrames();
    void SetSplitters();
    void SetPaneButtons();
    void RestorePaneSizes();
    void SavePaneSizes();
    void SavePaneState();
    void m_Splitter1_Change(std::int32_t position);
    void m_Splitter2_Change(std::int32_t position);
    void m_Splitter3_Change(std::int32_t position);
    void m_Splitter4_Change(std::int32_t position);
    // Splitter 4 at `position`: the layer table, the timeline and the panes below them follow.
    void MoveSplitter4Panes(std::int32_t position);
    // Brings the symbol pane, the layer table and splitter 4 within the room the client area
    // has for them beside the panes of fixed or least size, and sets the splitters' limits to it.
    void FitPanes();
    void m_Splitter5_Change(std::int32_t position);
    void m_lscLineScale_Change();
    std::unique_ptr<Layout> layout_;
};
