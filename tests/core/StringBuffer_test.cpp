/*
 * Checks StringBuffer, which keeps a capacity apart from its length and grows only when an append
 * does not fit, by the shortfall plus a step of 128 characters. Setting Text adopts the text with
 * capacity equal to its length. Clear drops the storage, SubString counts from 1 and raises
 * vb::VbError on bad arguments, and c_str encodes into the code page.
 */
#include "core/StringBuffer.h"
#include "core/vb/VbError.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(StringBuffer, GrowsByTheShortfallPlusOneStep) {
    StringBuffer sb;
    sb.Init(0);
    EXPECT_EQ(sb.Capacity(), 128);
    sb.Append(QString(200, u'x'));
    // Appending 200 characters to a capacity of 128 falls 72 short, so it grows to 128 + 72 + 128
    // = 328; the next two characters fit, and it stays at 328.
    EXPECT_EQ(sb.Capacity(), 128 + 72 + 128);
    EXPECT_EQ(sb.Length(), 200);
    sb.Append(u"yz");
    EXPECT_EQ(sb.Capacity(), 328);
    EXPECT_EQ(sb.Text(), QString(200, u'x') + QStringLiteral("yz"));

    sb.Clear();
    EXPECT_EQ(sb.Length(), 0);
    EXPECT_EQ(sb.Capacity(), 0);
    sb.Append(u"abc");
    EXPECT_EQ(sb.Capacity(), 3 + 128);
    EXPECT_EQ(sb.ToString(), QStringLiteral("abc"));
}

TEST(StringBuffer, TextLetTakesTheTextAsStorage) {
    StringBuffer sb;
    sb.Text(QStringLiteral("hello"));
    EXPECT_EQ(sb.Length(), 5);
    EXPECT_EQ(sb.Capacity(), 5);
    sb.Append(u"!");
    EXPECT_EQ(sb.Capacity(), 5 + 1 + 128);
    EXPECT_EQ(sb.Text(), QStringLiteral("hello!"));
}

TEST(StringBuffer, SubString) {
    StringBuffer sb;
    sb.Append(u"abcdef");
    // A length of 0 means to the end, a start past the end gives an empty string, and a start of 0
    // or a negative length raises.
    EXPECT_EQ(sb.SubString(3, 0), QStringLiteral("cdef"));
    EXPECT_EQ(sb.SubString(5, 10), QStringLiteral("ef"));
    EXPECT_EQ(sb.SubString(7, 0), QString());
    EXPECT_EQ(sb.SubString(2, 3), QStringLiteral("bcd"));
    EXPECT_EQ(sb.SubString(9, 2), QString());
    for (auto [start, len] : {std::pair{0, 1}, std::pair{1, -1}}) {
        try {
            sb.SubString(start, len);
            ADD_FAILURE() << "no error for " << start << ", " << len;
        } catch (const vb::VbError& e) {
            EXPECT_EQ(e.number(), static_cast<std::int32_t>(0x80040010u));
            EXPECT_EQ(e.description(),
                      QStringLiteral("クラスのメソッド、プロパティーが不正なパラメータで呼び出されました"));
        }
    }
}

TEST(StringBuffer, CStrInTheCodePage) {
    StringBuffer sb;
    sb.Append(u"ab");
    EXPECT_EQ(sb.c_str(true).size(), 3);
    EXPECT_EQ(sb.c_str(true), QByteArray("ab\0", 3));
    EXPECT_EQ(sb.c_str(false), QByteArray("ab"));
    sb.Append(u"表");
    EXPECT_EQ(sb.c_str(false), QByteArray("ab\x95\x5C"));
}
