#pragma once

#include "platform/player/SwfMovie.h"

#include <QImage>
#include <QMargins>

#include <vector>

// Filters applied to a display object's picture, as the player applies them: the object drawn
// alone into a premultiplied ARGB32 image with room around it, then each filter of its list in
// turn over the whole image. Sizes in the file are stage pixels; `scale` is image pixels per
// stage pixel.
namespace player {

// How far `filter` draws beyond what it is given, in image pixels on each side.
QMargins FilterGrowth(const Filter& filter, double scale);
// The same for a whole list, each filter growing what the one before it drew.
QMargins FilterGrowth(const std::vector<Filter>& filters, double scale);

// About how many passes over every pixel of the image `filters` take: what applying them to
// an image costs per pixel.
double FilterWork(const std::vector<Filter>& filters);

// `image` through `filter`; the image keeps its size (room for the growth is the caller's).
void ApplyFilter(QImage& image, const Filter& filter, double scale);

// The kernel width of each blur pass for a blur of `size` image pixels over `passes` passes (at
// most 15): a box that many pixels across per pass, each pass a little wider than a plain
// repetition would be.
std::vector<int> BlurPassWidths(double size, int passes);

} // namespace player
