// A plug-in that misbehaves on purpose, for tests. What it does wrong is chosen by its input: a
// file starting with "FAULT <mode>" (a mode stays chosen for later calls), or, before any file,
// the file "faulty.mode" beside the plug-in. Built twice: as an image plug-in and, with
// FAULTY_ARCHIVE, as an archive plug-in.
#include "platform/plugins/SpiPlugin.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Function-local, so that it is ready before the load-time constructor below reads into it.
std::string& modeText() {
    static std::string text;
    return text;
}
#define mode modeText()

void chooseFrom(const char* text, size_t size) {
    if (size >= 6 && std::memcmp(text, "FAULT ", 6) == 0) {
        size_t end = 6;
        while (end < size && text[end] != '\n' && text[end] != 0)
            ++end;
        mode.assign(text + 6, end - 6);
    }
}

void chooseFromFile(const char* path) {
    char buf[256] = {};
    if (FILE* f = std::fopen(path, "rb")) {
        const size_t n = std::fread(buf, 1, sizeof buf, f);
        std::fclose(f);
        chooseFrom(buf, n);
    }
}

void chooseFromSource(const char* buf, intptr_t len, unsigned flag) {
    if ((flag & 7) == SPI_INPUT_MEMORY)
        chooseFrom(buf, size_t(len));
    else
        chooseFromFile(buf);
}

// Crashes, aborts, exits or hangs for good when the mode asks for it in `where`.
void misbehave(const char* where) {
    if (mode == std::string("crash-") + where) {
        volatile int* p = nullptr;
        *p = 1;
    }
    if (mode == std::string("abort-") + where)
        std::abort();
    if (mode == std::string("exit-") + where)
        std::exit(0);
    if (mode == std::string("hang-") + where)
        for (;;)
            pause();
}

__attribute__((constructor)) void loaded() {
    Dl_info self{};
    if (dladdr(reinterpret_cast<void*>(&loaded), &self) && self.dli_fname) {
        std::string path = self.dli_fname;
        path = path.substr(0, path.rfind('/') + 1) + "faulty.mode";
        chooseFromFile(path.c_str());
    }
    misbehave("load");
}

// "progress <n> <ms>": n reports, each a step further, <ms> milliseconds apart; "stuck-progress":
// the same report every 100 ms, for good.
void reportProgress(SpiProgressCallback progress, intptr_t user) {
    int steps = 0, pauseMs = 0;
    if (std::sscanf(mode.c_str(), "progress %d %d", &steps, &pauseMs) == 2) {
        for (int i = 0; i < steps; ++i) {
            usleep(useconds_t(pauseMs) * 1000);
            progress(i + 1, steps, user);
        }
    } else if (mode == "stuck-progress") {
        for (;;) {
            progress(0, 1, user);
            usleep(100000);
        }
    }
}

__attribute__((destructor)) void freed() { misbehave("free"); }

// "copy-settings <path>": copies the file at the path to the path with ".during" appended, so
// that a test sees what the file held while the call ran.
void copySettings() {
    const std::string prefix = "copy-settings ";
    if (mode.rfind(prefix, 0) != 0)
        return;
    const std::string path = mode.substr(prefix.size());
    FILE* in = std::fopen(path.c_str(), "rb");
    FILE* out = std::fopen((path + ".during").c_str(), "wb");
    if (in && out) {
        char chunk[4096];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0)
            std::fwrite(chunk, 1, n, out);
    }
    if (in)
        std::fclose(in);
    if (out)
        std::fclose(out);
}

HLOCAL block(size_t size, unsigned char fill) {
    HLOCAL h = LocalAlloc(0, size);
    std::memset(LocalLock(h), fill, size);
    LocalUnlock(h);
    return h;
}

void put32(unsigned char* p, unsigned v) {
    for (int i = 0; i < 4; ++i)
        p[i] = (v >> (8 * i)) & 0xff;
}

// A header of `size` bytes for a width x height picture of `bits` bits per pixel.
HLOCAL info(size_t size, int width, int height, int bits, unsigned colours) {
    HLOCAL h = block(size, 0);
    auto* p = static_cast<unsigned char*>(LocalLock(h));
    if (size >= 40) {
        put32(p, 40);
        put32(p + 4, unsigned(width));
        put32(p + 8, unsigned(height));
        p[12] = 1;
        p[14] = (unsigned char)bits;
        put32(p + 32, colours);
    }
    LocalUnlock(h);
    return h;
}

} // namespace

extern "C" {

int GetPluginInfo(int infono, char* buf, int buflen) {
    misbehave("GetPluginInfo");
    if (mode == "endless-patterns" && infono >= 2) {
        std::strncpy(buf, "*.end", size_t(buflen));
        return 5;
    }
    if (mode == "overlong-patterns" && infono >= 2) {
        std::memset(buf, 'A', size_t(buflen)); // no NUL
        return 100000;
    }
    if (mode.rfind("claims-", 0) == 0 && infono == 2) { // "claims-bmp": the pattern *.bmp
        std::snprintf(buf, size_t(buflen), "*.%s", mode.c_str() + 7);
        return int(std::strlen(buf));
    }
    if (mode == "name-without-nul" && infono == 1) {
        std::memset(buf, 'N', size_t(buflen));
        return buflen;
    }
#ifdef FAULTY_ARCHIVE
    static const char* const text[] = {"00AM", "Faulty archives", "*.fla", "Faulty"};
#else
    static const char* const text[] = {"00IN", "Faulty pictures", "*.flt", "Faulty"};
#endif
    if (infono < 0 || infono >= 4)
        return 0;
    std::strncpy(buf, text[infono], size_t(buflen));
    return int(std::strlen(text[infono]));
}

int IsSupported(const char*, void* dw) {
    chooseFrom(static_cast<const char*>(dw), 256);
    misbehave("IsSupported");
    if (mode == "reads-2k") { // looks at every byte it is entitled to
        unsigned sum = 0;
        for (int i = 0; i < 2048; ++i)
            sum += static_cast<const unsigned char*>(dw)[i];
        return sum != 0 ? 1 : 0;
    }
    return 1;
}

int ConfigurationDlg(uintptr_t, int) {
    misbehave("ConfigurationDlg");
    return 0;
}

#ifndef FAULTY_ARCHIVE

int GetPictureInfo(const char* buf, intptr_t len, unsigned flag, SpiPictureInfo* pi) {
    chooseFromSource(buf, len, flag);
    misbehave("GetPictureInfo");
    std::memset(pi, 0, sizeof *pi);
    pi->width = 2;
    pi->height = 2;
    pi->colorDepth = 24;
    return 0;
}

static int picture(const char* buf, intptr_t len, unsigned flag, HLOCAL* pInfo, HLOCAL* pBits,
                   const char* where) {
    chooseFromSource(buf, len, flag);
    misbehave(where);
    copySettings();
    if (mode == "forged-handles") {
        *pInfo = 0x4000deadbeefULL;
        *pBits = 0x4000deadbef0ULL;
    } else if (mode == "small-info") {
        *pInfo = info(24, 2, 2, 24, 0);
        *pBits = block(16, 0);
    } else if (mode == "short-rows") {
        *pInfo = info(40, 2, 2, 24, 0);
        *pBits = block(8, 0); // needs 2 rows of 8 bytes
    } else if (mode == "absurd-size") {
        *pInfo = info(40, 0x7fffffff, 0x7fffffff, 24, 0);
        *pBits = block(16, 0);
    } else if (mode == "many-colours") {
        *pInfo = info(40 + 1024 * 4, 2, 2, 8, 1024);
        *pBits = block(16, 0);
    } else {
        *pInfo = info(40, 2, 2, 24, 0);
        *pBits = block(16, 0x40);
    }
    return 0;
}

int GetPicture(const char* buf, intptr_t len, unsigned flag, HLOCAL* pInfo, HLOCAL* pBits,
               SpiProgressCallback progress, intptr_t user) {
    chooseFromSource(buf, len, flag);
    reportProgress(progress, user);
    return picture(buf, len, flag, pInfo, pBits, "GetPicture");
}

int GetPreview(const char* buf, intptr_t len, unsigned flag, HLOCAL* pInfo, HLOCAL* pBits,
               SpiProgressCallback, intptr_t) {
    return picture(buf, len, flag, pInfo, pBits, "GetPreview");
}

#else

int GetArchiveInfo(const char* buf, intptr_t len, unsigned flag, HLOCAL* lphInf) {
    chooseFromSource(buf, len, flag);
    misbehave("GetArchiveInfo");
    if (mode == "forged-handles") {
        *lphInf = 0x4000deadbeefULL;
        return 0;
    }
    // Two members; "odd-listing" adds 100 stray bytes, "names-without-nul" fills the texts.
    const size_t size = 3 * sizeof(SpiFileInfo) + (mode == "odd-listing" ? 100 : 0);
    HLOCAL h = block(size, 0);
    auto* r = static_cast<SpiFileInfo*>(LocalLock(h));
    for (int i = 0; i < 2; ++i) {
        r[i].position = 4u + 10u * unsigned(i);
        r[i].compsize = 4;
        if (mode == "names-without-nul") {
            std::memset(r[i].path, 'P', sizeof r[i].path);
            std::memset(r[i].filename, 'F', sizeof r[i].filename);
        } else {
            std::snprintf(r[i].filename, sizeof r[i].filename, "m%d.bin", i + 1);
        }
    }
    if (mode == "odd-listing")
        std::memset(reinterpret_cast<char*>(r) + 3 * sizeof(SpiFileInfo), 'X', 100);
    LocalUnlock(h);
    *lphInf = h;
    return 0;
}

int GetFileInfo(const char* buf, intptr_t len, const char*, unsigned flag, SpiFileInfo* fi) {
    chooseFromSource(buf, len, flag & 7);
    misbehave("GetFileInfo");
    std::memset(fi, 0, sizeof *fi);
    std::strcpy(fi->filename, "m1.bin");
    return 0;
}

// "files-only": gives no memory block, only a file in the folder named as the listing names the
// member at the position.
int GetFile(const char* src, intptr_t len, char* dest, unsigned flag, SpiProgressCallback progress,
            intptr_t user) {
    misbehave("GetFile");
    reportProgress(progress, user);
    if (mode == "files-only") {
        if (flag & SPI_OUTPUT_MEMORY)
            return 0;
        const std::string target =
            std::string(dest) + (len == 4 || (flag & 7) == SPI_INPUT_MEMORY ? "/m1.bin" : "/m2.bin");
        FILE* f = std::fopen(target.c_str(), "wb");
        if (!f)
            return 4;
        std::fwrite("file", 1, 4, f);
        std::fclose(f);
        return 0;
    }
    if (flag & SPI_OUTPUT_MEMORY) {
        *reinterpret_cast<HLOCAL*>(dest) =
            mode == "forged-handles" ? HLOCAL(0x4000deadbeefULL) : block(4, 'x');
    }
    (void)src;
    return 0;
}

#endif
}
