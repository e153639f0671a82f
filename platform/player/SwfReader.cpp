/*
 * Turns the bytes of a movie file into an SwfMovie. ReadSwf checks the header, inflates a
 * compressed body and hands the tag stream to MovieReader. MovieReader fills one timeline per
 * ReadTags call: control tags go to the current frame, and definition tags go to the movie's
 * character map. Sprites recurse into a nested timeline. LoadSwfFile adds ImportLoader, which
 * reads the files that imported characters name and swaps each import for the exported character
 * it stands for. Each file is read once per load.
 */
#include "platform/player/SwfReader.h"

#include "core/vb/cp932.h"
#include "platform/player/SwfTagReader.h"

#include <QFile>
#include <QFileInfo>

#include <zlib.h>

#include <map>
#include <set>

namespace player {
namespace detail {

// Version 6 and later store strings as UTF-8; older files are decoded as code page 932.
QString TagContext::Text(const QByteArray& bytes) const {
    return version >= 6 ? QString::fromUtf8(bytes) : vb::cp932::Decode(bytes);
}

// Inflates in one call into a buffer sized to `expected`, so output past that size is never
// produced. Output that ends early is returned shorter, not as an error.
QByteArray InflateAtMost(const std::uint8_t* data, std::size_t size, std::size_t expected,
                         bool* damaged) {
    QByteArray out;
    out.resize(qsizetype(expected));
    // Returns before zlib is started, so an empty expectation costs nothing.
    if (expected == 0)
        return out;
    z_stream z{};
    if (inflateInit(&z) != Z_OK)
        throw SwfReadError(QStringLiteral("zlib could not start"));
    z.next_in = const_cast<Bytef*>(data);
    // zlib's input count is 32-bit; a larger input is only partly offered.
    z.avail_in = static_cast<uInt>(std::min<std::size_t>(size, UINT32_MAX));
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(expected);
    // Z_BUF_ERROR here means the output filled or the input ran out, and neither counts as damage.
    // Any other failure code does.
    const int rc = inflate(&z, Z_FINISH);
    // Callers that pass no flag take whatever was inflated before the damage.
    if (damaged)
        *damaged = rc != Z_STREAM_END && rc != Z_OK && rc != Z_BUF_ERROR;
    // Trims the buffer to the bytes zlib actually wrote.
    out.resize(qsizetype(expected - z.avail_out));
    inflateEnd(&z);
    return out;
}

// The strict form: short or damaged data throws, with a message such as "what: compressed data
// ends after 90 of 100 bytes".
QByteArray InflateExactly(const std::uint8_t* data, std::size_t size, std::size_t expected,
                          const char* what) {
    bool damaged = false;
    QByteArray out = InflateAtMost(data, size, expected, &damaged);
    if (std::size_t(out.size()) < expected || damaged)
        throw SwfReadError(QStringLiteral("%1: compressed data ends after %2 of %3 bytes")
                               .arg(QLatin1String(what))
                               .arg(out.size())
                               .arg(expected));
    return out;
}

// A 5-bit field count, then four signed fields of that many bits each. With n = 15, that is 65
// bits, so the rectangle takes 9 bytes once aligned.
SwfRect ReadRect(SwfBitReader& r) {
    // Aligning on both sides keeps the following byte reads on a byte boundary.
    r.Align();
    const int n = int(r.UB(5));
    SwfRect rect;
    rect.xMin = r.SB(n);
    rect.xMax = r.SB(n);
    rect.yMin = r.SB(n);
    rect.yMax = r.SB(n);
    r.Align();
    return rect;
}

QTransform ReadMatrix(SwfBitReader& r) {
    r.Align();
    // The defaults make a missing scale or rotation part read as the identity.
    double sx = 1, sy = 1, r0 = 0, r1 = 0;
    if (r.UB(1)) {
        const int n = int(r.UB(5));
        sx = r.FB(n);
        sy = r.FB(n);
    }
    if (r.UB(1)) {
        const int n = int(r.UB(5));
        r0 = r.FB(n);
        r1 = r.FB(n);
    }
    // The translation is always present, in twips, and has its own field count.
    const int n = int(r.UB(5));
    const double tx = r.SB(n);
    const double ty = r.SB(n);
    r.Align();
    // The first rotate/skew term goes to m12 and the second to m21, matching QTransform's argument
    // order.
    return QTransform(sx, r0, r1, sy, tx, ty);
}

// The flag for the addition terms comes before the flag for the multiplier terms. Both share one
// 4-bit field count.
ColorTransform ReadCxform(SwfBitReader& r, bool alpha) {
    r.Align();
    const bool hasAdd = r.UB(1);
    const bool hasMult = r.UB(1);
    const int n = int(r.UB(4));
    ColorTransform c;
    if (hasMult) {
        // A stored 256 becomes a factor of 1.0, and 128 becomes 0.5.
        c.rm = r.SB(n) / 256.0;
        c.gm = r.SB(n) / 256.0;
        c.bm = r.SB(n) / 256.0;
        // Without alpha, the alpha multiplier and addition keep their identity values.
        if (alpha)
            c.am = r.SB(n) / 256.0;
    }
    if (hasAdd) {
        c.ra = r.SB(n);
        c.ga = r.SB(n);
        c.ba = r.SB(n);
        if (alpha)
            c.aa = r.SB(n);
    }
    r.Align();
    return c;
}

QRgb ReadRgb(SwfBitReader& r) {
    // Declarators in one declaration are initialised in order, so the bytes are read as red,
    // green, blue.
    const int red = r.U8(), green = r.U8(), blue = r.U8();
    return qRgba(red, green, blue, 255);
}

QRgb ReadRgba(SwfBitReader& r) {
    const int red = r.U8(), green = r.U8(), blue = r.U8(), alpha = r.U8();
    return qRgba(red, green, blue, alpha);
}

namespace {

// A blend mode byte: 0 is normal too, and numbers past the last mode draw as normal, as in the
// player.
BlendMode ReadBlendMode(SwfBitReader& r) {
    const std::uint8_t mode = r.U8();
    // 0 and anything above 14 both fall back to normal.
    return mode >= 1 && mode <= 14 ? BlendMode(mode) : BlendMode::Normal;
}

// PlaceObject 1, 2 and 3.
PlaceOp ReadPlace(SwfBitReader& r, int code, const TagContext& ctx, SwfMovie& movie) {
    PlaceOp op;
    // PlaceObject 1 has no flags. Its colour transform has no alpha, and it is present only when
    // bytes remain in the tag.
    if (code == 4) {
        op.character = r.U16();
        op.depth = r.U16();
        op.matrix = ReadMatrix(r);
        if (!r.AtEnd())
            op.cxform = ReadCxform(r, false);
        return op;
    }
    // Flags of PlaceObject2 and 3: 0x01 move, 0x02 character, 0x04 matrix, 0x08 colour transform,
    // 0x10 ratio, 0x20 name, 0x40 clip depth, 0x80 clip actions. The fields follow in that order.
    const std::uint8_t flags = r.U8();
    std::uint8_t flags3 = 0;
    if (code == 70)
        flags3 = r.U8();
    op.move = flags & 0x01;
    op.depth = r.U16();
    // Only PlaceObject3 has this second flag byte, and its class name comes before the character
    // ID.
    if (flags3 & 0x08) // class name: an imported class to instantiate; passed over
        r.String();
    if (flags & 0x02)
        op.character = r.U16();
    if (flags & 0x04)
        op.matrix = ReadMatrix(r);
    if (flags & 0x08)
        op.cxform = ReadCxform(r, true);
    if (flags & 0x10)
        op.ratio = r.U16();
    if (flags & 0x20)
        op.name = ctx.Text(r.String());
    if (flags & 0x40)
        op.clipDepth = r.U16();
    // Filters, blend mode and bitmap caching come from PlaceObject3's flags and are read in this
    // order.
    if (flags3 & 0x01)
        op.filters = ReadFilterList(r);
    if (flags3 & 0x02)
        op.blend = ReadBlendMode(r);
    if (flags3 & 0x04)
        op.cacheAsBitmap = r.U8() != 0;
    // Clip actions follow; they are not run.
    if (flags & 0x80)
        movie.PassOver(QStringLiteral("actions"));
    return op;
}

class MovieReader {
public:
    // Keeps a reference to `limits`, which must outlive the reader.
    MovieReader(const ReadLimits& limits, SwfMovie& movie) : limits_(limits), movie_(movie) {
        ctx_.limits = &limits;
    }

    // Fills `timeline` from the tags left in `r`. In a sprite, definition tags are ignored.
    void ReadTags(SwfBitReader& r, Timeline& timeline, bool inSprite) {
        // Starts with one open frame. Each ShowFrame closes the open frame and opens the next.
        timeline.frames.assign(1, Frame{});
        // A cut file plays what was read up to where its data ends, and a tag that does not
        // read is skipped, as players do.
        while (r.Remaining() >= 2) {
            const std::uint16_t header = r.U16();
            // The tag code is the header's top 10 bits and the length is the low 6. For example,
            // 0x0040 is ShowFrame with no body, and a length of 0x3F means a 32-bit length
            // follows.
            const int code = header >> 6;
            std::uint32_t length = header & 0x3F;
            if (length == 0x3F) {
                if (r.Remaining() < 4)
                    break;
                length = r.U32();
            }
            // A body longer than the data left ends the read, keeping the frames read so far.
            if (length > r.Remaining())
                break;
            SwfBitReader body = r.Sub(length);
            // The End tag stops this timeline, including when it is read inside a sprite.
            if (code == 0)
                break;
            try {
                ReadTag(code, body, timeline, inSprite);
            } catch (const SwfLimitError&) {
                throw;
            } catch (const SwfReadError&) {
                // the tag is left out; what it had read of its own is dropped with it
            }
        }
        // Tags after the last ShowFrame belong to no frame that is shown.
        if (timeline.frames.size() > 1)
            timeline.frames.pop_back();
    }

    TagContext ctx_;

private:
    // A character of `kind` whose value is `member`.
    template <class T>
    void Define(std::uint16_t id, Character::Kind kind, std::shared_ptr<const T> Character::*member,
                T value) {
        // Wraps `value` as a shared constant in the given member, so copies of the character share
        // it.
        Character c;
        c.kind = kind;
        c.*member = std::make_shared<const T>(std::move(value));
        Define(id, std::move(c));
    }

    void Define(std::uint16_t id, Character c) {
        // Checked against the count already stored, before emplace, whether or not `id` is new.
        if (movie_.characters.size() >= limits_.maxCharacters)
            throw SwfLimitError(
                QStringLiteral("more characters than %1").arg(limits_.maxCharacters));
        // The first definition of an ID stands, as in the player.
        movie_.characters.emplace(id, std::move(c));
    }

    void ReadTag(int code, SwfBitReader& r, Timeline& timeline, bool inSprite) {
        // Taken before the switch. ShowFrame returns straight after emplace_back, which may move
        // the frames, so `frame` is not used past it.
        Frame& frame = timeline.frames.back();
        switch (code) {
        case 1: // ShowFrame
            // The limit counts the frames of this one timeline, so each sprite has its own count.
            if (timeline.frames.size() >= limits_.maxFrames)
                throw SwfLimitError(QStringLiteral("more frames than %1").arg(limits_.maxFrames));
            timeline.frames.emplace_back();
            return;
        case 4:
        case 26:
        case 70:
            frame.ops.push_back(ReadPlace(r, code, ctx_, movie_));
            return;
        case 5: // RemoveObject: the character ID, then as RemoveObject2
            // The character ID is read and dropped; removal goes by depth only.
            r.U16();
            [[fallthrough]];
        case 28: {
            PlaceOp op;
            op.kind = PlaceOp::Remove;
            op.depth = r.U16();
            frame.ops.push_back(op);
            return;
        }
        case 9: {
            PlaceOp op;
            op.kind = PlaceOp::Background;
            op.background = ReadRgb(r);
            frame.ops.push_back(op);
            return;
        }
        case 43: // FrameLabel
            frame.label = ctx_.Text(r.String());
            return;
        case 12: // DoAction
            movie_.PassOver(QStringLiteral("actions"));
            // FSCommands are gathered for the main timeline only. Sprite actions are only passed
            // over.
            if (!inSprite)
                ReadFSCommands(r, frame.fsCommands);
            return;
        case 59: // DoInitAction
            movie_.PassOver(QStringLiteral("actions"));
            return;
        case 61: { // VideoFrame, in the main timeline or a sprite's
            const std::uint16_t id = r.U16();
            const std::uint16_t number = r.U16();
            // Accepted in any timeline, because it is handled before the check for sprites. The
            // payload is the rest of the tag body.
            const auto it = videos_.find(id);
            // A frame of no stream, or a second one of the same number, is left out.
            if (it != videos_.end())
                it->second->frames.try_emplace(number, reinterpret_cast<const char*>(r.Here()),
                                               qsizetype(r.Remaining()));
            return;
        }
        default:
            break;
        }
        // The tags below define characters, so only the main timeline reads them.
        if (inSprite)
            return; // a sprite holds control tags only
        switch (code) {
        case 2:
        case 22:
        case 32:
        case 83: {
            const std::uint16_t id = r.U16();
            // Shape tag versions: 2 is 1, 22 is 2, 32 is 3, 83 is 4.
            const int v = code == 2 ? 1 : code == 22 ? 2 : code == 32 ? 3 : 4;
            Define(id, Character::ShapeKind, &Character::shape, ReadShape(r, v));
            return;
        }
        case 46:
        case 84: {
            const std::uint16_t id = r.U16();
            Define(id, Character::MorphKind, &Character::morph,
                   ReadMorphShape(r, code == 46 ? 1 : 2));
            return;
        }
        case 60: { // DefineVideoStream
            const std::uint16_t id = r.U16();
            auto video = std::make_shared<VideoStream>();
            video->frameCount = r.U16();
            video->width = r.U16();
            video->height = r.U16();
            const std::uint8_t flags = r.U8();
            // Bits 1 to 3 of the flags hold the deblocking setting and bit 0 holds smoothing.
            video->deblocking = (flags >> 1) & 0x07;
            video->smoothing = flags & 0x01;
            video->codec = r.U8();
            // Only a stream whose ID is new is filled by later VideoFrame tags, because a repeated
            // ID's definition is dropped. The character shares this object, so frames added later
            // reach it.
            if (movie_.characters.count(id) == 0)
                videos_[id] = video;
            Character c;
            c.kind = Character::VideoKind;
            c.video = video;
            Define(id, std::move(c));
            return;
        }
        case 8: // JPEGTables
            // Kept in the context that ReadBitmap receives. A later JPEGTables tag replaces it.
            ctx_.jpegTables =
                QByteArray(reinterpret_cast<const char*>(r.Here()), qsizetype(r.Remaining()));
            return;
        case 6:
        case 20:
        case 21:
        case 35:
        case 36: {
            const std::uint16_t id = r.U16();
            Define(id, Character::BitmapKind, &Character::bitmap, ReadBitmap(r, code, ctx_));
            return;
        }
        case 10:
        case 48:
        case 75: {
            const std::uint16_t id = r.U16();
            Define(id, Character::FontKind, &Character::font,
                   code == 10 ? ReadDefineFont(r) : ReadDefineFont2(r, ctx_, code == 75));
            return;
        }
        case 13:
        case 62: { // DefineFontInfo: names and codes of a DefineFont's glyphs
            const std::uint16_t id = r.U16();
            const auto it = movie_.characters.find(id);
            if (it == movie_.characters.end() || it->second.kind != Character::FontKind)
                return;
            // The stored font is shared and constant, so a copy is changed and swapped in;
            // anything already holding the old font keeps it.
            auto font = std::make_shared<Font>(*it->second.font);
            ReadDefineFontInfo(r, ctx_, *font, code == 62);
            it->second.font = font;
            return;
        }
        case 11:
        case 33: {
            const std::uint16_t id = r.U16();
            Define(id, Character::TextKind, &Character::text, ReadDefineText(r, code == 33));
            return;
        }
        case 37: {
            const std::uint16_t id = r.U16();
            Define(id, Character::EditTextKind, &Character::editText, ReadDefineEditText(r, ctx_));
            return;
        }
        case 39: {
            const std::uint16_t id = r.U16();
            // The sprite's frames are counted from its own ShowFrame tags.
            r.U16(); // frame count: the ShowFrame tags count
            Sprite sprite;
            // Reads the sprite's nested tags from this tag's body alone. A limit error inside it
            // ends the whole read.
            ReadTags(r, sprite.timeline, true);
            Define(id, Character::SpriteKind, &Character::sprite, std::move(sprite));
            return;
        }
        case 7:
        case 34: {
            const std::uint16_t id = r.U16();
            Define(id, Character::ButtonKind, &Character::button, ReadButton(r, code == 34));
            return;
        }
        case 78: { // DefineScalingGrid
            const std::uint16_t id = r.U16();
            const SwfRect grid = ReadRect(r);
            const auto it = movie_.characters.find(id);
            // A grid for an undefined ID is dropped, and a later grid for the same ID replaces an
            // earlier one.
            if (it != movie_.characters.end())
                it->second.scalingGrid = grid;
            return;
        }
        case 56: { // ExportAssets
            const std::uint16_t count = r.U16();
            for (int i = 0; i < count; ++i) {
                const std::uint16_t id = r.U16();
                // emplace keeps the first ID given for a name.
                movie_.exports.emplace(ctx_.Text(r.String()), id);
            }
            return;
        }
        case 57:
        case 71: { // ImportAssets
            const QString url = ctx_.Text(r.String());
            // ImportAssets2 has two more bytes after the address, which are read and ignored.
            if (code == 71) {
                r.U8();
                r.U8();
            }
            const std::uint16_t count = r.U16();
            for (int i = 0; i < count; ++i) {
                const std::uint16_t id = r.U16();
                Character c;
                c.kind = Character::ImportKind;
                c.importUrl = url;
                c.importName = ctx_.Text(r.String());
                // Since the first definition of an ID stands, an import over an ID that is already
                // defined is dropped.
                Define(id, std::move(c));
            }
            return;
        }
        default:
            return; // actions, sounds, video and the rest are passed over
        }
    }

    // The FSCommands of an action list that runs from start to end: ActionGetURL with a
    // "FSCommand:" address. A list that branches, defines a function or waits for a frame
    // sends none here, since which of its calls run depends on running it.
    void ReadFSCommands(SwfBitReader& r, std::vector<FSCommandCall>& calls) {
        // Compared case-insensitively: "fscommand:fullscreen" with target "true" gives the command
        // "fullscreen" and the arguments "true".
        static const QByteArray prefix = QByteArrayLiteral("FSCommand:");
        // Calls are collected here and added to `calls` only once the list has been read through.
        // A list that returns early, or throws part way, adds none of them.
        std::vector<FSCommandCall> found;
        while (!r.AtEnd()) {
            const std::uint8_t action = r.U8();
            if (action == 0)
                break;
            // Action codes below 0x80 have no length or payload.
            if (action < 0x80)
                continue;
            // Each longer action has a 16-bit payload length. The payload is read from its own
            // reader, so the next action starts after it.
            SwfBitReader payload = r.Sub(r.U16());
            switch (action) {
            case 0x83: { // GetURL
                const QByteArray url = payload.String();
                const QByteArray target = payload.String();
                if (url.left(prefix.size()).compare(prefix, Qt::CaseInsensitive) == 0)
                    found.push_back({ctx_.Text(url.mid(prefix.size())), ctx_.Text(target)});
                break;
            }
            case 0x8A: // WaitForFrame
            case 0x8D: // WaitForFrame2
            case 0x8E: // DefineFunction2
            case 0x8F: // Try
            case 0x94: // With
            case 0x99: // Jump
            case 0x9B: // DefineFunction
            case 0x9D: // If
                // Returning drops what was found: which calls would run depends on running the
                // list.
                return;
            default:
                break;
            }
        }
        calls.insert(calls.end(), found.begin(), found.end());
    }

    Button ReadButton(SwfBitReader& r, bool button2) {
        Button b;
        if (button2) {
            // Both fields are read and ignored; the button's actions after the records are not
            // read.
            r.U8();  // track as menu
            r.U16(); // offset of the actions
        }
        for (;;) {
            // A zero flag byte ends the records. Bit 0 is the up state, 0x10 means filters follow
            // and 0x20 means a blend mode follows.
            const std::uint8_t flags = r.U8();
            if (flags == 0)
                break;
            ButtonRecord rec;
            rec.up = flags & 0x01;
            rec.character = r.U16();
            rec.depth = r.U16();
            rec.matrix = ReadMatrix(r);
            // Only DefineButton2 records carry a colour transform; otherwise the record keeps the
            // identity.
            if (button2) {
                rec.cxform = ReadCxform(r, true);
                if (flags & 0x10)
                    rec.filters = ReadFilterList(r);
                if (flags & 0x20)
                    rec.blend = ReadBlendMode(r);
            }
            b.records.push_back(rec);
        }
        return b;
    }

    const ReadLimits& limits_;
    SwfMovie& movie_;
    // Streams defined so far, which their VideoFrame tags fill in.
    std::map<std::uint16_t, std::shared_ptr<VideoStream>> videos_;
};

} // namespace
} // namespace detail

// Any read error or out-of-memory condition becomes `error`, with no movie. A file that is cut
// short still gives the frames read before its end.
ReadResult ReadSwf(QByteArrayView file, const ReadLimits& limits) {
    ReadResult result;
    try {
        const auto* p = reinterpret_cast<const std::uint8_t*>(file.data());
        const auto size = std::size_t(file.size());
        if (size < 8)
            throw SwfReadError(QStringLiteral("not a SWF file: %1 bytes").arg(size));
        const bool cws = p[0] == 'C' && p[1] == 'W' && p[2] == 'S';
        if (!cws && !(p[0] == 'F' && p[1] == 'W' && p[2] == 'S'))
            throw SwfReadError(QStringLiteral("not a SWF file: no FWS or CWS signature"));
        // The length is a little-endian 32-bit count that includes the 8 header bytes.
        const std::uint32_t length = std::uint32_t{p[4]} | (std::uint32_t{p[5]} << 8) |
                                     (std::uint32_t{p[6]} << 16) | (std::uint32_t{p[7]} << 24);
        // A length of at least 8 keeps `length - 8` from wrapping.
        if (length < 8 || length > limits.maxFileBytes)
            throw SwfReadError(QStringLiteral("the header gives a length of %1 bytes").arg(length));
        // A file cut short, or compressed data that ends early, gives what is there.
        QByteArray inflated;
        const std::uint8_t* body = p + 8;
        // The declared length bounds an uncompressed body. With a length of 1000 and a file of 600
        // bytes, the body is 592 bytes.
        std::size_t bodySize = std::min<std::size_t>(length, size) - 8;
        if (cws) {
            // Everything after the header is offered to zlib, and at most the declared body size
            // is produced.
            inflated = detail::InflateAtMost(p + 8, size - 8, length - 8);
            body = reinterpret_cast<const std::uint8_t*>(inflated.constData());
            bodySize = std::size_t(inflated.size());
        }
        auto movie = std::make_shared<SwfMovie>();
        movie->compressed = cws;
        // Versions above 8 are read as 8.
        movie->version = std::min<int>(p[3], 8);
        SwfBitReader r(body, bodySize, 8);
        movie->frameSize = detail::ReadRect(r);
        // An 8.8 fixed-point rate: 3072 / 256 gives 12 frames per second.
        movie->frameRate = r.U16() / 256.0;
        // Only recorded; the timeline's frames come from its ShowFrame tags.
        movie->frameCount = r.U16();
        detail::MovieReader reader(limits, *movie);
        reader.ctx_.version = movie->version;
        reader.ReadTags(r, movie->timeline, false);
        result.movie = std::move(movie);
    } catch (const SwfReadError& e) {
        result.error = e.text;
    } catch (const std::bad_alloc&) {
        result.error = QStringLiteral("out of memory");
    }
    return result;
}

namespace {

// Loads a movie and the movies its imports name, one load per path, so files shared by several
// imports are read once.
struct ImportLoader {
    const ReadLimits& limits;
    std::map<QString, ReadResult> loaded; // by canonical path, each once

    ReadResult Load(const QString& path, int chain) {
        // The absolute path is the cache key, so two spellings of one file share an entry.
        const QString key = QFileInfo(path).absoluteFilePath();
        if (const auto it = loaded.find(key); it != loaded.end())
            return it->second;
        ReadResult result;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            result.error = QStringLiteral("cannot open %1").arg(path);
        } else if (file.size() > qint64(limits.maxFileBytes)) {
            result.error =
                QStringLiteral("%1 is larger than %2 bytes").arg(path).arg(limits.maxFileBytes);
        } else {
            result = ReadSwf(file.readAll(), limits);
        }
        // Recorded before the imports are resolved, so that a movie importing itself or a
        // cycle of movies ends here.
        loaded[key] = result;
        // Imports in the loaded file are resolved against its own folder.
        if (result.movie)
            result = ResolveImports(result, QFileInfo(key).absolutePath(), chain);
        // Replaces the unresolved entry, so later lookups get the resolved movie.
        loaded[key] = result;
        return result;
    }

    ReadResult ResolveImports(ReadResult result, const QString& folder, int chain) {
        bool any = false;
        // A movie without imports is returned as it is, with no copy.
        for (const auto& [id, c] : result.movie->characters)
            any = any || c.kind == Character::ImportKind;
        if (!any)
            return result;
        // The loaded movie is shared and constant, so the resolved characters go into a copy.
        auto movie = std::make_shared<SwfMovie>(*result.movie);
        for (auto& [id, c] : movie->characters) {
            if (c.kind != Character::ImportKind)
                continue;
            // By file name only, in the importing movie's folder: an address elsewhere is not
            // followed.
            QString name = c.importUrl;
            // "..\lib\shared.swf" becomes "shared.swf", looked up next to the importing file.
            name.replace(QLatin1Char('\\'), QLatin1Char('/'));
            name = name.section(QLatin1Char('/'), -1);
            // With a chain limit of 2, the file, its imports and their imports are read, but
            // imports at the third level stay unresolved.
            if (name.isEmpty() || name == QLatin1String("..") || name == QLatin1String(".") ||
                chain >= limits.maxImportChain)
                continue;
            const ReadResult source = Load(folder + QLatin1Char('/') + name, chain + 1);
            if (!source.movie)
                continue;
            const auto exported = source.movie->exports.find(c.importName);
            if (exported == source.movie->exports.end())
                continue;
            // A target that is itself an import is left unresolved. This is the case within a
            // cycle, where the cached entry has not been resolved yet.
            const Character* target = source.movie->Find(exported->second);
            if (!target || target->kind == Character::ImportKind)
                continue;
            Character resolved = *target;
            resolved.importUrl = c.importUrl;
            resolved.importName = c.importName;
            // The character's own ID references now look up the source movie, which it keeps
            // alive.
            resolved.source = source.movie;
            c = resolved;
        }
        result.movie = movie;
        return result;
    }
};

} // namespace

// Each call builds a fresh loader, so nothing is cached from one load to the next.
ReadResult LoadSwfFile(const QString& path, const ReadLimits& limits) {
    ImportLoader loader{limits, {}};
    return loader.Load(path, 0);
}

} // namespace player
