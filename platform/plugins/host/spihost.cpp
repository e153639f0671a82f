// The plug-in host: loads plug-ins into its own process and runs their entry points for the
// program, which talks to it over fds 3 (requests) and 4 (replies). Whatever a plug-in does
// wrong ends this process, never the program's: a plug-in that breaks the interface's rules
// (a foreign handle, a write past its buffer) makes the host exit at once.
#include "core/LocalMemory.h"
#include "platform/plugins/FileTrust.h"
#include "platform/plugins/SpiPlugin.h"
#include "platform/plugins/SpiProtocol.h"

#include <QFile>

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

extern "C" {
HLOCAL LocalAlloc(unsigned flags, size_t bytes) { return LocalMemory::Alloc(flags, bytes); }
void* LocalLock(HLOCAL h) { return LocalMemory::Lock(h); }
int LocalUnlock(HLOCAL h) { return LocalMemory::Unlock(h) ? 1 : 0; }
HLOCAL LocalFree(HLOCAL h) { return LocalMemory::Free(h); }
size_t LocalSize(HLOCAL h) { return LocalMemory::Size(h); }
}

namespace {

constexpr int kIn = 3;
constexpr int kOut = 4;
constexpr int kBroken = 3; // exit code: the plug-in broke the interface's rules

const char* const kEntryNames[spi::kEntryCount] = {
    "GetPluginInfo", "IsSupported", "GetPictureInfo", "GetPicture",      "GetPreview",
    "GetArchiveInfo", "GetFileInfo", "GetFile",       "ConfigurationDlg"};

struct Module {
    void* dl = nullptr;
    void* entry[spi::kEntryCount] = {};
};

std::map<std::uint64_t, Module> modules;
std::uint64_t nextModule = 1;

[[noreturn]] void broken() { _exit(kBroken); }

bool readAll(int fd, void* p, size_t n) {
    auto* c = static_cast<char*>(p);
    while (n > 0) {
        const ssize_t got = read(fd, c, n);
        if (got <= 0)
            return false;
        c += got;
        n -= size_t(got);
    }
    return true;
}

void writeAll(int fd, const void* p, size_t n) {
    const auto* c = static_cast<const char*>(p);
    while (n > 0) {
        const ssize_t put = write(fd, c, n);
        if (put <= 0)
            _exit(0);
        c += put;
        n -= size_t(put);
    }
}

void reply(const spi::Writer& w) {
    const QByteArray& d = w.data();
    if (std::uint32_t(d.size()) > spi::kMaxMessage)
        broken();
    unsigned char len[4];
    const auto n = std::uint32_t(d.size());
    for (int i = 0; i < 4; ++i)
        len[i] = (unsigned char)(n >> (8 * i));
    writeAll(kOut, len, 4);
    writeAll(kOut, d.constData(), size_t(d.size()));
}

// The count of the progress last passed on during the running call.
int reported = INT_MIN;

// Passes the plug-in's progress on to the program, which gives the call more time for each
// report that moves forward; a plug-in that only repeats itself gets none.
int progress(int num, int, intptr_t) {
    if (num > reported) {
        reported = num;
        const unsigned char frame[4] = {0xFF, 0xFF, 0xFF, 0xFF};
        static_assert(spi::kProgressFrame == 0xFFFFFFFFu);
        writeAll(kOut, frame, 4);
    }
    return 0;
}

Module& module(std::uint64_t id) {
    static Module none;
    auto it = modules.find(id);
    return it == modules.end() ? none : it->second;
}

// A handle the plug-in returned, copied out and freed; nothing for 0. A handle that names no
// block of our heap, or a block too large to send, is a broken rule.
void putBlock(spi::Writer& w, HLOCAL h) {
    if (h == 0) {
        w.u8(0);
        return;
    }
    if (LocalMemory::Flags(h) & LocalMemory::LMEM_INVALID_HANDLE)
        broken();
    const size_t size = LocalMemory::Size(h);
    if (size > spi::kMaxMessage / 2)
        broken();
    const void* p = LocalMemory::Lock(h);
    w.u8(1).bytes(QByteArray(static_cast<const char*>(p), qsizetype(size)));
    LocalMemory::Free(h);
}

std::string cstr(const QByteArray& b) { return std::string(b.constData(), size_t(b.size())); }

// The source of a picture or archive call: a path (with the offset as length) or the bytes of
// a memory image, with the call's length and flag.
struct Source {
    std::string path;
    std::vector<char> memory;
    std::int64_t len = 0;
    std::uint32_t flag = 0;
    const char* ptr() const { return memory.empty() ? path.c_str() : memory.data(); }
};

// The reads of a request's fields; a request cut short ends the host.
Source readSource(spi::Reader& r) {
    Source s;
    auto memory = r.u8();
    auto src = r.bytes();
    auto l = r.i64();
    auto f = r.u32();
    if (!f)
        broken();
    if (*memory) {
        s.memory.assign(src->begin(), src->end());
        s.memory.push_back(0);
    } else {
        s.path = cstr(*src);
    }
    s.len = *l;
    s.flag = *f;
    return s;
}

std::string readText(spi::Reader& r) {
    auto b = r.bytes();
    if (!b)
        broken();
    return cstr(*b);
}

void serve(const QByteArray& request) {
    spi::Reader r(request);
    auto op = r.u8();
    auto id = r.u64();
    if (!id)
        broken();
    spi::Writer w;
    Module& m = module(*id);
    auto missing = [&](spi::Entry e) { return m.entry[e] == nullptr; };
    switch (spi::Op(*op)) {
    case spi::Op::Load: {
        auto path = r.bytes();
        if (!path)
            broken();
        Module loaded;
        // A file another user could have placed or changed is not run.
        if (spi::CheckTrust(QFile::decodeName(*path)) == spi::Trust::Trusted)
            loaded.dl = dlopen(cstr(*path).c_str(), RTLD_NOW | RTLD_LOCAL);
        std::uint32_t mask = 0;
        std::uint64_t newId = 0;
        if (loaded.dl) {
            for (std::uint32_t e = 0; e < spi::kEntryCount; ++e) {
                loaded.entry[e] = dlsym(loaded.dl, kEntryNames[e]);
                if (loaded.entry[e])
                    mask |= 1u << e;
            }
            newId = nextModule++;
            modules[newId] = loaded;
        }
        reply(w.u64(newId).u32(mask));
        return;
    }
    case spi::Op::Free: {
        std::int32_t result = 0;
        if (m.dl) {
            result = dlclose(m.dl) == 0 ? 1 : 0;
            modules.erase(*id);
        }
        reply(w.i32(result));
        return;
    }
    case spi::Op::PluginInfo: {
        auto infono = r.i32();
        auto initial = r.bytes(4096);
        if (!initial)
            broken();
        if (missing(spi::eGetPluginInfo)) {
            reply(w.i32(-1).bytes({}));
            return;
        }
        // A guard after the buffer shows a plug-in that writes past it.
        const qsizetype size = initial->size();
        std::vector<char> buf(size_t(size) + 64, '\x5a');
        std::memcpy(buf.data(), initial->constData(), size_t(size));
        const int result = reinterpret_cast<SpiGetPluginInfo>(m.entry[spi::eGetPluginInfo])(
            *infono, buf.data(), int(size));
        for (size_t i = size_t(size); i < buf.size(); ++i)
            if (buf[i] != '\x5a')
                broken();
        reply(w.i32(result).bytes(QByteArray(buf.data(), size)));
        return;
    }
    case spi::Op::IsSupported: {
        auto name = r.bytes();
        auto memory = r.u8();
        auto data = r.bytes();
        if (!data)
            broken();
        if (missing(spi::eIsSupported)) {
            reply(w.i32(-1));
            return;
        }
        std::vector<char> bytes;
        if (*memory) {
            // A plug-in may read 2 KB whatever the image's size.
            bytes.assign(data->begin(), data->end());
            if (bytes.size() < size_t(spi::kFirstBytes))
                bytes.resize(spi::kFirstBytes, 0);
        } else {
            bytes.assign(spi::kFirstBytes, 0);
            std::ifstream f(cstr(*data), std::ios::binary);
            f.read(bytes.data(), spi::kFirstBytes);
        }
        bytes.push_back(0);
        const int result = reinterpret_cast<SpiIsSupported>(m.entry[spi::eIsSupported])(
            cstr(*name).c_str(), bytes.data());
        reply(w.i32(result));
        return;
    }
    case spi::Op::PictureInfo: {
        const Source s = readSource(r);
        if (missing(spi::eGetPictureInfo)) {
            reply(w.i32(-1).i32(-1).i32(-1).i32(-1).i32(-1).u32(0xFFFF).u32(0xFFFF).u32(0xFFFF));
            return;
        }
        SpiPictureInfo info{};
        const int result = reinterpret_cast<SpiGetPictureInfo>(m.entry[spi::eGetPictureInfo])(
            s.ptr(), intptr_t(s.len), s.flag, &info);
        reply(w.i32(result)
                  .i32(info.left)
                  .i32(info.top)
                  .i32(info.width)
                  .i32(info.height)
                  .u32(info.x_density)
                  .u32(info.y_density)
                  .u32(std::uint16_t(info.colorDepth)));
        return;
    }
    case spi::Op::Picture: {
        auto preview = r.u8();
        if (!preview)
            broken();
        const Source s = readSource(r);
        const spi::Entry e = *preview ? spi::eGetPreview : spi::eGetPicture;
        if (missing(e)) {
            reply(w.i32(-1).u8(0).u8(0));
            return;
        }
        HLOCAL hInfo = 0, hBits = 0;
        reported = INT_MIN;
        const int result = reinterpret_cast<SpiGetPicture>(m.entry[e])(s.ptr(), intptr_t(s.len), s.flag,
                                                                     &hInfo, &hBits, progress, 0);
        w.i32(result);
        putBlock(w, hInfo);
        putBlock(w, hBits);
        reply(w);
        return;
    }
    case spi::Op::ArchiveInfo: {
        const Source s = readSource(r);
        if (missing(spi::eGetArchiveInfo)) {
            reply(w.i32(-1).u8(0));
            return;
        }
        HLOCAL h = 0;
        const int result = reinterpret_cast<SpiGetArchiveInfo>(m.entry[spi::eGetArchiveInfo])(
            s.ptr(), intptr_t(s.len), s.flag, &h);
        w.i32(result);
        putBlock(w, h);
        reply(w);
        return;
    }
    case spi::Op::FileInfo: {
        const Source s = readSource(r);
        const std::string name = readText(r);
        if (missing(spi::eGetFileInfo)) {
            reply(w.i32(-1).u8(0));
            return;
        }
        SpiFileInfo info{};
        const int result = reinterpret_cast<SpiGetFileInfo>(m.entry[spi::eGetFileInfo])(
            s.ptr(), intptr_t(s.len), name.c_str(), s.flag, &info);
        w.i32(result);
        if (result == 0)
            w.u8(1).bytes(QByteArray(reinterpret_cast<const char*>(&info), sizeof info));
        else
            w.u8(0);
        reply(w);
        return;
    }
    case spi::Op::GetFile: {
        const Source s = readSource(r);
        std::string folder = readText(r);
        if (missing(spi::eGetFile)) {
            reply(w.i32(-1).u8(0));
            return;
        }
        HLOCAL h = 0;
        char* target = (s.flag & SPI_OUTPUT_MEMORY) ? reinterpret_cast<char*>(&h) : folder.data();
        reported = INT_MIN;
        const int result = reinterpret_cast<SpiGetFile>(m.entry[spi::eGetFile])(
            s.ptr(), intptr_t(s.len), target, s.flag, progress, 0);
        w.i32(result);
        putBlock(w, (s.flag & SPI_OUTPUT_MEMORY) ? h : 0);
        reply(w);
        return;
    }
    case spi::Op::ConfigurationDlg: {
        auto parent = r.u64();
        auto fnc = r.i32();
        if (!fnc)
            broken();
        if (missing(spi::eConfigurationDlg)) {
            reply(w.i32(-1));
            return;
        }
        reply(w.i32(reinterpret_cast<SpiConfigurationDlg>(m.entry[spi::eConfigurationDlg])(
            uintptr_t(*parent), *fnc)));
        return;
    }
    }
    broken();
}

} // namespace

int main() {
    // Plug-ins that print must not write into the replies.
    dup2(2, 1);
    for (;;) {
        unsigned char len[4];
        if (!readAll(kIn, len, 4))
            _exit(0);
        const std::uint32_t n =
            len[0] | (len[1] << 8) | (len[2] << 16) | (std::uint32_t(len[3]) << 24);
        if (n > spi::kMaxMessage)
            broken();
        QByteArray request(qsizetype(n), Qt::Uninitialized);
        if (!readAll(kIn, request.data(), n))
            _exit(0);
        serve(request);
    }
}
