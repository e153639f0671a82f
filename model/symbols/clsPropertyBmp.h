#pragma once

#include "model/symbols/PropertyObject.h"
#include "model/symbols/RgbBytes.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

// The property object of a bitmap symbol (symbol type 3): the image data prepared for the movie
// with its optional alpha table, the transparent colour with its edge treatment, the JPEG
// settings and the picture size. Only the settings are saved; the symbol list's loader rebuilds
// the image data from the file with them.
class clsPropertyBmp : public PropertyObject {
public:
    std::int32_t eType() const { return 3; }
    QString TypeText() const override;

    // The image data as the SWF writer stores it: a JPEG stream when blJpeg, else lossless data.
    const QByteArray& bufBmp() const { return bufBmp_; }
    void bufBmp(const QByteArray& value) { bufBmp_ = value; }
    // One alpha byte per pixel for a JPEG stream. Setting it sets HasAlphaTbl for good.
    const QByteArray& bufAlpha() const { return bufAlpha_; }
    void bufAlpha(const QByteArray& value) {
        bufAlpha_ = value;
        HasAlphaTbl_ = true;
    }
    bool HasAlphaTbl() const { return HasAlphaTbl_; }
    // Drops the alpha bytes: the picture read now has no transparency.
    void ClearAlphaTbl() {
        bufAlpha_.clear();
        HasAlphaTbl_ = false;
    }

    // A transparent colour is used.
    bool blToumei() const { return blToumei_; }
    void blToumei(bool value) { blToumei_ = value; }
    std::int32_t ToumeiColor() const { return toumei_.Rgb(); }
    void ToumeiColor(std::int32_t value) { toumei_.Rgb(value); }
    std::uint8_t ToumeiColorRed() const { return toumei_.red; }
    void ToumeiColorRed(std::uint8_t value) { toumei_.red = value; }
    std::uint8_t ToumeiColorGreen() const { return toumei_.green; }
    void ToumeiColorGreen(std::uint8_t value) { toumei_.green = value; }
    std::uint8_t ToumeiColorBlue() const { return toumei_.blue; }
    void ToumeiColorBlue(std::uint8_t value) { toumei_.blue = value; }

    // Edge treatment of the transparent colour: on/off, kind (1 colour range, 2 blur) and amount
    // (the range for kind 1, the strength for kind 2).
    bool blShading() const { return blShading_; }
    void blShading(bool value) { blShading_ = value; }
    std::int32_t ShadingType() const { return ShadingType_; }
    // A new kind resets the amount to its kind's start: 1 for a blur, 100 otherwise.
    void ShadingType(std::int32_t eShadeNum);
    std::int32_t ShadingNum() const { return ShadingNum_; }
    void ShadingNum(std::int32_t value) { ShadingNum_ = value; }

    // The image data is a JPEG stream (set by the loader).
    bool blJpeg() const { return blJpeg_; }
    void blJpeg(bool value) { blJpeg_ = value; }
    // Compress the image as JPEG in the movie, with this quality.
    bool blJpegComp() const { return blJpegComp_; }
    void blJpegComp(bool value) { blJpegComp_ = value; }
    std::int32_t JpegQuality() const { return JpegQuality_; }
    void JpegQuality(std::int32_t value) { JpegQuality_ = value; }

    // Pixels.
    std::int32_t Width() const { return Width_; }
    void Width(std::int32_t value) { Width_ = value; }
    std::int32_t height() const { return height_; }
    void height(std::int32_t value) { height_ = value; }
    std::optional<QSize> PixelSize() const override { return QSize(Width_, height_); }
    // Bits per pixel of the image data (32 for a JPEG stream).
    std::int32_t BitCount() const { return BitCount_; }
    void BitCount(std::int32_t value) { BitCount_ = value; }

    // Copies the settings and the size; the image data, the alpha table, blJpeg and BitCount
    // are the loader's to fill.
    void CopyTo(PropertyObject& target) const override;
    // Nine cells: blToumei, red, green, blue, blShading, "CR"/"BL", ShadingNum, blJpegComp,
    // JpegQuality. Loading stores the amount as it stands. The cursor is left on the last cell.
    void Load(clsCSV& inCSV) override;
    void Save(clsCSV& inCSV) override;

private:
    bool blToumei_ = false;
    RgbBytes toumei_;
    bool blShading_ = false;
    std::int32_t ShadingType_ = 1;
    std::int32_t ShadingNum_ = 100;
    bool blJpeg_ = false;
    bool blJpegComp_ = false;
    std::int32_t JpegQuality_ = 70;
    QByteArray bufBmp_;
    std::int32_t BitCount_ = 0;
    bool HasAlphaTbl_ = false;
    QByteArray bufAlpha_;
    std::int32_t Width_ = 0;
    std::int32_t height_ = 0;
};
