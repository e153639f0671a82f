#pragma once

#include <QByteArrayView>
#include <QString>

// Writes a BMP file of a device-independent bitmap: the 14-byte file header, then the bitmap
// information (header and colour table, as given) and the pixel rows. False, with no file left,
// when the information is shorter than a BITMAPINFOHEADER, the rows are fewer than the header
// asks for, or the file cannot be written.
namespace image {

bool SaveToBITMAPFile(QByteArrayView info, QByteArrayView bits, const QString& path);

} // namespace image
