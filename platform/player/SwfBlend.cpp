#include "platform/player/SwfBlend.h"

namespace player {
namespace {

// The layer's coverage as premultiplied white: each pixel's colour equal to its alpha.
QImage Coverage(const QImage& layer) {
    QImage white = layer.copy();
    for (int y = 0; y < white.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(white.scanLine(y));
        for (int x = 0; x < white.width(); ++x) {
            const int a = qAlpha(row[x]);
            row[x] = qRgba(a, a, a, a);
        }
    }
    return white;
}

void Draw(QPainter& p, const QImage& image, QPoint at, QPainter::CompositionMode mode) {
    p.setCompositionMode(mode);
    p.drawImage(at, image);
}

} // namespace

void CompositeLayer(QPainter& p, const QImage& layer, QPoint at, BlendMode mode) {
    const QPainter::CompositionMode saved = p.compositionMode();
    switch (mode) {
    case BlendMode::Multiply:
        Draw(p, layer, at, QPainter::CompositionMode_Multiply);
        break;
    case BlendMode::Screen:
        Draw(p, layer, at, QPainter::CompositionMode_Screen);
        break;
    case BlendMode::Lighten:
        Draw(p, layer, at, QPainter::CompositionMode_Lighten);
        break;
    case BlendMode::Darken:
        Draw(p, layer, at, QPainter::CompositionMode_Darken);
        break;
    case BlendMode::Difference:
        Draw(p, layer, at, QPainter::CompositionMode_Difference);
        break;
    case BlendMode::Add:
        Draw(p, layer, at, QPainter::CompositionMode_Plus);
        break;
    case BlendMode::Subtract: {
        // Below minus the picture, at least 0: below inverted, the picture added (saturating at
        // white), inverted back. Inverting twice gives every untouched level back exactly.
        QImage white(layer.size(), QImage::Format_ARGB32_Premultiplied);
        white.fill(Qt::white);
        Draw(p, white, at, QPainter::CompositionMode_Difference);
        Draw(p, layer, at, QPainter::CompositionMode_Plus);
        Draw(p, white, at, QPainter::CompositionMode_Difference);
        break;
    }
    case BlendMode::Invert:
        // Below inverted as far as the picture covers it; the picture's colours play no part.
        Draw(p, Coverage(layer), at, QPainter::CompositionMode_Difference);
        break;
    case BlendMode::Alpha: {
        // Below keeps as much of itself as the picture's alpha where the picture is drawn; where
        // nothing of it is, below stays as it was.
        QImage keep = layer.copy();
        for (int y = 0; y < keep.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(keep.scanLine(y));
            for (int x = 0; x < keep.width(); ++x)
                if (qAlpha(row[x]) == 0)
                    row[x] = 0xFFFFFFFFu;
        }
        Draw(p, keep, at, QPainter::CompositionMode_DestinationIn);
        break;
    }
    case BlendMode::Erase:
        Draw(p, layer, at, QPainter::CompositionMode_DestinationOut);
        break;
    case BlendMode::Overlay:
        Draw(p, layer, at, QPainter::CompositionMode_Overlay);
        break;
    case BlendMode::HardLight:
        Draw(p, layer, at, QPainter::CompositionMode_HardLight);
        break;
    case BlendMode::Normal:
    case BlendMode::Layer:
        Draw(p, layer, at, QPainter::CompositionMode_SourceOver);
        break;
    }
    p.setCompositionMode(saved);
}

} // namespace player
