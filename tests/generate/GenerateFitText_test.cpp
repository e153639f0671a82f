// Static texts fitted to a vector in generated movies, read back tag by tag: the one-letter
// texts and the letters' sprite, where they go, and a fit shape that has no path.
#include "generate/mdlSWFAuthoring.h"
#include "import/vector/clsPropertyVector.h"
#include "import/vector/clsVectorData.h"
#include "model/elements/clsLayerObjElement.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/timeline/clsLayer.h"
#include "model/timeline/clsLayerObject.h"
#include "swf/clsSWFTShapeRecords.h"
#include "tests/generate/GenerationFixture.h"
#include "tests/support/ErrorOf.h"
#include "tests/support/VectorSquares.h"

#include <QFile>

#include <functional>

using namespace modelproject;

namespace {

constexpr int kDefineText2 = 33;
constexpr int kDefineSprite = 39;
constexpr int kCSMTextSettings = 74;

// A vector whose first sub-shape is a red line through `points` (pixels), w x h pixels.
Symbol LineVector(ProjectContent& project, const std::vector<POINT>& points, std::int32_t w,
                  std::int32_t h) {
    auto shape = RedStroke(40);
    auto& records = *shape->inSWFTShapeRecords();
    if (!points.empty()) {
        records.MovePenTo(points[0].x * 20, points[0].y * 20);
        for (size_t k = 1; k < points.size(); ++k)
            records.DrawLineTo(points[k].x * 20, points[k].y * 20);
    }
    auto image = std::make_shared<clsVectorData>();
    image->colShapeData()->Add(std::move(shape));
    return VectorOf(project, std::move(image), w, h);
}

Symbol FittedText(ProjectContent& project, const QString& letters, const Symbol& shape) {
    auto symbol = NewSymbol(SymbolType::Text, &project);
    auto& t = PropertyOf<clsPropertyText>(symbol);
    t.FontName(QStringLiteral("IPAGothic"));
    t.FontSize(20);
    t.InitialText(letters);
    t.FitShapeSymbol(shape);
    return symbol;
}

// "frame:code:id" of the texts and sprites, "frame:74" of the text settings, in file order.
QStringList TextDefinitions(const movietags::Movie& movie) {
    QStringList out;
    for (const auto& tag : movie.tags) {
        if (tag.code == kDefineText2 || tag.code == kDefineSprite)
            out << QStringLiteral("%1:%2:%3")
                       .arg(tag.frame)
                       .arg(tag.code)
                       .arg(movietags::DefinedID(tag).value_or(0));
        else if (tag.code == kCSMTextSettings)
            out << QStringLiteral("%1:%2").arg(tag.frame).arg(tag.code);
    }
    return out;
}

} // namespace

// The text "AAB" spread evenly along a line of 100 pixels: after the measuring text's unused ID,
// a DefineText2 per distinct letter (each with its text settings from SWF 8), then the sprite of
// three layers in text order, the letters' centres at 0, 50 and 100 pixels; the main timeline
// places the sprite as the text.
TEST_F(GenerationTest, FittedTextDefinesOneTextPerLetterAndItsSprite) {
    for (const std::int32_t version : {6, 8}) {
        SCOPED_TRACE(version);
        project = ProjectContent();
        project.SWFVersion = version;
        project.MainWidth = 200;
        project.MainHeight = 150;
        const auto line = LineVector(project, {{0, 20}, {100, 20}}, 100, 40);
        const auto text = FittedText(project, QStringLiteral("A\r\nAB"), line);
        auto& t = PropertyOf<clsPropertyText>(text);
        t.blFitEven(true);
        AddKey(AddLayer(layers(), text), 1, 1);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        EXPECT_TRUE(prompt.messages.empty());

        const QStringList defs = TextDefinitions(movie);
        ASSERT_FALSE(defs.isEmpty());
        const int a = defs.front().split(QLatin1Char(':')).at(2).toInt();
        QStringList expected{QStringLiteral("1:33:%1").arg(a)};
        if (version >= 8)
            expected << QStringLiteral("1:74");
        expected << QStringLiteral("1:33:%1").arg(a + 1);
        if (version >= 8)
            expected << QStringLiteral("1:74");
        expected << QStringLiteral("1:39:%1").arg(a + 2);
        EXPECT_EQ(defs, expected);
        // The measuring text took the ID before the first letter's and stands on no tag.
        for (const auto& tag : movie.tags)
            EXPECT_NE(movietags::DefinedID(tag).value_or(0), a - 1) << tag.code;

        const auto places = movietags::Places(movie);
        ASSERT_EQ(places.size(), 1u);
        EXPECT_EQ(places[0].id.value_or(0), a + 2);

        const auto sprite = PropertyOf<clsPropertyText>(text).inSprite();
        ASSERT_TRUE(sprite);
        EXPECT_EQ(sprite->Width(), 100);
        EXPECT_EQ(sprite->height(), 40);
        const auto letters = movietags::Places(movietags::Sprite(movie, a + 2));
        ASSERT_EQ(letters.size(), 3u);
        const int ids[] = {a, a, a + 1};
        const float centres[] = {0, 50, 100};
        std::set<int> depths;
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(letters[k].id.value_or(0), ids[k]);
            depths.insert(letters[k].depth);
            const auto e = sprite->colLayer()->Item(k + 1)->Object(1)->Element();
            EXPECT_FLOAT_EQ(e->X(), centres[k]);
            EXPECT_FLOAT_EQ(e->Y(), 20);
            EXPECT_FLOAT_EQ(e->Angle(), 0);
            // Unturned, the letter's text stands half its width left of and half the text size
            // above its centre.
            EXPECT_NEAR(letters[k].translateX, (e->X() - e->OffsetX()) * 20, 1);
            EXPECT_NEAR(letters[k].translateY, (e->Y() - 10) * 20, 1);
        }
        EXPECT_EQ(depths.size(), 3u);
    }
}

// The letters' texts and sprite go into the frame the text is first defined in: frame 1 for a
// layer starting there, 2 for one met later in the timeline pass, the sprite's own frame for a
// text shown inside a sprite; a second layer of the text defines nothing more.
TEST_F(GenerationTest, FittedTextIsDefinedOnceInTheFrameOfItsFirstUse) {
    struct Case {
        const char* name;
        std::function<void(ProjectContent&, const Symbol&)> use;
        QString frame;
    };
    const std::vector<Case> cases = {
        {"first frame",
         [](ProjectContent& p, const Symbol& text) {
             AddKey(AddLayer(*p.colMainLayer, text), 1, 1);
             AddKey(AddLayer(*p.colMainLayer, text), 3, 1);
         },
         QStringLiteral("1")},
        {"later",
         [](ProjectContent& p, const Symbol& text) {
             AddKey(AddLayer(*p.colMainLayer, text), 3, 1);
         },
         QStringLiteral("2")},
        {"in a sprite met later",
         [](ProjectContent& p, const Symbol& text) {
             auto clip = Sprite(p, QStringLiteral("clip"));
             AddKey(AddLayer(LayersOf(clip), text), 1, 1);
             AddKey(AddLayer(*p.colMainLayer, clip), 4, 1);
         },
         QStringLiteral("2")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project = ProjectContent();
        project.SWFVersion = 6;
        project.MainWidth = 200;
        project.MainHeight = 150;
        const auto line = LineVector(project, {{0, 20}, {60, 20}, {60, 80}}, 60, 80);
        c.use(project, FittedText(project, QStringLiteral("ab"), line));
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        const QStringList defs = TextDefinitions(movie);
        // Two letters and the letters' sprite (and the sprite showing the text, after them).
        ASSERT_GE(defs.size(), 3);
        EXPECT_LE(defs.size(), 4);
        for (const QString& d : defs)
            EXPECT_EQ(d.section(QLatin1Char(':'), 0, 0), c.frame) << d.toStdString();
        EXPECT_EQ(defs.at(2).section(QLatin1Char(':'), 1, 1), QStringLiteral("39"));
    }
}

// A fit shape without edges gives no path: the run stops with error 5 of the fit and writes no
// movie.
TEST_F(GenerationTest, FitShapeWithoutAPathStopsGeneration) {
    const auto empty = LineVector(project, {}, 50, 50);
    AddKey(AddLayer(layers(), FittedText(project, QStringLiteral("ab"), empty)), 1, 1);
    const vb::VbError e = raisedBy([&] { generate(); });
    EXPECT_EQ(e.number(), 5);
    EXPECT_EQ(e.source(), QStringLiteral("GetNewFitText"));
    EXPECT_FALSE(QFile::exists(path()));
    EXPECT_FALSE(mdlSWFAuthoring::IsGenerating());
}
