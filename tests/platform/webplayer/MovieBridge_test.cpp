// The frame bridge the web player serves a movie with, and what it reads of a movie first: movies
// written field by field, as other programs leave them.
#include "platform/player/SwfReader.h"
#include "platform/webplayer/MovieBridge.h"
#include "tests/platform/player/SwfBytes.h"
#include "tests/support/MovieTags.h"
#include "tests/support/TempDir.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using namespace swfbytes;

// A shape defined and placed, used as plain drawing in many cases.
const QByteArray kSquare = RectShape(1, 0, 0, 400, 400, 0xFFFF0000u) + Place(1, 1);

QByteArray fileAttributes(std::uint8_t flags) {
    // The flags go in the tag's first byte, followed by three zero bytes. The cases pass 0x01 and
    // also 0x08, which is the one the bridge test names as the ActionScript 3 flag.
    return Tag(69, QByteArray(1, char(flags)) + QByteArray(3, '\0'));
}

QByteArray doAction() {
    return Tag(12, QByteArray("\x07\x00", 2)); // stop, end
}

// Top-level tag codes in file order, End left out; empty when the file does not read whole.
QList<int> codesOf(const QByteArray& file) {
    // movietags::Read takes a path, so the bytes go through a temporary file that is removed when
    // `dir` goes out of scope, after the read.
    TempDir dir;
    QFile out(dir.file(QStringLiteral("bridged.swf")));
    if (!out.open(QIODevice::WriteOnly))
        return {};
    out.write(file);
    out.close();
    const movietags::Movie movie = movietags::Read(out.fileName());
    QList<int> codes;
    // An unreadable file gives an empty list, the same result the bridge test uses for "no
    // bridge". The bridge test only calls this after checking that the output is non-empty.
    if (movie.ok)
        for (const movietags::Tag& tag : movie.tags)
            codes << tag.code;
    return codes;
}

// Still means drawing only and at most one frame. A second frame, a frame script, a sprite, clip
// actions, a started sound or an unrecognised tag each make the movie not still. A movie with no
// ShowFrame at all still counts as still, and every case must be readable.
TEST(MovieBridge, StillMoviesDrawOnlyAndHoldOneFrame) {
    const struct {
        const char* name;
        QByteArray file;
        bool still;
    } cases[] = {
        {"shapes placed in one frame", Movie(Background(0xFFFFFF) + kSquare + ShowFrame()), true},
        {"compressed", Movie(kSquare + ShowFrame(), 8, 200, 150, true), true},
        {"file attributes first", Movie(fileAttributes(0) + kSquare + ShowFrame(), 9), true},
        {"no frame shown", Movie(kSquare), true},
        {"two frames", Movie(kSquare + ShowFrame() + ShowFrame()), false},
        {"a frame script", Movie(kSquare + doAction() + ShowFrame()), false},
        {"a sprite", Movie(SpriteTag(2, ShowFrame()) + Place(2, 2) + ShowFrame()), false},
        {"clip actions", Movie(Tag(26, QByteArray("\x82\x01\x00\x01\x00", 5)) + ShowFrame()),
         false},
        {"a sound started", Movie(Tag(15, QByteArray("\x01\x00\x00", 3)) + ShowFrame()), false},
        {"an unknown tag", Movie(Tag(250, "x") + ShowFrame()), false},
    };
    for (const auto& c : cases) {
        const webplayer::MovieFacts facts = webplayer::ReadMovieFacts(c.file);
        EXPECT_TRUE(facts.readable) << c.name;
        EXPECT_EQ(facts.still, c.still) << c.name;
    }
    // frameCount comes from the ShowFrame tags (two here), and version is the one the movie was
    // written with.
    const webplayer::MovieFacts two =
        webplayer::ReadMovieFacts(Movie(ShowFrame() + ShowFrame(), 6));
    EXPECT_EQ(two.frameCount, 2);
    EXPECT_EQ(two.version, 6);
}

// An action record: its code, then (from 0x80) the length of its data and the data.
QByteArray action(int code, const QByteArray& data = {}) {
    QByteArray record(1, char(code));
    // Codes below 0x80 are one byte. Others take a little-endian 16-bit length, so action(0x96,
    // three bytes) is 0x96, 3, 0 and then the three bytes.
    if (code >= 0x80)
        record += char(data.size() & 0xFF) + QByteArray(1, char(data.size() >> 8)) + data;
    return record;
}

QByteArray doActions(const QByteArray& records) {
    // Appends the zero record that ends the action list, then wraps it in tag 12.
    return Tag(12, records + '\0');
}

// A movie is played with the faces its texts need: the fonts its fields name, in it and in its
// sprites, by the names as the file gives them; any font for a field of HTML or for what may make
// a field or load a movie.
TEST(MovieBridge, DeviceFontsAreTheFieldsFontsOrAnyWhenSomethingMayMakeText) {
    // A text field of id `id` in font `font`, placed with Place(id, id). `outlines` and `html` are
    // passed through to the field's flags.
    const auto field = [](int id, int font, bool outlines = false, bool html = false) {
        return TextFieldTag(id, font, 400, "Ab", 2000, 600, false, outlines, html) + Place(id, id);
    };
    // Device font 2. The field cases expect its name back as _ゴシック.
    const QByteArray gothic = DeviceFontTag(2, "_\xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF");
    // A static text tag, which the cases expect to ask for no device font.
    const QByteArray staticText = Tag(11, QByteArray(20, '\0'));
    const QByteArray stop = action(0x07);
    const QByteArray pushA = action(0x96, QByteArray("\x00" "a\x00", 3));
    // Two pushes and then action 0x52, the call used as "a script that calls a method".
    const QByteArray callMethod = pushA + pushA + action(0x52);
    // f.htmlText = "x"
    const QByteArray setHtml =
        action(0x96, QByteArray("\x00f\x00\x00htmlText\x00\x00x\x00", 16)) + action(0x4F);
    // A font of one glyph (an empty outline) and its code: a field can be drawn with it.
    const QByteArray outlineFont =
        Tag(48, QByteArray("\x04\x00\x00\x00\x01x\x01\x00\x04\x00\x06\x00\x10\x00\x41", 15));
    // DefineFont without glyphs named by DefineFontInfo ("_等幅" in UTF-8).
    const QByteArray fontWithInfo =
        Tag(10, QByteArray("\x05\x00", 2)) +
        Tag(13, QByteArray("\x05\x00\x07_\xE7\xAD\x89\xE5\xB9\x85\x00", 11));
    // A field without a font's id.
    Bits plain;
    // Written field by field: id 6, bounds, two flag bytes and two strings, the second being the
    // field's text "Ab".
    plain.U16(6);
    Rect(plain, 0, 2000, 0, 600);
    plain.U8(0x80);
    plain.U8(0);
    plain.String("");
    plain.String("Ab");
    // `fonts` is compared only when `any` is false, because asking for any font makes the list
    // moot. Fields 3 and 6 share font 2, so its name appears once. A Shift-JIS name in a version-5
    // file must come out as the same name as its UTF-8 form. A missing font or no font gives Times
    // New Roman, and a font with an empty name gives a null QString. A field drawn with its font's
    // glyphs needs no face, unless the font has no glyphs.
    const struct {
        const char* name;
        QByteArray file;
        QStringList fonts;
        bool any;
    } cases[] = {
        {"shapes", Movie(kSquare + ShowFrame() + ShowFrame()), {}, false},
        {"a static text and its font", Movie(DeviceFontTag(2, "x") + staticText + ShowFrame()), {},
         false},
        {"a sound and a sprite of shapes",
         Movie(Tag(15, QByteArray("\x01\x00\x00", 3)) + SpriteTag(2, kSquare + ShowFrame()) +
               Place(2, 2) + ShowFrame()),
         {}, false},
        {"a field", Movie(gothic + field(3, 2) + ShowFrame()), {QStringLiteral("_ゴシック")}, false},
        {"a field and its text settings",
         Movie(gothic + field(3, 2) + Tag(74, QByteArray("\x03\x00\x08", 3) + QByteArray(9, '\0')) +
               ShowFrame()),
         {QStringLiteral("_ゴシック")}, false},
        {"compressed", Movie(gothic + field(3, 2) + ShowFrame(), 8, 200, 150, true),
         {QStringLiteral("_ゴシック")}, false},
        {"fields in two fonts, each named once",
         Movie(gothic + DeviceFontTag(4, "_sans") + field(3, 2) + field(5, 4) + field(6, 2) +
               ShowFrame()),
         {QStringLiteral("_ゴシック"), QStringLiteral("_sans")}, false},
        {"a name in Shift-JIS before version 6",
         Movie(DeviceFontTag(2, "_\x83\x53\x83\x56\x83\x62\x83\x4E") + field(3, 2) + ShowFrame(),
               5),
         {QStringLiteral("_ゴシック")}, false},
        {"a font named by its font info", Movie(fontWithInfo + field(3, 5) + ShowFrame()),
         {QStringLiteral("_等幅")}, false},
        // Laid out in the player's default format.
        {"a field without a font", Movie(Tag(37, plain.bytes) + ShowFrame()),
         {QStringLiteral("Times New Roman")}, false},
        {"a font the movie does not hold", Movie(field(3, 9) + ShowFrame()),
         {QStringLiteral("Times New Roman")}, false},
        {"a font without a name", Movie(DeviceFontTag(2, "") + field(3, 2) + ShowFrame()),
         {QString()}, false},
        {"a field drawn with its font's outlines",
         Movie(outlineFont + field(3, 4, true) + ShowFrame()), {}, false},
        {"outlines asked of a font without glyphs",
         Movie(DeviceFontTag(2, "_sans") + field(3, 2, true) + ShowFrame()),
         {QStringLiteral("_sans")}, false},
        {"a field in a sprite",
         Movie(gothic + SpriteTag(7, field(3, 2) + ShowFrame()) + ShowFrame()),
         {QStringLiteral("_ゴシック")}, false},
        {"a script that stops", Movie(gothic + field(3, 2) + doActions(stop) + ShowFrame()),
         {QStringLiteral("_ゴシック")}, false},
        {"a field of HTML", Movie(gothic + field(3, 2, false, true) + ShowFrame()), {}, true},
        {"a script that calls a method", Movie(doActions(callMethod) + ShowFrame()), {}, true},
        {"a script that sets a field's markup", Movie(doActions(setHtml) + ShowFrame()), {}, true},
        {"a script in a sprite that calls",
         Movie(SpriteTag(2, doActions(callMethod) + ShowFrame()) + ShowFrame()), {}, true},
        {"a sprite in a sprite", Movie(SpriteTag(2, SpriteTag(3, ShowFrame())) + ShowFrame()), {},
         true},
        {"clip actions", Movie(Tag(26, QByteArray("\x82\x01\x00\x01\x00", 5)) + ShowFrame()), {},
         true},
        {"a button", Movie(Tag(34, QByteArray(8, '\0')) + ShowFrame()), {}, true},
        {"an unknown tag", Movie(Tag(250, "x") + ShowFrame()), {}, true},
        {"a field cut short", Movie(gothic + Tag(37, QByteArray("\x03\x00", 2)) + ShowFrame()), {},
         true},
    };
    // Every case must stay readable even when it makes the player fall back to any font.
    for (const auto& c : cases) {
        const webplayer::MovieFacts facts = webplayer::ReadMovieFacts(c.file);
        EXPECT_TRUE(facts.readable) << c.name;
        EXPECT_EQ(facts.anyDeviceFont, c.any) << c.name;
        if (!c.any) {
            EXPECT_EQ(facts.deviceFonts, c.fonts) << c.name;
        }
    }
}

// A DefineButton2 without characters, whose one action list runs `records`.
QByteArray buttonWithActions(const QByteArray& records) {
    // Its id, no menu flag, the offset from there to the list (past the characters' end), the
    // list's size (0: the last), its conditions.
    return Tag(34, QByteArray("\x02\x00\x00\x03\x00\x00\x00\x00\x08\x00", 10) + records + '\0');
}

// The browser player dims a movie under its offer to unmute until it is clicked: only a movie
// that may play sound needs it. Sounds, and scripts that may start or load one, in the movie, its
// sprites and its buttons.
TEST(MovieBridge, SoundComesFromSoundsAndFromScriptsThatMayStartOne) {
    const QByteArray stop = action(0x07);
    // Action 0x81 with two bytes of data; the cases count it as timeline control, which starts no
    // sound.
    const QByteArray gotoFrame = action(0x81, QByteArray("\x02\x00", 2));
    const QByteArray pushA = action(0x96, QByteArray("\x00"
                                                     "a\x00",
                                                     3));
    const QByteArray trace = pushA + action(0x26);
    const QByteArray setVariable = pushA + pushA + action(0x1D);
    // Action 0x83 whose address starts with FSCommand: does not count as sound, while the same
    // action with a movie name and a _level1 target does ("a movie loaded").
    const QByteArray fsCommand = action(0x83, QByteArray("FSCommand:quit\x00\x00", 16));
    const QByteArray callMethod = pushA + pushA + action(0x52);
    // function f() { <body> }: its name, no parameters, the size of the body that follows.
    const auto function = [](const QByteArray& body) {
        // The record's data is the name, an empty parameter count and the body size in one byte,
        // so these bodies must stay under 256 bytes. The body follows the record, so a scan must
        // look inside it, as "a call in a function's body" requires.
        return action(0x9B, QByteArray("f\x00\x00\x00", 4) + char(body.size()) + '\0') + body;
    };
    const QByteArray field = DeviceFontTag(2, "_sans") +
                             TextFieldTag(3, 2, 400, "Ab", 2000, 600, false, false) + Place(3, 3);
    // An HTML field whose text holds an img tag; the case counts it as sound because its pictures
    // may be movies.
    const QByteArray htmlField =
        DeviceFontTag(2, "_sans") +
        TextFieldTag(3, 2, 400, "<img src='a.swf'>", 2000, 600, false, false, true) + Place(3, 3);
    // Sound is true for sound tags in the movie or a sprite, and for calls, constructions, movie
    // or address loads, actions after an End, unknown or cut-short actions, clip actions,
    // first-kind buttons, version-9 script tags and unknown tags. Timeline control, traces,
    // variables, FSCommand, text, video and stopping scripts are false.
    const struct {
        const char* name;
        QByteArray file;
        bool sound;
    } cases[] = {
        {"shapes", Movie(kSquare + ShowFrame() + ShowFrame()), false},
        {"timeline control", Movie(doActions(stop + gotoFrame + action(0x06)) + ShowFrame()),
         false},
        {"a trace, a variable and an FSCommand",
         Movie(doActions(trace + setVariable + fsCommand) + ShowFrame()), false},
        {"a function that stops", Movie(doActions(function(stop)) + ShowFrame()), false},
        {"a text field", Movie(field + ShowFrame()), false},
        {"video", Movie(Tag(60, QByteArray(10, '\0')) + Tag(61, QByteArray(8, '\0')) + ShowFrame()),
         false},
        {"a button that goes to a frame", Movie(buttonWithActions(gotoFrame) + ShowFrame()), false},
        {"an init action that stops",
         Movie(Tag(59, QByteArray("\x02\x00", 2) + stop) + ShowFrame()), false},
        {"a sprite that stops", Movie(SpriteTag(2, doActions(stop) + ShowFrame()) + ShowFrame()),
         false},
        {"an event sound",
         Movie(Tag(14, QByteArray(8, '\0')) + Tag(15, QByteArray("\x01\x00\x00", 3)) + ShowFrame()),
         true},
        {"a sound stream", Movie(Tag(18, QByteArray(4, '\0')) + Tag(19, "x") + ShowFrame()), true},
        {"a sound stream of the second kind", Movie(Tag(45, QByteArray(4, '\0')) + ShowFrame()),
         true},
        {"a button's sounds", Movie(Tag(17, QByteArray(4, '\0')) + ShowFrame()), true},
        {"a sound in a sprite",
         Movie(SpriteTag(2, Tag(15, QByteArray("\x01\x00\x00", 3)) + ShowFrame()) + ShowFrame()),
         true},
        {"a method called (a sound attached)", Movie(doActions(callMethod) + ShowFrame()), true},
        {"a function called", Movie(doActions(pushA + action(0x3D)) + ShowFrame()), true},
        {"an object made", Movie(doActions(pushA + action(0x40)) + ShowFrame()), true},
        {"a method of a new kind", Movie(doActions(pushA + action(0x53)) + ShowFrame()), true},
        {"a movie loaded",
         Movie(doActions(action(0x83, QByteArray("a.swf\x00_level1\x00", 14))) + ShowFrame()),
         true},
        {"an address loaded", Movie(doActions(pushA + pushA + action(0x9A, "\x40")) + ShowFrame()),
         true},
        {"a call in a function's body", Movie(doActions(function(callMethod)) + ShowFrame()), true},
        {"a call after an End", Movie(Tag(12, stop + '\0' + callMethod) + ShowFrame()), true},
        {"a call in a sprite",
         Movie(SpriteTag(2, doActions(callMethod) + ShowFrame()) + ShowFrame()), true},
        {"a call in a button", Movie(buttonWithActions(callMethod) + ShowFrame()), true},
        {"a call in an init action",
         Movie(Tag(59, QByteArray("\x02\x00", 2) + callMethod) + ShowFrame()), true},
        {"an unknown action", Movie(doActions(action(0x70)) + ShowFrame()), true},
        {"an action cut short", Movie(Tag(12, QByteArray("\x96\x05\x00\x00", 4)) + ShowFrame()),
         true},
        {"a button's actions cut short",
         Movie(Tag(34, QByteArray("\x02\x00\x00\x40\x00\x00", 6)) + ShowFrame()), true},
        {"a text field of HTML (its pictures may be movies)", Movie(htmlField + ShowFrame()), true},
        {"clip actions", Movie(Tag(26, QByteArray("\x82\x01\x00\x01\x00", 5)) + ShowFrame()), true},
        {"a button of the first kind", Movie(Tag(7, QByteArray(6, '\0')) + ShowFrame()), true},
        {"a script of version 9", Movie(Tag(82, QByteArray(8, '\0')) + ShowFrame(), 9), true},
        {"an unknown tag", Movie(Tag(250, "x") + ShowFrame()), true},
    };
    // Only the sound flag is checked here; readability is covered by the other tests.
    for (const auto& c : cases)
        EXPECT_EQ(webplayer::ReadMovieFacts(c.file).sound, c.sound) << c.name;
}

TEST(MovieBridge, TheBridgeComesFirstInTheFirstFrameOfAnUncompressedCopy) {
    const struct {
        const char* name;
        QByteArray file;
        // Codes 12, 32, 26, 1 mean the bridge's action tag comes first, before the shape, its
        // placement and the ShowFrame. It goes after tag 69 when the movie starts with one.
        QList<int> codes; // of the bridged movie; empty: no bridge
    } cases[] = {
        {"plain", Movie(kSquare + ShowFrame()), {12, 32, 26, 1}},
        {"compressed", Movie(kSquare + ShowFrame(), 8, 200, 150, true), {12, 32, 26, 1}},
        {"after file attributes", Movie(fileAttributes(0x01) + ShowFrame(), 9), {69, 12, 1}},
        {"version 10, long tags", Movie(Tag(9, "\0\0\0", true) + ShowFrame(), 10), {12, 9, 1}},
        {"version 7 loads the bridge", Movie(kSquare + ShowFrame(), 7), {12, 32, 26, 1}},
        {"version 5, compressed", Movie(kSquare + ShowFrame(), 5, 200, 150, true), {12, 32, 26, 1}},
        {"version 4 loads the bridge", Movie(kSquare + ShowFrame(), 4), {12, 32, 26, 1}},
        {"version 3: no bridge", Movie(kSquare + ShowFrame(), 3), {}},
        {"ActionScript 3 flag", Movie(fileAttributes(0x08) + ShowFrame(), 9), {}},
        {"ActionScript 3 code", Movie(Tag(82, "abc") + ShowFrame(), 9), {}},
    };
    for (const auto& c : cases) {
        const QByteArray bridged = webplayer::WithFrameBridge(c.file);
        if (c.codes.isEmpty()) {
            EXPECT_TRUE(bridged.isEmpty()) << c.name;
            continue;
        }
        // The header's eight bytes must exist before they are indexed below.
        ASSERT_GE(bridged.size(), 8) << c.name;
        // Compressed input must come out uncompressed, with the same version byte.
        EXPECT_EQ(bridged.left(3), QByteArray("FWS")) << c.name;
        EXPECT_EQ(bridged[3], c.file[3]) << c.name;
        // The length is little-endian. The top byte is widened to 32 bits before shifting by 24,
        // so a value of 0x80 or more cannot shift into an int's sign bit.
        const std::uint32_t length = std::uint8_t(bridged[4]) | std::uint8_t(bridged[5]) << 8 |
                                     std::uint8_t(bridged[6]) << 16 |
                                     std::uint32_t(std::uint8_t(bridged[7])) << 24;
        // The rewritten length must match the bytes actually returned, so it has to account for
        // the inserted tag and the decompression.
        EXPECT_EQ(length, std::uint32_t(bridged.size())) << c.name;
        EXPECT_EQ(codesOf(bridged), c.codes) << c.name;
        // Our own reader takes it as the same movie with actions.
        const player::ReadResult read = player::ReadSwf(bridged);
        ASSERT_TRUE(read.movie) << c.name << " " << read.error.toStdString();
        // The bridge adds actions but no frame.
        EXPECT_EQ(read.movie->frameCount, 1) << c.name;
    }
}

// The movie older ones load: version 8, one frame of actions, nothing drawn on a 1 x 1 stage.
TEST(MovieBridge, TheBridgeMovieIsAVersion8MovieOfActionsOnly) {
    // Frame sizes are in twips, 20 to a pixel, so xMax and yMax of 20 give the one-pixel stage.
    const QByteArray movie = webplayer::BridgeMovie();
    EXPECT_EQ(codesOf(movie), (QList<int>{12, 1}));
    const player::ReadResult read = player::ReadSwf(movie);
    ASSERT_TRUE(read.movie) << read.error.toStdString();
    EXPECT_EQ(read.movie->version, 8);
    EXPECT_EQ(read.movie->frameCount, 1);
    EXPECT_EQ(read.movie->frameSize.xMax, 20);
    EXPECT_EQ(read.movie->frameSize.yMax, 20);
    EXPECT_TRUE(read.movie->characters.empty());
}

TEST(MovieBridge, DamagedFilesAreNotRead) {
    const QByteArray whole = Movie(kSquare + ShowFrame());
    QByteArray hugeLength = whole;
    // Byte 7 is the top byte of the stated file length; 0x7F makes it far larger than the 16 bytes
    // kept.
    hugeLength[7] = char(0x7F);
    // The cases are empty data, a bare signature, an unknown signature, a length below the
    // header's, a huge length, compressed garbage, and a RECT running past the end. Each must be
    // unreadable and produce no bridge.
    const QByteArray cases[] = {
        {},
        QByteArray("FWS"),
        QByteArray("XWS\x08\x10\0\0\0"),
        QByteArray("FWS\x08\x04\0\0\0", 8), // a length below the header's
        hugeLength.left(16),
        QByteArray("CWS\x08\x40\0\0\0garbage"),
        QByteArray("FWS\x08\x09\0\0\0\xF8", 9), // a RECT running past the end
    };
    for (const QByteArray& file : cases) {
        EXPECT_FALSE(webplayer::ReadMovieFacts(file).readable) << file.toHex().toStdString();
        EXPECT_TRUE(webplayer::WithFrameBridge(file).isEmpty()) << file.toHex().toStdString();
    }
    // Cut inside a tag: the whole tags before it are the movie.
    const QByteArray cut = whole.left(whole.size() - 5);
    // Dropping the last 5 bytes cuts inside a tag; both calls must still accept the movie.
    EXPECT_TRUE(webplayer::ReadMovieFacts(cut).readable);
    EXPECT_FALSE(webplayer::WithFrameBridge(cut).isEmpty());
}

} // namespace
