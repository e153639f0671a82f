#pragma once

#include <QByteArrayView>

#include <cstdint>

// Little- and big-endian integers of sound files; the caller has checked that the bytes are there.
namespace sound {

inline std::uint16_t le16(QByteArrayView d, qsizetype at) {
    return std::uint16_t(std::uint8_t(d[at]) | (std::uint8_t(d[at + 1]) << 8));
}

inline std::uint32_t le32(QByteArrayView d, qsizetype at) {
    return le16(d, at) | (std::uint32_t(le16(d, at + 2)) << 16);
}

inline std::uint16_t be16(QByteArrayView d, qsizetype at) {
    return std::uint16_t((std::uint8_t(d[at]) << 8) | std::uint8_t(d[at + 1]));
}

inline std::uint32_t be32(QByteArrayView d, qsizetype at) {
    return (std::uint32_t(be16(d, at)) << 16) | be16(d, at + 2);
}

} // namespace sound
