#include "core/vb/cp932.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace vb;

TEST(Cp932, MapsBothWays) {
    const struct {
        const char* bytes;
        const char16_t* text;
    } cases[] = {
        {"\x81\x5C", u"\u2015"},
        {"\x81\x60", u"\uFF5E"},
        {"\x5C", u"\\"},
        {"\x7E", u"~"},
        {"\xC3\xB7\xBD\xC4", u"ﾃｷｽﾄ"},
        {"\x95\x5C", u"表"},
        {"\x83\x5C", u"ソ"},
        {"\x82\xA0\x82\xA2", u"あい"},
        {"a,\"b\"\r\n", u"a,\"b\"\r\n"},
    };
    for (const auto& c : cases) {
        const QByteArray bytes(c.bytes);
        const QString text = QString::fromUtf16(c.text);
        EXPECT_EQ(cp932::Decode(bytes), text) << c.bytes;
        EXPECT_EQ(cp932::Encode(text), bytes) << c.bytes;
    }
}

TEST(Cp932, UnrepresentableCharactersBecomeQuestionMarks) {
    EXPECT_EQ(cp932::Encode(u"a\u00E9b"), QByteArray("a?b"));
    EXPECT_EQ(cp932::Encode(u"\U0001F600"), QByteArray("??")); // one per UTF-16 unit
    EXPECT_EQ(cp932::CharCode(u'\u00E9'), cp932::kNoCode);
    EXPECT_EQ(cp932::CharCode(u'表'), 0x955C);
    EXPECT_EQ(cp932::CharCode(u'A'), 0x41);
    EXPECT_EQ(cp932::CodeChar(0x955C), u'表');
}

TEST(Cp932, BrokenBytesDecodeToQuestionMarks) {
    // A lead byte at the end, and a lead byte before a byte that cannot follow it.
    EXPECT_EQ(cp932::Decode(QByteArray("ab\x95")), QStringLiteral("ab?"));
    EXPECT_EQ(cp932::Decode(QByteArray("\x81\x0A", 2)), QStringLiteral("?\n"));
    EXPECT_TRUE(cp932::IsLeadByte(0x81));
    EXPECT_FALSE(cp932::IsLeadByte(0x41));
    EXPECT_FALSE(cp932::IsLeadByte(0xB1));
}

TEST(Cp932, EveryDefinedPairSurvivesARoundTripAsText) {
    // Decoding then encoding may pick the preferred of two codes for one character, but decoding
    // that again gives the same text.
    QByteArray all;
    for (int lead = 0x81; lead <= 0xFC; ++lead)
        for (int trail = 0x40; trail <= 0xFC; ++trail)
            if (cp932::IsLeadByte(static_cast<std::uint8_t>(lead))) {
                all.append(static_cast<char>(lead));
                all.append(static_cast<char>(trail));
            }
    const QString text = cp932::Decode(all);
    EXPECT_EQ(cp932::Decode(cp932::Encode(text)), text);
}
