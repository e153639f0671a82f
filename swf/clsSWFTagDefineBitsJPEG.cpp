/*
 * Writes a JPEG bitmap tag. The version picks the tag code and decides whether the compressed
 * alpha plane follows the JPEG bytes. bufAlpha compresses before switching to version 3, so a
 * failed compression leaves a version 2 tag.
 */
#include "swf/clsSWFTagDefineBitsJPEG.h"

#include "core/mdlZlib.h"
#include "swf/mdlSWFTag.h"

namespace {

// An end-of-image code and a start-of-image code before the stream's own start-of-image code.
constexpr char kPrefix[] = "\xFF\xD9\xFF\xD8";
constexpr std::int32_t kPrefixSize = 4;

} // namespace

std::int32_t clsSWFTagDefineBitsJPEG::TagNum() const {
    switch (Ver_) {
    case 2:
        return 21;
    case 3:
        return 35;
    default:
        return -1;
    }
}

void clsSWFTagDefineBitsJPEG::bufAlpha(const QByteArray& bytes) {
    QByteArray compressed = bytes;
    mdlZlib::CompressOrRaise(compressed, mdlSWFTag::kError, QStringLiteral("bufAlpha"));
    alpha_ = std::move(compressed);
    Ver_ = 3;
}

void clsSWFTagDefineBitsJPEG::Save() {
    using namespace mdlSWFTag;
    const auto n = static_cast<std::int32_t>(jpeg_.size());
    if (Ver_ == 3) {
        const auto m = static_cast<std::int32_t>(alpha_.size());
        // The body is ID 2 + offset 4 + prefix 4 + JPEG n + alpha m, which is n + m + 10.
        SetTagHeader(TagNum(), n + m + 10, true);
        SetBytes(2, ID_);
        SetBytes(4, n + kPrefixSize); // AlphaDataOffset: from the prefix to the alpha data
        SetByteArray(QByteArrayView(kPrefix, kPrefixSize));
        SetByteArray(jpeg_);
        SetByteArray(alpha_);
    } else {
        // The body is ID 2 + prefix 4 + JPEG n, which is n + 6.
        SetTagHeader(TagNum(), n + 6, true);
        SetBytes(2, ID_);
        SetByteArray(QByteArrayView(kPrefix, kPrefixSize));
        SetByteArray(jpeg_);
    }
}
