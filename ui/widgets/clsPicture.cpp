/*
 * Holds one QImage for drawing. Load, LoadRes and CreateDDB all pass their image through hold,
 * which empties the object with UnLoad and then records the image, whether it came from a file or
 * resource (pic), and its header. ChangeColor edits the held pixels in place. ScaleDraw and
 * StretchDraw each compute a target rectangle and share drawScaled, while Draw copies the picture
 * unscaled. Every editing and drawing method does nothing while no image is held.
 */
#include "ui/widgets/clsPicture.h"

#include "core/FitToBox.h"
#include "core/StoredPath.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace {

// RGB with red in the low byte, as a Qt colour value.
QRgb toQRgb(std::int32_t color) {
    // Example: 0x0000FF (red in the low byte) gives qRgb(255, 0, 0); any bits above the third byte
    // are dropped.
    return qRgb(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
}

} // namespace

QImage* clsPicture::hold(QImage image, bool loaded) {
    // Emptying first means a null image leaves the object empty rather than keeping the previous
    // picture.
    UnLoad();
    if (image.isNull())
        return nullptr;
    image_ = std::move(image);
    held_ = true;
    loaded_ = loaded;
    header_ = {image_.width(), image_.height(), static_cast<std::int32_t>(image_.bytesPerLine()),
               image_.depth()};
    return &image_;
}

void clsPicture::ChangeColor(std::int32_t findColor, std::int32_t putColor) {
    if (!held_)
        return;
    // The pixel loop reads each scan line as 32-bit QRgb values, so any other format is converted
    // first; RGB32 and ARGB32 are kept as they are.
    if (image_.format() != QImage::Format_RGB32 && image_.format() != QImage::Format_ARGB32)
        image_ = image_.convertToFormat(QImage::Format_ARGB32);
    const QRgb find = toQRgb(findColor);
    const QRgb put = toQRgb(putColor);
    for (int y = 0; y < image_.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(image_.scanLine(y));
        for (int x = 0; x < image_.width(); ++x) {
            // Only the colour bits are compared and replaced; each pixel keeps its alpha byte, so
            // a transparent pixel stays transparent with its new colour.
            if ((line[x] & 0xFFFFFF) == (find & 0xFFFFFF))
                line[x] = (line[x] & 0xFF000000) | (put & 0xFFFFFF);
        }
    }
}

QImage* clsPicture::CreateDDB(std::int32_t Width, std::int32_t height) {
    // A zero or negative size empties the object and returns null, like a failed load.
    if (Width <= 0 || height <= 0) {
        UnLoad();
        return nullptr;
    }
    QImage image(Width, height, QImage::Format_RGB32);
    // The new bitmap starts all black.
    image.fill(Qt::black);
    return hold(std::move(image), false);
}

QImage* clsPicture::Load(const QString& fileName) {
    return hold(QImage(StoredPath::ToNative(fileName)), true);
}

QImage* clsPicture::LoadRes(std::int32_t resID, std::int32_t resType) {
    // The path puts the type before the id, e.g. resID 101 with resType 2 gives ":/res/2/101".
    QImage* image = hold(QImage(QStringLiteral(":/res/%1/%2").arg(resType).arg(resID)), true);
    if (!image)
        throw vb::VbError(326, QStringLiteral("clsPicture.LoadRes"),
                          QStringLiteral("リソース %1 が見つかりません。").arg(resID));
    return image;
}

void clsPicture::UnLoad() {
    image_ = QImage();
    held_ = false;
    loaded_ = false;
    header_ = {};
}

void clsPicture::drawScaled(QPainter& picDst, const QRect& target, bool blHalftone) {
    // save and restore keep the caller's smoothing hint unchanged after this draw.
    picDst.save();
    picDst.setRenderHint(QPainter::SmoothPixmapTransform, blHalftone);
    picDst.drawImage(target, image_);
    picDst.restore();
}

void clsPicture::ScaleDraw(QPainter& picDst, std::int32_t dstLeft, std::int32_t dstTop,
                           float ScaleX, float ScaleY, bool blHalftone) {
    if (!held_)
        return;
    // Example: a 200x100 picture with ScaleX 1.5 and ScaleY 0.5 is drawn 300x50 at (dstLeft,
    // dstTop).
    const std::int32_t w = vb::CLng(static_cast<double>(header_.bmWidth) * ScaleX);
    const std::int32_t h = vb::CLng(static_cast<double>(header_.bmHeight) * ScaleY);
    drawScaled(picDst, QRect(dstLeft, dstTop, w, h), blHalftone);
}

QRect clsPicture::StretchRect(std::int32_t Left, std::int32_t top, std::int32_t Width,
                              std::int32_t height) const {
    std::int32_t w = header_.bmWidth;
    std::int32_t h = header_.bmHeight;
    FitToBox(w, h, Width, height);
    // After FitToBox adjusts w and h to the box, the leftover space is halved to centre the
    // picture, e.g. a box 400 wide with a fitted width of 300 starts 50 to the right of Left.
    return QRect(Left + (Width - w) / 2, top + (height - h) / 2, w, h);
}

void clsPicture::StretchDraw(QPainter& picDst, std::int32_t Left, std::int32_t top,
                             std::int32_t Width, std::int32_t height, bool blHalftone) {
    if (!held_)
        return;
    // -1 is replaced only when the painter has a device; otherwise it goes on to StretchRect as it
    // is.
    if (Width == -1 && picDst.device())
        Width = picDst.device()->width();
    if (height == -1 && picDst.device())
        height = picDst.device()->height();
    drawScaled(picDst, StretchRect(Left, top, Width, height), blHalftone);
}

void clsPicture::Draw(QPainter& picDst, std::int32_t x, std::int32_t y) {
    if (!held_ || !picDst.device())
        return;
    // The copy is cut at the destination's right and bottom edges: a 300-wide picture drawn at x
    // 250 on a 400-wide device copies its first 150 columns.
    const int w = std::min(header_.bmWidth, picDst.device()->width() - x);
    const int h = std::min(header_.bmHeight, picDst.device()->height() - y);
    // Nothing is drawn when the position lies at or beyond the device's right or bottom edge.
    if (w > 0 && h > 0)
        picDst.drawImage(QPoint(x, y), image_, QRect(0, 0, w, h));
}
