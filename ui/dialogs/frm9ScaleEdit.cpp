/*
 * Lets the user place the four 9-slice guides of a symbol over a preview of its movie, by dragging
 * them on the canvas or typing them into four number boxes. The guides are kept in rect_ in twips
 * (twentieths of a pixel) from the symbol's top-left corner, while the boxes show pixels measured
 * from the base point. The caller sets CanvasWidth and CanvasHeight before SetRect, because the
 * default rectangle is derived from them. Each change redraws through DrawGuide, which also
 * rewrites the boxes, so the canvas and the boxes stay in step.
 */
#include "ui/dialogs/frm9ScaleEdit.h"

#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/ControlWatch.h"
#include "ui/widgets/FitTexts.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QComboBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <cmath>
#include <cstdlib>

namespace {

constexpr int kMargin = 4;
constexpr int kSideWidth = 150;    // the input frame and the OK/Cancel strip, at the least
constexpr int kCanvasTop = 32;     // below "デフォルト値"
constexpr int kCommandHeight = 30; // the OK/Cancel strip
constexpr int kScaleTop = 36;      // the zoom list
constexpr int kInputTop = 62;      // the input frame
constexpr int kInputHeight = 128;
constexpr int kBoxRight = 140; // the number boxes' right edge in the input frame, at the least

// Rounds half to even and clamps to the int32 range before converting, so a far-off or huge value
// cannot overflow the cast.
std::int32_t nearest(double value) {
    return std::int32_t(std::clamp(vb::RoundHalfEven(value), -2147483648.0, 2147483647.0));
}

} // namespace

frm9ScaleEdit::frm9ScaleEdit(QWidget* parent) : NumberBoxDialog(parent), canvas_(this) {
    setWindowTitle(QStringLiteral("9スケール編集"));
    setWindowFlags((windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint) &
                   ~Qt::WindowContextHelpButtonHint);
    setSizeGripEnabled(true);
    picBackCanvas = canvas_.picBackCanvas;
    picCanvas = canvas_.picCanvas;
    hscCanvas = canvas_.hscCanvas;
    vscCanvas = canvas_.vscCanvas;
    cboScale = canvas_.cboScale;
    // The guides are drawn in XOR mode over the movie picture that CaptureFlash keeps.
    picCanvas->XorMode(true);

    cmdDefault = new QPushButton(QStringLiteral("デフォルト値"), this);
    cmdDefault->setGeometry(kMargin, kMargin, 96, 24);
    cmdDefault->setAutoDefault(false);
    connect(cmdDefault, &QPushButton::clicked, this, [this] { cmdDefault_Click(); });

    picFraInput =
        SettingsDialogs::FramedBox(this, this, QStringLiteral("座標値入力"),
                                   QRect(0, kInputTop, kSideWidth, kInputHeight), fraInput_);
    clsNumTextBox::CausesValidation(picFraInput, false);
    const std::array<QString, 4> labels = {QStringLiteral("XMin："), QStringLiteral("XMax："),
                                           QStringLiteral("YMin："), QStringLiteral("YMax：")};
    std::array<QLineEdit*, 4> boxes{};
    for (int i = 0; i < 4; ++i) {
        const int top = 22 + i * 25;
        auto* label = new QLabel(labels[std::size_t(i)], picFraInput);
        label->setGeometry(10, top + 2, 48, 18);
        boxes[std::size_t(i)] = new QLineEdit(picFraInput);
        boxes[std::size_t(i)]->setGeometry(60, top, kBoxRight - 60, 20);
        // The ranges passed here are placeholders; boxFocused sets the real limits each time a box
        // takes the focus.
        m_ntxt[std::size_t(i)] = NumberBox(boxes[std::size_t(i)], 3, -1, -1);
        const auto guide = Guide(i);
        ControlWatch::On(boxes[std::size_t(i)], QEvent::FocusIn,
                       [this, guide] { boxFocused(guide); });
        connect(m_ntxt[std::size_t(i)], &clsNumTextBox::Validate, this,
                [this, guide](bool&) { boxValidated(guide); });
    }
    txtXMin = boxes[XMin];
    txtXMax = boxes[XMax];
    txtYMin = boxes[YMin];
    txtYMax = boxes[YMax];
    // A guide shows in twentieths of a pixel from a base point up to eight digits of pixels away
    // (a sprite's): the boxes show such values whole, the input frame and the side as wide.
    FitTexts::Widen({txtXMin, txtXMax, txtYMin, txtYMax}, QStringLiteral("-99999999.95"));
    // The frame keeps the same 10-pixel gap to the right of the widened boxes that it had at the
    // least width.
    picFraInput->resize(txtXMin->geometry().right() + 1 + kSideWidth - kBoxRight, kInputHeight);

    picCmdBack = new PictureBox(this);
    picCmdBack->setFocusPolicy(Qt::NoFocus);
    picCmdBack->BackColor(SysColor::ButtonFace);
    CreateButtons(QRect(0, 3, 72, 24), QRect(76, 3, 72, 24));
    // The buttons move into the strip so that layout moves them together with it.
    cmdOK->setParent(picCmdBack);
    cmdCancel->setParent(picCmdBack);
    cmdCancel->setText(QStringLiteral("ｷｬﾝｾﾙ(&C)"));

    connect(picCanvas, &PictureBox::MouseDown, this,
            [this](int b, int s, float x, float y) { picCanvas_MouseDown(b, s, x, y); });
    connect(picCanvas, &PictureBox::MouseMove, this,
            [this](int b, int s, float x, float y) { picCanvas_MouseMove(b, s, x, y); });
    connect(picCanvas, &PictureBox::MouseUp, this,
            [this](int b, int s, float x, float y) { picCanvas_MouseUp(b, s, x, y); });
    // A new zoom changes how many symbol pixels fit on the canvas, so the scroll ranges are redone
    // before the movie and the guides are redrawn. A scroll leaves the ranges as they are.
    canvas_.ZoomChanged = [this] {
        SetScrollBar();
        CaptureFlash();
        DrawGuide();
    };
    canvas_.Scrolled = [this] {
        CaptureFlash();
        DrawGuide();
    };

    // The least client size: the buttons beside "デフォルト値", the input frame above the bottom.
    setMinimumSize(kMargin + cmdDefault->width() + picFraInput->width() + kMargin,
                   kInputTop + kInputHeight + 2);
    // An initial size of 494 by 328 pixels.
    resize(7410 / 15, 4920 / 15);
}

frm9ScaleEdit::~frm9ScaleEdit() = default;

void frm9ScaleEdit::CanvasWidth(std::int32_t pixels) {
    // Stored in twips, so 200 pixels gives 4000.
    width_ = pixels * 20;
}

void frm9ScaleEdit::CanvasHeight(std::int32_t pixels) {
    height_ = pixels * 20;
}

void frm9ScaleEdit::SetRect(std::int32_t Xmin, std::int32_t Xmax, std::int32_t Ymin,
                            std::int32_t Ymax, std::int32_t BaseX, std::int32_t BaseY) {
    baseX_ = BaseX;
    baseY_ = BaseY;
    // Xmax and Ymax both 0 means no guides were set yet, and the default rectangle replaces Xmin
    // and Ymin as well.
    if (Xmax == 0 && Ymax == 0) {
        DefaultRect();
        return;
    }
    rect_ = {Xmin, Ymin, Xmax, Ymax};
}

// Puts the guides at a quarter and three quarters of each side. For a 200-pixel width, 4000 twips
// gives Xmin 1000 and Xmax 3000. The products are formed in 64 bits so that width_ * 3 cannot
// overflow.
void frm9ScaleEdit::DefaultRect() {
    rect_.Xmin = width_ / 4;
    rect_.Xmax = std::int32_t(std::int64_t(width_) * 3 / 4);
    rect_.Ymin = height_ / 4;
    rect_.Ymax = std::int32_t(std::int64_t(height_) * 3 / 4);
}

void frm9ScaleEdit::LoadSwf(const QString& path) {
    if (!canvas_.LoadMovie(path))
        return;
    // Still loading: the choice does not change the zoom yet.
    cboScale->setCurrentIndex(0);
}

void frm9ScaleEdit::cmdDefault_Click() {
    DefaultRect();
    DrawGuide();
}

void frm9ScaleEdit::resizeEvent(QResizeEvent* event) {
    NumberBoxDialog::resizeEvent(event);
    if (isMinimized())
        return;
    layout();
    SetScrollBar();
    CaptureFlash();
    DrawGuide();
}

void frm9ScaleEdit::layout() {
    const int w = width();
    const int h = height();
    // The side column keeps the input frame's width against the right margin. The canvas fills the
    // space to its left, less a 5-pixel gap.
    const int side = w - kMargin - picFraInput->width();
    picCmdBack->setGeometry(side, 2, picFraInput->width(), kCommandHeight);
    cboScale->setGeometry(side, kScaleTop, 90, 22);
    picFraInput->move(side, kInputTop);
    canvas_.Place(QRect(kMargin, kCanvasTop, std::max(0, side - 5 - kMargin),
                        std::max(0, h - 2 - kCanvasTop)));
}

// Each scroll bar counts symbol pixels. A 400-pixel canvas at zoom 2 shows 200 of them, so a
// 500-pixel symbol gets a maximum of 300 and a page step of 200. A symbol that fits on the canvas
// gets no range. The calls to ScrollRedraw(false) and ScrollRedraw(true) enclose both changes.
void frm9ScaleEdit::SetScrollBar() {
    canvas_.ScrollRedraw(false);
    const QSize canvas = canvas_.CanvasSize();
    const std::int32_t z = Zoom();
    const auto range = [](QScrollBar* bar, std::int32_t shown, std::int32_t symbol) {
        if (shown < symbol) {
            bar->setMaximum(symbol - shown);
            bar->setPageStep(shown);
        } else {
            bar->setMaximum(0);
        }
    };
    range(hscCanvas, canvas.width() / z, width_ / 20);
    range(vscCanvas, canvas.height() / z, height_ / 20);
    canvas_.ScrollRedraw(true);
}

void frm9ScaleEdit::CaptureFlash() {
    const std::int32_t z = Zoom();
    // The scroll values are in symbol pixels, so the movie is offset by them times the zoom, in
    // canvas pixels.
    canvas_.DrawMovie(QPoint(-hscCanvas->value() * z, -vscCanvas->value() * z));
    canvas_.KeepPicture();
}

void frm9ScaleEdit::DrawGuide() {
    picCanvas->Cls();
    const QSize size = canvas_.CanvasSize();
    const std::int32_t z = Zoom();
    const double h = hscCanvas->value();
    const double v = vscCanvas->value();
    {
        const auto painter = picCanvas->Painter();
        for (const std::int32_t x : {rect_.Xmin, rect_.Xmax}) {
            // Maps twips to canvas pixels. Xmin 1000 twips is 50 pixels; with a scroll of 10 and
            // zoom 2 it gives column 80. A guide that falls outside the canvas is not drawn.
            const std::int32_t column = nearest((x / 20.0 - h) * z);
            if (column >= 0 && column < size.width())
                painter->drawLine(column, 0, column, size.height() - 1);
        }
        for (const std::int32_t y : {rect_.Ymin, rect_.Ymax}) {
            const std::int32_t row = nearest((y / 20.0 - v) * z);
            if (row >= 0 && row < size.height())
                painter->drawLine(0, row, size.width() - 1, row);
        }
    }
    picCanvas->Refresh();
    // The boxes show pixels from the base point: Xmin 1000 with baseX_ 200 shows 40.
    txtXMin->setText(vb::CStr((rect_.Xmin - double(baseX_)) / 20));
    txtXMax->setText(vb::CStr((rect_.Xmax - double(baseX_)) / 20));
    txtYMin->setText(vb::CStr((rect_.Ymin - double(baseY_)) / 20));
    txtYMax->setText(vb::CStr((rect_.Ymax - double(baseY_)) / 20));
}

// The inverse of the mapping in DrawGuide: column 80 at zoom 2 with a scroll of 10 gives (40 + 10)
// * 20 = 1000 twips.
std::int32_t frm9ScaleEdit::twipsX(float x) const {
    return nearest((double(x) / Zoom() + hscCanvas->value()) * 20);
}

std::int32_t frm9ScaleEdit::twipsY(float y) const {
    return nearest((double(y) / Zoom() + vscCanvas->value()) * 20);
}

std::int32_t frm9ScaleEdit::nearGuides(std::int32_t X, std::int32_t Y) const {
    // A guide within 60 / zoom twips of the pointer is caught, which is 3 canvas pixels. Integer
    // division makes it 7 twips rather than 7.5 at zoom 8.
    const std::int64_t c = 60 / Zoom();
    const auto near = [c](std::int32_t guide, std::int32_t at) {
        return std::llabs(std::int64_t(guide) - at) < c;
    };
    // The minimum guide of an axis wins over its maximum.
    std::int32_t flags = 0;
    if (near(rect_.Xmin, X))
        flags |= 1;
    else if (near(rect_.Xmax, X))
        flags |= 2;
    if (near(rect_.Ymin, Y))
        flags |= 4;
    else if (near(rect_.Ymax, Y))
        flags |= 8;
    return flags;
}

Qt::CursorShape frm9ScaleEdit::pointerOf(std::int32_t flags) const {
    // The flags are 1 for Xmin, 2 for Xmax, 4 for Ymin and 8 for Ymax. 5 and 10 are the min-min
    // and max-max corners, and 6 and 9 are the other two.
    switch (flags) {
    case 5:
    case 10:
        return Qt::SizeFDiagCursor;
    case 6:
    case 9:
        return Qt::SizeBDiagCursor;
    case 1:
    case 2:
        return Qt::SizeHorCursor;
    case 4:
    case 8:
        return Qt::SizeVerCursor;
    default:
        return Qt::ArrowCursor;
    }
}

void frm9ScaleEdit::picCanvas_MouseDown(int Button, int, float X, float Y) {
    // Any button other than the left one ends a drag or pan that is under way.
    if (Button != 1) {
        dragFlags_ = 0;
        picCanvas->setCursor(Qt::ArrowCursor);
        picCanvas->Tag.clear();
        return;
    }
    const std::int32_t x = twipsX(X);
    const std::int32_t y = twipsY(Y);
    dragFlags_ = nearGuides(x, y);
    picCanvas->setCursor(pointerOf(dragFlags_));
    // The grab offset keeps the guide at its distance from the pointer, so the guide does not jump
    // to the pointer when the drag starts.
    grabX_ = 0;
    grabY_ = 0;
    if (dragFlags_ & 1)
        grabX_ = rect_.Xmin - x;
    else if (dragFlags_ & 2)
        grabX_ = rect_.Xmax - x;
    if (dragFlags_ & 4)
        grabY_ = rect_.Ymin - y;
    else if (dragFlags_ & 8)
        grabY_ = rect_.Ymax - y;
    // A press that catches no guide pans the canvas instead.
    if (dragFlags_ == 0)
        canvas_.StartPan(QPointF(X, Y));
    // The tag marks a press that is under way; MouseMove ignores left-button moves without it.
    picCanvas->Tag = QStringLiteral("Drag");
}

void frm9ScaleEdit::picCanvas_MouseMove(int Button, int, float X, float Y) {
    // A move with no button held only updates the pointer shape for the guides under it.
    if (Button != 1) {
        picCanvas->setCursor(pointerOf(nearGuides(twipsX(X), twipsY(Y))));
        return;
    }
    if (picCanvas->Tag != QLatin1String("Drag"))
        return;
    if (dragFlags_ == 0) {
        canvas_.PanTo(QPointF(X, Y));
        return;
    }
    // A dragged guide stays within the symbol, from 0 to its width or height in twips. The sum is
    // taken in 64 bits before the clamp.
    const std::int32_t x =
        std::int32_t(std::clamp<std::int64_t>(std::int64_t(twipsX(X)) + grabX_, 0, width_));
    const std::int32_t y =
        std::int32_t(std::clamp<std::int64_t>(std::int64_t(twipsY(Y)) + grabY_, 0, height_));
    // The guides of an axis stay a pixel apart.
    if (dragFlags_ & 1)
        rect_.Xmin = std::min(x, rect_.Xmax - 20);
    else if (dragFlags_ & 2)
        rect_.Xmax = std::max(x, rect_.Xmin + 20);
    if (dragFlags_ & 4)
        rect_.Ymin = std::min(y, rect_.Ymax - 20);
    else if (dragFlags_ & 8)
        rect_.Ymax = std::max(y, rect_.Ymin + 20);
    DrawGuide();
}

void frm9ScaleEdit::picCanvas_MouseUp(int, int, float, float) {
    dragFlags_ = 0;
    picCanvas->Tag.clear();
}

QLineEdit* frm9ScaleEdit::box(Guide guide) const {
    const std::array<QLineEdit*, 4> boxes = {txtXMin, txtXMax, txtYMin, txtYMax};
    return boxes[std::size_t(guide)];
}

void frm9ScaleEdit::boxFocused(Guide guide) {
    // A partner box whose text does not parse counts as 0.
    const auto number = [](const QLineEdit* other) {
        return vb::ParseNumber(other->text()).value_or(0);
    };
    double min = 0;
    double max = 0;
    switch (guide) {
    case XMin:
        // XMin may range from the symbol's left edge, given relative to the base point, up to one
        // pixel below XMax as that box reads now. The other three guides follow the same pattern
        // against their partners and the symbol's far edges.
        min = -baseX_ / 20.0;
        max = number(txtXMax) - 1;
        break;
    case XMax:
        min = number(txtXMin) + 1;
        max = (width_ - double(baseX_)) / 20;
        break;
    case YMin:
        min = -baseY_ / 20.0;
        max = number(txtYMax) - 1;
        break;
    case YMax:
        min = number(txtYMin) + 1;
        max = (height_ - double(baseY_)) / 20;
        break;
    }
    clsNumTextBox* numberBox = m_ntxt[std::size_t(guide)];
    numberBox->Min(min);
    numberBox->Max(max);
}

void frm9ScaleEdit::boxValidated(Guide guide) {
    const auto typed = vb::ParseNumber(box(guide)->text());
    // Text that does not parse leaves the guide unchanged.
    if (!typed)
        return;
    // A Single times 20, as typed.
    const float value = float(*typed) * 20.0f;
    const bool x = guide == XMin || guide == XMax;
    constexpr std::int32_t ScaleGridRect::*kGuide[4] = {&ScaleGridRect::Xmin, &ScaleGridRect::Xmax,
                                                        &ScaleGridRect::Ymin, &ScaleGridRect::Ymax};
    // Typed 12.5 gives 250 twips, and with baseX_ 200 Xmin becomes 450. The sum is clamped to the
    // int32 range.
    rect_.*kGuide[guide] = std::int32_t(std::clamp<std::int64_t>(
        std::int64_t(nearest(value)) + (x ? baseX_ : baseY_), INT32_MIN, INT32_MAX));
    DrawGuide();
}
