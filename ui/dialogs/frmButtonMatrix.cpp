/*
 * Edits one button state's transform, an offset plus a multiplier and an additive term for each of
 * the red, green, blue and alpha channels, and keeps the editor's own clsButtonMatrix in step with
 * the controls. matrixData fills the controls and allows previews, and SymbolData then builds the
 * first one. After that, every path that can change a value compares the new number with the
 * stored one and, only when they differ, stores it and calls MakeMatrixPreview. Those paths are a
 * bar's valueChanged through multChanged, and each number box's Validate through multValidated,
 * addValidated or offsetValidated. Each preview writes a one-layer movie of the symbol and paints
 * the player's picture into the preview box.
 */
#include "ui/dialogs/frmButtonMatrix.h"

#include "core/TwipsField.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "generate/mdlSWFAuthoring.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/filters/clsFilterData.h"
#include "model/symbols/clsButtonMatrix.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "platform/player/SwfPlayer.h"
#include "swf/clsFontAdmin.h"
#include "swf/mdlSWFTagRecords.h"
#include "ui/dialogs/PreviewCapture.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>

#include <functional>

namespace {

using SettingsDialogs::Twips;

// Multipliers in percent: the range of the four bars and of the shared multiplier box.
constexpr int kMultMin = -200;
constexpr int kMultMax = 200;
// A movie writes the offset in twips as a matrix translation, and an additive term as a colour
// transform's, whose fields hold 31 and 15 signed bits.
constexpr std::int32_t kOffsetMax = TwipsField::MaxPixels;
// The additive box takes -kAddMax - 1 up to kAddMax, so it allows one more negative value than
// positive ones, as a signed field does.
constexpr std::int32_t kAddMax = mdlSWFTag::kCXFormFieldMax;

// The preview box, twips.
constexpr int kPreviewWidth = 5655;
constexpr int kPreviewHeight = 2445;

using Channels = clsFilterEditColor::ColorTbl;
// Member pointers that turn a row index 0 to 3 into the R, G, B or A field of a table, in the same
// order as the rows of controls; any other row is out of bounds.
constexpr std::int32_t Channels::*kChannel[4] = {&Channels::R, &Channels::G, &Channels::B,
                                                 &Channels::A};

// Reads one channel's multiplier by row.
std::int32_t multOf(const clsFilterEditColor& color, int row) {
    return color.GetMultTbl().*kChannel[row];
}

std::int32_t addOf(const clsFilterEditColor& color, int row) {
    return color.GetAddTbl().*kChannel[row];
}

// The colour is reached only through whole-table get and set, so the table is read, one channel is
// changed and the table is written back; setAdd does the same for the additive terms.
void setMult(clsFilterEditColor& color, int row, std::int32_t value) {
    Channels all = color.GetMultTbl();
    all.*kChannel[row] = value;
    color.SetMultTbl(all);
}

void setAdd(clsFilterEditColor& color, int row, std::int32_t value) {
    Channels all = color.GetAddTbl();
    all.*kChannel[row] = value;
    color.SetAddTbl(all);
}

} // namespace

// Only builds the controls; the preview stays empty until matrixData has run and a symbol is set.
// Geometry is given in twips through Twips.
frmButtonMatrix::frmButtonMatrix(SymbolDialogTarget& target, const SymbolCollection& colSymbol,
                                 std::shared_ptr<clsFontAdmin> FontAdmin, QWidget* parent)
    : NumberBoxDialog(parent), target_(target), colSymbol_(colSymbol),
      FontAdmin_(std::move(FontAdmin)), matrixData_(std::make_shared<clsButtonMatrix>()),
      ShockwaveFlash1(std::make_unique<player::SwfPlayer>()) {
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    // Twips divided by 15 per pixel: 5895 / 15 = 393 by 5640 / 15 = 376 pixels.
    setFixedSize(5895 / 15, 5640 / 15);

    picPreView = new PictureBox(this);
    picPreView->setFocusPolicy(Qt::NoFocus);
    picPreView->BackColor(0xFFFFFF);
    picPreView->setGeometry(Twips(120, 120, kPreviewWidth, kPreviewHeight));

    picFraOffset =
        SettingsDialogs::FramedBox(this, this, QString(), Twips(120, 2640, 5655, 570), fraOffset_);
    clsNumTextBox::CausesValidation(picFraOffset, false);
    // One offset row: its caption at `left` and its box 1290 twips to the right, limited to
    // ±kOffsetMax.
    const auto offsetRow = [this](const QString& caption, int left, QLineEdit*& box) {
        auto* label = new QLabel(caption, picFraOffset);
        label->setGeometry(Twips(left, 195, 1260, 255));
        box = new QLineEdit(picFraOffset);
        box->setGeometry(Twips(left + 1290, 165, 1050, 285));
        return NumberBox(box, 1, -kOffsetMax, kOffsetMax);
    };
    m_ntxtOffsetX = offsetRow(QStringLiteral("オフセットX："), 120, txtOffsetX);
    m_ntxtOffsetY = offsetRow(QStringLiteral("オフセットY："), 2940, txtOffsetY);
    // The negative limit is the widest text either box can hold, so both boxes are widened to fit
    // it.
    const QString widestOffset = vb::CStr(-kOffsetMax);
    FitTexts::Widen({txtOffsetX}, widestOffset);
    FitTexts::Widen({txtOffsetY}, widestOffset);
    // The Cancel flag is left alone, so a validated offset is always taken; the argument picks the
    // axis, true for X and false for Y.
    connect(m_ntxtOffsetX, &clsNumTextBox::Validate, this, [this](bool&) {
        GuardedHandler(QStringLiteral("Sub m_ntxtOffsetX_Validate(Cancel As Boolean)"),
                       [this] { offsetValidated(true); });
    });
    connect(m_ntxtOffsetY, &clsNumTextBox::Validate, this, [this](bool&) {
        GuardedHandler(QStringLiteral("Sub m_ntxtOffsetY_Validate(Cancel As Boolean)"),
                       [this] { offsetValidated(false); });
    });

    picFraEditColor = SettingsDialogs::FramedBox(this, this, QString(),
                                                 Twips(120, 3300, 5655, 1665), fraEditColor_);
    clsNumTextBox::CausesValidation(picFraEditColor, false);
    const std::array<QString, 4> rows = {QStringLiteral("   R = ("), QStringLiteral("   G = ("),
                                         QStringLiteral("   B = ("), QStringLiteral("ｱﾙﾌｧ = (")};
    const std::array<QString, 4> times = {QStringLiteral("× R ) ＋"), QStringLiteral("× G ) ＋"),
                                          QStringLiteral("× B ) ＋"), QStringLiteral("× A ) ＋")};
    // Rows stand 375 twips apart from a top of 150, so the alpha row (r = 3) has its top at 1275.
    for (int r = 0; r < 4; ++r) {
        const auto row = std::size_t(r);
        const int top = 150 + r * 375;
        auto* label = new QLabel(rows[row], picFraEditColor);
        label->setGeometry(Twips(60, top + 30, 870, 255));
        hscMult[row] = new QScrollBar(Qt::Horizontal, picFraEditColor);
        hscMult[row]->setGeometry(Twips(930, top + 15, 1800, 255));
        hscMult[row]->setRange(kMultMin, kMultMax);
        hscMult[row]->setPageStep(10);
        hscMult[row]->setSingleStep(1);
        // A drag shows its values and sets one at its end.
        hscMult[row]->setTracking(false);
        txtMult[row] = new QLineEdit(picFraEditColor);
        txtMult[row]->setGeometry(Twips(2775, top, 600, 285));
        txtMult[row]->setAlignment(Qt::AlignRight);
        auto* percent = new QLabel(QStringLiteral("%"), picFraEditColor);
        percent->setGeometry(Twips(3390, top + 30, 210, 255));
        auto* term = new QLabel(times[row], picFraEditColor);
        term->setGeometry(Twips(3600, top + 30, 1020, 255));
        txtAdd[row] = new QLineEdit(picFraEditColor);
        txtAdd[row]->setGeometry(Twips(4620, top, 900, 285));
        txtAdd[row]->setAlignment(Qt::AlignRight);
        // sliderMoved only shows the number during a drag; valueChanged, which comes on release
        // because tracking is off and at once for clicks and keys, is what stores it.
        connect(hscMult[row], &QScrollBar::sliderMoved, this,
                [this, row](int value) { txtMult[row]->setText(vb::CStr(value)); });
        connect(hscMult[row], &QScrollBar::valueChanged, this,
                [this, r](int value) { multChanged(r, value); });
    }
    // One number box for the four multipliers, one for the four additive terms: each follows the
    // focus to its boxes.
    m_ntxtMultColor = NumberBox(txtMult[0], 1, kMultMin, kMultMax);
    // Both shared boxes are attached to the row-0 boxes first and then follow the focus through
    // all four rows.
    m_ntxtAddColor = NumberBox(txtAdd[0], 1, -kAddMax - 1, kAddMax);
    for (std::size_t r = 0; r < 4; ++r) {
        m_ntxtMultColor->FollowFocus(txtMult[r]);
        m_ntxtAddColor->FollowFocus(txtAdd[r]);
    }
    connect(m_ntxtMultColor, &clsNumTextBox::Validate, this, [this](bool&) {
        GuardedHandler(QStringLiteral("Sub m_ntxtMultColor_Validate(Cancel As Boolean)"),
                       [this] { multValidated(); });
    });
    connect(m_ntxtAddColor, &clsNumTextBox::Validate, this, [this](bool&) {
        GuardedHandler(QStringLiteral("Sub m_ntxtAddColor_Validate(Cancel As Boolean)"),
                       [this] { addValidated(); });
    });

    // OK and Cancel side by side below the colour frame.
    CreateButtons(Twips(3225, 5085, 1215, 420), Twips(4560, 5085, 1215, 420));
    FitTexts::Fit(this);
}

frmButtonMatrix::~frmButtonMatrix() = default;

// Only the translation and a Copy() of the colour transform are taken, so edits never go into the
// caller's object.
void frmButtonMatrix::matrixData(const clsButtonMatrix& value) {
    matrixData_->TranslatePos(value.TranslatePos());
    matrixData_->inEditColor = value.inEditColor->Copy();
    const clsFilterEditColor& color = *matrixData_->inEditColor;
    txtOffsetX->setText(vb::CStr(matrixData_->TranslatePosX()));
    txtOffsetY->setText(vb::CStr(matrixData_->TranslatePosY()));
    for (int r = 0; r < 4; ++r) {
        const auto row = std::size_t(r);
        // A multiplier beyond the bar's range keeps its value: the thumb stands at the nearer
        // end and the box shows the value.
        {
            // Signals are blocked so that placing the thumb does not run multChanged. Otherwise it
            // would write the clamped value over a stored multiplier that lies beyond ±200.
            const QSignalBlocker quiet(hscMult[row]);
            hscMult[row]->setValue(std::clamp(multOf(color, r), kMultMin, kMultMax));
        }
        // The box shows the stored value unclamped; for example, 300 shows "300" while the thumb
        // stands at 200.
        txtMult[row]->setText(vb::CStr(multOf(color, r)));
        txtAdd[row]->setText(vb::CStr(addOf(color, r)));
    }
    // Previews are allowed from here on; the first one waits for SymbolData.
    blPreview_ = true;
}

void frmButtonMatrix::SymbolData(std::shared_ptr<clsSymbolData> symbol) {
    SymbolData_ = std::move(symbol);
    // Without a symbol, a property or a pixel size, the size stays the invalid QSize (-1 × -1),
    // and the maximum below then gives exactly the preview box's size.
    QSize size;
    if (SymbolData_ && SymbolData_->PropertyData())
        size = SymbolData_->PropertyData()->PixelSize().value_or(QSize());
    // The player is never smaller than the preview box.
    movieSize_ = QSize(std::max(size.width(), picPreView->width()),
                       std::max(size.height(), picPreView->height()));
    MakeMatrixPreview();
}

// Builds nothing before matrixData has run or while no symbol is set; the previous picture then
// stays.
void frmButtonMatrix::MakeMatrixPreview() {
    if (!blPreview_ || !SymbolData_)
        return;
    GuardedHandler(QStringLiteral("Sub MakeMatrixPreview()"), [this] {
        // A throwaway layer collection with one layer holding the symbol and one object added to
        // it. Without an element, nothing is written and the box keeps its last picture.
        auto layers = std::make_shared<LayerCollection>();
        auto layer = std::make_shared<clsLayer>();
        layer->SymbolData(SymbolData_);
        layers->Add(layer);
        const auto element = layer->Object(layer->Add(0, nullptr))->Element();
        if (!element)
            return;
        // For type 7 the property is cast by reference, which throws std::bad_cast on any other
        // class, and the element starts at that property's base point.
        if (SymbolData_->eType() == 7) {
            const auto& sprite =
                dynamic_cast<const clsPropertySprite&>(*SymbolData_->PropertyData());
            element->X(float(sprite.baseX()));
            element->Y(float(sprite.baseY()));
        }
        // The offset is added on top of the base point, or of the element's own position for other
        // types.
        element->X(element->X() + float(matrixData_->TranslatePosX()));
        element->Y(element->Y() + float(matrixData_->TranslatePosY()));
        // The edited colour transform is handed to the element's filter and switched on.
        element->inFilter()->fltEditColor(matrixData_->inEditColor);
        element->inFilter()->blEditColor(true);
        std::shared_ptr<clsFontAdmin> fonts;
        // Type 4 gets a new font admin holding only that text's outlines, type 7 gets the
        // project's fonts, and every other type writes with no font admin.
        if (SymbolData_->eType() == 4) {
            // Only the glyphs of the text.
            fonts = std::make_shared<clsFontAdmin>();
            fonts->SetOutLine(dynamic_cast<const clsPropertyText&>(*SymbolData_->PropertyData()));
        } else if (SymbolData_->eType() == 7) {
            fonts = FontAdmin_;
        }
        const QString path =
            QDir(target_.PreviewFolder()).filePath(QStringLiteral("ButtonPrev.swf"));
        // Counts every attempt, also one whose write then fails.
        ++previews_;
        const bool written = PreviewCapture::Write(path, [&] {
            // The movie size in pixels times 20 twips per pixel; a 377-pixel width is written as
            // 7540.
            mdlSWFAuthoring::MakeSWF(
                vb::CLng(movieSize_.width() * 20.0), vb::CLng(movieSize_.height() * 20.0),
                target_.ProjectFrameRate(), colSymbol_, layers, fonts, path, nullptr, false,
                target_.CanvasBackgroundColor(), nullptr, WholeFile::Sync::No);
        });
        // The movie at its own size from the box's corner: only what the box shows is drawn.
        ShockwaveFlash1->Movie(QStringLiteral("Window"));
        // A failed write loads an empty path, so an older ButtonPrev.swf is never shown for this
        // state.
        ShockwaveFlash1->Movie(written ? path : QString());
        // Stopped before drawing so the picture is of the frame the player stands on.
        ShockwaveFlash1->Stop();
        // Cleared first so no part of the earlier preview shows through.
        picPreView->Cls();
        {
            QPainter painter(&picPreView->Image());
            ShockwaveFlash1->OleDraw(painter, picPreView->Image().rect());
        }
        picPreView->Refresh();
    });
}

// The box is refreshed even when nothing changes. An equal value returns before storing, so it
// does not rebuild the movie.
void frmButtonMatrix::multChanged(int row, std::int32_t value) {
    txtMult[std::size_t(row)]->setText(vb::CStr(value));
    clsFilterEditColor& color = *matrixData_->inEditColor;
    if (multOf(color, row) == value)
        return;
    setMult(color, row, value);
    MakeMatrixPreview();
}

// Which of the four boxes `box` is, or -1 when it is none of them.
int frmButtonMatrix::rowOf(const QLineEdit* box, const std::array<QLineEdit*, 4>& boxes) const {
    for (int r = 0; r < 4; ++r)
        if (boxes[std::size_t(r)] == box)
            return r;
    return -1;
}

void frmButtonMatrix::multValidated() {
    // The shared box's TextObject is whichever multiplier box the focus gave it last; that box's
    // row gets the value.
    const int row = rowOf(m_ntxtMultColor->TextObject(), txtMult);
    if (row < 0)
        return;
    const std::int32_t value = SettingsDialogs::BoxNumber(txtMult[std::size_t(row)]);
    // The bar takes the value; a bar already there, or standing at its end for a stored value
    // beyond its range, still hands it on.
    {
        // setValue clamps to ±200 and, with signals blocked, does not call multChanged. The direct
        // call below then stores the exact box value even when the bar did not move.
        const QSignalBlocker quiet(hscMult[std::size_t(row)]);
        hscMult[std::size_t(row)]->setValue(value);
    }
    multChanged(row, value);
}

void frmButtonMatrix::addValidated() {
    const int row = rowOf(m_ntxtAddColor->TextObject(), txtAdd);
    if (row < 0)
        return;
    // Same compare-then-store as the multipliers, without a bar to move.
    const std::int32_t value = SettingsDialogs::BoxNumber(txtAdd[std::size_t(row)]);
    clsFilterEditColor& color = *matrixData_->inEditColor;
    if (addOf(color, row) == value)
        return;
    setAdd(color, row, value);
    MakeMatrixPreview();
}

// `x` picks both the box and the axis: true for X and false for Y. An unchanged value builds no
// preview.
void frmButtonMatrix::offsetValidated(bool x) {
    const std::int32_t value = SettingsDialogs::BoxNumber(x ? txtOffsetX : txtOffsetY);
    if ((x ? matrixData_->TranslatePosX() : matrixData_->TranslatePosY()) == value)
        return;
    if (x)
        matrixData_->TranslatePosX(value);
    else
        matrixData_->TranslatePosY(value);
    MakeMatrixPreview();
}
