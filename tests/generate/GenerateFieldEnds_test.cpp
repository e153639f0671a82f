// Values past what a movie's fields hold, as projects written before the boxes had their ranges
// may hold them, and the widest the boxes take: generation writes them at the fields' ends.
#include "GenerationFixture.h"
#include "core/TwipsField.h"
#include "import/vector/clsPropertyVector.h"
#include "model/symbols/clsPropertyText.h"
#include "swf/mdlSWFTag.h"
#include "tests/support/StrokedDrawing.h"

#include <functional>
#include <optional>

using namespace modelproject;

namespace {

constexpr int kDefineScalingGrid = 78;
constexpr int kDefineText = 11;
constexpr int kDefineText2 = 33;
constexpr int kDefineEditText = 37;
constexpr int kDefineShape4 = 83; // a shape with stroke styles of SWF 8

// The RECT that follows the character ID in the first tag of `code`; none without such a tag.
// The reader stands after it.
std::optional<RECT> firstRect(const movietags::Movie& movie, int code) {
    for (const auto& tag : movie.tags) {
        if (tag.code != code)
            continue;
        mdlSWFTag::LoadForReading(tag.body.mid(2));
        RECT r;
        mdlSWFTag::GetRect(r);
        return r;
    }
    return std::nullopt;
}

class FieldEndsTest : public GenerationTest {
protected:
    // "Ab" in a text of the largest size the text dialog takes, placed on frame 1 once `shape`
    // has set it up further.
    void placeLargestText(const std::function<void(clsPropertyText&)>& shape = {}) {
        auto text = NewSymbol(SymbolType::Text, &project);
        auto& t = PropertyOf<clsPropertyText>(text);
        t.FontName(QStringLiteral("IPAGothic"));
        t.FontSize(32767);
        t.InitialText(QStringLiteral("Ab"));
        if (shape)
            shape(t);
        AddKey(AddLayer(layers(), text), 1, 1);
    }
};

} // namespace

// A base point far from its sprite brings the 9-slice grid to the ends of its RECT.
TEST_F(FieldEndsTest, AScalingGridFromAFarBasePoint) {
    auto sprite = Sprite(project, QStringLiteral("far"), 100, 100);
    AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(0, 0, 255), 10, 10)), 1, 1);
    auto& p = PropertyOf<clsPropertySprite>(sprite);
    p.BasePoint(POINT{99999999, -2147483647 - 1});
    p.bl9Scale(true);
    p.ScaleGrid(ScaleGridRect{100, 100, 1000, 1000});
    AddKey(AddLayer(layers(), sprite), 1, 1);
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    const auto r = firstRect(movie, kDefineScalingGrid);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->left, TwipsField::Min);
    EXPECT_EQ(r->right, TwipsField::Min);
    EXPECT_EQ(r->top, TwipsField::Max);
    EXPECT_EQ(r->bottom, TwipsField::Max);
}

// A text box wider than a movie holds stops at the RECT's end; a font size past what FontHeight
// holds at its end.
TEST_F(FieldEndsTest, ADynamicTextBoxAndFontPastTheirFields) {
    placeLargestText([](clsPropertyText& t) {
        t.blDynamic(true);
        t.blAutoSize(false);
        t.Width(99999999);
        t.height(2147483647);
    });
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    const auto r = firstRect(movie, kDefineEditText);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->right, TwipsField::Max);
    EXPECT_EQ(r->bottom, TwipsField::Max);
    // The flags' two bytes, the font ID, then FontHeight.
    mdlSWFTag::GetUI(2);
    mdlSWFTag::GetUI(2);
    EXPECT_EQ(mdlSWFTag::GetUI(2), 0xFFFF);
}

// The largest size the text dialog takes, on a static text: written whole, its records in a
// space their 16-bit fields hold, which the text's matrix scales back up.
TEST_F(FieldEndsTest, AStaticTextOfTheLargestSize) {
    placeLargestText();
    const auto movie = generate();
    ASSERT_TRUE(movie.ok);
    std::optional<RECT> bounds = firstRect(movie, kDefineText);
    if (!bounds)
        bounds = firstRect(movie, kDefineText2);
    ASSERT_TRUE(bounds);
    // Two glyphs 32767 px high stand in a rectangle about as high.
    EXPECT_GT(bounds->bottom - bounds->top, 32767 * 20 / 2);
    SWFMatrix m;
    mdlSWFTag::GetMatrix(m);
    EXPECT_EQ(m.ScaleX, 16 * 0x10000);
    EXPECT_EQ(m.ScaleY, 16 * 0x10000);
}

// Corners of a free transformation as far as the editor takes them, and past what a movie holds
// (older projects): the stroked shape is written, its bounds at most at the field's ends; the
// symbol list's preview of it is written too.
TEST_F(FieldEndsTest, FarCornersOfAStrokedDrawing) {
    const std::int32_t editor = 53687088 * 20;
    const std::int32_t past = -99999999 * 20;
    struct Case {
        const char* name;
        std::array<POINT, 4> corners;
        bool everySide; // every side at the field's ends, else only the top
    };
    const Case cases[] = {
        {"every corner at the editor's end",
         {POINT{-editor, -editor}, POINT{editor, -editor}, POINT{editor, editor},
          POINT{-editor, editor}},
         true},
        {"one corner past the field",
         {POINT{0, 0}, POINT{2000, past}, POINT{2000, 1000}, POINT{0, 1000}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        project = ProjectContent{};
        project.SWFVersion = 8;
        project.MainWidth = 200;
        project.MainHeight = 150;
        const Symbol symbol = StrokedDrawing(project, dir.path(), c.corners);
        ASSERT_NE(symbol, nullptr);
        AddKey(AddLayer(layers(), symbol), 1, 1);
        const auto movie = generate();
        ASSERT_TRUE(movie.ok);
        // The stroke reaches past the points: its bounds stop at the field's ends.
        const auto r = firstRect(movie, kDefineShape4);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->top, TwipsField::Min);
        if (c.everySide) {
            EXPECT_EQ(r->left, TwipsField::Min);
            EXPECT_EQ(r->right, TwipsField::Max);
            EXPECT_EQ(r->bottom, TwipsField::Max);
        } else {
            EXPECT_LT(r->left, 0);
            EXPECT_GT(r->right, 2000);
            EXPECT_GT(r->bottom, 1000);
            EXPECT_LT(r->bottom, 2000);
        }
        std::int32_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
        EXPECT_NO_THROW(PropertyOf<clsPropertyVector>(symbol).PreView(xMin, xMax, yMin, yMax));
    }
}
