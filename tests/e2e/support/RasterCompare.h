#pragma once

#include <QImage>
#include <QString>

#include <gtest/gtest.h>

// Pictures of played movies against pictures rendered by an independent SVG renderer.
namespace e2e {

// True when rsvg-convert is installed; otherwise `why` says so.
bool SvgRendererAvailable(QString* why);

// The SVG file rendered by rsvg-convert at width x height pixels, 90 pixels per inch (the
// resolution the importer counts user units in), on white; a null image when it fails.
QImage RenderSvg(const QString& svgPath, int width, int height);

// The one comparison of a played stage with its reference, of the same size. The player's
// anti-aliasing is coarser than the renderer's, so each played pixel is matched with the closest
// reference pixel within one pixel of it. It fails when the mean channel difference (0-255, over
// every pixel and channel, without the search) or the share of pixels still off by more than 64
// in some channel after the search passes its limit.
::testing::AssertionResult LooksLikeReference(const QImage& played, const QImage& reference);

} // namespace e2e
