/*
 * Edits the properties of one sprite symbol or several: its name, size, base point, 9-slice switch
 * and rectangle, and export linkage. BindOne or BindSeveral fills the boxes from the model, and
 * PrepareApply checks the input and reads the numeric boxes into optionals. ApplySymbolProperty
 * then writes each symbol, and a value that is left empty is not written. The 9-slice rectangle
 * lives in rect_ from binding until apply. The edit button briefly gives the sprite the typed size
 * to render a preview, and SizeRestore puts the stored size back afterwards.
 */
#include "ui/dialogs/frmPropertySprite.h"

#include "core/TwipsField.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsSymbolData.h"
#include "ui/dialogs/PreviewCapture.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/dialogs/frm9ScaleEdit.h"
#include "ui/widgets/ControlWatch.h"
#include "ui/widgets/FitTexts.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

using SettingsDialogs::Twips;

// The base point, either way (pixels). The 9-slice grid and the automatic hit area of a button
// lie from minus the base point to a size box further, and a movie writes them in twips in
// 31-bit fields: with the widest size they still fit.
constexpr std::int32_t kBaseMax = (TwipsField::Max - SymbolPropertyDialog::SizeMax * 20) / 20;

// The dynamic_cast to a reference throws std::bad_cast when the symbol's property data is not a
// clsPropertySprite, so every symbol bound here must be a sprite.
clsPropertySprite& sprite(clsSymbolData& symbol) {
    return dynamic_cast<clsPropertySprite&>(*symbol.PropertyData());
}

// The whole number in a box; none for an empty box. Raises error 6 beyond 32 bits.
std::optional<std::int32_t> boxValue(const QLineEdit* box) {
    // An empty box yields none rather than zero, so ApplySymbolProperty leaves that field as each
    // sprite has it. This covers the blanks BindSeveral shows for values that differ.
    if (box->text().isEmpty())
        return std::nullopt;
    return SettingsDialogs::BoxNumber(box);
}

// Puts a sprite's stored size back when the 9-slice edit ends, however it ends.
class SizeRestore {
public:
    // The size is captured when the object is built, and the destructor writes it back. If a step
    // after construction throws, the model's width and height still return to their stored values
    // as the stack unwinds.
    explicit SizeRestore(clsPropertySprite& sprite)
        : sprite_(sprite), width_(sprite.Width()), height_(sprite.height()) {}
    ~SizeRestore() {
        sprite_.Width(width_);
        sprite_.height(height_);
    }
    // Copying is deleted so the stored size is written back once, by the one object that captured
    // it.
    SizeRestore(const SizeRestore&) = delete;
    SizeRestore& operator=(const SizeRestore&) = delete;

private:
    clsPropertySprite& sprite_;
    std::int32_t width_;
    std::int32_t height_;
};

} // namespace

frmPropertySprite::frmPropertySprite(QWidget* parent)
    : SymbolPropertyDialog(QStringLiteral("スプライトのプロパティ"), parent) {
    // The dialog has a fixed size: the maximize, minimize and context-help buttons are removed
    // from the title bar.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowMinimizeButtonHint &
                   ~Qt::WindowContextHelpButtonHint);
    // These are the twip dimensions divided by 15, which gives 328 by 304 pixels.
    setFixedSize(4920 / 15, 4560 / 15);

    auto* nameLabel = new QLabel(QStringLiteral("スプライト名："), this);
    nameLabel->setGeometry(Twips(120, 180, 1200, 255));
    txtSpriteName = new QLineEdit(this);
    txtSpriteName->setGeometry(Twips(1320, 150, 3360, 285));

    picFraSize = CreateSizeGroup(this, Twips(120, 540, 2280, 1035), txtWidth, txtHeight);

    picFraBasePnt = SettingsDialogs::FramedBox(this, this, QStringLiteral("基準点"),
                                               Twips(2520, 540, 2160, 1035), fraBasePnt_);
    // Each call builds one row of the base-point frame, and its top picks the caption: 270 is
    // below 500 and gets "X", 630 gets "Y". Both boxes are limited to ±kBaseMax.
    const auto baseRow = [this](int top, QLabel*& label, QLineEdit*& box) {
        label =
            new QLabel(top < 500 ? QStringLiteral("X ：") : QStringLiteral("Y ："), picFraBasePnt);
        label->setGeometry(Twips(120, top + 30, 600, 255));
        label->setCursor(Qt::PointingHandCursor);
        box = new QLineEdit(picFraBasePnt);
        box->setGeometry(Twips(780, top, 1200, 285));
        NumberBox(box, 1, -kBaseMax, kBaseMax);
    };
    baseRow(270, lblBX, txtBaseX);
    baseRow(630, lblBY, txtBaseY);
    // QLabel has no clicked signal, so a mouse release is watched instead. Clicking a caption
    // centres that coordinate of the base point.
    ControlWatch::On(lblBX, QEvent::MouseButtonRelease, [this] { lblBX_Click(); });
    ControlWatch::On(lblBY, QEvent::MouseButtonRelease, [this] { lblBY_Click(); });

    picFra9Scale =
        CreateNineSliceGroup(this, Twips(120, 1680, 4560, 690), chk9Scale, cmd9ScaleEdit);
    connect(cmd9ScaleEdit, &QPushButton::clicked, this, [this] { cmd9ScaleEdit_Click(); });

    CreateExportGroup(this, Twips(120, 2490, 4560, 1410),
                      QStringLiteral("空欄時は「スプライト名」が識別子になります"));
    // The linkage frame is the export group's frame that CreateExportGroup just built, not a
    // second widget.
    picFraLinkage = picFraExport;

    CreateIDBox(this, Twips(120, 4050, 400, 255), Twips(540, 4020, 900, 285));
    CreateButtons(Twips(2160, 3990, 1215, 420), Twips(3465, 3990, 1215, 420));
    FitTexts::Fit(this);
}

// The rectangle is copied into rect_, so the 9-slice editor and apply work on the dialog's copy
// until OK.
void frmPropertySprite::BindOne(clsSymbolData& symbol) {
    const clsPropertySprite& property = sprite(symbol);
    txtSpriteName->setText(property.SpriteName());
    txtWidth->setText(QString::number(property.Width()));
    txtHeight->setText(QString::number(property.height()));
    txtBaseX->setText(QString::number(property.baseX()));
    txtBaseY->setText(QString::number(property.baseY()));
    chk9Scale->setCheckState(property.bl9Scale() ? Qt::Checked : Qt::Unchecked);
    rect_ = property.ScaleGrid();
}

// Item(1) is the first symbol of the collection, and the other sprites are compared against it.
// The shared name survives only if every name equals it and none is empty. For example, "a", "a",
// "" leaves the box blank.
void frmPropertySprite::BindSeveral(const SymbolCollection& symbols) {
    const clsPropertySprite& first = sprite(*symbols.Item(1));
    sharedName_ = first.SpriteName();
    bool sameWidth = true, sameHeight = true, sameX = true, sameY = true;
    std::int32_t scaled = 0;
    bool exportable = true;
    for (const auto& symbol : symbols) {
        const clsPropertySprite& property = sprite(*symbol);
        if (property.SpriteName().isEmpty() || property.SpriteName() != sharedName_)
            sharedName_.clear();
        sameWidth = sameWidth && property.Width() == first.Width();
        sameHeight = sameHeight && property.height() == first.height();
        sameX = sameX && property.baseX() == first.baseX();
        sameY = sameY && property.baseY() == first.baseY();
        // Counts the sprites whose 9-slice switch is on. SetCheckValue receives this count and the
        // total to set the check box's state.
        scaled += property.bl9Scale() ? 1 : 0;
        // A sprite exported without a name needs an identifier of its own.
        if (property.SpriteName().isEmpty() && symbol->ObjectName().isEmpty())
            exportable = false;
    }
    txtSpriteName->setText(sharedName_);
    // Width and height show blank when they are zero even if all sprites agree, while a base point
    // of zero is shown. With all widths 0 the width box is empty, so apply leaves the widths
    // alone.
    const auto shown = [](bool same, std::int32_t value, bool zeroShown) {
        return same && (zeroShown || value != 0) ? QString::number(value) : QString();
    };
    txtWidth->setText(shown(sameWidth, first.Width(), false));
    txtHeight->setText(shown(sameHeight, first.height(), false));
    txtBaseX->setText(shown(sameX, first.baseX(), true));
    txtBaseY->setText(shown(sameY, first.baseY(), true));
    SetCheckValue(chk9Scale, scaled, symbols.Count());
    chkExport->setEnabled(exportable);
    // The 9-slice controls stay disabled for several sprites, and ApplySymbolProperty writes the
    // switch and grid only for one.
    chk9Scale->setEnabled(false);
    cmd9ScaleEdit->setEnabled(false);
}

// The parsed width is truncated to an integer and then halved by integer division, so 101 gives 50
// and -7 gives -3.
void frmPropertySprite::lblBX_Click() {
    // Without a width there is no centre to take.
    if (const auto width = vb::ParseNumber(txtWidth->text()))
        txtBaseX->setText(QString::number(std::int64_t(*width) / 2));
}

void frmPropertySprite::lblBY_Click() {
    if (const auto height = vb::ParseNumber(txtHeight->text()))
        txtBaseY->setText(QString::number(std::int64_t(*height) / 2));
}

// Does nothing when SymbolData() gives no symbol.
void frmPropertySprite::cmd9ScaleEdit_Click() {
    if (!SymbolData())
        return;
    GuardedHandler(QStringLiteral("Sub cmd9ScaleEdit_Click()"), [this] {
        clsPropertySprite& property = sprite(*SymbolData());
        const SizeRestore restore(property);
        // All four boxes are read before the model changes, so a box that BoxNumber rejects throws
        // before the sprite's size is touched.
        const std::int32_t width = SettingsDialogs::BoxNumber(txtWidth);
        const std::int32_t height = SettingsDialogs::BoxNumber(txtHeight);
        const std::int32_t baseX = SettingsDialogs::BoxNumber(txtBaseX);
        const std::int32_t baseY = SettingsDialogs::BoxNumber(txtBaseY);
        // The preview has the size being typed.
        property.Width(width);
        property.height(height);
        const QString path = SymbolPreviewFile(clsPropertyVector::PreviewFolder());
        // The preview is rendered while the sprite holds the typed size, and the editor then loads
        // this file.
        PreviewCapture::Write(path, [&] { property.PreView(colSymbol_, FontAdmin_); });
        frm9ScaleEdit editor(this);
        editor.CanvasWidth(width);
        editor.CanvasHeight(height);
        // The base point is in pixels, but the rectangle is in twips, so it is multiplied by 20; a
        // base X of 12 becomes 240.
        editor.SetRect(rect_.Xmin, rect_.Xmax, rect_.Ymin, rect_.Ymax, vb::CLng(baseX * 20.0),
                       vb::CLng(baseY * 20.0));
        editor.LoadSwf(path);
        editor.exec();
        // Cancelling leaves rect_ as it was. Even when accepted, the new rectangle reaches the
        // sprite only through ApplySymbolProperty.
        if (!editor.blCancel())
            rect_ = editor.Rect9();
    });
}

// The identifier and 9-slice checks apply only to a single sprite. The boxes are then read under
// GuardedHandler, and its result is this method's answer. If the box reading throws, the optionals
// keep whatever they last held.
bool frmPropertySprite::PrepareApply() {
    if (!Several()) {
        if (chkExport->checkState() == Qt::Checked && txtSpriteName->text().isEmpty() &&
            txtObjectName->text().isEmpty()) {
            prompt::MsgBox(QStringLiteral("シンボル書き出し用の識別子を設定して下さい。"),
                           prompt::Buttons::OKOnly, prompt::Icon::Exclamation);
            txtObjectName->setFocus();
            return false;
        }
        if (!NineSliceReady(chk9Scale, rect_))
            return false;
    }
    return GuardedHandler({}, [this] {
        width_ = boxValue(txtWidth);
        height_ = boxValue(txtHeight);
        baseX_ = boxValue(txtBaseX);
        baseY_ = boxValue(txtBaseY);
    });
}

// For a single sprite the name box is always written, even when empty.
void frmPropertySprite::ApplySymbolProperty(clsSymbolData& symbol) {
    clsPropertySprite& property = sprite(symbol);
    // Several sprites keep their own names unless a name was shown or typed.
    if (!Several() || !sharedName_.isEmpty() || !txtSpriteName->text().isEmpty())
        property.SpriteName(txtSpriteName->text());
    if (width_)
        property.Width(*width_);
    if (height_)
        property.height(*height_);
    if (baseX_)
        property.baseX(*baseX_);
    if (baseY_)
        property.baseY(*baseY_);
    // The 9-slice switch and grid are written only for a single sprite, matching the controls
    // BindSeveral disables.
    if (!Several()) {
        property.bl9Scale(chk9Scale->checkState() == Qt::Checked);
        property.ScaleGrid(rect_);
    }
}
