/*
 * Turns a bitmap symbol's image file into what its property stores for the SWF bitmap tags.
 * LoadSymbolBitmap enters JPEG mode for a jpg or jpeg extension or when the property asks for JPEG
 * compression. In that mode the stored data is a JPEG stream, either re-encoded through encodeJpeg
 * or the file's own bytes, with an optional alpha table. Otherwise the image is widened to a
 * layout that MakeLosslessBitmapData packs into zlib-compressed lossless data.
 * ImageProjectServices finds a symbol's bitmap property and passes it to LoadSymbolBitmap with the
 * symbol's stored path.
 */
#include "import/image/SymbolBitmap.h"

#include "core/MdlFileOperation.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "core/mdlZlib.h"
#include "import/image/mdlImageFile.h"
#include "model/symbols/clsPropertyBmp.h"
#include "model/symbols/clsSymbolData.h"
#include "platform/image/JpegCodec.h"

#include <QDir>
#include <QFile>
#include <QtEndian>

#include <cstdlib>

namespace SymbolBitmap {

namespace {

// The JPEG stream of the image: the kept decoded image as the built-in decoder read it, or,
// for an image without one (decoded by a plug-in), its current pixels.
std::optional<QByteArray> encodeJpeg(const clsDib& dib, std::int32_t quality) {
    // The encoder writes to a fixed temporary file in the user folder, which is read back and then
    // removed.
    const QString temp = QDir(mdlMain::UserFileFolder()).filePath(QStringLiteral("_jpgTemp.jpg"));
    if (dib.SaveJpg(temp, quality)) {
        QFile file(temp);
        std::optional<QByteArray> bytes;
        // If the written file cannot be opened the result is empty, and no direct encoding is
        // tried instead.
        if (file.open(QIODevice::ReadOnly))
            bytes = file.readAll();
        file.close();
        file.remove();
        return bytes;
    }
    // SaveJpg failed, either because nothing is kept or because the write failed. Any partial
    // temporary file is removed and the current pixels with their header are encoded directly.
    QFile::remove(temp);
    return image::WriteJpeg(image::DecodedDib{dib.BitmapInfo(), dib.dib()}, quality);
}

} // namespace

QByteArray MakeLosslessBitmapData(const QByteArray& pixels, QByteArrayView bitmapInfo) {
    QByteArray out;
    // Fewer than 40 bytes cannot hold the header, so the result is empty and is not compressed.
    if (bitmapInfo.size() < 40)
        return out;
    // Width, height and bit count sit at offsets 4, 8 and 14 of the header. The height's sign
    // gives only the row order, so its magnitude is the row count.
    const auto width = qFromLittleEndian<std::int32_t>(bitmapInfo.data() + 4);
    const std::int64_t w = width;
    const std::int64_t h = std::abs(std::int64_t(qFromLittleEndian<std::int32_t>(bitmapInfo.data() + 8)));
    const auto bitCount = qFromLittleEndian<std::uint16_t>(bitmapInfo.data() + 14);
    const auto* in = reinterpret_cast<const std::uint8_t*>(pixels.constData());
    if (bitCount == 8) {
        // Makes 256 palette entries of red, green, blue and alpha, each colour premultiplied by
        // alpha: blue 200 with alpha 128 gives 200*128/255 = 100. Entries the info block does not
        // reach read as all zero, and the pixel indices follow the palette.
        out.resize(1024);
        for (int i = 0; i < 256; ++i) {
            const qsizetype at = 40 + 4 * i;
            const std::uint8_t b = at + 3 < bitmapInfo.size() ? std::uint8_t(bitmapInfo[at]) : 0;
            const std::uint8_t g = at + 3 < bitmapInfo.size() ? std::uint8_t(bitmapInfo[at + 1]) : 0;
            const std::uint8_t r = at + 3 < bitmapInfo.size() ? std::uint8_t(bitmapInfo[at + 2]) : 0;
            const std::uint8_t a = at + 3 < bitmapInfo.size() ? std::uint8_t(bitmapInfo[at + 3]) : 0;
            out[4 * i] = char(r * a / 255);
            out[4 * i + 1] = char(g * a / 255);
            out[4 * i + 2] = char(b * a / 255);
            out[4 * i + 3] = char(a);
        }
        out.append(pixels);
    } else if (bitCount == 16) {
        // Rows are padded to four bytes: a width of 3 gives (6+3)/4*4 = 8 bytes per row. The two
        // bytes of each pixel are swapped, and output bytes past the end of the input stay zero.
        const std::int64_t stride = (2 * w + 3) / 4 * 4;
        out = QByteArray(qsizetype(h * stride), '\0');
        char* o = out.data();
        for (std::int64_t y = 0; y < h; ++y)
            for (std::int64_t x = 0; x < w; ++x) {
                const std::int64_t at = y * stride + 2 * x;
                if (at + 1 < pixels.size()) {
                    o[at] = char(in[at + 1]);
                    o[at + 1] = char(in[at]);
                }
            }
    } else if (bitCount == 32) {
        // Each output pixel is alpha, red, green, blue, with colours premultiplied. A pixel of
        // alpha 0 stays all zero whatever its colour. The loop ends at the image size or the end
        // of the input, whichever comes first.
        out = QByteArray(qsizetype(h * w * 4), '\0');
        char* o = out.data();
        for (std::int64_t i = 0; i < h * w && 4 * i + 3 < pixels.size(); ++i) {
            const std::uint8_t b = in[4 * i], g = in[4 * i + 1], r = in[4 * i + 2], a = in[4 * i + 3];
            if (a == 0)
                continue;
            o[4 * i] = char(a);
            o[4 * i + 1] = char(r * a / 255);
            o[4 * i + 2] = char(g * a / 255);
            o[4 * i + 3] = char(b * a / 255);
        }
    }
    // Any other bit count leaves the buffer empty, and the empty buffer is compressed all the
    // same.
    mdlZlib::CompressBuffer(out);
    return out;
}

bool LoadSymbolBitmap(clsPropertyBmp& property, const QString& path) {
    const QString ext = MdlFileOperation::GetFileExt(path).toLower();
    const bool jpegMode =
        ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || property.blJpegComp();
    std::unique_ptr<clsDib> dib = mdlMain::LoadImageFile(path, !jpegMode);
    if (!dib)
        return false;
    // Shading applies only when the property's shading flag is set. A value of 0 for both makes
    // MkAlphaTable use an exact colour key.
    const std::int32_t shadingType = property.blShading() ? property.ShadingType() : 0;
    const std::int32_t shadingNum = property.blShading() ? property.ShadingNum() : 0;

    // Everything is made first; the property changes only once all of it succeeded.
    QByteArray data;
    std::optional<QByteArray> alpha;
    std::int32_t bitCount = 32;
    if (jpegMode) {
        std::optional<QByteArray> bytes;
        if (property.blJpegComp()) {
            bytes = encodeJpeg(*dib, property.JpegQuality());
        } else {
            QFile file(StoredPath::ToNative(path));
            if (file.open(QIODevice::ReadOnly))
                bytes = file.readAll();
        }
        // Once the JPEG bytes exist the kept decoded image is dropped; from here SaveJpg on this
        // object returns false.
        dib->DeleteDIBHandle();
        if (!bytes)
            return false;
        data = *bytes;
        if (property.blToumei()) {
            // The rows are turned top to bottom first, so the alpha bytes also run from the top
            // row down.
            dib->blBottomUp(false);
            dib->MkAlphaTable(property.ToumeiColorRed(), property.ToumeiColorGreen(),
                              property.ToumeiColorBlue(), true, shadingType, shadingNum);
            // With blDivide true the opacity goes into the alpha plane, which becomes the stored
            // alpha table.
            alpha = dib->ADib();
        } else if (dib->blHasBlend()) {
            dib->blBottomUp(false);
            alpha = dib->GetAlphaTbl();
        }
    } else {
        // Lossless data is built from rows ordered top to bottom.
        dib->blBottomUp(false);
        if (property.blToumei()) {
            // With blDivide false the opacity stays in the pixels or colour entries, where
            // MakeLosslessBitmapData picks it up.
            dib->MkAlphaTable(property.ToumeiColorRed(), property.ToumeiColorGreen(),
                              property.ToumeiColorBlue(), false, shadingType, shadingNum);
        } else {
            const auto& header = dib->BitmapInfoHeader();
            const bool bitFields = header.biCompression == image::BI_BITFIELDS;
            // Widens every layout to one MakeLosslessBitmapData handles. Bit-field and 24-bit
            // images become 32-bit, and 1-bit and 4-bit images become 8-bit. A 16-bit image
            // without bit fields stays 16-bit.
            if (header.biBitCount == 32 && bitFields)
                dib->ChangeBF32to32();
            else if (header.biBitCount == 24)
                dib->Change24to32();
            else if (header.biBitCount == 16 && bitFields)
                dib->ChangeBF16to32();
            else if (header.biBitCount <= 8) {
                if (header.biBitCount == 1)
                    dib->Change1to8();
                else if (header.biBitCount == 4)
                    dib->Change4to8();
                // An 8-bit image with an alpha plane, rather than palette transparency, needs 32
                // bits to hold per-pixel opacity. With palette transparency it stays 8-bit, and
                // the opacity goes into the colour entries.
                if (dib->blHasBlend() && !dib->blHasPalTrans())
                    dib->Change8to32();
            }
            dib->BlendAlpha();
        }
        data = MakeLosslessBitmapData(dib->dib(), dib->BitmapInfo());
        // Records the bit count after conversion: a 24-bit file is stored as 32.
        bitCount = dib->BitmapInfoHeader().biBitCount;
    }
    // This is reached only when all the data is ready, so a failed read leaves the property as it
    // was.
    property.blJpeg(jpegMode);
    property.bufBmp(data);
    // An alpha table of an earlier read would mask a picture without transparency.
    if (alpha)
        property.bufAlpha(*alpha);
    else
        property.ClearAlphaTbl();
    property.BitCount(bitCount);
    property.Width(dib->BitmapInfoHeader().biWidth);
    // The rows were made top-down, which makes biHeight negative, so its magnitude is stored.
    property.height(std::abs(dib->BitmapInfoHeader().biHeight));
    return true;
}

} // namespace SymbolBitmap

bool ImageProjectServices::LoadSymbolBitmap(clsSymbolData& symbol) {
    // A symbol whose property is not a bitmap property gives false without any file being read.
    auto property = std::dynamic_pointer_cast<clsPropertyBmp>(symbol.PropertyData());
    return property && SymbolBitmap::LoadSymbolBitmap(*property, symbol.FilePathName());
}

QString ImageProjectServices::GetBitmapFileFilter() const { return mdlMain::GetBitmapFileFilter(); }
