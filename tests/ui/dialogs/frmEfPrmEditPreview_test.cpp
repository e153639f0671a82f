// The effect dialog's preview: the movie written for the selected key frame (its length, the
// tween's target, the effect-free last frame, the centred element), the project left as it was,
// and a movie that cannot be written reported instead of showing an old one.
#include "model/elements/clsLayerObjElement.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/MovieTags.h"
#include "tests/ui/dialogs/EfPrmEditFixture.h"
#include "ui/dialogs/EffectPreview.h"

#include <QCheckBox>
#include <QPushButton>
#include <QScrollBar>

namespace {

using namespace modelproject;
using efprmedit::EfPrmEditTest;

class EffectPreviewTest : public EfPrmEditTest {
protected:
    void SetUp() override {
        // The templates that ship with the program, written by their recipe.
        ASSERT_TRUE(writeShippedTemplates(folders.program.file(QStringLiteral("effect"))));
        letter = Sprite(project, QStringLiteral("letter"), 100, 40);
        auto shape = AddLayer(LayersOf(letter), Bitmap(project, 0xFFFF0000, 100, 40));
        AddKey(shape, 1, 1);
        generation.Adopt(project);
        target.symbols = project.colSymbol;
    }

    // A layer of the sprite with a key frame at `start` lasting `count` frames at x 30, y 20,
    // tweened to a following key frame at x 200 when `tween`; that key frame is selected.
    Key keyFrame(std::int32_t start, std::int32_t count, bool tween) {
        target.layer = AddLayer(*project.colMainLayer, letter);
        if (start > 1)
            AddKey(target.layer, 1, start - 1);
        auto key = AddKey(target.layer, start, count, tween);
        ElementOf(key).X(30);
        ElementOf(key).Y(20);
        if (tween) {
            auto next = AddKey(target.layer, start + count, 5);
            ElementOf(next).X(200);
        }
        target.layer->SetSelectIndex(start);
        return key;
    }

    static clsEffectElement& effectOf(const Key& key) {
        return *dynamic_cast<clsObjSprite&>(*key->Object()).inEfElement();
    }

    // Opens the dialog on the key frame's effect and presses the preview button.
    void runPreview(const Key& key, std::int32_t frames, bool center) {
        open(effectOf(key));
        dialog->hscFrames->setValue(frames);
        dialog->chkPrevCenter->setChecked(center);
        dialog->cmdEffectPreview->click();
    }

    // The x (pixels) of the sprite's placements in a frame of the movie at depth 1's layer.
    static std::vector<double> xs(const movietags::Movie& movie, int frame) {
        std::vector<double> out;
        for (const movietags::Place& p : movietags::Places(movie))
            if (p.frame == frame && p.hasMatrix)
                out.push_back(p.translateX / 20.0);
        return out;
    }

    headless::Generation generation;
    ProjectContent project;
    Symbol letter;
};

TEST_F(EffectPreviewTest, MovieLastsTheFramesAndEndsAsTheKindAsks) {
    struct Case {
        const char* title;
        std::int32_t kind;
        bool tween;
        bool center;
        int frames;   // of the movie, for N = 20
        double lastX; // the last frame's placement, pixels; 0: not checked
    };
    const Case cases[] = {
        // In and out end on the element without its effect.
        {"SlideIn", 0, false, false, 21, 30},
        {"FloatOut", 1, false, false, 21, 30},
        // A loop has no such frame.
        {"Hop", 2, false, false, 20, 0},
        // The tween's target follows the tween.
        {"SlideIn", 0, true, false, 21, 200},
        {"Hop", 2, true, false, 21, 200},
        // Centred, the tween is dropped: in and out end without the effect, loops end there.
        {"SlideIn", 0, true, true, 21, 110},
        {"Hop", 2, true, true, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.title << " tween " << c.tween << " centre " << c.center);
        project.colMainLayer->Clear();
        target.shown.clear();
        const Key key = keyFrame(50, 8, c.tween);
        clsEffectElement& effect = effectOf(key);
        effect.EffectType(c.kind);
        effect.EffectName(QString::fromUtf8(c.title));
        runPreview(key, 20, c.center);
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        ASSERT_EQ(target.shown.size(), 1u);
        const efprmedit::Shown& shown = target.shown[0];
        EXPECT_EQ(shown.path, QDir(preview.path()).filePath(QStringLiteral("EffectPrev.swf")));
        EXPECT_EQ(shown.width, 320);
        EXPECT_EQ(shown.height, 240);
        const movietags::Movie& movie = shown.movie;
        ASSERT_TRUE(movie.ok);
        EXPECT_EQ(movie.frameCount, c.frames);
        EXPECT_EQ(movie.width, 320 * 20);
        EXPECT_EQ(movie.rate, 12.0);
        if (c.lastX != 0) {
            EXPECT_EQ(xs(movie, c.frames), std::vector<double>{c.lastX});
        }
        dialog->cmdCancel->click();
    }
}

// Centred: the stage less the scaled size, rounded (halves to even) and halved, plus the scaled
// base point of a sprite; offsets and angle 0, no tween.
TEST_F(EffectPreviewTest, CentredPositions) {
    struct Case {
        std::int32_t stage;
        float scale;
        std::int32_t base;
        float x;
    };
    const Case cases[] = {
        {320, 1, 0, 110},     {320, 1.5f, 0, 85}, {320, 1, 10, 120},
        {320, 1.5f, 10, 100}, {321, 1, 0, 110},   {325, 1.05f, 0, 110},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.stage << " " << c.scale << " " << c.base);
        PropertyOf<clsPropertySprite>(letter).baseX(c.base);
        project.colMainLayer->Clear();
        const Key key = keyFrame(1, 10, true);
        ElementOf(key).ScaleX(c.scale);
        ElementOf(key).OffsetX(7);
        ElementOf(key).Angle(30);
        const auto layers = EffectPreview::Timeline(*target.layer, c.stage, 240, 20, true);
        ASSERT_NE(layers, nullptr);
        const auto& first = layers->Item(1)->Object(1);
        EXPECT_FLOAT_EQ(ElementOf(first).X(), c.x);
        EXPECT_EQ(ElementOf(first).OffsetX(), 0.0f);
        EXPECT_EQ(ElementOf(first).Angle(), 0.0f);
        EXPECT_FALSE(first->blTween());
        EXPECT_EQ(first->StartFrame(), 1);
        EXPECT_EQ(first->DispCount(), 20);
    }
}

// The project's timeline and the key frame itself are left as they were.
TEST_F(EffectPreviewTest, ProjectIsUnchanged) {
    const Key key = keyFrame(50, 8, true);
    effectOf(key).EffectName(QStringLiteral("SlideIn"));
    const auto before = target.layer->Copy();
    runPreview(key, 20, true);
    ASSERT_EQ(target.shown.size(), 1u);
    dialog->cmdCancel->click();
    ASSERT_EQ(target.layer->ObjectCount(), before->ObjectCount());
    for (std::int32_t i = 1; i <= before->ObjectCount(); ++i) {
        SCOPED_TRACE(i);
        const auto& now = target.layer->Object(i);
        const auto& then = before->Object(i);
        EXPECT_EQ(now->StartFrame(), then->StartFrame());
        EXPECT_EQ(now->DispCount(), then->DispCount());
        EXPECT_EQ(now->blTween(), then->blTween());
        EXPECT_TRUE(ElementOf(now).Compare(ElementOf(then), true));
    }
    EXPECT_EQ(target.layer->SelectObject(), key);
    EXPECT_EQ(project.colMainLayer->Count(), 1);
}

// The frames start at the key frame's length, at most 999.
TEST_F(EffectPreviewTest, FramesStartAtTheKeyFramesLength) {
    for (const auto& [length, start] :
         {std::pair{8, 8}, std::pair{999, 999}, std::pair{1500, 999}}) {
        SCOPED_TRACE(length);
        project.colMainLayer->Clear();
        const Key key = keyFrame(1, length, false);
        open(effectOf(key));
        EXPECT_EQ(dialog->hscFrames->value(), start);
        EXPECT_EQ(dialog->txtFrames->text(), QString::number(start));
        dialog->cmdCancel->click();
    }
}

// A movie that cannot be written is reported with the file and the reason, and no window shows
// the movie an earlier preview left.
TEST_F(EffectPreviewTest, UnwrittenMovieIsReportedAndNothingIsShown) {
    const Key key = keyFrame(1, 5, false);
    effectOf(key).EffectName(QStringLiteral("SlideIn"));
    const QString movie = QDir(preview.path()).filePath(QStringLiteral("EffectPrev.swf"));

    // A first preview, then one into a folder that is gone.
    runPreview(key, 10, false);
    ASSERT_EQ(target.shown.size(), 1u);
    const QByteArray first = target.shown[0].bytes;
    dialog->cmdCancel->click();
    target.folder = preview.file(QStringLiteral("gone"));
    runPreview(key, 10, false);
    EXPECT_EQ(target.shown.size(), 1u);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.contains(
        QDir::toNativeSeparators(QDir(target.folder).filePath(QStringLiteral("EffectPrev.swf")))));
    EXPECT_EQ(prompt.messages[0].icon, prompt::Icon::Exclamation);
    dialog->cmdCancel->click();

    // The old movie is not left to stand in for the new one: here it cannot even be removed.
    target.folder = preview.path();
    QFile::remove(movie);
    QDir().mkpath(QDir(movie).filePath(QStringLiteral("inside")));
    prompt.messages.clear();
    runPreview(key, 10, false);
    EXPECT_EQ(target.shown.size(), 1u);
    ASSERT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.contains(QDir::toNativeSeparators(movie)));
    dialog->cmdCancel->click();

    // Written again, the movie replaces the earlier one.
    QDir(movie).removeRecursively();
    WriteFileBytes(movie, "old movie");
    prompt.messages.clear();
    runPreview(key, 12, false);
    ASSERT_EQ(target.shown.size(), 2u);
    EXPECT_TRUE(prompt.messages.empty());
    EXPECT_EQ(target.shown[1].movie.frameCount, 13);
    EXPECT_NE(target.shown[1].bytes, first);
}

} // namespace

namespace {

// A text's preview carries the outlines of its own letters, gathered for the preview alone.
TEST_F(EffectPreviewTest, TextPreviewDefinesItsOwnFont) {
    auto text = NewSymbol(SymbolType::Text, &project);
    auto& t = PropertyOf<clsPropertyText>(text);
    t.FontName(QStringLiteral("IPAGothic"));
    t.FontSize(30);
    t.InitialText(QStringLiteral("AB"));
    t.Width(80);
    t.height(40);
    generation.Adopt(project);
    target.symbols = project.colSymbol;
    target.layer = AddLayer(*project.colMainLayer, text);
    const Key key = AddKey(target.layer, 1, 10);
    auto& effect = *dynamic_cast<clsObjText&>(*key->Object()).inEfElement();
    effect.EffectName(QStringLiteral("SlideIn"));
    effect.blApplyOne(true);
    open(effect);
    dialog->hscFrames->setValue(10);
    dialog->cmdEffectPreview->click();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    ASSERT_EQ(target.shown.size(), 1u);
    const movietags::Movie& movie = target.shown[0].movie;
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.frameCount, 11);
    int fonts = 0;
    for (const movietags::Tag& tag : movie.tags)
        fonts += tag.code == 48 || tag.code == 75;
    EXPECT_GE(fonts, 1);
    dialog->cmdCancel->click();
}

} // namespace
