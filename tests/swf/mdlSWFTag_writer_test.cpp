/*
 * Tests the SWF writer in mdlSWFTag, which fills the shared SWFBuffer at the BytePos and BitPos
 * globals. Each fixture test resets them with InitSWFBuffer. Bit fields go in most significant bit
 * first and can leave the position mid-byte. Byte values, arrays and strings first move to the
 * next whole byte and store low byte first. Tag headers, rectangles, BitRun and patched tag
 * lengths are built on these. out() shows the filled bytes, including a last partial byte, as
 * spaced hex.
 */
#include "SWFTestSupport.h"
#include "core/mdlUTF8.h"
#include "core/vb/VbError.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using namespace mdlSWFTag;

class SWFWriter : public ::testing::Test {
protected:
    // Each test starts from a fresh buffer, so no position or byte carries over between tests.
    void SetUp() override { InitSWFBuffer(); }
    QString out() const { return Hex(Written()); }
};

TEST_F(SWFWriter, NewBufferIsZeroFilledAndAligned) {
    // 1048577 is one mebibyte plus one byte, and writes beyond it grow the buffer, as the tests
    // near the end check.
    EXPECT_EQ(SWFBuffer.size(), 1048577);
    EXPECT_EQ(BytePos, 0);
    EXPECT_EQ(BitPos, 7);
    EXPECT_EQ(SWFBuffer.count('\0'), SWFBuffer.size());
}

struct HeaderCase {
    std::int32_t code, length;
    bool forceLong;
    const char* bytes;
};

TEST_F(SWFWriter, TagHeadersAreLongFromBodiesOf63Bytes) {
    // A short header is code << 6 | length in two little-endian bytes: 9 << 6 | 3 = 0x243 is
    // written 43 02. A length of 63 or more, or forceLong, puts 0x3F in the low bits and appends
    // four length bytes, as in 39 << 6 | 0x3F = 0x9FF with 70000 = 0x11170.
    const HeaderCase cases[] = {
        {9, 3, false, "43 02"},
        {12, 62, false, "3E 03"},
        {12, 63, false, "3F 03 3F 00 00 00"},
        {1, 0, false, "40 00"},
        {0, 0, false, "00 00"},
        {43, 4, true, "FF 0A 04 00 00 00"},
        {39, 70000, false, "FF 09 70 11 01 00"},
    };
    for (const auto& c : cases) {
        InitSWFBuffer();
        SetTagHeader(c.code, c.length, c.forceLong);
        EXPECT_EQ(out(), c.bytes) << c.code << " " << c.length;
    }
}

TEST_F(SWFWriter, EndTagIsTwoZeroBytesAfterAligning) {
    SetBits(3, 7);
    // 111 and five padding zeros make E0 before the two zero bytes.
    SetEndTag();
    EXPECT_EQ(out(), "E0 00 00");
}

TEST(GetBitLength, GivesTheShortestFieldWidth) {
    struct Case {
        std::int32_t value;
        bool isUnsigned;
        std::int32_t bits;
    };
    // A signed width counts a sign bit: 1 needs 2 bits, 255 needs 9, -128 fits in 8, and 11000 is
    // below 2^14 so it needs 15. The unsigned flag saves that bit only for non-negative values, so
    // -1 and -2 keep their signed widths, and 0 takes 1 bit either way.
    const Case cases[] = {
        {0, false, 1},           {0, true, 1},           {-1, false, 1},
        {-1, true, 1},           {1, false, 2},          {1, true, 1},
        {255, false, 9},         {255, true, 8},         {-128, false, 8},
        {-129, false, 9},        {-2, false, 2},         {-2, true, 2},
        {0x7FFFFFFF, false, 32}, {0x7FFFFFFF, true, 31}, {INT32_MIN, false, 32},
        {-65281, false, 17},     {11000, false, 15},     {256, true, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GetBitLength(c.value, c.isUnsigned), c.bits) << c.value << " " << c.isUnsigned;
}

TEST_F(SWFWriter, RectOfTheStageAndOfZeros) {
    SetRect(0, 11000, 0, 8000);
    // The 65 bits fill eight bytes and one bit of a ninth, which is padded with zeros before the
    // written 00 becomes the tenth byte.
    SetBytes(1, 0); // the next aligned write pads the record
    EXPECT_EQ(out(), "78 00 05 5F 00 00 0F A0 00 00");

    InitSWFBuffer();
    // Zeros take 1-bit fields, 00001 then four 0 bits, nine bits in all, and nothing pads the
    // second byte.
    SetRect(0, 0, 0, 0);
    EXPECT_EQ(out(), "08 00");
    EXPECT_EQ(BitPos, 6) << "not padded";
}

TEST_F(SWFWriter, RectWithNegativeCoordinates) {
    SetRect(-20, 20, -1, 1);
    // Nbits 6: 00110 101100 010100 111111 000001
    EXPECT_EQ(out(), "35 8A 7E 08");
}

TEST_F(SWFWriter, RectCoordinatesMustFitThirtyOneBits) {
    // 31 is the most the 5-bit width holds. 0x40000000 and INT32_MIN need 32 bits, so they raise
    // Overflow.
    SetRect(-0x40000000, 0x3FFFFFFF, 0, 0);
    EXPECT_EQ(Hex(Written().left(1)), "FC") << "width 31, then the sign bit of Xmin";
    InitSWFBuffer();
    EXPECT_EQ(errorOf([] { SetRect(0, 0x40000000, 0, 0); }), vb::err::Overflow);
    EXPECT_EQ(errorOf([] { SetRect(INT32_MIN, 0, 0, 0); }), vb::err::Overflow);
}

TEST_F(SWFWriter, BitFieldsPackMostSignificantFirstAcrossBytes) {
    // 101 fills the top of byte 0 and leaves BitPos at 4. Five 1 bits then complete the byte as BF
    // and move on to byte 1.
    SetBits(3, 5);
    EXPECT_EQ(out(), "A0");
    EXPECT_EQ(BitPos, 4);
    EXPECT_EQ(BytePos, 0);
    SetBits(5, 31);
    EXPECT_EQ(out(), "BF");
    EXPECT_EQ(BitPos, 7);
    EXPECT_EQ(BytePos, 1);
}

TEST_F(SWFWriter, SignedAndUnsignedBitFields) {
    struct Case {
        std::vector<std::pair<std::int32_t, std::int32_t>> fields; // bits, value
        const char* bytes;
    };
    // Negative values are stored in two's complement at the field's width. For 7 bits of 1
    // followed by 32 bits of -2, the first bit of -2 closes byte 0 as 03, and its last seven bits
    // plus one padding zero give FC.
    const Case cases[] = {
        {{{4, -1}}, "F0"},
        {{{4, 7}}, "70"},
        {{{1, 1}, {7, 0}}, "80"},
        {{{12, 0x123}}, "12 30"},
        {{{16, -2}}, "FF FE"},
        {{{32, -1}}, "FF FF FF FF"},
        {{{32, 0x12345678}}, "12 34 56 78"},
        {{{7, 1}, {32, -2}}, "03 FF FF FF FC"},
        {{{5, 15}, {15, 11000}, {15, -11000}}, "7A AF 8A A1 00"},
        {{{3, 0x7FFFFFFF}}, "E0"}, // only the low bits
    };
    for (const auto& c : cases) {
        InitSWFBuffer();
        for (const auto& [bits, value] : c.fields)
            SetBits(bits, value);
        EXPECT_EQ(out(), c.bytes) << c.bytes;
    }
}

// Every width at every bit of a byte, beside set bits and clear ones: the bytes and the position
// after are those of writing the field one bit at a time.
TEST_F(SWFWriter, BitFieldsOfEveryWidthAtEveryBitOfAByte) {
    for (std::int32_t lead = 0; lead < 8; ++lead)
        for (std::int32_t bits = 1; bits <= 32; ++bits)
            for (const std::int32_t value : {-1, 0x5A5A5A5A, -0x12345679, 1}) {
                SCOPED_TRACE(testing::Message()
                             << lead << " bits first, then " << bits << " bits of " << value);
                // The buffer of SetUp, zero again (a new one each time would take long).
                std::memset(SWFBuffer.data(), 0, 8);
                BytePos = 0;
                BitPos = 7;
                // The 0 to 7 leading ones put the field at each bit of a byte, and the 1 written
                // after it shows where the field ended.
                if (lead > 0)
                    SetBits(lead, -1);
                SetBits(bits, value);
                SetBits(1, 1);
                QByteArray expected(6, '\0');
                std::int32_t at = 0;
                // Bit 'at' counts from the top of each byte, so at = 9 sets 0x40 in byte 1.
                const auto put = [&](bool bit) {
                    if (bit)
                        expected[at / 8] = static_cast<char>(expected[at / 8] | 0x80 >> at % 8);
                    ++at;
                };
                for (std::int32_t i = 0; i < lead; ++i)
                    put(true);
                for (std::int32_t i = bits - 1; i >= 0; --i)
                    put((static_cast<std::uint32_t>(value) >> i & 1u) != 0);
                put(true);
                // For example, 3 lead bits, 5 field bits and the final 1 make 9 bits: two bytes,
                // with the position at byte 1, bit 6.
                EXPECT_EQ(Written(), expected.left((at + 7) / 8));
                EXPECT_EQ(BytePos, at / 8);
                EXPECT_EQ(BitPos, 7 - at % 8);
            }
}

// A run of fields writes what aligning and writing them one by one with SetBits writes, and
// leaves the same position: short and long runs, every width, past the buffer's end.
TEST_F(SWFWriter, BitRunsWriteWhatSetBitsWrites) {
    std::vector<std::pair<std::int32_t, std::int32_t>> everyWidth; // bits, value
    for (std::int32_t bits = 1; bits <= 32; ++bits)
        everyWidth.push_back({bits, bits % 2 == 0 ? -0x12345679 : 0x5A5A5A5A});
    struct Case {
        std::int32_t lead; // bits written before the run
        std::vector<std::pair<std::int32_t, std::int32_t>> fields;
    };
    const Case cases[] = {
        {0, {{1, 1}}},
        {3, {{4, -1}, {4, 7}}},
        {0, {{32, -1}, {32, 0x12345678}, {1, 1}}},
        {5, {{1, 1}, {5, 19}, {19, 0x18000}, {19, -0x10000}, {1, 0}, {5, 20}, {20, 300}, {20, -7}}},
        {7, everyWidth},
    };
    for (const bool atEnd : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.fields.size() << " fields after " << c.lead
                                            << " bits" << (atEnd ? " at the buffer's end" : ""));
            // Starting two bytes before the buffer's size makes the longer runs write past its
            // end, so the run has to grow the buffer.
            const auto start = [&] {
                InitSWFBuffer();
                if (atEnd)
                    BytePos = static_cast<std::int32_t>(SWFBuffer.size()) - 2;
                if (c.lead > 0)
                    SetBits(c.lead, -1);
            };
            start();
            // Aligning here matches BitRun only if the run also starts on the next whole byte.
            AlignByte(true);
            for (const auto& [bits, value] : c.fields)
                SetBits(bits, value);
            const std::int32_t bytePos = BytePos;
            const std::int32_t bitPos = BitPos;
            // The 3-bit write checks that the run leaves its partial byte where SetBits would
            // continue.
            SetBits(3, 5);
            const QByteArray expected = Written();

            start();
            {
                // 32 bits per field is the most any field takes. Leaving the block ends the run
                // before the checks below.
                BitRun run(static_cast<std::int32_t>(c.fields.size()) * 32);
                for (const auto& [bits, value] : c.fields)
                    run.Put(bits, value);
            }
            EXPECT_EQ(BytePos, bytePos);
            EXPECT_EQ(BitPos, bitPos);
            SetBits(3, 5);
            EXPECT_EQ(Written(), expected);
            // Every byte after the position must still be zero.
            EXPECT_EQ(SWFBuffer.mid(BytePos + 1).count('\0'), SWFBuffer.size() - BytePos - 1);
        }
}

TEST_F(SWFWriter, BitRunsRefuseBadCountsLikeSetBits) {
    // Put refuses 0 and 33 as SetBits does, naming SetBits as the source. The refused field adds
    // nothing, so Finish leaves only 101 as A0.
    for (const std::int32_t bits : {0, 33}) {
        InitSWFBuffer();
        BitRun run(64);
        run.Put(3, 5);
        try {
            run.Put(bits, 1);
            ADD_FAILURE() << bits << " bits did not raise";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80040000u));
            EXPECT_EQ(e.source(), QStringLiteral("SetBits"));
        }
        run.Finish();
        EXPECT_EQ(out(), "A0");
    }
}

TEST_F(SWFWriter, BytesAreLittleEndianAndCutToTheirWidth) {
    // 300 is 0x12C, of which one byte keeps 2C. -2 in two bytes is FE FF.
    SetBytes(1, 300);
    SetBytes(2, -2);
    SetBytes(3, 0x123456);
    SetBytes(4, 0x12345678);
    EXPECT_EQ(out(), "2C FE FF 56 34 12 78 56 34 12");
}

TEST_F(SWFWriter, BadCountsRaiseTheProcedureErrorAndWriteNothing) {
    const std::pair<const char*, std::function<void()>> calls[] = {
        {"SetBytes", [] { SetBytes(0, 1); }},
        {"SetBytes", [] { SetBytes(5, 1); }},
        {"SetBits", [] { SetBits(0, 1); }},
        {"SetBits", [] { SetBits(33, 1); }},
    };
    for (const auto& [source, call] : calls) {
        // The three bits placed first put the check mid-byte. Unlike GetBits, SetBits refuses a
        // width of 0.
        InitSWFBuffer();
        SetBits(3, 5);
        try {
            call();
            ADD_FAILURE() << source << " did not raise";
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80040000u));
            EXPECT_EQ(e.source(), QString::fromLatin1(source));
        }
        EXPECT_EQ(BytePos, 0);
        EXPECT_EQ(BitPos, 4);
        EXPECT_EQ(out(), "A0");
    }
}

TEST_F(SWFWriter, ArraysAlignFirst) {
    // The single 1 bit gives 80. Each array then starts on a whole byte, and each int16 becomes
    // two little-endian bytes. The 11 before SetMemory gives C0.
    SetBits(1, 1);
    SetByteArray(QByteArray::fromHex("0102"));
    const std::int16_t ints[] = {1, -2};
    SetIntegerArray(ints);
    const char memory[] = {'\x07', '\x08'};
    SetBits(2, 3);
    SetMemory(memory, 2);
    EXPECT_EQ(out(), "80 01 02 01 00 FE FF C0 07 08");
    // An empty byte array writes nothing, but an empty integer array raises error 9.
    SetByteArray(QByteArray());
    EXPECT_EQ(out(), "80 01 02 01 00 FE FF C0 07 08");
    EXPECT_EQ(errorOf([] { SetIntegerArray({}); }), 9);
}

TEST(GetBitRange, TakesTheBitsDownToBitZero) {
    // Bits 11 down to 4 of 0xABCD are 0xBC. The result is shifted down without sign extension, so
    // -16 gives 0x0FFFFFFF.
    EXPECT_EQ(GetBitRange(0xABCD, 11, 4), 0xBC);
    EXPECT_EQ(GetBitRange(-1, 31, 0), -1);
    EXPECT_EQ(GetBitRange(-16, 31, 4), 0x0FFFFFFF);
}

TEST_F(SWFWriter, StringsInCodePage932OrUtf8) {
    struct Case {
        std::int32_t version;
        QString text;
        bool addNull, utf8;
        const char* bytes;
    };
    // UTF-8 is used only from version 6 and only when asked for. Otherwise code page 932 is used,
    // where 日本 is 93 FA 96 7B and the halfwidth ｱ is one byte, B1. addNull adds a zero byte even
    // to an empty text.
    const Case cases[] = {
        {6, QStringLiteral("ab"), true, true, "61 62 00"},
        {6, QStringLiteral("ab"), true, false, "61 62 00"},
        {5, QStringLiteral("ab"), true, true, "61 62 00"},
        {6, QString(), true, true, "00"},
        {6, QString(), false, true, ""},
        {6, QStringLiteral("日本"), false, true, "E6 97 A5 E6 9C AC"},
        {6, QStringLiteral("日本"), false, false, "93 FA 96 7B"},
        {5, QStringLiteral("日本"), true, true, "93 FA 96 7B 00"},
        {8, QStringLiteral("ｱ\\"), true, false, "B1 5C 00"},
        {8, QStringLiteral("ｱ\\"), true, true, "EF BD B1 5C 00"},
    };
    for (const auto& c : cases) {
        SWFVersionScope version(c.version);
        InitSWFBuffer();
        SetString(c.text, c.addNull, c.utf8);
        EXPECT_EQ(out(), c.bytes) << c.text.toStdString() << " v" << c.version;
    }
}

TEST(ToUTF8, CountsTheBytesAndLeavesTheArrayForAnEmptyText) {
    QByteArray out = "keep";
    // An empty text returns 0 and leaves the array untouched. Otherwise the array is replaced, and
    // the count adds one to four bytes per character.
    EXPECT_EQ(mdlUTF8::ToUTF8(QString(), out), 0);
    EXPECT_EQ(out, "keep");
    EXPECT_EQ(mdlUTF8::ToUTF8(QStringLiteral("aé日😀"), out), 1 + 2 + 3 + 4);
    EXPECT_EQ(Hex(out), "61 C3 A9 E6 97 A5 F0 9F 98 80");
}

TEST_F(SWFWriter, GrowingPastOneMegabyteKeepsWhatWasWritten) {
    QByteArray chunk(1000, '\0');
    for (int i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<char>(i * 7);
    // 1100 chunks of 1000 bytes exceed the 1,048,577 bytes of a new buffer, so it grows part way
    // through and must keep what came before.
    for (int i = 0; i < 1100; ++i)
        SetByteArray(chunk);
    SetBits(3, 5);
    EXPECT_EQ(BytePos, 1100000);
    EXPECT_GT(SWFBuffer.size(), BytePos + 1);
    const QByteArray written = Written();
    ASSERT_EQ(written.size(), 1100001);
    for (int i = 0; i < 1100; ++i)
        ASSERT_EQ(written.mid(i * 1000, 1000), chunk) << i;
    EXPECT_EQ(static_cast<std::uint8_t>(written.back()), 0xA0);
    EXPECT_EQ(SWFBuffer.mid(BytePos + 1).count('\0'), SWFBuffer.size() - BytePos - 1);
}

TEST_F(SWFWriter, BitFieldAtTheVeryEndOfTheBufferGrowsIt) {
    // With one byte left, the 32-bit field crosses the end, so the buffer grows in the middle of a
    // bit field.
    BytePos = static_cast<std::int32_t>(SWFBuffer.size()) - 1;
    SetBits(32, -1);
    SetBits(8, 0x55);
    EXPECT_EQ(Hex(Written().right(5)), "FF FF FF FF 55");
}

TEST_F(SWFWriter, PatchedTagLengths) {
    // StartLongTag writes FF 0A and four length bytes, then returns where the body starts.
    // FinishLongTag counts the partly filled 80 byte, so the length is 2.
    const std::int32_t body = StartLongTag(43);
    SetBytes(1, 0x61);
    SetBits(1, 1);
    FinishLongTag(body);
    // StartShortTag leaves room for a two-byte header that FinishShortTag fills in: 78 << 6 | 2 =
    // 0x1382, written 82 13.
    const std::int32_t shortBody = StartShortTag();
    SetBytes(2, 2);
    FinishShortTag(78, shortBody);
    EXPECT_EQ(out(), "FF 0A 02 00 00 00 61 80 82 13 02 00");
}

} // namespace
