// A sample image plug-in for tests. Its format: "QPIC", width and height (16-bit each), then
// rows of 24-bit RGB pixels, top to bottom. The picture may sit behind a 128-byte prefix, which
// the plug-in finds only when asked at offset 128. The preview is the picture's top-left pixel.
#include "platform/plugins/SpiPlugin.h"

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// From memory, `len` bytes are copied. From a file, `len` is the offset to start at, so 128 skips
// the prefix. It fails only when the file cannot be opened.
bool readSource(const char* buf, intptr_t len, unsigned flag, std::vector<unsigned char>& out) {
    if ((flag & 7) == SPI_INPUT_MEMORY) {
        out.assign(buf, buf + len);
        return true;
    }
    FILE* f = std::fopen(buf, "rb");
    if (!f)
        return false;
    std::fseek(f, long(len), SEEK_SET);
    unsigned char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        out.insert(out.end(), chunk, chunk + n);
    std::fclose(f);
    return true;
}

bool header(const std::vector<unsigned char>& d, int& w, int& h) {
    if (d.size() < 8 || std::memcmp(d.data(), "QPIC", 4) != 0)
        return false;
    w = d[4] | (d[5] << 8);
    h = d[6] | (d[7] << 8);
    // Both sizes must be nonzero and every pixel must be present, while trailing bytes are
    // allowed. A 2×2 picture needs 8 + 12 = 20 bytes.
    return w > 0 && h > 0 && d.size() >= 8 + size_t(w) * h * 3;
}

// Little-endian, as in a BITMAPINFOHEADER.
void put16(unsigned char* p, unsigned v) { p[0] = v & 0xff; p[1] = (v >> 8) & 0xff; }
void put32(unsigned char* p, unsigned v) { put16(p, v); put16(p + 2, v >> 16); }

int decode(const char* buf, intptr_t len, unsigned flag, HLOCAL* pInfo, HLOCAL* pBits, bool preview) {
    std::vector<unsigned char> d;
    int w, h;
    if (!readSource(buf, len, flag, d) || !header(d, w, h))
        return 2;
    // A preview takes a 1×1 region, so only the top-left pixel is copied.
    const int ow = preview ? 1 : w, oh = preview ? 1 : h;
    // Rows are padded to four bytes: a width of 2 gives 6 bytes, padded to 8.
    const int stride = (ow * 3 + 3) / 4 * 4;
    // A 40-byte header with size, width, height, one plane and 24 bits. Bytes from offset 16 on
    // are not written here.
    HLOCAL hi = LocalAlloc(0, 40);
    HLOCAL hb = LocalAlloc(0, size_t(stride) * oh);
    auto* info = static_cast<unsigned char*>(LocalLock(hi));
    put32(info, 40);
    put32(info + 4, unsigned(ow));
    put32(info + 8, unsigned(oh));
    put16(info + 12, 1);
    put16(info + 14, 24);
    LocalUnlock(hi);
    auto* bits = static_cast<unsigned char*>(LocalLock(hb));
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            const unsigned char* s = &d[8 + (size_t(y) * w + x) * 3];
            // Source row y goes to row oh − 1 − y. For a height of 2, the top row lands at offset
            // `stride`. Padding bytes are not written.
            unsigned char* t = bits + size_t(oh - 1 - y) * stride + x * 3; // bottom-up, BGR
            t[0] = s[2];
            t[1] = s[1];
            t[2] = s[0];
        }
    LocalUnlock(hb);
    *pInfo = hi;
    *pBits = hb;
    return 0;
}

} // namespace

extern "C" {

int GetPluginInfo(int infono, char* buf, int buflen) {
    // Two patterns in one text, separated by "; " and ending in ";".
    static const char* const info[] = {"00IN", "Sample picture plug-in 1.0", "*.qpc; *.qpk;",
                                       "Sample pictures"};
    if (infono < 0 || infono >= 4)
        return 0;
    std::strncpy(buf, info[infono], size_t(buflen));
    // Returns the copied length, at most `buflen`.
    return int(std::strlen(buf) < size_t(buflen) ? std::strlen(buf) : size_t(buflen));
}

int IsSupported(const char*, void* dw) {
    const auto* p = static_cast<const unsigned char*>(dw);
    // Reads offsets 0 and 128, so `dw` must hold at least 132 bytes.
    return std::memcmp(p, "QPIC", 4) == 0 || std::memcmp(p + 128, "QPIC", 4) == 0 ? 1 : 0;
}

// Reads and checks the source as `decode` does, but only width, height and depth are reported.
int GetPictureInfo(const char* buf, intptr_t len, unsigned flag, SpiPictureInfo* info) {
    std::vector<unsigned char> d;
    int w, h;
    if (!readSource(buf, len, flag, d) || !header(d, w, h))
        return 2;
    std::memset(info, 0, sizeof *info);
    info->width = w;
    info->height = h;
    info->colorDepth = 24;
    return 0;
}

// The progress callback is not called.
int GetPicture(const char* buf, intptr_t len, unsigned flag, HLOCAL* pInfo, HLOCAL* pBits,
               SpiProgressCallback, intptr_t) {
    return decode(buf, len, flag, pInfo, pBits, false);
}

int GetPreview(const char* buf, intptr_t len, unsigned flag, HLOCAL* pInfo, HLOCAL* pBits,
               SpiProgressCallback, intptr_t) {
    return decode(buf, len, flag, pInfo, pBits, true);
}

// Gives back the parent's window id plus the function number, so that callers can see both
// arrived.
int ConfigurationDlg(uintptr_t parent, int fnc) { return int(parent) + fnc; }

}
