#pragma once

#include "platform/player/SwfMovie.h"

#include <QImage>
#include <QPainter>
#include <QPoint>

// Blend modes: a display object's picture, drawn alone into a layer, put onto what lies below.
namespace player {

// True when a placement with `mode` must be drawn into a layer of its own first (every mode
// but normal).
inline bool BlendsAsLayer(BlendMode mode) {
    return mode != BlendMode::Normal;
}

// `layer` (premultiplied ARGB32) at `at` onto the painter's device in its current transform.
// Alpha and erase change only what the enclosing layer holds: the caller draws them only into
// one (see SwfRenderer).
void CompositeLayer(QPainter& p, const QImage& layer, QPoint at, BlendMode mode);

} // namespace player
