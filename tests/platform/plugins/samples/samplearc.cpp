// A sample archive plug-in for tests. Its format: "QARC", then members until the end of the
// file: path and name (each a length byte and the bytes), a 32-bit size and the data.
#include "platform/plugins/SpiPlugin.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>
#include <vector>

namespace {

struct Member {
    std::string path, name;
    uint32_t position = 0, size = 0;
};

// Copies `len` bytes of `buf` when the input is memory; otherwise `buf` is a path and the whole
// file is read from its start, with `len` ignored. Bytes are appended to `d`, so callers pass an
// empty vector. It fails only when the file cannot be opened.
bool load(const char* buf, intptr_t len, unsigned flag, std::vector<unsigned char>& d) {
    if ((flag & 7) == SPI_INPUT_MEMORY) {
        d.assign(buf, buf + len);
        return true;
    }
    FILE* f = std::fopen(buf, "rb");
    if (!f)
        return false;
    unsigned char chunk[4096];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        d.insert(d.end(), chunk, chunk + n);
    std::fclose(f);
    return true;
}

// Any field running past the end fails the whole listing, so a cut archive gives false rather than
// a partial list. "QARC" alone gives true with no members.
bool members(const std::vector<unsigned char>& d, std::vector<Member>& out) {
    if (d.size() < 4 || std::memcmp(d.data(), "QARC", 4) != 0)
        return false;
    size_t p = 4;
    while (p < d.size()) {
        Member m;
        for (std::string* s : {&m.path, &m.name}) {
            // `p` is checked before the length byte is read, then the string must fit: at p = 4
            // with d[4] = 3, `d` needs at least 8 bytes.
            if (p >= d.size() || p + 1 + d[p] > d.size())
                return false;
            s->assign(reinterpret_cast<const char*>(&d[p + 1]), d[p]);
            p += 1 + d[p];
        }
        if (p + 4 > d.size())
            return false;
        // Little-endian. The top byte is widened first so that shifting it by 24 cannot reach an
        // int's sign bit.
        m.size = d[p] | (d[p + 1] << 8) | (d[p + 2] << 16) | (uint32_t(d[p + 3]) << 24);
        p += 4;
        // The size is compared with the bytes left rather than added to `p`, so a size near 4 GiB
        // cannot wrap. The check above keeps `p` within `d`.
        if (m.size > d.size() - p)
            return false;
        // The offset of the data within the whole file. `GetFile` matches its `len` against this
        // value.
        m.position = uint32_t(p);
        p += m.size;
        out.push_back(m);
    }
    return true;
}

// The record is zeroed first, so every field not set here is 0. Copying at most size - 1 bytes
// leaves each name NUL-terminated, and longer names are cut.
void record(const Member& m, SpiFileInfo* r) {
    std::memset(r, 0, sizeof *r);
    std::memcpy(r->method, "store", 5);
    r->position = m.position;
    r->compsize = m.size;
    r->filesize = m.size;
    std::strncpy(r->path, m.path.c_str(), sizeof r->path - 1);
    std::strncpy(r->filename, m.name.c_str(), sizeof r->filename - 1);
}

} // namespace

extern "C" {

int GetPluginInfo(int infono, char* buf, int buflen) {
    static const char* const info[] = {"00AM", "Sample archive plug-in 1.0", "*.qar", "Sample archives"};
    if (infono < 0 || infono >= 4)
        return 0;
    // When `buflen` is too small, `strncpy` leaves `buf` without a NUL, yet the text's full length
    // is still returned.
    std::strncpy(buf, info[infono], size_t(buflen));
    return int(std::strlen(info[infono]));
}

int IsSupported(const char*, void* dw) {
    // Only the first four bytes of `dw` are read.
    return std::memcmp(dw, "QARC", 4) == 0 ? 1 : 0;
}

int GetArchiveInfo(const char* buf, intptr_t len, unsigned flag, HLOCAL* lphInf) {
    std::vector<unsigned char> d;
    std::vector<Member> list;
    if (!load(buf, len, flag, d) || !members(d, list))
        return 2;
    // One more record than there are members. The extra record is zeroed below and ends the list.
    // On failure, `lphInf` is left untouched.
    HLOCAL h = LocalAlloc(0, (list.size() + 1) * sizeof(SpiFileInfo));
    auto* r = static_cast<SpiFileInfo*>(LocalLock(h));
    for (size_t i = 0; i < list.size(); ++i)
        record(list[i], r + i);
    std::memset(r + list.size(), 0, sizeof(SpiFileInfo));
    LocalUnlock(h);
    *lphInf = h;
    return 0;
}

int GetFileInfo(const char* buf, intptr_t len, const char* filename, unsigned flag, SpiFileInfo* info) {
    std::vector<unsigned char> d;
    std::vector<Member> list;
    // A member matches when either its path plus name or its name alone equals `filename`. The
    // first match in archive order wins, and 8 means none matched.
    if (!load(buf, len, flag & 7, d) || !members(d, list))
        return 2;
    for (const Member& m : list) {
        const std::string full = m.path + m.name;
        const bool same = (flag & SPI_IGNORE_CASE) ? strcasecmp(full.c_str(), filename) == 0 ||
                                                         strcasecmp(m.name.c_str(), filename) == 0
                                                   : full == filename || m.name == filename;
        if (same) {
            record(m, info);
            return 0;
        }
    }
    return 8;
}

// From a file, `len` is the member's position; from memory, `src` is the member's data.
int GetFile(const char* src, intptr_t len, char* dest, unsigned flag, SpiProgressCallback, intptr_t) {
    std::vector<unsigned char> d;
    const unsigned char* data = nullptr;
    size_t size = 0;
    std::string name = "member";
    // From memory, `src` is already the member's data and `len` its size. The output name then
    // stays "member".
    if ((flag & 7) == SPI_INPUT_MEMORY) {
        data = reinterpret_cast<const unsigned char*>(src);
        size = size_t(len);
    } else {
        std::vector<Member> list;
        // Flag 0 makes `load` read `src` as a file, so the archive is parsed again on each call.
        if (!load(src, 0, 0, d) || !members(d, list))
            return 2;
        for (const Member& m : list)
            if (m.position == uint32_t(len)) {
                data = &d[m.position];
                size = m.size;
                name = m.name;
            }
        if (!data)
            return 8;
    }
    // Here `dest` is taken as the place for a new block of exactly `size` bytes.
    if (flag & SPI_OUTPUT_MEMORY) {
        HLOCAL h = LocalAlloc(0, size);
        std::memcpy(LocalLock(h), data, size);
        LocalUnlock(h);
        *reinterpret_cast<HLOCAL*>(dest) = h;
        return 0;
    }
    // Only the member's name is joined to the folder; its path is not.
    const std::string target = std::string(dest) + "/" + name;
    FILE* f = std::fopen(target.c_str(), "wb");
    if (!f)
        return 4;
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return 0;
}

}
