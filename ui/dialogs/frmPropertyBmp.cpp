/*
 * Builds the bitmap properties dialog at fixed pixel positions and keeps its controls in step. The
 * red, green and blue bars drive their number boxes and the colour swatch, and an edited box
 * pushes its number back into its bar through Validate. BindOne and BindSeveral fill the controls
 * with ready_ off, so preview drawing waits until they finish. loadPreview reads the image file
 * and fits the view scroll bars; drawPreview paints the image at the scrolled offset. working_
 * holds the edge treatment being edited, and ApplySymbolProperty writes back only the fields for
 * which the controls hold a definite value.
 */
#include "ui/dialogs/frmPropertyBmp.h"

#include "core/CommonDialog.h"
#include "core/StoredPath.h"
#include "core/mdlMain.h"
#include "import/image/clsDib.h"
#include "import/image/mdlImageFile.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PainterDibDevice.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/frmColorEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <array>
#include <cstdlib>

namespace {

// Every symbol bound to this dialog must hold a clsPropertyBmp; otherwise dynamic_cast on a
// reference throws std::bad_cast.
clsPropertyBmp& bitmap(clsSymbolData& symbol) {
    return dynamic_cast<clsPropertyBmp&>(*symbol.PropertyData());
}

constexpr std::uint32_t Grey = 0xC0C0C0;

// Packs the colour with red in the low byte, so rgb(255, 128, 0) is 0x0080FF. pickColour and
// picBackColor_Click read the same layout back by masking and shifting.
std::uint32_t rgb(int red, int green, int blue) {
    return std::uint32_t(red) | std::uint32_t(green) << 8 | std::uint32_t(blue) << 16;
}

// hscView is made with a maximum of 0 and gets its real range only once loadPreview knows the
// image size.
QScrollBar* bar(QWidget* container, QRect place, int max, int page) {
    auto* scroll = new QScrollBar(Qt::Horizontal, container);
    scroll->setGeometry(place);
    scroll->setRange(0, max);
    scroll->setPageStep(page);
    return scroll;
}

} // namespace

frmPropertyBmp::frmPropertyBmp(QWidget* parent)
    : SymbolPropertyDialog(QStringLiteral("画像のプロパティ"), parent),
      working_(std::make_unique<clsPropertyBmp>()) {
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(524, 484);

    CreateFileLabel(516, lblFileName, cmdBrowse);
    connect(cmdBrowse, &QPushButton::clicked, this, &frmPropertyBmp::cmdBrowse_Click);

    picSymbol = new PictureBox(this);
    picSymbol->ScaleMode(PictureBox::ScaleModes::Pixels);
    picSymbol->BackColor(Grey);
    picSymbol->setGeometry(8, 36, 300, 240);
    vscView = new QScrollBar(Qt::Vertical, this);
    vscView->setGeometry(308, 36, 16, 240);
    vscView->setPageStep(16);
    hscView = bar(this, QRect(8, 276, 300, 16), 0, 16);
    // The view bars stay disabled until loadPreview finds the image larger than the preview box.
    // Each move redraws the preview at the new offset.
    for (QScrollBar* view : {hscView, vscView}) {
        view->setEnabled(false);
        connect(view, &QScrollBar::valueChanged, this, &frmPropertyBmp::drawPreview);
    }
    // Pressing or dragging with button 1 on the preview picks the colour under the pointer, but
    // pickColour acts only while the transparency frame is shown.
    connect(picSymbol, &PictureBox::MouseDown, this,
            [this](int button, int, float x, float y) { pickColour(button, x, y); });
    connect(picSymbol, &PictureBox::MouseMove, this,
            [this](int button, int, float x, float y) { pickColour(button, x, y); });

    chkToumei = CheckBox(QStringLiteral("透過色を指定"), this, QRect(336, 36, 176, 20));
    connect(chkToumei, &QCheckBox::stateChanged, this, &frmPropertyBmp::chkToumei_Changed);

    clsFrame* frame = nullptr;
    picFraToumei = SettingsDialogs::FramedBox(this, this, QStringLiteral("透過色"),
                                              QRect(336, 58, 180, 122), frame);
    // Each colour row is a label, a bar from 0 to 255 that starts at 255, and a number box limited
    // to 0..255.
    const auto colourRow = [this](const QString& caption, const char* colour, int top,
                                  QScrollBar*& scroll, QLineEdit*& box) {
        auto* label = new QLabel(caption, picFraToumei);
        label->setGeometry(8, top, 30, 18);
        label->setStyleSheet(QStringLiteral("color: %1; font-weight: bold;").arg(colour));
        scroll = bar(picFraToumei, QRect(40, top + 1, 82, 16), 255, 16);
        scroll->setValue(255);
        box = new QLineEdit(picFraToumei);
        box->setGeometry(126, top - 1, 46, 20);
        NumberBox(box, 0, 0, 255);
    };
    colourRow(QStringLiteral("赤："), "red", 20, hscR, txtR);
    colourRow(QStringLiteral("緑："), "green", 44, hscG, txtG);
    colourRow(QStringLiteral("青："), "blue", 68, hscB, txtB);
    picBackColor = new PictureBox(picFraToumei);
    picBackColor->setGeometry(40, 94, 132, 20);
    picBackColor->BorderStyle(1);
    picBackColor->setCursor(Qt::PointingHandCursor);
    connect(picBackColor, &PictureBox::Click, this, &frmPropertyBmp::picBackColor_Click);
    // The pairs tie each bar to its box. A bar change writes its own box and recomputes the swatch
    // from all three bars.
    const std::array<std::pair<QScrollBar*, QLineEdit*>, 3> colours{
        {{hscR, txtR}, {hscG, txtG}, {hscB, txtB}}};
    for (const auto& colour : colours) {
        QLineEdit* box = colour.second;
        connect(colour.first, &QScrollBar::valueChanged, this, [this, box](int value) {
            box->setText(QString::number(value));
            picBackColor->BackColor(rgb(hscR->value(), hscG->value(), hscB->value()));
        });
    }
    // Searches every number-box helper created so far for the three colour boxes. When one of them
    // validates, its number moves the bar, and the bar's own connection then rewrites the box and
    // the swatch.
    for (clsNumTextBox* number : findChildren<clsNumTextBox*>()) {
        QLineEdit* box = number->TextObject();
        for (const auto& colour : colours)
            if (QScrollBar* scroll = colour.first; colour.second == box)
                connect(number, &clsNumTextBox::Validate, this, [scroll, box](bool&) {
                    scroll->setValue(SettingsDialogs::BoxNumber(box));
                });
    }

    picFraEdge = SettingsDialogs::FramedBox(this, this, QStringLiteral("エッジの処理"),
                                            QRect(336, 184, 180, 76), frame);
    cboEdge = new QComboBox(picFraEdge);
    cboEdge->setGeometry(8, 20, 164, 22);
    // The item data is the stored shading type, not the row: "ぼかし" is stored as 2 and "色範囲" as 1.
    // For that reason every lookup goes through findData and currentData.
    cboEdge->addItem(QStringLiteral("処理しない"), 0);
    cboEdge->addItem(QStringLiteral("ぼかし"), 2);
    cboEdge->addItem(QStringLiteral("色範囲"), 1);
    // No item is chosen at first. cboEdge_Click treats a missing choice as type 0.
    cboEdge->setCurrentIndex(-1);
    lblEdge = new QLabel(QStringLiteral("："), picFraEdge);
    lblEdge->setGeometry(8, 48, 50, 18);
    txtShadingNum = new QLineEdit(picFraEdge);
    txtShadingNum->setGeometry(60, 46, 60, 20);
    txtShadingNum->setEnabled(false);
    // Allows 1..500 for now; cboEdge_Click lowers the maximum to 10 when type 2 is chosen.
    m_ntxtShadingNum = NumberBox(txtShadingNum, 0, 1, 500);
    // A validated amount goes straight into working_, which is where ApplySymbolProperty copies it
    // from.
    connect(m_ntxtShadingNum, &clsNumTextBox::Validate, this,
            [this](bool&) { working_->ShadingNum(SettingsDialogs::BoxNumber(txtShadingNum)); });
    connect(cboEdge, &QComboBox::currentIndexChanged, this, &frmPropertyBmp::cboEdge_Click);
    // Both frames appear only while transparency is checked; chkToumei_Changed shows and hides
    // them.
    picFraToumei->setVisible(false);
    picFraEdge->setVisible(false);

    picFraJpeg = SettingsDialogs::FramedBox(this, this, QStringLiteral("JPEG圧縮"),
                                            QRect(8, 298, 316, 72), frame);
    chkJpeg = CheckBox(QStringLiteral("JPEG圧縮する"), picFraJpeg, QRect(8, 20, 160, 18));
    auto* quality = new QLabel(QStringLiteral("品質："), picFraJpeg);
    quality->setGeometry(8, 44, 44, 18);
    hscJpegQuality = bar(picFraJpeg, QRect(54, 45, 190, 16), 100, 10);
    txtJpegQuality = new QLineEdit(picFraJpeg);
    txtJpegQuality->setGeometry(250, 43, 56, 20);
    clsNumTextBox* qualityBox = NumberBox(txtJpegQuality, 0, 0, 100);
    // The quality bar and its box mirror each other in both directions, the same way the colour
    // rows do.
    connect(hscJpegQuality, &QScrollBar::valueChanged, this,
            [this](int value) { txtJpegQuality->setText(QString::number(value)); });
    connect(qualityBox, &clsNumTextBox::Validate, this, [this](bool&) {
        hscJpegQuality->setValue(SettingsDialogs::BoxNumber(txtJpegQuality));
    });

    CreateExportGroup(this, QRect(8, 376, 316, 96),
                      QStringLiteral("空欄時は「ファイル名」が識別子になります"));
    CreateIDBox(this, QRect(336, 380, 30, 18), QRect(370, 378, 70, 20));
    CreateButtons(QRect(336, 440, 86, 30), QRect(430, 440, 86, 30));
    FitTexts::Fit(this);
}

frmPropertyBmp::~frmPropertyBmp() = default;

void frmPropertyBmp::showPath(const QString& path) {
    path_ = path;
    ShowFilePath(lblFileName, path);
}

void frmPropertyBmp::showColourBars() {
    txtR->setText(QString::number(hscR->value()));
    txtG->setText(QString::number(hscG->value()));
    txtB->setText(QString::number(hscB->value()));
    picBackColor->BackColor(rgb(hscR->value(), hscG->value(), hscB->value()));
}

// ReadSucceeds runs the read and reports whether it worked. On failure the current image and
// scroll ranges stay as they were. On success the image is blended against background_ and the
// transparency state is applied to it. Each view bar is then reset to 0 with a range equal to the
// image's excess size. Example: a 500 by 300 image in a 300 by 240 client area gives ranges 200
// and 60; a smaller image gives 0 and a disabled bar.
bool frmPropertyBmp::loadPreview(const QString& path) {
    std::unique_ptr<clsDib> loaded;
    if (!ReadSucceeds([&] {
            loaded = mdlMain::LoadImageFile(path, true);
            return loaded != nullptr;
        }))
        return false;
    image_ = std::move(loaded);
    image_->BlendColor(std::int32_t(background_));
    chkToumei_Changed();
    const image::BITMAPINFOHEADER& header = image_->BitmapInfoHeader();
    const QSize box = picSymbol->ClientRect().size();
    const auto fit = [](QScrollBar* view, std::int64_t image, int box) {
        // Signals are blocked so that resetting the value and range triggers no redraw partway
        // through.
        view->blockSignals(true);
        view->setValue(0);
        view->setRange(0, image > box ? int(image - box) : 0);
        view->setEnabled(image > box);
        view->blockSignals(false);
    };
    fit(hscView, header.biWidth, box.width());
    // biHeight is negative for a top-down bitmap, so its magnitude is the height.
    fit(vscView, std::llabs(std::int64_t(header.biHeight)), box.height());
    return true;
}

void frmPropertyBmp::drawPreview() {
    // Nothing is drawn while binding or loading is under way, or before any image has been read.
    if (!ready_ || !image_)
        return;
    picSymbol->Cls();
    {
        const auto painter = picSymbol->Painter();
        PainterDibDevice device(*painter);
        // Negative offsets shift the image left and up by the scroll positions.
        image_->Draw(device, -hscView->value(), -vscView->value());
    }
    picSymbol->Refresh();
}

void frmPropertyBmp::chkToumei_Changed() {
    const bool set = chkToumei->checkState() == Qt::Checked;
    picFraToumei->setVisible(set);
    picFraEdge->setVisible(set);
    if (!image_)
        return;
    // Blending is on exactly when transparency is unchecked. The preview redraws only if the image
    // reports a blend and binding is over.
    image_->blBlend(!set);
    if (image_->blHasBlend() && ready_)
        drawPreview();
}

void frmPropertyBmp::cboEdge_Click() {
    // A missing selection counts as type 0, no treatment.
    const std::int32_t kind = cboEdge->currentIndex() < 0 ? 0 : cboEdge->currentData().toInt();
    if (kind == 0) {
        lblEdge->setText(QStringLiteral("："));
        txtShadingNum->setEnabled(false);
        working_->blShading(false);
        return;
    }
    lblEdge->setText(kind == 2 ? QStringLiteral("強度：") : QStringLiteral("範囲："));
    // Type 2 allows an amount up to 10 and type 1 up to 500. The box shows working_'s current
    // amount, and that text also becomes the box's default string.
    m_ntxtShadingNum->Max(kind == 2 ? 10 : 500);
    working_->ShadingType(kind);
    txtShadingNum->setText(QString::number(working_->ShadingNum()));
    m_ntxtShadingNum->DefaultString(txtShadingNum->text());
    txtShadingNum->setEnabled(true);
    working_->blShading(true);
}

// A negative result from Point is ignored. Setting the bars updates the boxes and the swatch
// through their valueChanged connections, and the swatch then gets the exact picked colour.
void frmPropertyBmp::pickColour(int button, float x, float y) {
    if (button != 1 || picFraToumei->isHidden())
        return;
    const std::int64_t colour = picSymbol->Point(int(x), int(y));
    if (colour < 0)
        return;
    hscR->setValue(int(colour & 0xFF));
    hscG->setValue(int(colour >> 8 & 0xFF));
    hscB->setValue(int(colour >> 16 & 0xFF));
    picBackColor->BackColor(std::uint32_t(colour));
}

// Opens the colour editor on the bars' current colour. On OK the bars take the new colour, and
// their connections update the boxes and the swatch.
void frmPropertyBmp::picBackColor_Click() {
    frmColorEdit chooser(this);
    chooser.EditColor(rgb(hscR->value(), hscG->value(), hscB->value()));
    chooser.exec();
    if (chooser.blCancel())
        return;
    const std::uint32_t colour = chooser.EditColor();
    hscR->setValue(int(colour & 0xFF));
    hscG->setValue(int(colour >> 8 & 0xFF));
    hscB->setValue(int(colour >> 16 & 0xFF));
}

void frmPropertyBmp::BindOne(clsSymbolData& symbol) {
    // ready_ stays off until every control is set, so the many change signals draw nothing; one
    // drawPreview at the end does the drawing.
    ready_ = false;
    const clsPropertyBmp& property = bitmap(symbol);
    property.CopyTo(*working_);
    showPath(symbol.FilePathName());
    // The preview's pixel at 0,0, read before the new image is drawn, becomes the background the
    // image is blended against.
    background_ = std::uint32_t(picSymbol->Point(0, 0));
    // The result is not checked: the path is shown either way.
    loadPreview(path_);
    hscR->setValue(working_->ToumeiColorRed());
    hscG->setValue(working_->ToumeiColorGreen());
    hscB->setValue(working_->ToumeiColorBlue());
    const bool shading = working_->blShading();
    const std::int32_t kind = working_->ShadingType();
    // With shading off the first item, no treatment, is chosen. A stored type that is not in the
    // list gives findData -1, which leaves no selection.
    cboEdge->setCurrentIndex(shading ? cboEdge->findData(kind) : 0);
    chkToumei->setCheckState(working_->blToumei() ? Qt::Checked : Qt::Unchecked);
    chkJpeg->setCheckState(working_->blJpegComp() ? Qt::Checked : Qt::Unchecked);
    hscJpegQuality->setValue(working_->JpegQuality());
    // setValue emits nothing when the value is unchanged, so the boxes and the swatch are
    // rewritten here explicitly.
    showColourBars();
    // The JPEG box is written explicitly for the same reason.
    txtJpegQuality->setText(QString::number(hscJpegQuality->value()));
    ready_ = true;
    drawPreview();
}

void frmPropertyBmp::BindSeveral(const SymbolCollection& symbols) {
    ready_ = false;
    // working_ is replaced by a fresh default, so a binding whose edges differ carries nothing
    // over from an earlier one.
    working_ = std::make_unique<clsPropertyBmp>();
    // The collection is 1-based. Every symbol is compared with the first, and a field is shown
    // only when all symbols agree on it.
    const clsSymbolData& firstSymbol = *symbols.Item(1);
    const clsPropertyBmp& first = bitmap(*symbols.Item(1));
    bool samePath = true, sameColour = true, sameEdge = true, sameQuality = true;
    std::int32_t toumei = 0, jpeg = 0;
    for (const auto& symbol : symbols) {
        const clsPropertyBmp& p = bitmap(*symbol);
        samePath = samePath && symbol->FilePathName() == firstSymbol.FilePathName();
        toumei += p.blToumei() ? 1 : 0;
        jpeg += p.blJpegComp() ? 1 : 0;
        sameColour = sameColour && p.ToumeiColor() == first.ToumeiColor();
        // sameEdge also requires shading to be on in every symbol. Symbols that all have shading
        // off therefore still count as differing and show no selection.
        sameEdge = sameEdge && p.blShading() && p.ShadingType() == first.ShadingType() &&
                   p.ShadingNum() == first.ShadingNum();
        sameQuality = sameQuality && p.JpegQuality() == first.JpegQuality();
    }
    showPath(samePath ? firstSymbol.FilePathName() : QString());
    // The number of checked symbols and the total both go to SetCheckValue.
    SetCheckValue(chkToumei, toumei, symbols.Count());
    SetCheckValue(chkJpeg, jpeg, symbols.Count());
    if (sameColour) {
        hscR->setValue(first.ToumeiColorRed());
        hscG->setValue(first.ToumeiColorGreen());
        hscB->setValue(first.ToumeiColorBlue());
        showColourBars();
    } else {
        txtR->clear();
        txtG->clear();
        txtB->clear();
    }
    if (sameEdge) {
        first.CopyTo(*working_);
        working_->blShading(true);
        const std::int32_t kind = first.ShadingType();
        cboEdge->setCurrentIndex(cboEdge->findData(kind));
        // A kind the new copy already had runs no Click: show its amount all the same.
        txtShadingNum->setText(QString::number(working_->ShadingNum()));
        m_ntxtShadingNum->DefaultString(txtShadingNum->text());
    } else {
        // No selection plus cboEdge_Click turns working_'s shading off. ApplySymbolProperty then
        // skips the edge while no item is chosen, so each symbol keeps its own.
        cboEdge->setCurrentIndex(-1);
        cboEdge_Click();
    }
    if (sameQuality) {
        hscJpegQuality->setValue(first.JpegQuality());
        txtJpegQuality->setText(QString::number(first.JpegQuality()));
    } else {
        txtJpegQuality->clear();
    }
    background_ = std::uint32_t(picSymbol->Point(0, 0));
    ready_ = true;
    // The preview is read only when all symbols share one file; otherwise path_ is empty.
    if (samePath && loadPreview(path_))
        drawPreview();
}

// The file dialog starts from the current path when there is one, and an empty result means it was
// cancelled. The read runs with the dialog moved away by OffScreen for that scope. The path is
// shown only after a successful read, so a failed choice keeps the old file and path.
void frmPropertyBmp::cmdBrowse_Click() {
    CommonDialog dialog;
    if (!path_.isEmpty())
        dialog.FileName = path_;
    const QString chosen =
        mdlMain::ShowFileDialog(dialog, mdlMain::GetBitmapFileFilter(), true, 0, 0);
    if (chosen.isEmpty())
        return;
    ready_ = false;
    bool read = false;
    {
        OffScreen away(*this);
        read = loadPreview(chosen);
    }
    ready_ = true;
    if (!read)
        return;
    showPath(chosen);
    drawPreview();
}

// Each part is written only when the controls hold a definite value. A partly checked box, no edge
// selection or an emptied box leaves that field of the symbol unchanged, which is how several
// symbols keep values that differ.
void frmPropertyBmp::ApplySymbolProperty(clsSymbolData& symbol) {
    clsPropertyBmp& property = bitmap(symbol);
    if (chkToumei->checkState() != Qt::PartiallyChecked) {
        property.blToumei(chkToumei->checkState() == Qt::Checked);
        // The colour is written when any of the three boxes has text; BindSeveral clears all three
        // when the colours differ.
        if (!txtR->text().isEmpty() || !txtG->text().isEmpty() || !txtB->text().isEmpty()) {
            property.ToumeiColorRed(std::uint8_t(hscR->value()));
            property.ToumeiColorGreen(std::uint8_t(hscG->value()));
            property.ToumeiColorBlue(std::uint8_t(hscB->value()));
        }
    }
    if (cboEdge->currentIndex() >= 0) {
        property.blShading(working_->blShading());
        if (working_->blShading()) {
            property.ShadingType(working_->ShadingType());
            property.ShadingNum(working_->ShadingNum());
        }
    }
    if (chkJpeg->checkState() != Qt::PartiallyChecked)
        property.blJpegComp(chkJpeg->checkState() == Qt::Checked);
    if (!txtJpegQuality->text().isEmpty())
        property.JpegQuality(hscJpegQuality->value());
    // An empty path, the case for several symbols with different files, leaves each symbol's file
    // unchanged.
    if (!path_.isEmpty())
        symbol.FilePathName(path_);
}
