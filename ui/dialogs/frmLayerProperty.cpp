/*
 * Implements the layer property dialog and the LayerProperty command around it. Load copies the
 * edited layer's names and mask depth into the dialog and lets SetLayerType caption the frames,
 * enable the mask and instance fields and list the symbols the layer may refer to. SymbolIndex
 * must come after SetLayerType, because it searches the list that call fills. OK validates the
 * mask depth, refuses a symbol whose timeline would close a loop with the edited one, and stores
 * the edited values; Apply then writes them to the layer and chooses how much of the view to
 * redraw. Run wraps these steps, marking the modal state during exec and reporting VbError.
 */
#include "ui/dialogs/frmLayerProperty.h"

#include "core/ShowingModal.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/TimelineLoop.h"
#include "model/symbols/clsPropertyButton.h"
#include "model/symbols/clsPropertySound.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/dialogs/frmJXVImport.h"
#include "ui/widgets/ComboUtil.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using SettingsDialogs::Twips;

// White marks a usable box and grey a disabled one, matching the other dialogs' line edits.
void boxColour(QWidget* box, bool white) {
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, white ? QColor(255, 255, 255) : QColor(224, 224, 224));
    box->setPalette(palette);
}

} // namespace

frmLayerProperty::frmLayerProperty(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("レイヤーのプロパティ"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // The form's 5400 × 4200 twips at 15 twips per pixel, which gives 360 × 280 pixels.
    setFixedSize(5400 / 15, 4200 / 15);

    const auto framedBox = [this](const QString& caption, QRect place, clsFrame*& frame) {
        return SettingsDialogs::FramedBox(this, this, caption, place, frame);
    };
    picFraLayerName =
        framedBox(QStringLiteral("レイヤー名"), Twips(120, 60, 5160, 615), fraLayerName);
    txtLayerName = new QLineEdit(picFraLayerName);
    txtLayerName->setGeometry(Twips(120, 240, 4920, 285));

    picFraInstanceName =
        framedBox(QStringLiteral("インスタンス名"), Twips(120, 735, 5160, 1095), fraInstanceName);
    txtInstanceName = new QLineEdit(picFraInstanceName);
    txtInstanceName->setGeometry(Twips(120, 240, 4920, 285));
    lblInstanceName = new QLabel(picFraInstanceName);
    lblInstanceName->setGeometry(Twips(120, 570, 4920, 450));

    picFraSymbolID =
        framedBox(QStringLiteral("参照シンボル"), Twips(120, 1890, 5160, 615), fraSymbolID);
    cboSymbolID = new QComboBox(picFraSymbolID);
    QFont listFont(QStringLiteral("ＭＳ ゴシック"));
    listFont.setPointSize(9);
    cboSymbolID->setFont(listFont);
    cboSymbolID->setGeometry(Twips(120, 240, 4920, 300));
    mdlMain::KeepDropDownOnScreen(cboSymbolID);

    picFraMask = framedBox(QStringLiteral("マスク"), Twips(120, 2565, 5160, 615), fraMask);
    auto* range = new QLabel(QStringLiteral("マスク範囲(前面)："), picFraMask);
    range->setGeometry(Twips(120, 270, 1680, 255));
    txtClippingDepth = new QLineEdit(picFraMask);
    txtClippingDepth->setAlignment(Qt::AlignRight);
    txtClippingDepth->setGeometry(Twips(1800, 240, 735, 285));
    auto* note = new QLabel(QStringLiteral("[ 0 ：マスク設定解除]"), picFraMask);
    note->setGeometry(Twips(2640, 270, 2400, 255));

    cmdOK = new QPushButton(QStringLiteral("&OK"), this);
    cmdOK->setGeometry(Twips(1560, 3360, 1215, 495));
    cmdCancel = new QPushButton(QStringLiteral("キャンセル(&C)"), this);
    // The cancel button's left edge is set at 3960 − 15 twips.
    cmdCancel->setGeometry(Twips(3960 - 15, 3360, 1215, 495));
    connect(cmdOK, &QPushButton::clicked, this, &frmLayerProperty::okClicked);
    connect(cmdCancel, &QPushButton::clicked, this, &frmLayerProperty::reject);
    clsNumTextBox::CausesValidation(cmdCancel, false);

    // The mask depth accepts 0 to 999; 0 removes the mask, as the note beside the box says.
    m_ntxtClippingDepth = new clsNumTextBox(this);
    m_ntxtClippingDepth->TextObject(txtClippingDepth);
    m_ntxtClippingDepth->mode(0);
    m_ntxtClippingDepth->Min(0);
    m_ntxtClippingDepth->Max(999);
    // Sets both the text and the box's default string, so the box starts from a valid 0.
    ClippingDepth(0);
    blCancel_ = false;
    FitTexts::Fit(this);
}

frmLayerProperty::~frmLayerProperty() = default;

void frmLayerProperty::LayerName(const QString& value) {
    LayerName_ = value;
    txtLayerName->setText(value);
}

void frmLayerProperty::InstanceName(const QString& value) {
    InstanceName_ = value;
    txtInstanceName->setText(value);
}

// The box's default string follows the value, as in the constructor.
void frmLayerProperty::ClippingDepth(std::int32_t value) {
    ClippingDepth_ = value;
    txtClippingDepth->setText(QString::number(value));
    m_ntxtClippingDepth->DefaultString(QString::number(value));
}

// Starts from no selection. The search stops at the first entry whose index exceeds value, so it
// takes the entries to be in ascending index order; without a match nothing stays selected.
void frmLayerProperty::SymbolIndex(std::int32_t value) {
    SymbolIndex_ = value;
    cboSymbolID->setCurrentIndex(-1);
    for (int i = 0; i < cboSymbolID->count(); ++i) {
        const std::int32_t data = cboSymbolID->itemData(i).toInt();
        if (data == value) {
            cboSymbolID->setCurrentIndex(i);
            break;
        }
        if (data > value)
            break;
    }
}

// The ID is zero-filled to four digits and the type column fitted to 7 code-page bytes, so ID 7
// begins "0007 |".
QString frmLayerProperty::ItemText(const clsSymbolData& symbol) {
    return QStringLiteral("%1").arg(symbol.ID(), 4, 10, QLatin1Char('0')) + QStringLiteral(" |") +
           frmJXVImport::TypeColumn(symbol.TypeTextEx() + symbol.OptionText(), 7) +
           QStringLiteral(" |") + symbol.Value();
}

void frmLayerProperty::SetLayerType(const clsLayer& layer, const SymbolCollection& symbols) {
    symbols_ = &symbols;
    // A layer without a symbol reads as type 0.
    const std::int32_t t = layer.SymbolData() ? layer.SymbolData()->eTypeEx() : 0;
    if (t == SymbolType::LayerFolder)
        fraLayerName->Caption(QStringLiteral("フォルダ名"));

    // Only these types enable the mask depth.
    const bool mask = t == SymbolType::Bitmap || t == SymbolType::Text ||
                      t == SymbolType::Vector || t == SymbolType::Sprite ||
                      t == SymbolType::Button || t == SymbolType::Koma;
    fraMask->Enabled(mask);
    fraMask->ControlsEnabled(this, mask);
    boxColour(txtClippingDepth, mask);

    // The instance name field and its naming hints are shown only for layers with an instance.
    const bool instance = layer.blInstance();
    fraInstanceName->Enabled(instance);
    fraInstanceName->ControlsEnabled(this, instance);
    boxColour(txtInstanceName, instance);
    lblInstanceName->setText(instance
                                 ? QStringLiteral("・半角英数字とアンダースコア( _ )のみを使用して下さい\n"
                                                  "・最初の文字は英字にして下さい")
                                 : QString());

    cboSymbolID->clear();
    const bool sound = t == SymbolType::Sound;
    const bool element = t == SymbolType::Bitmap || t == SymbolType::Text ||
                         t == SymbolType::Vector || t == SymbolType::Sprite ||
                         t == SymbolType::Movie || t == SymbolType::MovieEmpty ||
                         t == SymbolType::Button || t == SymbolType::Koma;
    if (sound || element) {
        for (const auto& symbol : symbols) {
            const std::int32_t u = symbol->eTypeEx();
            // A sound layer lists only sounds. The other listed layer types take any type from
            // Bitmap to Koma except Sound and FrameAction, so a layer can switch between those
            // kinds.
            const bool fits = sound ? u == SymbolType::Sound
                                    : u >= SymbolType::Bitmap && u <= SymbolType::Koma &&
                                          u != SymbolType::Sound && u != SymbolType::FrameAction;
            if (fits)
                cboSymbolID->addItem(ItemText(*symbol), symbol->Index());
        }
    } else {
        // Other layer types cannot change their symbol: the frame and its list are disabled and
        // greyed.
        fraSymbolID->Enabled(false);
        fraSymbolID->ControlsEnabled(this, false);
        boxColour(cboSymbolID, false);
    }
}

void frmLayerProperty::okClicked() {
    if (m_ntxtClippingDepth->m_Object_Validate())
        return;
    std::int32_t idx = SymbolIndex_;
    // With nothing selected, the index Load set stays as it is.
    if (cboSymbolID->currentIndex() >= 0) {
        idx = cboSymbolID->currentData().toInt();
        // The loop check runs only for an index that lies within the collection.
        if (symbols_ && idx >= 1 && idx <= symbols_->Count()) {
            const auto& s = symbols_->Item(idx);
            // The edited timeline counts as showing s: s must not contain it, nor be it.
            if (QString tree; TimelineLoop::Closes(*s, colCkLayer_, tree)) {
                TimelineLoop::ShowSettingRefusal(EditName_, tree);
                return;
            }
        }
    }
    SymbolIndex_ = idx;
    LayerName_ = txtLayerName->text();
    InstanceName_ = txtInstanceName->text();
    // The validation above has accepted the text, so it holds a whole number from 0 to 999.
    ClippingDepth_ = vb::CLng(txtClippingDepth->text());
    blCancel_ = false;
    accept();
}

void frmLayerProperty::reject() {
    blCancel_ = true;
    QDialog::reject();
}

namespace LayerProperty {

// A missing edited layer leaves the dialog at its defaults. SetLayerType must run before
// SymbolIndex, since it fills the list that SymbolIndex searches.
void Load(frmLayerProperty& dialog, const LayerPropertyTarget& target) {
    const auto layer = target.EditLayer();
    if (!layer)
        return;
    dialog.InstanceName(layer->InstanceName());
    dialog.LayerName(layer->LayerName());
    dialog.ClippingDepth(layer->ClippingDepth());
    dialog.SetLayerType(*layer, target.colSymbol());
    dialog.colCkLayer(target.ColEditLayer());
    dialog.EditName(target.EditName());
    dialog.SymbolIndex(layer->SymbolData() ? layer->SymbolData()->Index() : 0);
}

void Apply(const frmLayerProperty& dialog, LayerPropertyTarget& target) {
    const auto layer = target.EditLayer();
    if (!layer || dialog.blCancel())
        return;
    const auto old = layer->SymbolData();
    const std::int32_t oldIndex = old ? old->Index() : 0;
    // The symbol or the mask depth changed; the names are compared later.
    bool changed =
        dialog.ClippingDepth() != layer->ClippingDepth() || dialog.SymbolIndex() != oldIndex;
    bool kindChange = false;
    if (changed) {
        bool full = true;
        // For the same symbol, a depth changing between two nonzero values takes the lighter
        // redraw; turning the mask on or off, or a new symbol, redraws in full.
        if (dialog.SymbolIndex() == oldIndex) {
            if (layer->ClippingDepth() != 0 && dialog.ClippingDepth() != 0)
                full = false;
        } else {
            const auto& s = target.colSymbol().Item(dialog.SymbolIndex());
            // The kind changes when there was no symbol before, when the type differs, or for two
            // sounds whose formats differ.
            kindChange = !old || s->eType() != old->eType();
            if (!kindChange && s->eType() == SymbolType::Sound) {
                const auto* a = dynamic_cast<const clsPropertySound*>(s->PropertyData().get());
                const auto* b = dynamic_cast<const clsPropertySound*>(old->PropertyData().get());
                kindChange = a && b && a->eFormat() != b->eFormat();
            }
            layer->SymbolData(s);
        }
        layer->ClippingDepth(dialog.ClippingDepth());
        // After a kind change neither redraw runs here; ReselectEditLayer below handles the layer
        // instead.
        if (!kindChange) {
            if (full)
                target.ShowEditSWFBitmap(0);
            else
                target.ShowEditSWFBitmap2();
        }
    }
    if (kindChange) {
        layer->InstanceName(dialog.InstanceName());
        layer->LayerName(dialog.LayerName());
        target.ReselectEditLayer();
    } else {
        // Without a symbol or depth change, only differing names go on; equal names return without
        // an undo record.
        if (!changed)
            changed = dialog.InstanceName() != layer->InstanceName() ||
                      dialog.LayerName() != layer->LayerName();
        if (!changed)
            return;
        layer->InstanceName(dialog.InstanceName());
        layer->LayerName(dialog.LayerName());
        target.DispEditData();
        const auto symbol = layer->SymbolData();
        const std::int32_t type = symbol ? symbol->eType() : 0;
        // Folder layers keep their frame caption; other layers show their type text and layer
        // name.
        if (type != SymbolType::LayerFolder)
            target.FrameCaption(type, (symbol ? symbol->TypeTextEx() : QString()) +
                                          QStringLiteral(": ") + layer->LayerNameView());
    }
    // Reached only when something changed, so each applied edit leaves exactly one undo record.
    target.AddUndoRedoData(1, QString());
}

void Run(LayerPropertyTarget& target, QWidget* owner) {
    try {
        frmLayerProperty dialog(owner);
        Load(dialog, target);
        {
            // The inner scope ends the modal marking once exec returns, before Apply runs.
            const prompt::ShowingModal showing([&target](bool on) { target.blShowModal(on); });
            dialog.exec();
        }
        Apply(dialog, target);
    } catch (const vb::VbError& e) {
        // An error from Load, the dialog or Apply is reported under the command's name, and
        // nothing after it runs.
        prompt::ShowError(QStringLiteral("Sub mnuLayerProperty_Click()"), e);
    }
}

} // namespace LayerProperty
