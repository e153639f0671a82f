/*
 * Table-driven checks of the small utility modules: colour conversion, the string and integer
 * quicksorts, the shuffle, UTF-8 decoding, key-code names and collection clearing. Each table
 * pairs an input with its expected output. The input is streamed into the failure message so that
 * a broken row can be told apart.
 */
#include "core/MdlSort.h"
#include "core/mdlColor.h"
#include "core/mdlKeyFunc.h"
#include "core/mdlMain.h"
#include "core/mdlUTF8.h"
#include "core/vb/List.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// Decodes UTF-8 literals so the tables can hold kana, kanji and arrows directly.
QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

TEST(Colour, ColorToHtmlAndSwapRB) {
    const struct {
        std::int32_t colour;
        const char* html;
        std::int32_t swapped;
    } cases[] = {
        {255, "#FF0000", 0xFF0000},
        {0xFF0000, "#0000FF", 255},
        {0x00FF00, "#00FF00", 0x00FF00},
        {0x0A0B0C, "#0C0B0A", 0x0C0B0A},
        {0, "#000000", 0},
        {static_cast<std::int32_t>(0xFFFFF0E6u), "#E6F0FF", static_cast<std::int32_t>(0xFFE6F0FFu)},
        {static_cast<std::int32_t>(0x80000001u), "#010000", static_cast<std::int32_t>(0x80010000u)},
    };
    // ColorToHtml writes the low byte first, so 0x0A0B0C gives #0C0B0A. It drops the top byte,
    // while SwapRB keeps it: 0x80000001 gives #010000 and 0x80010000.
    for (const auto& c : cases) {
        EXPECT_EQ(mdlColor::ColorToHtml(c.colour), S(c.html)) << c.colour;
        EXPECT_EQ(mdlColor::SwapRB(c.colour), c.swapped) << c.colour;
    }
}

// QuickSortStrings sorts in place between the inclusive indices lo and hi, so lo 0 with hi -1 is
// the empty range.
TEST(Sort, QuickSortStringsTable) {
    const struct {
        QStringList input;
        std::int32_t lo, hi;
        QStringList sorted;
    } cases[] = {
        {{}, 0, -1, {}},
        {{S("b")}, 0, 0, {S("b")}},
        {{S("b"), S("a")}, 0, 1, {S("a"), S("b")}},
        // Code unit order: upper case before lower case, ASCII before kana and kanji.
        {{S("ＭＳ ゴシック"), S("arial"), S("Arial"), S("IPAGothic"), S("_sans"), S("Zapf")},
         0,
         5,
         {S("Arial"), S("IPAGothic"), S("Zapf"), S("_sans"), S("arial"), S("ＭＳ ゴシック")}},
        {{S("c"), S("c"), S("a"), S("c"), S("b")}, 0, 4, {S("a"), S("b"), S("c"), S("c"), S("c")}},
        // Only the given range moves.
        {{S("z"), S("c"), S("b"), S("a"), S("0")}, 1, 3, {S("z"), S("a"), S("b"), S("c"), S("0")}},
    };
    for (auto c : cases) {
        MdlSort::QuickSortStrings(c.input, c.lo, c.hi);
        EXPECT_EQ(c.input, c.sorted);
    }
    QStringList two{S("a"), S("b")};
    // A hi of 2 on a two-element list lies past the end and surfaces through errorOf as error 9.
    EXPECT_EQ(errorOf([&] { MdlSort::QuickSortStrings(two, 0, 2); }), 9);
}

TEST(Sort, LongsLargeSortedAndReversedInput) {
    // Already sorted input is the worst case of a first-element pivot.
    std::vector<std::int32_t> a(200000);
    for (size_t i = 0; i < a.size(); ++i)
        a[i] = static_cast<std::int32_t>(i);
    // The sort must still finish and order the 200000 elements whether they arrive sorted or
    // reversed.
    MdlSort::QuickSortLongs(a, 0, static_cast<std::int32_t>(a.size()) - 1);
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));
    std::reverse(a.begin(), a.end());
    MdlSort::QuickSortLongs(a, 0, static_cast<std::int32_t>(a.size()) - 1);
    EXPECT_TRUE(std::is_sorted(a.begin(), a.end()));

    // The fixed seed 7 keeps the input reproducible. Values limited to -50..49 give many
    // duplicates, and std::sort supplies the expected order.
    std::mt19937 random(7);
    std::vector<std::int32_t> b(5000);
    for (auto& v : b)
        v = static_cast<std::int32_t>(random() % 100) - 50;
    auto expected = b;
    std::sort(expected.begin(), expected.end());
    MdlSort::QuickSortLongs(b, 0, static_cast<std::int32_t>(b.size()) - 1);
    EXPECT_EQ(b, expected);
}

// ShuffleLongs may only permute: sorting its output restores 1 to 8, and empty or one-element
// input stays as it is.
TEST(Sort, ShuffleKeepsTheElements) {
    std::vector<std::int32_t> a{1, 2, 3, 4, 5, 6, 7, 8};
    MdlSort::ShuffleLongs(a, 50);
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::int32_t>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<std::int32_t> empty;
    MdlSort::ShuffleLongs(empty, 5);
    std::vector<std::int32_t> one{9};
    MdlSort::ShuffleLongs(one, 5);
    EXPECT_EQ(one, std::vector<std::int32_t>{9});
}

// Besides plain and multibyte text, the table requires that an embedded zero byte is kept, a
// leading byte order mark survives as U+FEFF and an invalid byte becomes U+FFFD.
TEST(Utf8, Utf8ToStringTable) {
    const struct {
        QByteArray bytes;
        QString text;
    } cases[] = {
        {QByteArray(), QString()},
        {QByteArray("abc"), S("abc")},
        {QByteArray("\xE3\x83\x86\xE3\x82\xAD\xE3\x82\xB9\xE3\x83\x88"), S("テキスト")},
        {QByteArray("\xF0\x9F\x98\x80"), QString::fromUtf16(u"\U0001F600")},
        {QByteArray("a\0b", 3), QString::fromUtf16(u"a\u0000b", 3)},
        {QByteArray("\xEF\xBB\xBFx"), QString::fromUtf16(u"\uFEFFx")},
        {QByteArray("a\xFF"
                    "b"),
         QString::fromUtf16(u"a\uFFFDb")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(mdlUTF8::Utf8ToString(c.bytes), c.text) << c.bytes.toHex().toStdString();
}

// Codes without a name, such as 0, 16, 128 and 255, map to the empty string rather than failing.
TEST(Keys, GetKeyNameTable) {
    const std::pair<std::int32_t, const char*> cases[] = {
        {0, ""},          {3, "Cancel"},  {8, "BackSpace"}, {9, "Tab"},         {13, "Enter"},
        {27, "Esc"},      {32, "Space"},  {33, "PageUp"},   {37, "←"},          {38, "↑"},
        {39, "→"},        {40, "↓"},      {44, "Snapshot"}, {46, "Delete"},     {47, "Help"},
        {48, "0"},        {57, "9"},      {65, "A"},        {90, "Z"},          {96, "Num 0"},
        {97, "Num 1"},    {105, "Num 9"}, {106, "Num *"},   {108, "Num Enter"}, {110, "Num Del"},
        {111, "Num /"},   {112, "F1"},    {123, "F12"},     {127, "F16"},       {128, ""},
        {144, "Numlock"}, {186, ":"},     {189, "-"},       {192, "@"},         {222, "^"},
        {226, "\\"},      {16, ""},       {255, ""},
    };
    for (const auto& [code, name] : cases)
        EXPECT_EQ(mdlKeyFunc::GetKeyName(code), S(name)) << code;
}

TEST(Collections, ClearCollection) {
    vb::List<int> list;
    list.Add(1);
    list.Add(2);
    mdlMain::ClearCollection(&list);
    EXPECT_EQ(list.Count(), 0);
    // ClearCollection empties the list through its pointer and must also accept a null pointer
    // without failing.
    mdlMain::ClearCollection<vb::List<int>>(nullptr);
}

} // namespace
