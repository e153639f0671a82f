/*
 * Reads a SWF record span front to back. Whole-byte reads go through Need, which checks the
 * remaining length and drops any half-read byte, while bit fields take bits from the most
 * significant end of each byte. Every failure throws SwfReadError with what was read and the
 * offset in the file (base plus position), and Sub hands out a reader over the next bytes whose
 * offsets continue this one's.
 */
#include "platform/player/SwfBitReader.h"

namespace player {

void SwfBitReader::Fail(const char* what) const {
    throw SwfReadError(QStringLiteral("%1 at byte %2").arg(QLatin1String(what)).arg(Offset()));
}

void SwfBitReader::Need(std::size_t n) {
    // Any byte read after bit fields starts at the next whole byte.
    bit_ = 0;
    // Written as a subtraction so a huge `n` cannot overflow; pos_ never passes size_.
    if (n > size_ - pos_)
        Fail("data ends inside a record");
}

std::uint8_t SwfBitReader::U8() {
    Need(1);
    return data_[pos_++];
}

std::uint16_t SwfBitReader::U16() {
    Need(2);
    const auto v = static_cast<std::uint16_t>(data_[pos_] | (data_[pos_ + 1] << 8));
    pos_ += 2;
    return v;
}

std::uint32_t SwfBitReader::U32() {
    Need(4);
    const std::uint32_t v = std::uint32_t{data_[pos_]} | (std::uint32_t{data_[pos_ + 1]} << 8) |
                            (std::uint32_t{data_[pos_ + 2]} << 16) |
                            (std::uint32_t{data_[pos_ + 3]} << 24);
    pos_ += 4;
    return v;
}

std::uint32_t SwfBitReader::UB(int bits) {
    if (bits < 0 || bits > 32)
        Fail("bit field wider than 32 bits");
    std::uint64_t v = 0;
    for (int i = 0; i < bits; ++i) {
        // A byte is fetched only when the last one is used up; pos_ then points past it, hence
        // data_[pos_ - 1].
        if (bit_ == 0) {
            if (pos_ >= size_)
                Fail("data ends inside a bit field");
            ++pos_;
        }
        // Byte 0xA0 read 3 bits wide gives 1, 0, 1, that is 5.
        v = (v << 1) | ((data_[pos_ - 1] >> (7 - bit_)) & 1u);
        bit_ = (bit_ + 1) & 7;
    }
    return static_cast<std::uint32_t>(v);
}

std::int32_t SwfBitReader::SB(int bits) {
    const std::uint32_t v = UB(bits);
    if (bits == 0)
        return 0;
    // A set top bit subtracts 2^bits: 4 bits of 1110 give 14 - 16 = -2; at 32 bits the cast does
    // the same.
    if (bits < 32 && (v & (1u << (bits - 1))))
        return static_cast<std::int32_t>(static_cast<std::int64_t>(v) - (std::int64_t{1} << bits));
    return static_cast<std::int32_t>(v);
}

QByteArray SwfBitReader::String() {
    bit_ = 0;
    // Only the span is searched; without a zero byte in it the read fails.
    for (std::size_t i = pos_; i < size_; ++i) {
        if (data_[i] == 0) {
            QByteArray s(reinterpret_cast<const char*>(data_ + pos_), qsizetype(i - pos_));
            pos_ = i + 1;
            return s;
        }
    }
    Fail("string without its ending zero");
}

const std::uint8_t* SwfBitReader::Bytes(std::size_t n) {
    Need(n);
    const std::uint8_t* p = data_ + pos_;
    pos_ += n;
    return p;
}

SwfBitReader SwfBitReader::Sub(std::size_t n) {
    // Taken before Bytes moves pos_, so the sub-reader reports offsets from its own first byte.
    const std::size_t at = Offset();
    return SwfBitReader(Bytes(n), n, at);
}

} // namespace player
