// MATRIX, CXFORMWITHALPHA, clip and button actions, button records and style counts.
#include "SWFTestSupport.h"
#include "model/filters/clsFilterEditColor.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTagRecords.h"
#include "tests/support/MovieTags.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using namespace mdlSWFTag;

// MATRIX and CXFORM records are bit-packed, so the final partial byte is padded before the bytes
// are read.
QString write(const std::function<void()>& body) {
    InitSWFBuffer();
    body();
    AlignByte(true);
    return Hex(Written());
}

struct MatrixCase {
    const char* name;
    float sx, sy, rotation;
    POINT position, centre;
    float kx, ky;
    const char* bytes;
};

// Identity is no scale, no rotate and 1 translate bit with two 0 terms, which gives 02 00. The
// position (200, 400) needs 10 signed bits per term: 00 01010 0011001000 0110010000 gives 14 64 32
// 00.
TEST(MatrixRecord, ParametricMatrixBytes) {
    const MatrixCase cases[] = {
        {"identity", 1, 1, 0, {0, 0}, {0, 0}, 0, 0, "02 00"},
        {"position", 1, 1, 0, {200, 400}, {0, 0}, 0, 0, "14 64 32 00"},
        {"scale 2", 2, 2, 0, {0, 0}, {0, 0}, 0, 0, "CD 00 00 20 00 00 40"},
        {"skew x", 1, 1, 0, {0, 0}, {0, 0}, 0.5f, 0, "62 00 00 40 00 04"},
    };
    for (const MatrixCase& c : cases)
        EXPECT_EQ(
            write([&] { SetMatrixEx(c.sx, c.sy, c.rotation, c.position, c.centre, c.kx, c.ky); }),
            c.bytes)
            << c.name;
    EXPECT_EQ(write([] { SetMatrixRecord(SWFMatrix{}); }), "02 00");
}

TEST(MatrixRecord, QuarterTurnAboutACentre) {
    InitSWFBuffer();
    const SWFMatrix m = SetMatrixEx(1, 1, 90, POINT{1000, 1000}, POINT{100, 50}, 0, 0);
    // The cosine of the float angle is not exactly 0: a scale part of two 0 terms is written.
    EXPECT_EQ(m, (SWFMatrix{0, 0, 0x10000, -0x10000, 1050, 900}));
    InitSWFBuffer();
    SetMatrixRecord(m);
    const QByteArray stored = Written();
    InitSWFBuffer();
    SetMatrixEx(1, 1, 90, POINT{1000, 1000}, POINT{100, 50}, 0, 0);
    // Writing the same placement through SetMatrixEx gives the same bytes as writing its returned
    // matrix.
    EXPECT_EQ(Hex(Written()), Hex(stored));
    // Scale part: flag 1, count 1, two 0 bits; rotate part: flag 1, count 18.
    LoadForReading(stored);
    SWFMatrix back;
    GetMatrix(back);
    EXPECT_EQ(back, m);
}

TEST(MatrixRecord, TermsRoundHalfToEvenAndSaturate) {
    // Ties go to the even neighbour, so 1.5 and 2.5 both become 2. Values past the 32-bit range
    // stop at its ends.
    EXPECT_EQ(MatrixTermFixed(1.5f / 65536.0f), 2);
    EXPECT_EQ(MatrixTermFixed(2.5f / 65536.0f), 2);
    EXPECT_EQ(MatrixTermFixed(-2.5f / 65536.0f), -2);
    EXPECT_EQ(MatrixTermFixed(40000.0f), 0x7FFFFFFF);
    EXPECT_EQ(MatrixTermFixed(-40000.0f), static_cast<std::int32_t>(0x80000000u));
}

TEST(MatrixRecord, TermsBeyondTheFieldAreClampedNotCorrupted) {
    // 20000.0 is 0x4E200000 in 16.16: 32 bits, more than the 5-bit count can say.
    for (const float scale : {20000.0f, 40000.0f, -40000.0f}) {
        InitSWFBuffer();
        SetMatrixEx(scale, 1, 0, POINT{30, 40}, POINT{}, 0, 0);
        LoadForReading(Written());
        SWFMatrix back;
        GetMatrix(back);
        // An over-range scale reads back as the field's limit; the other terms are kept unchanged.
        EXPECT_EQ(back.ScaleX, scale > 0 ? kMatrixFieldMax : -kMatrixFieldMax - 1) << scale;
        EXPECT_EQ(back.ScaleY, 0x10000);
        EXPECT_EQ(back.TranslateX, 30);
        EXPECT_EQ(back.TranslateY, 40);
    }
}

// Placements at and past what the element keeps and what the MATRIX fields hold: each is
// written, reads back whole from the format, and holds its terms, clamped at the fields' ends.
TEST(MatrixRecord, PlacementsAtAndPastTheFieldLimitsAreWrittenClamped) {
    constexpr std::int32_t hi = kMatrixFieldMax;
    constexpr std::int32_t lo = -kMatrixFieldMax - 1;
    constexpr std::int32_t scaleKept = 1073741184; // 16383.99 as a Single, in 16.16
    constexpr std::int32_t longMax = std::numeric_limits<std::int32_t>::max();
    constexpr std::int32_t longMin = std::numeric_limits<std::int32_t>::min();
    struct Case {
        const char* name;
        float sx, sy, rotation;
        std::int32_t tx, ty, cx, cy;
        float skewX, skewY; // degrees
        // 16.16 terms and twips, as the file holds them.
        std::int32_t scaleX, scaleY, rotate0, rotate1, translateX, translateY;
    };
    const Case cases[] = {
        {"largest scale kept", 16383.99f, 16383.99f, 0, 0, 0, 0, 0, 0, 0, scaleKept, scaleKept, 0,
         0, 0, 0},
        {"smallest scale kept", -16384, -16384, 0, 0, 0, 0, 0, 0, 0, lo, lo, 0, 0, 0, 0},
        {"scale past the field", 40000, -40000, 0, 0, 0, 0, 0, 0, 0, hi, lo, 0, 0, 0, 0},
        // The float cosine of a quarter turn is not 0: -47 in 16.16 at this scale.
        {"quarter turn at the largest scale", 16384, 16384, 90, 0, 0, 0, 0, 0, 0, -47, -47, hi, lo,
         0, 0},
        {"steepest skews at the largest scale", 16383.99f, 16383.99f, 0, 0, 0, 0, 0, 89, 89, hi,
         scaleKept, hi, hi, 0, 0},
        {"steepest skews the other way", 16383.99f, 16383.99f, 0, 0, 0, 0, 0, -89, -89, hi,
         scaleKept, lo, lo, 0, 0},
        {"translation at the field's ends", 1, 1, 0, hi, lo, 0, 0, 0, 0, 0x10000, 0x10000, 0, 0, hi,
         lo},
        {"translation past the field", 1, 1, 0, longMax, longMin, 0, 0, 0, 0, 0x10000, 0x10000, 0,
         0, hi, lo},
        {"far centre at the largest scale", 16383.99f, 16383.99f, 0, 0, 0, longMax, longMin, 0, 0,
         scaleKept, scaleKept, 0, 0, lo, hi},
        {"far centre under the steepest skew", 1, 1, 0, 0, 0, longMax, longMax, 89, 0, 0x10000,
         0x10000, 0, 3754555, lo, lo},
    };
    // Each placement is written as a real tag and parsed back by the movie reader, so the cases
    // check the bytes as a player would see them.
    const SWFVersionScope version(8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        clsSWFTagPlaceObject place;
        place.PlaceID(1);
        place.Depth(1);
        place.SetMatrix(c.sx, c.sy, c.rotation, c.tx, c.ty, c.cx, c.cy, c.skewX, c.skewY);
        const movietags::Movie movie = movietags::FromTags(BytesOf(place));
        ASSERT_TRUE(movie.ok);
        const auto places = movietags::Places(movie);
        ASSERT_EQ(places.size(), 1u);
        const movietags::Place& p = places.front();
        ASSERT_TRUE(p.hasMatrix);
        // Turns the parser's double terms back into rounded 16.16 integers, so they can be
        // compared with the case values.
        const auto fixed = [](double v) { return std::int32_t(std::lround(v * 65536.0)); };
        EXPECT_EQ(fixed(p.scaleX), c.scaleX);
        EXPECT_EQ(fixed(p.scaleY), c.scaleY);
        EXPECT_EQ(fixed(p.rotate0), c.rotate0);
        EXPECT_EQ(fixed(p.rotate1), c.rotate1);
        EXPECT_EQ(p.translateX, c.translateX);
        EXPECT_EQ(p.translateY, c.translateY);
    }
}

TEST(CXFormRecord, BitCountCoversWrittenTermsOnly) {
    struct Case {
        SWFColorTransform cx;
        const char* bytes;
    };
    // With a multiply of 256 on every channel, no multiply terms are written. The third case
    // therefore needs only 7 bits for an add of 51, as 9D shows: add flag, no multiply flag, count
    // 0111.
    const Case cases[] = {
        {{}, "00"},
        {{256, 256, 256, 128, 0, 0, 0, 0}, "69 00 40 10 02 00"},
        {{256, 256, 256, 256, 51, 51, 51, 0}, "9D 9B 36 60 00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(write([&] { SetCXFormWithAlpha(c.cx); }), c.bytes);
    // A term beyond 15 bits is clamped: the 4-bit count stays 15.
    InitSWFBuffer();
    SetCXFormWithAlpha({100000, 256, 256, 256, 0, 0, 0, 0});
    LoadForReading(Written());
    // The 2 bits 01 mean no add terms and one set of multiply terms.
    EXPECT_EQ(GetBits(2), 1);
    EXPECT_EQ(GetBits(4), 15);
    EXPECT_EQ(GetSBits(15), kCXFormFieldMax);
}

TEST(ActionRecords, ClipActionsEndWithTheEndByte) {
    const QByteArray four("\x96\x02\x00\x07", 4);
    struct Case {
        std::int32_t version;
        std::int32_t flags;
        const char* bytes;
    };
    // Version 5 writes 16-bit flags and version 6 writes 32-bit flags. Each is followed by a
    // 32-bit size covering the action bytes and their 00 end, and the key press flag adds the key
    // code byte 0D to the size.
    const Case cases[] = {
        {5, 0x1, "01 00 05 00 00 00 96 02 00 07 00"},
        {6, 0x1, "01 00 00 00 05 00 00 00 96 02 00 07 00"},
        {6, 0x20000, "00 00 02 00 06 00 00 00 0D 96 02 00 07 00"},
        // Below SWF 6 the 16-bit flags cannot say key press: no key code byte either.
        {5, 0x20001, "01 00 05 00 00 00 96 02 00 07 00"},
    };
    for (const Case& c : cases) {
        SWFVersionScope scope(c.version);
        EXPECT_EQ(write([&] { SetClipActionRecord(c.flags, four, 13); }), c.bytes) << c.version;
    }
}

TEST(ActionRecords, ButtonConditions) {
    const QByteArray three("\x04\x05\x06", 3);
    // The first 16 bits are the record size: 4 header bytes, 3 action bytes and the end byte make
    // 8.
    EXPECT_EQ(write([&] { SetButtonCondAction(0x008, three, 0); }), "08 00 08 00 04 05 06 00");
    // The key code is stored above bit 8: 13 << 9 is 0x1A00, written as 00 1A.
    EXPECT_EQ(write([&] { SetButtonCondAction(0, three, 13); }), "08 00 00 1A 04 05 06 00");
}

TEST(ActionRecords, ButtonRecords) {
    clsFilterEditColor neutral;
    EXPECT_EQ(write([&] { SetButtonRecord(1, 5, 1, false, 0, 0, neutral); }),
              "01 05 00 01 00 02 00");
    EXPECT_EQ(write([&] { SetButtonRecord(1, 5, 1, true, 0, 0, neutral); }),
              "01 05 00 01 00 02 00 00");
    clsFilterEditColor half;
    half.MultA(50);
    // MultA 50 becomes an alpha multiply of 128, the same record as in the CXForm test.
    EXPECT_EQ(write([&] { SetButtonRecord(1, 5, 1, true, 0, 0, half); }),
              "01 05 00 01 00 02 00 69 00 40 10 02 00");
}

// Offsets (pixels) at what the button's transform editor takes, and past what the MATRIX holds
// as older projects keep them: written in twips, at the field's ends past them.
TEST(ActionRecords, ButtonRecordOffsetsStopAtTheFieldsEnds) {
    clsFilterEditColor neutral;
    const struct {
        std::int32_t x, y;
        std::int32_t twipsX, twipsY;
    } cases[] = {
        {53687091, -53687091, 1073741820, -1073741820},
        {200000000, -99999999, kMatrixFieldMax, -kMatrixFieldMax - 1},
        {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max(),
         -kMatrixFieldMax - 1, kMatrixFieldMax},
    };
    for (const auto& c : cases) {
        InitSWFBuffer();
        SetButtonRecord(1, 5, 1, false, c.x, c.y, neutral);
        // Skips the flags byte, the character ID and the depth (5 bytes) to read the MATRIX.
        LoadForReading(Written().mid(5));
        SWFMatrix back;
        GetMatrix(back);
        // Pixels are multiplied by 20 to give twips: 53687091·20 = 1073741820. Larger offsets stop
        // at the field's ends.
        EXPECT_EQ(back.TranslateX, c.twipsX) << c.x;
        EXPECT_EQ(back.TranslateY, c.twipsY) << c.y;
    }
}

TEST(StyleArrays, CountEscape) {
    EXPECT_EQ(write([] { SetStyleCount(254); }), "FE");
    // Counts of 255 and above are written as the escape byte FF followed by a 16-bit count.
    EXPECT_EQ(write([] { SetStyleCount(255); }), "FF FF 00");
    EXPECT_EQ(write([] { SetStyleCount(0); }), "00");
}

} // namespace
