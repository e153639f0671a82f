/*
 * Tests the SWF bit reader in mdlSWFTag. LoadForReading supplies the bytes, and GetBits, GetSBits,
 * GetUI, GetRect, GetMatrix and GetGradientRecords then consume them from the shared BytePos and
 * BitPos globals, which the tests inspect and sometimes set by hand. Bit fields run from the top
 * bit of each byte, with BitPos counting down from 7. GetUI first moves to the next whole byte and
 * reads little-endian. A failed read raises vb::VbError and leaves both positions as they were.
 */
#include "SWFTestSupport.h"
#include "core/vb/VbError.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ErrorOf.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

using namespace mdlSWFTag;

// QByteArray::fromHex skips the spaces. The positions checked after each load show that reading
// restarts at byte 0, bit 7.
void load(const char* hex) { LoadForReading(QByteArray::fromHex(hex)); }

TEST(SWFReader, BitFieldsFromTheEdgeCases) {
    // A5 is 1010 0101: three bits give 101 = 5 and five more give 00101 = 5, and the used-up byte
    // moves the reader to bit 7 of byte 1.
    load("A5");
    EXPECT_EQ(GetBits(3), 5);
    EXPECT_EQ(GetBits(5), 5);
    EXPECT_EQ(BytePos, 1);
    EXPECT_EQ(BitPos, 7);

    load("12 34");
    // Twelve bits take 0x12 and the high nibble of 0x34, which leaves BitPos at 3.
    EXPECT_EQ(GetBits(12), 0x123);
    EXPECT_EQ(BytePos, 1);
    EXPECT_EQ(BitPos, 3);

    load("F7");
    // F7 is 1111 0111: the first nibble has its sign bit set and reads -1, and 0111 reads 7.
    EXPECT_EQ(GetSBits(4), -1);
    EXPECT_EQ(GetSBits(4), 7);

    load("FF");
    // A width of 0 returns 0 and does not move the position.
    EXPECT_EQ(GetBits(0), 0);
    EXPECT_EQ(GetSBits(0), 0);
    EXPECT_EQ(BytePos, 0);
    EXPECT_EQ(BitPos, 7);

    load("FF FF FF FF");
    // The 32 set bits come back in an int32, so they read as -1.
    EXPECT_EQ(GetBits(32), -1);
}

TEST(SWFReader, GetUIAlignsAndReadsLittleEndian) {
    load("F0 34 12 78 56 34 12 FF");
    // F0 begins with 11, so two bits give 3. GetUI then skips the rest of F0 and reads 34 12 low
    // byte first.
    EXPECT_EQ(GetBits(2), 3);
    EXPECT_EQ(GetUI(2), 0x1234);
    EXPECT_EQ(GetUI(4), 0x12345678);
    EXPECT_EQ(GetUI(1), 0xFF);
    EXPECT_EQ(BytePos, 8);
}

TEST(SWFReader, BadCountsRaiseTheProcedureError) {
    // GetUI accepts 1 to 4 bytes and GetBits 0 to 32 bits. Any other count raises 0x80040000, with
    // the function's name as source, before anything is read.
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"GetUI", [] { GetUI(0); }},
        {"GetUI", [] { GetUI(5); }},
        {"GetBits", [] { GetBits(33); }},
        {"GetBits", [] { GetBits(-1); }},
    };
    for (const auto& [source, call] : calls) {
        load("01 02 03 04 05 06");
        try {
            call();
            ADD_FAILURE() << source;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80040000u));
            EXPECT_EQ(e.source(), QString::fromLatin1(source));
        }
        EXPECT_EQ(BytePos, 0);
    }
}

TEST(SWFReader, ThirtyTwoBitSignedFieldsOverflow) {
    load("FF FF FF FF");
    // A 32-bit signed field raises Overflow instead of being read, and SignExtend refuses width 32
    // in the same way.
    EXPECT_EQ(errorOf([] { GetSBits(32); }), vb::err::Overflow);
    EXPECT_EQ(BytePos, 0);
    EXPECT_EQ(errorOf([] { SignExtend(1, 32); }), vb::err::Overflow);
    // 0x1F in five bits is 11111, so it extends to -1. 0x0F is 01111 and stays 15. Width 0 returns
    // the value unchanged.
    EXPECT_EQ(SignExtend(0x1F, 5), -1);
    EXPECT_EQ(SignExtend(0x0F, 5), 15);
    EXPECT_EQ(SignExtend(123, 0), 123);
}

TEST(SWFReader, RectOfTheStage) {
    // 0x78 starts 01111, a field width of 15, so 5 + 4 × 15 = 65 bits follow. The stream holds 0,
    // 11000, 0, 8000, and SWFRect lists them as first, third, second, fourth.
    load("78 00 05 5F 00 00 0F A0 00 AB");
    SWFRect rect;
    GetRect(rect);
    EXPECT_EQ(rect, (SWFRect{0, 0, 11000, 8000}));
    EXPECT_EQ(BytePos, 8) << "65 bits: inside the ninth byte";
    EXPECT_EQ(BitPos, 6);
    EXPECT_EQ(GetUI(1), 0xAB);
}

TEST(SWFReader, IdentityMatrixAndMatrixFields) {
    load("02 00");
    SWFMatrix m;
    // The 99 shows that GetMatrix overwrites every field. Here 02 is 0 0 00001 0: no scale, no
    // rotation, and two 1-bit translation fields of 0.
    m.TranslateX = 99;
    GetMatrix(m);
    EXPECT_EQ(m, SWFMatrix{});

    // Scale (17-bit fields 0x18000, -0x10000), rotate (2-bit fields 1, -1), translate (8-bit).
    InitSWFBuffer();
    // Scale and rotation each start with a flag and a 5-bit width, followed by two values.
    // Translation has only the width and its two values.
    SetBits(1, 1);
    SetBits(5, 19);
    SetBits(19, 0x18000);
    SetBits(19, -0x10000);
    SetBits(1, 1);
    SetBits(5, 2);
    SetBits(2, 1);
    SetBits(2, -1);
    SetBits(5, 8);
    SetBits(8, -100);
    SetBits(8, 127);
    LoadForReading(Written());
    GetMatrix(m);
    EXPECT_EQ(m, (SWFMatrix{0x18000, -0x10000, 1, -1, -100, 127}));
    std::int32_t x = 0, y = 0;
    // The hand rewind lets GetMatrixTranslate parse the same record, stepping over scale and
    // rotation to keep only the translation.
    BytePos = 0;
    BitPos = 7;
    GetMatrixTranslate(x, y);
    EXPECT_EQ(x, -100);
    EXPECT_EQ(y, 127);
}

TEST(SWFReader, GradientRecordsOfRgbAndRgbaShapes) {
    // Spread and interpolation (read by the caller), count 2, then (0, FF 00 00), (255, 00 00 FF).
    load("02 00 FF 00 00 FF 00 00 FF");
    std::vector<std::int32_t> colors, ratios;
    // The caller consumes the first nibble of 02, which leaves the count 2 in the low nibble for
    // GetGradientRecords.
    EXPECT_EQ(GetBits(4), 0);
    // With 22, each record is a ratio byte plus three colour bytes, and alpha is set to FF. With
    // 32, a fourth byte supplies alpha.
    GetGradientRecords(colors, ratios, 22);
    EXPECT_EQ(ratios, (std::vector<std::int32_t>{0, 255}));
    // The first colour byte lands lowest and alpha highest, so FF 00 00 becomes 0xFF0000FF.
    EXPECT_EQ(colors, (std::vector<std::int32_t>{static_cast<std::int32_t>(0xFF0000FFu),
                                                  static_cast<std::int32_t>(0xFFFF0000u)}));

    load("01 10 11 22 33 44");
    EXPECT_EQ(GetBits(4), 0);
    GetGradientRecords(colors, ratios, 32);
    EXPECT_EQ(ratios, (std::vector<std::int32_t>{0x10}));
    EXPECT_EQ(colors, (std::vector<std::int32_t>{0x44332211}));

    load("00");
    EXPECT_EQ(GetBits(4), 0);
    // A count of 0 empties vectors that still held the last case's record, so the call replaces
    // their contents rather than appending to them.
    GetGradientRecords(colors, ratios, 32);
    EXPECT_TRUE(colors.empty());
    EXPECT_TRUE(ratios.empty());
}

// Every read of a cut-short input raises error 62 and leaves the positions where they were.
TEST(SWFReader, TruncatedInputRaisesWithoutMoving) {
    struct Case {
        const char* name;
        const char* bytes;
        std::int32_t skipBits; // read before the failing call
        std::function<void()> read;
    };
    SWFRect rect;
    SWFMatrix matrix;
    std::vector<std::int32_t> colors, ratios;
    // 9C 00 asks for 7-bit scale fields, which need 14 more bits where 10 remain. 07 asks for
    // 3-bit translation fields, which need 6 bits where 1 remains.
    const Case cases[] = {
        {"GetUI past the end", "01", 0, [] { GetUI(2); }},
        {"GetUI after aligning", "01 02", 3, [] { GetUI(2); }},
        {"GetUI on empty data", "", 0, [] { GetUI(1); }},
        {"GetBits across the end", "FF", 3, [] { GetBits(6); }},
        {"GetBits of 32 with 3 bytes", "FF FF FF", 0, [] { GetBits(32); }},
        {"GetSBits", "F0", 0, [] { GetSBits(9); }},
        {"GetRect cut in its fields", "78 00 05 5F", 0, [&] { GetRect(rect); }},
        {"GetRect without its width", "", 0, [&] { GetRect(rect); }},
        {"GetMatrix cut in the scale", "9C 00", 0, [&] { GetMatrix(matrix); }},
        {"GetMatrix cut in the translation", "07", 0, [&] { GetMatrix(matrix); }},
        {"GetMatrix on empty data", "", 0, [&] { GetMatrix(matrix); }},
        {"GetRect after a partial byte", "FF 78", 2, [&] { GetRect(rect); }},
        {"gradient records cut short", "02 00 FF 00 00 FF 00 00", 4,
         [&] { GetGradientRecords(colors, ratios, 22); }},
    };
    for (const auto& c : cases) {
        load(c.bytes);
        if (c.skipBits)
            GetBits(c.skipBits);
        // The failed read must restore this position even after reading part of a record, such as
        // gradients that are missing only their last byte.
        const std::int32_t byte = BytePos, bit = BitPos;
        EXPECT_EQ(errorOf(c.read), vb::err::InputPastEndOfFile) << c.name;
        EXPECT_EQ(BytePos, byte) << c.name;
        EXPECT_EQ(BitPos, bit) << c.name;
    }
}

TEST(SWFReader, PositionOutsideTheDataRaises) {
    load("01 02");
    // A position past the data, or a negative one, raises the same error as a short input.
    BytePos = 5;
    EXPECT_EQ(errorOf([] { GetUI(1); }), vb::err::InputPastEndOfFile);
    EXPECT_EQ(errorOf([] { GetBits(1); }), vb::err::InputPastEndOfFile);
    BytePos = -3;
    EXPECT_EQ(errorOf([] { GetUI(1); }), vb::err::InputPastEndOfFile);
    EXPECT_EQ(errorOf([] { GetBits(1); }), vb::err::InputPastEndOfFile);
}

// The writer's fields read back as written, and every cut of the stream fails cleanly.
TEST(SWFReader, ReadsBackWhatTheWriterWrote) {
    enum Kind { Unsigned, Signed, Bytes, Rect };
    struct Field {
        Kind kind;
        std::int32_t n;
        std::int32_t value[4];
    };
    // The fixed seed makes each round, and any failure, repeat on every run.
    std::mt19937 random(12345);
    for (int round = 0; round < 200; ++round) {
        std::vector<Field> fields;
        InitSWFBuffer();
        const int count = 1 + static_cast<int>(random() % 30);
        for (int i = 0; i < count; ++i) {
            Field f{static_cast<Kind>(random() % 4), 0, {}};
            auto draw = [&](std::int32_t bits, bool isSigned) {
                const std::uint32_t r = random();
                // A width of 32 is handled apart because shifting 1u by 32 is undefined.
                const std::uint32_t mask = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1u;
                std::uint32_t v = r & mask;
                // If the top bit of the width is set, the higher bits are filled with ones: 4 bits
                // of 1010 become -6.
                if (isSigned && bits < 32 && (v >> (bits - 1)) & 1u)
                    v |= ~mask;
                return static_cast<std::int32_t>(v);
            };
            switch (f.kind) {
            case Unsigned:
                f.n = 1 + static_cast<std::int32_t>(random() % 32);
                f.value[0] = draw(f.n, false);
                SetBits(f.n, f.value[0]);
                break;
            case Signed:
                // Signed widths stop at 31 because GetSBits raises Overflow for 32.
                f.n = 1 + static_cast<std::int32_t>(random() % 31);
                f.value[0] = draw(f.n, true);
                SetBits(f.n, f.value[0]);
                break;
            case Bytes:
                f.n = 1 + static_cast<std::int32_t>(random() % 4);
                f.value[0] = draw(8 * f.n, false);
                SetBytes(f.n, f.value[0]);
                break;
            case Rect:
                for (auto& v : f.value)
                    v = draw(1 + static_cast<std::int32_t>(random() % 30), true);
                SetRect(f.value[0], f.value[1], f.value[2], f.value[3]);
                break;
            }
            fields.push_back(f);
        }
        const QByteArray written = Written();
        auto readAll = [&] {
            for (const Field& f : fields) {
                switch (f.kind) {
                case Unsigned:
                    ASSERT_EQ(GetBits(f.n), f.value[0]);
                    break;
                case Signed:
                    ASSERT_EQ(GetSBits(f.n), f.value[0]);
                    break;
                case Bytes:
                    ASSERT_EQ(GetUI(f.n), f.value[0]);
                    break;
                case Rect: {
                    SWFRect r;
                    GetRect(r);
                    // SWFRect lists SetRect's second and third arguments the other way round, as
                    // RectOfTheStage shows.
                    ASSERT_EQ(r, (SWFRect{f.value[0], f.value[2], f.value[1], f.value[3]}));
                    break;
                }
                }
            }
        };
        LoadForReading(written);
        readAll();
        // ASSERT_EQ inside readAll only leaves the lambda, so the test is stopped here.
        if (HasFatalFailure())
            return;
        // Cut short anywhere: the same reads end with error 62, never past the data.
        const auto cut = static_cast<qsizetype>(random() % static_cast<std::uint32_t>(written.size()));
        // The cut ranges from 0 to size - 1, so the byte holding the last field's final bit is
        // always missing. squeeze drops the spare capacity behind the kept bytes.
        LoadForReading(written.left(cut));
        SWFBuffer.squeeze();
        EXPECT_EQ(errorOf([&] { readAll(); }), vb::err::InputPastEndOfFile) << round;
    }
}

} // namespace
