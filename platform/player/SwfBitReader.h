#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

namespace player {

// A movie that cannot be read: what was being read and the byte offset in the (uncompressed)
// file where it went wrong.
class SwfReadError : public std::runtime_error {
public:
    explicit SwfReadError(const QString& message)
        : std::runtime_error(message.toStdString()), text(message) {}
    QString text;
};

// Little-endian bytes and big-endian bit fields of a SWF record, every read checked against the
// end of the span the reader was cut to. `base` is the span's offset in the file, for messages.
class SwfBitReader {
public:
    SwfBitReader(const std::uint8_t* data, std::size_t size, std::size_t base = 0)
        : data_(data), size_(size), base_(base) {}

    std::uint8_t U8();
    std::uint16_t U16();
    std::uint32_t U32();
    std::int16_t S16() { return static_cast<std::int16_t>(U16()); }
    // 8.8 fixed point.
    double Fixed8() { return S16() / 256.0; }
    // 16.16 fixed point.
    double Fixed16() { return static_cast<std::int32_t>(U32()) / 65536.0; }

    // Unsigned and signed bit fields of up to 32 bits, and 16.16 fixed-point ones.
    std::uint32_t UB(int bits);
    std::int32_t SB(int bits);
    double FB(int bits) { return SB(bits) / 65536.0; }
    // The next byte read starts on a byte boundary.
    void Align() { bit_ = 0; }

    // A string ended by a zero byte (the zero is read, not returned).
    QByteArray String();
    // `n` bytes, checked first.
    const std::uint8_t* Bytes(std::size_t n);
    // A reader of the next `n` bytes, which this one passes over.
    SwfBitReader Sub(std::size_t n);

    std::size_t Remaining() const { return size_ - pos_; }
    bool AtEnd() const { return pos_ >= size_; }
    std::size_t Offset() const { return base_ + pos_; }
    const std::uint8_t* Here() const { return data_ + pos_; }

    [[noreturn]] void Fail(const char* what) const;

private:
    void Need(std::size_t n);

    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t base_;
    std::size_t pos_ = 0;
    int bit_ = 0; // bits of data_[pos_ - 1] already read, 0 when on a byte boundary
};

} // namespace player
