#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

// The messages between the program and the plug-in host. Each message is a 32-bit little-endian
// length followed by that many bytes; a length above kMaxMessage ends the conversation. Requests
// start with an operation byte. Fields are little-endian integers and byte strings (32-bit length,
// then the bytes). The host is not trusted: every reply is read with bounds checks and checked
// against what was asked, and one that does not fit is treated as a fault of the call.
namespace spi {

inline constexpr std::uint32_t kMaxMessage = 192u << 20;
// In place of a reply's length, with nothing after it: the plug-in reported progress, and the
// reply is still to come. Only GetPicture, GetPreview and GetFile send it, and only when the
// reported count moves forward.
inline constexpr std::uint32_t kProgressFrame = 0xFFFFFFFFu;
inline constexpr std::int32_t kFileInfoSize = 428;
inline constexpr std::int32_t kFirstBytes = 2048;      // what IsSupported sees of a file
inline constexpr std::int32_t kMaxPictureSide = 32768; // pixels
inline constexpr std::int64_t kMaxPicturePixels = std::int64_t(1) << 26;

enum class Op : std::uint8_t {
    Load = 1,
    Free,
    PluginInfo,
    IsSupported,
    PictureInfo,
    Picture,
    ArchiveInfo,
    FileInfo,
    GetFile,
    ConfigurationDlg,
};

// The plug-in's exports, as bits of the entry mask.
enum Entry : std::uint32_t {
    eGetPluginInfo,
    eIsSupported,
    eGetPictureInfo,
    eGetPicture,
    eGetPreview,
    eGetArchiveInfo,
    eGetFileInfo,
    eGetFile,
    eConfigurationDlg,
    kEntryCount
};

class Writer {
public:
    Writer& u8(std::uint8_t v);
    Writer& u32(std::uint32_t v);
    Writer& i32(std::int32_t v) { return u32(std::uint32_t(v)); }
    Writer& u64(std::uint64_t v);
    Writer& i64(std::int64_t v) { return u64(std::uint64_t(v)); }
    Writer& bytes(const QByteArray& v);
    const QByteArray& data() const { return m_data; }

private:
    QByteArray m_data;
};

// Reads fields in order; once a read runs past the end every later read fails too.
class Reader {
public:
    explicit Reader(const QByteArray& data) : m_data(data) {}
    std::optional<std::uint8_t> u8();
    std::optional<std::uint32_t> u32();
    std::optional<std::int32_t> i32();
    std::optional<std::uint64_t> u64();
    std::optional<std::int64_t> i64();
    std::optional<QByteArray> bytes(std::uint32_t limit = kMaxMessage);
    bool atEnd() const { return m_ok && m_pos == m_data.size(); }

private:
    const char* take(qsizetype n);
    const QByteArray& m_data;
    qsizetype m_pos = 0;
    bool m_ok = true;
};

// Replies, as the program reads them.
struct LoadReply {
    std::uint64_t module = 0;
    std::uint32_t entries = 0;
};
struct PluginInfoReply {
    std::int32_t result = 0;
    QByteArray text; // what the plug-in wrote into the buffer, at most the buffer's size
};
struct PictureInfoReply {
    std::int32_t result = 0;
    std::int32_t left = -1, top = -1, width = -1, height = -1;
    std::int16_t xDensity = -1, yDensity = -1, colorDepth = -1;
};
struct BlocksReply { // GetPicture, GetPreview: bitmap information and bits
    std::int32_t result = 0;
    std::optional<QByteArray> info;
    std::optional<QByteArray> bits;
};
struct BlockReply { // GetArchiveInfo, GetFile, FileInfo
    std::int32_t result = 0;
    std::optional<QByteArray> block;
};

// Each parser gives nothing for a reply that is malformed or breaks the request's bounds.
std::optional<LoadReply> ParseLoadReply(const QByteArray& reply);
std::optional<std::int32_t> ParseResultReply(const QByteArray& reply);
std::optional<PluginInfoReply> ParsePluginInfoReply(const QByteArray& reply, std::int32_t bufferSize);
std::optional<PictureInfoReply> ParsePictureInfoReply(const QByteArray& reply);
std::optional<BlocksReply> ParsePictureReply(const QByteArray& reply);
std::optional<BlockReply> ParseArchiveInfoReply(const QByteArray& reply);
std::optional<BlockReply> ParseFileInfoReply(const QByteArray& reply);
std::optional<BlockReply> ParseGetFileReply(const QByteArray& reply);

// A decoded picture fits: a BITMAPINFOHEADER of at least 40 bytes, a known bit count, sides
// within kMaxPictureSide, at most 256 palette colours present in the information block, and rows
// (4-byte aligned) for every line in the bits.
bool IsSoundDib(const QByteArray& info, const QByteArray& bits);

} // namespace spi
