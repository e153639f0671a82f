// Letters of a static text fitted to a path: spacing (even or by letter spacing), order,
// position and angle on straight and curved segments, the base line, and the one-letter texts.
#include "SWFTestSupport.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/PropertyFactory.h"
#include "model/symbols/SymbolType.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/symbols/clsSymbolData.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/FitShapeSource.h"
#include "swf/SWFCodePoints.h"
#include "swf/SWFShapeSource.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineText.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A builder whose cache holds the font "Face" with glyphs 10 px wide at 10 px (1024 units).
struct FitMovie {
    // Each test builds its own movie, so character IDs start again from 1 and the font cache holds
    // only the code points of `chars`. The default "ABDE" covers every letter the straight-path
    // cases use.
    explicit FitMovie(std::int32_t version = 6, const QString& chars = QStringLiteral("ABDE"))
        : scope(version) {
        fonts = std::make_shared<clsFontAdmin>();
        auto font = fonts->CinFontObject(QStringLiteral("Face_"));
        // Every code point gets an empty outline with an advance of 1024 units. At the 10 px size
        // fitText sets, that makes each letter 10 px wide, so the letter offsets checked below are
        // 5 px.
        for (const char32_t c : SWFCodePoints(chars)) {
            fonts::GlyphOutline g;
            g.cellIncX = 1024;
            font->AddGlyph(c, g);
        }
        swf.FontAdmin(fonts);
        swf.InitSWF();
        // One frame, because OneTextPerDistinctCharacter saves frame 1.
        swf.FrameCount(1);
    }
    // Members are built in declaration order, so the version scope is in force before `fonts` and
    // `swf` are constructed. It is destroyed last, so it outlasts both.
    SWFVersionScope scope;
    std::shared_ptr<clsFontAdmin> fonts;
    clsSWFAdmin swf;
};

// Font "Face" at size 10, with the remaining fit options left as the property's defaults; each
// case changes only what it tests.
clsPropertyText fitText(const QString& letters) {
    clsPropertyText t;
    t.FontName(QStringLiteral("Face"));
    t.FontSize(10);
    t.InitialText(letters);
    return t;
}

// A path through points (pixels) of straight lines.
FitPath polyline(std::vector<PointF> points) {
    // Pixel coordinates become twips by multiplying by 20 and truncating. `points` must hold at
    // least one point, since `points[0]` is read unconditionally.
    clsSWFTShapeRecords r;
    r.MovePenTo(static_cast<std::int32_t>(points[0].x * 20),
                static_cast<std::int32_t>(points[0].y * 20));
    for (size_t i = 1; i < points.size(); ++i)
        r.DrawLineTo(static_cast<std::int32_t>(points[i].x * 20),
                     static_cast<std::int32_t>(points[i].y * 20));
    return clsSWFAdmin::MkFitPath(r, 1.0f, 1.0f);
}

// One expected letter: its centre in pixels and its angle in degrees.
struct Placed {
    float x, y, angle;
};

// Worked numbers: "ABD" spread evenly over 100 px lands at 0, 50 and 100. On the 200 px square,
// the expected centres lie 52.5 px apart along the outline (0, 52.5, 105, 157.5), so B sits 2.5 px
// down the right side. With letter spacing 2, the second centre is 10 + 2 = 12. Right alignment
// puts B at 100 and A 10 px before it. Centring the 10 px between two centres about 50 gives 45
// and 55.
TEST(FitText, LettersAlongStraightPaths) {
    const std::vector<PointF> line{{0, 0}, {100, 0}};
    const std::vector<PointF> square{{0, 0}, {50, 0}, {50, 50}, {0, 50}, {0, 0}};
    const std::vector<PointF> down{{20, 0}, {20, 100}};
    struct Case {
        const char* name;
        const char* letters;
        std::vector<PointF> path;
        std::function<void(clsPropertyText&)> change;
        std::vector<Placed> expected; // in text order
    };
    const Case cases[] = {
        {"even over an open path: first at the start, last at the end",
         "ABD",
         line,
         [](clsPropertyText& t) { t.blFitEven(true); },
         {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}}},
        {"from the end",
         "ABD",
         line,
         [](clsPropertyText& t) {
             t.blFitEven(true);
             t.blFitOpposite(true);
         },
         {{100, 0, 0}, {50, 0, 0}, {0, 0, 0}}},
        {"even over a closed path: a gap after the last letter too",
         "ABDE",
         square,
         [](clsPropertyText& t) { t.blFitEven(true); },
         {{0, 0, 0}, {50, 2.5f, 90}, {45, 50, 180}, {0, 42.5f, -90}}},
        {"one letter, even: at the start",
         "A",
         line,
         [](clsPropertyText& t) { t.blFitEven(true); },
         {{0, 0, 0}}},
        {"left: the first centre at the start; letter spacing 2 px",
         "AB",
         line,
         [](clsPropertyText& t) { t.FontCharSpace(2); },
         {{0, 0, 0}, {12, 0, 0}}},
        {"right: the last centre at the end",
         "AB",
         line,
         [](clsPropertyText& t) { t.Alignment(1); },
         {{90, 0, 0}, {100, 0, 0}}},
        {"centre",
         "AB",
         line,
         [](clsPropertyText& t) { t.Alignment(2); },
         {{45, 0, 0}, {55, 0, 0}}},
        {"beyond the end: at the end point",
         "ABDE",
         {{0, 0}, {20, 0}},
         [](clsPropertyText&) {},
         {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {20, 0, 0}}},
        {"centred and longer than the path: backwards along the first line",
         "ABDE",
         {{0, 0}, {20, 0}},
         [](clsPropertyText& t) { t.Alignment(2); },
         {{-5, 0, 0}, {5, 0, 0}, {15, 0, 0}, {20, 0, 0}}},
        {"top on the path: letters hang below it",
         "A",
         line,
         [](clsPropertyText& t) { t.eBasePos(0); },
         {{0, 5, 0}}},
        {"bottom on a downward path: shifted right",
         "A",
         down,
         [](clsPropertyText& t) { t.eBasePos(2); },
         {{25, 0, 90}}},
        {"top on a downward path: shifted left",
         "A",
         down,
         [](clsPropertyText& t) { t.eBasePos(0); },
         {{15, 0, 90}}},
        {"letters that do not turn",
         "A",
         down,
         [](clsPropertyText& t) { t.blFitAngle(false); },
         {{20, 0, 0}}},
        {"up and left: a letter at a corner follows the segment it ends",
         "ABD",
         {{100, 100}, {100, 90}, {0, 90}},
         [](clsPropertyText&) {},
         {{100, 100, -90}, {100, 90, -90}, {90, 90, 180}}},
    };
    // A fresh FitMovie per case keeps IDs and the font cache from leaking between cases.
    // SCOPED_TRACE comes after the call, so a failure inside GetNewFitLetters is reported without
    // the case name.
    for (const Case& c : cases) {
        FitMovie m;
        clsPropertyText text = fitText(QString::fromLatin1(c.letters));
        c.change(text);
        const auto letters = m.swf.GetNewFitLetters(1, text, polyline(c.path));
        SCOPED_TRACE(c.name);
        ASSERT_EQ(letters.size(), c.expected.size());
        for (size_t i = 0; i < letters.size(); ++i) {
            EXPECT_EQ(letters[i].character, char32_t(c.letters[i]));
            EXPECT_NEAR(letters[i].X, c.expected[i].x, 0.01) << i;
            EXPECT_NEAR(letters[i].Y, c.expected[i].y, 0.01) << i;
            EXPECT_NEAR(letters[i].Angle, c.expected[i].angle, 0.01) << i;
            // Both offsets are half of a 10 px letter, whatever the path, alignment or base line.
            EXPECT_EQ(letters[i].OffsetX, 5.0f);
            EXPECT_EQ(letters[i].OffsetY, 5.0f);
        }
    }
}

// The control point is absolute: at t = 0.5 the curve gives ((0 + 200 + 200) / 4, (100 - 200 +
// 100) / 4) = (100, 0).
TEST(FitText, AlongACurve) {
    // A quadratic arch from (0, 100) over (100, -100) to (200, 100) px: a centred letter stands
    // at its apex (100, 0), level; letters before and after lean up and down.
    clsSWFTShapeRecords r;
    r.MovePenTo(0, 2000);
    r.DrawCurveTo(2000, -2000, 4000, 2000);
    const FitPath path = clsSWFAdmin::MkFitPath(r, 1.0f, 1.0f);
    // A curve becomes two points: the control point, typed 1, then the end point.
    ASSERT_EQ(path.points.size(), 2u);
    EXPECT_EQ(path.points[0].type, 1);
    FitMovie m;
    clsPropertyText text = fitText(QStringLiteral("ABD"));
    text.Alignment(2);
    const auto letters = m.swf.GetNewFitLetters(1, text, path);
    ASSERT_EQ(letters.size(), 3u);
    // The arc-length search stops within 5 twips and a parameter step of 0.005.
    EXPECT_NEAR(letters[1].X, 100, 1);
    EXPECT_NEAR(letters[1].Y, 0, 1);
    EXPECT_NEAR(letters[1].Angle, 0, 1);
    EXPECT_LT(letters[0].Angle, -5);
    EXPECT_GT(letters[2].Angle, 5);
    EXPECT_NEAR(letters[0].Angle, -letters[2].Angle, 2);
    // 10 px apart along the arc.
    EXPECT_NEAR(std::hypot(letters[1].X - letters[0].X, letters[1].Y - letters[0].Y), 10, 1);
}

// The scales are 2 across and 0.5 down. 399 twips becomes 9.5, not 9.975, which shows that whole
// pixels (19) are taken before scaling. The fill change adds no point.
TEST(FitText, PathOfAShape) {
    clsSWFTShapeRecords r;
    r.SetFill0(1);
    r.MovePenTo(210, 399);
    r.DrawLineTo(1000, 399);
    r.DrawCurveTo(1500, 399, 1500, 1000);
    r.MovePenTo(0, 0); // a later move replaces the start; the points stay
    r.DrawLineTo(100, 100);
    const FitPath path = clsSWFAdmin::MkFitPath(r, 2.0f, 0.5f);
    EXPECT_EQ(path.start, (PointF{0, 0}));
    ASSERT_EQ(path.points.size(), 4u);
    // Types and points traced: line end (1000, 399) becomes (100, 9.5). Curve control (1500, 399)
    // becomes (150, 9.5), typed 1. Curve end (1500, 1000) becomes (150, 25). The last line end
    // (100, 100) becomes (10, 2.5).
    const std::vector<std::pair<std::int32_t, PointF>> expected{
        {0, {100, 9.5f}}, {1, {150, 9.5f}}, {0, {150, 25}}, {0, {10, 2.5f}}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(path.points[i].type, expected[i].first) << i;
        EXPECT_EQ(path.points[i].xy, expected[i].second) << i;
    }
}

// Tag codes of what the frame writes, its placed definitions only.
std::vector<std::int32_t> tagCodes(const QByteArray& bytes) {
    // Each SWF tag header is a little-endian 16-bit word: its top 10 bits are the code and its low
    // 6 bits the length.
    std::vector<std::int32_t> codes;
    // The loop stops once fewer than two bytes are left for a header.
    for (qsizetype at = 0; at + 2 <= bytes.size();) {
        const int header = std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8;
        std::int32_t length = header & 0x3F;
        at += 2;
        // A length of 0x3F marks the long form. A 4-byte length follows; its low two bytes are
        // read and all four are skipped.
        if (length == 0x3F) {
            length = std::uint8_t(bytes[at]) | std::uint8_t(bytes[at + 1]) << 8;
            at += 4;
        }
        codes.push_back(header >> 6);
        at += length;
    }
    return codes;
}

// "AAB" has two distinct characters, so two letter texts are defined and the second A reuses the
// first one's ID and property object.
TEST(FitText, OneTextPerDistinctCharacter) {
    for (const std::int32_t version : {6, 8}) {
        FitMovie m(version);
        const auto letters =
            m.swf.GetNewFitLetters(1, fitText(QStringLiteral("AAB")), polyline({{0, 0}, {100, 0}}));
        SCOPED_TRACE(version);
        // ID 1 the font, 2 the measuring text, 3 and 4 the letters A and B.
        EXPECT_EQ(m.swf.DefineID(), 4);
        ASSERT_EQ(letters.size(), 3u);
        EXPECT_EQ(letters[0].DefineID, 3);
        EXPECT_EQ(letters[1].DefineID, 3);
        EXPECT_EQ(letters[1].props, letters[0].props) << "the second A reuses the first";
        EXPECT_EQ(letters[2].DefineID, 4);
        EXPECT_EQ(letters[0].props->InitialText(), QStringLiteral("A"));
        // 10 px is 200 twips.
        EXPECT_EQ(letters[0].props->Width(), 200) << "twips";
        EXPECT_EQ(letters[0].props->height(), 200);
        EXPECT_FALSE(letters[0].props->FitShapeSymbol());
        const auto a = std::dynamic_pointer_cast<clsSWFTagDefineText>(m.swf.DefineObj(3));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->Text(), QStringLiteral("A"));
        EXPECT_EQ(m.fonts->AuthorFrame(1), 1) << "the letters record the font's first use";
        // The frame's definitions: each letter's text, from SWF 8 followed by its settings.
        m.swf.IncPlaceCount(2, 3);
        mdlSWFTag::InitSWFBuffer();
        m.swf.Frame(1)->Save();
        // In the SWF tag numbering, 33 is DefineText2, 74 is CSMTextSettings and 1 is ShowFrame,
        // which ends the frame.
        const std::vector<std::int32_t> expected =
            version >= 8 ? std::vector<std::int32_t>{33, 74, 33, 74, 1}
                         : std::vector<std::int32_t>{33, 33, 1};
        EXPECT_EQ(tagCodes(mdlSWFTag::Written()), expected);
    }
}

// Both failures report vb::err::InvalidArgument through errorOf.
TEST(FitText, Failures) {
    FitMovie m;
    EXPECT_EQ(errorOf([&] { m.swf.GetNewFitLetters(1, fitText(QStringLiteral("A")), FitPath{}); }),
              vb::err::InvalidArgument)
        << "a path without points";

    // 513 consecutive code points from U+4E00 are all distinct, and `big` gets a glyph for each.
    // So the only thing that can fail is the count of distinct characters.
    QString many;
    for (int i = 0; i < 513; ++i)
        many.append(QChar(0x4E00 + i));
    FitMovie big(6, many);
    clsPropertyText text = fitText(many);
    EXPECT_EQ(errorOf([&] {
                  big.swf.GetNewFitLetters(1, text, polyline({{0, 0}, {100, 0}}));
              }),
              vb::err::InvalidArgument)
        << "the 513th distinct character";
    // Exactly 512 distinct characters are accepted and yield one letter each.
    text.InitialText(many.left(512));
    EXPECT_EQ(big.swf.GetNewFitLetters(1, text, polyline({{0, 0}, {100, 0}})).size(), 512u);
}

// A vector kind of 120 x 40 pixels whose first sub-shape is `records` (none without).
class FakeFitVector : public PropertyObject, public FitShapeSource, public SWFShapeSource {
public:
    QString TypeText() const override { return {}; }
    void CopyTo(PropertyObject&) const override {}
    void Load(clsCSV&) override {}
    void Save(clsCSV&) override {}
    // The fitted sprite takes this size, as the sprite test checks.
    std::optional<QSize> PixelSize() const override { return QSize(120, 40); }

    // Returning null when `records` is unset makes "a vector without sub-shapes".
    const SWFShapeSource* FirstSubShape() const override { return records ? this : nullptr; }

    std::int32_t Ver() const override { return 3; }
    std::shared_ptr<clsSWFTShapeRecords> inSWFTShapeRecords() const override { return records; }
    // No fill or line styles; only the records are used here.
    std::shared_ptr<SWFFillStyleList> colFillStyles() const override { return nullptr; }
    std::shared_ptr<SWFLineStyleList> colLineStyles() const override { return nullptr; }
    bool blUsesNonScalingStrokes() const override { return false; }
    bool blUsesScalingStrokes() const override { return false; }

    // Set by fitVector; stays null for the sub-shape-less case.
    std::shared_ptr<clsSWFTShapeRecords> records;
};

// Records the layers the sprite asks the timeline pass to write.
class LayerRecorder : public TimelineWriter {
public:
    // Installs itself as the timeline writer for its lifetime and uninstalls on destruction.
    // Copying is deleted so that only one object makes that install and uninstall pair.
    LayerRecorder() { TimelineWriterBridge::Install(this); }
    ~LayerRecorder() override { TimelineWriterBridge::Install(nullptr); }
    LayerRecorder(const LayerRecorder&) = delete;
    LayerRecorder& operator=(const LayerRecorder&) = delete;
    void WriteLayers(clsSWFAdmin&, const std::shared_ptr<LayerCollection>& layers, clsSWFAdmin&,
                     POINT&) override {
        // Keeps the shared pointer, so the test can compare it with the sprite's own layer
        // collection.
        written = layers;
    }
    std::shared_ptr<clsSWFTagPlaceObject>
    WriteEditFrame(clsSWFAdmin&, const std::shared_ptr<LayerCollection>&, std::int32_t,
                   std::int32_t, clsSWFAdmin&, POINT&,
                   vb::List<std::shared_ptr<clsSWFTagPlaceObject>>&, std::int32_t, std::int32_t,
                   QString&) override {
        // Returns null.
        return nullptr;
    }
    std::shared_ptr<LayerCollection> written;
};

// A vector symbol of the fake kind; its path runs from (0, 0) to (100, 0) pixels.
std::shared_ptr<clsSymbolData> fitVector(bool withSubShape) {
    // Its property data comes from the factory. Outside a PropertyFactory::ScopedKind for vectors,
    // the reference cast throws std::bad_cast.
    auto s = std::make_shared<clsSymbolData>();
    s->eType(SymbolType::Vector);
    if (withSubShape) {
        auto records = std::make_shared<clsSWFTShapeRecords>();
        records->MovePenTo(0, 0);
        // 2000 twips is 100 px, which gives the 0 / 50 / 100 px centres the sprite test expects.
        records->DrawLineTo(2000, 0);
        dynamic_cast<FakeFitVector&>(*s->PropertyData()).records = records;
    }
    return s;
}

// The scoped kind makes every vector symbol created in this test a FakeFitVector; it is undone
// when the test ends.
TEST(FitText, FittedTextBecomesASpriteOfOneLayerPerLetter) {
    PropertyFactory::ScopedKind vectors(SymbolType::Vector,
                                        [] { return std::make_shared<FakeFitVector>(); });
    struct Case {
        bool opposite;
        std::vector<float> x; // letter centres in text order
    };
    // Three letters spread evenly over 100 px fall at 0, 50 and 100. Fitting from the opposite end
    // reverses them, while layer order stays in text order.
    for (const Case& c : {Case{false, {0, 50, 100}}, Case{true, {100, 50, 0}}}) {
        SCOPED_TRACE(c.opposite);
        // The recorder is declared in the loop, so each case installs a fresh one and uninstalls
        // it afterwards.
        LayerRecorder timeline;
        FitMovie m;
        clsPropertyText text = fitText(QStringLiteral("ABA"));
        text.blFitEven(true);
        text.blFitOpposite(c.opposite);
        text.FitShapeSymbol(fitVector(true));
        const auto tag = m.swf.GetNewFitText(1, 6, text);
        // 1 the font, 2 the measuring text, 3 and 4 the letters A and B, then the sprite.
        EXPECT_EQ(tag->ID(), 5);
        EXPECT_EQ(m.swf.DefineObj(5), tag);
        const auto sprite = text.inSprite();
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->PixelSize(), QSize(120, 40)) << "the vector's size";
        // The sprite's layers go to the timeline writer as the same collection object, not a copy
        // of it.
        EXPECT_EQ(timeline.written, sprite->colLayer());
        const auto& layers = *sprite->colLayer();
        ASSERT_EQ(layers.Count(), 3);
        const QString order = QStringLiteral("ABA");
        for (std::int32_t i = 1; i <= 3; ++i) {
            SCOPED_TRACE(i);
            const auto& symbol = layers(i)->SymbolData();
            EXPECT_EQ(symbol->eType(), SymbolType::Text);
            EXPECT_EQ(symbol->PropertyData()->InitialText(), QString(order[i - 1]));
            // Both A layers point at ID 3, the first A's text; B has ID 4.
            EXPECT_EQ(symbol->DefineID(), order[i - 1] == u'A' ? 3 : 4);
            ASSERT_EQ(layers(i)->ObjectCount(), 1);
            const auto* e =
                dynamic_cast<const clsLayerObjElement*>(layers(i)->Object(1)->Object().get());
            ASSERT_TRUE(e);
            EXPECT_EQ(e->X(), c.x[static_cast<size_t>(i - 1)]);
            EXPECT_EQ(e->Y(), 0);
            EXPECT_EQ(e->OffsetX(), 5) << "half the letter's width";
            EXPECT_EQ(e->OffsetY(), 5) << "half the text size";
            // The path is horizontal, so no letter turns.
            EXPECT_EQ(e->Angle(), 0);
        }
        EXPECT_EQ(layers(1)->SymbolData(), layers(3)->SymbolData()) << "one symbol per character";
    }
}

// Each case must fail with vb::err::InvalidArgument and leave no sprite on the text.
TEST(FitText, FittingNeedsAVectorWithASubShape) {
    PropertyFactory::ScopedKind vectors(SymbolType::Vector,
                                        [] { return std::make_shared<FakeFitVector>(); });
    // A text symbol stands for a fit shape of the wrong kind.
    auto notVector = std::make_shared<clsSymbolData>();
    notVector->eType(SymbolType::Text);
    struct Case {
        const char* name;
        std::shared_ptr<clsSymbolData> shape;
    };
    const Case cases[] = {
        {"no fit shape", nullptr},
        {"a fit shape that is no vector", notVector},
        {"a vector without sub-shapes", fitVector(false)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FitMovie m;
        clsPropertyText text = fitText(QStringLiteral("AB"));
        text.FitShapeSymbol(c.shape);
        EXPECT_EQ(errorOf([&] { m.swf.GetNewFitText(1, 6, text); }), vb::err::InvalidArgument);
        EXPECT_FALSE(text.inSprite());
    }
}

} // namespace
