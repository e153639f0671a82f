#pragma once

#include "platform/player/SwfBitReader.h"
#include "platform/player/SwfMovie.h"
#include "platform/player/SwfReader.h"

#include <QByteArray>

#include <cstdint>

// The readers of the records and tags that define characters, shared by the files of the reader.
namespace player::detail {

// A bound of ReadLimits on the whole movie passed: the movie is refused. Any other error while
// reading a tag skips that tag.
class SwfLimitError : public SwfReadError {
public:
    using SwfReadError::SwfReadError;
};

struct TagContext {
    int version = 8;
    const ReadLimits* limits = nullptr;
    std::int64_t pixels = 0; // decoded so far
    QByteArray jpegTables;

    QString Text(const QByteArray& bytes) const; // UTF-8 from version 6, else code page 932
};

SwfRect ReadRect(SwfBitReader& r);
QTransform ReadMatrix(SwfBitReader& r);
ColorTransform ReadCxform(SwfBitReader& r, bool alpha);
QRgb ReadRgb(SwfBitReader& r);
QRgb ReadRgba(SwfBitReader& r);

// DefineShape 1 to 4 (`shapeVersion` 1 to 4) after the ID.
Shape ReadShape(SwfBitReader& r, int shapeVersion);
// DefineMorphShape 1 and 2 after the ID.
MorphShape ReadMorphShape(SwfBitReader& r, int morphVersion);
// The edges of one glyph (no styles: fill and line bits of the record header).
std::vector<ShapeRecord> ReadGlyphRecords(SwfBitReader& r);

Font ReadDefineFont(SwfBitReader& r);
// The head of a DefineFont2 or 3 after the ID: its style and name go into `font`, the reader
// stops at the glyph count, and the flags byte is returned.
std::uint8_t ReadDefineFont2Head(SwfBitReader& r, const TagContext& ctx, Font& font);
Font ReadDefineFont2(SwfBitReader& r, const TagContext& ctx, bool font3);
void ReadDefineFontInfo(SwfBitReader& r, const TagContext& ctx, Font& font, bool info2);
StaticText ReadDefineText(SwfBitReader& r, bool alpha);
EditText ReadDefineEditText(SwfBitReader& r, const TagContext& ctx);

// The FILTERLIST of a PlaceObject3: its count, then each filter record.
std::vector<Filter> ReadFilterList(SwfBitReader& r);

// DefineBits (with the movie's JPEGTables), DefineBitsJPEG2 and 3, DefineBitsLossless 1 and 2,
// after the ID.
Bitmap ReadBitmap(SwfBitReader& r, int code, TagContext& ctx);

// zlib data inflated to at most `expected` bytes: what comes out before the data ends or goes
// wrong; `damaged`, when given, tells whether zlib found an error.
QByteArray InflateAtMost(const std::uint8_t* data, std::size_t size, std::size_t expected,
                         bool* damaged = nullptr);

// zlib data inflated to exactly `expected` bytes; fewer is an error, more are not read.
QByteArray InflateExactly(const std::uint8_t* data, std::size_t size, std::size_t expected,
                          const char* what);

} // namespace player::detail
