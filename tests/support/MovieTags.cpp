/*
 * Reads SWF movies for tests into a flat list of tags, each with the frame it falls in. Read
 * checks the header, inflates a compressed body with zlib and reads the stage, rate and frame
 * count before readTags splits the rest; FromTags and Sprite run the same splitter over raw tag
 * bytes or a sprite's body. The other functions decode chosen tags with the Bits reader, so
 * passing them Sprite's result inspects a sprite's own timeline.
 */
#include "tests/support/MovieTags.h"

#include <QFile>

#include <zlib.h>

#include <set>

namespace movietags {
namespace {

// Reads bit fields most significant bit first and whole numbers little-endian on byte boundaries.
// A read past the end clears ok() and gives 0 instead of throwing. It holds a reference, so the
// array must outlive it.
class Bits {
public:
    explicit Bits(const QByteArray& b, int pos = 0) : b_(b), pos_(pos) {}
    bool ok() const { return ok_; }
    int pos() const { return pos_; }
    void align() {
        if (bit_ != 0) {
            bit_ = 0;
            ++pos_;
        }
    }
    std::uint32_t ub(int n) {
        std::uint32_t v = 0;
        for (int i = 0; i < n; ++i) {
            if (pos_ >= b_.size()) {
                ok_ = false;
                return 0;
            }
            const int byte = static_cast<std::uint8_t>(b_[pos_]);
            v = (v << 1) | ((byte >> (7 - bit_)) & 1);
            if (++bit_ == 8) {
                bit_ = 0;
                ++pos_;
            }
        }
        return v;
    }
    // Sign-extends an n-bit field: with n = 3, bits 101 (5) become -3.
    std::int32_t sb(int n) {
        if (n == 0)
            return 0;
        const std::uint32_t v = ub(n);
        return (v & (1u << (n - 1))) ? static_cast<std::int32_t>(v | ~((1u << n) - 1))
                                     : static_cast<std::int32_t>(v);
    }
    std::uint32_t u8() {
        align();
        return ub(8);
    }
    std::uint32_t u16() {
        const std::uint32_t lo = u8();
        return lo | (u8() << 8);
    }
    std::uint32_t u32() {
        const std::uint32_t lo = u16();
        return lo | (u16() << 16);
    }
    QString str() {
        align();
        QByteArray s;
        // A string runs up to its zero byte; a missing terminator clears ok(), and the position
        // ends past the terminator.
        while (pos_ < b_.size() && b_[pos_] != '\0')
            s += b_[pos_++];
        if (pos_ >= b_.size())
            ok_ = false;
        ++pos_;
        return QString::fromUtf8(s);
    }
    void skip(int n) {
        align();
        pos_ += n;
        if (pos_ > b_.size())
            ok_ = false;
    }

private:
    const QByteArray& b_;
    int pos_ = 0;
    int bit_ = 0;
    bool ok_ = true;
};

// Frames count from 1, and each tag of code 1 moves later tags to the next frame. A record cut
// short stops the loop with ended false; ended becomes true only at a tag of code 0, which is not
// stored.
void readTags(const QByteArray& data, int pos, Movie& movie, bool& ended) {
    int frame = 1;
    ended = false;
    while (pos + 2 <= data.size()) {
        const int header =
            static_cast<std::uint8_t>(data[pos]) | (static_cast<std::uint8_t>(data[pos + 1]) << 8);
        pos += 2;
        // The 16-bit header holds the code in its top 10 bits and the length in its low 6: header
        // 0x0043 is code 1 with 3 bytes.
        const int code = header >> 6;
        qint64 length = header & 63;
        // A length of 63 means the real length follows as a 32-bit value.
        if (length == 63) {
            if (pos + 4 > data.size())
                return;
            Bits b(data, pos);
            length = b.u32();
            pos += 4;
        }
        if (pos + length > data.size())
            return;
        if (code == 0) {
            ended = true;
            return;
        }
        movie.tags.push_back({code, frame, data.mid(pos, length)});
        if (code == 1)
            ++frame;
        pos += static_cast<int>(length);
    }
}

// Add and multiply flags come first, then a 4-bit field width; multiply terms precede add terms,
// with alpha terms only when asked.
void readCxform(Bits& b, Place& p, bool alpha) {
    b.align();
    const bool add = b.ub(1);
    const bool mult = b.ub(1);
    const int n = static_cast<int>(b.ub(4));
    if (mult) {
        p.multR = b.sb(n);
        p.multG = b.sb(n);
        p.multB = b.sb(n);
        if (alpha)
            p.multA = b.sb(n);
    }
    if (add) {
        p.addR = b.sb(n);
        p.addG = b.sb(n);
        p.addB = b.sb(n);
        if (alpha)
            p.addA = b.sb(n);
    }
}

} // namespace

Movie Read(const QString& path) {
    Movie movie;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return movie;
    QByteArray data = file.readAll();
    if (data.size() < 8)
        return movie;
    const char sig = data[0];
    if (data.mid(1, 2) != "WS" || (sig != 'F' && sig != 'C'))
        return movie;
    movie.version = static_cast<std::uint8_t>(data[3]);
    Bits head(data, 4);
    // The stored length counts the whole decompressed file, its 8-byte header included.
    const std::uint32_t length = head.u32();
    if (sig == 'C') {
        movie.compressed = true;
        // The body must inflate to exactly length - 8 bytes, or the movie is returned unread.
        QByteArray body(static_cast<qsizetype>(length) - 8, '\0');
        uLongf size = static_cast<uLongf>(body.size());
        if (uncompress(reinterpret_cast<Bytef*>(body.data()), &size,
                       reinterpret_cast<const Bytef*>(data.constData()) + 8,
                       static_cast<uLong>(data.size() - 8)) != Z_OK ||
            size != static_cast<uLongf>(body.size()))
            return movie;
        data = data.left(8) + body;
    }
    if (data.size() != static_cast<qsizetype>(length))
        return movie;
    Bits b(data, 8);
    // A 5-bit field width, then four signed values in twips.
    const int n = static_cast<int>(b.ub(5));
    const std::int32_t xMin = b.sb(n);
    const std::int32_t xMax = b.sb(n);
    const std::int32_t yMin = b.sb(n);
    const std::int32_t yMax = b.sb(n);
    movie.width = xMax - xMin;
    movie.height = yMax - yMin;
    // 8.8 fixed point: 0x1800 gives 24.0.
    movie.rate = b.u16() / 256.0;
    movie.frameCount = static_cast<int>(b.u16());
    bool ended = false;
    readTags(data, b.pos(), movie, ended);
    // ok needs both the end tag and no short read in the header.
    movie.ok = ended && b.ok();
    return movie;
}

Movie FromTags(const QByteArray& tags) {
    Movie movie;
    bool ended = false;
    // Two zero bytes form an end tag, so bytes that split cleanly always end; a record running
    // over them still leaves ok false.
    readTags(tags + QByteArray(2, '\0'), 0, movie, ended);
    movie.ok = ended;
    return movie;
}

// The body starts with the ID, then a 16-bit frame count, and its tags begin at byte 4. With
// several matches the last wins; with none the result is a default Movie.
Movie Sprite(const Movie& movie, int id) {
    Movie sprite;
    for (const auto& tag : movie.tags) {
        if (tag.code != 39)
            continue;
        Bits b(tag.body);
        if (static_cast<int>(b.u16()) != id)
            continue;
        sprite.frameCount = static_cast<int>(b.u16());
        bool ended = false;
        readTags(tag.body, 4, sprite, ended);
        sprite.ok = ended;
        sprite.version = movie.version;
    }
    return sprite;
}

std::vector<Place> Places(const Movie& movie) {
    std::vector<Place> places;
    for (const auto& tag : movie.tags) {
        if (tag.code != 26 && tag.code != 70)
            continue;
        Place p;
        p.frame = tag.frame;
        p.code = tag.code;
        Bits b(tag.body);
        // Flag bits say which fields follow; tag 70 carries a second flag byte before the depth.
        const std::uint32_t f = b.u8();
        std::uint32_t f3 = 0;
        if (tag.code == 70)
            f3 = b.u8();
        p.depth = static_cast<int>(b.u16());
        p.move = f & 1;
        if (f & 2)
            p.id = static_cast<int>(b.u16());
        if (f & 4) {
            p.hasMatrix = true;
            b.align();
            // Scale and rotation appear only when their bit is set, as 16.16 fixed point (0x18000
            // gives 1.5); translation is always present, in twips.
            if (b.ub(1)) {
                const int n = static_cast<int>(b.ub(5));
                p.scaleX = b.sb(n) / 65536.0;
                p.scaleY = b.sb(n) / 65536.0;
            }
            if (b.ub(1)) {
                const int n = static_cast<int>(b.ub(5));
                p.rotate0 = b.sb(n) / 65536.0;
                p.rotate1 = b.sb(n) / 65536.0;
            }
            const int n = static_cast<int>(b.ub(5));
            p.translateX = b.sb(n);
            p.translateY = b.sb(n);
        }
        if (f & 8) {
            p.hasColor = true;
            readCxform(b, p, true);
        }
        if (f & 16)
            p.ratio = static_cast<int>(b.u16());
        if (f & 32)
            p.name = b.str();
        if (f & 64)
            p.clipDepth = static_cast<int>(b.u16());
        // Only the filter count is kept; the filters themselves are not parsed.
        if (f3 & 1) {
            const int count = static_cast<int>(b.u8());
            p.filters = count;
        }
        // Blend mode follows the filter list; read it only without filters.
        if ((f3 & 2) && !(f3 & 1))
            p.blend = static_cast<int>(b.u8());
        p.clipActions = f & 128;
        places.push_back(p);
    }
    return places;
}

std::vector<Remove> Removes(const Movie& movie) {
    std::vector<Remove> removes;
    for (const auto& tag : movie.tags)
        if (tag.code == 28) {
            Bits b(tag.body);
            removes.push_back({tag.frame, static_cast<int>(b.u16())});
        }
    return removes;
}

// Codes whose body begins with the 16-bit ID of the character the tag defines; any other code
// gives no ID.
std::optional<int> DefinedID(const Tag& tag) {
    switch (tag.code) {
    case 2:
    case 6:
    case 7:
    case 10:
    case 11:
    case 14:
    case 20:
    case 21:
    case 22:
    case 32:
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 39:
    case 46:
    case 48:
    case 60:
    case 75:
    case 83:
    case 84: {
        Bits b(tag.body);
        return static_cast<int>(b.u16());
    }
    default:
        return std::nullopt;
    }
}

QStringList Labels(const Movie& movie) {
    QStringList labels;
    for (const auto& tag : movie.tags)
        if (tag.code == 43) {
            Bits b(tag.body);
            QString text = QString::number(tag.frame) + QLatin1Char(':') + b.str();
            // A byte of 1 right after the name marks the label with a trailing '#', as in
            // "3:intro#".
            if (b.pos() < tag.body.size() && tag.body[b.pos()] == 1)
                text += QLatin1Char('#');
            labels << text;
        }
    return labels;
}

QStringList Exports(const Movie& movie) {
    QStringList exports;
    for (const auto& tag : movie.tags)
        if (tag.code == 56) {
            Bits b(tag.body);
            const int n = static_cast<int>(b.u16());
            for (int i = 0; i < n; ++i) {
                const int id = static_cast<int>(b.u16());
                exports << QStringLiteral("%1:%2:%3").arg(tag.frame).arg(id).arg(b.str());
            }
        }
    return exports;
}

QStringList Codes(const Movie& movie) {
    QStringList codes;
    for (const auto& tag : movie.tags)
        codes << QStringLiteral("%1:%2").arg(tag.frame).arg(tag.code);
    return codes;
}

namespace {

// The characters an ImportAssets (57) or ImportAssets2 (71) gives IDs to.
std::vector<int> importedIDs(const Tag& tag) {
    std::vector<int> ids;
    Bits b(tag.body);
    b.str(); // the library's URL
    // Tag 71 has two more bytes after the URL.
    if (tag.code == 71)
        b.skip(2);
    const int n = static_cast<int>(b.u16());
    // Stops at the first short read, so a truncated list gives the IDs read so far.
    for (int i = 0; i < n && b.ok(); ++i) {
        ids.push_back(static_cast<int>(b.u16()));
        b.str();
    }
    return ids;
}

} // namespace

// Walks the tags in file order: IDs defined or imported earlier count as defined, so using a
// character defined later is a fault, and a sprite's own ID is added only after its body is
// checked. Faults are bodies without an end tag, inner tags outside timelineTags and uses of
// undefined characters.
QStringList SpriteBodyFaults(const Movie& movie) {
    static const std::set<int> timelineTags = {1, 4, 5, 12, 15, 18, 19, 26, 28, 43, 45, 61, 70, 89};
    QStringList faults;
    std::set<int> defined;
    for (const auto& tag : movie.tags) {
        if (tag.code == 57 || tag.code == 71)
            for (const int id : importedIDs(tag))
                defined.insert(id);
        if (tag.code != 39) {
            if (const auto id = DefinedID(tag))
                defined.insert(*id);
            continue;
        }
        Bits head(tag.body);
        const int sprite = static_cast<int>(head.u16());
        Movie body;
        bool ended = false;
        readTags(tag.body, 4, body, ended);
        // %1 is filled with the sprite now; %2 is left for each fault's frame.
        const QString where = QStringLiteral("sprite %1 frame %2: ").arg(sprite);
        if (!ended)
            faults << QStringLiteral("sprite %1: body not ended").arg(sprite);
        const auto use = [&](int frame, int id) {
            if (!defined.count(id))
                faults << where.arg(frame) +
                              QStringLiteral("character %1 not defined before it").arg(id);
        };
        for (const auto& inner : body.tags) {
            if (!timelineTags.count(inner.code))
                faults << where.arg(inner.frame) + QStringLiteral("tag %1").arg(inner.code);
            // PlaceObject, StartSound and VideoFrame name their character first.
            if (inner.code == 4 || inner.code == 15 || inner.code == 61) {
                Bits b(inner.body);
                use(inner.frame, static_cast<int>(b.u16()));
            }
        }
        // Placements without an ID name no character and are skipped.
        for (const auto& place : Places(body))
            if (place.id)
                use(place.frame, *place.id);
        defined.insert(sprite);
    }
    return faults;
}

} // namespace movietags
