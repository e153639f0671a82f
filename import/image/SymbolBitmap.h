#pragma once

#include "model/project/ProjectServices.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class clsPropertyBmp;

// Reading a bitmap symbol's file into its property object: a JPEG stream or lossless data, the
// transparency and the size.
namespace SymbolBitmap {

// Reads the image file (a stored path) into the property. The property changes only when the
// image was read and its data made; false otherwise.
bool LoadSymbolBitmap(clsPropertyBmp& property, const QString& path);

// The zlib-compressed pixel data of the lossless bitmap tags, from rows top to bottom of 8, 16 or
// 32 bits and the 1064-byte bitmap information block.
QByteArray MakeLosslessBitmapData(const QByteArray& pixels, QByteArrayView bitmapInfo);

} // namespace SymbolBitmap

// The media services of image import for opening projects: bitmap symbols are read through
// LoadSymbolBitmap. The program installs one at start-up (ProjectServices::Install).
class ImageProjectServices : public ProjectServices {
public:
    bool LoadSymbolBitmap(clsSymbolData& symbol) override;
    QString GetBitmapFileFilter() const override;
};
