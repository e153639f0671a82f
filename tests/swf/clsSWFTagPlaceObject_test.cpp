/*
 * Tests the PlaceObject tag writer: the tag form and flags it picks, the order of its fields, name
 * encoding and clip actions by version, filters and blend modes at SWF 8, and its colour and
 * morphing helpers. Most cases set the movie version with SWFVersionScope, configure a tag through
 * its setters, and compare Written's hex text with the expected bytes. FakeScripts stands in for
 * the script compiler, so clip actions come from short strings of handlers separated by '|', each
 * a number and a body around a colon.
 */
#include "SWFTestSupport.h"
#include "model/filters/clsFilterBlur.h"
#include "model/filters/clsFilterData.h"
#include "model/filters/clsFilterEditColor.h"
#include "swf/clsSWFTagPlaceObject.h"
#include "swf/mdlSWFTagFilters.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Setup = std::function<void(clsSWFTagPlaceObject&)>;

// The setup callback configures a fresh tag; bytes is the expected hex of the whole written tag.
struct PlaceCase {
    const char* name;
    std::int32_t version;
    Setup setup;
    const char* bytes;
};

TEST(clsSWFTagPlaceObject, WritesFlagsAndFieldsInOrder) {
    const PlaceCase cases[] = {
        {"a move with only a matrix", 8,
         [](auto& p) {
             p.Depth(1);
             p.SetMatrix(1, 1, 0, 0, 0, 0, 0, 0, 0);
         },
         "85 06 05 01 00 02 00"},
        {"a new character with matrix and colour", 8,
         [](auto& p) {
             p.PlaceID(7);
             p.Depth(2);
             p.SetMatrix(1, 1, 0, 0, 0, 0, 0, 0, 0);
             p.SetColorTransform(256, 256, 256, 0, 0, 0, 256, 0);
         },
         "88 06 0E 02 00 07 00 02 00 00"},
        {"a mask drops its colour transform", 8,
         [](auto& p) {
             p.PlaceID(7);
             p.Depth(2);
             p.SetMatrix(1, 1, 0, 0, 0, 0, 0, 0, 0);
             p.SetColorAlpha(128);
             p.ClippingDepth(3);
         },
         "89 06 46 02 00 07 00 02 00 05 00"},
        {"consecutive depths and characters share the clip depth", 8,
         [](auto& p) {
             p.PlaceID(10);
             p.Depth(20);
             // With PlaceCnt 3 the writer emits three tags, each one depth and one character
             // higher than the last, all with the same clip depth.
             p.PlaceCnt(3);
             p.ClippingDepth(1);
         },
         "87 06 42 14 00 0A 00 15 00 87 06 42 15 00 0B 00 15 00 87 06 42 16 00 0C 00 15 00"},
        {"ratio and name", 8,
         [](auto& p) {
             p.Depth(1);
             p.Ratio(6554);
             p.Name(QStringLiteral("mc"));
         },
         "88 06 31 01 00 9A 19 6D 63 00"},
        {"a name in UTF-8 from SWF 6", 6,
         [](auto& p) {
             p.PlaceID(1);
             p.Depth(1);
             p.Name(QStringLiteral("ボタン"));
         },
         "8F 06 22 01 00 01 00 E3 83 9C E3 82 BF E3 83 B3 00"},
        {"a name in the code page below SWF 6", 5,
         [](auto& p) {
             p.PlaceID(1);
             p.Depth(1);
             p.Name(QStringLiteral("ボタン"));
         },
         "8C 06 22 01 00 01 00 83 7B 83 5E 83 93 00"},
        {"colour terms", 8,
         [](auto& p) {
             p.PlaceID(1);
             p.Depth(1);
             p.SetColorTransform(256, 256, 256, 255, 0, 0, 128, 0);
         },
         "90 06 0A 01 00 01 00 E9 00 40 10 02 00 FF 00 00 00 00"},
        {"blend mode and filters are absent at SWF 7", 7,
         [](auto& p) {
             p.PlaceID(5);
             p.Depth(1);
             auto filters = std::make_shared<clsFilterData>();
             filters->blBlur(true);
             p.inFilter(filters);
             // Below SWF 8 the tag keeps its older form even with a filter and a blend mode set.
             p.eBlend(3);
         },
         "85 06 02 01 00 05 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SWFVersionScope version(c.version);
        clsSWFTagPlaceObject place;
        c.setup(place);
        EXPECT_EQ(Written(place), c.bytes);
    }
}

TEST(clsSWFTagPlaceObject, BlendModeAndFiltersMakePlaceObject3AtSWF8) {
    SWFVersionScope version(8);
    auto filters = std::make_shared<clsFilterData>();
    filters->blBlur(true);
    filters->blEditColor(true); // reaches the movie as the colour transform, not as a filter

    mdlSWFTag::InitSWFBuffer();
    // The expected filter list comes from the same writer, so this test checks only where the list
    // is placed.
    mdlSWFTag::SetFilterList(*filters, 1);
    const QString filterList = Hex(mdlSWFTag::Written());

    struct {
        bool blend;
        bool filter;
        const char* flags2;
        QString tail;
    } const cases[] = {
        {true, true, "03", filterList + " 0C"},
        {true, false, "02", QStringLiteral("0C")},
        {false, true, "01", filterList},
    };
    for (const auto& c : cases) {
        clsSWFTagPlaceObject place;
        place.PlaceID(5);
        place.Depth(1);
        if (c.filter)
            place.inFilter(filters);
        if (c.blend)
            place.eBlend(12);
        // At SWF 8 either a blend mode or a filter makes the tag version 3, code 70.
        EXPECT_EQ(place.Ver(), 3);
        EXPECT_EQ(place.TagNum(), 70);
        const QString written = Written(place);
        // The filter list comes before the blend byte, so blend mode 12 appears as 0C at the end.
        const QString body = QStringLiteral("02 %1 01 00 05 00 %2").arg(c.flags2, c.tail);
        EXPECT_EQ(written.mid(6), body); // after the short header
        // Edit colour is set too, but it counts as no filter, so the count is 1.
        EXPECT_EQ(place.FilterCount(), c.filter ? 1 : 0);
    }
}

TEST(clsSWFTagPlaceObject, FiltersAreNotKeptBelowSWF8) {
    auto filters = std::make_shared<clsFilterData>();
    filters->blBlur(true);
    filters->blGlow(true);
    clsSWFTagPlaceObject place;
    {
        SWFVersionScope version(7);
        place.inFilter(filters);
        // Below SWF 8 the filter data is discarded on assignment.
        EXPECT_EQ(place.FilterCount(), 0);
        EXPECT_EQ(place.inFilter(), nullptr);
    }
    SWFVersionScope version(8);
    place.inFilter(filters);
    EXPECT_EQ(place.FilterCount(), 2);
    EXPECT_EQ(place.inFilter(), filters);
    // Assigning nullptr clears the count.
    place.inFilter(nullptr);
    EXPECT_EQ(place.FilterCount(), 0);
}

// A body of up to 62 bytes keeps the length in the header's low six bits. At 63, the value 0x3F
// marks the long form, and a 32-bit length follows.
TEST(clsSWFTagPlaceObject, HeaderIsShortBelow63BytesAndTheFreedBytesAreZero) {
    struct {
        qsizetype nameLength;
        const char* header;
    } const cases[] = {
        {56, "BE 06 22"},             // body of 62 bytes
        {57, "BF 06 3F 00 00 00 22"}, // body of 63 bytes
    };
    for (const auto& c : cases) {
        clsSWFTagPlaceObject place;
        place.PlaceID(5);
        place.Depth(1);
        place.Name(QString(c.nameLength, QLatin1Char('n')));
        const QString written = Written(place);
        EXPECT_TRUE(written.startsWith(QLatin1String(c.header))) << written.toStdString();
        EXPECT_TRUE(written.endsWith(QLatin1String("6E 00")));
        // The eight bytes of the shared buffer after the write position must read zero, so nothing
        // stale follows the tag.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(mdlSWFTag::SWFBuffer.at(mdlSWFTag::BytePos + i), '\0');
    }
}

TEST(clsSWFTagPlaceObject, ClipEventFieldsFollowTheVersion) {
    FakeScripts scripts;
    struct {
        const char* name;
        std::int32_t version;
        const char* script;
        const char* bytes;
    } const cases[] = {
        {"32-bit fields from SWF 6 with a key press", 6, "1:A|20000/65:B",
         "A4 06 82 01 00 05 00 00 00 01 00 02 00 "
         "01 00 00 00 02 00 00 00 41 00 "
         "00 00 02 00 03 00 00 00 41 42 00 "
         "00 00 00 00"},
        {"16-bit fields below SWF 6; a handler with no event left there is left out", 5,
         "1:A|40000:B", "93 06 82 01 00 05 00 00 00 01 00 01 00 02 00 00 00 41 00 00 00"},
        {"no event left at all: no clip actions", 5, "40000:B", "85 06 02 01 00 05 00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SWFVersionScope version(c.version);
        clsSWFTagPlaceObject place;
        place.PlaceID(5);
        place.Depth(1);
        ASSERT_TRUE(place.SetAnction(QString::fromLatin1(c.script)));
        // The compiler is called in mode 2 with the movie's version.
        EXPECT_EQ(scripts.lastMode, 2);
        EXPECT_EQ(scripts.lastVersion, c.version);
        EXPECT_EQ(Written(place), c.bytes);
    }
}

TEST(clsSWFTagPlaceObject, SetAnctionKeepsCompiledHandlersInOrder) {
    FakeScripts scripts;
    struct {
        const char* name;
        const char* script;
        bool result;
        std::vector<QByteArray> actions;
    } const cases[] = {
        {"an empty body is dropped", "1:A|2:|4:C", true, {"A", "C"}},
        {"an empty script changes nothing", "", true, {"X"}},
        {"a parse error keeps the old actions", "1:A|!", false, {"X"}},
        {"a compile error empties the list", "1:A|2:bad", false, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clsSWFTagPlaceObject place;
        // A preset action shows in each case whether the old list survives.
        place.MCAction(1, "X");
        EXPECT_EQ(place.SetAnction(QString::fromLatin1(c.script)), c.result);
        std::vector<QByteArray> actions;
        for (const auto& a : place.ClipActions())
            actions.push_back(a.Actions);
        EXPECT_EQ(actions, c.actions);
    }
    clsSWFTagPlaceObject place;
    ASSERT_TRUE(place.SetAnction(QStringLiteral("1:A|2:|4:C")));
    // With the empty body dropped, the second handler is the one for event 4.
    EXPECT_EQ(place.ClipActions()[1].Flags, 4);
    // The event flags are ORed together: 1 | 4 = 5.
    EXPECT_EQ(place.GetClipEventFlags(), 5);
}

// Brightness adds 255 × bright / 100 to the red add term. For example, 50 gives 127, truncated;
// 100 on top of 20 is capped at 255; and -100 on top of -200 gives -455, with no floor. The alpha
// multiplier is 256 × MultA / 100 × toumei / 100, so 50 and 50 give 64. MultG 50 gives 128.
TEST(clsSWFTagPlaceObject, EditColourFilterFoldsInBrightnessAndOpacity) {
    struct {
        std::int32_t bright, toumei, add, multA;
        std::int32_t addRed, multAlpha;
    } const cases[] = {
        {100, 100, 20, 100, 255, 256},     // capped at 255
        {-100, 100, -200, 100, -455, 256}, // no floor
        {0, 50, 0, 50, 0, 64},
        {50, 100, 0, 100, 127, 256},
    };
    for (const auto& c : cases) {
        clsFilterEditColor filter;
        filter.AddR(c.add);
        filter.AddA(7);
        filter.MultA(c.multA);
        filter.MultG(50);
        clsSWFTagPlaceObject place;
        place.SetEditColorFilter(filter, c.bright, c.toumei);
        EXPECT_EQ(place.AddRed(), c.addRed);
        EXPECT_EQ(place.MultAlpha(), c.multAlpha);
        EXPECT_EQ(place.MultGreen(), 128);
        EXPECT_EQ(place.AddAlpha(), 7); // brightness never reaches alpha
        EXPECT_TRUE(place.blHasColorTransform());
    }
}

TEST(clsSWFTagPlaceObject, SettersRaiseThePresenceFlags) {
    clsSWFTagPlaceObject place;
    EXPECT_FALSE(place.blHasMatrix());
    place.blMatrixMorphing(true);
    EXPECT_TRUE(place.blHasMatrix());
    place.blColorMorphing(true);
    EXPECT_TRUE(place.blHasColorTransform());
    place.blColorMorphing(false);
    EXPECT_FALSE(place.blHasColorTransform());
    // Resetting the colour transform clears the presence flag and restores the default values.
    place.InitColorTransform();
    EXPECT_FALSE(place.blHasColorTransform());
    EXPECT_TRUE(place.CkColorDefault());
}

TEST(clsSWFTagPlaceObject, MorphingChecksCompareEveryPart) {
    clsSWFTagPlaceObject a;
    a.SetMatrix(1, 1, 0, 100, 200, 0, 0, 0, 0);
    clsSWFTagPlaceObject b;
    b.SetMatrix(1, 1, 0, 100, 200, 0, 0, 0, 0);
    EXPECT_FALSE(a.CkMatrixMorphing(b));
    // Only the last matrix argument differs, yet the matrices count as morphing, so every part is
    // compared.
    b.SetMatrix(1, 1, 0, 100, 200, 0, 0, 0, 0.5f);
    EXPECT_TRUE(a.CkMatrixMorphing(b));
    EXPECT_FALSE(a.CkColorMorphing(b));
    b.SetColorAlpha(255);
    // An alpha of 255 against the default alpha counts as colour morphing.
    EXPECT_TRUE(a.CkColorMorphing(b));

    SWFVersionScope version(8);
    auto fa = std::make_shared<clsFilterData>();
    auto fb = std::make_shared<clsFilterData>();
    a.inFilter(fa);
    b.inFilter(fb);
    fb->blBlur(true);
    fb->fltBlur()->BlurX(10);
    EXPECT_FALSE(a.CkFilterMorphing(b)); // only filters enabled here are looked at
    fa->blBlur(true);
    EXPECT_TRUE(a.CkFilterMorphing(b));
}

TEST(clsSWFTagPlaceObject, CopyWritesTheSameTag) {
    for (const std::int32_t v : {7, 8}) {
        SWFVersionScope version(v);
        clsSWFTagPlaceObject place;
        place.PlaceID(3);
        place.Depth(4);
        place.PlaceCnt(2);
        place.SetMatrix(2, 0.5f, 30, 400, -200, 10, 10, 5, 0);
        place.SetColorTransform(128, 256, 256, 10, 0, 0, 200, 0);
        place.Ratio(100);
        place.Name(QStringLiteral("x"));
        place.eBlend(2);
        auto filters = std::make_shared<clsFilterData>();
        filters->blBlur(true);
        place.inFilter(filters);
        place.blFilterMorphing(false);
        place.LayerIndex(5);
        auto copy = place.Copy();
        EXPECT_EQ(Written(*copy), Written(place));
        // The copy writes the same bytes but does not keep the layer index, and its
        // filter-morphing flag is back to true.
        EXPECT_EQ(copy->LayerIndex(), 0);
        EXPECT_TRUE(copy->blFilterMorphing());
        // The blend mode survives the copy only at SWF 8.
        EXPECT_EQ(copy->blHasBlend(), v == 8);
    }
}

} // namespace
