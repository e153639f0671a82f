/*
 * Edits the vector-drawing properties of one symbol or several: the file, the morph target with
 * its check and preview movie, the four free-transformation corners and the SWF8 line options.
 * BindOne or BindSeveral fills the controls and sets `working_`, `path_` and `startCorners_`.
 * Browsing replaces `working_` with a new property holding the read drawing and sets `newFile_`.
 * The free-transformation editor works on `editorCopy_`, built once from that drawing.
 * PrepareApply turns the miter limit box into `miterLimit_` before ApplySymbolProperty runs for
 * each symbol and rebuilds its drawing through applyFreeTransformation.
 */
#include "ui/dialogs/frmPropertyVector.h"

#include "core/CommonDialog.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "generate/mdlSWFAuthoring.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVector.h"
#include "import/vector/clsVectorData.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "ui/dialogs/PreviewCapture.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/dialogs/frmFreeTransformation.h"
#include "ui/dialogs/frmJXVImport.h"
#include "ui/widgets/ComboUtil.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Null when the symbol's property data is not a `clsPropertyVector`, because of the dynamic cast.
std::shared_ptr<clsPropertyVector> vectorOf(const clsSymbolData& symbol) {
    return std::dynamic_pointer_cast<clsPropertyVector>(symbol.PropertyData());
}

std::array<POINT, 4> cornersOf(const clsPropertyVector& p) {
    return {p.FreeTransPoint(0), p.FreeTransPoint(1), p.FreeTransPoint(2), p.FreeTransPoint(3)};
}

// Corners count as unset only when corner 0 and corner 2 both lie at the origin; a set with just
// one of them at zero still counts as set.
bool cornersSet(const std::array<POINT, 4>& c) {
    return !(c[0] == POINT{} && c[2] == POINT{});
}

// The drawing through the corners, or a copy of it: no two symbols share one drawing.
std::shared_ptr<clsVectorData> mapped(const clsVectorData& shape, std::int32_t w, std::int32_t h,
                                      const std::array<POINT, 4>& c) {
    // The corners are in units 20 times the pixel size, so the box is scaled to match: a 100×50
    // drawing maps from 2000×1000.
    return shape.GetFreeTransVector(w * 20, h * 20, c[0], c[1], c[2], c[3]);
}

std::shared_ptr<clsVectorData> copyOf(const std::shared_ptr<clsVectorData>& shape, std::int32_t w,
                                      std::int32_t h) {
    // A null drawing or a non-positive size returns the same pointer, so in those cases nothing is
    // copied.
    if (!shape || w <= 0 || h <= 0)
        return shape;
    // Maps through the box's own corners, for example (0,0), (2000,0), (2000,1000), (0,1000) for
    // 100×50. The result is a new drawing object with the same shape.
    return mapped(*shape, w, h,
                  {POINT{0, 0}, POINT{w * 20, 0}, POINT{w * 20, h * 20}, POINT{0, h * 20}});
}

// A miter limit as the box shows it: "#0.00", then as a Single, so that trailing zeros go.
QString limitText(double value) {
    return vb::CStr(float(QString::number(value, 'f', 2).toDouble()));
}

struct Drawing {
    std::shared_ptr<clsVectorData> shape;
    std::int32_t width = 0;
    std::int32_t height = 0;
};

// Reads a drawing (stored path); none when the reader fails or raises an error.
std::optional<Drawing> readDrawing(const QString& path) {
    // The stored path is turned into a native one before loading; the size comes from the loader,
    // not from the symbol.
    clsVector loader;
    if (!ReadSucceeds([&] { return loader.LoadFromFile(StoredPath::ToNative(path)); }))
        return std::nullopt;
    return Drawing{loader.inVector(), loader.Width(), loader.height()};
}

} // namespace

// Turns a `CheckMorph` result from 0 to 9 into its message, and anything else into an empty
// string. Result 0 is the success text that cmdMorphPreview_Click compares against the label.
// Codes 4 and 6 share one message.
QString frmPropertyVector::MorphCheckText(std::int32_t result) {
    static const std::array<const char*, 10> texts{"モーフィング可能",
                                                   "Error：塗りの数が違います",
                                                   "Error：線の数が違います",
                                                   "Error：アンカーの数が違います",
                                                   "Error：塗りの種類が違います",
                                                   "Error：アンカーの種類が違います",
                                                   "Error：塗りの種類が違います",
                                                   "Error：線の種類が違います",
                                                   "Error：線の塗りの種類が違います",
                                                   "Error：パスの数が違います"};
    return result >= 0 && result < 10 ? QString::fromUtf8(texts.at(std::size_t(result)))
                                      : QString();
}

frmPropertyVector::frmPropertyVector(QWidget* parent)
    : SymbolPropertyDialog(QStringLiteral("ベクタ画像のプロパティ"), parent) {
    // The dialog has a fixed size, with no maximize or context-help button.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(460, 496);

    CreateFileLabel(452, lblFileName, cmdBrowse);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmPropertyVector::cmdBrowse_Click);

    chkMorph = CheckBox(QStringLiteral("モーフィングする"), this, QRect(12, 36, 200, 20));
    clsFrame* frame = nullptr;
    picFraMorphID =
        SettingsDialogs::FramedBox(this, this, QString(), QRect(8, 58, 444, 100), frame);
    auto* target = new QLabel(QStringLiteral("モーフィング対象ID："), picFraMorphID);
    target->setGeometry(8, 14, 130, 18);
    cboMorphID = new QComboBox(picFraMorphID);
    cboMorphID->setGeometry(140, 12, 296, 22);
    mdlMain::KeepDropDownOnScreen(cboMorphID);
    cmdMorphCheck = new QPushButton(QStringLiteral("正当性チェック"), picFraMorphID);
    cmdMorphCheck->setGeometry(8, 40, 110, 26);
    // Both buttons start disabled. Choosing a target enables the check when a file is set, and a
    // successful check on a single symbol enables the preview.
    cmdMorphCheck->setEnabled(false);
    lblMorphCheck = new QLabel(picFraMorphID);
    lblMorphCheck->setGeometry(124, 44, 206, 18);
    cmdMorphPreview = new QPushButton(QStringLiteral("プレビュー"), picFraMorphID);
    cmdMorphPreview->setGeometry(336, 40, 100, 26);
    cmdMorphPreview->setEnabled(false);
    chkDivide =
        CheckBox(QStringLiteral("線と塗りを正しく表示する"), picFraMorphID, QRect(8, 74, 200, 18));
    auto* note =
        new QLabel(QStringLiteral("（swfファイルのサイズが大きくなります）"), picFraMorphID);
    note->setObjectName(QStringLiteral("Label1"));
    note->setGeometry(208, 74, 230, 18);
    // The morph frame is hidden until `chkMorph` is checked.
    picFraMorphID->setVisible(false);
    connect(chkMorph, &QCheckBox::stateChanged, this,
            [this](int state) { picFraMorphID->setVisible(state == Qt::Checked); });
    connect(cboMorphID, &QComboBox::currentIndexChanged, this,
            &frmPropertyVector::cboMorphID_Click);
    connect(cmdMorphCheck, &QPushButton::clicked, this, &frmPropertyVector::cmdMorphCheck_Click);
    connect(cmdMorphPreview, &QPushButton::clicked, this,
            &frmPropertyVector::cmdMorphPreview_Click);

    picFraFreeTrans = SettingsDialogs::FramedBox(this, this, QStringLiteral("自由変形"),
                                                 QRect(8, 164, 444, 52), frame);
    chkFreeTrans = CheckBox(QStringLiteral("自由変形する"), picFraFreeTrans, QRect(8, 24, 200, 18));
    cmdFreeTrans = new QPushButton(QStringLiteral("編集"), picFraFreeTrans);
    cmdFreeTrans->setGeometry(340, 18, 96, 26);
    connect(cmdFreeTrans, &QPushButton::clicked, this, &frmPropertyVector::cmdFreeTrans_Click);

    chkLineOption =
        CheckBox(QStringLiteral("線の属性を変更する(SWF8以降)"), this, QRect(12, 222, 300, 20));
    picFraLineOption =
        SettingsDialogs::FramedBox(this, this, QString(), QRect(8, 244, 444, 96), frame);
    chkNoLineScale = CheckBox(QStringLiteral("拡大/縮小時に線幅を変更しない"), picFraLineOption,
                              QRect(8, 12, 320, 18));
    chkPixelHinting = CheckBox(QStringLiteral("アンカー位置をピクセル位置にフィットさせる"),
                               picFraLineOption, QRect(8, 36, 340, 18));
    // Builds a caption and combo pair on the row at y 64. Index -1 leaves the combo unselected,
    // and ApplySymbolProperty writes nothing for an unselected combo.
    const auto list = [this](const QString& label, int left, QStringList items) {
        auto* caption = new QLabel(label, picFraLineOption);
        caption->setGeometry(left, 64, 40, 18);
        auto* combo = new QComboBox(picFraLineOption);
        combo->setGeometry(left + 40, 62, 92, 22);
        combo->addItems(items);
        combo->setCurrentIndex(-1);
        return combo;
    };
    cboCap = list(QStringLiteral("線端："), 8,
                  {QStringLiteral("丸型"), QStringLiteral("なし"), QStringLiteral("直線型")});
    cboJoin = list(QStringLiteral("結合："), 148,
                   {QStringLiteral("丸型"), QStringLiteral("ベベル"), QStringLiteral("マイター")});
    auto* limit = new QLabel(QStringLiteral("制限値："), picFraLineOption);
    limit->setGeometry(292, 64, 56, 18);
    txtMiterLimit = new QLineEdit(picFraLineOption);
    txtMiterLimit->setGeometry(350, 62, 86, 20);
    txtMiterLimit->setEnabled(false);
    m_ntxtMiterLimit = NumberBox(txtMiterLimit, 2, 1.0, 100.0);
    // Reformats parseable text through limitText when the box validates, so "3.00" shows as "3".
    // Text that does not parse is left as it is.
    connect(m_ntxtMiterLimit, &clsNumTextBox::Validate, this, [this](bool&) {
        if (const auto value = vb::ParseNumber(txtMiterLimit->text()))
            txtMiterLimit->setText(limitText(*value));
    });
    // The miter join enables the limit; another join does not disable it again.
    connect(cboJoin, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index == 2)
            txtMiterLimit->setEnabled(true);
    });
    picFraLineOption->setVisible(false);
    connect(chkLineOption, &QCheckBox::stateChanged, this,
            [this](int state) { picFraLineOption->setVisible(state == Qt::Checked); });

    CreateExportGroup(this, QRect(8, 348, 300, 96),
                      QStringLiteral("空欄時は「ファイル名」が識別子になります"));
    CreateIDBox(this, QRect(324, 354, 30, 18), QRect(358, 352, 70, 20));
    CreateButtons(QRect(272, 456, 86, 30), QRect(366, 456, 86, 30));
    FitTexts::Fit(this);
}

frmPropertyVector::~frmPropertyVector() = default;

// Rounds half to even: 12.5 gives 12 and 13.5 gives 14.
void frmPropertyVector::MorphFPS(float value) {
    MorphFPS_ = std::int32_t(vb::RoundHalfEven(double(value)));
}

// Lists only symbols whose `eType` is 6, leaving out the dialog's own `Index_`. Each row's item
// data is the symbol's 1-based position, which the check, the preview and ApplySymbolProperty pass
// to `colSymbol_.Item`. An ID of 7 shows as "0007"; longer IDs are not cut. This must run before
// binding, because binding selects rows by that data.
void frmPropertyVector::colSymbol(const SymbolCollection& symbols) {
    colSymbol_ = symbols;
    for (std::int32_t p = 1; p <= symbols.Count(); ++p) {
        const clsSymbolData& symbol = *symbols.Item(p);
        if (symbol.eType() != 6 || p == Index_)
            continue;
        cboMorphID->addItem(QString::number(symbol.ID()).rightJustified(4, u'0') +
                                QStringLiteral(" |") +
                                frmJXVImport::TypeColumn(symbol.TypeText(), 5) +
                                QStringLiteral(" |") + symbol.Value(),
                            p);
    }
    // Adding the first item makes it current in a QComboBox, so this puts the list back to no
    // selection.
    cboMorphID->setCurrentIndex(-1);
}

void frmPropertyVector::showPath(const QString& path) {
    // `path_` is the file shown. ApplySymbolProperty compares it with each symbol's file, and an
    // empty `path_` means the file is left as it is.
    path_ = path;
    ShowFilePath(lblFileName, path);
}

void frmPropertyVector::showMiterLimit(std::int32_t miterLimit) {
    // The limit is stored times 256: 768 shows as "3". The shown text also becomes the box's
    // restore text.
    txtMiterLimit->setText(limitText(double(miterLimit) / 256));
    m_ntxtMiterLimit->DefaultString(txtMiterLimit->text());
}

// A new target invalidates the previous check. The label is cleared, and the preview stays off
// until a new check succeeds.
void frmPropertyVector::cboMorphID_Click() {
    cmdMorphCheck->setEnabled(!path_.isEmpty());
    lblMorphCheck->clear();
    cmdMorphPreview->setEnabled(false);
}

void frmPropertyVector::BindOne(clsSymbolData& symbol) {
    showPath(symbol.FilePathName());
    // `working_` shares the bound symbol's own property object, and `newFile_` stays false, so
    // later steps reread the drawing from the file.
    working_ = vectorOf(symbol);
    const clsPropertyVector& p = *working_;
    if (p.MorphIndex() != 0) {
        // A non-zero `MorphIndex` is a collection position, matched against the rows' item data.
        mdlMain::SelectComboItemData(cboMorphID, p.MorphIndex());
        chkMorph->setCheckState(Qt::Checked);
    } else {
        chkMorph->setCheckState(Qt::Unchecked);
    }
    const auto show = [](QCheckBox* box, bool value) {
        box->setCheckState(value ? Qt::Checked : Qt::Unchecked);
    };
    show(chkFreeTrans, p.blFreeTrans());
    show(chkDivide, p.blDivide());
    show(chkLineOption, p.blLineOption());
    show(chkNoLineScale, p.blNoLineScale());
    show(chkPixelHinting, p.blPixelHinting());
    cboCap->setCurrentIndex(p.CapStyle());
    cboJoin->setCurrentIndex(p.JoinStyle());
    showMiterLimit(p.MiterLimit());
    startCorners_ = cornersOf(p);
}

// Item 1 is the reference each symbol is compared with. The check boxes get a count of the symbols
// with each flag set, together with the total `n`.
void frmPropertyVector::BindSeveral(const SymbolCollection& symbols) {
    const clsSymbolData& firstSymbol = *symbols.Item(1);
    const clsPropertyVector& first = *vectorOf(firstSymbol);
    bool samePath = true, sameMorph = true, sameCorners = true, sameCap = true, sameJoin = true,
         sameLimit = true;
    std::int32_t morph = 0, divide = 0, freeTrans = 0, lineOption = 0, noLineScale = 0,
                 pixelHinting = 0;
    for (const auto& symbol : symbols) {
        const clsPropertyVector& p = *vectorOf(*symbol);
        samePath = samePath && symbol->FilePathName() == firstSymbol.FilePathName();
        sameMorph = sameMorph && p.MorphIndex() == first.MorphIndex();
        sameCorners = sameCorners && cornersOf(p) == cornersOf(first);
        sameCap = sameCap && p.CapStyle() == first.CapStyle();
        sameJoin = sameJoin && p.JoinStyle() == first.JoinStyle();
        sameLimit = sameLimit && p.MiterLimit() == first.MiterLimit();
        // The morph count uses whether a target object is set, while `sameMorph` compares the
        // stored index.
        morph += p.MorphSymbol() ? 1 : 0;
        divide += p.blDivide() ? 1 : 0;
        freeTrans += p.blFreeTrans() ? 1 : 0;
        lineOption += p.blLineOption() ? 1 : 0;
        noLineScale += p.blNoLineScale() ? 1 : 0;
        pixelHinting += p.blPixelHinting() ? 1 : 0;
    }
    const std::int32_t n = symbols.Count();
    showPath(samePath ? firstSymbol.FilePathName() : QString());
    SetCheckValue(chkMorph, morph, n);
    // When every symbol has the same positive index, that row is selected and the box forced to
    // checked, whatever the count gave.
    if (sameMorph && first.MorphIndex() > 0) {
        mdlMain::SelectComboItemData(cboMorphID, first.MorphIndex());
        chkMorph->setCheckState(Qt::Checked);
    }
    SetCheckValue(chkDivide, divide, n);
    SetCheckValue(chkFreeTrans, freeTrans, n);
    SetCheckValue(chkLineOption, lineOption, n);
    SetCheckValue(chkNoLineScale, noLineScale, n);
    SetCheckValue(chkPixelHinting, pixelHinting, n);
    // The editing state is seeded only when all symbols use one file. Corners are seeded only when
    // they are all equal, so otherwise the editor starts from the file's own corners. With
    // differing files the edit button is disabled until a new file is browsed.
    if (samePath) {
        working_ = vectorOf(firstSymbol);
        if (sameCorners)
            startCorners_ = cornersOf(first);
    } else {
        cmdFreeTrans->setEnabled(false);
    }
    // Differing values leave the combo unselected or the box empty; ApplySymbolProperty writes
    // neither.
    cboCap->setCurrentIndex(sameCap ? first.CapStyle() : -1);
    cboJoin->setCurrentIndex(sameJoin ? first.JoinStyle() : -1);
    if (sameLimit)
        showMiterLimit(first.MiterLimit());
    else
        txtMiterLimit->clear();
}

void frmPropertyVector::cmdBrowse_Click() {
    CommonDialog dialog;
    if (!path_.isEmpty())
        dialog.FileName = path_;
    const QString chosen = mdlMain::ShowFileDialog(
        dialog,
        QStringLiteral("ベクタ画像ファイル (*.swf;*.tkw;*.svg;*.svgz)|*.swf;*.tkw;*.svg;*.svgz"),
        true, 0, 0);
    if (chosen.isEmpty())
        return;
    std::optional<Drawing> drawing;
    // The dialog is disabled while the file is read, then enabled again whether or not the read
    // succeeds.
    setEnabled(false);
    {
        OffScreen away(*this);
        drawing = readDrawing(chosen);
    }
    setEnabled(true);
    if (!drawing) {
        FileReadError();
        return;
    }
    // The new property belongs to no symbol. `newFile_` makes later steps take the drawing from it
    // instead of rereading `path_`.
    working_ = std::make_shared<clsPropertyVector>();
    working_->Width(drawing->width);
    working_->height(drawing->height);
    working_->inVector(drawing->shape);
    newFile_ = true;
    startCorners_ = cornersOf(*working_);
    // The earlier editor copy, edited corners and morph check all belonged to the old drawing, so
    // they are dropped. Free transformation is unchecked, and editing is enabled even if
    // BindSeveral turned it off.
    editorCopy_.reset();
    cornersEdited_ = false;
    cboMorphID->setCurrentIndex(-1);
    lblMorphCheck->clear();
    cmdMorphCheck->setEnabled(false);
    cmdMorphPreview->setEnabled(false);
    chkFreeTrans->setCheckState(Qt::Unchecked);
    showPath(chosen);
    cmdFreeTrans->setEnabled(true);
}

void frmPropertyVector::cmdMorphCheck_Click() {
    cmdMorphPreview->setEnabled(false);
    // The row's data is a 1-based position, checked against the collection before use.
    const std::int32_t p = cboMorphID->currentData().toInt();
    if (!working_ || p < 1 || p > colSymbol_.Count())
        return;
    try {
        const auto target = vectorOf(*colSymbol_.Item(p));
        if (!target)
            return;
        const std::int32_t result = working_->CheckMorph(*target);
        lblMorphCheck->setText(MorphCheckText(result));
        // A preview is offered only for a single symbol.
        if (result == 0 && !Several())
            cmdMorphPreview->setEnabled(true);
    } catch (const vb::VbError& error) {
        prompt::ShowError(QStringLiteral("Sub cmdMorphCheck_Click()"), error);
    }
}

void frmPropertyVector::cmdMorphPreview_Click() {
    // Needs the label to show the exact success text, so any change of target, which clears the
    // label, blocks the preview.
    if (lblMorphCheck->text() != MorphCheckText(0) || !SymbolData() || !working_)
        return;
    try {
        const clsSymbolData& symbol = *SymbolData();
        // The preview edits the object that `Copy()` returns and builds its movie from that.
        const auto copy = symbol.Copy();
        const auto p = vectorOf(*copy);
        const bool freeTrans = chkFreeTrans->checkState() == Qt::Checked;
        // The drawing is rebuilt only when the switch, the edited corners or the file differ from
        // the bound symbol. It is taken from the editor copy first, then from a browsed file, else
        // read again from `path_`.
        if (freeTrans != working_->blFreeTrans() || cornersEdited_ ||
            path_ != symbol.FilePathName()) {
            std::optional<Drawing> drawing;
            if (editorCopy_)
                drawing =
                    Drawing{editorCopy_->inVector(), editorCopy_->Width(), editorCopy_->height()};
            else if (newFile_)
                drawing = Drawing{working_->inVector(), working_->Width(), working_->height()};
            else
                drawing = readDrawing(path_);
            if (drawing && drawing->shape) {
                const clsPropertyVector& source = editorCopy_ ? *editorCopy_ : *working_;
                const auto corners = cornersOf(source);
                // The corners are applied only when free transformation is checked and the corners
                // are set; otherwise the plain drawing is used.
                p->inVector(freeTrans && cornersSet(corners)
                                ? mapped(*drawing->shape, source.Width(), source.height(), corners)
                                : drawing->shape);
            }
        }
        p->blDivide(chkDivide->checkState() == Qt::Checked);
        p->MorphSymbol(colSymbol_.Item(cboMorphID->currentData().toInt()));

        // Keyframe 1 tweens up to the frame before the last, and a second keyframe sits on the
        // last frame. With 30 frames, the tween ends on 29 and the keyframe is 30.
        const std::int32_t frames = mdlMain::GetMorphFrames();
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(copy);
        layer->Add(1, nullptr);
        layer->Object(1)->blTween(true);
        layer->Object(1)->endFrame(frames - 1);
        layer->Add(frames, nullptr);
        auto layers = std::make_shared<LayerCollection>();
        layers->Add(layer);
        SymbolCollection symbols;
        symbols.Add(copy);
        const QString folder = target_ ? target_->PreviewFolder() : QString();
        const QString path = SymbolPreviewFile(folder);
        // The movie is 20 times the drawing's pixel size. Without a target it is white and is
        // never shown.
        const bool written = PreviewCapture::Write(path, [&] {
            mdlSWFAuthoring::MakeSWF(working_->Width() * 20, working_->height() * 20,
                                     float(MorphFPS_), symbols, layers, nullptr, path, nullptr,
                                     false, target_ ? target_->CanvasBackgroundColor() : 0xFFFFFF,
                                     nullptr, WholeFile::Sync::No);
        });
        if (target_ && written)
            target_->PreView(this, path, {working_->Width(), working_->height()});
    } catch (const vb::VbError& error) {
        prompt::ShowError(QStringLiteral("Sub cmdMorphPreview_Click()"), error);
    }
}

void frmPropertyVector::cmdFreeTrans_Click() {
    // The editor copy is built once and reused on later openings, so corners edited earlier stay
    // until a new file is browsed. New copies start from `startCorners_` when it is set.
    if (!editorCopy_) {
        std::optional<Drawing> drawing;
        if (newFile_) {
            drawing = Drawing{working_->inVector(), working_->Width(), working_->height()};
        } else {
            OffScreen away(*this);
            drawing = readDrawing(path_);
        }
        if (!drawing)
            return;
        editorCopy_ = std::make_unique<clsPropertyVector>();
        editorCopy_->Width(drawing->width);
        editorCopy_->height(drawing->height);
        editorCopy_->inVector(drawing->shape);
        if (startCorners_)
            for (std::int32_t i = 0; i < 4; ++i)
                editorCopy_->FreeTransPoint(i, startCorners_->at(std::size_t(i)));
    }
    // Each opening copies the current line options into the editor copy, so the editor draws with
    // them. An unselected combo or a limit that does not parse keeps the copy's earlier value.
    const bool lineOption = chkLineOption->checkState() == Qt::Checked;
    editorCopy_->blLineOption(lineOption);
    if (lineOption) {
        editorCopy_->blNoLineScale(chkNoLineScale->checkState() == Qt::Checked);
        editorCopy_->blPixelHinting(chkPixelHinting->checkState() == Qt::Checked);
        if (cboCap->currentIndex() >= 0)
            editorCopy_->CapStyle(cboCap->currentIndex());
        if (cboJoin->currentIndex() >= 0)
            editorCopy_->JoinStyle(cboJoin->currentIndex());
        if (const auto value = vb::ParseNumber(txtMiterLimit->text()))
            editorCopy_->MiterLimit(std::int32_t(vb::RoundHalfEven(*value * 256)));
    }
    frmFreeTransformation editor(this);
    editor.inPropertyVector(*editorCopy_);
    editor.exec();
    // Once an edit is accepted, `cornersEdited_` stays true even if a later edit is cancelled.
    if (!editor.blCancel())
        cornersEdited_ = true;
}

bool frmPropertyVector::PrepareApply() {
    const auto value = vb::ParseNumber(txtMiterLimit->text());
    // Computed once for all symbols. 3.25 gives 832. Text that does not parse gives 0, but an
    // empty box is never written.
    miterLimit_ = value ? std::int32_t(vb::RoundHalfEven(*value * 256)) : 0;
    return true;
}

void frmPropertyVector::applyFreeTransformation(clsSymbolData& symbol, bool fileChanged) {
    clsPropertyVector& p = *vectorOf(symbol);
    const Qt::CheckState state = chkFreeTrans->checkState();
    // With several symbols, the drawing is rebuilt unless the switch is mixed and no corners were
    // edited. With one symbol, it is rebuilt when the switch differs from the symbol, the corners
    // were edited or the file changed.
    const bool needed =
        Several() ? state != Qt::PartiallyChecked || cornersEdited_
                  : (state == Qt::Checked) != p.blFreeTrans() || cornersEdited_ || fileChanged;
    if (!needed)
        return;
    std::optional<Drawing> drawing;
    if (editorCopy_)
        drawing = Drawing{editorCopy_->inVector(), editorCopy_->Width(), editorCopy_->height()};
    else if (newFile_)
        drawing = Drawing{working_->inVector(), working_->Width(), working_->height()};
    else
        drawing = readDrawing(symbol.FilePathName());
    // A drawing that cannot be read leaves the symbol's file, drawing, size and switch.
    if (!drawing)
        return;
    if (fileChanged)
        symbol.FilePathName(path_);
    p.Width(drawing->width);
    p.height(drawing->height);
    // A mixed switch keeps each symbol's own setting.
    if (state != Qt::PartiallyChecked)
        p.blFreeTrans(state == Qt::Checked);
    // `cornersEdited_` is only set after the editor ran on `editorCopy_`, and browsing clears
    // both, so the copy exists here.
    if (cornersEdited_)
        for (std::int32_t i = 0; i < 4; ++i)
            p.FreeTransPoint(i, editorCopy_->FreeTransPoint(i));
    const auto corners = cornersOf(p);
    // The drawing is mapped through the corners when the switch is on and the corners are set;
    // otherwise it is copied through the identity box.
    p.inVector(p.blFreeTrans() && cornersSet(corners) && drawing->shape
                   ? mapped(*drawing->shape, p.Width(), p.height(), corners)
                   : copyOf(drawing->shape, p.Width(), p.height()));
}

void frmPropertyVector::ApplySymbolProperty(clsSymbolData& symbol) {
    clsPropertyVector& p = *vectorOf(symbol);
    // An empty `path_`, as left by differing files, never counts as a change.
    const bool fileChanged = !path_.isEmpty() && path_ != symbol.FilePathName();
    const Qt::CheckState morph = chkMorph->checkState();
    const std::int32_t chosen =
        cboMorphID->currentIndex() >= 0 ? cboMorphID->currentData().toInt() : 0;
    // A checked box with a target sets that target. It sets none when the target is the symbol
    // itself, which can happen with several symbols because the list leaves out only the dialog's
    // own index. An unchecked box clears the target. A checked box with nothing chosen clears it
    // only for a single symbol, and a mixed box leaves it.
    if (morph == Qt::Checked && chosen > 0)
        p.MorphSymbol(chosen == symbol.Index() ? nullptr : colSymbol_.Item(chosen));
    else if (morph == Qt::Unchecked || (morph == Qt::Checked && !Several()))
        p.MorphSymbol(nullptr);
    applyFreeTransformation(symbol, fileChanged);
    // A mixed check box writes nothing, so each symbol keeps its own flag.
    const auto flag = [](QCheckBox* box, auto set) {
        if (box->checkState() != Qt::PartiallyChecked)
            set(box->checkState() == Qt::Checked);
    };
    flag(chkDivide, [&](bool v) { p.blDivide(v); });
    flag(chkLineOption, [&](bool v) { p.blLineOption(v); });
    flag(chkNoLineScale, [&](bool v) { p.blNoLineScale(v); });
    flag(chkPixelHinting, [&](bool v) { p.blPixelHinting(v); });
    if (cboCap->currentIndex() >= 0)
        p.CapStyle(cboCap->currentIndex());
    // The limit is written only together with a selected join and a non-empty box, using the value
    // PrepareApply parsed.
    if (cboJoin->currentIndex() >= 0) {
        p.JoinStyle(cboJoin->currentIndex());
        if (!txtMiterLimit->text().isEmpty())
            p.MiterLimit(miterLimit_);
    }
}
