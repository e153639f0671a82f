#pragma once

#include <QImage>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

// A picture held in memory for drawing: the captured edit view, the symbol preview, the toolbar
// images and the frame pictures of the movie dialog. The held image is also the surface others
// paint on (hDC). Independent of the symbol model.
class clsPicture {
public:
    // The held bitmap's description.
    struct BitmapHeader {
        std::int32_t bmWidth = 0;
        std::int32_t bmHeight = 0;
        std::int32_t bmWidthBytes = 0;
        std::int32_t bmBitsPixel = 0;
    };

    // The loaded picture (from a file or a resource); none for a bitmap made by CreateDDB.
    const QImage* pic() const { return loaded_ ? &image_ : nullptr; }
    // The surface that holds the picture; none while empty.
    QImage* hDC() { return held_ ? &image_ : nullptr; }
    BitmapHeader BitmapInfo() const { return header_; }

    // Sets every pixel of colour `findColor` to `putColor` (RGB, red in the low byte).
    void ChangeColor(std::int32_t findColor, std::int32_t putColor);

    // A new blank bitmap of the size (pixels); none when the size is not positive.
    QImage* CreateDDB(std::int32_t Width, std::int32_t height);
    // Loads a picture file (stored path); none when it cannot be read.
    QImage* Load(const QString& fileName);
    // Loads the program's picture resource ":/res/<resType>/<resID>"; one that is missing raises
    // error 326.
    QImage* LoadRes(std::int32_t resID, std::int32_t resType);
    void UnLoad();

    // Draws the whole picture at (dstLeft, dstTop) scaled by ScaleX and ScaleY (sizes rounded to
    // whole pixels); smoothed when blHalftone.
    void ScaleDraw(QPainter& picDst, std::int32_t dstLeft, std::int32_t dstTop, float ScaleX,
                   float ScaleY, bool blHalftone);
    // Draws the whole picture shrunk to fit the box and centred in it; a width or height of -1
    // stands for the destination's.
    void StretchDraw(QPainter& picDst, std::int32_t Left, std::int32_t top, std::int32_t Width,
                     std::int32_t height, bool blHalftone);
    // The rectangle StretchDraw draws the picture into.
    QRect StretchRect(std::int32_t Left, std::int32_t top, std::int32_t Width,
                      std::int32_t height) const;
    // Copies the picture unscaled to (x, y), cut to the destination.
    void Draw(QPainter& picDst, std::int32_t x, std::int32_t y);

private:
    QImage* hold(QImage image, bool loaded);
    void drawScaled(QPainter& picDst, const QRect& target, bool blHalftone);

    QImage image_;
    bool held_ = false;
    bool loaded_ = false;
    BitmapHeader header_;
};
