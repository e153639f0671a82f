#include "platform/image/JpegCodec.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

namespace image {
namespace {

// libjpeg reports fatal errors through error_exit, which must not return: it jumps back to the
// caller's set-up point. Compressed data that ends early, at the end of the file or at a marker,
// is only a warning to libjpeg (it pads the rest with grey); here it fails the decoding too.
struct ErrorManager {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
    std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

void onMessage(j_common_ptr cinfo, int level) {
    const int code = cinfo->err->msg_code;
    if (level < 0 && (code == JWRN_JPEG_EOF || code == JWRN_HIT_MARKER))
        std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Converts one row of inverted (Adobe) or plain CMYK samples to blue, green, red.
void cmykToBgr(const std::uint8_t* in, std::uint8_t* out, JDIMENSION width, bool inverted) {
    for (JDIMENSION x = 0; x < width; ++x) {
        int c = in[4 * x], m = in[4 * x + 1], y = in[4 * x + 2], k = in[4 * x + 3];
        if (!inverted) {
            c = 255 - c;
            m = 255 - m;
            y = 255 - y;
            k = 255 - k;
        }
        // Each channel is (1 - ink) * (1 - black), rounded.
        out[3 * x] = static_cast<std::uint8_t>((y * k + 127) / 255);
        out[3 * x + 1] = static_cast<std::uint8_t>((m * k + 127) / 255);
        out[3 * x + 2] = static_cast<std::uint8_t>((c * k + 127) / 255);
    }
}

struct Decoder {
    jpeg_decompress_struct cinfo{};
    ErrorManager error{};
    DecodedDib out;
    std::vector<std::uint8_t> row;
};

bool decode(Decoder& d, QByteArrayView file, std::int64_t maxPixels) {
    jpeg_decompress_struct& cinfo = d.cinfo;
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, reinterpret_cast<const unsigned char*>(file.data()),
                 static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    const bool grey = cinfo.num_components == 1;
    const bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
    cinfo.out_color_space = grey ? JCS_GRAYSCALE : cmyk ? JCS_CMYK : JCS_EXT_BGR;
    jpeg_calc_output_dimensions(&cinfo);
    const std::int64_t width = cinfo.output_width;
    const std::int64_t rows = cinfo.output_height;
    if (!SizeAllowed(width, rows, maxPixels))
        return false;
    jpeg_start_decompress(&cinfo);

    const int bitCount = grey ? 8 : 24;
    const std::int64_t stride = DibStride(bitCount, width);
    // Rows left uninitialised: each is written whole as it is decoded, so a stream that ends
    // early has touched only the rows it held.
    d.out = MakeBottomUpDib(width, rows, bitCount, grey ? 256 : 0, false);
    if (grey)
        SetGreyTable(d.out);
    auto* bits = reinterpret_cast<std::uint8_t*>(d.out.bits.data());
    const std::int64_t used = width * (bitCount / 8);
    if (cmyk)
        d.row.resize(static_cast<std::size_t>(4 * width));
    while (cinfo.output_scanline < cinfo.output_height) {
        // Rows bottom-up.
        std::uint8_t* target = bits + (rows - 1 - cinfo.output_scanline) * stride;
        std::memset(target + used, 0, static_cast<std::size_t>(stride - used));
        JSAMPROW line = cmyk ? d.row.data() : target;
        jpeg_read_scanlines(&cinfo, &line, 1);
        if (cmyk)
            cmykToBgr(d.row.data(), target, cinfo.output_width, cinfo.saw_Adobe_marker);
    }
    jpeg_finish_decompress(&cinfo);
    return true;
}

struct Encoder {
    jpeg_compress_struct cinfo{};
    ErrorManager error{};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
};

void encode(Encoder& e, const Rgb32Image& rgb, std::int32_t quality) {
    jpeg_compress_struct& cinfo = e.cinfo;
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &e.buffer, &e.size);
    cinfo.image_width = static_cast<JDIMENSION>(rgb.width);
    cinfo.image_height = static_cast<JDIMENSION>(rgb.height);
    // 0xFFRRGGBB in memory: blue, green, red, unused.
    cinfo.in_color_space = JCS_EXT_BGRX;
    cinfo.input_components = 4;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, std::clamp(quality, 1, 100), TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        auto* line = reinterpret_cast<JSAMPROW>(const_cast<std::uint32_t*>(
            rgb.pixels.data() + std::size_t{cinfo.next_scanline} * rgb.width));
        jpeg_write_scanlines(&cinfo, &line, 1);
    }
    jpeg_finish_compress(&cinfo);
}

} // namespace

std::optional<DecodedDib> ReadJpeg(QByteArrayView file, std::int64_t maxPixels) {
    Decoder d;
    d.cinfo.err = jpeg_std_error(&d.error.mgr);
    d.error.mgr.error_exit = onError;
    d.error.mgr.emit_message = onMessage;
    volatile bool ok = false;
    if (setjmp(d.error.jump) == 0)
        ok = decode(d, file, maxPixels);
    jpeg_destroy_decompress(&d.cinfo);
    if (!ok)
        return std::nullopt;
    return std::move(d.out);
}

std::optional<QByteArray> WriteJpeg(const DecodedDib& dib, std::int32_t quality) {
    const std::optional<Rgb32Image> rgb = DibToRgb32(dib.info, dib.bits);
    if (!rgb)
        return std::nullopt;
    Encoder e;
    e.cinfo.err = jpeg_std_error(&e.error.mgr);
    e.error.mgr.error_exit = onError;
    volatile bool ok = false;
    if (setjmp(e.error.jump) == 0) {
        encode(e, *rgb, quality);
        ok = true;
    }
    jpeg_destroy_compress(&e.cinfo);
    std::optional<QByteArray> out;
    if (ok)
        out = QByteArray(reinterpret_cast<const char*>(e.buffer), static_cast<qsizetype>(e.size));
    std::free(e.buffer);
    return out;
}

} // namespace image
