#pragma once

#include "core/prompt.h"
#include "core/vb/List.h"

#include <QDialog>
#include <QString>

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QScrollBar;
class PictureBox;
class clsFlexGrid;
class clsLayer;
class clsSymbolData;

// One row of the timeline list: a key frame and what happens there.
struct clsTextViewData {
    // The key frame's start frame (from 1) and its length in frames.
    std::int32_t FrameIndex = 0;
    std::int32_t DispCount = 0;
    // The layer symbol's list type text followed by its option signs.
    QString TypeText;
    // The layer symbol's ID; 0 or less for the built-in label and action symbols.
    std::int32_t ID = 0;
    // Stacking depth of an element row; 0 for label, sound and action rows.
    std::int32_t Depth = 0;
    // The layer's mask depth, 0 none.
    std::int32_t ClippingDepth = 0;
    QString EventText;
};

// The timeline list view "一覧表示": the edited timeline read from top to bottom, one row per key
// frame in the frame where it starts, with a filter by symbol ID. It only reads the model. The
// caller sets colLayer, then colSymbol (which fills the grid), and shows it modally.
class frmTextView : public QDialog {
public:
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;
    // The rows by start frame, each frame's rows in display order. Only frames with rows are
    // held, so a key frame far out costs one entry.
    using FrameRowMap = std::map<std::int32_t, std::vector<clsTextViewData>>;

    explicit frmTextView(QWidget* parent = nullptr);
    ~frmTextView() override;

    // Builds the rows from the layers, once.
    void colLayer(const std::shared_ptr<LayerCollection>& layers);
    // Offers "全て表示" and every symbol's ID in ascending order, and lists every row.
    void colSymbol(const SymbolCollection& symbols);

    const FrameRowMap& FrameRows() const { return FrameRows_; }

    // The rows made for one layer's key frames, appended to (or, for labels, put first in) their
    // frames; `depth` is the layer's stacking depth.
    static void AddLayerRows(const clsLayer& layer, std::int32_t depth, FrameRowMap& rows);
    // The text of an element key frame: tween marks, position, scale and angle.
    static QString ElementText(const clsLayer& layer, std::int32_t index);

    // The filter chose another entry: the grid lists the rows of that ID, or all of them.
    void cboID_Click();

    PictureBox* picFgrdTextView;
    QScrollBar* vscFgrdTextView;
    QComboBox* cboID;
    QLabel* lblID;
    clsFlexGrid* m_fgrdTextView;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void Form_Resize();

    FrameRowMap FrameRows_;
    std::shared_ptr<LayerCollection> colLayer_;
};

namespace TextView {

// The list command: shows the view of the edited timeline modally, `blShowModal` set meanwhile.
void Run(QWidget* owner, const std::shared_ptr<frmTextView::LayerCollection>& layers,
         const frmTextView::SymbolCollection& symbols, prompt::ModalFlag& blShowModal);

} // namespace TextView
