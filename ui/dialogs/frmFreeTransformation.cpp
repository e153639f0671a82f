/*
 * Lets the user move the four corners of a quadrilateral that a vector shape is freely transformed
 * into, and previews the transformed shape on a zoomable, scrollable canvas. Corners live in
 * corners_ as twips (20 per pixel) and appear in pixels in eight text boxes. One shared number box
 * follows the focus to validate typed values, while the canvas mouse handlers drag corners or pan.
 * Each accepted change runs mapShape, makePreview and draw in that order. inPropertyVector must
 * run first to set the target and build the working copy, and Accept writes the corners back to
 * the target.
 */
#include "ui/dialogs/frmFreeTransformation.h"

#include "core/TwipsField.h"
#include "core/mdlMainGeometry.h"
#include "core/prompt.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "import/SymbolPreviewFile.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "ui/dialogs/SettingsDialogs.h"
#include "ui/widgets/ControlEvents.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsFrame.h"
#include "ui/widgets/clsNumTextBox.h"

#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr std::int64_t Int32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Narrows 64-bit scroll and drawing values to int by clamping, so far-off bounds saturate instead
// of wrapping.
int toInt(std::int64_t value) {
    return int(std::clamp(value, Int32Min, Int32Max));
}

// The diagonal a corner's line must cross, and its opposite corner (0-based).
struct Opposite {
    // q is the opposite corner's index, and d1 and d2 are the ends of the diagonal joining the two
    // neighbours. For corner 1 (index 0), the opposite is index 2 and the diagonal runs from index
    // 1 to index 3.
    std::size_t q, d1, d2;
};
constexpr std::array<Opposite, 4> Opposites{{{2, 1, 3}, {3, 0, 2}, {0, 1, 3}, {1, 0, 2}}};

// Works in long double because each 32-bit difference can reach about 2^32, and its square would
// overflow int64.
long double squared(std::int64_t dx, std::int64_t dy) {
    return static_cast<long double>(dx) * dx + static_cast<long double>(dy) * dy;
}

// A corner either way (pixels): its twips fit what a movie's coordinates hold. The box checks the
// text as a Single, and Singles this large lie 4 apart: the bound is one of them, low enough
// that a text reading as it (up to half a step above) still fits, and a step above does not.
constexpr double kCornerMax = 53687088;
// Pins the comment's claims at compile time: the bound is an exact float at or above 2^25, its
// twips plus half a step fit TwipsField::Max, and the next float up exceeds MaxPixels.
static_assert(static_cast<float>(kCornerMax) == kCornerMax && kCornerMax >= (1 << 25) &&
              (kCornerMax + 2) * 20 <= TwipsField::Max && (kCornerMax + 4) > TwipsField::MaxPixels);

constexpr int InputWidth = 196;
constexpr int CmdHeight = 40;

} // namespace

frmFreeTransformation::frmFreeTransformation(QWidget* parent)
    : NumberBoxDialog(parent), canvas_(this) {
    setWindowTitle(QStringLiteral("自由変形"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    picBackCanvas = canvas_.picBackCanvas;
    picCanvas = canvas_.picCanvas;
    hscCanvas = canvas_.hscCanvas;
    vscCanvas = canvas_.vscCanvas;
    cboScale = canvas_.cboScale;
    // The preview and corner handles depend on zoom and scroll, so both changes trigger a full
    // redraw.
    canvas_.ZoomChanged = [this] { draw(); };
    canvas_.Scrolled = [this] { draw(); };
    connect(picCanvas, &PictureBox::MouseDown, this,
            [this](int button, int, float x, float y) { canvasDown(button, x, y); });
    connect(picCanvas, &PictureBox::MouseMove, this,
            [this](int button, int, float x, float y) { canvasMove(button, x, y); });
    connect(picCanvas, &PictureBox::MouseUp, this, [this](int, int, float, float) { canvasUp(); });

    // Still loading: the first entry is shown and the zoom stays 1.
    cboScale->setCurrentIndex(0);

    clsFrame* frame = nullptr;
    picFraInput = SettingsDialogs::FramedBox(this, this, QStringLiteral("座標値入力"),
                                             QRect(0, 0, InputWidth, 4 * 76 + 24), frame);
    frames_.push_back(frame);
    // Captions run clockwise from top-left, the same order as the corner indices 1 to 4 used in
    // fullRectangle and Opposites.
    static const std::array<const char*, 4> captions{"左上", "右上", "右下", "左下"};
    for (std::size_t i = 0; i < 4; ++i) {
        PictureBox* group =
            SettingsDialogs::FramedBox(this, picFraInput, QString::fromUtf8(captions[i]),
                                       QRect(8, 20 + int(i) * 76, InputWidth - 16, 70), frame);
        frames_.push_back(frame);
        const auto box = [&](const QString& label, int top) {
            auto* caption = new QLabel(label, group);
            caption->setGeometry(10, top + 2, 24, 18);
            auto* text = new QLineEdit(group);
            text->setGeometry(36, top, InputWidth - 60, 20);
            text->setAlignment(Qt::AlignRight);
            // Focus events must reach eventFilter, which moves the shared number box and records
            // which corner is being edited.
            text->installEventFilter(this);
            return text;
        };
        txtX[i] = box(QStringLiteral("X："), 18);
        txtY[i] = box(QStringLiteral("Y："), 42);
    }
    // A single number box serves all eight text boxes. It starts on the first X box and is
    // re-pointed on each focus change.
    m_ntxtXY = NumberBox(txtX[0], 3, -kCornerMax, kCornerMax);
    connect(m_ntxtXY, &clsNumTextBox::Validate, this, &frmFreeTransformation::txtXY_Validate);

    cmdDefault = new QPushButton(QStringLiteral("デフォルト値"), this);
    cmdDefault->setAutoDefault(false);
    connect(cmdDefault, &QPushButton::clicked, this, &frmFreeTransformation::cmdDefault_Click);

    picCmdBack = new QWidget(this);
    picCmdBack->setGeometry(0, 0, InputWidth, CmdHeight);
    CreateButtons(QRect(4, 6, 90, 30), QRect(102, 6, 90, 30));
    // The buttons are reparented into the bottom strip so that layout can move them as one block.
    cmdOK->setParent(picCmdBack);
    cmdCancel->setParent(picCmdBack);
    cmdCancel->setText(QStringLiteral("ｷｬﾝｾﾙ(&C)"));

    setMinimumSize(InputWidth * 2 + 120, picFraInput->height() + 30 + 2);
    resize(680, 500);
}

frmFreeTransformation::~frmFreeTransformation() = default;

// Gets the screen x of the shape's left edge by centring the shape, offset by the scroll value, at
// the current zoom. For example, a 400-pixel canvas with scroll 0, a 100-pixel shape and zoom 2
// gives 200 - 50*2 = 100.
std::int64_t frmFreeTransformation::CanvasLeft() const {
    const std::int64_t w = target_ ? target_->Width() : 0;
    return picCanvas->width() / 2 - (hscCanvas->value() + w / 2) * Zoom();
}

std::int64_t frmFreeTransformation::CanvasTop() const {
    const std::int64_t h = target_ ? target_->height() : 0;
    return picCanvas->height() / 2 - (vscCanvas->value() + h / 2) * Zoom();
}

// Converts twips to screen pixels with truncating division. At zoom 2, x = 200 twips lands
// 200*2/20 = 20 pixels right of CanvasLeft.
std::array<std::int64_t, 2> frmFreeTransformation::ScreenOf(POINT p) const {
    return {CanvasLeft() + std::int64_t(p.x) * Zoom() / 20,
            CanvasTop() + std::int64_t(p.y) * Zoom() / 20};
}

// k is 1-based. The value is divided as a double, so 30 twips shows as 1.5.
void frmFreeTransformation::showCorner(std::int32_t k) {
    const POINT p = Corner(k);
    txtX[std::size_t(k - 1)]->setText(vb::CStr(double(p.x) / 20));
    txtY[std::size_t(k - 1)]->setText(vb::CStr(double(p.y) / 20));
}

// Resets the corners to the shape's own box in twips, clockwise from the top-left, and refreshes
// all eight boxes.
void frmFreeTransformation::fullRectangle() {
    const std::int32_t w = target_->Width() * 20;
    const std::int32_t h = target_->height() * 20;
    corners_ = {POINT{0, 0}, POINT{w, 0}, POINT{w, h}, POINT{0, h}};
    for (std::int32_t k = 1; k <= 4; ++k)
        showCorner(k);
}

// target_ points at the caller's object, and working_ is an owned copy of its size and line
// options that receives the transformed shape.
void frmFreeTransformation::inPropertyVector(clsPropertyVector& object) {
    target_ = &object;
    working_ = std::make_unique<clsPropertyVector>();
    working_->Width(object.Width());
    working_->height(object.height());
    object.CopyToLineOption(*working_);
    for (std::int32_t i = 0; i < 4; ++i)
        corners_.at(std::size_t(i)) = object.FreeTransPoint(i);
    // Corners 1 and 3 both at the origin count as untransformed. The shape is then copied
    // unchanged and the corners reset to the full box.
    if (corners_[0] == POINT{} && corners_[2] == POINT{}) {
        working_->inVector(object.inVector());
        fullRectangle();
    } else {
        mapShape();
        for (std::int32_t k = 1; k <= 4; ++k)
            showCorner(k);
    }
    makePreview();
}

void frmFreeTransformation::mapShape() {
    const auto& shape = target_->inVector();
    // A missing shape leaves the working copy with no vector.
    working_->inVector(shape ? shape->GetFreeTransVector(target_->Width() * 20,
                                                         target_->height() * 20, corners_[0],
                                                         corners_[1], corners_[2], corners_[3])
                             : nullptr);
}

void frmFreeTransformation::makePreview() {
    // The bounds start at the shape's box and are replaced only if PreView completes. If it
    // throws, the box bounds are kept.
    bounds_ = {0, 0, target_->Width() * 20, target_->height() * 20};
    const QString path = SymbolPreviewFile(clsPropertyVector::PreviewFolder());
    // A movie an earlier preview left there is never shown as this one.
    QFile::remove(path);
    Bounds widened = bounds_;
    try {
        working_->PreView(widened.xMin, widened.xMax, widened.yMin, widened.yMax);
        bounds_ = widened;
    } catch (const std::exception&) {
    }
    const std::int64_t xMin = bounds_.xMin, xMax = bounds_.xMax;
    const std::int64_t yMin = bounds_.yMin, yMax = bounds_.yMax;
    canvas_.ScrollRedraw(false);
    // The scroll range in pixels spans the bounds plus 1024 on each side. Bounds of 0 to 2000
    // twips give -1024 to 1124.
    hscCanvas->setRange(toInt(xMin / 20 - 1024), toInt((xMax - xMin) / 20 + xMin / 20 + 1024));
    vscCanvas->setRange(toInt(yMin / 20 - 768), toInt((yMax - yMin) / 20 + yMin / 20 + 768));
    canvas_.ScrollRedraw(true);
    // If loading fails, the old movie is unloaded so that no stale picture remains.
    if (!canvas_.LoadMovie(path))
        canvas_.UnloadMovie();
}

void frmFreeTransformation::drawPreview() {
    const std::int64_t left = CanvasLeft(), top = CanvasTop();
    const std::int32_t z = Zoom();
    // The stage's corner: the box's corner moved by the widened bounds.
    canvas_.DrawMovie(QPoint(toInt(left + std::int64_t(bounds_.xMin / 20) * z),
                             toInt(top + std::int64_t(bounds_.yMin / 20) * z)));
    {
        QPainter painter(&picCanvas->Image());
        painter.setPen(QColor(0, 0, 0));
        painter.setBrush(Qt::NoBrush);
        // The +1 makes the outline enclose the last pixel row and column of the original box at
        // any zoom.
        const double w = double(target_->Width()) * z + 1;
        const double h = double(target_->height()) * z + 1;
        painter.drawRect(QRectF(double(left), double(top), w, h));
    }
    canvas_.KeepPicture();
}

void frmFreeTransformation::drawCorners() {
    picCanvas->Cls();
    for (std::size_t i = 0; i < 4; ++i) {
        // The screen positions are cached so that cornerAt and canvasDown hit-test against exactly
        // what was last drawn.
        const auto s = ScreenOf(corners_[i]);
        screen_[i] = s;
    }
    {
        QPainter painter(&picCanvas->Image());
        // The edges are drawn with XOR so that they stay visible over any colour in the preview.
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.setPen(QColor(170, 170, 170));
        const auto at = [this](std::size_t i) {
            return QPointF(double(screen_[i][0]), double(screen_[i][1]));
        };
        // Starting and ending at corner 4 draws all four edges of the closed quadrilateral.
        const std::array<std::size_t, 5> order{3, 0, 1, 2, 3};
        for (std::size_t i = 0; i + 1 < order.size(); ++i)
            painter.drawLine(at(order[i]), at(order[i + 1]));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.setPen(QColor(0, 0, 0));
        painter.setBrush(QColor(255, 255, 255));
        for (std::size_t i = 0; i < 4; ++i)
            painter.drawEllipse(QRectF(at(i) - QPointF(2, 2), QSizeF(5, 5)));
    }
    picCanvas->Refresh();
}

void frmFreeTransformation::draw() {
    if (!target_)
        return;
    drawPreview();
    drawCorners();
}

// Accepts p only when the segment from p to the opposite corner meets the neighbours' diagonal
// strictly before reaching p. A point lying on the diagonal gives equal distances and is rejected
// as well.
bool frmFreeTransformation::MoveCorner(std::int32_t k, POINT p) {
    if (k < 1 || k > 4)
        return false;
    const Opposite& o = Opposites.at(std::size_t(k - 1));
    const POINT q = corners_[o.q];
    POINT crossing;
    if (!mdlMain::GetSegmentIntersection(p, q, corners_[o.d1], corners_[o.d2], crossing))
        return false;
    if (squared(std::int64_t(crossing.x) - q.x, std::int64_t(crossing.y) - q.y) >=
        squared(std::int64_t(p.x) - q.x, std::int64_t(p.y) - q.y))
        return false;
    corners_.at(std::size_t(k - 1)) = p;
    showCorner(k);
    return true;
}

void frmFreeTransformation::txtXY_Validate(bool& Cancel) {
    // focused_ is the 1-based corner that eventFilter recorded. Both of that corner's boxes are
    // parsed together.
    const std::size_t i = std::size_t(focused_ - 1);
    const auto twips = [](const QLineEdit* box) -> std::optional<std::int32_t> {
        const auto value = vb::ParseNumber(box->text());
        if (!value)
            return std::nullopt;
        // The pixel value is rounded to a whole pixel before scaling, so 2.5 becomes 40 twips and
        // 3.5 becomes 80.
        const double t = vb::RoundHalfEven(*value) * 20;
        // The range is checked in double before the cast, because casting an out-of-range value is
        // undefined. A NaN also fails this comparison.
        if (!(t >= double(Int32Min) && t <= double(Int32Max)))
            return std::nullopt;
        return std::int32_t(t);
    };
    const auto x = twips(txtX[i]);
    const auto y = twips(txtY[i]);
    if (x && y && MoveCorner(focused_, POINT{*x, *y})) {
        mapShape();
        makePreview();
        draw();
        return;
    }
    prompt::MsgBox(QStringLiteral("範囲外の数値が入力されました。"), prompt::Buttons::OKOnly,
                   prompt::Icon::Exclamation, QStringLiteral("入力値不正"));
    // On failure, the focused box is restored to the number box's default string and Cancel is
    // set.
    if (QLineEdit* box = m_ntxtXY->TextObject())
        box->setText(m_ntxtXY->DefaultString());
    Cancel = true;
}

void frmFreeTransformation::cmdDefault_Click() {
    fullRectangle();
    // While still loading, only the corners and boxes are reset, with no remapping or preview.
    if (canvas_.blLoading())
        return;
    // The untransformed shape is restored directly instead of being mapped through a full-box
    // transform.
    working_->inVector(target_->inVector());
    makePreview();
    draw();
}

void frmFreeTransformation::Accept() {
    // Without a target, nothing is written and the dialog still closes as accepted.
    if (target_)
        for (std::int32_t i = 0; i < 4; ++i)
            target_->FreeTransPoint(i, corners_.at(std::size_t(i)));
    blCancel(false);
    accept();
}

std::int32_t frmFreeTransformation::cornerAt(float x, float y) const {
    const std::int64_t px = std::llround(x), py = std::llround(y);
    // A hit lies within 2 pixels on both axes. When handles overlap, the lowest-numbered corner
    // wins, and 0 means no hit.
    for (std::size_t i = 0; i < 4; ++i)
        if (std::llabs(screen_[i][0] - px) < 3 && std::llabs(screen_[i][1] - py) < 3)
            return std::int32_t(i + 1);
    return 0;
}

void frmFreeTransformation::canvasDown(int button, float x, float y) {
    if (button != 1)
        return;
    const std::int32_t k = cornerAt(x, y);
    if (k) {
        drag_ = k;
        picCanvas->setCursor(Qt::SizeAllCursor);
        const auto& s = screen_[std::size_t(k - 1)];
        // The grab offset keeps the corner from jumping to the cursor when a drag starts off the
        // handle's exact centre.
        grabOffset_ = {double(s[0]) - x, double(s[1]) - y};
        return;
    }
    picCanvas->unsetCursor();
    // -1 marks panning, 0 marks idle, and 1 to 4 mark the corner being dragged.
    drag_ = -1;
    canvas_.StartPan(QPointF(x, y));
}

void frmFreeTransformation::canvasMove(int button, float x, float y) {
    // Without a left-button drag in progress, only the hover cursor is updated.
    if (button != 1 || drag_ == 0) {
        if (cornerAt(x, y))
            picCanvas->setCursor(Qt::SizeAllCursor);
        else
            picCanvas->unsetCursor();
        return;
    }
    if (drag_ > 0) {
        // Halves to even, as the twips are rounded everywhere else.
        const double cx = vb::RoundHalfEven((x + grabOffset_[0] - double(CanvasLeft())) * 20);
        const double cy = vb::RoundHalfEven((y + grabOffset_[1] - double(CanvasTop())) * 20);
        // The twips are divided by zoom with truncation toward zero. At zoom 2, 15.5 pixels
        // becomes 310, then 155 twips.
        const auto px = std::int64_t(cx) / Zoom(), py = std::int64_t(cy) / Zoom();
        // Positions outside int32 are dropped silently, and the corner stays where it was.
        if (px < Int32Min || px > Int32Max || py < Int32Min || py > Int32Max)
            return;
        if (MoveCorner(drag_, POINT{std::int32_t(px), std::int32_t(py)}))
            drawCorners();
        return;
    }
    canvas_.PanTo(QPointF(x, y));
}

void frmFreeTransformation::canvasUp() {
    if (drag_ > 0) {
        mapShape();
        makePreview();
        draw();
    }
    // The drag state is cleared after both dragging and panning.
    drag_ = 0;
}

bool frmFreeTransformation::eventFilter(QObject* watched, QEvent* event) {
    // Every time, the focus it kept coming back included: the number box follows the focus to
    // each box (one left for a control that does not validate was checked as the focus went on).
    ControlEvents::FocusKept(watched, *event);
    if (event->type() == QEvent::FocusIn)
        for (std::size_t i = 0; i < 4; ++i)
            if (watched == txtX[i] || watched == txtY[i]) {
                // Re-pointing the number box means the next validation reads the box that actually
                // has the focus.
                m_ntxtXY->Follow(static_cast<QLineEdit*>(watched));
                focused_ = std::int32_t(i + 1);
            }
    return NumberBoxDialog::eventFilter(watched, event);
}

void frmFreeTransformation::layout() {
    const int w = width(), h = height();
    picCmdBack->move(w - picCmdBack->width(), h - picCmdBack->height());
    picFraInput->move(w - picFraInput->width(), 30);
    cboScale->setGeometry(picFraInput->x(), 4, 100, 22);
    cmdDefault->setGeometry(picFraInput->x(), picFraInput->geometry().bottom() + 8, 100, 28);
    // The input frame and buttons hug the right edge, and the canvas fills everything to the left
    // of the frame.
    canvas_.Place(QRect(0, 0, picFraInput->x() - 5, h - 2));
}

void frmFreeTransformation::resizeEvent(QResizeEvent* event) {
    NumberBoxDialog::resizeEvent(event);
    // The layout must come before draw, since CanvasLeft and CanvasTop depend on the canvas size.
    layout();
    draw();
}

void frmFreeTransformation::showEvent(QShowEvent* event) {
    NumberBoxDialog::showEvent(event);
    layout();
    draw();
    // Shown, the editor takes zoom choices at once rather than from its first activation.
    canvas_.blLoading(false);
}
