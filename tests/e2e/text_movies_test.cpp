// Texts in whole movies: static texts with embedded glyphs (Japanese in SWF 6 and SWF 4, right
// and centre alignment over several lines) and text fields with embedded and device fonts. The
// player must draw ink inside each text's bounds and nowhere else.
#include "E2E.h"
#include "PlayerComparison.h"
#include "model/symbols/clsPropertyText.h"
#include "swf/SWFPlacement.h"
#include "swf/SWFTag.h"
#include "swf/clsFontAdmin.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTShapeRecords.h"
#include "swf/clsSWFTagDefineEditText.h"
#include "swf/clsSWFTagDefineText.h"
#include "swf/mdlSWFTag.h"
#include "swf/mdlSWFTagRecords.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace {

QString S(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// A PlaceObject2 of one character at a position: the builder's placement tag is not part of
// these tests.
class Place : public SWFTag, public SWFPlacement {
public:
    Place(std::int32_t id, std::int32_t depth, std::int32_t x, std::int32_t y)
        : Place(id, depth, SWFMatrix{0x10000, 0x10000, 0, 0, x, y}) {}
    Place(std::int32_t id, std::int32_t depth, SWFMatrix matrix)
        : id_(id), depth_(depth), matrix_(matrix) {}
    std::int32_t TagNum() const override { return 26; }
    std::int32_t PlaceID() const override { return id_; }
    std::int32_t PlaceCnt() const override { return 1; }
    void Save() override {
        const std::int32_t body = mdlSWFTag::StartLongTag(TagNum());
        mdlSWFTag::SetBytes(1, 0x06); // character, matrix
        mdlSWFTag::SetBytes(2, depth_);
        mdlSWFTag::SetBytes(2, id_);
        mdlSWFTag::SetMatrixRecord(matrix_);
        mdlSWFTag::FinishLongTag(body);
    }

private:
    std::int32_t id_, depth_;
    SWFMatrix matrix_;
};

constexpr int kStageW = 400;
constexpr int kStageH = 300;

// A text's place on the stage, pixels, and what to check of its lines.
struct Expected {
    QRect bounds;
    std::vector<int> lineTops; // stage y of each line's top, for the alignment checks
    int lineHeight = 0;
    int alignment = 0;
    bool inkToTheEnd = false; // the last tenth of the bounds has ink too
};

clsPropertyText textProps(const QString& face, const QString& text, int size, int alignment = 0) {
    clsPropertyText t;
    t.FontName(face);
    t.InitialText(text);
    t.FontSize(size);
    t.Alignment(alignment);
    t.FontColor(0x000000);
    return t;
}

class TextMovie {
public:
    TextMovie(std::int32_t version, std::vector<clsPropertyText> texts)
        : saved_(mdlSWFTag::CurrentSWFVersion), texts_(std::move(texts)) {
        mdlSWFTag::CurrentSWFVersion = version;
        fonts_ = std::make_shared<clsFontAdmin>();
        for (const auto& t : texts_)
            fonts_->SetOutLine(t);
        fonts_->blSJis(version < 5);
        swf.SetDimension(0, kStageW * 20, 0, kStageH * 20, 0);
        swf.Ver(version);
        swf.FontAdmin(fonts_);
        swf.InitSWF();
        swf.FrameCount(1);
        swf.BackGroundColor(0xFFFFFF);
    }
    ~TextMovie() { mdlSWFTag::CurrentSWFVersion = saved_; }

    // Places text i (static) at (x, y) px.
    Expected placeStatic(size_t i, int x, int y) {
        auto tag = swf.GetNewText(2, texts_.at(i));
        swf.AddTag(1, tag, true);
        swf.AddPlaceObj(1, std::make_shared<Place>(tag->ID(), ++depth_, x * 20, y * 20));
        RECT bounds;
        tag->LayoutText(true, bounds);
        Expected e;
        e.bounds = QRect(x, y, (bounds.right + 19) / 20, (bounds.bottom + 19) / 20);
        const int lines = static_cast<int>(tag->Text().count(QLatin1Char('\n'))) + 1;
        for (int k = 0; k < lines; ++k)
            e.lineTops.push_back(y + k * (tag->FontSize() + tag->FontLeading()) / 20);
        e.lineHeight = tag->FontSize() / 20;
        e.alignment = tag->Alignment();
        return e;
    }
    // Places text i (static) with a placement matrix; gives its DefineText2.
    std::shared_ptr<clsSWFTagDefineText> placeStatic(size_t i, const SWFMatrix& matrix) {
        auto tag = swf.GetNewText(2, texts_.at(i));
        swf.AddTag(1, tag, true);
        swf.AddPlaceObj(1, std::make_shared<Place>(tag->ID(), ++depth_, matrix));
        return tag;
    }
    // Places text i as a field at (x, y) px.
    Expected placeField(size_t i, int x, int y) {
        auto tag = swf.GetNewEditText(texts_.at(i));
        swf.AddTag(1, tag, true);
        swf.AddPlaceObj(1, std::make_shared<Place>(tag->ID(), ++depth_, x * 20, y * 20));
        Expected e;
        e.bounds = QRect(x, y, tag->Width() / 20, tag->height() / 20);
        return e;
    }
    QString save(const QString& name) { return e2e::Save(swf, name); }

    clsSWFAdmin swf;

private:
    std::int32_t saved_;
    std::vector<clsPropertyText> texts_;
    std::shared_ptr<clsFontAdmin> fonts_;
    std::int32_t depth_ = 0;
};

bool ink(QRgb c) {
    return qRed(c) < 160 || qGreen(c) < 160 || qBlue(c) < 160;
}

// The ink pixels of the screenshot inside `area`: their count and bounding box.
struct Ink {
    int count = 0;
    QRect box;
};
Ink inkIn(const QImage& image, const QRect& area) {
    Ink result;
    const QRect clipped = area.intersected(image.rect());
    for (int y = clipped.top(); y <= clipped.bottom(); ++y)
        for (int x = clipped.left(); x <= clipped.right(); ++x)
            if (ink(image.pixel(x, y))) {
                ++result.count;
                result.box |= QRect(x, y, 1, 1);
            }
    return result;
}

// The ink pixels of the screenshot outside every area (grown by 2 px of anti-aliasing).
int inkOutside(const QImage& image, const std::vector<QRect>& areas) {
    int outside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            bool inArea = false;
            for (const QRect& a : areas)
                inArea = inArea || a.adjusted(-2, -2, 2, 2).contains(x, y);
            if (!inArea && ink(image.pixel(x, y)))
                ++outside;
        }
    return outside;
}

void expectTexts(const QString& path, const e2e::Played& played,
                 const std::vector<Expected>& texts) {
    SCOPED_TRACE(path.toStdString());
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    ASSERT_EQ(played.screenshot.size(), QSize(kStageW, kStageH));
    e2e::ExpectSameAsOwnPlayer(path, played);
    const QImage& image = played.screenshot;
    // Ink inside every text, and none outside all of them (2 px of anti-aliasing allowed).
    int inside = 0;
    for (const Expected& t : texts) {
        const Ink i = inkIn(image, t.bounds);
        EXPECT_GT(i.count, t.bounds.width() * t.bounds.height() / 100)
            << "too little ink in (" << t.bounds.x() << "," << t.bounds.y() << " "
            << t.bounds.width() << "x" << t.bounds.height() << ")";
        inside += i.count;
        if (t.inkToTheEnd) {
            const int tenth = t.bounds.width() / 10;
            EXPECT_GT(inkIn(image, t.bounds.adjusted(t.bounds.width() - tenth, 0, 0, 0)).count,
                      tenth)
                << "the end of the line is drawn";
        }
        // Lines of aligned texts: their ink ends (right), or is centred, alike.
        if (t.lineTops.size() > 1 && t.alignment != 0) {
            std::vector<QRect> boxes;
            for (int top : t.lineTops)
                boxes.push_back(inkIn(image, QRect(t.bounds.left() - 2, top, t.bounds.width() + 4,
                                                   t.lineHeight))
                                    .box);
            for (size_t k = 1; k < boxes.size(); ++k) {
                ASSERT_FALSE(boxes[k].isEmpty());
                if (t.alignment == 1)
                    EXPECT_NEAR(boxes[k].right(), boxes[0].right(), 4) << "line " << k;
                else
                    EXPECT_NEAR(boxes[k].center().x(), boxes[0].center().x(), 4) << "line " << k;
                EXPECT_GT(std::abs(boxes[k].width() - boxes[0].width()), 10)
                    << "lines of different length";
            }
        }
    }
    std::vector<QRect> areas;
    for (const Expected& t : texts)
        areas.push_back(t.bounds);
    EXPECT_EQ(inkOutside(image, areas), 0) << "ink outside the texts";
    EXPECT_GT(inside, 0);
}

// Japanese and aligned static texts in SWF `version`.
QString staticMovie(std::int32_t version, std::vector<Expected>& expected) {
    TextMovie m(version,
                {textProps(S("ＭＳ ゴシック"), S("日本語のテキスト、ｶﾅ"), 32),
                 textProps(QStringLiteral("Arial"), QStringLiteral("Right\nAligned text"), 24, 1),
                 textProps(S("ＭＳ 明朝"), S("中央\n揃えの文章です"), 28, 2)});
    expected.push_back(m.placeStatic(0, 10, 10));
    expected.push_back(m.placeStatic(1, 20, 70));
    expected.push_back(m.placeStatic(2, 30, 150));
    return m.save(QStringLiteral("static-text-v%1.swf").arg(version));
}

// Dynamic and input fields: an embedded font and the device fonts "_sans" and "_ゴシック".
QString fieldMovie(std::int32_t version, std::vector<Expected>& expected) {
    auto field = [](const QString& face, const QString& text, bool input) {
        clsPropertyText t = textProps(face, text, 20);
        t.blDynamic(true);
        t.blAutoSize(false);
        t.Width(300);
        t.height(40);
        t.blInput(input);
        t.blSelect(true);
        t.DefineText(QStringLiteral("0123456789"));
        t.VariableName(QStringLiteral("f") + QString::number(text.size()));
        return t;
    };
    TextMovie m(version, {field(QStringLiteral("Arial"), QStringLiteral("Score 42"), false),
                          field(QStringLiteral("_sans"), QStringLiteral("Device sans"), false),
                          field(S("_ゴシック"), QStringLiteral("Device gothic"), true)});
    expected.push_back(m.placeField(0, 10, 10));
    expected.push_back(m.placeField(1, 10, 100));
    expected.push_back(m.placeField(2, 10, 190));
    return m.save(QStringLiteral("field-text-v%1.swf").arg(version));
}

// Letters fitted to an arch, each placed turned about its centre as its layer would place it.
struct FitExpected {
    std::vector<QPointF> centres;
    double radius = 0;
};
QString fitMovie(FitExpected& expected) {
    clsPropertyText text = textProps(QStringLiteral("Arial"), QStringLiteral("ARCHED TEXT"), 24);
    text.Alignment(2);
    TextMovie m(8, {text});
    clsSWFTShapeRecords arch;
    arch.MovePenTo(40 * 20, 260 * 20);
    arch.DrawCurveTo(200 * 20, -140 * 20, 360 * 20, 260 * 20);
    const auto letters = m.swf.GetNewFitLetters(1, text, clsSWFAdmin::MkFitPath(arch, 1, 1));
    std::int32_t depth = 0;
    for (const FitTextLetter& letter : letters) {
        const double a = letter.Angle * M_PI / 180.0;
        const double c = std::cos(a), s = std::sin(a);
        // The text's origin lands at the centre minus the turned offset.
        const double ox = letter.X - (c * letter.OffsetX - s * letter.OffsetY);
        const double oy = letter.Y - (s * letter.OffsetX + c * letter.OffsetY);
        const auto fixed = [](double v) {
            return static_cast<std::int32_t>(std::lround(v * 65536));
        };
        m.swf.AddPlaceObj(
            1, std::make_shared<Place>(letter.DefineID, ++depth,
                                       SWFMatrix{fixed(c), fixed(c), fixed(s), fixed(-s),
                                                 static_cast<std::int32_t>(std::lround(ox * 20)),
                                                 static_cast<std::int32_t>(std::lround(oy * 20))}));
        if (letter.character != U' ')
            expected.centres.emplace_back(letter.X, letter.Y);
    }
    expected.radius = 24 * 0.75;
    return m.save(QStringLiteral("fit-text.swf"));
}

TEST(TextMovies, LettersAlongACurveStandOnIt) {
    E2E_REQUIRE_TOOLS();
    FitExpected expected;
    const QString path = fitMovie(expected);
    const e2e::Parsed parsed = e2e::Parse(path);
    EXPECT_TRUE(parsed.ok) << parsed.error.toStdString();
    const e2e::Played played = e2e::Play(path);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    const QImage& image = played.screenshot;
    ASSERT_EQ(image.size(), QSize(kStageW, kStageH));
    // Ink near every letter's centre, none away from all of them.
    for (const QPointF& c : expected.centres) {
        const QRect around(static_cast<int>(c.x() - 8), static_cast<int>(c.y() - 8), 17, 17);
        EXPECT_GT(inkIn(image, around).count, 10) << "at " << c.x() << "," << c.y();
    }
    int stray = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            bool near = false;
            for (const QPointF& c : expected.centres)
                near = near || std::hypot(x - c.x(), y - c.y()) <= expected.radius;
            if (!near && ink(image.pixel(x, y)))
                ++stray;
        }
    EXPECT_EQ(stray, 0) << "ink away from the letters";
    // The arch's top is at y 60 px: the middle letters stand on it, the outer ones lower down
    // its sides.
    const double middle = expected.centres.at(expected.centres.size() / 2).y();
    EXPECT_NEAR(middle, 60, 3);
    EXPECT_GT(expected.centres.front().y(), middle + 15);
    EXPECT_GT(expected.centres.back().y(), middle + 15);
}

// A line of 180 glyphs in SWF 6, where a text record holds at most 127: the rest of the line
// continues where the first record ended.
QString longLineMovie(std::vector<Expected>& expected) {
    TextMovie m(6, {textProps(QStringLiteral("Arial"), QString(180, QLatin1Char('i')), 10)});
    expected.push_back(m.placeStatic(0, 10, 140));
    expected.back().inkToTheEnd = true;
    return m.save(QStringLiteral("long-line.swf"));
}

// Texts far longer than a text record's 16-bit position reaches (1638 px), shrunk by their
// placement to fit the stage: every part of them must be drawn where the layout put it.
struct LongText {
    QRect bounds;             // on the stage, px
    std::vector<QRect> bands; // parts of the text that must all hold ink
};
QString longTextMovie(std::vector<LongText>& expected) {
    const QString square = S("■");
    QString lines; // 100 lines of eight squares, 40 px high: 4000 px
    for (int i = 0; i < 100; ++i)
        lines += (i == 0 ? QString() : QStringLiteral("\n")) + square.repeated(8);
    // A line of 400 squares (9600 px at 24 px) over a short right-aligned line.
    const QString wide = square.repeated(400) + QStringLiteral("\n") + square.repeated(3);
    TextMovie m(
        8, {textProps(S("ＭＳ ゴシック"), lines, 40), textProps(S("ＭＳ ゴシック"), wide, 24, 1)});
    RECT b;

    // The lines at 1/16: ten bands of ten lines, 25 px each.
    auto tall = m.placeStatic(0, SWFMatrix{0x1000, 0x1000, 0, 0, 10 * 20, 20 * 20});
    tall->LayoutText(true, b);
    LongText t;
    t.bounds = QRect(10, 20, (b.right / 16 + 19) / 20, (b.bottom / 16 + 19) / 20);
    for (int k = 0; k < 10; ++k)
        t.bands.push_back(QRect(t.bounds.left(), t.bounds.top() + t.bounds.height() * k / 10,
                                t.bounds.width(), t.bounds.height() / 10));
    expected.push_back(t);

    // The wide line at 1/32 across, 1/2 down: ten stretches of 40 glyphs, then the short line
    // at the right end below it.
    auto wideTag = m.placeStatic(1, SWFMatrix{0x800, 0x8000, 0, 0, 60 * 20, 60 * 20});
    wideTag->LayoutText(true, b);
    LongText w;
    w.bounds = QRect(60, 60, (b.right / 32 + 19) / 20, (b.bottom / 2 + 19) / 20);
    const int lineHeight = w.bounds.height() / 2;
    for (int k = 0; k < 10; ++k)
        w.bands.push_back(QRect(w.bounds.left() + w.bounds.width() * k / 10, w.bounds.top(),
                                w.bounds.width() / 10, lineHeight));
    const int shortWidth = w.bounds.width() * 3 / 400;
    w.bands.push_back(QRect(w.bounds.right() - shortWidth, w.bounds.top() + lineHeight,
                            shortWidth + 1, lineHeight));
    expected.push_back(w);
    return m.save(QStringLiteral("long-texts.swf"));
}

TEST(TextMovies, LongTextsAreDrawnWhole) {
    E2E_REQUIRE_TOOLS();
    std::vector<LongText> expected;
    const QString path = longTextMovie(expected);
    EXPECT_EQ(e2e::TagMismatches(
                  {path}, {{"FileAttributes", "SetBackgroundColor", "DefineFont2", "DefineText2",
                            "DefineText2", "PlaceObject2", "PlaceObject2", "ShowFrame"}}),
              QStringList());
    const e2e::Played played = e2e::Play(path);
    ASSERT_TRUE(played.ok) << played.error.toStdString();
    const QImage& image = played.screenshot;
    for (const LongText& t : expected)
        for (const QRect& band : t.bands)
            EXPECT_GT(inkIn(image, band).count, band.width() * band.height() / 4)
                << "too little ink in (" << band.x() << "," << band.y() << " " << band.width()
                << "x" << band.height() << ")";
    std::vector<QRect> areas;
    for (const LongText& t : expected)
        areas.push_back(t.bounds);
    EXPECT_EQ(inkOutside(image, areas), 0) << "ink outside the texts";
}

TEST(TextMovies, StaticTextsAndFieldsDrawInsideTheirBounds) {
    E2E_REQUIRE_TOOLS();
    std::vector<std::vector<Expected>> expected(6);
    const QStringList paths{staticMovie(6, expected[0]), staticMovie(4, expected[1]),
                            fieldMovie(6, expected[2]),  fieldMovie(8, expected[3]),
                            longLineMovie(expected[4]),  fieldMovie(4, expected[5])};
    const std::vector<QStringList> tags{
        {"SetBackgroundColor", "DefineFont2", "DefineFont2", "DefineFont2", "DefineText2",
         "DefineText2", "DefineText2", "PlaceObject2", "PlaceObject2", "PlaceObject2", "ShowFrame"},
        {"SetBackgroundColor", "DefineFont2", "DefineFont2", "DefineFont2", "DefineText2",
         "DefineText2", "DefineText2", "PlaceObject2", "PlaceObject2", "PlaceObject2", "ShowFrame"},
        {"SetBackgroundColor", "DefineFont2", "DefineFont2", "DefineFont2", "DefineEditText",
         "DefineEditText", "DefineEditText", "PlaceObject2", "PlaceObject2", "PlaceObject2",
         "ShowFrame"},
        {"FileAttributes", "SetBackgroundColor", "DefineFont2", "DefineFont2", "DefineFont2",
         "DefineEditText", "DefineEditText", "DefineEditText", "PlaceObject2", "PlaceObject2",
         "PlaceObject2", "ShowFrame"},
        {"SetBackgroundColor", "DefineFont2", "DefineText2", "PlaceObject2", "ShowFrame"},
        {"SetBackgroundColor", "DefineFont2", "DefineFont2", "DefineFont2", "DefineEditText",
         "DefineEditText", "DefineEditText", "PlaceObject2", "PlaceObject2", "PlaceObject2",
         "ShowFrame"},
    };
    EXPECT_EQ(e2e::TagMismatches(paths, tags), QStringList());
    const std::vector<e2e::Played> played = e2e::PlayAll(paths);
    for (qsizetype i = 0; i < paths.size(); ++i)
        expectTexts(paths[i], played[static_cast<size_t>(i)], expected[static_cast<size_t>(i)]);
}

} // namespace
