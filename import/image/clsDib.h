#pragma once

#include "core/modMemory.h"
#include "platform/image/Dib.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>

class DibDevice;

// One decoded raster image in device-independent bitmap layout: the header with a colour table
// of 256 entries (or the channel masks of a bit-field image), the pixel rows, and for images with
// per-pixel transparency a separate alpha plane of one byte per pixel with a header of its own.
// Loaded once, from an image file or from the memory handles of an image plug-in; converted to
// the layouts the SWF bitmap tags store, given its transparency, and drawn.
class clsDib {
public:
    // eType: the kind of the loaded file.
    static constexpr std::int32_t kTypeUnknown = 0;
    static constexpr std::int32_t kTypeBmp = 1;
    static constexpr std::int32_t kTypePng = 2;
    static constexpr std::int32_t kTypeGif = 3;
    static constexpr std::int32_t kTypeJpeg = 4;

    // The header (40 bytes) and 256 colour entries of blue, green, red and a fourth byte.
    static constexpr qsizetype kBitmapInfoSize = 1064;

    // A PNG's palette transparency: the alpha of the first Count colour entries.
    struct PaletteAlpha {
        std::array<std::uint8_t, 256> Alpha{};
        std::int32_t Count = 0;
    };

    clsDib() = default;
    clsDib(clsDib&&) noexcept = default;
    clsDib& operator=(clsDib&&) noexcept = default;
    // The kept decoded image is never shared: Copy makes a copy without it.
    clsDib(const clsDib&) = delete;
    clsDib& operator=(const clsDib&) = delete;

    std::int32_t eType() const { return eType_; }
    void eType(std::int32_t value) { eType_ = value; }
    // Rows stored bottom-up (biHeight >= 0). Setting the other order flips the rows.
    bool blBottomUp() const { return header_.biHeight >= 0; }
    void blBottomUp(bool value);
    // Drawing mixes transparent pixels with BlendColor.
    bool blBlend() const { return blBlend_; }
    void blBlend(bool value) { blBlend_ = value; }
    // The image carries transparency.
    bool blHasBlend() const { return blHasBlend_; }
    void blHasBlend(bool value) { blHasBlend_ = value; }
    // The transparency is by colour entries (a GIF's transparent index, a PNG's palette alpha),
    // not by an alpha plane.
    bool blHasPalTrans() const { return blHasPalTrans_; }
    void blHasPalTrans(bool value) { blHasPalTrans_ = value; }
    // RGB, red in the low byte.
    std::int32_t BlendColor() const { return BlendColor_; }
    void BlendColor(std::int32_t value) { BlendColor_ = value; }

    // The current pixel rows. Setting them keeps the header and the stride.
    QByteArray dib() const { return bits_; }
    void dib(const QByteArray& value) { bits_ = value; }
    // The alpha plane. Setting it keeps its header and stride.
    QByteArray ADib() const { return alpha_; }
    void ADib(const QByteArray& value) { alpha_ = value; }

    // The kind and the header, one "label：value" line each, and a line on the transparency.
    QString InfoText() const;

    // Draws 1:1 with the upper left corner at (x, y).
    void Draw(DibDevice& hDC, std::int32_t x, std::int32_t y) const;
    // Draws shrunk to fit the box keeping its proportions (never enlarged), centred in it.
    void AjustDraw(DibDevice& hDC, std::int32_t x, std::int32_t y, std::int32_t Width,
                   std::int32_t height, bool blHalftone) const;
    // Draws stretched into the rectangle; smoothed when blHalftone. The device's stretch mode is
    // the same afterwards.
    void StretchDraw(DibDevice& hDC, std::int32_t x, std::int32_t y, std::int32_t Width,
                     std::int32_t height, bool blHalftone) const;

    // Drops the kept decoded image, so SaveJpg has nothing to write.
    void DeleteDIBHandle() { kept_.reset(); }
    // Loads the image an image plug-in handed over: the header with its colour table, and the
    // pixel rows. The handles stay the caller's, and stay locked. False for invalid handles, an
    // info block under 40 bytes, an empty pixel block, a size past the caps, a bit count other
    // than 1, 4, 8, 16, 24 or 32, or a pixel block shorter than the header's rows.
    bool SethMemDib(modMemory::Handle hInfo, modMemory::Handle hBm);
    // Loads a bmp, png, jpg, jpeg or gif file (stored path; the extension decides, in any letter
    // case). With blDeleteDIB false the decoded image is kept for SaveJpg. False, with no pixels,
    // for another extension or a file that does not decode.
    bool LoadFromFile(const QString& FileName, bool blDeleteDIB);
    // Writes the kept decoded image (as decoded, whatever conversions followed) as a JPEG file of
    // the quality (1 to 100). False when nothing is kept or the file cannot be written.
    bool SaveJpg(const QString& FileName, std::int32_t Quality) const;

    // Conversions to the layouts the bitmap tags store. Each is called only on the layout it is
    // named for; 32-bit pixels are blue, green, red and a fourth byte.
    void ChangeBF32to32();
    void Change24to32();
    void ChangeRGB16to32();
    void ChangeBF16toBF32();
    void ChangeBF16to32();
    void Change8to32();
    void Change4to8();
    void Change1to8();
    // ChangeBF16to32 for bit fields, else ChangeRGB16to32.
    void Change16to32();
    // Reverses the row order (and that of an alpha plane).
    void ChangeTopBottom();

    // A new object with this one's flags, header, colour table, pixels and alpha plane; not the
    // kept decoded image.
    clsDib Copy() const;

    // Writes the image's transparency into the fourth byte of every 32-bit pixel, or of every
    // colour entry of an image of 8 bits or fewer.
    void BlendAlpha();
    // One opacity byte per pixel, rows in the current order without padding. May widen a 1-bit
    // or 4-bit image with palette transparency to 8 bits.
    QByteArray GetAlphaTbl();
    // Colour-key transparency: ShadingNum 0 makes exactly the colour transparent; otherwise
    // ShadingType 1 grades the opacity by colour distance within ShadingNum, and any other type
    // blurs the key's edge over ShadingNum pixels (1 to 10). With blDivide the opacity also goes
    // to the alpha plane, one byte per pixel.
    void MkAlphaTable(std::uint8_t Red, std::uint8_t Green, std::uint8_t Blue, bool blDivide,
                      std::int32_t ShadingType, std::int32_t ShadingNum);

    PaletteAlpha PalAlphaInfo() const { return PalAlphaInfo_; }
    void PalAlphaInfo(const PaletteAlpha& value) { PalAlphaInfo_ = value; }
    // The colour index of a GIF's transparent colour.
    std::int32_t TransIndex() const { return TransIndex_; }
    void TransIndex(std::int32_t value) { TransIndex_ = value; }
    // The header and colour table, kBitmapInfoSize bytes. Setting them (up to kBitmapInfoSize
    // bytes; missing ones read as 0) recomputes the row stride.
    QByteArray BitmapInfo() const;
    void BitmapInfo(QByteArrayView value);
    const image::BITMAPINFOHEADER& BitmapInfoHeader() const { return header_; }
    // The alpha plane's header (the colour table part is kept but unused). Setting it recomputes
    // the alpha stride.
    QByteArray AlphaBitmapInfo() const;
    void AlphaBitmapInfo(QByteArrayView value);
    // Bytes per row of the pixel rows and of the alpha plane.
    std::int64_t Stride() const { return stride_; }
    std::int64_t AlphaStride() const { return alphaStride_; }

    // Shrinks (w, h) to fit the box keeping the proportions; never enlarges.
    static void FitToBox(std::int32_t& w, std::int32_t& h, std::int32_t Width,
                         std::int32_t height);

private:
    void reset();
    void storeDecoded(const image::DecodedDib& decoded, bool blDeleteDIB);
    bool loadDecoded(QByteArrayView file, bool blDeleteDIB);
    // The frame of the conversions that change the layout: rows of `bitCount` bits per pixel,
    // each written by convertRow(old row, new row, new stride).
    template <typename ConvertRow>
    void convertRows(std::int32_t bitCount, ConvertRow convertRow);
    std::uint32_t mask(int channel) const;
    // Calls keyColour(blue, green, red, fourth byte) on every pixel of a 32-bit image, or on
    // every colour entry of an 8-bit one.
    template <typename KeyColour>
    void forEachColour(KeyColour keyColour);
    void exactKey(std::uint8_t red, std::uint8_t green, std::uint8_t blue);
    void distanceRamp(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int64_t range);
    void softEdge(std::uint8_t red, std::uint8_t green, std::uint8_t blue, std::int32_t radius);
    // What drawing copies to the device: the header with colour table, and the rows; blended with
    // BlendColor when the image carries transparency and blending is on.
    struct Drawn {
        QByteArray info;
        QByteArray bits;
    };
    Drawn drawn() const;

    // The image as decoded, for SaveJpg.
    std::optional<image::DecodedDib> kept_;
    std::int32_t eType_ = kTypeUnknown;
    bool blBlend_ = true;
    bool blHasBlend_ = false;
    bool blHasPalTrans_ = false;
    PaletteAlpha PalAlphaInfo_;
    std::int32_t TransIndex_ = 0;
    std::int32_t BlendColor_ = 0;
    image::BITMAPINFOHEADER header_;
    // The colour table, or the masks of a bit-field image.
    std::array<std::uint8_t, kBitmapInfoSize - image::kInfoHeaderSize> colors_{};
    QByteArray bits_;
    std::int64_t stride_ = 0;
    image::BITMAPINFOHEADER alphaHeader_;
    std::array<std::uint8_t, kBitmapInfoSize - image::kInfoHeaderSize> alphaColors_{};
    QByteArray alpha_;
    std::int64_t alphaStride_ = 0;
};
