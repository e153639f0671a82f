/*
 * Loading, header packing, copying and JPEG writing for clsDib. LoadFromFile picks the decoder by
 * extension and decodes the mapped file. storeDecoded then turns the decoder's header into
 * header_, colors_ and the stride, and PNG and GIF add their transparency on top. SethMemDib fills
 * the same state from a plug-in's memory blocks after checking the header against them. Both loads
 * start from reset and reset again on failure, so a failed load leaves no pixels, alpha plane or
 * kept image. Header and colour table are held as two fixed-size parts and joined into
 * kBitmapInfoSize bytes on request.
 */
#include "import/image/clsDib.h"

#include "core/FitToBox.h"
#include "core/StoredPath.h"
#include "core/clsFileMap.h"
#include "platform/image/BmpReader.h"
#include "platform/image/GifReader.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PngReader.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <span>

namespace {

// Copies up to a header and colour table from `value` into the two parts; missing bytes are 0.
void splitInfo(QByteArrayView value, image::BITMAPINFOHEADER& header,
               std::array<std::uint8_t, clsDib::kBitmapInfoSize - image::kInfoHeaderSize>& colors) {
    // The zero-filled buffer makes a short value read as zeros past its end, and a longer value is
    // cut at kBitmapInfoSize.
    std::array<std::uint8_t, clsDib::kBitmapInfoSize> bytes{};
    std::memcpy(bytes.data(), value.data(),
                static_cast<std::size_t>(std::min(value.size(), clsDib::kBitmapInfoSize)));
    header = image::BITMAPINFOHEADER::Read(bytes.data());
    std::memcpy(colors.data(), bytes.data() + image::kInfoHeaderSize, colors.size());
}

QByteArray joinInfo(const image::BITMAPINFOHEADER& header,
                    const std::array<std::uint8_t,
                                     clsDib::kBitmapInfoSize - image::kInfoHeaderSize>& colors) {
    // Always kBitmapInfoSize bytes, however many colour entries the bit count uses.
    QByteArray out(clsDib::kBitmapInfoSize, '\0');
    auto* p = reinterpret_cast<std::uint8_t*>(out.data());
    header.Write(p);
    std::memcpy(p + image::kInfoHeaderSize, colors.data(), colors.size());
    return out;
}

} // namespace

// Clears the flags, kept image, pixels and alpha plane. The headers, colour tables, strides and
// eType are left for the next load to overwrite.
void clsDib::reset() {
    blHasPalTrans_ = false;
    blHasBlend_ = false;
    kept_.reset();
    bits_.clear();
    alpha_.clear();
}

QByteArray clsDib::BitmapInfo() const {
    return joinInfo(header_, colors_);
}

void clsDib::BitmapInfo(QByteArrayView value) {
    splitInfo(value, header_, colors_);
    // The stride follows the new header's bit count and width; the pixel rows themselves are not
    // touched.
    stride_ = image::DibStride(header_.biBitCount, header_.biWidth);
}

QByteArray clsDib::AlphaBitmapInfo() const {
    return joinInfo(alphaHeader_, alphaColors_);
}

void clsDib::AlphaBitmapInfo(QByteArrayView value) {
    splitInfo(value, alphaHeader_, alphaColors_);
    alphaStride_ = image::DibStride(alphaHeader_.biBitCount, alphaHeader_.biWidth);
}

// Forwards to the shared FitToBox.
void clsDib::FitToBox(std::int32_t& w, std::int32_t& h, std::int32_t Width, std::int32_t height) {
    ::FitToBox(w, h, Width, height);
}

clsDib clsDib::Copy() const {
    clsDib copy;
    copy.eType_ = eType_;
    copy.blHasBlend_ = blHasBlend_;
    copy.blHasPalTrans_ = blHasPalTrans_;
    copy.PalAlphaInfo_ = PalAlphaInfo_;
    copy.TransIndex_ = TransIndex_;
    copy.blBlend_ = blBlend_;
    copy.BlendColor_ = BlendColor_;
    copy.header_ = header_;
    copy.colors_ = colors_;
    copy.bits_ = bits_;
    copy.alphaHeader_ = alphaHeader_;
    copy.alphaColors_ = alphaColors_;
    copy.alpha_ = alpha_;
    // The strides as they are: an alpha plane made by MkAlphaTable has unpadded rows, which its
    // header's stride rule would not give.
    copy.stride_ = stride_;
    copy.alphaStride_ = alphaStride_;
    return copy;
}

void clsDib::storeDecoded(const image::DecodedDib& decoded, bool blDeleteDIB) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(decoded.info.constData());
    // The first four bytes give the header size. kCoreHeaderSize marks the old core form; any
    // other value is read as a 40-byte info header.
    if (image::ReadU32(p) == image::kCoreHeaderSize) {
        // An old core header: 16-bit width, height, planes and bit count, then three-byte
        // colour entries.
        header_ = {};
        header_.biSize = image::kInfoHeaderSize;
        header_.biWidth = static_cast<std::int16_t>(image::ReadU16(p + 4));
        header_.biHeight = static_cast<std::int16_t>(image::ReadU16(p + 6));
        header_.biPlanes = image::ReadU16(p + 8);
        header_.biBitCount = image::ReadU16(p + 10);
        // There are as many colour entries as bytes follow the header allow, at most 256: a
        // 12-byte header followed by 48 bytes gives 16. Each three-byte entry goes into a
        // four-byte slot whose fourth byte is left as it was.
        const qsizetype entries =
            std::min<qsizetype>((decoded.info.size() - image::kCoreHeaderSize) / 3, 256);
        for (qsizetype i = 0; i < entries; ++i)
            std::memcpy(colors_.data() + 4 * i, p + image::kCoreHeaderSize + 3 * i, 3);
    } else {
        BitmapInfo(decoded.info);
    }
    bits_ = decoded.bits;
    // The stride is recomputed here for both header forms, since the core branch does not go
    // through BitmapInfo.
    stride_ = image::DibStride(header_.biBitCount, header_.biWidth);
    // The decoded image is kept only when the caller asked for it, for SaveJpg.
    if (!blDeleteDIB)
        kept_ = decoded;
}

bool clsDib::loadDecoded(QByteArrayView file, bool blDeleteDIB) {
    switch (eType_) {
    case kTypeJpeg: {
        const auto decoded = image::ReadJpeg(file);
        if (!decoded)
            return false;
        storeDecoded(*decoded, blDeleteDIB);
        return true;
    }
    case kTypePng: {
        const auto decoded = image::ReadPng(file);
        if (!decoded)
            return false;
        storeDecoded(decoded->image, blDeleteDIB);
        // A PNG with an alpha channel gets a separate alpha plane with its own header. Otherwise
        // its palette alpha, which may be empty, marks colour-entry transparency. blHasBlend is
        // then set only when there is at least one entry: three alpha bytes give Count 3 and
        // blHasBlend true.
        if (decoded->alpha) {
            AlphaBitmapInfo(decoded->alpha->info);
            alpha_ = decoded->alpha->bits;
            blHasBlend_ = true;
        } else {
            blHasPalTrans_ = true;
            PalAlphaInfo_ = {};
            PalAlphaInfo_.Count = static_cast<std::int32_t>(decoded->paletteAlpha.size());
            std::memcpy(PalAlphaInfo_.Alpha.data(), decoded->paletteAlpha.constData(),
                        static_cast<std::size_t>(PalAlphaInfo_.Count));
            blHasBlend_ = PalAlphaInfo_.Count != 0;
        }
        return true;
    }
    case kTypeGif: {
        const auto decoded = image::ReadGif(file);
        if (!decoded)
            return false;
        // A GIF's transparency is always by colour index; blHasBlend says whether the file names a
        // transparent index at all.
        TransIndex_ = decoded->transIndex;
        blHasBlend_ = decoded->hasTransparent;
        blHasPalTrans_ = true;
        storeDecoded(decoded->image, blDeleteDIB);
        return true;
    }
    case kTypeBmp: {
        const auto decoded = image::ReadBmp(file);
        if (!decoded)
            return false;
        storeDecoded(*decoded, blDeleteDIB);
        return true;
    }
    // kTypeUnknown and any other value load nothing.
    default:
        return false;
    }
}

bool clsDib::LoadFromFile(const QString& FileName, bool blDeleteDIB) {
    reset();
    // A name without a dot is compared whole, so it ends as kTypeUnknown unless the whole name
    // equals one of the extensions.
    const qsizetype dot = FileName.lastIndexOf(u'.');
    const QString extension = (dot < 0 ? FileName : FileName.mid(dot + 1)).toLower();
    if (extension == QStringLiteral("bmp"))
        eType_ = kTypeBmp;
    else if (extension == QStringLiteral("png"))
        eType_ = kTypePng;
    else if (extension == QStringLiteral("jpg") || extension == QStringLiteral("jpeg"))
        eType_ = kTypeJpeg;
    else if (extension == QStringLiteral("gif"))
        eType_ = kTypeGif;
    else
        eType_ = kTypeUnknown;
    if (eType_ == kTypeUnknown)
        return false;

    clsFileMap map;
    std::span<const std::uint8_t> bytes;
    // Decoding runs on the mapped view, and the mapping is closed before the result is checked.
    if (!map.FileMapOpen(bytes, FileName))
        return false;
    const bool loaded = loadDecoded(
        QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())), blDeleteDIB);
    map.FileMapClose(bytes);
    // Resets again, so a failed decode leaves no pixels or transparency flags.
    if (!loaded)
        reset();
    return loaded;
}

bool clsDib::SethMemDib(modMemory::Handle hInfo, modMemory::Handle hBm) {
    // Resets first, so every false return leaves the object without pixels.
    reset();
    if (!modMemory::IsLocalHandle(hInfo) || !modMemory::IsLocalHandle(hBm))
        return false;
    const std::int64_t infoSize = modMemory::GetLocalSize(hInfo);
    const std::int64_t bitsSize = modMemory::GetLocalSize(hBm);
    // Fewer than 40 info bytes cannot hold the header.
    if (infoSize < image::kInfoHeaderSize || bitsSize <= 0)
        return false;
    const std::intptr_t info = modMemory::LockLocal(hInfo);
    const std::intptr_t bits = modMemory::LockLocal(hBm);
    // A lock result of 0 or -1 is taken as failure.
    if (info == 0 || info == -1 || bits == 0 || bits == -1)
        return false;

    image::BITMAPINFOHEADER header;
    std::array<std::uint8_t, kBitmapInfoSize - image::kInfoHeaderSize> colors{};
    // At most kBitmapInfoSize bytes are read; a shorter block leaves the missing colour entries
    // zero.
    splitInfo(QByteArrayView(reinterpret_cast<const char*>(info),
                             std::min<std::int64_t>(infoSize, kBitmapInfoSize)),
              header, colors);
    // The header is the plug-in's word only: the rows it describes must lie in the block.
    const std::int64_t rows = image::DibRows(header.biHeight);
    const std::uint16_t bitCount = header.biBitCount;
    // Size, bit count and block length are all checked before any member changes, so a rejected
    // header leaves the object in its reset state.
    if (!image::SizeAllowed(header.biWidth, rows, image::kMaxPixels) ||
        (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
         bitCount != 32) ||
        image::DibStride(bitCount, header.biWidth) * rows > bitsSize)
        return false;
    header_ = header;
    colors_ = colors;
    stride_ = image::DibStride(bitCount, header.biWidth);
    // The whole pixel block is copied, including any bytes past the last row the header describes.
    bits_ = QByteArray(reinterpret_cast<const char*>(bits), static_cast<qsizetype>(bitsSize));
    return true;
}

bool clsDib::SaveJpg(const QString& FileName, std::int32_t Quality) const {
    // Only an image loaded with blDeleteDIB false, and not since dropped by DeleteDIBHandle, has a
    // kept image; Copy does not carry it over.
    if (!kept_)
        return false;
    // Encoding happens before the file is opened, so a failed encode leaves any existing file
    // untouched.
    const std::optional<QByteArray> bytes = image::WriteJpeg(*kept_, Quality);
    if (!bytes)
        return false;
    QFile file(StoredPath::ToNative(FileName));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Succeeds only if every byte was written and the flush went through; a failure after opening
    // can leave a truncated file.
    return file.write(*bytes) == bytes->size() && file.flush();
}
