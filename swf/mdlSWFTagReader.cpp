// The reading half of mdlSWFTag: SWF import and the FLV reader read untrusted files with it, so
// every read is checked against the end of the loaded bytes before anything moves.
#include "swf/mdlSWFTag.h"

#include "core/vb/VbError.h"
#include "core/vb/convert.h"

#include <cmath>

namespace mdlSWFTag {

namespace {

std::uint8_t at(std::int64_t index) {
    return static_cast<std::uint8_t>(SWFBuffer.at(static_cast<qsizetype>(index)));
}

// Unread bits from the position to the end of the data; negative when the position is outside.
std::int64_t bitsLeft() {
    if (BytePos < 0 || BitPos < 0 || BitPos > 7)
        return -1;
    return (static_cast<std::int64_t>(SWFBuffer.size()) - BytePos) * 8 - (7 - BitPos);
}

[[noreturn]] void pastEnd(const char* source) {
    throw vb::VbError(vb::err::InputPastEndOfFile, QString::fromLatin1(source),
                      vb::standardDescription(vb::err::InputPastEndOfFile) +
                          QStringLiteral(" (byte %1)").arg(BytePos));
}

// Checks that `bits` more bits can be read from the position.
void need(std::int64_t bits, const char* source) {
    if (bitsLeft() < bits)
        pastEnd(source);
}

// Checks that `bytes` whole bytes can be read after aligning.
void needAligned(std::int64_t bytes, const char* source) {
    const std::int64_t start = BitPos == 7 ? BytePos : static_cast<std::int64_t>(BytePos) + 1;
    if (BytePos < 0 || start + bytes > SWFBuffer.size())
        pastEnd(source);
}

// The bits as GetBits reads them, without checks.
std::uint32_t readBits(std::int32_t n) {
    std::uint32_t result = 0;
    std::int32_t remaining = n;
    while (remaining > 0) {
        const std::int32_t unread = BitPos + 1;
        const std::int32_t take = remaining < unread ? remaining : unread;
        const std::uint32_t part = (at(BytePos) >> (unread - take)) & ((1u << take) - 1u);
        result = static_cast<std::uint32_t>((static_cast<std::uint64_t>(result) << take) | part);
        remaining -= take;
        BitPos -= take;
        if (BitPos < 0) {
            ++BytePos;
            BitPos = 7;
        }
    }
    return result;
}

} // namespace

void LoadForReading(QByteArray data) {
    SWFBuffer = std::move(data);
    BytePos = 0;
    BitPos = 7;
}

std::int32_t GetUI(std::int32_t n) {
    if (n < 1 || n > 4)
        throw vb::VbError(kError, QStringLiteral("GetUI"), QString());
    needAligned(n, "GetUI");
    AlignByte(false);
    std::uint32_t value = 0;
    for (std::int32_t i = 0; i < n; ++i)
        value |= static_cast<std::uint32_t>(at(BytePos + i)) << (8 * i);
    BytePos += n;
    return static_cast<std::int32_t>(value);
}

std::int32_t GetBits(std::int32_t n) {
    if (n < 0 || n > 32)
        throw vb::VbError(kError, QStringLiteral("GetBits"), QString());
    need(n, "GetBits");
    return static_cast<std::int32_t>(readBits(n));
}

std::int32_t SignExtend(std::int32_t v, std::int32_t n) {
    // The test bit is 2^(n - 1) converted as a Long: n = 32 overflows, n = 0 gives 0.
    const std::int32_t bit = vb::CLng(std::pow(2.0, n - 1));
    if (!(v & bit))
        return v;
    const std::uint32_t mask = n >= 32 ? 0xFFFFFFFFu : (1u << n) - 1u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v) | ~mask);
}

std::int32_t GetSBits(std::int32_t n) {
    if (n >= 32) // the overflow of SignExtend, raised before anything is read
        vb::raise(vb::err::Overflow, QStringLiteral("GetSBits"));
    return SignExtend(GetBits(n), n);
}

namespace {

// Runs a read of several fields; when it fails, the positions go back to where they were.
template <typename Read>
void whole(Read&& read) {
    const std::int32_t byte = BytePos;
    const std::int32_t bit = BitPos;
    try {
        read();
    } catch (...) {
        BytePos = byte;
        BitPos = bit;
        throw;
    }
}

// One pair of MATRIX fields: the 5-bit width, then the two signed fields.
void readPair(std::int32_t& a, std::int32_t& b, const char* source) {
    need(5, source);
    const auto nbits = static_cast<std::int32_t>(readBits(5));
    need(2 * static_cast<std::int64_t>(nbits), source);
    a = SignExtend(static_cast<std::int32_t>(readBits(nbits)), nbits);
    b = SignExtend(static_cast<std::int32_t>(readBits(nbits)), nbits);
}

bool readFlag(const char* source) {
    need(1, source);
    return readBits(1) != 0;
}

} // namespace

void GetRect(SWFRect& rect) {
    whole([&] {
        needAligned(1, "GetRect");
        AlignByte(false);
        need(5, "GetRect");
        const auto nbits = static_cast<std::int32_t>(readBits(5));
        need(4 * static_cast<std::int64_t>(nbits), "GetRect");
        const std::int32_t xmin = GetSBits(nbits);
        const std::int32_t xmax = GetSBits(nbits);
        const std::int32_t ymin = GetSBits(nbits);
        const std::int32_t ymax = GetSBits(nbits);
        rect = SWFRect{xmin, ymin, xmax, ymax};
    });
}

void GetMatrix(SWFMatrix& matrix) {
    whole([&] {
        needAligned(1, "GetMatrix");
        AlignByte(false);
        SWFMatrix m;
        if (readFlag("GetMatrix"))
            readPair(m.ScaleX, m.ScaleY, "GetMatrix");
        if (readFlag("GetMatrix"))
            readPair(m.RotateSkew0, m.RotateSkew1, "GetMatrix");
        readPair(m.TranslateX, m.TranslateY, "GetMatrix");
        matrix = m;
    });
}

void GetMatrixTranslate(std::int32_t& x, std::int32_t& y) {
    SWFMatrix m;
    GetMatrix(m);
    x = m.TranslateX;
    y = m.TranslateY;
}

void GetGradientRecords(std::vector<std::int32_t>& colors, std::vector<std::int32_t>& ratios,
                        std::int32_t shapeTagCode) {
    const std::int32_t colorBytes = shapeTagCode < 32 ? 3 : 4;
    std::int32_t count = 0;
    whole([&] {
        need(4, "GetGradientRecords");
        count = static_cast<std::int32_t>(readBits(4));
        // The records are whole bytes after the aligning first read.
        needAligned(static_cast<std::int64_t>(count) * (1 + colorBytes), "GetGradientRecords");
    });
    colors.resize(static_cast<size_t>(count));
    ratios.resize(static_cast<size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) {
        ratios[static_cast<size_t>(i)] = GetUI(1);
        colors[static_cast<size_t>(i)] =
            colorBytes == 3 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(GetUI(3)) |
                                                        0xFF000000u)
                            : GetUI(4);
    }
}

} // namespace mdlSWFTag
