#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// ImageMagick's convert as the independent maker and reader of image files in tests: the files
// users have come from such tools, and what it decodes is the reference for our decoders.
namespace imagemagick {

// Runs `convert` with the arguments. Its standard output; a failed test (and an empty result)
// when convert is missing or fails.
QByteArray Convert(const QStringList& arguments);

// Writes `output` (a path, or "FORMAT:path") with convert from `arguments` (the input and its
// operations) and gives the file's bytes.
QByteArray Make(const QStringList& arguments, const QString& output);

// The first image of a file as convert decodes it: red, green, blue, alpha bytes per pixel,
// rows top-down.
QByteArray Rgba(const QString& path);

// The JPEG quality convert estimates from a file's quantisation tables.
int JpegQuality(const QString& path);

} // namespace imagemagick
