#include "platform/webplayer/MovieBridge.h"

#include "platform/actionscript/aclib.h"
#include "platform/fonts/FontList.h"
#include "platform/player/SwfTagReader.h"

#include <algorithm>
#include <map>
#include <optional>

namespace webplayer {

namespace {

// The largest uncompressed movie read, as our own player's reader.
constexpr std::uint32_t kMaxBytes = 256u << 20;

constexpr int kEnd = 0;
constexpr int kShowFrame = 1;
constexpr int kDoAction = 12;
constexpr int kPlaceObject2 = 26;
constexpr int kDefineButton2 = 34;
constexpr int kDefineEditText = 37;
constexpr int kDefineSprite = 39;
constexpr int kDoInitAction = 59;
constexpr int kPlaceObject3 = 70;
constexpr int kFileAttributes = 69;
constexpr int kDoAbc = 72;
constexpr int kDoAbc2 = 82;

std::uint32_t le32(const char* p) {
    const auto* u = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint32_t{u[0]} | std::uint32_t{u[1]} << 8 | std::uint32_t{u[2]} << 16 |
           std::uint32_t{u[3]} << 24;
}

std::uint16_t le16(const char* p) {
    const auto* u = reinterpret_cast<const std::uint8_t*>(p);
    return std::uint16_t(u[0] | u[1] << 8);
}

struct Tag {
    int code = 0;
    qsizetype start = 0; // of its header
    qsizetype body = 0;
    qsizetype length = 0;
};

// The file after its 8-byte header, inflated, and where its first tag starts.
struct Body {
    int version = 0;
    std::uint16_t frameCount = 0;
    QByteArray bytes;
    qsizetype firstTag = 0;
    std::vector<Tag> tags; // whole tags up to End or the end of the data
};

// The whole tags of `bytes` from `at` up to End or `end`.
std::vector<Tag> readTags(const QByteArray& bytes, qsizetype at, qsizetype end) {
    std::vector<Tag> tags;
    while (end - at >= 2) {
        Tag tag;
        tag.start = at;
        const std::uint16_t header = le16(bytes.constData() + at);
        tag.code = header >> 6;
        tag.length = header & 0x3F;
        at += 2;
        if (tag.length == 0x3F) {
            if (end - at < 4)
                break;
            tag.length = le32(bytes.constData() + at);
            at += 4;
        }
        if (tag.length > end - at)
            break;
        tag.body = at;
        at += tag.length;
        if (tag.code == kEnd)
            break;
        tags.push_back(tag);
    }
    return tags;
}

std::optional<Body> readBody(QByteArrayView file) {
    if (file.size() < 8)
        return {};
    const char* p = file.data();
    const bool cws = p[0] == 'C' && p[1] == 'W' && p[2] == 'S';
    if (!cws && !(p[0] == 'F' && p[1] == 'W' && p[2] == 'S'))
        return {};
    const std::uint32_t length = le32(p + 4);
    if (length < 8 || length > kMaxBytes)
        return {};
    Body b;
    b.version = std::uint8_t(p[3]);
    if (cws)
        b.bytes = player::detail::InflateAtMost(reinterpret_cast<const std::uint8_t*>(p + 8),
                                                std::size_t(file.size() - 8), length - 8);
    else
        b.bytes = QByteArray(p + 8, std::min<qsizetype>(length, file.size()) - 8);
    if (b.bytes.isEmpty())
        return {};
    // The stage RECT: 5 bits of field width, then four fields; the frame rate and count follow.
    const int bits = std::uint8_t(b.bytes[0]) >> 3;
    const qsizetype rect = (5 + 4 * bits + 7) / 8;
    b.firstTag = rect + 4;
    if (b.firstTag > b.bytes.size())
        return {};
    b.frameCount = le16(b.bytes.constData() + rect + 2);
    b.tags = readTags(b.bytes, b.firstTag, b.bytes.size());
    return b;
}

// Tags that define or place what is drawn, or say something about the file, and do nothing over
// time. Anything else (actions, sprites, buttons, text fields, sounds, video, unknown tags) may.
bool drawsOnly(const Body& b, const Tag& tag) {
    switch (tag.code) {
    case kPlaceObject2:
    case kPlaceObject3:
        // Clip actions follow when the first flag byte's top bit is set.
        return tag.length > 0 && (std::uint8_t(b.bytes[tag.body]) & 0x80) == 0;
    case 2: case 22: case 32: case 83:          // DefineShape 1 to 4
    case 6: case 21: case 35: case 90:          // DefineBits, JPEG2, 3, 4
    case 8:                                     // JPEGTables
    case 20: case 36:                           // DefineBitsLossless 1 and 2
    case 4: case 5: case 28:                    // PlaceObject, RemoveObject 1 and 2
    case 9:                                     // SetBackgroundColor
    case 10: case 48: case 75: case 91:         // DefineFont 1 to 4
    case 13: case 62: case 73: case 88:         // font info, alignment zones, name
    case 11: case 33:                           // DefineText 1 and 2
    case 74:                                    // CSMTextSettings (how a text is smoothed)
    case 43: case 86:                           // frame labels
    case 46: case 84:                           // DefineMorphShape 1 and 2 (a fixed ratio)
    case 78:                                    // DefineScalingGrid
    case 24: case 41: case 58: case 64: case 65: case 77: // file notes
    case 56:                                    // ExportAssets
    case kFileAttributes:
        return true;
    default:
        return false;
    }
}

// Actions that start no sound and load nothing: all of versions 3 to 8 but the calls of functions
// and methods, the making of objects (a script attaches or loads a sound through them) and the
// loads of an address (GetURL2; GetURL is read apart).
bool silentAction(std::uint8_t code) {
    switch (code) {
    case 0x3D: // CallFunction
    case 0x40: // NewObject
    case 0x52: // CallMethod
    case 0x53: // NewMethod
    case 0x9A: // GetURL2
        return false;
    default:
        return (code >= 0x04 && code <= 0x15) || code == 0x17 || code == 0x18 || code == 0x1C ||
               code == 0x1D || (code >= 0x20 && code <= 0x2C) || (code >= 0x30 && code <= 0x37) ||
               (code >= 0x3A && code <= 0x55) || (code >= 0x60 && code <= 0x69) || code == 0x81 ||
               code == 0x87 || code == 0x88 || (code >= 0x8A && code <= 0x8F) || code == 0x94 ||
               code == 0x96 || code == 0x99 || code == 0x9B || (code >= 0x9D && code <= 0x9F);
    }
}

// Whether the action records from `at` to `end` may start a sound. Function bodies, and the
// targets of jumps, lie among the same records: every action that may run is looked at, up to
// the end of the list (past an End, which a compiler may put in a body too). A record cut short
// may.
bool actionsMaySound(const QByteArray& bytes, qsizetype at, qsizetype end) {
    constexpr std::uint8_t kEnd = 0x00;
    constexpr std::uint8_t kGetUrl = 0x83;
    while (at < end) {
        const auto code = std::uint8_t(bytes[at++]);
        if (code == kEnd)
            continue;
        qsizetype length = 0;
        if (code >= 0x80) {
            if (end - at < 2)
                return true;
            length = le16(bytes.constData() + at);
            at += 2;
            if (length > end - at)
                return true;
        }
        // An FSCommand goes to the page; any other address is loaded.
        if (code == kGetUrl ? !QByteArrayView(bytes.constData() + at, length)
                                   .startsWith(QByteArrayView("FSCommand:"))
                            : !silentAction(code))
            return true;
        at += length;
    }
    return false;
}

// Whether the actions of a DefineButton2 may start a sound: the button's id, a flag byte, the
// offset from that offset's field to the first action list (0: none), then each list after its
// size (0 for the last, which runs to the tag's end) and its conditions.
bool buttonActionsMaySound(const Body& b, const Tag& tag) {
    const qsizetype end = tag.body + tag.length;
    if (tag.length < 5)
        return true;
    const qsizetype offset = le16(b.bytes.constData() + tag.body + 3);
    if (offset == 0)
        return false;
    for (qsizetype at = tag.body + 3 + offset;;) {
        if (end - at < 4)
            return true;
        const qsizetype size = le16(b.bytes.constData() + at);
        const qsizetype next = size == 0 ? end : at + size;
        if (size != 0 && (size < 4 || next > end))
            return true;
        if (actionsMaySound(b.bytes, at + 4, next))
            return true;
        if (size == 0)
            return false;
        at = next;
    }
}

// Whether a DefineEditText is of HTML, whose pictures may be movies: its id, its RECT, then
// two bytes of flags.
bool htmlField(const Body& b, const Tag& tag) {
    if (tag.length < 3)
        return true;
    const int bits = std::uint8_t(b.bytes[tag.body + 2]) >> 3;
    const qsizetype flags = 2 + (5 + 4 * bits + 7) / 8;
    return tag.length < flags + 2 || (std::uint8_t(b.bytes[tag.body + flags + 1]) & 0x02) != 0;
}

// The fonts of the movie by id, read from DefineFont 1 to 3 and DefineFontInfo 1 and 2 with our
// own player's readers: their names, and whether they have glyphs (a font without is a device
// font's name only). A font that does not read is left out.
struct MovieFont {
    QString name;
    bool glyphs = false;
};

std::map<std::uint16_t, MovieFont> movieFonts(const Body& b) {
    player::detail::TagContext ctx;
    ctx.version = b.version;
    std::map<std::uint16_t, MovieFont> fonts;
    for (const Tag& tag : b.tags) {
        if (tag.code != 10 && tag.code != 48 && tag.code != 75 && tag.code != 13 &&
            tag.code != 62)
            continue;
        player::SwfBitReader r(reinterpret_cast<const std::uint8_t*>(b.bytes.constData()) +
                                   tag.body,
                               std::size_t(tag.length));
        try {
            const std::uint16_t id = r.U16();
            player::Font font;
            if (tag.code == 10) {
                fonts[id].glyphs = r.Remaining() >= 2 && r.U16() > 0;
            } else if (tag.code == 48 || tag.code == 75) {
                player::detail::ReadDefineFont2Head(r, ctx, font);
                fonts[id] = {font.name, r.U16() > 0};
            } else if (const auto known = fonts.find(id); known != fonts.end()) {
                player::detail::ReadDefineFontInfo(r, ctx, font, tag.code == 62);
                known->second.name = font.name;
            }
        } catch (const player::SwfReadError&) {
            // Left out.
        }
    }
    return fonts;
}

// Gathers into `facts` the device fonts the texts of `tags` may be laid out in (deviceFonts,
// anyDeviceFont). A field names its font; one without a font's id, or with one the movie does
// not hold, is laid out in the player's default format. Nothing else lays out text but what may
// make a field or load a movie.
void gatherDeviceFonts(const Body& b, const std::map<std::uint16_t, MovieFont>& fonts,
                       const std::vector<Tag>& tags, MovieFacts& facts, bool inSprite = false) {
    player::detail::TagContext ctx;
    ctx.version = b.version;
    // Actions that start no sound make no field and load nothing; they may set a field's
    // markup only by its name.
    const auto mayMakeText = [&](qsizetype at, qsizetype end) {
        return actionsMaySound(b.bytes, at, end) ||
               b.bytes.mid(at, end - at).toLower().contains("html");
    };
    for (const Tag& tag : tags) {
        if (facts.anyDeviceFont)
            return;
        switch (tag.code) {
        case kShowFrame:
        case 14: case 15: case 18: case 19: case 45: case 89: // sounds
        case 60: case 61:                                     // video
            break;
        case kDoAction:
            facts.anyDeviceFont = mayMakeText(tag.body, tag.body + tag.length);
            break;
        case kDoInitAction: // the sprite's id, then its actions
            facts.anyDeviceFont =
                tag.length < 2 || mayMakeText(tag.body + 2, tag.body + tag.length);
            break;
        case kDefineEditText: {
            player::SwfBitReader r(reinterpret_cast<const std::uint8_t*>(b.bytes.constData()) +
                                       tag.body,
                                   std::size_t(tag.length));
            try {
                r.U16(); // its id
                const player::EditText field = player::detail::ReadDefineEditText(r, ctx);
                const auto font = fonts.find(field.fontId);
                const bool outlines =
                    field.useOutlines && font != fonts.end() && font->second.glyphs;
                facts.anyDeviceFont = field.html || !field.fontClass.isEmpty();
                // A font the movie does not hold is none: the field is laid out in the
                // player's default format.
                const QString name =
                    font == fonts.end() ? fonts::DefaultFormatFont() : font->second.name;
                if (!outlines && !facts.deviceFonts.contains(name))
                    facts.deviceFonts << name;
            } catch (const player::SwfReadError&) {
                facts.anyDeviceFont = true;
            }
            break;
        }
        case kDefineSprite:
            // The sprite's id and frame count, then its own tags.
            if (inSprite || tag.length < 4)
                facts.anyDeviceFont = true;
            else
                gatherDeviceFonts(b, fonts, readTags(b.bytes, tag.body + 4, tag.body + tag.length),
                                  facts, true);
            break;
        default:
            facts.anyDeviceFont = !drawsOnly(b, tag);
        }
    }
}

// Tags that play no sound and load nothing that may: what draws only, frames, video, text fields
// without HTML, and actions, buttons and sprites of such. A sprite within a sprite (no movie has
// one) may.
bool playsNoSound(const Body& b, const std::vector<Tag>& tags, bool inSprite = false) {
    return std::all_of(tags.begin(), tags.end(), [&](const Tag& tag) {
        switch (tag.code) {
        case kShowFrame:
        case 60: case 61: // video
            return true;
        case kDoAction:
            return !actionsMaySound(b.bytes, tag.body, tag.body + tag.length);
        case kDoInitAction: // the sprite's id, then its actions
            return tag.length >= 2 &&
                   !actionsMaySound(b.bytes, tag.body + 2, tag.body + tag.length);
        case kDefineButton2:
            return !buttonActionsMaySound(b, tag);
        case kDefineEditText:
            return !htmlField(b, tag);
        case kDefineSprite:
            return !inSprite && tag.length >= 4 &&
                   playsNoSound(b, readTags(b.bytes, tag.body + 4, tag.body + tag.length), true);
        default:
            return drawsOnly(b, tag);
        }
    });
}

// The bridge's actions on the timeline `root` names, compiled for version 8.
QByteArray compiledBridge(const QByteArray& root) {
    const QByteArray bridge = QByteArrayLiteral("flash.external.ExternalInterface.addCallback(\"");
    const QByteArray source =
        bridge + kFrameCallback + "\", null, function () { return " + root +
        "._currentframe - 1; });\n" + bridge + kSeekCallback +
        "\", null, function (frame, stop) {\n"
        "    if (stop) " + root + ".gotoAndStop(frame + 1); else " + root +
        ".gotoAndPlay(frame + 1);\n"
        "});\n" +
        bridge + kPlayCallback + "\", null, function () { " + root + ".play(); });\n";
    const aclib::CompileResult compiled = aclib::compileSWFActionCode(source, 8);
    Q_ASSERT(compiled.ok);
    return compiled.actions + '\0';
}

// What goes first into the movie's first frame. From version 8 the movie offers the bridge
// itself; an older one offers its scripts no ExternalInterface, so it loads the bridge movie
// into a level of its own, from where the bridge reaches the movie as _level0.
const QByteArray& bridgeActions(int version) {
    static const QByteArray own = compiledBridge("_root");
    if (version >= 8)
        return own;
    static QByteArray loaders[8];
    QByteArray& loader = loaders[std::clamp(version, 0, 7)];
    if (loader.isEmpty()) {
        const aclib::CompileResult compiled = aclib::compileSWFActionCode(
            QByteArrayLiteral("loadMovieNum(\"") + kBridgeMoviePath + "\", " +
                QByteArray::number(kBridgeLevel) + ");\n",
            std::max(version, 4));
        Q_ASSERT(compiled.ok);
        loader = compiled.actions + '\0';
    }
    return loader;
}

void appendTagHeader(QByteArray& out, int code, qsizetype length) {
    const auto u16 = [&](int v) {
        out.append(char(v & 0xFF));
        out.append(char((v >> 8) & 0xFF));
    };
    if (length < 0x3F) {
        u16(code << 6 | int(length));
        return;
    }
    u16(code << 6 | 0x3F);
    u16(int(length & 0xFFFF));
    u16(int((length >> 16) & 0xFFFF));
}

} // namespace

MovieFacts ReadMovieFacts(QByteArrayView file) {
    MovieFacts facts;
    const std::optional<Body> b = readBody(file);
    if (!b)
        return facts;
    facts.readable = true;
    facts.version = b->version;
    facts.frameCount = b->frameCount;
    int shown = 0;
    facts.still = b->frameCount <= 1 && std::all_of(b->tags.begin(), b->tags.end(), [&](const Tag& t) {
        shown += t.code == kShowFrame;
        return (t.code == kShowFrame && shown <= 1) || drawsOnly(*b, t);
    });
    gatherDeviceFonts(*b, movieFonts(*b), b->tags, facts);
    facts.sound = !playsNoSound(*b, b->tags);
    return facts;
}

QByteArray WithFrameBridge(QByteArrayView file) {
    const std::optional<Body> b = readBody(file);
    if (!b || b->version < kLeastBridgedVersion)
        return {};
    qsizetype at = b->firstTag;
    for (const Tag& tag : b->tags) {
        if (tag.code == kDoAbc || tag.code == kDoAbc2)
            return {};
        // The ActionScript 3 flag of FileAttributes.
        if (tag.code == kFileAttributes && tag.length > 0 && (b->bytes[tag.body] & 0x08))
            return {};
    }
    if (!b->tags.empty() && b->tags.front().code == kFileAttributes)
        at = b->tags.front().body + b->tags.front().length;
    QByteArray tag;
    const QByteArray& actions = bridgeActions(b->version);
    appendTagHeader(tag, kDoAction, actions.size());
    tag += actions;
    QByteArray out = QByteArrayLiteral("FWS");
    out.append(char(b->version));
    const std::uint32_t length = std::uint32_t(8 + b->bytes.size() + tag.size());
    for (int i = 0; i < 4; ++i)
        out.append(char((length >> (8 * i)) & 0xFF));
    out.append(b->bytes.constData(), at);
    out += tag;
    out.append(b->bytes.constData() + at, b->bytes.size() - at);
    return out;
}

QByteArray BridgeMovie() {
    static const QByteArray movie = [] {
        QByteArray tags;
        const QByteArray actions = compiledBridge("_level0");
        appendTagHeader(tags, kDoAction, actions.size());
        tags += actions;
        appendTagHeader(tags, kShowFrame, 0);
        appendTagHeader(tags, kEnd, 0);
        // A 1 x 1 pixel stage (a RECT of 6-bit fields: 0, 20, 0, 20 twips), 12 frames a
        // second, one frame.
        QByteArray body("\x30\x0A\x00\xA0\x00\x0C\x01\x00", 8);
        body += tags;
        QByteArray out = QByteArrayLiteral("FWS");
        out.append(char(8));
        const std::uint32_t length = std::uint32_t(8 + body.size());
        for (int i = 0; i < 4; ++i)
            out.append(char((length >> (8 * i)) & 0xFF));
        return out + body;
    }();
    return movie;
}

} // namespace webplayer
