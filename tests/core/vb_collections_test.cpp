/*
 * Tests the VB-style helpers: the Like pattern matcher, the one-based List and KeyedCollection
 * with its case-insensitive string keys. Expected failures are checked through errorOf, which
 * yields the error number a call raises, and compared with the err constants.
 */
#include "core/vb/KeyedCollection.h"
#include "core/vb/List.h"
#include "core/vb/like.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace vb;

// In these patterns, * matches any run, ? one character, # one digit, and [...] a list with ranges
// and ! negation. Matching is case-sensitive and must cover the whole text, so "a" against an
// empty pattern fails.
TEST(Like, Patterns) {
    const struct {
        const char16_t* text;
        const char16_t* pattern;
        bool match;
    } cases[] = {
        {u"", u"", true},
        {u"", u"*", true},
        {u"a", u"", false},
        {u"abc", u"abc", true},
        {u"abc", u"ABC", false}, // case-sensitive
        {u"abc", u"a*", true},
        {u"abc", u"*c", true},
        {u"abc", u"*b*", true},
        {u"abc", u"*d*", false},
        {u"abc", u"a?c", true},
        {u"ac", u"a?c", false},
        {u"a1c", u"a#c", true},
        {u"abc", u"a#c", false},
        {u"b", u"[abc]", true},
        {u"d", u"[abc]", false},
        {u"d", u"[!abc]", true},
        {u"m", u"[a-z]", true},
        {u"M", u"[a-z]", false},
        {u"-", u"[a-]", true},
        {u"*", u"[*]", true},
        {u"x", u"[*]", false},
        {u"[", u"[", false},     // a list without its end matches nothing
        {u"aXbXc", u"a*b*c", true},
        {u"aaab", u"*a*b", true},
        {u"mississippi", u"m*iss*pi", true},
        {u"mississippi", u"m*iss*pix", false},
        {u"表示", u"表*", true},
        {u"Layer12", u"Layer##", true},
        {u"Layer1", u"Layer##", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Like(QString::fromUtf16(c.text), QString::fromUtf16(c.pattern)), c.match)
            << QString::fromUtf16(c.text).toStdString() << " Like "
            << QString::fromUtf16(c.pattern).toStdString();
}

TEST(List, CountsFromOne) {
    List<int> list;
    list.Add(10);
    list.Add(30);
    // Positions are one-based. AddBefore(20, 2) turns 10, 30 into 10, 20, 30, and AddAfter(40, 3)
    // then gives 10, 20, 30, 40.
    list.AddBefore(20, 2);
    list.AddAfter(40, 3);
    ASSERT_EQ(list.Count(), 4);
    EXPECT_EQ(list.Item(1), 10);
    EXPECT_EQ(list.Item(2), 20);
    // Calling the list like a function reads the same item as Item.
    EXPECT_EQ(list(3), 30);
    EXPECT_EQ(list(4), 40);
    EXPECT_EQ(list.IndexOf(30), 3);
    // A missing value gives 0, which is never a valid position.
    EXPECT_EQ(list.IndexOf(99), 0);
    list.Remove(1);
    EXPECT_EQ(list.Item(1), 20);
    // After the removal three items remain, so both 0 and 4 fall outside 1..3.
    EXPECT_EQ(errorOf([&] { list.Item(0); }), err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { list.Item(4); }), err::SubscriptOutOfRange);
    EXPECT_EQ(errorOf([&] { list.Remove(4); }), err::SubscriptOutOfRange);
}

TEST(KeyedCollection, KeysIgnoreLetterCase) {
    KeyedCollection<int> col;
    col.Add(1, QStringLiteral("Speed"));
    // An item added without a key can be reached only by position.
    col.Add(2);
    col.Add(3, QStringLiteral("count"));
    EXPECT_EQ(col.Count(), 3);
    EXPECT_EQ(col.Item(QStringLiteral("SPEED")), 1);
    EXPECT_EQ(col.Item(QStringLiteral("Count")), 3);
    EXPECT_EQ(col.Item(2), 2);
    EXPECT_TRUE(col.Exists(QStringLiteral("speed")));

    // A key that differs only in letter case counts as a duplicate, and the failed Add leaves the
    // count unchanged.
    EXPECT_EQ(errorOf([&] { col.Add(4, QStringLiteral("sPeEd")); }), err::DuplicateKey);
    EXPECT_EQ(col.Count(), 3);
    // An unknown key and an out-of-range index raise different errors.
    EXPECT_EQ(errorOf([&] { col.Item(QStringLiteral("missing")); }), err::InvalidArgument);
    EXPECT_EQ(errorOf([&] { col.Item(4); }), err::SubscriptOutOfRange);

    // Removing an item keeps the keys of the items after it working.
    col.Remove(QStringLiteral("speed"));
    // After "speed" is removed, the unkeyed item moves to position 1, and the later key still
    // resolves.
    EXPECT_EQ(col.Item(1), 2);
    EXPECT_EQ(col.Item(QStringLiteral("COUNT")), 3);
    col.Add(5, QStringLiteral("speed"));
    EXPECT_EQ(col.Item(3), 5);
}

TEST(KeyedCollectionInsert, PlacesTheItemBeforeTheGivenIndexAndKeepsKeysRight) {
    struct Case {
        std::int32_t before;
        const char* order;
    };
    const Case cases[] = {{1, "xabc"}, {2, "axbc"}, {3, "abxc"}};
    for (const Case& c : cases) {
        vb::KeyedCollection<QString> col;
        for (const char* k : {"a", "b", "c"})
            col.Add(QString::fromLatin1(k), QString::fromLatin1(k).toUpper());
        // The third argument inserts before that one-based position. Values are lower case and
        // keys upper case, so the lookups by lower-case key below also depend on keys ignoring
        // case.
        col.Add(QStringLiteral("x"), QStringLiteral("X"), c.before);
        QString order;
        col.ForEach([&](const QString& v) { order += v; });
        EXPECT_EQ(order, QString::fromLatin1(c.order));
        for (const char* k : {"a", "b", "c", "x"})
            EXPECT_EQ(col.Item(QString::fromLatin1(k)), QString::fromLatin1(k));
        // Key "x" duplicates "X", and position 6 lies beyond the four items, so both Adds throw.
        EXPECT_THROW(col.Add(QStringLiteral("y"), QStringLiteral("x"), 1), vb::VbError);
        EXPECT_THROW(col.Add(QStringLiteral("y"), QStringLiteral("y"), 6), vb::VbError);
    }
}
