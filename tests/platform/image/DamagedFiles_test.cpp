// PNG, JPEG and GIF files as convert writes them, cut at each boundary of their headers, or with
// absurd sizes: each decoder gives nothing and reads no byte past the file.
#include "platform/image/GifReader.h"
#include "platform/image/JpegCodec.h"
#include "platform/image/PngReader.h"
#include "tests/support/ImageMagick.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>

namespace {

using Decoder = std::function<bool(QByteArrayView)>;

// Decodes a copy of exactly the bytes, so that the sanitizers see any read past them.
bool decodes(const Decoder& decode, const QByteArray& bytes) {
    const std::unique_ptr<char[]> copy(new char[std::max<qsizetype>(bytes.size(), 1)]);
    std::memcpy(copy.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return decode(QByteArrayView(copy.get(), bytes.size()));
}

const Decoder kPng = [](QByteArrayView b) { return image::ReadPng(b).has_value(); };
const Decoder kJpeg = [](QByteArrayView b) { return image::ReadJpeg(b).has_value(); };
const Decoder kGif = [](QByteArrayView b) { return image::ReadGif(b).has_value(); };

QByteArray make(const QString& more, const QString& output) {
    TempDir dir;
    QStringList arguments = {QStringLiteral("rose:"), QStringLiteral("-crop"),
                             QStringLiteral("37x23+10+10"), QStringLiteral("+repage")};
    arguments += more.split(u' ', Qt::SkipEmptyParts);
    const qsizetype colon = output.indexOf(u':');
    return imagemagick::Make(arguments, output.left(colon + 1) + dir.file(output.mid(colon + 1)));
}

std::uint32_t be32(const QByteArray& b, qsizetype at) {
    return (std::uint32_t(std::uint8_t(b[at])) << 24) | (std::uint32_t(std::uint8_t(b[at + 1])) << 16) |
           (std::uint32_t(std::uint8_t(b[at + 2])) << 8) | std::uint8_t(b[at + 3]);
}

// Offsets where a PNG's chunks begin, and the middle of each chunk, up to the end of the image
// data (the chunks after it are not read).
std::vector<qsizetype> pngBoundaries(const QByteArray& png) {
    std::vector<qsizetype> out = {0, 4, 8};
    bool data = false;
    for (qsizetype at = 8; at + 8 <= png.size();) {
        const QByteArray type = png.mid(at + 4, 4);
        if (data && type != "IDAT")
            break;
        data = type == "IDAT";
        const qsizetype next = at + 12 + be32(png, at);
        out.push_back(at + 8);
        out.push_back((at + next) / 2);
        out.push_back(next - 1);
        at = next;
    }
    return out;
}

// Offsets of a JPEG's markers up to its scan, inside the scan, and before its end marker.
std::vector<qsizetype> jpegBoundaries(const QByteArray& jpeg) {
    std::vector<qsizetype> out = {0, 1, 2};
    for (qsizetype at = 2; at + 4 <= jpeg.size();) {
        const std::uint8_t marker = std::uint8_t(jpeg[at + 1]);
        const qsizetype length = (std::uint8_t(jpeg[at + 2]) << 8) | std::uint8_t(jpeg[at + 3]);
        out.push_back(at + 2);
        out.push_back(at + 2 + length / 2);
        out.push_back(at + 2 + length);
        if (marker == 0xDA) {
            const qsizetype scan = at + 2 + length;
            out.push_back(scan + (jpeg.size() - scan) / 2);
            break;
        }
        at += 2 + length;
    }
    out.push_back(jpeg.size() - 2);
    return out;
}

// Offsets of a GIF's header, screen descriptor, colour table, extensions, image descriptor and
// image data.
std::vector<qsizetype> gifBoundaries(const QByteArray& gif) {
    std::vector<qsizetype> out = {0, 3, 6, 10, 13};
    qsizetype at = 13;
    if (std::uint8_t(gif[10]) & 0x80)
        at += 3 * (2 << (std::uint8_t(gif[10]) & 7));
    out.push_back(at - 1);
    out.push_back(at);
    while (at < gif.size() && gif[at] == '!') {
        at += 2;
        while (at < gif.size() && gif[at] != 0) {
            out.push_back(at + 1);
            at += 1 + std::uint8_t(gif[at]);
        }
        ++at;
        out.push_back(at);
    }
    // Image descriptor, local table, code size, data.
    out.push_back(at + 5);
    const std::uint8_t flags = std::uint8_t(gif[at + 9]);
    at += 10;
    if (flags & 0x80)
        at += 3 * (2 << (flags & 7));
    out.push_back(at);
    out.push_back(at + 1);
    out.push_back(at + 3);
    out.push_back(at + (gif.size() - at) / 2);
    return out;
}

TEST(DamagedImages, FilesCutAtEachHeaderBoundaryGiveNothing) {
    struct Case {
        const char* name;
        QByteArray file;
        Decoder decode;
        std::function<std::vector<qsizetype>(const QByteArray&)> boundaries;
    };
    const std::vector<Case> cases = {
        {"RGBA PNG", make(QStringLiteral("-alpha set"), QStringLiteral("PNG32:a.png")), kPng,
         pngBoundaries},
        {"palette PNG with transparency",
         make(QStringLiteral("-alpha set -channel A -fx i/w +channel -type PaletteAlpha"),
              QStringLiteral("PNG:b.png")),
         kPng, pngBoundaries},
        {"baseline JPEG", make({}, QStringLiteral("JPEG:c.jpg")), kJpeg, jpegBoundaries},
        {"progressive JPEG", make(QStringLiteral("-interlace Plane"), QStringLiteral("JPEG:d.jpg")),
         kJpeg, jpegBoundaries},
        {"GIF with a transparent colour",
         make(QStringLiteral("-alpha set -channel A -fx i<5?0:1 +channel -colors 32"),
              QStringLiteral("GIF:e.gif")),
         kGif, gifBoundaries},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(decodes(c.decode, c.file)) << "whole";
        for (qsizetype cut : c.boundaries(c.file)) {
            ASSERT_LT(cut, c.file.size());
            EXPECT_FALSE(decodes(c.decode, c.file.left(cut))) << "cut at " << cut;
        }
    }
}

// The PNG with its header's width and height replaced (and the header's checksum renewed).
QByteArray pngOfSize(QByteArray png, std::uint32_t width, std::uint32_t height) {
    for (int i = 0; i < 4; ++i) {
        png[16 + i] = char(width >> (24 - 8 * i));
        png[20 + i] = char(height >> (24 - 8 * i));
    }
    const std::uint32_t crc =
        crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

// The JPEG with its frame's height and width replaced.
QByteArray jpegOfSize(QByteArray jpeg, std::uint16_t width, std::uint16_t height) {
    for (qsizetype at = 2; at + 9 <= jpeg.size();) {
        const std::uint8_t marker = std::uint8_t(jpeg[at + 1]);
        if (marker == 0xC0 || marker == 0xC2) {
            jpeg[at + 5] = char(height >> 8);
            jpeg[at + 6] = char(height);
            jpeg[at + 7] = char(width >> 8);
            jpeg[at + 8] = char(width);
            break;
        }
        at += 2 + ((std::uint8_t(jpeg[at + 2]) << 8) | std::uint8_t(jpeg[at + 3]));
    }
    return jpeg;
}

// The GIF with its screen's and first image's width and height replaced.
QByteArray gifOfSize(QByteArray gif, std::uint16_t width, std::uint16_t height) {
    gif[6] = char(width);
    gif[7] = char(width >> 8);
    gif[8] = char(height);
    gif[9] = char(height >> 8);
    const qsizetype image = gif.indexOf(',', 13 + ((std::uint8_t(gif[10]) & 0x80)
                                                       ? 3 * (2 << (std::uint8_t(gif[10]) & 7))
                                                       : 0));
    gif[image + 5] = char(width);
    gif[image + 6] = char(width >> 8);
    gif[image + 7] = char(height);
    gif[image + 8] = char(height >> 8);
    return gif;
}

TEST(DamagedImages, AbsurdSizesGiveNothing) {
    const QByteArray png = make({}, QStringLiteral("PNG24:a.png"));
    const QByteArray jpeg = make({}, QStringLiteral("JPEG:b.jpg"));
    const QByteArray gif = make(QStringLiteral("-colors 32"), QStringLiteral("GIF:c.gif"));
    const std::int64_t unlimited = std::numeric_limits<std::int64_t>::max();
    struct Case {
        const char* name;
        QByteArray file;
        std::function<bool(QByteArrayView)> decode;
    };
    const std::vector<Case> cases = {
        {"PNG wider than a SWF bitmap", pngOfSize(png, 65536, 23), kPng},
        {"PNG of 60000 x 60000 pixels", pngOfSize(png, 60000, 60000), kPng},
        // Far more rows than the compressed data could ever hold, whatever the cap.
        {"PNG whose data is too small for its size", pngOfSize(png, 20000, 20000),
         [unlimited](QByteArrayView b) { return image::ReadPng(b, unlimited).has_value(); }},
        {"PNG of no width", pngOfSize(png, 0, 23), kPng},
        {"JPEG of 65500 x 65500 pixels", jpegOfSize(jpeg, 65500, 65500), kJpeg},
        {"JPEG whose data ends long before its rows", jpegOfSize(jpeg, 4000, 3000),
         [unlimited](QByteArrayView b) { return image::ReadJpeg(b, unlimited).has_value(); }},
        {"GIF of 65535 x 65535 pixels", gifOfSize(gif, 65535, 65535), kGif},
        {"GIF whose data ends long before its rows", gifOfSize(gif, 4000, 3000),
         [unlimited](QByteArrayView b) { return image::ReadGif(b, unlimited).has_value(); }},
        {"GIF of no height", gifOfSize(gif, 37, 0), kGif},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(decodes(c.decode, c.file));
    }
    // A GIF without any colour table.
    QByteArray bare = gif;
    bare[10] = char(std::uint8_t(bare[10]) & 0x7F);
    bare.remove(13, 3 * (2 << (std::uint8_t(gif[10]) & 7)));
    EXPECT_FALSE(decodes(kGif, bare));
}

#if defined(__SANITIZE_ADDRESS__)
// From the sanitizer run-time (sanitizer/allocator_interface.h, which not every compiler ships).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*,
                                                                          std::size_t),
                                                         void (*onFree)(const volatile void*));

// The largest single allocation since it was last set to 0.
std::atomic<std::size_t> largestAllocation{0};
#endif

// A text chunk after the header whose length field claims 1.6 GB, of which the file holds a few
// bytes: the decoder gives nothing and takes no room for the claim.
TEST(DamagedImages, AChunkClaimingGigabytesTakesNoRoomForThem) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the allocations are watched through the sanitizer's hooks";
#else
    static const bool hooked = [] {
        __sanitizer_install_malloc_and_free_hooks(
            [](const volatile void*, std::size_t size) {
                std::size_t seen = largestAllocation.load();
                while (size > seen && !largestAllocation.compare_exchange_weak(seen, size)) {
                }
            },
            [](const volatile void*) {});
        return true;
    }();
    ASSERT_TRUE(hooked);
    const QByteArray png = make({}, QStringLiteral("PNG24:a.png"));
    const qsizetype afterHeader = 8 + 25;
    const QByteArray chunk = QByteArray::fromHex("61000025") + "tEXtTitle" + QByteArray(1, '\0');
    const QByteArray damaged = png.left(afterHeader) + chunk + png.mid(afterHeader, 8);
    largestAllocation = 0;
    EXPECT_FALSE(decodes(kPng, damaged));
    EXPECT_LT(largestAllocation.load(), std::size_t{64} << 20);
#endif
}

TEST(DamagedImages, JpegWriterRefusesWhatItCannotRead) {
    image::DecodedDib dib;
    dib.info = QByteArray(40, '\0');
    EXPECT_FALSE(image::WriteJpeg(dib, 80));
}

} // namespace
