/*
 * Builds the preview editors' canvas controls inside a form and draws the loaded movie's first
 * frame into the canvas at the chosen zoom. The constructor wires the bars, the zoom list and a
 * subclass of the form's window. Bar moves and pans reach the editor through Scrolled, and zoom
 * picks reach it through ZoomChanged. LoadMovie reads the movie once into a shared movie and a
 * renderer, and DrawMovie renders only the rectangle of the canvas that the stage covers. PanTo
 * reads the pan state that StartPan sets.
 */
#include "ui/dialogs/PreviewEditorCanvas.h"

#include "core/vb/rounding.h"
#include "platform/player/SwfReader.h"
#include "platform/player/SwfRenderer.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/SysColor.h"
#include "ui/widgets/clsSubClass.h"

#include <QComboBox>
#include <QFileInfo>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

// Each of the three low bytes is 224, so the channel order does not matter here.
constexpr std::int32_t kCanvasColour = 224 | 224 << 8 | 224 << 16;
// Width of the vertical bar and height of the horizontal one, in pixels; Place lays both bars out
// from it.
constexpr std::int32_t kBarThickness = 16;

} // namespace

PreviewEditorCanvas::PreviewEditorCanvas(QWidget* form) : form_(form) {
    picBackCanvas = new PictureBox(form);
    picBackCanvas->setObjectName(QStringLiteral("picBackCanvas"));
    picBackCanvas->setFocusPolicy(Qt::NoFocus);
    picBackCanvas->BackColor(SysColor::ButtonShadow);
    picCanvas = new PictureBox(picBackCanvas);
    picCanvas->setObjectName(QStringLiteral("picCanvas"));
    picCanvas->setFocusPolicy(Qt::NoFocus);
    picCanvas->ScaleMode(PictureBox::ScaleModes::Pixels);
    picCanvas->BackColor(kCanvasColour);
    picCanvas->ForeColor(0xFFFFFF);
    hscCanvas = new QScrollBar(Qt::Horizontal, picBackCanvas);
    vscCanvas = new QScrollBar(Qt::Vertical, picBackCanvas);
    for (QScrollBar* bar : {hscCanvas, vscCanvas}) {
        // The bars start with an empty range, so they stay at 0 until the editor gives them one.
        bar->setRange(0, 0);
        bar->setPageStep(16);
        // Every value change goes through barMoved, which forwards it only while ScrollRedraw is
        // on.
        QObject::connect(bar, &QScrollBar::valueChanged, form, [this] { barMoved(); });
    }
    cboScale = new QComboBox(form);
    // The items read 100% to 500%, and their data 1 to 5 is what cboScale_Click takes as the zoom.
    for (std::int32_t z = 1; z <= 5; ++z)
        cboScale->addItem(QString::number(z * 100) + u'%', z);
    // No entry is chosen at first, so Zoom stays 1 until one is picked.
    cboScale->setCurrentIndex(-1);
    QObject::connect(cboScale, &QComboBox::currentIndexChanged, form, [this] { cboScale_Click(); });

    m_inSC = new clsSubClass(form);
    QObject::connect(
        m_inSC, &clsSubClass::WndProc, form,
        [this](QWidget*, std::uint32_t uMsg, std::intptr_t& wParam, std::intptr_t& lParam,
               std::intptr_t&, bool&) {
            // The wheel delta is the signed high word of wParam, and the pointer's screen position
            // is the two signed words of lParam. An activation ends loading, so zoom picks count
            // from then on.
            if (uMsg == modSubClass::WM_MOUSEWHEEL)
                wheel(std::int16_t((wParam >> 16) & 0xFFFF),
                      QPoint(std::int16_t(lParam & 0xFFFF), std::int16_t((lParam >> 16) & 0xFFFF)));
            else if (uMsg == modSubClass::WM_ACTIVATE && wParam != 0)
                loading_ = false;
        });
    m_inSC->SubClass(form);
}

PreviewEditorCanvas::~PreviewEditorCanvas() {
    // Stops watching the form's window, whose handler calls back into this object.
    m_inSC->UnSubClass();
}

void PreviewEditorCanvas::Place(const QRect& place) {
    picBackCanvas->setGeometry(place);
    // One pixel is left between the canvas and the bars. For example, a 400×300 place gives a
    // 383×283 canvas with bars at x 384 and y 284. A place smaller than a bar gives an empty
    // canvas, not a negative size.
    const int w = std::max(0, place.width() - kBarThickness - 1);
    const int h = std::max(0, place.height() - kBarThickness - 1);
    picCanvas->setGeometry(0, 0, w, h);
    vscCanvas->setGeometry(place.width() - kBarThickness, 0, kBarThickness, h);
    hscCanvas->setGeometry(0, place.height() - kBarThickness, w, kBarThickness);
}

QSize PreviewEditorCanvas::CanvasSize() const {
    return picCanvas->Image().size();
}

bool PreviewEditorCanvas::LoadMovie(const QString& path) {
    if (!QFileInfo(path).isFile())
        return false;
    const player::ReadResult read = player::LoadSwfFile(path);
    // A file that exists but does not parse leaves the earlier movie and renderer in place.
    if (!read.movie)
        return false;
    movie_ = read.movie;
    // The renderer shares the movie it draws, and assigning both here drops the previous pair.
    renderer_ = std::make_unique<player::SwfRenderer>(movie_);
    return true;
}

void PreviewEditorCanvas::UnloadMovie() {
    renderer_.reset();
    movie_.reset();
}

QSize PreviewEditorCanvas::MovieSize() const {
    if (!movie_)
        return {};
    // Frame sizes are in twips, 20 to a pixel: 5000 twips give 250 pixels, and a negative size
    // gives 0.
    const auto pixels = [](std::int64_t twips) {
        return int(std::clamp<std::int64_t>(twips / 20, 0, std::numeric_limits<int>::max()));
    };
    return QSize(pixels(movie_->frameSize.Width()), pixels(movie_->frameSize.Height()));
}

void PreviewEditorCanvas::DrawMovie(QPoint corner) {
    // Dropping the kept picture first makes Cls clear to the plain background rather than to an
    // older frame.
    picCanvas->Picture(QImage());
    picCanvas->Cls();
    if (!renderer_)
        return;
    QImage& image = picCanvas->Image();
    const QSize stage = MovieSize();
    // In 64 bits: a stage of 9999 pixels at 500 % lies far beyond the canvas.
    const auto edge = [](int from, int pixels, int z, int limit) {
        return int(
            std::clamp<std::int64_t>(std::int64_t(from) + std::int64_t(pixels) * z, 0, limit));
    };
    // The part of the stage on the canvas: its near edges are clamped into the canvas, and its far
    // edges are one less than the clamped far coordinate.
    const QRect shown(
        QPoint(std::clamp(corner.x(), 0, image.width()), std::clamp(corner.y(), 0, image.height())),
        QPoint(edge(corner.x(), stage.width(), zoom_, image.width()) - 1,
               edge(corner.y(), stage.height(), zoom_, image.height()) - 1));
    // A stage lying wholly outside the canvas leaves the right edge before the left, so nothing is
    // drawn.
    if (shown.isEmpty())
        return;
    player::RenderOptions options;
    options.scale = zoom_;
    // The offset is in movie pixels. It is the stage origin xMin / 20 less corner / zoom, so a
    // corner x of 10 at zoom 2 shifts it by 5.
    options.offset = QPointF(movie_->frameSize.xMin / 20.0 - double(corner.x()) / zoom_,
                             movie_->frameSize.yMin / 20.0 - double(corner.y()) / zoom_);
    options.clip = shown;
    options.antialias = true;
    // Only frame 0 is rendered, which is the first frame the editors show.
    renderer_->Render(image, 0, options);
}

void PreviewEditorCanvas::KeepPicture() {
    // Later Cls calls restore this image, so drawing over the movie can be cleared without
    // rendering it again.
    picCanvas->Picture(picCanvas->Image());
}

void PreviewEditorCanvas::StartPan(QPointF pointer) {
    panStart_ = QPoint(hscCanvas->value(), vscCanvas->value());
    // For example, a pointer at (12.5, 7.4) at zoom 3 gives the anchor (13, 8): 12.5 rounds half
    // to even to 12, 7.4 rounds to 7, and 3 / 2 adds 1.
    panAnchor_ = QPoint(int(vb::RoundHalfEven(pointer.x())) + zoom_ / 2,
                        int(vb::RoundHalfEven(pointer.y())) + zoom_ / 2);
}

void PreviewEditorCanvas::PanTo(QPointF pointer) {
    // The bars are moved quietly so that each setValue stays silent; a single Scrolled call
    // follows if either bar moved.
    scrollRedraw_ = false;
    bool moved = false;
    const auto pan = [&](QScrollBar* bar, int start, int anchor, double at) {
        // For example, an anchor of 13 with the pointer at 4.2 at zoom 3 gives floor(9 / 3) = 3,
        // so the bar goes 3 past its start. A pointer past the anchor gives negative steps.
        const double step =
            std::floor(double(anchor - std::int64_t(vb::RoundHalfEven(at))) / zoom_);
        // The value is clamped while still a double, so a far drag cannot overflow the int.
        const int value = int(std::clamp<double>(start + step, bar->minimum(), bar->maximum()));
        if (value != bar->value()) {
            bar->setValue(value);
            moved = true;
        }
    };
    pan(hscCanvas, panStart_.x(), panAnchor_.x(), pointer.x());
    pan(vscCanvas, panStart_.y(), panAnchor_.y(), pointer.y());
    scrollRedraw_ = true;
    if (moved && Scrolled)
        Scrolled();
}

void PreviewEditorCanvas::cboScale_Click() {
    // Picks made while loading are ignored, and so is the cleared index -1.
    if (loading_ || cboScale->currentIndex() < 0)
        return;
    zoom_ = cboScale->currentData().toInt();
    if (ZoomChanged)
        ZoomChanged();
}

void PreviewEditorCanvas::wheel(std::int32_t delta, QPoint global) {
    // A zero from notches_ means this message makes no zoom step.
    const std::int32_t notches = notches_.Add(delta);
    if (notches == 0)
        return;
    // The window under the pointer decides, not the focused one.
    if (form_->childAt(form_->mapFromGlobal(global)) != picCanvas)
        return;
    // Away from the user (positive) towards "100%".
    const std::int32_t index = cboScale->currentIndex() - notches;
    // For example, at 300% (index 2) one positive notch gives index 1, which is 200%. Steps past
    // either end are dropped, not clamped. Setting the index runs cboScale_Click and then
    // ZoomChanged.
    if (index >= 0 && index < cboScale->count())
        cboScale->setCurrentIndex(index);
}

void PreviewEditorCanvas::barMoved() {
    // Bar changes made inside PanTo arrive here while scrollRedraw_ is off; PanTo reports them
    // once itself.
    if (scrollRedraw_ && Scrolled)
        Scrolled();
}
