// Movies of symbols holding the ends of what the property dialogs' boxes take, and values past
// them as projects written before the boxes had their ranges hold them: yaswfp reads each whole.
#include "E2E.h"
#include "GeneratedProject.h"
#include "model/symbols/clsPropertyText.h"
#include "tests/support/StrokedDrawing.h"

#include <gtest/gtest.h>

#include <functional>

using namespace modelproject;

namespace {

class FieldEndsMovies : public e2e::GeneratedProject {
protected:
    // A sprite of the largest size, its 9-slice grid over the whole of it, at `base`; shown, and
    // shown as a button's up state with the automatic hit area.
    void sprite(POINT base) {
        auto symbol = Sprite(project, QStringLiteral("far"), 9999, 9999);
        AddKey(AddLayer(LayersOf(symbol), Bitmap(project, Color(0, 0, 255), 10, 10)), 1, 1);
        auto& p = PropertyOf<clsPropertySprite>(symbol);
        p.BasePoint(base);
        p.bl9Scale(true);
        p.ScaleGrid(ScaleGridRect{0, 0, 9999 * 20, 9999 * 20});
        auto button = Button(project, symbol);
        PropertyOf<clsPropertyButton>(button).blAutoHitTest(true);
        AddKey(AddLayer(layers(), symbol), 1, 1);
        AddKey(AddLayer(layers(), button), 1, 1);
    }
    // A dynamic text in a box of `width` x `height` pixels and of `size`.
    void text(std::int32_t width, std::int32_t height, std::int32_t size) {
        auto symbol = NewSymbol(SymbolType::Text, &project);
        auto& t = PropertyOf<clsPropertyText>(symbol);
        t.FontName(QStringLiteral("IPAGothic"));
        t.FontSize(size);
        t.InitialText(QStringLiteral("Ab"));
        t.blDynamic(true);
        t.blAutoSize(false);
        t.Width(width);
        t.height(height);
        AddKey(AddLayer(layers(), symbol), 1, 1);
    }
    void drawing(const std::array<POINT, 4>& corners) {
        const Symbol symbol = StrokedDrawing(project, files.path(), corners);
        ASSERT_NE(symbol, nullptr);
        AddKey(AddLayer(layers(), symbol), 1, 1);
    }
    // A button whose down state is moved by `offset` pixels and coloured by `mult` percent and
    // `add`.
    void button(POINT offset, std::int32_t mult, std::int32_t add) {
        auto symbol = Button(project, Bitmap(project, Color(255, 0, 0), 40, 20));
        auto& down = *PropertyOf<clsPropertyButton>(symbol).matrixDown();
        down.TranslatePos(offset);
        auto& color = *down.inEditColor;
        color.MultR(mult);
        color.MultA(-mult);
        color.AddG(add);
        color.AddB(-add - 1);
        AddKey(AddLayer(layers(), symbol), 1, 1);
    }

    TempDir files;
};

} // namespace

TEST_F(FieldEndsMovies, EveryMovieParses) {
    E2E_REQUIRE_TOOLS();
    const std::int32_t base = 53677092;
    const std::int32_t field = 53687091;
    const std::int32_t corner = 53687088 * 20;
    const std::int32_t past = -99999999;
    const struct {
        const char* name;
        std::function<void()> build;
    } movies[] = {
        {"sprite_base_ends",
         [&] {
             sprite(POINT{base, -base});
         }},
        {"sprite_base_past",
         [&] {
             sprite(POINT{-past, -2147483647 - 1});
         }},
        {"text_box_ends", [&] { text(field, field, 32767); }},
        {"text_box_past", [&] { text(-past, 2147483647, 32767); }},
        {"corners_ends",
         [&] {
             drawing({POINT{-corner, -corner}, POINT{corner, -corner}, POINT{corner, corner},
                      POINT{-corner, corner}});
         }},
        {"corner_past",
         [&] {
             drawing({POINT{0, 0}, POINT{2000, past * 20}, POINT{2000, 1000}, POINT{0, 1000}});
         }},
        {"button_ends",
         [&] {
             button(POINT{field, -field}, 200, 16383);
         }},
    };
    for (const auto& m : movies) {
        SCOPED_TRACE(m.name);
        NewProject(8);
        m.build();
        const QString path = generate(QString::fromLatin1(m.name) + QStringLiteral(".swf"));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        const e2e::Parsed parsed = e2e::Parse(path);
        ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
        EXPECT_EQ(e2e::SpriteBodyFaults(parsed), QStringList());
    }
}
