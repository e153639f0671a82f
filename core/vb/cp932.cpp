/*
 * Converts between UTF-16 text and code page 932 bytes through two 65536-entry tables that iconv
 * fills on first use, one per direction, plus a table of lead bytes. tables() builds them once;
 * CharCode, CodeChar and IsLeadByte read them directly. EncodeInto and DecodeInto walk their input
 * and copy eight ASCII units or bytes at a time, falling back to one table lookup per character.
 * The Append functions size a Qt buffer for the worst case, let the Into functions write into it,
 * and then truncate it to what was written.
 */
#include "core/vb/cp932.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace vb::cp932 {
namespace {

// Shared by the decode table and the lookups as the mark for a code that names no character;
// decodeOne also returns it when iconv fails.
constexpr char16_t kNoChar = 0xFFFF;

// Both directions as tables, filled once from iconv: one lookup per character afterwards.
struct Tables {
    std::array<char16_t, 65536> decode; // code -> character, kNoChar when none
    std::array<std::uint16_t, 65536> encode; // character -> code, kNoCode when none
    std::array<bool, 256> lead;
};

// Owns one iconv descriptor, which is closed on destruction; copying is deleted so that it is
// never closed twice.
class Iconv {
public:
    Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
    }
    ~Iconv() { iconv_close(cd_); }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // Converts `in` completely; the number of output bytes, or -1 when any part fails.
    int convert(const char* in, size_t inLen, char* out, size_t outCap) {
        // Resets the conversion state so that a failure on an earlier character cannot affect this
        // one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* src = const_cast<char*>(in);
        char* dst = out;
        size_t srcLeft = inLen;
        size_t dstLeft = outCap;
        // Input left over, as with an incomplete sequence, also counts as failure, so that convert
        // succeeds only when every byte has been consumed.
        if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<size_t>(-1) || srcLeft)
            return -1;
        // Flushes any output that iconv still holds before the written length is counted.
        if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<size_t>(-1))
            return -1;
        return static_cast<int>(outCap - dstLeft);
    }

private:
    iconv_t cd_;
};

std::unique_ptr<Tables> buildTables() {
    auto t = std::make_unique<Tables>();
    t->decode.fill(kNoChar);
    t->encode.fill(kNoCode);
    t->lead.fill(false);

    Iconv toUtf16("UTF-16LE", "CP932");
    char out[16];
    // Takes only results of exactly two bytes, which is one UTF-16 unit; a failure or a surrogate
    // pair gives kNoChar.
    auto decodeOne = [&](const char* bytes, size_t n) -> char16_t {
        const int len = toUtf16.convert(bytes, n, out, sizeof out);
        if (len != 2)
            return kNoChar;
        return static_cast<char16_t>(static_cast<std::uint8_t>(out[0]) |
                                     (static_cast<std::uint8_t>(out[1]) << 8));
    };

    // A byte that decodes on its own goes in at index b. Otherwise each trail byte from 0x40 to
    // 0xFC is tried, and a defined pair goes in at (b << 8) | trail. The byte becomes a lead byte
    // only when at least one of those pairs is defined.
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        const char16_t c = decodeOne(&byte, 1);
        if (c != kNoChar) {
            t->decode[b] = c;
            continue;
        }
        // A byte that does not stand alone may start a pair.
        bool anyPair = false;
        for (int trail = 0x40; trail <= 0xFC; ++trail) {
            const char pair[2] = {byte, static_cast<char>(trail)};
            const char16_t pc = decodeOne(pair, 2);
            if (pc != kNoChar) {
                t->decode[(b << 8) | trail] = pc;
                anyPair = true;
            }
        }
        t->lead[b] = anyPair;
    }

    // The fast paths copy ASCII through unchanged.
    for (int b = 0; b < 0x80; ++b)
        if (t->decode[b] != b)
            throw std::runtime_error("CP932 does not map ASCII to itself");

    Iconv fromUtf16("CP932", "UTF-16LE");
    // Lone surrogates are skipped and keep kNoCode, since they cannot be converted on their own.
    // Each other unit is passed in little-endian order; U+3042, for example, is sent as the bytes
    // 0x42, 0x30.
    for (int c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const char in[2] = {static_cast<char>(c & 0xFF), static_cast<char>(c >> 8)};
        const int len = fromUtf16.convert(in, 2, out, sizeof out);
        // One output byte is the code itself. Two bytes become lead * 256 + trail, so U+2015 gets
        // 0x815C.
        if (len == 1)
            t->encode[c] = static_cast<std::uint8_t>(out[0]);
        else if (len == 2)
            t->encode[c] = static_cast<std::uint16_t>((static_cast<std::uint8_t>(out[0]) << 8) |
                                                      static_cast<std::uint8_t>(out[1]));
    }
    return t;
}

const Tables& tables() {
    // A function-local static, built on the first call. If building throws, the exception reaches
    // the caller and the next call tries again.
    static const std::unique_ptr<Tables> instance = buildTables();
    return *instance;
}

} // namespace

// Every char16_t value is a valid index, so no range check is needed.
std::uint16_t CharCode(char16_t c) { return tables().encode[c]; }

char16_t CodeChar(std::uint16_t code) { return tables().decode[code]; }

bool IsLeadByte(std::uint8_t byte) { return tables().lead[byte]; }

namespace {

// Eight UTF-16 units or bytes at a time while they are all ASCII, which maps to itself.
inline bool asciiUnits(const char16_t* p) {
    std::uint64_t a, b;
    std::memcpy(&a, p, 8);
    std::memcpy(&b, p + 4, 8);
    // The mask keeps the bits above 0x7F of each of the four 16-bit units in both words, so the
    // test holds only when all eight units are below 0x80.
    return ((a | b) & 0xFF80FF80FF80FF80ull) == 0;
}

inline bool asciiBytes(const std::uint8_t* p) {
    std::uint64_t a;
    std::memcpy(&a, p, 8);
    // Tests the high bit of each of the eight bytes.
    return (a & 0x8080808080808080ull) == 0;
}

} // namespace

char* EncodeInto(char* dst, QStringView text) {
    const Tables& t = tables();
    const char16_t* src = reinterpret_cast<const char16_t*>(text.data());
    const char16_t* const end = src + text.size();
    while (src < end) {
        // The fast path needs eight units left; the tail goes one unit at a time.
        if (end - src >= 8 && asciiUnits(src)) {
            for (int i = 0; i < 8; ++i)
                dst[i] = static_cast<char>(src[i]);
            dst += 8;
            src += 8;
            continue;
        }
        const char16_t c = *src++;
        if (c < 0x80) {
            *dst++ = static_cast<char>(c);
            continue;
        }
        const std::uint16_t code = t.encode[c];
        // An unrepresentable unit, such as each half of a surrogate pair, becomes one '?'. A
        // two-byte code is written lead first, so 0x815C gives 0x81 and then 0x5C. At most two
        // bytes are written per unit.
        if (code == kNoCode) {
            *dst++ = '?';
        } else if (code > 0xFF) {
            *dst++ = static_cast<char>(code >> 8);
            *dst++ = static_cast<char>(code & 0xFF);
        } else {
            *dst++ = static_cast<char>(code);
        }
    }
    return dst;
}

char16_t* DecodeInto(char16_t* dst, QByteArrayView bytes) {
    const Tables& t = tables();
    const auto* src = reinterpret_cast<const std::uint8_t*>(bytes.data());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        if (n - i >= 8 && asciiBytes(src + i)) {
            for (int k = 0; k < 8; ++k)
                dst[k] = src[i + k];
            dst += 8;
            i += 8;
            continue;
        }
        const std::uint8_t b = src[i];
        if (b < 0x80) {
            *dst++ = b;
            ++i;
            continue;
        }
        // Because the lead table marks only bytes that cannot stand alone, a lead byte always
        // starts a pair when another byte follows it.
        if (t.lead[b]) {
            if (i + 1 < n) {
                const std::uint8_t trail = src[i + 1];
                const char16_t c = t.decode[(b << 8) | trail];
                if (c != kNoChar) {
                    *dst++ = c;
                    i += 2;
                    continue;
                }
                // An undefined pair is one unknown character when the second byte could only be
                // a trail byte; otherwise the second byte is read again on its own.
                *dst++ = u'?';
                // For a lead byte followed by 0x41 in an undefined pair, both bytes become one
                // '?'. When 0x20 follows, the lead becomes '?' and the 0x20 is decoded next as a
                // space.
                const bool trailRange =
                    (trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC);
                i += trailRange ? 2 : 1;
                continue;
            }
            *dst++ = u'?';
            ++i;
            continue;
        }
        // A byte from 0x80 up that is neither a single character nor a lead byte gives kNoChar
        // here, which becomes '?'. At most one unit is written per byte.
        const char16_t c = t.decode[b];
        *dst++ = c == kNoChar ? u'?' : c;
        ++i;
    }
    return dst;
}

QByteArray Encode(QStringView text) {
    QByteArray out;
    AppendEncoded(out, text);
    return out;
}

void AppendEncoded(QByteArray& out, QStringView text) {
    const qsizetype start = out.size();
    // Grow geometrically: appending piece by piece must stay linear.
    const qsizetype needed = start + text.size() * 2;
    if (needed > out.capacity())
        out.reserve(std::max(needed, out.capacity() * 2));
    // The resize makes the room writable; the truncate below drops whatever EncodeInto left
    // unused.
    out.resize(needed);
    char* const end = EncodeInto(out.data() + start, text);
    out.truncate(end - out.data());
}

QString Decode(QByteArrayView bytes) {
    QString out;
    AppendDecoded(out, bytes);
    return out;
}

void AppendDecoded(QString& out, QByteArrayView bytes) {
    const qsizetype start = out.size();
    // One unit per byte is the most DecodeInto writes.
    const qsizetype needed = start + bytes.size();
    if (needed > out.capacity())
        out.reserve(std::max(needed, out.capacity() * 2));
    out.resize(needed);
    // Taken after the resize, which makes room for the units to be written. QChar and char16_t are
    // both 16-bit units, so the cast reinterprets the same storage.
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data());
    char16_t* const end = DecodeInto(begin + start, bytes);
    out.truncate(end - begin);
}

} // namespace vb::cp932
