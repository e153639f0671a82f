/*
 * Writes a lossless bitmap tag. SetBitmap picks the format and version from the bit count, and
 * Save writes the header fields followed by the already compressed data as given.
 */
#include "swf/clsSWFTagDefineBitsLossless.h"

#include "swf/mdlSWFTag.h"

std::int32_t clsSWFTagDefineBitsLossless::TagNum() const {
    switch (Ver_) {
    case 1:
        return 20;
    case 2:
        return 36;
    default:
        return -1;
    }
}

void clsSWFTagDefineBitsLossless::SetBitmap(const QByteArray& data, std::int32_t bitCount) {
    switch (bitCount) {
    case 8:
        Format_ = 3;
        Ver_ = 2;
        break;
    case 16:
        Format_ = 4;
        Ver_ = 1;
        break;
    case 32:
        Format_ = 5;
        Ver_ = 2;
        break;
    default:
        break;
    }
    data_ = data;
}

void clsSWFTagDefineBitsLossless::Save() {
    using namespace mdlSWFTag;
    const bool colorMapped = Format_ == 3;
    const auto n = static_cast<std::int32_t>(data_.size());
    // The body is ID 2 + format 1 + width 2 + height 2 = 7 bytes, plus 1 for the colour table size
    // in format 3.
    SetTagHeader(TagNum(), n + (colorMapped ? 8 : 7), true);
    SetBytes(2, ID_);
    SetBytes(1, Format_);
    SetBytes(2, Width_);
    SetBytes(2, height_);
    if (colorMapped)
        SetBytes(1, 255); // the colour table always has 256 entries
    SetByteArray(data_);
}
