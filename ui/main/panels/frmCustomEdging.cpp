/*
 * Dialog that edits an element's custom easing curve, a list of points whose x and y are fractions
 * of the plot. The element holds one table for the display position and one for the other
 * properties; work_ holds the table of the shown mode, and showMode and storeWork swap it with the
 * element's tables. The caller gives the frame count, start frame and element; objElement keeps
 * copies of both tables and the all-mode, which reject puts back. Mouse edits change work_ and go
 * through refresh, which redraws the curve or, with preview on, stores work_ into the element and
 * has the timeline services draw that frame. DrawPlot paints the grid and labels as the box's
 * picture; DrawEasingCurve then draws the curve and points over it and leaves their pixels in
 * pixels_ for hit-testing.
 */
#include "ui/main/panels/frmCustomEdging.h"

#include "core/HandlerFailure.h"
#include "core/mdlMainGeometry.h"
#include "core/vb/VbError.h"
#include "generate/mdlSWFAuthoringTween.h"
#include "model/elements/clsEdgingTable.h"
#include "model/elements/clsLayerObjElement.h"
#include "ui/main/TimelineServices.h"
#include "ui/main/panels/EdgingClipboard.h"
#include "ui/widgets/ControlPlace.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/PictureBoxCanvas.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsLScrollBar.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QSignalBlocker>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

using ControlPlace::Placed;

namespace {

const QString kCaption = QStringLiteral("カスタムイージング");
constexpr std::uint32_t kGridColour = SysColor::RGB(224, 224, 224);
constexpr std::uint32_t kGrey = SysColor::RGB(128, 128, 128);
constexpr std::uint32_t kBlack = SysColor::RGB(0, 0, 0);
constexpr std::uint32_t kWhite = SysColor::RGB(255, 255, 255);
constexpr std::uint32_t kRed = SysColor::RGB(255, 0, 0);

// Mouse buttons as the picture box reports them.
constexpr int kLeft = 1;
constexpr int kRight = 2;

// The whole pixel at or left of (above) a coordinate.
std::int32_t Int(double value) {
    // Floor, not truncation, so a mouse left of or above the box rounds away from zero: -0.5 gives
    // -1, not 0.
    return static_cast<std::int32_t>(std::floor(value));
}

// The offset of `fraction` of `length` pixels, as the plot places frames and preview line.
std::int32_t along(double numerator, double denominator, std::int32_t length) {
    // For example 3 of 9 frames over 300 pixels gives an offset of 100.
    return Int(numerator / denominator * length);
}

// A dot 5 pixels across centred on the pixel, as the plot draws points.
RECT dotAt(POINT p) {
    return RECT{p.x - 2, p.y - 2, p.x + 3, p.y + 3};
}

// A label in a vertical-writing font: one letter a line, each turned a quarter anticlockwise,
// so that the letters stacked from the last read upwards.
class VerticalLabel : public QLabel {
public:
    using QLabel::QLabel;

protected:
    // Each letter is drawn centred in its own line-high cell, and the cells are centred as a block
    // in the label.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(palette().color(QPalette::WindowText));
        const QStringList letters = text().split(u'\n');
        const qreal line = fontMetrics().height();
        // For example a label 286 pixels high with 5 letters of 20-pixel lines starts its first
        // cell at 93.
        const qreal top = (height() - line * qreal(letters.size())) / 2;
        for (qsizetype i = 0; i < letters.size(); ++i) {
            painter.save();
            painter.translate(width() / 2.0, top + line * (qreal(i) + 0.5));
            // Negative angles turn anticlockwise in Qt's downward y, which gives the quarter turn
            // the letters need.
            painter.rotate(-90);
            // Turned, the cell's height runs along x and its width along y.
            painter.drawText(QRectF(-line / 2, -width() / 2.0, line, width()), Qt::AlignCenter,
                             letters[i]);
            painter.restore();
        }
    }
};

// Bold grey text; `vertical` picks the stacked, turned label used for the time axis.
QLabel* greyLabel(QWidget* parent, const QString& text, bool vertical = false) {
    auto* label = vertical ? new VerticalLabel(text, parent) : new QLabel(text, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, SysColor::ToQColor(kGrey));
    label->setPalette(palette);
    return label;
}

} // namespace

frmCustomEdging::frmCustomEdging(QWidget* owner) : QDialog(owner) {
    build();
}

frmCustomEdging::~frmCustomEdging() = default;

void frmCustomEdging::build() {
    setWindowTitle(kCaption);
    // The dialog keeps its size: no maximise or help button, and a fixed size below.
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) &
                   ~Qt::WindowMaximizeButtonHint & ~Qt::WindowContextHelpButtonHint);
    setFixedSize(PictureBox::TwipsToPixels(8925), PictureBox::TwipsToPixels(5895));

    Placed(new QLabel(QStringLiteral("プロパティ："), this), "Label1_2", 270, 60, 930, 255);
    cboEditMode_ = Placed(new QComboBox(this), "cboEditMode", 1200, 0, 1605, 300);
    cboEditMode_->addItems({QStringLiteral("表示位置"), QStringLiteral("他プロパティ")});
    chkAllMode_ =
        Placed(new QCheckBox(QStringLiteral("すべてのプロパティに対して同じ設定を使用する"), this),
               "chkAllMode", 2910, 30, 5000, 255);

    Picture1_ = Placed(new PictureBox(this), "Picture1", 240, 330, 8400, 4275);
    // Pixels, so that the plot geometry, the mouse positions and pixels_ all share one unit.
    Picture1_->ScaleMode(PictureBox::ScaleModes::Pixels);
    Picture1_->BackColor(kWhite);
    QFont plotFont = Picture1_->font();
    plotFont.setBold(true);
    Picture1_->setFont(plotFont);

    // The time axis's label reads upwards, one letter a line.
    const QString tween = QStringLiteral("Ｔｗｅｅｎ");
    QStringList letters;
    // The letters are stacked last first, so the top line holds the word's final letter.
    for (qsizetype i = tween.size() - 1; i >= 0; --i)
        letters << tween.mid(i, 1);
    QLabel* vertical =
        Placed(greyLabel(this, letters.join(u'\n'), true), "Label1_1", 0, 330, 240, 4275);
    vertical->setAlignment(Qt::AlignCenter);
    QLabel* frames =
        Placed(greyLabel(this, QStringLiteral("Ｆ ｒ ａ ｍ ｅ")), "Label1_0", 210, 4650, 8475, 255);
    frames->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    chkPreview_ = Placed(new QCheckBox(QStringLiteral("プレビュー"), this), "chkPreview", 210, 4650,
                         1215, 255);
    lblPrevFrame_ = Placed(new QLabel(this), "lblPrevFrame", 1440, 4680, 1200, 255);
    lblPrevFrame_->hide();
    chkFramePntVisible_ =
        Placed(new QCheckBox(QStringLiteral("各フレームのポイントを表示する"), this),
               "chkFramePntVisible", 5940, 4650, 2745, 255);
    picLScPreview_ = Placed(new PictureBox(this), "picLScPreview", 390, 4965, 8130, 240);
    picLScPreview_->ScaleMode(PictureBox::ScaleModes::Pixels);
    picLScPreview_->hide();

    cmdCopy_ = Placed(new QPushButton(QStringLiteral("コピー(&C)"), this), "cmdCopy", 210, 5310,
                      1215, 495);
    cmdPaste_ = Placed(new QPushButton(QStringLiteral("貼り付け(&P)"), this), "cmdPaste", 1650,
                       5310, 1215, 495);
    cmdReset_ = Placed(new QPushButton(QStringLiteral("リセット(&R)"), this), "cmdReset", 3090,
                       5310, 1215, 495);
    cmdOK_ = Placed(new QPushButton(QStringLiteral("&OK"), this), "cmdOK", 5970, 5310, 1215, 495);
    cmdCancel_ = Placed(new QPushButton(QStringLiteral("キャンセル(&L)"), this), "cmdCancel", 7410,
                        5310, 1215, 495);
    // No button becomes the default on focus, so Enter does not press whichever button was last
    // used.
    for (QPushButton* button : {cmdCopy_, cmdPaste_, cmdReset_, cmdOK_, cmdCancel_})
        button->setAutoDefault(false);

    mnuRightClick_ = new QMenu(QStringLiteral("右クリックメニュー"), this);
    mnuRightClick_->setObjectName(QStringLiteral("mnuRightClick"));
    mnuAddPoint_ = mnuRightClick_->addAction(QStringLiteral("制御点追加(&A)"));
    mnuAddPoint_->setObjectName(QStringLiteral("mnuAddPoint"));
    mnuDelPoint_ = mnuRightClick_->addAction(QStringLiteral("制御点削除(&D)"));
    mnuDelPoint_->setObjectName(QStringLiteral("mnuDelPoint"));

    m_lscPreview_ = new clsLScrollBar(this);
    m_lscPreview_->LargeChange(10);
    m_lscPreview_->PictureBox(picLScPreview_);
    // The clipboard is shared, so a table copied in an earlier dialog can be pasted at once.
    cmdPaste_->setEnabled(!EdgingClipboard::Empty());

    connect(cboEditMode_, &QComboBox::currentIndexChanged, this, [this] { cboEditMode_Click(); });
    connect(chkAllMode_, &QCheckBox::toggled, this, [this] { chkAllMode_Click(); });
    connect(chkFramePntVisible_, &QCheckBox::toggled, this, [this] { chkFramePntVisible_Click(); });
    connect(chkPreview_, &QCheckBox::toggled, this, [this] { chkPreview_Click(); });
    connect(cmdCopy_, &QPushButton::clicked, this, [this] { cmdCopy_Click(); });
    connect(cmdPaste_, &QPushButton::clicked, this, [this] { cmdPaste_Click(); });
    connect(cmdReset_, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdOK_, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(mnuAddPoint_, &QAction::triggered, this,
            HandlerFailure::Guarded([this] { mnuAddPoint_Click(); }));
    connect(mnuDelPoint_, &QAction::triggered, this,
            HandlerFailure::Guarded([this] { mnuDelPoint_Click(); }));
    // The menu hides before its command runs: the hover is looked at again after the command.
    connect(
        mnuRightClick_, &QMenu::aboutToHide, this, [this] { hoverAt(mouseNow()); },
        Qt::QueuedConnection);
    // Both a settled change and a live drag of the bar redraw the preview.
    connect(m_lscPreview_, &clsLScrollBar::Change, this, [this] { preview(); });
    connect(m_lscPreview_, &clsLScrollBar::Scroll, this, [this] { preview(); });

    // The plot's geometry follows the box's size, so a resize redraws grid, labels and curve.
    connect(Picture1_, &PictureBox::Resize, this, [this] { DrawPlot(); });
    connect(Picture1_, &PictureBox::MouseDown, this, &frmCustomEdging::Picture1_MouseDown);
    connect(Picture1_, &PictureBox::MouseMove, this, &frmCustomEdging::Picture1_MouseMove);
    connect(Picture1_, &PictureBox::MouseUp, this, &frmCustomEdging::Picture1_MouseUp);
    connect(Picture1_, &PictureBox::DblClick, this, &frmCustomEdging::Picture1_DblClick);

    FitTexts::Fit(this);
}

// Once the dialog is shown, mode switches through showMode redraw the curve.
void frmCustomEdging::showEvent(QShowEvent* event) {
    loading_ = false;
    QDialog::showEvent(event);
}

// ---- Properties

void frmCustomEdging::FrameCnt(std::int32_t count) {
    // The frame-point box needs more than two frames and the preview more than one. The caption
    // waits until both the count and the start frame are given, in either order.
    frameCnt_ = count;
    frameCntSet_ = true;
    chkFramePntVisible_->setEnabled(count > 2);
    chkPreview_->setEnabled(count > 1);
    if (startFrameSet_)
        SetCaptionRange();
}

void frmCustomEdging::StartFrame(std::int32_t frame) {
    startFrame_ = frame;
    startFrameSet_ = true;
    if (frameCntSet_)
        SetCaptionRange();
}

// The last frame is summed in 64 bits: start 10 with 5 frames gives "[10 - 14]", while a single
// frame gives "[10]".
void frmCustomEdging::SetCaptionRange() {
    const std::int64_t last = std::int64_t(startFrame_) + frameCnt_ - 1;
    if (frameCnt_ < 2)
        setWindowTitle(kCaption + QStringLiteral(" [%1]").arg(startFrame_));
    else
        setWindowTitle(kCaption + QStringLiteral(" [%1 - %2]").arg(startFrame_).arg(last));
    // The bar takes 32-bit ends, so the last frame is clamped into that range.
    const auto max = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        last, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    // The bar sets neither end beyond the other.
    if (startFrame_ > m_lscPreview_->Max()) {
        m_lscPreview_->Max(max);
        m_lscPreview_->Min(startFrame_);
    } else {
        m_lscPreview_->Min(startFrame_);
        m_lscPreview_->Max(max);
    }
}

// A null element only clears element_, leaving the kept copies untouched. loading_ is raised while
// the combo and check box are set so that showMode does not draw, and its earlier value is
// restored afterwards.
void frmCustomEdging::objElement(clsLayerObjElement* element) {
    element_ = element;
    if (!element)
        return;
    keptXY_ = element->EdgingTblXY()->EdgingArray();
    keptPrm_ = element->EdgingTblPrm()->EdgingArray();
    keptAllMode_ = element->EdgingAllMode();
    const bool loading = loading_;
    loading_ = true;
    // All-mode 2 is what chkAllMode_Click writes when the shared setting was made in the property
    // mode, so the dialog opens on that mode.
    const std::int32_t mode = keptAllMode_ == 2 ? 1 : 0;
    {
        // Blocked so that cboEditMode_Click does not run showMode a second time for the same
        // change.
        const QSignalBlocker block(cboEditMode_);
        cboEditMode_->setCurrentIndex(mode);
    }
    showMode(mode);
    // A change of state fires chkAllMode_Click, which writes the all-mode again from mode_ and
    // enables or disables the combo.
    chkAllMode_->setChecked(keptAllMode_ == 1 || keptAllMode_ == 2);
    loading_ = loading;
}

// ---- The curves of the element

std::vector<PointF> frmCustomEdging::elementTable(std::int32_t mode) const {
    // Mode 1 reads the property table; any other mode reads the position table.
    const auto table = mode == 1 ? element_->EdgingTblPrm() : element_->EdgingTblXY();
    return table->EdgingArray();
}

void frmCustomEdging::storeWork(std::int32_t mode) {
    // A negative mode stores nothing.
    if (!element_ || mode < 0)
        return;
    const auto table = mode == 1 ? element_->EdgingTblPrm() : element_->EdgingTblXY();
    table->EdgingArray(work_);
}

// The current table is stored under the old mode before the new mode's table is read, so edits
// made in both modes are kept.
void frmCustomEdging::showMode(std::int32_t mode) {
    if (!element_)
        return;
    storeWork(mode_);
    work_ = elementTable(mode);
    mode_ = mode;
    if (!loading_)
        DrawEasingCurve();
}

void frmCustomEdging::cboEditMode_Click() {
    const std::int32_t chosen = cboEditMode_->currentIndex();
    // Choosing the shown mode again is ignored unless the element is being loaded.
    if (chosen < 0 || (chosen == mode_ && !loading_))
        return;
    showMode(chosen);
}

void frmCustomEdging::chkAllMode_Click() {
    if (!element_)
        return;
    if (chkAllMode_->isChecked()) {
        // 2 records that the shared curve came from the property mode, 1 that it came from the
        // position mode.
        element_->EdgingAllMode(mode_ == 1 ? 2 : 1);
        cboEditMode_->setEnabled(false);
    } else {
        element_->EdgingAllMode(0);
        cboEditMode_->setEnabled(true);
    }
    // The all-mode changes what the element shows, so an active preview is drawn again.
    if (chkPreview_->isChecked())
        preview();
}

// ---- Buttons

void frmCustomEdging::cmdCopy_Click() {
    EdgingClipboard::Copy(work_);
    cmdPaste_->setEnabled(true);
}

void frmCustomEdging::cmdPaste_Click() {
    if (EdgingClipboard::Empty())
        return;
    // The pasted table stays in work_; it reaches the element on preview, a mode switch or OK.
    work_ = EdgingClipboard::Table();
    refresh();
}

void frmCustomEdging::cmdReset_Click() {
    // Leaves only the end point at (1, 1).
    work_ = {PointF{1, 1}};
    refresh();
}

void frmCustomEdging::cmdOK_Click() {
    // Stored before accepting, so the element holds the last edits even if no preview or mode
    // switch wrote them.
    storeWork(mode_);
    blCancel_ = false;
    accept();
}

void frmCustomEdging::cmdCancel_Click() {
    reject();
}

// Every cancel path, the button included, ends here; the kept tables and all-mode undo whatever
// previews and mode switches wrote into the element.
void frmCustomEdging::reject() {
    blCancel_ = true;
    if (element_) {
        element_->EdgingTblXY()->EdgingArray(keptXY_);
        element_->EdgingTblPrm()->EdgingArray(keptPrm_);
        element_->EdgingAllMode(keptAllMode_);
    }
    QDialog::reject();
}

// ---- Preview

void frmCustomEdging::chkPreview_Click() {
    const bool on = chkPreview_->isChecked();
    m_lscPreview_->Visible(on);
    lblPrevFrame_->setVisible(on);
    if (on)
        preview();
    else
        DrawEasingCurve();
}

// work_ is stored first so that the drawn frame uses the curve being edited. Without timeline
// services only the curve and the red frame line are drawn.
void frmCustomEdging::preview() {
    if (!chkPreview_->isChecked())
        return;
    const std::int32_t frame = m_lscPreview_->Value();
    lblPrevFrame_->setText(QString::number(frame));
    storeWork(mode_);
    if (services_)
        services_->ShowEditSWFBitmap(frame);
    previewed_ = true;
    DrawEasingCurve();
}

void frmCustomEdging::refresh() {
    if (chkPreview_->isChecked())
        preview();
    else
        DrawEasingCurve();
}

// ---- Drawing

frmCustomEdging::Plot frmCustomEdging::Geometry() const {
    // The plot takes ten elevenths of the box each way, centred, with each tenth as one grid cell:
    // a box 560 wide gives a = 50, W = 500 and x0 = 30.
    Plot g;
    const auto width = static_cast<std::int32_t>(Picture1_->ScaleWidth());
    const auto height = static_cast<std::int32_t>(Picture1_->ScaleHeight());
    g.a = width / 11;
    g.b = height / 11;
    g.W = 10 * g.a;
    g.H = 10 * g.b;
    g.x0 = (width - g.W) / 2;
    g.y0 = (height - g.H) / 2;
    return g;
}

void frmCustomEdging::chkFramePntVisible_Click() {
    DrawPlot();
}

// The old picture is cleared so Cls starts from blank. The grid and labels are drawn, then the
// image is kept as the picture that DrawEasingCurve's Cls starts from.
void frmCustomEdging::DrawPlot() {
    PictureBox& box = *Picture1_;
    box.Picture(QImage());
    box.Cls();
    const Plot g = Geometry();
    const std::int32_t width = box.Image().width();
    const std::int32_t height = box.Image().height();
    // Frames are only told apart on a tween of more than two frames.
    const bool perFrame = chkFramePntVisible_->isChecked() && frameCnt_ > 2;
    const std::int32_t F = frameCnt_;
    // No more than about ten frame lines: 25 frames give a step of 3.
    const std::int32_t step = perFrame ? (F - 1) / 10 + 1 : 1;
    {
        PictureBoxCanvas canvas(box);
        box.ForeColor(kGridColour);
        const auto vertical = [&](std::int32_t x) {
            canvas.MoveTo({x, 0});
            canvas.LineTo({x, height});
        };
        for (std::int32_t i = 0; i <= 10; ++i) {
            canvas.MoveTo({0, g.y0 + i * g.b});
            canvas.LineTo({width, g.y0 + i * g.b});
        }
        if (perFrame) {
            vertical(g.x0);
            // With 25 frames and a step of 3, d = 3 draws a line at 2/24 of the width.
            for (std::int32_t d = step; d <= F - 1; d += step)
                vertical(g.x0 + along(d - 1, F - 1, g.W));
            vertical(g.x0 + g.W);
        } else {
            for (std::int32_t i = 0; i <= 10; ++i)
                vertical(g.x0 + i * g.a);
        }
    }
    // 100 % down to 20 % mark every second grid row; 0 % is set on the bottom line beside the axis
    // labels.
    const auto percent = [](std::int32_t value) { return QString::number(value) + u'％'; };
    for (std::int32_t k = 0; k < 5; ++k) {
        const QString text = percent(100 - 20 * k);
        const std::int32_t y = g.y0 + 2 * k * g.b;
        box.TextOut(2, y - box.TextExtent(text).height() / 2 + 1, text, kGrey);
    }
    const QString zero = percent(0);
    const std::int32_t bottom = height - box.TextExtent(zero).height() - 2;
    box.TextOut(2, bottom, zero, kGrey);
    const auto centred = [&](const QString& text, std::int32_t x) {
        box.TextOut(x - box.TextExtent(text).width() / 2, bottom, text, kGrey);
    };
    // Each frame line gets the frame number at its position: starting at frame 10, h = 3 is
    // labelled 12. The label for h = 1 is left out. Without frame lines, 20 % to 100 % mark every
    // second column.
    if (perFrame) {
        for (std::int32_t h = step; h <= F - 1; h += step) {
            if (h != 1)
                centred(QString::number(std::int64_t(startFrame_) + h - 1),
                        g.x0 + along(h - 1, F - 1, g.W));
        }
    } else {
        for (std::int32_t k = 5; k >= 1; --k)
            centred(percent(20 * k), g.x0 + 2 * k * g.a);
    }
    box.Picture(box.Image().copy());
    DrawEasingCurve();
}

void frmCustomEdging::DrawEasingCurve() {
    PictureBox& box = *Picture1_;
    box.Cls();
    const Plot g = Geometry();
    {
        PictureBoxCanvas canvas(box);
        // The red line marks the previewed frame: start 10, 11 frames and bar value 15 put it at
        // x0 + W/2.
        if (chkPreview_->isChecked() && frameCnt_ > 1) {
            const std::int32_t x =
                g.x0 + along(double(m_lscPreview_->Value()) - startFrame_, frameCnt_ - 1, g.W);
            box.ForeColor(kRed);
            canvas.MoveTo({x, 0});
            canvas.LineTo({x, box.Image().height()});
        }
        box.ForeColor(kBlack);
        // The points are drawn after the curve and frame dots so they stay on top. The hovered one
        // gets a ring two pixels wider.
        mdlMain::DrawBezierPath(canvas, g.x0, g.y0, g.W, g.H, 3, work_, pixels_);
    }
    if (chkFramePntVisible_->isChecked() && frameCnt_ > 2)
        DrawFramePoints();
    {
        PictureBoxCanvas canvas(box);
        box.ForeColor(kBlack);
        canvas.FillColor(kWhite);
        for (const POINT& p : pixels_)
            canvas.Ellipse(dotAt(p));
        // Checked against pixels_, which a paste or deletion may have shortened since hover_ was
        // set.
        if (hover_ >= 0 && hover_ < std::int32_t(pixels_.size())) {
            const POINT p = pixels_[std::size_t(hover_)];
            canvas.Hollow(true);
            canvas.Ellipse(RECT{p.x - 3, p.y - 3, p.x + 4, p.y + 4});
        }
    }
    box.Refresh();
}

void frmCustomEdging::DrawFramePoints() {
    PictureBox& box = *Picture1_;
    const Plot g = Geometry();
    const std::int32_t F = frameCnt_;
    // No more than about a hundred dots: 301 frames give a step of 4.
    const std::int32_t step = (F - 1) / 100 + 1;
    EasingCurveTable pieces;
    const bool curved = mdlSWFAuthoring::BuildCurveTable(pieces, work_);
    PictureBoxCanvas canvas(box);
    box.ForeColor(kGrey);
    canvas.FillColor(kGrey);
    // Only inner frames are dotted; the first and last frames lie at the curve's ends.
    for (std::int32_t f = step; f <= F - 2; f += step) {
        // The frame's place in the tween as a fraction: frame 5 of 11 gives t = 0.5.
        const auto t = static_cast<float>(double(f) / double(F - 1));
        double y = t;
        if (curved) {
            // The piece that reaches t; a curve read from a file may have none, or one whose
            // x never takes the value t: that frame gets no dot.
            std::size_t i = 0;
            // The last piece whose successor starts below t; the final entry serves only to end
            // the piece before it.
            while (i + 1 < pieces.size() && pieces[i + 1].x0 < t)
                ++i;
            if (i + 1 >= pieces.size())
                continue;
            const EasingCurveEntry& piece = pieces[i];
            double s = 0;
            try {
                // The parameter at which the piece's x reaches t; a solve that raises or gives no
                // finite value skips the dot.
                s = mdlMain::SolveBezierParam(t, {piece.A, piece.B, piece.x0});
            } catch (const vb::VbError&) {
                continue;
            }
            if (!std::isfinite(s))
                continue;
            // The quadratic Bézier's y at s: s = 0.5 gives 0.25·y0 + 0.5·y1 + 0.25·y2.
            y = (1 - s) * (1 - s) * piece.y0 + 2 * s * (1 - s) * piece.y1 + s * s * piece.y2;
        }
        // y runs upwards, so y = 1 lands on the plot's top row.
        canvas.Ellipse(dotAt({g.x0 + Int(double(t) * g.W), g.y0 + Int((1 - y) * g.H)}));
    }
}

// ---- Mouse

POINT frmCustomEdging::mouseNow() const {
    // The cursor in the box's client coordinates, the same frame the mouse events report.
    const QPoint p = Picture1_->mapFromGlobal(QCursor::pos()) - Picture1_->ClientRect().topLeft();
    return POINT{p.x(), p.y()};
}

// The scan runs from the last point back and stops once the mouse lies 4 or more pixels right of a
// point, as the points run left to right. A hit lies within 3 pixels on both axes: point (100, 50)
// is hit from (103, 47) but not from (104, 50). Only a change of hover redraws.
void frmCustomEdging::hoverAt(POINT mouse) {
    std::int32_t found = -1;
    for (auto i = std::int32_t(pixels_.size()) - 1; i >= 0; --i) {
        const POINT p = pixels_[std::size_t(i)];
        if (mouse.x - p.x >= 4)
            break;
        if (std::abs(p.x - mouse.x) < 4 && std::abs(p.y - mouse.y) < 4) {
            found = i;
            break;
        }
    }
    if (found != hover_) {
        hover_ = found;
        DrawEasingCurve();
    }
}

void frmCustomEdging::Picture1_MouseDown(int button, int, float x, float y) {
    lastPress_ = POINT{Int(x), Int(y)};
    const bool onPoint = hover_ >= 0 && hover_ < std::int32_t(pixels_.size());
    if (button == kLeft) {
        if (onPoint) {
            drag_ = hover_;
            const POINT p = pixels_[std::size_t(drag_)];
            // The grab offset keeps the point where the press caught it instead of jumping to the
            // cursor.
            dragOffset_ = POINT{p.x - lastPress_.x, p.y - lastPress_.y};
        }
    } else if (button == kRight) {
        mnuAddPoint_->setVisible(!onPoint);
        mnuDelPoint_->setVisible(onPoint);
        // Remembered because the queued hoverAt after the menu hides may change hover_ before the
        // command runs.
        menuPoint_ = onPoint ? hover_ : -1;
        mnuRightClick_->popup(
            Picture1_->mapToGlobal(Picture1_->ClientRect().topLeft() + QPoint(Int(x), Int(y))));
    }
}

void frmCustomEdging::Picture1_MouseMove(int button, int, float x, float y) {
    const POINT mouse{Int(x), Int(y)};
    if (button == 0) {
        hoverAt(mouse);
        return;
    }
    // Only a left-button drag of an existing point moves anything.
    if (!(button & kLeft) || drag_ < 0 || drag_ >= std::int32_t(pixels_.size()))
        return;
    const Plot g = Geometry();
    bool keepX = false;
    const POINT p =
        ClampPoint(drag_, POINT{mouse.x + dragOffset_.x, mouse.y + dragOffset_.y}, keepX);
    PointF& entry = work_[std::size_t(drag_)];
    // The pixel turns back into fractions with y upwards: y0 = 30, H = 300 and a pixel row of 105
    // give y = 0.75.
    if (!keepX)
        entry.x = static_cast<float>(double(p.x - g.x0) / g.W);
    entry.y = static_cast<float>(double(g.H - (p.y - g.y0)) / g.H);
    refresh();
}

// x stays strictly between the neighbours' columns, or inside the plot for the first and last
// point: neighbours at 100 and 140 allow 101 to 139. y stays inside the plot.
POINT frmCustomEdging::ClampPoint(std::int32_t index, POINT pixel, bool& keepX) const {
    const Plot g = Geometry();
    const auto last = std::int32_t(pixels_.size()) - 1;
    const std::int32_t low = (index > 0 ? pixels_[std::size_t(index - 1)].x : g.x0) + 1;
    const std::int32_t high = (index < last ? pixels_[std::size_t(index + 1)].x : g.x0 + g.W) - 1;
    POINT p = pixel;
    // A curve from a file may hold neighbours on one column or out of order: the point keeps
    // its x rather than cross one of them.
    keepX = low > high;
    p.x = keepX ? pixels_[std::size_t(index)].x : std::clamp(p.x, low, high);
    p.y = std::clamp(p.y, g.y0, g.y0 + g.H);
    return p;
}

void frmCustomEdging::Picture1_MouseUp(int button, int, float x, float y) {
    if (button != kLeft || drag_ < 0)
        return;
    const std::int32_t dragged = drag_;
    drag_ = -1;
    // Releasing more than 20 pixels outside the box deletes the dragged point.
    if (x < -20 || x > Picture1_->ScaleWidth() + 20 || y < -20 || y > Picture1_->ScaleHeight() + 20)
        deletePoint(dragged);
}

void frmCustomEdging::Picture1_DblClick() {
    addPoint();
}

void frmCustomEdging::mnuAddPoint_Click() {
    addPoint();
}

void frmCustomEdging::mnuDelPoint_Click() {
    deletePoint(menuPoint_);
}

// The point goes where the last press was, the one that opened the menu or began the double click,
// not where the cursor is now. A column that already holds a point gets none, and the new point
// goes before the first point to its right.
void frmCustomEdging::addPoint() {
    const Plot g = Geometry();
    const POINT mouse = lastPress_;
    const auto count = std::int32_t(pixels_.size());
    std::int32_t index = count;
    for (std::int32_t i = 0; i < count; ++i) {
        if (pixels_[std::size_t(i)].x == mouse.x)
            return;
    }
    for (std::int32_t i = 0; i < count; ++i) {
        if (pixels_[std::size_t(i)].x > mouse.x) {
            index = i;
            break;
        }
    }
    const std::int32_t x = std::clamp(mouse.x, g.x0 + 1, g.x0 + g.W - 1);
    const std::int32_t y = std::clamp(mouse.y, g.y0, g.y0 + g.H);
    // Clamped onto (or, in a curve read from a file, beyond) a neighbour: no room.
    if (index > 0 && x <= pixels_[std::size_t(index - 1)].x)
        return;
    if (index < count && x >= pixels_[std::size_t(index)].x)
        return;
    if (std::size_t(index) > work_.size())
        return;
    // Stored as fractions of the plot, y upwards as in the drag.
    work_.insert(work_.begin() + index, PointF{static_cast<float>(double(x - g.x0) / g.W),
                                               static_cast<float>(double(g.y0 + g.H - y) / g.H)});
    refresh();
    // The new point lies under the cursor, so the hover is looked at again to ring it.
    hoverAt(mouseNow());
}

void frmCustomEdging::deletePoint(std::int32_t index) {
    if (index < 0 || index >= std::int32_t(pixels_.size()) || std::size_t(index) >= work_.size())
        return;
    work_.erase(work_.begin() + index);
    // Cleared because the following points shift down one index.
    hover_ = -1;
    refresh();
}
