/*
 * Tests the value conversions: half-to-even rounding, conversions of text and doubles to Long,
 * Integer, Byte, Single and Boolean with their error numbers, number-to-text output, fixed-decimal
 * and thousands formatting, wrapping 32-bit arithmetic, and the error object with its mapping from
 * standard exceptions. Most tests are tables of cases run in a loop, where `errorOf` runs a call
 * and yields the error number it raised, and 0 stands for success. Randomised tests use fixed
 * seeds, so every run draws the same inputs. They compare the conversions bit for bit against
 * `std::from_chars`, or against the `detail::` general-path functions the fast paths must agree
 * with.
 */
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "core/vb/rounding.h"
#include "core/vb/text.h"
#include "core/vb/wrap.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <new>
#include <random>
#include <stdexcept>
#include <vector>

using namespace vb;
using namespace Qt::StringLiterals;

// Only exact halves are ties: 2.4999 and 2.5001 round normally. 1e10 + 0.5 is exactly
// representable in a double, so it is a tie and goes to the even 1e10.
TEST(Rounding, HalvesGoToTheEvenNeighbour) {
    const struct {
        double in;
        double out;
    } cases[] = {{0.5, 0},    {1.5, 2},     {2.5, 2},       {3.5, 4},
                 {-0.5, 0},   {-1.5, -2},   {-2.5, -2},     {2.4999, 2},
                 {2.5001, 3}, {127.5, 128}, {-127.5, -128}, {1e10 + 0.5, 1e10}};
    for (const auto& c : cases)
        EXPECT_EQ(RoundHalfEven(c.in), c.out) << c.in;
}

// Each case is a text, the value expected when it converts, and the expected error number, where 0
// means success. Fractions round half to even (2.5 to 2, 3.5 to 4). Eight hex digits wrap into the
// sign bit (&hFFFFFFFF is -1), but nine hex digits are a type mismatch rather than an overflow.
// 2147483647.5 rounds up to 2147483648 and so overflows.
TEST(Convert, LongFromText) {
    const struct {
        const char16_t* text;
        std::int32_t value;
        int error;
    } cases[] = {
        {u"0", 0, 0},
        {u"-17", -17, 0},
        {u"  42 ", 42, 0},
        {u"+8", 8, 0},
        {u"2.5", 2, 0},
        {u"3.5", 4, 0},
        {u"-2.5", -2, 0},
        {u"1E3", 1000, 0},
        {u"1.5e+2", 150, 0},
        {u"&HFF", 255, 0},
        {u"&hFFFFFFFF", -1, 0},
        {u"&O17", 15, 0},
        {u"007", 7, 0},
        {u"-999999999", -999999999, 0},
        {u"1000000000", 1000000000, 0},
        {u"2147483647", 2147483647, 0},
        {u"-2147483648", std::numeric_limits<std::int32_t>::min(), 0},
        {u"2147483648", 0, err::Overflow},
        {u"2147483647.5", 0, err::Overflow},
        {u"-2147483649", 0, err::Overflow},
        {u"1E300", 0, err::Overflow},
        {u"", 0, err::TypeMismatch},
        {u"   ", 0, err::TypeMismatch},
        {u"abc", 0, err::TypeMismatch},
        {u"12abc", 0, err::TypeMismatch},
        {u"1,000", 0, err::TypeMismatch},
        {u"True", 0, err::TypeMismatch},
        {u"-", 0, err::TypeMismatch},
        {u".", 0, err::TypeMismatch},
        {u"1e", 0, err::TypeMismatch},
        {u"&H", 0, err::TypeMismatch},
        {u"&H1FFFFFFFF", 0, err::TypeMismatch},
        {u"&HG", 0, err::TypeMismatch},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        std::int32_t value = 0;
        // `value` is written only when `CLng` returns, so it is checked only for the cases
        // expected to succeed.
        EXPECT_EQ(errorOf([&] { value = CLng(text); }), c.error) << text.toStdString();
        if (c.error == 0) {
            EXPECT_EQ(value, c.value) << text.toStdString();
        }
    }
}

// Byte accepts 0 to 255 after rounding. 254.5 ties to the even 254, and -0.4 rounds to 0 and is
// accepted, while -1 overflows.
TEST(Convert, ByteSingleAndBooleanFromText) {
    EXPECT_EQ(CByte(u"255"), 255);
    EXPECT_EQ(CByte(u"254.5"), 254);
    EXPECT_EQ(errorOf([] { CByte(u"256"); }), err::Overflow);
    EXPECT_EQ(errorOf([] { CByte(u"-1"); }), err::Overflow);
    EXPECT_EQ(CByte(u"-0.4"), 0);
    EXPECT_EQ(errorOf([] { CByte(u"x"); }), err::TypeMismatch);

    // The Single comparisons are exact, so each text must round to the very float its literal
    // gives.
    EXPECT_EQ(CSng(u"0.1"), 0.1f);
    EXPECT_EQ(CSng(u"-1.234568E+07"), -1.234568e7f);
    EXPECT_EQ(CSng(u"3.402823E+38"), 3.402823e38f);
    // A text above the largest Single overflows. One far below the smallest underflows to zero
    // without an error.
    EXPECT_EQ(errorOf([] { CSng(u"1E39"); }), err::Overflow);
    EXPECT_EQ(CSng(u"1E-50"), 0.0f);
    EXPECT_EQ(errorOf([] { CSng(u"1.2.3"); }), err::TypeMismatch);
    // Whole numbers take the nearest Single (ties to even) and keep the sign of zero.
    EXPECT_EQ(CSng(u"16777217"), 16777216.0f);
    // 123456789 lies between the Singles 123456784 and 123456792; it is 3 from the upper and 5
    // from the lower, so it takes 123456792.
    EXPECT_EQ(CSng(u"123456789"), 123456792.0f);
    EXPECT_TRUE(std::signbit(CSng(u"-0")));
    EXPECT_FALSE(std::signbit(CSng(u"+0")));

    // Boolean text is True or False in any letter case with surrounding spaces trimmed. Any
    // numeric text converts too: zero is False and every other number, 2.5 included, is True.
    // Prefixes and extra letters ("Tru", "Truex") are mismatches.
    const struct {
        const char16_t* text;
        bool value;
        int error;
    } flags[] = {{u"True", true, 0},
                 {u"false", false, 0},
                 {u"TRUE", true, 0},
                 {u" False ", false, 0},
                 {u"0", false, 0},
                 {u"-1", true, 0},
                 {u"2.5", true, 0},
                 {u"0.0", false, 0},
                 {u"", false, err::TypeMismatch},
                 {u"yes", false, err::TypeMismatch},
                 {u"Truex", false, err::TypeMismatch},
                 {u"tRUE", true, 0},
                 {u"Tru", false, err::TypeMismatch},
                 {u"F@LSE", false, err::TypeMismatch},
                 {u"fal\u017Fe", false, 0}}; // the long s folds to s
    for (const auto& c : flags) {
        const QString text = QString::fromUtf16(c.text);
        bool value = false;
        EXPECT_EQ(errorOf([&] { value = CBool(text); }), c.error) << text.toStdString();
        if (c.error == 0) {
            EXPECT_EQ(value, c.value) << text.toStdString();
        }
    }
}

// Short decimals (the coordinates of a project file) read as the general path reads them: the
// nearest Single and Double, ties to even, the sign of zero kept; texts around the short form
// (no digit on one side of the point, too many digits, two points) read as before.
TEST(Convert, DecimalsReadAsTheirNearestValue) {
    // The fixed seed keeps the 20000 generated texts the same on every run.
    std::mt19937 dice(23);
    const auto digitsOf = [&dice](int n) {
        std::string out;
        for (int i = 0; i < n; ++i)
            out.push_back(static_cast<char>('0' + dice() % 10));
        return out;
    };
    std::vector<std::string> texts = {"0.0",      "-0.0",     "+0.5",      "16777.21",
                                      "9999.999", "0.000001", "-1234.567", "0.1",
                                      "2.5",      "1.05",     "100.0",     "00.10"};
    for (int i = 0; i < 20000; ++i) {
        const int before = 1 + static_cast<int>(dice() % 7);
        // With `before` from 1 to 7, `after` runs from 1 to 8 − before. Every text therefore has
        // at most eight digits, for example 7 before the point and 1 after.
        const int after = 1 + static_cast<int>(dice() % (8 - before));
        // About a quarter of the texts are negative; of the rest, one in eight carries an explicit
        // plus sign.
        const char* sign = dice() % 4 == 0 ? "-" : dice() % 8 == 0 ? "+" : "";
        texts.push_back(sign + digitsOf(before) + "." + digitsOf(after));
    }
    for (const std::string& ascii : texts) {
        // `std::from_chars` does not accept a leading '+', so the reference parse skips it, while
        // `CSng` and `ParseNumber` get the whole text.
        const char* first = ascii.c_str() + (ascii[0] == '+' ? 1 : 0);
        float single = 0;
        double wide = 0;
        std::from_chars(first, ascii.c_str() + ascii.size(), single);
        std::from_chars(first, ascii.c_str() + ascii.size(), wide);
        const QString text = QString::fromStdString(ascii);
        // Comparing bit patterns tells -0.0 from 0.0, which `==` would treat as equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(CSng(text)), std::bit_cast<std::uint32_t>(single))
            << ascii;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(*ParseNumber(text)),
                  std::bit_cast<std::uint64_t>(wide))
            << ascii;
    }
    // Texts just outside the short form still read: a point with no digit on one side, more than
    // eight digits, spaces around the number, or an exponent.
    const struct {
        const char16_t* text;
        float value;
    } around[] = {{u"5.", 5.0f},
                  {u".5", 0.5f},
                  {u"-.25", -0.25f},
                  {u"1234.5678", 1234.5678f},
                  {u"0.33333334", 0.33333334f},
                  {u" 1.5 ", 1.5f},
                  {u"1.5E1", 15.0f}};
    for (const auto& c : around)
        EXPECT_EQ(CSng(QString::fromUtf16(c.text)), c.value)
            << QString::fromUtf16(c.text).toStdString();
    // Two points, or a sign and point with no digit, are type mismatches.
    EXPECT_EQ(errorOf([] { CSng(u"1..5"); }), err::TypeMismatch);
    EXPECT_EQ(errorOf([] { CSng(u"-."); }), err::TypeMismatch);
}

// The conversions read the short forms of most cells in line: whatever the text, they give what
// the general way gives, the same value bit for bit or the same error.
TEST(Convert, ShortFormsReadAsTheGeneralWayReads) {
    // The fixed list adds texts a fast path could misjudge: a full-width digit, the &H prefix, a
    // C-style 0x prefix, a decimal comma, '/' and ':' (the characters just before and after the
    // ASCII digits), and values on either side of the Byte and Long limits.
    std::vector<QString> texts = {
        u"0"_s,          u"100"_s,        u"-35"_s,        u"509.4"_s,      u"True"_s,
        u"False"_s,      u"-0"_s,         u"+0"_s,         u"-0.0"_s,       u"+7"_s,
        u"999999999"_s,  u"-999999999"_s, u"1000000000"_s, u"2147483648"_s, u"1234567.8"_s,
        u"12345678.9"_s, u"5."_s,         u".5"_s,         u"1..5"_s,       u"-"_s,
        u"+"_s,          u""_s,           u" 1"_s,         u"1 "_s,         u"1e3"_s,
        u"true"_s,       u"TRUE"_s,       u" True"_s,      u"Tru"_s,        u"Falsey"_s,
        u"１"_s,         u"&H10"_s,       u"0x10"_s,       u"1,5"_s,        u"/"_s,
        u":"_s,          u"255"_s,        u"256"_s,        u"-1"_s};
    std::mt19937 dice(7);
    // Indices 0 to 9 are the digits and 10 to 15 are the six other characters.
    const QString alphabet = u"0123456789-+. eT"_s;
    for (int i = 0; i < 20000; ++i) {
        QString text;
        const int length = 1 + static_cast<int>(dice() % 10);
        for (int j = 0; j < length; ++j)
            text +=
                alphabet[static_cast<qsizetype>(dice() % 4 == 0 ? 10 + dice() % 6 : dice() % 10)];
        texts.push_back(text);
    }
    for (const QString& text : texts) {
        std::int32_t whole = 0;
        std::int32_t general = 0;
        // Both the error number and the value must agree. The values start at 0 and are left
        // unwritten on error, so a pair that fails in the same way also compares equal.
        ASSERT_EQ(errorOf([&] { whole = CLng(text); }),
                  errorOf([&] { general = detail::CLngText(text); }))
            << text.toStdString();
        ASSERT_EQ(whole, general) << text.toStdString();
        std::uint8_t byte = 0;
        std::uint8_t generalByte = 0;
        ASSERT_EQ(errorOf([&] { byte = CByte(text); }),
                  errorOf([&] { generalByte = detail::CByteText(text); }))
            << text.toStdString();
        ASSERT_EQ(byte, generalByte) << text.toStdString();
        float single = 0;
        float generalSingle = 0;
        ASSERT_EQ(errorOf([&] { single = CSng(text); }),
                  errorOf([&] { generalSingle = detail::CSngText(text); }))
            << text.toStdString();
        ASSERT_EQ(std::bit_cast<std::uint32_t>(single), std::bit_cast<std::uint32_t>(generalSingle))
            << text.toStdString();
        bool flag = false;
        bool generalFlag = false;
        ASSERT_EQ(errorOf([&] { flag = CBool(text); }),
                  errorOf([&] { generalFlag = detail::CBoolText(text); }))
            << text.toStdString();
        ASSERT_EQ(flag, generalFlag) << text.toStdString();
    }
}

// Doubles round half to even before the range check. 2147483646.5 goes to the even 2147483646, and
// 32767.5 rounds to 32768, which is outside Integer. NaN counts as an overflow.
TEST(Convert, NumbersFromDoubles) {
    EXPECT_EQ(CLng(-0.5), 0);
    EXPECT_EQ(CLng(2147483646.5), 2147483646);
    EXPECT_EQ(errorOf([] { CLng(std::nan("")); }), err::Overflow);
    EXPECT_EQ(CInt(32767.4), 32767);
    EXPECT_EQ(errorOf([] { CInt(32767.5); }), err::Overflow);
    EXPECT_EQ(errorOf([] { CSng(1e39); }), err::Overflow);
}

TEST(Convert, TextOfSingle) {
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.0f, "1"},
        {-1.5f, "-1.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.3333333"},
        {2.0f / 3.0f, "0.6666667"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.000012345f, "1.2345E-05"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {10000000.0f, "1E+07"},
        {9999999.0f, "9999999"},
        {100.25f, "100.25"},
        {3.402823e38f, "3.402823E+38"},
        {-1e-30f, "-1E-30"},
        {327.6799f, "327.6799"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CStr(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(Convert, TextOfSingleReadsBackAsTheSameSingle) {
    // Seven significant digits do not always give back the same bits, but reading the text
    // back and writing it again is stable.
    for (float f : {0.1f, 123.456f, -9.87654e-12f, 6.5e20f, 1.0f / 7.0f}) {
        // The first text may not give back the bits of `f`, but reading it and writing it again
        // must reproduce the same text.
        const QString once = CStr(f);
        EXPECT_EQ(CStr(CSng(once)), once);
    }
}

TEST(Convert, TextOfDouble) {
    // Doubles print plainly up to fifteen digits; 1e15 is the first whole number shown as E+15.
    EXPECT_EQ(CStr(1e15), QStringLiteral("1E+15"));
    EXPECT_EQ(CStr(123456789012345.0), QStringLiteral("123456789012345"));
    EXPECT_EQ(CStr(0.1), QStringLiteral("0.1"));
    EXPECT_EQ(CStr(true), QStringLiteral("True"));
    EXPECT_EQ(CStr(false), QStringLiteral("False"));
}

// Unlike `RoundHalfEven`, fixed formatting rounds a half away from zero (0.25 to 0.3, -0.25 to
// -0.3, 2.5 with no decimals to 3). Per the 0.15 case, the value is first read at 15 significant
// digits, so a double stored just below a half still rounds up. A result that rounds to zero never
// carries a minus sign.
TEST(Format, FixedDecimals) {
    const struct {
        double value;
        int decimals;
        const char* text;
    } cases[] = {
        {0.0, 1, "0.0"},
        {3.0, 1, "3.0"},
        {0.25, 1, "0.3"},
        {0.35, 1, "0.4"},
        {-0.25, 1, "-0.3"},
        {0.125, 2, "0.13"},
        {2.45f, 1, "2.5"}, // the Single 2.45 is slightly above 2.45
        {0.15, 1, "0.2"},  // 15 digits: 0.150000000000000
        {12.345, 2, "12.35"},
        {9.96, 1, "10.0"},
        {99.999, 2, "100.00"},
        {-0.04, 1, "0.0"}, // never "-0.0"
        {1234567.89, 1, "1234567.9"},
        {1e-7, 2, "0.00"},
        {2.5, 0, "3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.decimals), QString::fromLatin1(c.text))
            << c.value << " " << c.decimals;
}

// `SingleOneDecimal` must equal formatting with one decimal and reading the text back as a Single,
// bit for bit, across hand-picked, exhaustive and random inputs.
TEST(Rounding, SingleOneDecimalIsItsFixedTextReadBack) {
    std::vector<float> values = {0.0F,         -0.0F,      0.25F,      -0.25F,       0.75F,
                                 0.05F,        -0.05F,     -0.04F,     0.15F,        0.35F,
                                 2.45F,        9.96F,      1234567.9F, 524288.0625F, 524288.1875F,
                                 -1048575.94F, 8388607.5F, 8388608.0F, 16777217.0F,  1e17F,
                                 FLT_MAX,      -FLT_MAX,   FLT_MIN,    FLT_TRUE_MIN, -FLT_TRUE_MIN,
                                 0.049999997F, 0.95F,      -999999.94F};
    // Every Single in a stretch where the steps are 1/16 and the tenths fall between them.
    for (float v = 524288.0F; v < 524298.0F; v = std::nextafter(v, INFINITY))
        values.push_back(v);
    // Singles of every magnitude below 2^23, and any bit pattern.
    std::mt19937 rng(20240611);
    // Biased exponents 117 to 149 give unbiased exponents from −10 to 22, so magnitudes run from
    // about 2^-10 to just under 2^23. The mask 0x807FFFFF keeps a random sign and mantissa.
    for (int i = 0; i < 60000; ++i) {
        const std::uint32_t exponent = 117 + rng() % 33;
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(rng() & 0x807FFFFFU) |
                                              (exponent << 23)));
    }
    // Raw bit patterns include infinities and NaNs, which the loop below skips; they are checked
    // separately at the end.
    for (int i = 0; i < 20000; ++i)
        values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(rng())));
    for (const float v : values) {
        if (!std::isfinite(v))
            continue;
        const float expected = CSng(FormatFixed(v, 1));
        ASSERT_EQ(std::bit_cast<std::uint32_t>(SingleOneDecimal(v)),
                  std::bit_cast<std::uint32_t>(expected))
            << std::hexfloat << v;
    }
    // Infinity comes back unchanged and NaN stays NaN.
    EXPECT_EQ(SingleOneDecimal(INFINITY), INFINITY);
    EXPECT_TRUE(std::isnan(SingleOneDecimal(NAN)));
}

TEST(Format, Thousands) {
    EXPECT_EQ(FormatThousands(0), QStringLiteral("0"));
    EXPECT_EQ(FormatThousands(999), QStringLiteral("999"));
    EXPECT_EQ(FormatThousands(1000), QStringLiteral("1,000"));
    EXPECT_EQ(FormatThousands(1234567), QStringLiteral("1,234,567"));
    EXPECT_EQ(FormatThousands(-1234), QStringLiteral("-1,234"));
    // The smallest 64-bit value is formatted in full, even though its magnitude has no positive
    // 64-bit counterpart.
    EXPECT_EQ(FormatThousands(std::numeric_limits<std::int64_t>::min()),
              QStringLiteral("-9,223,372,036,854,775,808"));
}

// The wrapping operations keep the low 32 bits as two's complement. 65536 × 65536 = 2^32 leaves 0,
// and max × 2 = 2^32 − 2 reads back as −2.
TEST(Wrap, ThirtyTwoBitArithmeticWrapsAround) {
    constexpr auto max = std::numeric_limits<std::int32_t>::max();
    constexpr auto min = std::numeric_limits<std::int32_t>::min();
    EXPECT_EQ(AddWrap(max, 1), min);
    EXPECT_EQ(SubWrap(min, 1), max);
    EXPECT_EQ(MulWrap(65536, 65536), 0);
    EXPECT_EQ(MulWrap(max, 2), -2);
    EXPECT_EQ(NegWrap(min), min);
    EXPECT_EQ(AddWrap(-3, 5), 2);
}

TEST(VbError, CarriesNumberSourceAndDescription) {
    const VbError e = VbError::standard(err::TypeMismatch, QStringLiteral("clsLayer[StartFrame]"));
    // `standard` fills in the description from the number; 13 is the type-mismatch error.
    EXPECT_EQ(e.number(), 13);
    EXPECT_EQ(e.source(), QStringLiteral("clsLayer[StartFrame]"));
    EXPECT_EQ(e.description(), QStringLiteral("型が一致しません。"));
    // `vbObjectError` plus 1 has the bit pattern 0x80040001 when seen as a signed 32-bit value.
    EXPECT_EQ(vbObjectError + 1, static_cast<std::int32_t>(0x80040001u));
}

// `AsVbError` keeps a thrown `VbError`'s own number, source and description. `std::bad_alloc`
// becomes error 7 with the out-of-memory text, and any other `std::exception` becomes error 0 with
// its `what()` text. Every error made from a non-`VbError` exception takes the given source.
TEST(VbError, CaughtExceptionsBecomeNumberedErrors) {
    const QString source = QStringLiteral("MakeEditSWF");
    const struct {
        std::function<void()> raise;
        std::int32_t number;
        QString from;
        QString description;
    } cases[] = {
        {[] { throw VbError(6, QStringLiteral("clsSWFAdmin"), QStringLiteral("big")); }, 6,
         QStringLiteral("clsSWFAdmin"), QStringLiteral("big")},
        {[] { throw std::bad_alloc(); }, 7, source, QStringLiteral("メモリが不足しています。")},
        {[] { (void)std::vector<int>(2).at(5); }, 0, source, QString()},
        {[] { throw std::runtime_error("cp932 table"); }, 0, source, QStringLiteral("cp932 table")},
    };
    for (const auto& c : cases) {
        try {
            c.raise();
            // This is reached only when `raise` returns without throwing, which counts as a
            // failure.
            ADD_FAILURE() << "nothing thrown";
        } catch (const std::exception& e) {
            const VbError shown = AsVbError(e, source);
            EXPECT_EQ(shown.number(), c.number);
            EXPECT_EQ(shown.source(), c.from);
            if (c.description.isEmpty())
                EXPECT_EQ(shown.description(), QString::fromUtf8(e.what()));
            else
                EXPECT_EQ(shown.description(), c.description);
        }
    }
}
