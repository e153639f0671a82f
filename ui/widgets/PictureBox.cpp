/*
 * Implements the picture box. It keeps a persistent RGB32 image the size of the contents rect,
 * paints that image inside an optional sunken border, and turns widget events into form
 * notifications in the box's scale. resizeImage runs on each access to the image, so the image
 * follows the size even when no resize event arrives. It keeps the pixels that still fit and fills
 * new area with BackColor. Cls rebuilds the image from BackColor and the background picture;
 * Painter and TextOut draw into it; Refresh shows it.
 */
#include "ui/widgets/PictureBox.h"

#include "core/vb/rounding.h"
#include "ui/widgets/ControlEvents.h"
#include "ui/widgets/SysColor.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <qdrawutil.h>

PictureBox::PictureBox(QWidget* parent)
    : QWidget(parent), backColor_(SysColor::ButtonFace), foreColor_(SysColor::ButtonText) {
    setFocusPolicy(Qt::StrongFocus);
    // paintEvent covers every pixel, the border's 2 pixels and the image over the contents, so Qt
    // need not erase the widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button held are notifications too.
    setMouseTracking(true);
    // The image exists from the start, at least 1 by 1 pixel.
    resizeImage();
}

PictureBox::~PictureBox() = default;

QImage& PictureBox::Image() {
    resizeImage();
    return image_;
}

const QImage& PictureBox::Image() const {
    resizeImage();
    return image_;
}

std::unique_ptr<QPainter> PictureBox::Painter() {
    // Image() brings the picture to the current size before the painter opens on it.
    auto painter = std::make_unique<QPainter>(&Image());
    painter->setFont(drawingFont());
    painter->setPen(QPen(SysColor::ToQColor(foreColor_), 1));
    painter->setBrush(Qt::NoBrush);
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (xorMode_)
        painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    return painter;
}

void PictureBox::Picture(const QImage& picture) {
    // A null picture converts to a null image, which Cls takes as no background.
    background_ = picture.convertToFormat(QImage::Format_RGB32);
}

void PictureBox::Cls() {
    resizeImage();
    image_.fill(SysColor::ToQColor(backColor_));
    if (!background_.isNull()) {
        QPainter painter(&image_);
        painter.drawImage(0, 0, background_);
    }
}

void PictureBox::Refresh() {
    // repaint paints now; update would only schedule a paint.
    repaint();
}

std::int64_t PictureBox::Point(int x, int y) const {
    resizeImage();
    // The -1 cannot collide with a colour because the result is 64-bit.
    if (x < 0 || y < 0 || x >= image_.width() || y >= image_.height())
        return -1;
    return SysColor::FromQColor(QColor(image_.pixel(x, y)));
}

void PictureBox::BackColor(std::uint32_t colour) {
    backColor_ = colour;
    Cls();
    update();
}

void PictureBox::BorderStyle(int style) {
    // Any style other than 0 becomes 1. The 2-pixel margins match the 2-pixel panel that
    // paintEvent draws, so the image is 4 pixels smaller on each axis.
    borderStyle_ = style == 0 ? 0 : 1;
    const int m = borderStyle_ ? 2 : 0;
    setContentsMargins(m, m, m, m);
    resizeImage();
    update();
}

float PictureBox::ScaleWidth() const {
    return ToScale(float(Image().width()));
}

float PictureBox::ScaleHeight() const {
    return ToScale(float(Image().height()));
}

float PictureBox::ToScale(float pixels) const {
    // For example, 100 pixels give 1500 twips.
    return scaleMode_ == ScaleModes::Twips ? pixels * TwipsPerPixel : pixels;
}

int PictureBox::ToPixels(float units) const {
    const double px = scaleMode_ == ScaleModes::Twips ? double(units) / TwipsPerPixel : units;
    // For example, 37.5 twips give 2.5 pixels, which rounds to 2, and 52.5 twips give 3.5, which
    // rounds to 4.
    return int(vb::RoundHalfEven(px));
}

int PictureBox::TwipsToPixels(float twips) {
    return int(vb::RoundHalfEven(double(twips) / TwipsPerPixel));
}

QFont PictureBox::drawingFont() const {
    QFont f = font();
    // NoAntialias is added to the font's own strategy, so each text pixel is either the pen colour
    // or left unchanged, which keeps XOR drawing reversible.
    f.setStyleStrategy(QFont::StyleStrategy(f.styleStrategy() | QFont::NoAntialias));
    return f;
}

QSize PictureBox::TextExtent(const QString& text) const {
    const QFontMetrics metrics(drawingFont());
    return {metrics.horizontalAdvance(text), metrics.height()};
}

void PictureBox::TextOut(int x, int y, const QString& text, std::uint32_t colour) {
    auto painter = Painter();
    painter->setPen(SysColor::ToQColor(colour));
    // drawText places text by its baseline; adding the ascent puts the top of the cell at y.
    painter->drawText(QPoint(x, y + QFontMetrics(drawingFont()).ascent()), text);
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (borderStyle_)
        qDrawShadePanel(&painter, rect(), palette(), true, 2);
    painter.drawImage(contentsRect().topLeft(), Image());
}

void PictureBox::resizeImage() const {
    // Empty contents, for example when the border takes the whole widget, still give a 1 by 1
    // image, so the image is never null.
    const QSize size = contentsRect().size().expandedTo(QSize(1, 1));
    if (image_.size() == size)
        return;
    QImage next(size, QImage::Format_RGB32);
    next.fill(SysColor::ToQColor(backColor_));
    if (!image_.isNull()) {
        QPainter painter(&next);
        // The old picture is copied at the top left and cut off when the new size is smaller.
        painter.drawImage(0, 0, image_);
    }
    image_ = std::move(next);
}

void PictureBox::resizeEvent(QResizeEvent*) {
    resizeImage();
    // The image already has its new size when handlers run.
    emit Resize();
}

QPointF PictureBox::toScale(const QPointF& widgetPos) const {
    // The point is taken relative to the client area's corner. While the mouse is held it can be
    // negative or lie beyond the size.
    const QPointF p = widgetPos - QPointF(contentsRect().topLeft());
    return {ToScale(float(p.x())), ToScale(float(p.y()))};
}

void PictureBox::mousePressEvent(QMouseEvent* event) {
    afterDoubleClick_ = false;
    const QPointF p = toScale(event->position());
    // Only the platform's presses have a button state to compare with.
    releaseLost_ = event->spontaneous() && !(QGuiApplication::mouseButtons() & event->button());
    emit MouseDown(ControlEvents::Button(event->button()), ControlEvents::Shift(event->modifiers()),
                   float(p.x()), float(p.y()));
    releaseLost_ = false;
}

void PictureBox::mouseMoveEvent(QMouseEvent* event) {
    const QPointF p = toScale(event->position());
    emit MouseMove(ControlEvents::Button(event->buttons()),
                   ControlEvents::Shift(event->modifiers()), float(p.x()), float(p.y()));
}

void PictureBox::mouseReleaseEvent(QMouseEvent* event) {
    const QPointF p = toScale(event->position());
    emit MouseUp(ControlEvents::Button(event->button()), ControlEvents::Shift(event->modifiers()),
                 float(p.x()), float(p.y()));
    const bool inside = rect().contains(event->position().toPoint());
    // The widget's whole rect, border included, counts as inside. A press also clears the
    // double-click flag.
    if (inside && !afterDoubleClick_)
        emit Click();
    afterDoubleClick_ = false;
}

void PictureBox::mouseDoubleClickEvent(QMouseEvent*) {
    afterDoubleClick_ = true;
    emit DblClick();
}

void PictureBox::keyPressEvent(QKeyEvent* event) {
    const int original = ControlEvents::KeyCode(*event);
    int code = original;
    emit KeyDown(code, ControlEvents::Shift(*event));
    // A handler that zeroes a nonzero code ends the key: no KeyPress follows and there is no
    // default handling.
    if (original != 0 && code == 0)
        return;
    int ascii = ControlEvents::KeyAscii(*event);
    if (ascii != 0)
        emit KeyPress(ascii);
    QWidget::keyPressEvent(event);
}

void PictureBox::keyReleaseEvent(QKeyEvent* event) {
    int code = ControlEvents::KeyCode(*event);
    emit KeyUp(code, ControlEvents::Shift(*event));
}

void PictureBox::leaveEvent(QEvent*) {
    emit MouseLeave();
}

void PictureBox::focusInEvent(QFocusEvent*) {
    emit GotFocus();
}

void PictureBox::focusOutEvent(QFocusEvent*) {
    emit LostFocus();
}

void PictureBox::dragEnterEvent(QDragEnterEvent* event) {
    // Every proposed drag is accepted. DragOver's state is 0 on entry, 2 while moving and 1 on
    // leave, which passes null data and zero coordinates.
    event->acceptProposedAction();
    const QPointF p = toScale(event->position());
    emit DragOver(event->mimeData(), float(p.x()), float(p.y()), 0);
}

void PictureBox::dragMoveEvent(QDragMoveEvent* event) {
    event->acceptProposedAction();
    const QPointF p = toScale(event->position());
    emit DragOver(event->mimeData(), float(p.x()), float(p.y()), 2);
}

void PictureBox::dragLeaveEvent(QDragLeaveEvent*) {
    emit DragOver(nullptr, 0, 0, 1);
}

void PictureBox::dropEvent(QDropEvent* event) {
    event->acceptProposedAction();
    const QPointF p = toScale(event->position());
    emit DragDrop(event->mimeData(), float(p.x()), float(p.y()));
}
