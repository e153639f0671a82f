#pragma once

#include "core/vb/List.h"

#include <QDialog>

#include <cstdint>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class PictureBox;
class clsFrame;
class clsLayer;
class clsNumTextBox;
class clsSymbolData;

// The layer properties dialog: the layer's name, instance name, the symbol it shows and its mask
// depth. The dialog keeps its own copies; the caller fills it from the edited layer, shows it
// modally and applies what OK left (LayerProperty::Apply).
class frmLayerProperty : public QDialog {
public:
    using SymbolCollection = vb::List<std::shared_ptr<clsSymbolData>>;
    using LayerCollection = vb::List<std::shared_ptr<clsLayer>>;

    explicit frmLayerProperty(QWidget* parent = nullptr);
    ~frmLayerProperty() override;

    // Sets the frames, the hint and the symbol list up for the layer's kind: sounds for a sound
    // layer, every placeable symbol for an element layer, none for the built-in kinds.
    void SetLayerType(const clsLayer& layer, const SymbolCollection& symbols);
    // The layers of the edited timeline: a sprite or button that contains them is refused.
    void colCkLayer(std::shared_ptr<LayerCollection> layers) { colCkLayer_ = std::move(layers); }
    // The edited timeline's name as its caption shows it, which heads a refusal.
    void EditName(const QString& value) { EditName_ = value; }

    const QString& LayerName() const { return LayerName_; }
    void LayerName(const QString& value);
    const QString& InstanceName() const { return InstanceName_; }
    void InstanceName(const QString& value);
    // The number of layers in front that the layer masks; 0 no mask.
    std::int32_t ClippingDepth() const { return ClippingDepth_; }
    void ClippingDepth(std::int32_t value);
    // The list position (clsSymbolData::Index) of the symbol shown; setting selects its item.
    std::int32_t SymbolIndex() const { return SymbolIndex_; }
    void SymbolIndex(std::int32_t value);
    // Closed without OK.
    bool blCancel() const { return blCancel_; }
    void blCancel(bool value) { blCancel_ = value; }

    // An item's text: the ID in four digits, " |", the type column (7 bytes), " |", the name.
    static QString ItemText(const clsSymbolData& symbol);

    QLineEdit* txtLayerName;
    QLineEdit* txtInstanceName;
    QLabel* lblInstanceName;
    QComboBox* cboSymbolID;
    QLineEdit* txtClippingDepth;
    QPushButton* cmdOK;
    QPushButton* cmdCancel;
    PictureBox* picFraLayerName;
    PictureBox* picFraInstanceName;
    PictureBox* picFraSymbolID;
    PictureBox* picFraMask;
    clsFrame* fraLayerName;
    clsFrame* fraInstanceName;
    clsFrame* fraSymbolID;
    clsFrame* fraMask;
    clsNumTextBox* m_ntxtClippingDepth;

    void reject() override;

private:
    void okClicked();

    const SymbolCollection* symbols_ = nullptr;
    std::shared_ptr<LayerCollection> colCkLayer_;
    QString EditName_;
    QString LayerName_;
    QString InstanceName_;
    std::int32_t ClippingDepth_ = 0;
    std::int32_t SymbolIndex_ = 0;
    bool blCancel_ = false;
};

// What the main window gives the layer properties command: the edited layer, the library, the
// redraws, the undo step and the panel captions.
class LayerPropertyTarget {
public:
    virtual ~LayerPropertyTarget() = default;

    virtual std::shared_ptr<clsLayer> EditLayer() const = 0;
    virtual const frmLayerProperty::SymbolCollection& colSymbol() const = 0;
    virtual std::shared_ptr<frmLayerProperty::LayerCollection> ColEditLayer() const = 0;
    // The edited timeline's name as the caption above the layer table shows it.
    virtual QString EditName() const = 0;
    virtual void blShowModal(bool value) = 0;
    // SelectLayers(nSelLayer, 0, 1): end frame, table, timeline and key-frame panel again.
    virtual void ReselectEditLayer() = 0;
    // The edited layer's table row again.
    virtual void DispEditData() = 0;
    // The full canvas rebuild, and the fast one that patches the edited layer's placement.
    virtual void ShowEditSWFBitmap(std::int32_t frame) = 0;
    virtual void ShowEditSWFBitmap2() = 0;
    virtual void AddUndoRedoData(std::int32_t stage, const QString& tag) = 0;
    // The caption of the key-frame panel of a layer of this symbol type (label, sound, action,
    // else the element panel).
    virtual void FrameCaption(std::int32_t layerType, const QString& text) = 0;
};

namespace LayerProperty {

// Fills the dialog from the edited layer.
void Load(frmLayerProperty& dialog, const LayerPropertyTarget& target);
// Applies an accepted dialog to the edited layer with its canvas rebuild, reselection or row
// redraw, and one undo step when anything changed.
void Apply(const frmLayerProperty& dialog, LayerPropertyTarget& target);
// The command: loads the dialog, shows it modally over `owner` and applies it; an error shows
// the standard error box.
void Run(LayerPropertyTarget& target, QWidget* owner);

} // namespace LayerProperty
