#pragma once

#include "core/PointTypes.h"
#include "swf/SWFMatrix.h"
#include "swf/SWFTag.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <bit>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

// The SWF writer's module state.
namespace mdlSWFTag {

// The SWF version (4, 6, 7 or 8) that every tag class consults to choose its tag code and field
// layout. Written only by the application shell: from the settings at start-up, from a project
// when it is opened and from the project's properties when they are accepted.
inline std::int32_t CurrentSWFVersion = 8;

// The one output of the program: every tag appends here, the movie builder writes it to the
// file. The readers (SWF import, FLV) load the bytes of a file here instead. Only one movie is
// written or read at a time.
//
// While writing, the buffer always extends beyond BytePos and every byte after the written part
// is zero, the free low bits of a partly filled byte included: the bit writer ORs into it.
inline QByteArray SWFBuffer;
// Index of the next byte; while a byte is partly filled (or partly read), the index of that byte.
inline std::int32_t BytePos = 0;
// The next free (or unread) bit in the byte at BytePos, 7 the most significant; 7 = aligned.
inline std::int32_t BitPos = 7;

// The buffer starts with 1,048,577 zero bytes and grows by 1,048,576 bytes beyond each need.
inline constexpr std::int32_t kGrowStep = 1048576;

// Error number of the writer's and reader's own errors; the source names the procedure.
inline constexpr std::int32_t kError = static_cast<std::int32_t>(0x80040000u);

// --- Writing --------------------------------------------------------------------------------

// A new zero-filled buffer; positions 0 and aligned.
void InitSWFBuffer();
// Ends a partly filled byte. Writers grow the buffer when the new position is beyond it; the
// readers pass false.
void AlignByte(bool blGrow);
// Room for n more bytes at BytePos (one spare byte is always left beyond them).
void EnsureBuffer(std::int32_t n);
// The low n (1 to 4) bytes of value, least significant first. Other counts raise "SetBytes".
void SetBytes(std::int32_t n, std::int32_t value);
void SetByteArray(QByteArrayView bytes);
// Every element as 2 bytes, least significant first; an empty array raises error 9.
void SetIntegerArray(std::span<const std::int16_t> values);
void SetMemory(const void* data, std::int32_t n);
// The bits low..high of value, shifted down to bit 0.
std::int32_t GetBitRange(std::int32_t value, std::int32_t high, std::int32_t low);
// The low n (1 to 32) bits of value, most significant first, packed at the bit position. Never
// aligns. Other counts raise "SetBits". In line: a movie's placements write a dozen fields each.
inline void SetBits(std::int32_t n, std::int32_t value);
// A run of bit fields written from the next byte boundary (the run aligns first), as SetBits
// would write them: the fields are packed into a 64-bit word in a register and stored 4 bytes
// at a time, and the positions are set once at the end. `maxBits` bounds the run's length; the
// room for it is made at the start. For records of many short fields (a placement's matrix and
// colour transform): SetBits reloads and stores the buffer and positions for every field.
class BitRun {
public:
    explicit BitRun(std::int32_t maxBits);
    BitRun(const BitRun&) = delete;
    BitRun& operator=(const BitRun&) = delete;
    // Ends the run like Finish.
    ~BitRun() { Finish(); }
    // The low n (1 to 32) bits of value; other counts raise "SetBits".
    inline void Put(std::int32_t n, std::int32_t value);
    // Stores what is pending and leaves BytePos and BitPos after the last field (not aligned).
    void Finish();

private:
    std::uint8_t* at_;
    // The low `pending_` bits are pending, most significant first; higher bits are stale.
    std::uint64_t bits_ = 0;
    std::int32_t pending_ = 0;
    std::int32_t stored_ = 0; // bytes stored from the run's start
    bool finished_ = false;
};

// The width of the shortest signed bit field holding value; with blUnsigned, the plain bit length
// of a positive value.
std::int32_t GetBitLength(std::int32_t value, bool blUnsigned);
std::int32_t MaxValue(std::int32_t a, std::int32_t b);
// SetBits's refusal of a count outside 1 to 32.
[[noreturn]] void RaiseBitCount();
// The text in UTF-8 (when CurrentSWFVersion >= 6 and blUTF8) or code page 932, then a 0 byte when
// blAddNull.
void SetString(const QString& text, bool blAddNull, bool blUTF8);
// Short header below a body of 63 bytes, long from 63 bytes or when blForceLong.
void SetTagHeader(std::int32_t code, std::int32_t length, bool blForceLong);
void SetEndTag();
// A RECT record (twips); not padded: the next aligning write pads it. Coordinates that need a
// 32-bit field raise the overflow error.
void SetRect(std::int32_t Xmin, std::int32_t Xmax, std::int32_t Ymin, std::int32_t Ymax);

// Tags that learn their body length only by writing the body. The long form writes the header
// with a placeholder length; the short form, for bodies that stay below 63 bytes, writes two
// placeholder bytes. Each start gives the body start that its finish patches from.
std::int32_t StartLongTag(std::int32_t code);
void FinishLongTag(std::int32_t bodyStart);
// Ends a tag begun with StartLongTag in the shortest header: a body below 63 bytes moves back
// over the 4-byte length field, the short header takes its place and the freed bytes are zero
// again; a longer body keeps the long header.
void FinishTag(std::int32_t code, std::int32_t bodyStart);
std::int32_t StartShortTag();
void FinishShortTag(std::int32_t code, std::int32_t bodyStart);

// The bytes written so far, a partly filled byte included.
QByteArray Written();
// Tags written ahead of their movie, one after another into one buffer of their own, without
// touching the output or its positions. Writing them in the order they come keeps the writes
// sequential: a long movie's timeline pass writes the in-betweens of one layer across all its
// frames before the next layer.
class WrittenTags {
public:
    // Writes the tag after the bytes written so far: its bytes run from the Size() before to the
    // Size() after (a partly filled last byte included). A tag that raises leaves nothing.
    void Write(SWFTag& tag);
    std::int32_t Size() const { return used_; }
    QByteArrayView Bytes(std::int32_t begin, std::int32_t end) const {
        return QByteArrayView(buffer_).sliced(begin, end - begin);
    }

private:
    QByteArray buffer_; // zero beyond used_, like the output
    std::int32_t used_ = 0;
};

// --- Reading (from BytePos and BitPos; every read is checked against the end of SWFBuffer and
// raises the input-past-end-of-file error 62, leaving the positions unchanged) ----------------

// Puts `bytes` into the buffer for reading from byte 0.
void LoadForReading(QByteArray bytes);
// n (1 to 4) bytes, unsigned little-endian (4 bytes: the pattern as a signed value). Aligns
// first. Other counts raise "GetUI".
std::int32_t GetUI(std::int32_t n);
// The next n (0 to 32) bits, most significant first, unsigned (32 bits: the pattern).
std::int32_t GetBits(std::int32_t n);
// The next n (0 to 31) bits as a two's-complement value; 32 raises the overflow error.
std::int32_t GetSBits(std::int32_t n);
// v with bit n - 1 copied into the higher bits; n = 0 gives v; n = 32 raises the overflow error.
std::int32_t SignExtend(std::int32_t v, std::int32_t n);
// A RECT into left, top, right, bottom (the file holds Xmin, Xmax, Ymin, Ymax).
void GetRect(RECT& rect);
void GetMatrix(SWFMatrix& matrix);
void GetMatrixTranslate(std::int32_t& x, std::int32_t& y);
// The gradient records after the spread and interpolation bits: the 4-bit count, then ratio and
// colour of each (RGB made opaque below shape tag code 32, else RGBA). Colours have red in the
// low byte. A count of 0 gives empty tables.
void GetGradientRecords(std::vector<std::int32_t>& colors, std::vector<std::int32_t>& ratios,
                        std::int32_t shapeTagCode);

inline void SetBits(std::int32_t n, std::int32_t value) {
    if (n < 1 || n > 32)
        RaiseBitCount();
    // A field touches at most 5 bytes: up to 7 bits of the current byte, then 32 - 1 more bits.
    // They are or-ed in as one big-endian 64-bit word from the current byte; the bytes past the
    // field are zero and stay so.
    if (BytePos + 8 > SWFBuffer.size() - 1)
        EnsureBuffer(8);
    const std::uint64_t field =
        static_cast<std::uint32_t>(value) & (n == 32 ? 0xFFFFFFFFu : (1u << n) - 1u);
    const std::int32_t end = 7 - BitPos + n; // the field's end, in bits from the current byte
    char* at = SWFBuffer.data() + BytePos;
    std::uint64_t word;
    std::memcpy(&word, at, sizeof word);
    static_assert(std::endian::native == std::endian::little);
    word = __builtin_bswap64(__builtin_bswap64(word) | field << (64 - end));
    std::memcpy(at, &word, sizeof word);
    BytePos += end / 8;
    BitPos = 7 - end % 8;
}

inline void BitRun::Put(std::int32_t n, std::int32_t value) {
    if (n < 1 || n > 32)
        RaiseBitCount();
    if (pending_ + n > 64) {
        // More than 32 bits are pending: the oldest 32 go out as 4 big-endian bytes.
        const auto word = static_cast<std::uint32_t>(bits_ >> (pending_ - 32));
        const std::uint32_t big = __builtin_bswap32(word);
        std::memcpy(at_ + stored_, &big, sizeof big);
        stored_ += 4;
        pending_ -= 32;
    }
    const std::uint64_t field =
        static_cast<std::uint32_t>(value) & (n == 32 ? 0xFFFFFFFFu : (1u << n) - 1u);
    bits_ = bits_ << n | field;
    pending_ += n;
}

} // namespace mdlSWFTag
