#pragma once

#include "core/vb/List.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class clsCSV;
class clsLayerObject;
class clsScriptData;
class clsSymbolData;
class SymbolsByID;

// One layer of a timeline: the library symbol it shows, that symbol's key frames sorted by start
// frame (no two starting at the same frame), the selected key frame, the user's names, the mask
// depth, the instance script with its button event, the own visibility flag and the folder that
// holds it. Special layers are told by their symbol's type (background, label, sound, action,
// layer folder). A folder layer keeps its clsLayerFolder in its first key frame; its members are
// the LayerCount layers that follow it in the layer list.
class clsLayer {
public:
    using KeyFrame = std::shared_ptr<clsLayerObject>;

    clsLayer();
    ~clsLayer();
    clsLayer(const clsLayer&) = delete;
    clsLayer& operator=(const clsLayer&) = delete;

    // The script of the placed instance: button actions or clip actions. A new layer's is in free
    // text mode; a simple script runs on eOnEvent.
    const std::shared_ptr<clsScriptData>& inScript() const { return inScript_; }
    void inScript(std::shared_ptr<clsScriptData> value) { inScript_ = std::move(value); }

    // SWF clip-event flag of a simple script: 0x400 press ... 0x10000 dragout.
    std::int32_t eOnEvent() const { return eOnEvent_; }
    void eOnEvent(std::int32_t value) { eOnEvent_ = value; }
    // "press" for a flag not in the table; an unknown name (compared exactly) sets press.
    QString OnEventName() const;
    void OnEventName(const QString& value);

    // Per folder level, the members of open folders still to come (tree lines). Setting stores a
    // copy; a folder layer lowers its own level's entry by its LayerCount.
    std::vector<std::int32_t> RootDispTbl() const { return rootDispTbl_; }
    void RootDispTbl(const std::vector<std::int32_t>& value);

    // Row geometry in pixels, set by the row drawing; -1 when the row is not on screen.
    std::int32_t Top() const { return Top_; }
    void Top(std::int32_t value) { Top_ = value; }
    std::int32_t Bottom() const { return Bottom_; }
    void Bottom(std::int32_t value) { Bottom_ = value; }
    std::int32_t Row() const { return Row_; }
    void Row(std::int32_t value) { Row_ = value; }
    // Frames shown in the timeline row and pixels per frame, set by the row drawing.
    std::int32_t FirstFrame() const { return FirstFrame_; }
    void FirstFrame(std::int32_t value) { FirstFrame_ = value; }
    std::int32_t LastFrame() const { return LastFrame_; }
    void LastFrame(std::int32_t value) { LastFrame_ = value; }
    std::int32_t FrameWidth() const { return FrameWidth_; }
    void FrameWidth(std::int32_t value) { FrameWidth_ = value; }
    // x of the right-hand column block of the layer-table row (its first 16 pixels are the
    // visibility box) and of a folder's 13-pixel expand box.
    std::int32_t ColumnsX() const { return ColumnsX_; }
    void ColumnsX(std::int32_t value) { ColumnsX_ = value; }
    std::int32_t ExpandBoxX() const { return ExpandBoxX_; }
    void ExpandBoxX(std::int32_t value) { ExpandBoxX_ = value; }
    // The row is not on screen: Top and Bottom -1.
    void SetInVisible();

    // Key frames. Every look-up past either end gives none.
    KeyFrame SelectObject() const;
    // Puts the key frame in the selected one's place (appends it past the last).
    void SelectObject(const KeyFrame& value);
    KeyFrame PreviousObject() const;
    KeyFrame NextObject() const;
    KeyFrame FastObject() const;
    KeyFrame EndObject() const;
    KeyFrame Object(std::int32_t index) const;
    std::int32_t ObjectCount() const { return objects_.Count(); }
    auto begin() const { return objects_.begin(); }
    auto end() const { return objects_.end(); }
    bool blPrevious() const { return SelectIndex_ != 1; }
    bool blNext() const { return SelectIndex_ != objects_.Count(); }

    // 1-based; stored unchecked.
    std::int32_t SelectIndex() const { return SelectIndex_; }
    void SelectIndex(std::int32_t value) { SelectIndex_ = value; }
    void SelNext();
    void SelPrevious();
    // Selects the key frame whose frames hold the frame; a gap leaves the selection. Returns
    // SelectIndex.
    std::int32_t SetSelectIndex(std::int32_t frame);

    // The user's name, else "{instance}" when the symbol can carry one, else the symbol's name.
    QString LayerNameView() const;
    const QString& LayerName() const { return LayerName_; }
    void LayerName(const QString& value) { LayerName_ = value; }
    const QString& InstanceName() const { return InstanceName_; }
    void InstanceName(const QString& value) { InstanceName_ = value; }
    // Mask: 0 none, else the number of layers directly before this one that it masks.
    std::int32_t ClippingDepth() const { return ClippingDepth_; }
    void ClippingDepth(std::int32_t value) { ClippingDepth_ = value; }
    // The symbol can carry an instance name.
    bool blInstance() const;
    // Effects apply to the layer.
    bool blEffect() const;

    // The shown symbol, shared with the library. Setting a symbol of another extended type while
    // the layer has key frames rebuilds them for the new type, carrying frames, flags and what
    // each object can take.
    const std::shared_ptr<clsSymbolData>& SymbolData() const { return SymbolData_; }
    void SymbolData(std::shared_ptr<clsSymbolData> value);

    // The stored export text, else the symbol's ID when it is above 0. Saved but never loaded.
    QString ExpText() const;
    void ExpText(const QString& value) { ExpText_ = value; }

    // The instance script as ActionScript: free text as it is, a simple script wrapped in its
    // button event handler.
    QString Script() const;

    // With ownFlagOnly false a layer is visible only when it and every enclosing folder are, and
    // setting it sets the outermost enclosing folder's own flag.
    bool Visible(bool ownFlagOnly) const;
    void Visible(bool ownFlagOnly, bool value);

    // Level 0: every enclosing folder is open. Above 0 a folder layer's own flag counts too.
    bool Expand(std::int32_t level) const;
    // 0 at the top level.
    std::int32_t FolderDepth() const;
    std::shared_ptr<clsLayer> ParentFolder() const { return ParentFolder_.lock(); }
    void ParentFolder(const std::shared_ptr<clsLayer>& value) { ParentFolder_ = value; }
    // On a folder layer: adds count to its LayerCount and to every enclosing folder's.
    void AddInFolder(std::int32_t count);

    // The first frame of the tween run the key frame belongs to, and the start of the key frame
    // that ends it.
    std::int32_t tweenStartFrame(std::int32_t index) const;
    std::int32_t tweenEndFrame(std::int32_t index) const;
    // First and last frame of the block of adjacent visible key frames around the key frame.
    std::int32_t blockStartFrame(std::int32_t index) const;
    std::int32_t blockEndFrame(std::int32_t index) const;
    // SWF depths the layer takes; checkObjects counts the shapes of divided, free-transformed
    // vectors in tweens.
    std::int32_t DepthCnt(bool checkObjects) const;
    // The number of shapes of a vector symbol's drawing, installed by the layer that reads vector
    // data; without one a vector counts one shape.
    using ShapeCounter = std::function<std::int32_t(const clsSymbolData&)>;
    static void SetShapeCounter(ShapeCounter counter);

    // Dragging the selected key frame in the timeline.
    bool blMouseEdit() const { return blMouseEdit_; }
    void blMouseEdit(bool value) { blMouseEdit_ = value; }
    std::int32_t MouseDownX() const { return MouseDownX_; }
    void MouseDownX(std::int32_t value) { MouseDownX_ = value; }
    std::int32_t MouseDownY() const { return MouseDownY_; }
    void MouseDownY(std::int32_t value) { MouseDownY_ = value; }
    // Last timeline hit: 0 none, 1 start edge, 2 body, 3 end edge.
    std::int32_t EditMode() const { return EditMode_; }
    void EditMode(std::int32_t value) { EditMode_ = value; }
    std::int32_t DragX() const { return DragX_; }
    std::int32_t DragStartFrame() const { return DragStartFrame_; }
    std::int32_t DragEndFrame() const { return DragEndFrame_; }
    // x counts from frame 1 of the whole timeline; only differences are used.
    void SetMouseEditData(std::int32_t x, std::int32_t startFrame, std::int32_t endFrame);
    // The frames the selected key frame takes for a drag to x; start and end hold the current
    // values and are changed in place.
    void MouseEditMove(std::int32_t x, std::int32_t& start, std::int32_t& end,
                       std::int32_t timelineEnd) const;
    // Moves the selected key frame there; true when it changed.
    bool MouseEditUp(std::int32_t x, std::int32_t& start, std::int32_t& end,
                     std::int32_t timelineEnd);

    // Inserts a key frame (a new one of the symbol's kind when none is given) at start, or after
    // the last one for a start of 0 or less. Returns its index; 0 when a key frame already starts
    // there.
    std::int32_t Add(std::int32_t startFrame, KeyFrame keyFrame);
    // The only key frame is never removed.
    void Remove(std::int32_t index);
    // Re-fits the key frame at index and the one before it after its start changed.
    void ChangeStartFrame(std::int32_t index, std::int32_t timelineEnd);
    // Inserts frame1 - frame0 + 1 empty frames at the smaller one.
    bool ShiftRight(std::int32_t frame0, std::int32_t frame1);
    // Deletes the frames of the range; key frames starting in it go.
    bool ShiftLeft(std::int32_t frame0, std::int32_t frame1);
    // Removes the key frames starting in the range; the last one only with removeAll.
    bool RemoveRange(std::int32_t frame0, std::int32_t frame1, bool removeAll);

    // Hit tests on the drawn rows: band 1..5 of the row, area of the layer-table row (0 none,
    // 1 name, 2 visibility box, 6 expand box, 7 other columns), part of the selected key frame
    // (stored in EditMode), frame under x, index of the key frame starting under x.
    std::int32_t CheckRow(std::int32_t y) const;
    std::int32_t CheckBoundsDataTbl(std::int32_t x, std::int32_t y) const;
    std::int32_t CheckBoundsTimeLine(std::int32_t x, std::int32_t y);
    std::int32_t CheckFrame(std::int32_t x) const;
    std::int32_t GetCursorObjIndex(std::int32_t x) const;

    // Replaces the key frames by copies of the given ones.
    void SetObjCollection(const vb::List<KeyFrame>& keyFrames);
    // Names, script, event, own visibility, symbol (shared) and copies of the key frames;
    // SelectIndex 1, no folder, no geometry.
    std::shared_ptr<clsLayer> Copy() const;
    void CopyTo(std::shared_ptr<clsLayer>& target) const;

    // The layer row from the cell after the symbol ID, then the key-frame rows. A layer without a
    // symbol loads as a background layer.
    void Load(clsCSV& inCSV);
    void Save(clsCSV& inCSV) const;

private:
    std::int32_t symbolType() const;
    std::int32_t symbolTypeEx() const;
    std::int32_t lowestDragStart() const;
    std::int32_t frameUnder(std::int32_t x) const;

    std::shared_ptr<clsSymbolData> SymbolData_;
    QString LayerName_;
    QString InstanceName_;
    std::int32_t ClippingDepth_ = 0;
    QString ExpText_;
    std::shared_ptr<clsScriptData> inScript_;
    vb::List<KeyFrame> objects_;
    std::int32_t SelectIndex_ = 1;
    bool Visible_ = true;
    std::weak_ptr<clsLayer> ParentFolder_;
    std::int32_t eOnEvent_ = 0x800;
    std::int32_t Top_ = 0;
    std::int32_t Bottom_ = 0;
    std::int32_t FirstFrame_ = 0;
    std::int32_t LastFrame_ = 0;
    std::int32_t FrameWidth_ = 0;
    std::int32_t Row_ = 0;
    std::vector<std::int32_t> rootDispTbl_;
    bool blMouseEdit_ = false;
    std::int32_t EditMode_ = 0;
    std::int32_t MouseDownX_ = 0;
    std::int32_t MouseDownY_ = 0;
    std::int32_t DragX_ = 0;
    std::int32_t DragStartFrame_ = 0;
    std::int32_t DragEndFrame_ = 0;
    std::int32_t ColumnsX_ = 0;
    std::int32_t ExpandBoxX_ = 0;
};

// Reads a layer row's symbol ID cell and moves right: the symbol the ID names (a new built-in one
// for an ID of 0 or less, see SymbolsByID). A positive ID that names no symbol means the row
// cannot be read with the right layout: type mismatch (13) from "clsLayer".
std::shared_ptr<clsSymbolData> TakeLayerSymbol(clsCSV& inCSV, const SymbolsByID& symbols);
