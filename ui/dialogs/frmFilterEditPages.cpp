// The four pages of the filter dialog: how they are built and filled, and the edit rule of each
// field. A rule writes into the bound set only when the value differs from the stored one, and
// then asks for the preview; filling a page never writes.
#include "core/HandlerFailure.h"
#include "core/prompt.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/filters/clsFilterBevel.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterColorMatrix.h"
#include "model/filters/clsFilterConvolution.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterDropShadow.h"
#include "model/filters/clsFilterEditColor.h"
#include "model/filters/clsFilterGlow.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/dialogs/frmFilterEdit.h"
#include "ui/widgets/ControlEvents.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsCmdPictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsLScrollBar.h"
#include "ui/widgets/clsNumTextBox.h"
#include "ui/widgets/frmColorEdit.h"

#include <QCheckBox>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

using SettingsDialogs::FramedBox;

// The bars' ranges: multipliers in percent, opacities in percent.
constexpr std::int32_t kMultMin = -200;
// Bar range for the multipliers; a stored value beyond it stays as it is and only the thumb stops
// at the end.
constexpr std::int32_t kMultMax = 200;
// Upper bound of the opacity bars and of their number boxes, which start at 0.
constexpr std::int32_t kToumeiMax = 100;

// The widest values the boxes of no range keep: a Long's, and a Single's in its exponent form.
const QString kWidestLong = QStringLiteral("-2147483648");
// Sample text used only to measure how wide a cell must be.
const QString kWidestSingle = QStringLiteral("-1.234568E+07");

// Room a page keeps right of its controls, in pixels.
constexpr int kPageMargin = 12;

// Widens the columns of a grid of boxes (`cells` row by row, `columns` to a row, `heads` over
// the columns when given) so that each shows `widest` whole; the controls right of a column
// on its rows move along. Returns how far the grid grew.
int widenGrid(const std::vector<QLineEdit*>& cells, int columns, const std::vector<QWidget*>& heads,
              const QString& widest) {
    // Column c collects its head, when given, and cells c, c+columns, c+2·columns and so on. For 5
    // columns of 20 cells, column 1 holds head 1 and cells 1, 6, 11 and 16. Only the top cell is
    // measured, and the shifts are summed.
    int grown = 0;
    for (int c = 0; c < columns; ++c) {
        std::vector<QWidget*> column;
        // heads, when not empty, needs one entry per column.
        if (!heads.empty())
            column.push_back(heads[std::size_t(c)]);
        for (std::size_t i = std::size_t(c); i < cells.size(); i += std::size_t(columns))
            column.push_back(cells[i]);
        QLineEdit* top = cells[std::size_t(c)];
        const int shift = FitTexts::BoxWidth(top, widest) - top->width();
        if (shift > 0) {
            FitTexts::Widen(column, shift);
            grown += shift;
        }
    }
    return grown;
}

// Moved down 2 px so the 18-px text lines up with the 22-px boxes.
QLabel* label(QWidget* page, const QString& text, int x, int y, int width) {
    auto* result = new QLabel(text, page);
    result->setGeometry(x, y + 2, width, 18);
    return result;
}

QLineEdit* textBox(QWidget* page, int x, int y, int width) {
    auto* box = new QLineEdit(page);
    box->setAlignment(Qt::AlignRight);
    box->setGeometry(x, y, width, 22);
    return box;
}

// A bordered, clickable colour patch; its click opens the colour chooser.
PictureBox* swatch(QWidget* page, int x, int y) {
    auto* box = new PictureBox(page);
    box->BorderStyle(1);
    box->setGeometry(x, y + 2, 40, 18);
    box->setCursor(Qt::PointingHandCursor);
    return box;
}

// Runs a handler; a model error shows the standard error box.
template <typename Fn>
void guarded(const char* procedure, Fn&& fn) {
    try {
        fn();
    } catch (const vb::VbError& e) {
        prompt::ShowError(QString::fromLatin1(procedure), e);
    }
}

// Calls `fn` with the drop shadow, blur, glow or bevel of the set by filter id.
template <typename Fn>
void withShadow(clsFilterData& set, std::int32_t id, Fn&& fn) {
    // Ids 0 to 3 only; for any other id fn is not called, so the shared page's rules write nothing
    // while the colour, matrix or convolution filter is current.
    switch (id) {
    case 0:
        fn(*set.fltDropShadow());
        break;
    case 1:
        fn(*set.fltBlur());
        break;
    case 2:
        fn(*set.fltGlow());
        break;
    case 3:
        fn(*set.fltBevel());
        break;
    default:
        break;
    }
}

// A colour of the set with its opacity: 1 the shared page's first colour of the filter id, 2
// the bevel's shadow colour, 3 the convolution's edge colour.
struct Colour {
    // The lambdas hold the filter object the set returned, so a Colour reads and writes that
    // filter's values directly.
    std::function<std::int32_t()> get;
    std::function<void(std::int32_t)> set;
    std::function<QString()> text;
    std::function<std::int32_t()> getA;
    std::function<void(std::uint8_t)> setA;
    // An empty Colour has no get and tests false; callers skip it.
    explicit operator bool() const { return bool(get); }
};

// which 3 ignores the id; which 2 exists only for the bevel; which 1 exists for ids 0, 2 and 3.
// The blur (1) has no colour, so colourOf(set, 1, 1) is empty.
Colour colourOf(clsFilterData& set, std::int32_t id, int which) {
    if (which == 3) {
        auto f = set.fltConvolution();
        return {[f] { return f->DefaultColor(); }, [f](std::int32_t c) { f->DefaultColor(c); },
                [f] { return f->DefaultColorText(); }, [f] { return f->DefaultColorA(); },
                [f](std::uint8_t a) { f->DefaultColorA(a); }};
    }
    if (which == 2) {
        if (id != 3)
            return {};
        auto f = set.fltBevel();
        return {[f] { return f->ShadowColor(); }, [f](std::int32_t c) { f->ShadowColor(c); },
                [f] { return f->ShadowColorText(); }, [f] { return f->ShadowColorA(); },
                [f](std::uint8_t a) { f->ShadowColorA(a); }};
    }
    switch (id) {
    case 0: {
        auto f = set.fltDropShadow();
        return {[f] { return f->DropShadowColor(); },
                [f](std::int32_t c) { f->DropShadowColor(c); },
                [f] { return f->DropShadowColorText(); }, [f] { return f->DropShadowColorA(); },
                [f](std::uint8_t a) { f->DropShadowColorA(a); }};
    }
    case 2: {
        auto f = set.fltGlow();
        return {[f] { return f->GlowColor(); }, [f](std::int32_t c) { f->GlowColor(c); },
                [f] { return f->GlowColorText(); }, [f] { return f->GlowColorA(); },
                [f](std::uint8_t a) { f->GlowColorA(a); }};
    }
    case 3: {
        auto f = set.fltBevel();
        return {[f] { return f->HighlightColor(); }, [f](std::int32_t c) { f->HighlightColor(c); },
                [f] { return f->HighlightColorText(); }, [f] { return f->HighlightColorA(); },
                [f](std::uint8_t a) { f->HighlightColorA(a); }};
    }
    default:
        return {};
    }
}

// Which fields of the shared page each of the drop shadow (0), blur (1), glow (2) and bevel (3)
// shows, in the order of frmFilterEdit::Field.
constexpr bool kShown[4][frmFilterEdit::FieldCount] = {
    {true, true, false, false, true, true, true, true, true, true, false, true, true},
    {false, false, false, false, true, false, false, false, true, false, false, false, false},
    {true, true, false, false, true, false, false, true, true, true, false, true, true},
    {true, true, true, true, true, true, true, true, true, true, true, true, true},
};

// Page titles indexed by filter ids 0 to 3, in the same order as withShadow.
const char16_t* const kSharedTitles[4] = {u"ドロップシャドウ", u"ブラー", u"グロー", u"ベベル"};

} // namespace

// The PictureBox on the page is the surface the bar is drawn on; the bar object itself belongs to
// the dialog. Note that the maximum comes before the minimum among the arguments.
clsLScrollBar* frmFilterEdit::bar(QWidget* page, int x, int y, std::int32_t max, std::int32_t min) {
    auto* box = new PictureBox(page);
    box->setGeometry(x, y + 2, 140, 17);
    auto* result = new clsLScrollBar(this);
    result->Min(min);
    result->Max(max);
    result->SmallChange(1);
    result->LargeChange(10);
    result->PictureBox(box);
    return result;
}

// Callers pass -1, -1 for the boxes whose comments say they take any Long or Single.
clsNumTextBox* frmFilterEdit::number(QLineEdit* box, std::int32_t mode, double min, double max) {
    auto* result = new clsNumTextBox(this);
    result->TextObject(box);
    result->mode(mode);
    result->Min(min);
    result->Max(max);
    return result;
}

// The fifteen shared and single number boxes; cmdOK_Click looks among them for the one whose box
// has the focus.
std::vector<clsNumTextBox*> frmFilterEdit::numberBoxes() const {
    return {m_ntxtMultColor,
            m_ntxtAddColor,
            m_ntxtToumei1,
            m_ntxtToumei2,
            m_ntxtBlurX,
            m_ntxtBlurY,
            m_ntxtAngle,
            m_ntxtDistance,
            m_ntxtStrength,
            m_ntxtPasses,
            m_ntxtColorMatrix,
            m_ntxtConvolutionMatrix,
            m_ntxtConvolutionDivisor,
            m_ntxtConvolutionBias,
            m_ntxtConvolutionToumei};
}

// All four pages are framed boxes at one rectangle; FramedBox returns the picture box and sets the
// clsFrame through its last argument.
void frmFilterEdit::buildPages() {
    const QRect place(166, 4, 426, 326);
    picFraEditColor = FramedBox(this, this, QStringLiteral("カラー"), place, fraEditColor);
    picFraColorMatrix =
        FramedBox(this, this, QStringLiteral("カラーマトリクス"), place, fraColorMatrix);
    picFraConvolution =
        FramedBox(this, this, QStringLiteral("コンボリューション行列"), place, fraConvolution);
    picFrame1 = FramedBox(this, this, QString(), place, fraFrame1);
    buildEditColorPage();
    buildColorMatrixPage();
    buildConvolutionPage();
    buildSharedPage();
    // The pages share one place, as wide as the widest of them needs; the window grows along.
    const std::initializer_list<QWidget*> pages{picFraEditColor, picFraColorMatrix,
                                                picFraConvolution, picFrame1};
    // right() is x + width − 1, hence the +1. Example: a control ending at 439 needs 452 with the
    // margin, so every page grows by 26, the buttons move 26 right and the window grows 26.
    int width = place.width();
    for (const QWidget* page : pages)
        for (const QWidget* c : page->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            width = std::max(width, c->geometry().right() + 1 + kPageMargin);
    if (const int grown = width - place.width(); grown > 0) {
        for (QWidget* page : pages)
            page->resize(width, page->height());
        for (QWidget* button : {cmdOK, cmdCancel})
            button->move(button->x() + grown, button->y());
        setFixedSize(this->width() + grown, height());
    }
    // The colour page stays visible, matching row 0, which objFilter makes current.
    for (clsFrame* page : {fraColorMatrix, fraConvolution, fraFrame1})
        page->Visible(false);
}

// Four rows, y = 40 + 50·row, so the alpha row sits at 190. All four multiplier boxes share
// m_ntxtMultColor and all four added terms share m_ntxtAddColor; pageEventFilter moves each shared
// box to the box that takes the focus.
void frmFilterEdit::buildEditColorPage() {
    QWidget* page = picFraEditColor;
    const QString formulas[4] = {QStringLiteral("   R = ("), QStringLiteral("   G = ("),
                                 QStringLiteral("   B = ("), QStringLiteral("ｱﾙﾌｧ = (")};
    const QString terms[4] = {QStringLiteral("× R ) ＋"), QStringLiteral("× G ) ＋"),
                              QStringLiteral("× B ) ＋"), QStringLiteral("× A ) ＋")};
    m_ntxtMultColor = nullptr;
    for (int row = 0; row < 4; ++row) {
        const int y = 40 + row * 50;
        const auto r = std::size_t(row);
        label(page, formulas[row], 10, y, 56);
        hscMult[r] = bar(page, 66, y, kMultMax, kMultMin);
        txtMult[r] = textBox(page, 212, y, 44);
        label(page, QStringLiteral("%"), 258, y, 14);
        label(page, terms[row], 274, y, 64);
        txtAdd[r] = textBox(page, 340, y, 60);
        txtMult[r]->installEventFilter(this);
        txtAdd[r]->installEventFilter(this);
        // Scroll only echoes the value while dragging; Change also writes it, and Cancel puts back
        // the stored value.
        connect(hscMult[r], &clsLScrollBar::Scroll, this,
                [this, r] { txtMult[r]->setText(vb::CStr(hscMult[r]->Value())); });
        connect(hscMult[r], &clsLScrollBar::Change, this, [this, row] {
            guarded("Sub hscMult_Change()", [&] {
                const std::int32_t value = hscMult[std::size_t(row)]->Value();
                txtMult[std::size_t(row)]->setText(vb::CStr(value));
                multSet(row, value);
            });
        });
        connect(hscMult[r], &clsLScrollBar::Cancel, this, [this, row] {
            // A drag back to its start: the box shows the stored value again.
            if (set_)
                txtMult[std::size_t(row)]->setText(vb::CStr(multOf(row)));
        });
    }
    // An added term takes any Long.
    FitTexts::Widen({txtAdd[0], txtAdd[1], txtAdd[2], txtAdd[3]}, kWidestLong);
    // Mode 1 for both boxes; the multipliers are limited to −200..200, and the added terms have no
    // range.
    m_ntxtMultColor = number(txtMult[0], 1, kMultMin, kMultMax);
    m_ntxtAddColor = number(txtAdd[0], 1, -1, -1);
    // The row is found from the box the shared number box is attached to. The bar gets the value
    // clamped to −200..200 with its events off, so its Change cannot write a second time, while
    // multSet gets the value as typed.
    connect(m_ntxtMultColor, &clsNumTextBox::Validate, this, [this](bool& Cancel) {
        guarded("Sub m_ntxtMultColor_Validate()", [&] {
            const auto at =
                std::find(txtMult.begin(), txtMult.end(), m_ntxtMultColor->TextObject());
            if (at == txtMult.end())
                return;
            const int row = int(at - txtMult.begin());
            const std::int32_t value = vb::CLng((*at)->text());
            hscMult[std::size_t(row)]->blEvents(false);
            hscMult[std::size_t(row)]->Value(std::clamp(value, kMultMin, kMultMax));
            hscMult[std::size_t(row)]->blEvents(true);
            (*at)->setText(vb::CStr(value));
            multSet(row, value);
        });
        (void)Cancel;
    });
    connect(m_ntxtAddColor, &clsNumTextBox::Validate, this, [this](bool& Cancel) {
        guarded("Sub m_ntxtAddColor_Validate()", [&] {
            const auto at = std::find(txtAdd.begin(), txtAdd.end(), m_ntxtAddColor->TextObject());
            if (at != txtAdd.end())
                addValidated(int(at - txtAdd.begin()));
        });
        (void)Cancel;
    });
}

// Four rows of five cells; cell r·5 + c, so row 2, column 4 is cell 14. Columns start at x = 40 +
// 72·c.
void frmFilterEdit::buildColorMatrixPage() {
    QWidget* page = picFraColorMatrix;
    const QString columns[5] = {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"),
                                QStringLiteral("ｱﾙﾌｧ"), QStringLiteral("加算値")};
    const QString rows[4] = {QStringLiteral("R"), QStringLiteral("G"), QStringLiteral("B"),
                             QStringLiteral("A")};
    std::vector<QWidget*> heads;
    for (int c = 0; c < 5; ++c) {
        QLabel* head = label(page, columns[c], 40 + c * 72, 26, 66);
        head->setAlignment(Qt::AlignCenter);
        heads.push_back(head);
    }
    for (int r = 0; r < 4; ++r) {
        label(page, rows[r], 14, 52 + r * 28, 20);
        for (int c = 0; c < 5; ++c) {
            QLineEdit* box = textBox(page, 40 + c * 72, 52 + r * 28, 66);
            box->installEventFilter(this);
            txtColorMatrix[std::size_t(r * 5 + c)] = box;
        }
    }
    // Each cell takes any Single.
    widenGrid({txtColorMatrix.begin(), txtColorMatrix.end()}, 5, heads, kWidestSingle);
    // One mode-3 number box with no range, shared by all 20 cells through pageEventFilter.
    m_ntxtColorMatrix = number(txtColorMatrix[0], 3, -1, -1);
    connect(m_ntxtColorMatrix, &clsNumTextBox::Validate, this, [this](bool&) {
        guarded("Sub m_ntxtColorMatrix_Validate()", [&] { matrixValidated(); });
    });

    // The picture box is drawn as a button by clsCmdPictureBox; its click pops the preset menu up
    // at the mouse.
    auto* button = new PictureBox(page);
    button->setGeometry(40, 180, 90, 24);
    m_CmdColorMatrixPreset = new clsCmdPictureBox(this);
    m_CmdColorMatrixPreset->PictureBox(button);
    m_CmdColorMatrixPreset->Caption(QStringLiteral("プリセット"));
    mnuColorMatrixPreset = new QMenu(this);
    // Each action captures its index i into colorMatrixPresets_, wrapped by
    // HandlerFailure::Guarded.
    for (int i = 0; i < int(colorMatrixPresets_.size()); ++i)
        connect(mnuColorMatrixPreset->addAction(colorMatrixPresets_[std::size_t(i)].caption),
                &QAction::triggered, this,
                HandlerFailure::Guarded([this, i] { mnuColorMatrixPresetItem_Click(i); }));
    connect(m_CmdColorMatrixPreset, &clsCmdPictureBox::Click, this,
            [this] { mnuColorMatrixPreset->popup(QCursor::pos()); });
}

// Five by five cells inside a frame, cell r·5 + c, each 52 px apart from the next in x and 27 px
// in y.
void frmFilterEdit::buildConvolutionPage() {
    QWidget* page = picFraConvolution;
    clsFrame* matrixFrame = nullptr;
    // matrixFrame is only filled in by FramedBox; the picture box is what gets resized below.
    PictureBox* matrixBox = FramedBox(this, page, QString(), QRect(4, 16, 270, 150), matrixFrame);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            QLineEdit* box = textBox(page, 12 + c * 52, 26 + r * 27, 48);
            box->installEventFilter(this);
            txtConvolution[std::size_t(r * 5 + c)] = box;
        }
    // One mode-3 number box with no range, shared by all 25 cells.
    m_ntxtConvolutionMatrix = number(txtConvolution[0], 3, -1, -1);
    connect(m_ntxtConvolutionMatrix, &clsNumTextBox::Validate, this, [this](bool&) {
        guarded("Sub m_ntxtConvolutionMatrix_Validate()", [&] { convolutionValidated(); });
    });

    label(page, QStringLiteral("除数："), 284, 26, 66);
    txtConvolutionDivisor = textBox(page, 350, 26, 64);
    label(page, QStringLiteral("バイアス："), 284, 54, 66);
    txtConvolutionBias = textBox(page, 350, 54, 64);
    m_ntxtConvolutionDivisor = number(txtConvolutionDivisor, 3, -1, -1);
    m_ntxtConvolutionBias = number(txtConvolutionBias, 3, -1, -1);
    // Writes only a changed value; the box then shows the value read back from the filter, and the
    // preview follows.
    const auto divisorOrBias = [this](QLineEdit* box, bool divisor) {
        if (!set_)
            return;
        auto f = set_->fltConvolution();
        const bool stored = readBack(
            box, divisor ? f->Divisor() : f->Bias(),
            [f, divisor](float v) { divisor ? f->Divisor(v) : f->Bias(v); },
            [f, divisor] { return divisor ? f->Divisor() : f->Bias(); });
        if (stored)
            previewRule();
    };
    // [=, this] copies the divisorOrBias lambda into the connection, because the builder's locals
    // are gone when it runs.
    connect(m_ntxtConvolutionDivisor, &clsNumTextBox::Validate, this, [=, this](bool&) {
        guarded("Sub m_ntxtConvolutionDivisor_Validate()",
                [&] { divisorOrBias(txtConvolutionDivisor, true); });
    });
    connect(m_ntxtConvolutionBias, &clsNumTextBox::Validate, this, [=, this](bool&) {
        guarded("Sub m_ntxtConvolutionBias_Validate()",
                [&] { divisorOrBias(txtConvolutionBias, false); });
    });
    chkAutoConvolutionPrm = new QCheckBox(QStringLiteral("自動"), page);
    chkAutoConvolutionPrm->setGeometry(284, 84, 130, 20);
    chkClamp = new QCheckBox(QStringLiteral("Clamp"), page);
    chkClamp->setGeometry(284, 108, 130, 20);
    chkPreserveAlpha = new QCheckBox(QStringLiteral("RGBのみに適用"), page);
    chkPreserveAlpha->setGeometry(284, 132, 130, 20);
    // Every cell, the divisor and the bias take any Single. The divisor, the bias and the check
    // boxes move right as far as the grid grows, and its frame grows with it.
    const int grown =
        widenGrid({txtConvolution.begin(), txtConvolution.end()}, 5, {}, kWidestSingle);
    // The grid's frame grows by exactly the width the columns gained.
    matrixBox->resize(matrixBox->width() + grown, matrixBox->height());
    FitTexts::Widen({txtConvolutionDivisor, txtConvolutionBias}, kWidestSingle);
    // autoChanged itself decides whether to write, so the handler only routes the toggle.
    connect(chkAutoConvolutionPrm, &QCheckBox::toggled, this,
            [this] { guarded("Sub chkAutoConvolutionPrm_Click()", [&] { autoChanged(); }); });
    // Writes on every toggle, without comparing; filling_ keeps fillPages from writing.
    connect(chkClamp, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_ || !set_)
            return;
        set_->fltConvolution()->blClamp(on);
        previewRule();
    });
    connect(chkPreserveAlpha, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_ || !set_)
            return;
        set_->fltConvolution()->blPreserveAlpha(on);
        previewRule();
    });

    // The edge colour and its opacity are colourOf's case 3, whatever filter id is current.
    label(page, QStringLiteral("縁の色："), 12, 176, 66);
    lblConvolutionColorCode = label(page, QString(), 80, 176, 70);
    lblConvolutionColor = swatch(page, 152, 176);
    connect(lblConvolutionColor, &PictureBox::Click, this,
            [this] { swatchClick(lblConvolutionColor); });
    label(page, QStringLiteral("不透明度："), 12, 204, 66);
    hscConvolutionToumei = bar(page, 80, 204, kToumeiMax, 0);
    txtConvolutionToumei = textBox(page, 226, 204, 40);
    label(page, QStringLiteral("%"), 268, 204, 14);
    // Mode 0, limited to 0..100 like its bar.
    m_ntxtConvolutionToumei = number(txtConvolutionToumei, 0, 0, kToumeiMax);
    connectToumei(hscConvolutionToumei, txtConvolutionToumei, m_ntxtConvolutionToumei);

    auto* button = new PictureBox(page);
    button->setGeometry(12, 240, 90, 24);
    m_CmdConvolutionPreSet = new clsCmdPictureBox(this);
    m_CmdConvolutionPreSet->PictureBox(button);
    m_CmdConvolutionPreSet->Caption(QStringLiteral("プリセット"));
    mnuConvolutionPreset = new QMenu(this);
    for (int i = 0; i < int(convolutionPresets_.size()); ++i)
        connect(mnuConvolutionPreset->addAction(convolutionPresets_[std::size_t(i)].caption),
                &QAction::triggered, this,
                HandlerFailure::Guarded([this, i] { mnuConvolutionPresetItem_Click(i); }));
    connect(m_CmdConvolutionPreSet, &clsCmdPictureBox::Click, this,
            [this] { mnuConvolutionPreset->popup(QCursor::pos()); });
}

// Scroll only echoes the value; Change writes it through toumeiSet. Cancel shows the stored
// opacity again. Validate parses the box, moves the thumb with events off and writes the value as
// typed.
void frmFilterEdit::connectToumei(clsLScrollBar* bar, QLineEdit* box, clsNumTextBox* number) {
    connect(bar, &clsLScrollBar::Scroll, this,
            [bar, box] { box->setText(vb::CStr(bar->Value())); });
    connect(bar, &clsLScrollBar::Change, this, [this, bar, box] {
        guarded("Sub hscToumei_Change()", [&] {
            box->setText(vb::CStr(bar->Value()));
            toumeiSet(bar, bar->Value());
        });
    });
    connect(bar, &clsLScrollBar::Cancel, this, [this, bar, box] {
        // No set, or no such colour for the current filter: the box is left as it is.
        if (const Colour colour = set_ ? colourOf(*set_, currentId_, toumeiWhich(bar)) : Colour{})
            box->setText(vb::CStr(colour.getA()));
    });
    connect(number, &clsNumTextBox::Validate, this, [this, bar, box](bool&) {
        guarded("Sub m_ntxtToumei_Validate()", [&] {
            const std::int32_t value = vb::CLng(box->text());
            bar->blEvents(false);
            bar->Value(std::clamp(value, 0, kToumeiMax));
            bar->blEvents(true);
            box->setText(vb::CStr(value));
            toumeiSet(bar, value);
        });
    });
}

// One page serves ids 0 to 3. fields_ groups each Field's controls so that prepareSharedPage can
// show or hide them by the kShown row of the current id.
void frmFilterEdit::buildSharedPage() {
    QWidget* page = picFrame1;
    auto& f = fields_;
    lblColor1Caption = label(page, QString(), 12, 26, 88);
    lblColorCode1 = label(page, QString(), 100, 26, 70);
    lblColor1 = swatch(page, 174, 26);
    f[Color1] = {lblColor1Caption, lblColorCode1, lblColor1};
    QLabel* toumei1 = label(page, QStringLiteral("不透明度："), 12, 50, 88);
    hscToumei1 = bar(page, 100, 50, kToumeiMax, 0);
    txtToumei1 = textBox(page, 246, 50, 40);
    QLabel* percent1 = label(page, QStringLiteral("%"), 288, 50, 14);
    // The bar's picture box is the visible part, so it is what the field holds.
    f[Toumei1] = {toumei1, hscToumei1->PictureBox(), txtToumei1, percent1};

    QLabel* color2 = label(page, QStringLiteral("影の色："), 12, 76, 88);
    lblColorCode2 = label(page, QString(), 100, 76, 70);
    lblColor2 = swatch(page, 174, 76);
    f[Color2] = {color2, lblColorCode2, lblColor2};
    QLabel* toumei2 = label(page, QStringLiteral("不透明度："), 12, 100, 88);
    hscToumei2 = bar(page, 100, 100, kToumeiMax, 0);
    txtToumei2 = textBox(page, 246, 100, 40);
    QLabel* percent2 = label(page, QStringLiteral("%"), 288, 100, 14);
    f[Toumei2] = {toumei2, hscToumei2->PictureBox(), txtToumei2, percent2};
    connect(lblColor1, &PictureBox::Click, this, [this] { swatchClick(lblColor1); });
    connect(lblColor2, &PictureBox::Click, this, [this] { swatchClick(lblColor2); });
    m_ntxtToumei1 = number(txtToumei1, 0, 0, kToumeiMax);
    m_ntxtToumei2 = number(txtToumei2, 0, 0, kToumeiMax);
    connectToumei(hscToumei1, txtToumei1, m_ntxtToumei1);
    connectToumei(hscToumei2, txtToumei2, m_ntxtToumei2);

    clsFrame* blurFrame = nullptr;
    picFraBlur =
        FramedBox(this, page, QStringLiteral("ぼかし"), QRect(10, 128, 190, 84), blurFrame);
    QLabel* x = label(page, QStringLiteral("X："), 22, 150, 22);
    txtBlurX = textBox(page, 44, 150, 80);
    QLabel* y = label(page, QStringLiteral("Y："), 22, 180, 22);
    txtBlurY = textBox(page, 44, 180, 80);
    QLabel* top = label(page, QStringLiteral("┐"), 128, 150, 16);
    chkBlurLink = new QCheckBox(page);
    chkBlurLink->setGeometry(130, 166, 20, 16);
    QLabel* bottom = label(page, QStringLiteral("┘"), 128, 180, 16);
    f[Blur] = {picFraBlur, x, txtBlurX, y, txtBlurY, top, chkBlurLink, bottom};
    // Mode 2 with no range, for both axes.
    m_ntxtBlurX = number(txtBlurX, 2, -1, -1);
    m_ntxtBlurY = number(txtBlurY, 2, -1, -1);
    connect(m_ntxtBlurX, &clsNumTextBox::Validate, this,
            [this](bool&) { guarded("Sub m_ntxtBlurX_Validate()", [&] { blurValidated(true); }); });
    connect(m_ntxtBlurY, &clsNumTextBox::Validate, this, [this](bool&) {
        guarded("Sub m_ntxtBlurY_Validate()", [&] { blurValidated(false); });
    });
    // Switching the link on copies X into Y and writes Y; switching it off changes nothing.
    connect(chkBlurLink, &QCheckBox::toggled, this, [this](bool on) {
        if (filling_ || !set_ || !on)
            return;
        guarded("Sub chkBlurLink_Click()", [&] {
            txtBlurY->setText(txtBlurX->text());
            blurValidated(false);
        });
    });

    // The side options' frame lines up with the blur group's frame line.
    clsFrame* sideFrame = nullptr;
    picFraOptInOut = FramedBox(this, page, QString(), QRect(210, 128, 110, 84), sideFrame);
    // Example: blur frame top 128 with BorderTop 8 gives a side frame top of 136 and a height of
    // 84 − 8 = 76.
    sideFrame->Top(blurFrame->Top() + blurFrame->BorderTop());
    sideFrame->height(blurFrame->height() - blurFrame->BorderTop());
    // The options are placed from the frame's adjusted y, after the move.
    const int sideTop = picFraOptInOut->y();
    optOuter = new QRadioButton(QStringLiteral("外側"), page);
    optOuter->setGeometry(220, sideTop + 6, 90, 20);
    optInner = new QRadioButton(QStringLiteral("内側"), page);
    optInner->setGeometry(220, sideTop + 28, 90, 20);
    optBoth = new QRadioButton(QStringLiteral("両側"), page);
    optBoth->setGeometry(220, sideTop + 50, 90, 20);
    // The Side field holds the frame with outer and inner; BothSides holds only the third option,
    // which only the bevel row of kShown shows.
    f[Side] = {picFraOptInOut, optOuter, optInner};
    f[BothSides] = {optBoth};
    // Only the option being switched on reports, so one change makes one write.
    for (QRadioButton* option : {optOuter, optInner, optBoth})
        connect(option, &QRadioButton::toggled, this, [this, option](bool on) {
            if (on)
                sideChosen(option);
        });

    // Caption label 50 px wide, box at x0 + 50 and 70 px wide, optional unit label at x0 + 122.
    const auto field = [&](Field which, const QString& caption, int x0, int y0, QLineEdit*& box,
                           const QString& unit) {
        QLabel* name = label(page, caption, x0, y0, 50);
        box = textBox(page, x0 + 50, y0, 70);
        f[which] = {name, box};
        if (!unit.isEmpty())
            f[which].push_back(label(page, unit, x0 + 122, y0, 14));
    };
    field(Angle, QStringLiteral("角度："), 12, 222, txtAngle, QStringLiteral("°"));
    field(Distance, QStringLiteral("距離："), 170, 222, txtDistance, QString());
    field(Strength, QStringLiteral("強さ："), 12, 250, txtStrength, QString());
    field(Passes, QStringLiteral("品質："), 170, 250, txtPasses, QString());
    // Angle and distance take any Single (mode 3); strength uses mode 2 with
    // 0..kFilterStrengthMax; passes uses mode 0 with 0..255.
    m_ntxtAngle = number(txtAngle, 3, -1, -1);
    m_ntxtDistance = number(txtDistance, 3, -1, -1);
    m_ntxtStrength = number(txtStrength, 2, 0, double(kFilterStrengthMax));
    m_ntxtPasses = number(txtPasses, 0, 0, 255);
    // For filter types with both Angle and Strength, the field picks the getter and setter pair,
    // with Strength as the default. Types with only Strength write just the Strength field. Types
    // with neither write nothing.
    const auto shadowValue = [this](QLineEdit* box, Field which) {
        if (!set_)
            return;
        bool stored = false;
        withShadow(*set_, currentId_, [&](auto& filter) {
            using Filter = std::remove_reference_t<decltype(filter)>;
            // Both requirements are checked on the filter type at compile time, so each withShadow
            // branch keeps only the code its type supports.
            if constexpr (
                requires { filter.Angle(); } && requires { filter.Strength(); }) {
                float (Filter::*get)() const = &Filter::Strength;
                void (Filter::*put)(float) = &Filter::Strength;
                if (which == Angle) {
                    get = &Filter::Angle;
                    put = &Filter::Angle;
                } else if (which == Distance) {
                    get = &Filter::Distance;
                    put = &Filter::Distance;
                }
                stored = readBack(
                    box, (filter.*get)(), [&](float v) { (filter.*put)(v); },
                    [&] { return (filter.*get)(); });
            } else if constexpr (requires { filter.Strength(); }) {
                if (which == Strength)
                    stored = readBack(
                        box, filter.Strength(), [&](float v) { filter.Strength(v); },
                        [&] { return filter.Strength(); });
            }
        });
        if (stored)
            previewRule();
    };
    connect(m_ntxtAngle, &clsNumTextBox::Validate, this, [=, this](bool&) {
        guarded("Sub m_ntxtAngle_Validate()", [&] { shadowValue(txtAngle, Angle); });
    });
    connect(m_ntxtDistance, &clsNumTextBox::Validate, this, [=, this](bool&) {
        guarded("Sub m_ntxtDistance_Validate()", [&] { shadowValue(txtDistance, Distance); });
    });
    connect(m_ntxtStrength, &clsNumTextBox::Validate, this, [=, this](bool&) {
        guarded("Sub m_ntxtStrength_Validate()", [&] { shadowValue(txtStrength, Strength); });
    });
    connect(m_ntxtPasses, &clsNumTextBox::Validate, this,
            [this](bool&) { guarded("Sub m_ntxtPasses_Validate()", [&] { passesValidated(); }); });

    chkCompositeSource = new QCheckBox(QStringLiteral("オブジェクト表示"), page);
    chkCompositeSource->setGeometry(12, 282, 150, 20);
    chkKnockout = new QCheckBox(QStringLiteral("ノックアウト効果"), page);
    chkKnockout->setGeometry(170, 282, 150, 20);
    f[CompositeSource] = {chkCompositeSource};
    f[Knockout] = {chkKnockout};
    // Only filter types that have blKnockout are written; the preview request follows either way.
    const auto flagRule = [this](bool composite, bool on) {
        if (filling_ || !set_)
            return;
        withShadow(*set_, currentId_, [&](auto& filter) {
            if constexpr (requires { filter.blKnockout(); })
                composite ? filter.blCompositeSource(on) : filter.blKnockout(on);
        });
        previewRule();
    };
    connect(chkCompositeSource, &QCheckBox::toggled, this, [=](bool on) { flagRule(true, on); });
    connect(chkKnockout, &QCheckBox::toggled, this, [=](bool on) { flagRule(false, on); });
}

bool frmFilterEdit::FieldShown(Field field) const {
    return shown_[std::size_t(field)];
}

// Returns false on every path, so no event is consumed here.
bool frmFilterEdit::pageEventFilter(QObject* watched, QEvent* event) {
    // Every time, the focus it kept coming back included: a shared number box follows the focus
    // to each of its boxes.
    ControlEvents::FocusKept(watched, *event);
    if (event->type() != QEvent::FocusIn)
        return false;
    // A shared number box moves to the box taking the focus; the box that lost it has been
    // validated already (one left for a control that does not validate as the focus went on).
    const auto attach = [&](clsNumTextBox* number, const auto& boxes) {
        for (QLineEdit* box : boxes)
            if (box == watched) {
                number->Follow(box);
                return true;
            }
        return false;
    };
    (void)(attach(m_ntxtColorMatrix, txtColorMatrix) ||
           attach(m_ntxtConvolutionMatrix, txtConvolution) || attach(m_ntxtMultColor, txtMult) ||
           attach(m_ntxtAddColor, txtAdd));
    return false;
}

// Rows 0 to 3 are R, G, B and A; the set must be bound.
std::int32_t frmFilterEdit::multOf(int row) const {
    const auto f = set_->fltEditColor();
    const std::int32_t values[4] = {f->MultR(), f->MultG(), f->MultB(), f->MultA()};
    return values[row];
}

// filling_ keeps the toggled handlers for clamp, preserve alpha and auto from writing while the
// boxes are loaded.
void frmFilterEdit::fillPages() {
    filling_ = true;
    const auto color = set_->fltEditColor();
    const std::int32_t adds[4] = {color->AddR(), color->AddG(), color->AddB(), color->AddA()};
    for (int row = 0; row < 4; ++row) {
        const auto r = std::size_t(row);
        // A multiplier beyond the bar's range keeps its value: the thumb stands at the nearer
        // end and the box shows the value.
        hscMult[r]->blEvents(false);
        hscMult[r]->Value(std::clamp(multOf(row), kMultMin, kMultMax));
        hscMult[r]->blEvents(true);
        // The box shows the stored value even when the thumb stops at an end of the bar.
        txtMult[r]->setText(vb::CStr(multOf(row)));
        txtAdd[r]->setText(vb::CStr(adds[row]));
    }
    const auto matrix = set_->fltColorMatrix();
    for (int i = 0; i < clsFilterColorMatrix::kCells; ++i)
        txtColorMatrix[std::size_t(i)]->setText(vb::CStr(matrix->MatrixTbl(i)));
    const auto convolution = set_->fltConvolution();
    for (int i = 0; i < clsFilterConvolution::kCells; ++i)
        txtConvolution[std::size_t(i)]->setText(vb::CStr(convolution->MatrixTbl(i)));
    txtConvolutionDivisor->setText(vb::CStr(convolution->Divisor()));
    txtConvolutionBias->setText(vb::CStr(convolution->Bias()));
    // Auto is on only when the automatic calculation exactly equals the stored pair. Example:
    // stored divisor 9 and bias 0, with the calculation giving 9 and 0, turns auto on and disables
    // both boxes.
    setAuto(false);
    float divisor = 0, bias = 0;
    convolution->GetAutoCalculation(divisor, bias);
    if (divisor == convolution->Divisor() && bias == convolution->Bias())
        setAuto(true);
    chkPreserveAlpha->setChecked(convolution->blPreserveAlpha());
    chkClamp->setChecked(convolution->blClamp());
    showColor(lblConvolutionColorCode, lblConvolutionColor, convolution->DefaultColorText(),
              convolution->DefaultColor());
    showToumei(hscConvolutionToumei, txtConvolutionToumei, convolution->DefaultColorA());
    filling_ = false;
}

// Events are off so the bar's Change cannot write; the box shows the unclamped value.
void frmFilterEdit::showToumei(clsLScrollBar* bar, QLineEdit* box, std::int32_t value) {
    bar->blEvents(false);
    bar->Value(std::clamp(value, 0, kToumeiMax));
    bar->blEvents(true);
    box->setText(vb::CStr(value));
}

// setChecked can emit toggled and so reach autoChanged, which enables or disables the boxes again
// and writes only when not filling.
void frmFilterEdit::setAuto(bool on) {
    chkAutoConvolutionPrm->setChecked(on);
    txtConvolutionDivisor->setEnabled(!on);
    txtConvolutionBias->setEnabled(!on);
}

void frmFilterEdit::showColor(QLabel* code, PictureBox* swatch, const QString& text,
                              std::int32_t colour) {
    code->setText(text);
    swatch->BackColor(std::uint32_t(colour));
    swatch->Cls();
    swatch->Refresh();
}

// Ids outside 0 to 3 do nothing. filling_ keeps the check and option toggles set here from
// writing. A colour the filter lacks is skipped, so for the blur the swatches keep whatever they
// showed before.
void frmFilterEdit::prepareSharedPage() {
    if (currentId_ < 0 || currentId_ > 3)
        return;
    filling_ = true;
    const bool* shown = kShown[currentId_];
    for (int i = 0; i < FieldCount; ++i) {
        shown_[std::size_t(i)] = shown[i];
        for (QWidget* control : fields_[std::size_t(i)])
            control->setVisible(shown[i]);
    }
    lblColor1Caption->setText(currentId_ == 0 ? QStringLiteral("影の色：")
                                              : QStringLiteral("ﾊｲﾗｲﾄの色："));
    fraFrame1->Caption(QString::fromUtf16(kSharedTitles[currentId_]));

    if (const Colour one = colourOf(*set_, currentId_, 1)) {
        showColor(lblColorCode1, lblColor1, one.text(), one.get());
        showToumei(hscToumei1, txtToumei1, one.getA());
    }
    if (const Colour two = colourOf(*set_, currentId_, 2)) {
        showColor(lblColorCode2, lblColor2, two.text(), two.get());
        showToumei(hscToumei2, txtToumei2, two.getA());
    }
    // BlurX, BlurY and Passes are filled for every type; Angle and Distance only for types that
    // have them; strength, the flags and the side only for types with Strength.
    withShadow(*set_, currentId_, [&](auto& filter) {
        txtBlurX->setText(vb::CStr(filter.BlurX()));
        txtBlurY->setText(vb::CStr(filter.BlurY()));
        txtPasses->setText(vb::CStr(filter.Passes()));
        if constexpr (requires { filter.Angle(); }) {
            txtAngle->setText(vb::CStr(filter.Angle()));
            txtDistance->setText(vb::CStr(filter.Distance()));
        }
        if constexpr (requires { filter.Strength(); }) {
            txtStrength->setText(vb::CStr(filter.Strength()));
            chkCompositeSource->setChecked(filter.blCompositeSource());
            chkKnockout->setChecked(filter.blKnockout());
            bool both = false;
            if constexpr (requires { filter.blOnTop(); })
                both = filter.blOnTop();
            (both ? optBoth : filter.blInner() ? optInner : optOuter)->setChecked(true);
        }
    });
    // The link is derived from the texts, not stored: "4" and "4" check it.
    chkBlurLink->setChecked(txtBlurX->text() == txtBlurY->text());
    filling_ = false;
}

void frmFilterEdit::multSet(int row, std::int32_t value) {
    // Writes nothing while the colour page is hidden or when the value equals the stored one.
    if (!set_ || picFraEditColor->isHidden() || value == multOf(row))
        return;
    const auto f = set_->fltEditColor();
    switch (row) {
    case 0:
        f->MultR(value);
        break;
    case 1:
        f->MultG(value);
        break;
    case 2:
        f->MultB(value);
        break;
    default:
        f->MultA(value);
        break;
    }
    previewRule();
}

void frmFilterEdit::addValidated(int row) {
    if (!set_)
        return;
    // Parsed as a Long; an unchanged value neither writes nor redraws.
    const std::int32_t value = vb::CLng(txtAdd[std::size_t(row)]->text());
    const auto f = set_->fltEditColor();
    const std::int32_t stored[4] = {f->AddR(), f->AddG(), f->AddB(), f->AddA()};
    if (value == stored[row])
        return;
    switch (row) {
    case 0:
        f->AddR(value);
        break;
    case 1:
        f->AddG(value);
        break;
    case 2:
        f->AddB(value);
        break;
    default:
        f->AddA(value);
        break;
    }
    previewRule();
}

int frmFilterEdit::toumeiWhich(const clsLScrollBar* bar) const {
    // Any bar other than the shared page's two is treated as the convolution's edge bar.
    return bar == hscToumei1 ? 1 : bar == hscToumei2 ? 2 : 3;
}

void frmFilterEdit::toumeiSet(clsLScrollBar* bar, std::int32_t value) {
    const int which = toumeiWhich(bar);
    QWidget* page = which == 3 ? picFraConvolution : picFrame1;
    // The bar's own page must be visible.
    if (!set_ || page->isHidden())
        return;
    const Colour colour = colourOf(*set_, currentId_, which);
    if (!colour || value == colour.getA())
        return;
    // The value has been clamped to 0..100 by the bar or limited to it by the number box before it
    // gets here.
    colour.setA(std::uint8_t(value));
    previewRule();
}

// Compares as a Single and writes only on a difference, then shows what the filter reads back.
// Example: "2.50" against a stored 2.5 compares equal, so nothing is written and the text stays
// "2.50". Returns whether it wrote.
bool frmFilterEdit::readBack(QLineEdit* box, float stored, const std::function<void(float)>& store,
                             const std::function<float()>& read) {
    const float value = vb::CSng(box->text());
    if (value == stored)
        return false;
    store(value);
    box->setText(vb::CStr(read()));
    return true;
}

void frmFilterEdit::blurValidated(bool x) {
    if (!set_)
        return;
    bool stored = false;
    withShadow(*set_, currentId_, [&](auto& filter) {
        QLineEdit* box = x ? txtBlurX : txtBlurY;
        QLineEdit* other = x ? txtBlurY : txtBlurX;
        const auto get = [&] { return x ? filter.BlurX() : filter.BlurY(); };
        stored = readBack(
            box, get(), [&](float v) { x ? filter.BlurX(v) : filter.BlurY(v); }, get);
        // With the link on, the other box copies this text and the other axis takes this axis's
        // stored value: X typed as 8 sets Y to 8 as well.
        if (stored && chkBlurLink->isChecked()) {
            other->setText(box->text());
            x ? filter.BlurY(filter.BlurX()) : filter.BlurX(filter.BlurY());
        }
    });
    if (stored)
        previewRule();
}

void frmFilterEdit::passesValidated() {
    if (!set_)
        return;
    // Passes is parsed as a Long and written only on a change.
    const std::int32_t value = vb::CLng(txtPasses->text());
    bool stored = false;
    withShadow(*set_, currentId_, [&](auto& filter) {
        if (value != filter.Passes()) {
            filter.Passes(value);
            stored = true;
        }
    });
    if (stored)
        previewRule();
}

void frmFilterEdit::matrixValidated() {
    const auto at =
        std::find(txtColorMatrix.begin(), txtColorMatrix.end(), m_ntxtColorMatrix->TextObject());
    if (!set_ || at == txtColorMatrix.end())
        return;
    const auto i = std::int32_t(at - txtColorMatrix.begin());
    const auto f = set_->fltColorMatrix();
    if (readBack(
            *at, f->MatrixTbl(i), [&](float v) { f->MatrixTbl(i, v); },
            [&] { return f->MatrixTbl(i); }))
        previewRule();
}

void frmFilterEdit::convolutionValidated() {
    const auto at = std::find(txtConvolution.begin(), txtConvolution.end(),
                              m_ntxtConvolutionMatrix->TextObject());
    if (!set_ || at == txtConvolution.end())
        return;
    const auto i = std::int32_t(at - txtConvolution.begin());
    const auto f = set_->fltConvolution();
    if (!readBack(
            *at, f->MatrixTbl(i), [&](float v) { f->MatrixTbl(i, v); },
            [&] { return f->MatrixTbl(i); }))
        return;
    // With auto on, a changed cell also recomputes the divisor and bias from the matrix and shows
    // them.
    if (chkAutoConvolutionPrm->isChecked()) {
        float divisor = 0, bias = 0;
        f->GetAutoCalculation(divisor, bias);
        f->Divisor(divisor);
        f->Bias(bias);
        txtConvolutionDivisor->setText(vb::CStr(divisor));
        txtConvolutionBias->setText(vb::CStr(bias));
    }
    previewRule();
}

// The boxes are enabled or disabled on every call, even while filling. Values are written only
// when auto is switched on with the page visible and the calculated pair differs from the stored
// one.
void frmFilterEdit::autoChanged() {
    const bool on = chkAutoConvolutionPrm->isChecked();
    txtConvolutionDivisor->setEnabled(!on);
    txtConvolutionBias->setEnabled(!on);
    if (filling_ || !set_ || !on || picFraConvolution->isHidden())
        return;
    const auto f = set_->fltConvolution();
    float divisor = 0, bias = 0;
    f->GetAutoCalculation(divisor, bias);
    if (divisor == f->Divisor() && bias == f->Bias())
        return;
    f->Divisor(divisor);
    f->Bias(bias);
    txtConvolutionDivisor->setText(vb::CStr(divisor));
    txtConvolutionBias->setText(vb::CStr(bias));
    previewRule();
}

void frmFilterEdit::swatchClick(PictureBox* box) {
    if (!set_)
        return;
    // The swatch decides which colour is edited: 1, 2, or otherwise the convolution edge.
    const int which = box == lblColor1 ? 1 : box == lblColor2 ? 2 : 3;
    const Colour colour = colourOf(*set_, currentId_, which);
    if (!colour)
        return;
    frmColorEdit chooser(this);
    chooser.EditColor(std::uint32_t(colour.get()));
    chooser.exec();
    // A cancelled choice, or the same colour chosen again, changes nothing and does not redraw.
    if (chooser.blCancel())
        return;
    const auto chosen = std::int32_t(chooser.EditColor());
    if (chosen == colour.get())
        return;
    colour.set(chosen);
    QLabel* code = which == 1   ? lblColorCode1
                   : which == 2 ? lblColorCode2
                                : lblConvolutionColorCode;
    showColor(code, box, colour.text(), colour.get());
    previewRule();
}

// blInner is true only for the inner option. Types that have blOnTop take true only for the
// both-sides option, so choosing it on the bevel clears blInner. Types without blInner are left as
// they are, but the preview still runs.
void frmFilterEdit::sideChosen(QRadioButton* option) {
    if (filling_ || !set_)
        return;
    withShadow(*set_, currentId_, [&](auto& filter) {
        if constexpr (requires { filter.blInner(); }) {
            filter.blInner(option == optInner);
            if constexpr (requires { filter.blOnTop(); })
                filter.blOnTop(option == optBoth);
        }
    });
    previewRule();
}

// An index outside the presets is ignored. Every cell's text and value is written without
// comparing, followed by one preview.
void frmFilterEdit::mnuColorMatrixPresetItem_Click(int index) {
    if (!set_ || index < 0 || index >= int(colorMatrixPresets_.size()))
        return;
    const auto& preset = colorMatrixPresets_[std::size_t(index)];
    const auto f = set_->fltColorMatrix();
    for (int i = 0; i < clsFilterColorMatrix::kCells; ++i) {
        txtColorMatrix[std::size_t(i)]->setText(vb::CStr(preset.cells[std::size_t(i)]));
        f->MatrixTbl(i, preset.cells[std::size_t(i)]);
    }
    previewRule();
}

// Writes the preset's cells, divisor and bias. Auto ends up checked only when the automatic
// calculation equals the preset's own pair.
void frmFilterEdit::mnuConvolutionPresetItem_Click(int index) {
    if (!set_ || index < 0 || index >= int(convolutionPresets_.size()))
        return;
    guarded("Sub mnuConvolutionPresetItem_Click()", [&] {
        const auto& preset = convolutionPresets_[std::size_t(index)];
        const auto f = set_->fltConvolution();
        for (int i = 0; i < clsFilterConvolution::kCells; ++i) {
            txtConvolution[std::size_t(i)]->setText(vb::CStr(preset.cells[std::size_t(i)]));
            f->MatrixTbl(i, preset.cells[std::size_t(i)]);
        }
        txtConvolutionDivisor->setText(vb::CStr(preset.divisor));
        txtConvolutionBias->setText(vb::CStr(preset.bias));
        f->Divisor(preset.divisor);
        f->Bias(preset.bias);
        float divisor = 0, bias = 0;
        f->GetAutoCalculation(divisor, bias);
        if (divisor != preset.divisor || bias != preset.bias)
            setAuto(false);
        else
            setAuto(true); // its rule finds the divisor and bias already automatic
        previewRule();
    });
}
