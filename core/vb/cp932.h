#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <cstdint>

// Code page 932, the system code page of every file the model reads or writes as text. The
// mapping is glibc's "CP932" (0x5C is the backslash, 81 5C is U+2015, 81 60 is U+FF5E). Bytes are
// never searched for "\" before decoding: 0x5C is also a trail byte.
namespace vb::cp932 {

// A code that no character has.
inline constexpr std::uint16_t kNoCode = 0xFFFF;

// Text to bytes; every character the code page cannot represent becomes "?".
QByteArray Encode(QStringView text);

// Appends the bytes of `text` to `out`, as Encode gives them.
void AppendEncoded(QByteArray& out, QStringView text);

// Bytes to text; a byte or pair that the code page does not define becomes "?".
QString Decode(QByteArrayView bytes);

// Appends the text of `bytes` to `out`, as Decode gives it.
void AppendDecoded(QString& out, QByteArrayView bytes);

// The same for builders that manage their own buffers: `dst` has room for twice the text's length
// (encoding) or the bytes' length (decoding); the result is the end of what was written.
char* EncodeInto(char* dst, QStringView text);
char16_t* DecodeInto(char16_t* dst, QByteArrayView bytes);

// The code of one UTF-16 unit: 0x00-0xFF for a one-byte character, lead * 256 + trail for a
// two-byte one, kNoCode when the code page cannot represent it.
std::uint16_t CharCode(char16_t c);

// The character of a code, or 0xFFFF when the code names none (a lone lead byte, an undefined
// pair).
char16_t CodeChar(std::uint16_t code);

// True for the bytes that start a two-byte character.
bool IsLeadByte(std::uint8_t byte);

} // namespace vb::cp932
