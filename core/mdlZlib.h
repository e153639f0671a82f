#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The program's only use of zlib: whole arrays compressed and uncompressed in place, a file of
// one raw zlib stream inflated, a gzip file read. Results are zlib's codes (0 = Z_OK).
namespace mdlZlib {

// Nothing inflates to more than this, whatever a header or the data asks: a damaged or hostile
// file cannot make the program allocate without bound.
inline constexpr std::int64_t kMaxInflated = std::int64_t{1} << 30;

// The zlib stream (header, deflate data, checksum) of the array's bytes replaces them.
std::int32_t CompressBuffer(QByteArray& bytes);
// CompressBuffer for callers that cannot go on without the compressed bytes: a zlib failure
// leaves the array as it was and raises error `number` with `source` and zlib's code.
void CompressOrRaise(QByteArray& bytes, std::int32_t number, const QString& source);

// The inflated bytes replace the array's zlib stream. At most n + n / 100 + 12 bytes (n the
// expected size) are produced; more gives Z_BUF_ERROR (-5), a stream that ends early
// Z_DATA_ERROR (-3). On an error the array holds no usable data.
std::int32_t UncompressBuffer(QByteArray& bytes, std::int32_t expected);

// The bytes of the one zlib stream in the file, appended to `out`; 0 on success, 1 when the
// file cannot be opened or the stream is damaged or cut short.
std::int32_t InflateFile(QByteArray& out, const QString& path);

// The content of a gzip file (or of a plain file, which gzip reading passes through), appended
// to `out`; the number of bytes appended, 0 when the file cannot be opened, yields nothing or is
// damaged (then `out` is left as it was).
std::int32_t ReadGzipFile(QByteArray& out, const QString& path);

} // namespace mdlZlib
