#pragma once

#include "core/vb/List.h"
#include "ui/main/EditState.h"
#include "ui/main/LayerRow.h"
#include "ui/main/TimelineServices.h"

#include <QObject>
#include <QCheckBox>
#include <QMenu>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>

class DragItem;
class PictureBox;

class QAction;
class QLineEdit;
class QMenu;
class QScrollBar;
class clsLayerObject;
class clsNumTextBox;
class TimelineServices;
class clsLayer;
class clsSymbolData;

// The layer table and the timeline of the edited timeline: two surfaces side by side that share
// their rows, one vertical scroll bar scrolling both by whole rows, a horizontal one choosing
// the first frame shown, and the line scale choosing the pixels per frame. The main window owns
// the editor with the controls it places, and forwards its redraw operations here.
//
// Both surfaces have a band of 26 pixels at the top (the table's header, the timeline's ruler)
// with a black line at y = 26, kept as their background picture so that a clear restores it;
// rows follow every 18 pixels from y = 26 on.
class TimelineEditor : public QObject {
    Q_OBJECT
public:
    // The controls the editor draws on and scrolls with; owned by the window.
    struct Controls {
        PictureBox* picDataTbl = nullptr;
        PictureBox* picTimeLine = nullptr;
        QScrollBar* vscDataTbl = nullptr;
        QScrollBar* hscTimeLine = nullptr;
        // The line-scale pop-up and the box of the line scale inside it (optional).
        PictureBox* picLineScale = nullptr;
        PictureBox* picLScLineScale = nullptr;
    };

    // Sets the controls up as the table and the timeline (pixel scale, fonts, white background,
    // scroll ranges) and creates the check boxes inside the surfaces.
    TimelineEditor(const Controls& controls, std::shared_ptr<EditState> edit,
                   TimelineServices& services, QObject* parent = nullptr);
    ~TimelineEditor() override;

    PictureBox& picDataTbl() const { return *controls_.picDataTbl; }
    PictureBox& picTimeLine() const { return *controls_.picTimeLine; }
    QScrollBar& vscDataTbl() const { return *controls_.vscDataTbl; }
    QScrollBar& hscTimeLine() const { return *controls_.hscTimeLine; }
    // Shows or hides every layer; initially checked.
    QCheckBox& chkLayerVisible() const { return *chkLayerVisible_; }
    // The ruler in minutes and seconds instead of frames.
    QCheckBox& chkTimeMode() const { return *chkTimeMode_; }

    // What the rows are drawn with: the window fills ResBitmaps; the frame rate (from the
    // services) and the waveform switch (from the project services) are taken again at every
    // redraw.
    LayerRow::Context& RowContext() { return context_; }

    // Pixels per frame, 3 to 24 (the line scale's value).
    std::int32_t LineScale() const { return lineScale_; }
    void LineScale(std::int32_t value);

    // The layer being edited (none for an empty timeline). It changes with SelectLayers; a press
    // in the table moves nSelLayer first and leaves the edited layer to the release. The window
    // sets it when it switches the edited timeline.
    const std::shared_ptr<clsLayer>& EditLayer() const { return editLayer_; }
    void EditLayer(std::shared_ptr<clsLayer> layer) { editLayer_ = std::move(layer); }
    // The row index is the edited row or lies between it and the other end of the selection.
    bool IsRowSelected(std::int32_t row) const;

    // Selects `count` rows from `first` (a count of 0 or less runs upward: the other end is
    // first + count - 1), makes the first the edited layer and, for a key-frame index other than
    // 0, selects that key frame of it (lowered to its last). Then the end frame, and unless the
    // timeline's Tag reads "disable", a full redraw and the key-frame panel.
    void SelectLayers(std::int32_t first, std::int32_t keyFrame, std::int32_t count);
    // Display rows of the first and the last shown layer inside the selection; 0 for none.
    std::int32_t FirstSelectedRow() const { return selectedRow(false); }
    std::int32_t LastSelectedRow() const { return selectedRow(true); }
    // There is an edited layer and it is not the background layer.
    bool CanRemoveLayer() const;

    // The layer table's mouse and keys (positions in pixels; Button and Shift bit sets: left 1,
    // right 2; Shift 1, Ctrl 2, Alt 4). A left press selects rows or arms the toggle of a
    // visibility or expand box, which the release applies; Shift extends the selection; moving
    // with the button down extends it, scrolling one row per move at the edges. x below 0 is a
    // press handed over by the timeline. Keys: Up and Down move the edited layer over the shown
    // rows, Esc drops the rest of the selection.
    void picDataTbl_MouseDown(int Button, int Shift, float X, float Y);
    void picDataTbl_MouseMove(int Button, int Shift, float X, float Y);
    void picDataTbl_MouseUp(int Button, int Shift, float X, float Y);
    void picDataTbl_KeyDown(int& KeyCode, int Shift);
    // Opens the layer properties of the edited layer unless a toggle is armed or it is the
    // background layer.
    void picDataTbl_DblClick();

    // The table's context menu: its items (found by their names) run the layer commands below;
    // the right button enables them for the selection and pops it up at the mouse.
    void DataTblMenu(QMenu* menu);
    QMenu* mnuDataTbl() const { return mnuDataTbl_; }
    // An item of the menu by its name ("mnuCopyLayer"); none without it.
    QAction* dataTblItem(const char* name) const;
    void EnableDataTblMenu();

    // Layer commands (LayerCommands.cpp). The clipboard holds deep copies of layers in row order,
    // folders followed by their members, linked among themselves; the copies share their
    // symbols, so it lives in memory only and a paste inserts copies of the copies.
    TimelineServices::LayerCollection& colLayerClip() { return *colLayerClip_; }
    // There is an edited layer and the selection is not the background layer alone.
    bool CanCopyLayers() const;
    // `c` becomes a new collection of copies of the selected rows (the background layer left
    // out; a folder with all its members, also those past the selection).
    void CopyLayers(std::shared_ptr<TimelineServices::LayerCollection>& c);
    // Inserts copies of `c` before `row` (after it with `after`; into the folder at the row
    // with `into`, as its first members) at that row's folder level; a row past the end appends
    // at the top level. Returns the row (the count + 1 when appended), 0 after a failure, which
    // leaves the list as it was.
    std::int32_t PasteLayers(const TimelineServices::LayerCollection& c, std::int32_t row,
                             bool into, bool after);
    // Removes the selected rows (folders with their whole blocks, never the background layer);
    // the first row of the removed range, 0 when nothing was removed.
    std::int32_t RemoveLayers();
    // Removes the layer at the row, or a folder with its block, lowering the counts of the
    // folders around it; the number of layers removed.
    static std::int32_t RemoveLayerAt(TimelineServices::LayerCollection& layers, std::int32_t row);
    // Inserts the layer itself at the row (into a folder, after a row or a collapsed folder's
    // block, else before the row) at that row's level; its row.
    static std::int32_t InsertLayerAt(TimelineServices::LayerCollection& layers, std::int32_t row,
                                      const std::shared_ptr<clsLayer>& layer, bool into,
                                      bool after);
    // Moves (or copies) the selected rows to the drop place; false, with nothing changed, when
    // the place lies inside the moved block, is the place they hold, or the list has fewer than
    // two layers.
    bool MoveSelectedLayers(std::int32_t dropRow, std::int32_t rowAfter, bool into, bool after,
                            bool copy);
    // A symbol removed from the library leaves the clipboard too: every copy showing it (the
    // symbol object, not its ID) goes, and the folders around it lose one member each.
    void RemoveSymbolFromLayerClip(const clsSymbolData& symbol);
    // The same for every symbol `removed` answers true for, in one walk.
    void RemoveSymbolsFromLayerClip(const std::function<bool(const clsSymbolData&)>& removed);
    void mnuAddLayerFolder_Click();
    void mnuCutLayer_Click();
    void mnuCopyLayer_Click();
    void mnuPasteLayer_Click();
    void mnuRemoveLayer_Click();

    // Row drags (LayerDrag.cpp). The drag source of layer and symbol rows; its drop targets are
    // the table (and the symbol grid).
    DragItem& lblDragItem() const { return *lblDragItem_; }
    // The drag reaches the table: state 0 enter, 1 leave, 2 over (pixels of the table). Draws
    // the drop indicator in XOR and scrolls at the edges; leaving erases it.
    void picDataTbl_DragOver(DragItem& Source, float X, float Y, int State);
    // The drop: the dragged layer rows move (or copy), symbol rows become layers.
    void picDataTbl_DragDrop(DragItem& Source, float X, float Y);

    // Full redraw of both surfaces from the scroll position: row numbers, tree tables, the rows
    // drawn (nTopLayer to nBottomLayer) and the vertical scroll range. A position past the last
    // row is first lowered to the last row.
    void DispLayers();
    // The table rows nTopLayer to nBottomLayer again, after a clear.
    void ReDrawDataTbl();
    // The timeline rows nTopLayer to nBottomLayer again with the current first frame and frame
    // width; only the edited row shows the frame selection.
    void ReDrawTimeLineRows();
    // The edited layer's table row, and its timeline row with the frame selection.
    void DispEditData();
    void DispEditTimeLine();
    // The table's header band, kept as its background picture.
    void DrawDataTblHeader();
    // Lays out the timeline area, draws the ruler (with blClear on an emptied surface; without
    // it the rows drawn so far become part of the background) and sets the horizontal scroll
    // range.
    void DrawTimeLineScale(bool blClear);
    // The horizontal scroll bar reaches at least one page past the view and the end frame.
    void SetTimeLineScrollMax();
    // Recomputes nEndFrame from the shown layers and stretches held last key frames to it.
    void UpdateEndFrame();
    // The line-scale pop-up follows the pointer with the mouse capture while it is inside and
    // hides itself once the pointer leaves it, unless the left button is down (the scale is being
    // dragged). Positions in the box's scale; Button a bit set (1 left).
    void picLineScale_MouseMove(int Button, float X, float Y);
    void picLineScale_MouseUp(float X, float Y);
    void picLScLineScale_MouseMove(int Button, float X, float Y);
    void picLScLineScale_MouseUp(float X, float Y);

    // The header box was clicked: every layer takes its state (the background stays shown); one
    // undo step when anything changed.
    void chkLayerVisible_Click();

private:
    // The display row of the first (or last) shown layer of the selection.
    std::int32_t selectedRow(bool last) const;
    // The first row from nTopLayer to nBottomLayer whose band holds y; 0 for none.
    std::int32_t rowAt(std::int32_t y) const;
    // Selects the row as the whole selection unless it is already (header and below the rows).
    void selectEdgeRow(std::int32_t row, int Shift);
    // Starts a drag of the selected rows from a press on the selected row i.
    void startLayerDrag(std::int32_t i, int Shift, std::int32_t x, std::int32_t y);
    // Draws the indicator at y = m (a frame down to e with `frame`) in XOR over the one drawn.
    void drawDropIndicator(std::int32_t m, std::int32_t e, bool frame);
    void vscDataTbl_Change();
    void hscTimeLine_Change();
    std::int32_t firstFrame() const;
    void refreshContext();

    Controls controls_;
    std::shared_ptr<EditState> edit_;
    TimelineServices& services_;
    LayerRow::Context context_;
    QPointer<QCheckBox> chkLayerVisible_;
    QPointer<QCheckBox> chkTimeMode_;
    std::int32_t lineScale_ = 8;
    std::shared_ptr<clsLayer> editLayer_;
    // Mouse moves of the table still to be ignored: the first one after a press.
    std::int32_t nSkipMouseMove = 0;
    // A redraw sets the scroll ranges; their notifications must not start another one.
    bool inRedraw_ = false;
    QPointer<QMenu> mnuDataTbl_;
    std::shared_ptr<TimelineServices::LayerCollection> colLayerClip_;
    std::unique_ptr<DragItem> lblDragItem_;
    // The drop indicator now drawn: its y (0 none), a frame's lower edge, frame or line.
    std::int32_t nDropLineY = 0;
    std::int32_t nDropFrameBottom = 0;
    bool blDropFrame = false;

    // ---- The timeline surface's mouse, keys and frame boxes (TimelineFrames.cpp) and the
    // key-frame commands with their clipboard (KeyFrameCommands.cpp).
public:
    // Connects picTimeLine's notifications to the handlers below and gives the timeline its two
    // pop-up menus: the window's (their actions named after the commands) or, for none, menus
    // of the editor's own. Called once, after construction.
    void ConnectTimeLine(QMenu* mnuTimeLine, QMenu* mnuTimeLine2);
    QMenu& mnuTimeLine() const;
    QMenu& mnuTimeLine2() const;
    // The start-frame and frame-count boxes of the key-frame panel; their focus binds the shared
    // number box.
    void FrameBoxes(QLineEdit* txtSFrame, QLineEdit* txtFrameCnt);
    // The main window's shared number box, bound to whichever numeric box got the focus last.
    clsNumTextBox& m_inNumTextBox() const;
    // Moves the shared number box to `box`, which takes the focus (clsNumTextBox::Follow, which
    // decides the text to restore), with that mode and range.
    void SetNumTextBox(QLineEdit* box, std::int32_t mode, double min, double max);
    // Leaves the shared number box bound to no box, with no range and nothing to restore, as a
    // new one: no box stays bound across a refill of the key-frame pane.
    void UnbindNumTextBox();

    // Positions in pixels; Button and Shift bit sets as for the table.
    void picTimeLine_MouseDown(int Button, int Shift, float X, float Y);
    void picTimeLine_MouseMove(int Button, int Shift, float X, float Y);
    void picTimeLine_MouseUp(int Button, int Shift, float X, float Y);
    void picTimeLine_DblClick();
    void picTimeLine_LostFocus();
    void picTimeLine_KeyDown(int& KeyCode, int Shift);
    void txtSFrame_GotFocus();
    void txtFrameCnt_GotFocus();
    void m_inNumTextBox_Validate(bool& Cancel);
    // A key frame of the edited layer starts exactly at the frame.
    bool HasKeyFrameAt(std::int32_t frame) const;
    // The timeline's tip text and the layer it was built for, as last sent to the tooltip.
    const QString& TimeLineTipText() const;
    std::int32_t nTipLayer() const;

    // The key-frame commands over the frame selection of the edited layer (or of the selected
    // layers, or of all, for the shifts).
    void mnuCopyKeyFrames_Click();
    void mnuCutKeyFrames_Click();
    void mnuPasteKeyFrames_Click();
    void mnuOverWriteKeyFrames_Click();
    void mnuInsertKeyFrames_Click();
    bool mnuRemoveKeyFrames_Click();
    void mnuAddKeyFrame_Click();
    void mnuShiftRight_Click();
    void mnuShiftLeft_Click();
    void mnuShiftRightAll_Click();
    void mnuShiftLeftAll_Click();
    void mnuAddFrameLabel_Click();
    void mnuAddFrameAction_Click();
    // checked: the menu item's tick (the editor is open).
    void mnuScriptEditor_Click(bool checked);
    bool AddKeyFrame();
    void PasteKeyFrames();
    bool CanEditKeyFrames() const;
    bool CanPasteKeyFrames() const;
    // Enables the items of mnuTimeLine for the edited layer and the clipboard.
    void EnableTimeLineMenu();
    // The key-frame clipboard (copies in frame order, started at 1; none when the last copy
    // found nothing) and the length of the range copied last.
    const std::shared_ptr<vb::List<std::shared_ptr<clsLayerObject>>>& colKeyFrameClip() const;
    std::int32_t nKeyFrameClipFrames() const;

private:
    struct KeyFrameEditing;
    KeyFrameEditing& frames() const;
    void showFrameBoxes();
    void shiftSelected(bool right);
    void shiftAll(bool right);
    void insertFrameLayer(std::int32_t type);
    // Runs a command that changes the edited layer: on an error the layer's key frames and
    // selection are put back before the error box with the signature.
    bool keepLayerOnError(const QString& signature, const std::function<void()>& command);
    void timeLineTip(std::int32_t x, std::int32_t y);
    std::shared_ptr<KeyFrameEditing> frames_;
};
