/*
 * Writes SWF data into the shared SWFBuffer at BytePos and BitPos, keeping every byte past the
 * written part zero. Byte writers align first, then make room through EnsureBuffer, which grows
 * the buffer a megabyte beyond each need. Bit fields go through SetBits, or through a BitRun that
 * reserves its room up front and sets the positions only at Finish. Tags whose length is known
 * only after the body reserve a header that a Finish call patches. WrittenTags swaps its own
 * buffer into SWFBuffer for one tag's Save, then swaps it back.
 */
#include "swf/mdlSWFTag.h"

#include "core/mdlUTF8.h"
#include "core/vb/VbError.h"
#include "core/vb/cp932.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <utility>

namespace mdlSWFTag {

namespace {

// The pointer is fetched again on every call because growTo may reallocate the array, so a pointer
// held across a growth would dangle.
std::uint8_t* bytes() {
    return reinterpret_cast<std::uint8_t*>(SWFBuffer.data());
}

// EnsureBuffer compares against this last index, so one spare byte always stays beyond the bytes
// it makes room for.
std::int32_t lastIndex() {
    return static_cast<std::int32_t>(SWFBuffer.size()) - 1;
}

// Resizes to `last` + 1 bytes; the new bytes are zero.
void growTo(std::int64_t last) {
    const qsizetype old = SWFBuffer.size();
    // A need near 2^31 raises OutOfMemory before resizing, so int32 positions cannot overflow and
    // the buffer stays as it was.
    if (last + 1 > 0x7FFFFFFF - 64)
        vb::raise(vb::err::OutOfMemory, QStringLiteral("EnsureBuffer"));
    SWFBuffer.resize(static_cast<qsizetype>(last + 1));
    // resize leaves the new bytes unset; zeroing them keeps the zero tail that SetBits ORs into.
    std::memset(SWFBuffer.data() + old, 0, static_cast<size_t>(SWFBuffer.size() - old));
}

void append(const void* data, std::int32_t n) {
    // Zero or negative counts write nothing and leave the position unchanged.
    if (n <= 0)
        return;
    EnsureBuffer(n);
    std::memcpy(bytes() + BytePos, data, static_cast<size_t>(n));
    BytePos += n;
}

} // namespace

void InitSWFBuffer() {
    SWFBuffer = QByteArray(kGrowStep + 1, '\0');
    BytePos = 0;
    BitPos = 7;
}

void AlignByte(bool blGrow) {
    if (BitPos == 7)
        return;
    // The partly filled byte keeps its bits; its free low bits are already zero.
    ++BytePos;
    // Readers pass false, so a loaded file is never grown or zero-extended.
    if (blGrow && BytePos > lastIndex())
        growTo(static_cast<std::int64_t>(BytePos) + kGrowStep);
    BitPos = 7;
}

void EnsureBuffer(std::int32_t n) {
    // E.g. BytePos 1,048,570 and n 10 on the first buffer (last index 1,048,576) grows it to
    // 2,097,157 bytes, so about a megabyte of further writes needs no resize.
    if (static_cast<std::int64_t>(BytePos) + n > lastIndex())
        growTo(static_cast<std::int64_t>(BytePos) + n + kGrowStep);
}

void SetBytes(std::int32_t n, std::int32_t value) {
    if (n < 1 || n > 4)
        throw vb::VbError(kError, QStringLiteral("SetBytes"), QString());
    AlignByte(true);
    // Written byte by byte: the commonest writes of a movie, too short for a copy call.
    if (BytePos + n > lastIndex())
        EnsureBuffer(n);
    const auto v = static_cast<std::uint32_t>(value);
    std::uint8_t* at = bytes() + BytePos;
    // SetBytes(2, 0x1234) writes 0x34, then 0x12.
    for (std::int32_t i = 0; i < n; ++i)
        at[i] = static_cast<std::uint8_t>(v >> (8 * i));
    BytePos += n;
}

void SetByteArray(QByteArrayView data) {
    AlignByte(true);
    append(data.data(), static_cast<std::int32_t>(data.size()));
}

void SetIntegerArray(std::span<const std::int16_t> values) {
    if (values.empty())
        vb::raise(vb::err::SubscriptOutOfRange, QStringLiteral("SetIntegerArray"));
    AlignByte(true);
    // Room for every element is made once, so the loop writes without further checks.
    EnsureBuffer(static_cast<std::int32_t>(values.size() * 2));
    for (const std::int16_t value : values) {
        const auto v = static_cast<std::uint16_t>(value);
        bytes()[BytePos++] = static_cast<std::uint8_t>(v);
        bytes()[BytePos++] = static_cast<std::uint8_t>(v >> 8);
    }
}

void SetMemory(const void* data, std::int32_t n) {
    AlignByte(true);
    append(data, n);
}

std::int32_t GetBitRange(std::int32_t value, std::int32_t high, std::int32_t low) {
    const std::int32_t width = high - low + 1;
    // A width of 32 takes the full mask because shifting 1u by 32 is undefined. E.g. value 0xAB,
    // high 7, low 4: width 4, mask 0xF, result 0xA.
    const std::uint32_t mask = width >= 32 ? 0xFFFFFFFFu : (1u << width) - 1u;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value >> low) & mask);
}

void RaiseBitCount() {
    throw vb::VbError(kError, QStringLiteral("SetBits"), QString());
}

BitRun::BitRun(std::int32_t maxBits) {
    AlignByte(true);
    // Every store lies within the run's whole bytes.
    EnsureBuffer((maxBits + 7) / 8);
    // at_ is taken after the growth, and Put and Finish store through it without growing, so
    // maxBits must cover every Put of the run.
    at_ = bytes() + BytePos;
}

void BitRun::Finish() {
    if (finished_)
        return;
    finished_ = true;
    // The run started on a byte boundary over zero bytes: the pending bits are stored whole,
    // the free low bits of the last byte stay zero.
    std::int32_t left = pending_;
    // E.g. 13 bits pending: the top 8 become one byte, the low 5 are shifted to the top of the
    // next, then BytePos advances 1 and BitPos becomes 2.
    while (left >= 8) {
        left -= 8;
        at_[stored_++] = static_cast<std::uint8_t>(bits_ >> left);
    }
    if (left > 0)
        at_[stored_] = static_cast<std::uint8_t>(bits_ << (8 - left));
    BytePos += stored_;
    BitPos = 7 - left;
}

std::int32_t GetBitLength(std::int32_t value, bool blUnsigned) {
    // 0 and -1 each fit in one signed bit.
    if (value == 0 || value == -1)
        return 1;
    const auto v = static_cast<std::uint32_t>(value);
    if (value > 0) {
        // The sign bit is added for signed fields: 5 needs 3 bits unsigned, 4 signed.
        const auto length = static_cast<std::int32_t>(std::bit_width(v));
        return blUnsigned ? length : length + 1;
    }
    // Negative: the shortest two's-complement field, one sign bit before the first 0; the
    // unsigned flag does not apply.
    return 33 - std::countl_one(v);
}

std::int32_t MaxValue(std::int32_t a, std::int32_t b) {
    return a > b ? a : b;
}

void SetString(const QString& text, bool blAddNull, bool blUTF8) {
    QByteArray out;
    // Below version 6 the text always goes out in code page 932, whatever blUTF8 says.
    if (CurrentSWFVersion >= 6 && blUTF8)
        mdlUTF8::ToUTF8(text, out);
    else
        out = vb::cp932::Encode(text);
    if (blAddNull)
        out.append('\0');
    SetByteArray(out);
}

void SetTagHeader(std::int32_t code, std::int32_t length, bool blForceLong) {
    if (length >= 63 || blForceLong) {
        // The low six bits hold the length, and 63 there marks the long form with a 4-byte length
        // after it. E.g. code 26 with 20 bytes writes 26 * 64 + 20 = 1684.
        SetBytes(2, code * 64 + 63);
        SetBytes(4, length);
    } else {
        SetBytes(2, code * 64 + length);
    }
}

void SetEndTag() {
    SetBytes(2, 0);
}

void SetRect(std::int32_t Xmin, std::int32_t Xmax, std::int32_t Ymin, std::int32_t Ymax) {
    AlignByte(true);
    // All four coordinates share one width, the widest any of them needs.
    const std::int32_t nbits =
        MaxValue(MaxValue(GetBitLength(Xmin, false), GetBitLength(Xmax, false)),
                 MaxValue(GetBitLength(Ymin, false), GetBitLength(Ymax, false)));
    // The 5-bit width holds at most 31: a 32-bit coordinate would write a RECT of width 0.
    if (nbits > 31)
        vb::raise(vb::err::Overflow, QStringLiteral("SetRect"));
    SetBits(5, nbits);
    SetBits(nbits, Xmin);
    SetBits(nbits, Xmax);
    SetBits(nbits, Ymin);
    SetBits(nbits, Ymax);
}

std::int32_t StartLongTag(std::int32_t code) {
    SetTagHeader(code, 63, false);
    // The body starts right after the 4-byte placeholder length that FinishLongTag overwrites at
    // bodyStart - 4.
    return BytePos;
}

void FinishLongTag(std::int32_t bodyStart) {
    AlignByte(true);
    // Aligning first makes a partly filled last byte count in the length.
    const auto length = static_cast<std::uint32_t>(BytePos - bodyStart);
    for (int i = 0; i < 4; ++i)
        bytes()[bodyStart - 4 + i] = static_cast<std::uint8_t>(length >> (8 * i));
}

void FinishTag(std::int32_t code, std::int32_t bodyStart) {
    AlignByte(true);
    const std::int32_t length = BytePos - bodyStart;
    if (length >= 63) {
        FinishLongTag(bodyStart);
        return;
    }
    // E.g. a 10-byte body at 106 moves to 102, BytePos drops from 116 to 112, bytes 112 to 115 are
    // cleared, and the header at 100 becomes code * 64 + 10.
    std::memmove(bytes() + bodyStart - 4, bytes() + bodyStart, static_cast<size_t>(length));
    BytePos -= 4;
    std::memset(bytes() + BytePos, 0, 4);
    const auto header = static_cast<std::uint32_t>(code * 64 + length);
    bytes()[bodyStart - 6] = static_cast<std::uint8_t>(header);
    bytes()[bodyStart - 5] = static_cast<std::uint8_t>(header >> 8);
}

std::int32_t StartShortTag() {
    // The length is added into the six low header bits unchecked, so the caller keeps the body
    // below 63 bytes.
    SetBytes(2, 0);
    return BytePos;
}

void FinishShortTag(std::int32_t code, std::int32_t bodyStart) {
    AlignByte(true);
    const auto header = static_cast<std::uint32_t>(code * 64 + (BytePos - bodyStart));
    bytes()[bodyStart - 2] = static_cast<std::uint8_t>(header);
    bytes()[bodyStart - 1] = static_cast<std::uint8_t>(header >> 8);
}

QByteArray Written() {
    // A partly filled byte counts as written: BitPos 3 at BytePos 40 gives 41 bytes.
    return SWFBuffer.left(BytePos + (BitPos == 7 ? 0 : 1));
}

void WrittenTags::Write(SWFTag& tag) {
    // The buffer is swapped in for the output, the positions at its end.
    const std::int32_t pos = BytePos;
    const std::int32_t bit = BitPos;
    std::swap(SWFBuffer, buffer_);
    if (SWFBuffer.isEmpty())
        SWFBuffer = QByteArray(4096, '\0');
    // Each tag starts aligned at used_, after the previous tag's last byte.
    BytePos = used_;
    BitPos = 7;
    const auto restore = [&] {
        std::swap(SWFBuffer, buffer_);
        BytePos = pos;
        BitPos = bit;
    };
    try {
        tag.Save();
    } catch (...) {
        // Whatever the tag left half-written is zero again.
        std::memset(SWFBuffer.data() + used_, 0, static_cast<size_t>(SWFBuffer.size() - used_));
        restore();
        throw;
    }
    // A partly filled last byte is counted whole, so the next tag starts on a fresh byte.
    used_ = BytePos + (BitPos == 7 ? 0 : 1);
    restore();
}

} // namespace mdlSWFTag
