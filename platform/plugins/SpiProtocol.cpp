/*
 * Writes and reads the fields of messages exchanged with the plug-in host. Writer appends
 * little-endian integers and length-prefixed byte strings to one buffer, and Reader takes them
 * back in the same order. Each Parse function reads one kind of reply with a Reader and accepts it
 * only when every field is present, no byte is left over, and the values fit what was asked.
 * Picture replies must also pass IsSoundDib.
 */
#include "platform/plugins/SpiProtocol.h"

#include <QtEndian>

#include <cstring>

namespace spi {

Writer& Writer::u8(std::uint8_t v) {
    m_data.append(char(v));
    return *this;
}

Writer& Writer::u32(std::uint32_t v) {
    char b[4];
    qToLittleEndian(v, b);
    m_data.append(b, 4);
    return *this;
}

Writer& Writer::u64(std::uint64_t v) {
    char b[8];
    qToLittleEndian(v, b);
    m_data.append(b, 8);
    return *this;
}

// The 32-bit length goes first, so Reader::bytes can check it against its limit before taking any
// bytes.
Writer& Writer::bytes(const QByteArray& v) {
    u32(std::uint32_t(v.size()));
    m_data.append(v);
    return *this;
}

const char* Reader::take(qsizetype n) {
    // Failure is sticky: once m_ok is false every later take fails, even a take of zero bytes. The
    // size check is written as a subtraction so that a large n cannot overflow m_pos + n.
    if (!m_ok || n < 0 || m_data.size() - m_pos < n) {
        m_ok = false;
        return nullptr;
    }
    const char* p = m_data.constData() + m_pos;
    m_pos += n;
    return p;
}

std::optional<std::uint8_t> Reader::u8() {
    const char* p = take(1);
    if (!p)
        return std::nullopt;
    return std::uint8_t(*p);
}

std::optional<std::uint32_t> Reader::u32() {
    const char* p = take(4);
    if (!p)
        return std::nullopt;
    return qFromLittleEndian<std::uint32_t>(p);
}

std::optional<std::int32_t> Reader::i32() {
    auto v = u32();
    if (!v)
        return std::nullopt;
    return std::int32_t(*v);
}

std::optional<std::uint64_t> Reader::u64() {
    const char* p = take(8);
    if (!p)
        return std::nullopt;
    return qFromLittleEndian<std::uint64_t>(p);
}

std::optional<std::int64_t> Reader::i64() {
    auto v = u64();
    if (!v)
        return std::nullopt;
    return std::int64_t(*v);
}

std::optional<QByteArray> Reader::bytes(std::uint32_t limit) {
    auto n = u32();
    // A length above the limit also clears m_ok, so atEnd turns false and the whole reply is
    // refused, not just this field.
    if (!n || *n > limit) {
        m_ok = false;
        return std::nullopt;
    }
    const char* p = take(qsizetype(*n));
    if (!p)
        return std::nullopt;
    return QByteArray(p, qsizetype(*n));
}

namespace {

// A block is sent as a presence byte and, when present, its bytes.
bool readBlock(Reader& r, std::optional<QByteArray>& out) {
    auto present = r.u8();
    // Only 0 (absent) and 1 (present) are valid; any other presence byte makes the reply
    // malformed.
    if (!present || *present > 1)
        return false;
    if (*present) {
        auto b = r.bytes();
        if (!b)
            return false;
        out = std::move(*b);
    }
    return true;
}

std::optional<BlockReply> parseBlock(const QByteArray& reply) {
    Reader r(reply);
    BlockReply out;
    auto result = r.i32();
    // atEnd also rejects trailing bytes, so a reply longer than its fields is refused like a short
    // one.
    if (!result || !readBlock(r, out.block) || !r.atEnd())
        return std::nullopt;
    out.result = *result;
    return out;
}

} // namespace

std::optional<LoadReply> ParseLoadReply(const QByteArray& reply) {
    Reader r(reply);
    auto module = r.u64();
    auto entries = r.u32();
    // With kEntryCount at 9 the mask must be below 512. A module of 0 means the load failed, and
    // its mask is forced to 0 whatever the host sent.
    if (!module || !entries || !r.atEnd() || *entries >= (1u << kEntryCount))
        return std::nullopt;
    return LoadReply{*module, *module ? *entries : 0};
}

std::optional<std::int32_t> ParseResultReply(const QByteArray& reply) {
    Reader r(reply);
    auto result = r.i32();
    if (!result || !r.atEnd())
        return std::nullopt;
    return *result;
}

std::optional<PluginInfoReply> ParsePluginInfoReply(const QByteArray& reply, std::int32_t bufferSize) {
    Reader r(reply);
    auto result = r.i32();
    // A negative buffer size is clamped to a limit of 0, so any non-empty text is refused. The
    // text can never be longer than the buffer that was handed over.
    auto text = r.bytes(std::uint32_t(std::max(bufferSize, 0)));
    if (!result || !text || !r.atEnd())
        return std::nullopt;
    return PluginInfoReply{*result, *text};
}

std::optional<PictureInfoReply> ParsePictureInfoReply(const QByteArray& reply) {
    Reader r(reply);
    PictureInfoReply out;
    auto result = r.i32();
    auto left = r.i32(), top = r.i32(), width = r.i32(), height = r.i32();
    auto xd = r.u32(), yd = r.u32(), depth = r.u32();
    // Only the first and last fields need checking: a failed read makes every later read fail, so
    // a present depth proves every earlier field was read.
    if (!result || !depth || !r.atEnd())
        return std::nullopt;
    out.result = *result;
    out.left = *left;
    out.top = *top;
    out.width = *width;
    out.height = *height;
    out.xDensity = std::int16_t(*xd);
    out.yDensity = std::int16_t(*yd);
    out.colorDepth = std::int16_t(*depth);
    return out;
}

std::optional<BlocksReply> ParsePictureReply(const QByteArray& reply) {
    Reader r(reply);
    BlocksReply out;
    auto result = r.i32();
    if (!result || !readBlock(r, out.info) || !readBlock(r, out.bits) || !r.atEnd())
        return std::nullopt;
    out.result = *result;
    // Success must come with a picture that can be read; anything else is no reply we accept.
    if (out.info && out.bits && !IsSoundDib(*out.info, *out.bits))
        return std::nullopt;
    return out;
}

std::optional<BlockReply> ParseArchiveInfoReply(const QByteArray& reply) {
    auto out = parseBlock(reply);
    if (out && out->block)
        out->block->truncate(out->block->size() / kFileInfoSize * kFileInfoSize);
    return out;
}

std::optional<BlockReply> ParseFileInfoReply(const QByteArray& reply) {
    auto out = parseBlock(reply);
    // A member record must be exactly one record long; an absent block is allowed.
    if (out && out->block && out->block->size() != kFileInfoSize)
        return std::nullopt;
    return out;
}

std::optional<BlockReply> ParseGetFileReply(const QByteArray& reply) { return parseBlock(reply); }

bool IsSoundDib(const QByteArray& info, const QByteArray& bits) {
    if (info.size() < 40)
        return false;
    const char* p = info.constData();
    const auto headerSize = qFromLittleEndian<std::uint32_t>(p);
    const auto width = qFromLittleEndian<std::int32_t>(p + 4);
    const auto height = qFromLittleEndian<std::int32_t>(p + 8);
    const auto bitCount = qFromLittleEndian<std::uint16_t>(p + 14);
    const auto compression = qFromLittleEndian<std::uint32_t>(p + 16);
    const auto clrUsed = qFromLittleEndian<std::uint32_t>(p + 32);
    if (headerSize < 40 || headerSize > std::uint32_t(info.size()))
        return false;
    if (width <= 0 || width > kMaxPictureSide || height == 0 || height < -kMaxPictureSide ||
        height > kMaxPictureSide)
        return false;
    // A negative height is a top-down picture, and its row count is the magnitude. The product is
    // taken in 64 bits, so 32768 × 32768 cannot overflow.
    const std::int64_t rows = height < 0 ? -std::int64_t(height) : height;
    if (std::int64_t(width) * rows > kMaxPicturePixels)
        return false;
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 &&
        bitCount != 32)
        return false;
    if (compression != 0 && !(compression == 3 && (bitCount == 16 || bitCount == 32)))
        return false;
    std::uint32_t colours = clrUsed;
    // A palette bit count with clrUsed 0 means the full table: 8 bits gives 256 entries of 4
    // bytes.
    if (bitCount <= 8 && colours == 0)
        colours = 1u << bitCount;
    if (colours > 256)
        return false;
    // BI_BITFIELDS (3) with a bare 40-byte header has its three 4-byte colour masks after the
    // header, so 12 more bytes are needed.
    const std::int64_t masks = compression == 3 && headerSize == 40 ? 12 : 0;
    if (std::int64_t(headerSize) + masks + std::int64_t(colours) * 4 > info.size())
        return false;
    // Rows are padded to 4 bytes: a width of 3 at 24 bits gives (72 + 31) / 32 * 4 = 12 bytes per
    // row.
    const std::int64_t stride = (std::int64_t(width) * bitCount + 31) / 32 * 4;
    return std::int64_t(bits.size()) >= stride * rows;
}

} // namespace spi
