// The effect dialog's preview movie, written over the templates that ship with the program:
// yaswfp reads it whole, N frames of the effect and one frame without it, and the independent
// player plays it without an error.
#include "E2E.h"
#include "core/ProgramFolder.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsObjSprite.h"
#include "model/elements/clsObjText.h"
#include "model/settings/mdlMainSettings.h"
#include "model/symbols/clsPropertyText.h"
#include "platform/actionscript/aclib.h"
#include "tests/support/HeadlessGeneration.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "ui/dialogs/frmEfPrmEdit.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScrollBar>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace modelproject;

namespace {

// Keeps a copy of each movie the dialog asks to show.
struct KeepingTarget : EfPrmEditTarget {
    std::shared_ptr<clsLayer> layer;
    SymbolCollection symbols;
    std::shared_ptr<clsFontAdmin> fonts;
    QString folder;
    QStringList kept;

    std::shared_ptr<clsLayer> EditLayer() const override { return layer; }
    const SymbolCollection& colSymbol() const override { return symbols; }
    std::shared_ptr<clsFontAdmin> inFontAdmin() const override { return fonts; }
    std::int32_t CanvasWidth() const override { return 200; }
    std::int32_t CanvasHeight() const override { return 150; }
    float ProjectFrameRate() const override { return 12; }
    std::int32_t BackgroundColor() const override { return 0xFFFFFF; }
    QString PreviewFolder() const override { return folder; }
    void ShowPreView(const QString& path, std::int32_t, std::int32_t, QWidget*) override {
        const QString copy =
            e2e::MoviePath(QStringLiteral("effect-preview-%1.swf").arg(kept.size()));
        QFile::remove(copy);
        QFile::copy(path, copy);
        kept << copy;
    }
    void blShowModal(bool) override {}
};

// Settings in a folder of the test's own, generation's services, and the dialog's target.
class EffectPreviewMovies : public ::testing::Test {
protected:
    EffectPreviewMovies() { target.folder = folder.path(); }

    struct Settings {
        Settings() { mdlMain::SetUserFileFolder(dir.path()); }
        ~Settings() { mdlMain::SetUserFileFolder(QString()); }
        TempDir dir;
    } settings;
    ScriptedPrompt prompt;
    headless::Generation generation;
    TempDir folder;
    KeepingTarget target;

    // Previews the first key frame of `target.layer` brought in by SlideIn over 30 frames, not
    // centred and then centred.
    void previewSlideInBothWays(ProjectContent& project, clsEffectElement& effect) {
        effect.blEffect(true);
        effect.EffectType(clsEffectElement::EffectIn);
        effect.EffectName(QStringLiteral("SlideIn"));
        target.layer->SetSelectIndex(1);
        generation.Adopt(project);
        target.symbols = project.colSymbol;
        target.fonts = generation.Fonts();
        for (const bool center : {false, true}) {
            frmEfPrmEdit dialog(target);
            dialog.inObjText(effect);
            dialog.hscFrames->setValue(30);
            dialog.chkPrevCenter->setChecked(center);
            dialog.cmdEffectPreview->click();
            dialog.cmdCancel->click();
        }
    }
};

TEST_F(EffectPreviewMovies, PreviewOfEachKindParsesAndPlays) {
    E2E_REQUIRE_TOOLS();

    struct Case {
        std::int32_t kind;
        const char* title;
        bool center;
        std::int32_t frames; // of the movie, for N = 12
    };
    const Case cases[] = {
        {0, "SlideIn", false, 13}, {1, "FloatOut", true, 13}, {2, "Hop", false, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ProjectContent project;
        project.SWFVersion = 8;
        project.MainWidth = 200;
        project.MainHeight = 150;
        auto sprite = Sprite(project, QStringLiteral("red"), 40, 40);
        AddKey(AddLayer(LayersOf(sprite), Bitmap(project, Color(255, 0, 0), 40, 40)), 1, 1);
        target.layer = AddLayer(*project.colMainLayer, sprite);
        AddKey(target.layer, 1, 49);
        const Key key = AddKey(target.layer, 50, 30);
        ElementOf(key).X(60);
        ElementOf(key).Y(40);
        target.layer->SetSelectIndex(50);
        generation.Adopt(project);
        target.symbols = project.colSymbol;
        auto& effect = *dynamic_cast<clsObjSprite&>(*key->Object()).inEfElement();
        effect.EffectType(c.kind);
        effect.EffectName(QString::fromUtf8(c.title));

        frmEfPrmEdit dialog(target);
        dialog.inObjText(effect);
        dialog.hscFrames->setValue(12);
        dialog.chkPrevCenter->setChecked(c.center);
        dialog.cmdEffectPreview->click();
        dialog.cmdCancel->click();
        ASSERT_FALSE(target.kept.isEmpty());
        const e2e::Parsed parsed = e2e::Parse(target.kept.back());
        ASSERT_TRUE(parsed.ok) << parsed.error.toStdString();
        EXPECT_EQ(parsed.frames, c.frames);
        EXPECT_EQ(parsed.stage, QSize(200 * 20, 150 * 20));
        EXPECT_TRUE(e2e::SpriteBodyFaults(parsed).isEmpty());
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();

    const auto played = e2e::PlayAll(target.kept);
    ASSERT_EQ(played.size(), target.kept.size());
    for (qsizetype i = 0; i < target.kept.size(); ++i) {
        SCOPED_TRACE(target.kept[i].toStdString());
        EXPECT_TRUE(played[std::size_t(i)].ok) << played[std::size_t(i)].error.toStdString();
        EXPECT_TRUE(played[std::size_t(i)].errors.isEmpty())
            << played[std::size_t(i)].errors.join(u'|').toStdString();
    }
}

// A copy of an uncompressed movie that stops at `frame`: before that frame's ShowFrame a DoAction
// stops the clip at SWF depth 16383 and the main timeline and traces "end".
QString stoppedAt(const QString& path, int frame) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray movie = file.readAll();
    if (!movie.startsWith("FWS"))
        return {};
    const aclib::CompileResult stop = aclib::compileSWFActionCode(
        "var m = getInstanceAtDepth(-1); m.stop(); stop(); trace(\"end\");", 8);
    if (!stop.ok)
        return {};
    const QByteArray actions = stop.actions + '\0';
    QByteArray tag;
    const int head = 12 << 6 | 0x3F; // DoAction, its length in the long form
    tag.append(char(head & 0xFF)).append(char(head >> 8));
    for (int i = 0; i < 4; ++i)
        tag.append(char((actions.size() >> (8 * i)) & 0xFF));
    tag.append(actions);
    const int rectBits = 5 + 4 * (static_cast<unsigned char>(movie[8]) >> 3);
    qsizetype at = 8 + (rectBits + 7) / 8 + 4;
    int shown = 0;
    while (at + 2 <= movie.size()) {
        const int head =
            static_cast<unsigned char>(movie[at]) | static_cast<unsigned char>(movie[at + 1]) << 8;
        qsizetype length = head & 0x3F;
        qsizetype body = at + 2;
        if (length == 0x3F) {
            length = qFromLittleEndian<qint32>(movie.constData() + body);
            body += 4;
        }
        if (head >> 6 == 1 && ++shown == frame) {
            movie.insert(at, tag);
            qToLittleEndian<quint32>(quint32(movie.size()), movie.data() + 4);
            const QString copy =
                path.left(path.size() - 4) + QStringLiteral("-at-%1.swf").arg(frame);
            QFile out(copy);
            if (!out.open(QIODevice::WriteOnly) || out.write(movie) != movie.size())
                return {};
            return copy;
        }
        at = body + length;
    }
    return {};
}

// The dark pixels of a screenshot: their count and bounds.
struct Ink {
    int pixels = 0;
    QRect bounds;
};
Ink inkOf(const e2e::Played& played) {
    Ink ink;
    for (int y = 0; y < played.screenshot.height(); ++y)
        for (int x = 0; x < played.screenshot.width(); ++x)
            if (qGray(played.Pixel(x, y)) < 128) {
                ++ink.pixels;
                ink.bounds |= QRect(x, y, 1, 1);
            }
    return ink;
}

// A project of SWF `version` on a 200 x 150 stage.
ProjectContent stage(std::int32_t version) {
    ProjectContent project;
    project.SWFVersion = version;
    project.MainWidth = 200;
    project.MainHeight = 150;
    return project;
}

// A text symbol of `project`: `letters` in `font` at `size` points, laid out in `box` (pixels).
Symbol TextIn(ProjectContent& project, const QString& font, std::int32_t size,
              const QString& letters, QSize box) {
    auto text = NewSymbol(SymbolType::Text, &project);
    auto& property = PropertyOf<clsPropertyText>(text);
    property.FontName(font);
    property.FontSize(size);
    property.InitialText(letters);
    property.Width(box.width());
    property.height(box.height());
    return text;
}

// Plays each movie until it traces "end", without a player error; the ink of each.
std::vector<Ink> playedInk(const QStringList& paths) {
    e2e::PlayOptions options;
    options.until = QStringLiteral("end");
    std::vector<Ink> ink;
    for (const auto& one : e2e::PlayAll(paths, options)) {
        EXPECT_TRUE(one.ok) << one.error.toStdString();
        EXPECT_TRUE(one.traces.contains(QStringLiteral("end")));
        EXPECT_TRUE(one.errors.isEmpty()) << one.errors.join(u'|').toStdString();
        ink.push_back(inkOf(one));
    }
    return ink;
}

// A sprite holding a text, brought in by an effect: once the effect has run the preview shows the
// text where the generated movie shows it, centred or not; midway it is on its way.
TEST_F(EffectPreviewMovies, ASpritesTextShowsAsInTheGeneratedMovie) {
    E2E_REQUIRE_TOOLS();

    ProjectContent project = stage(8);
    auto text =
        TextIn(project, QStringLiteral("IPAGothic"), 30, QString(3, QChar(0x25A0)), QSize(100, 40));
    auto sprite = Sprite(project, QStringLiteral("title"), 100, 40);
    AddKey(AddLayer(LayersOf(sprite), text), 1, 1);
    target.layer = AddLayer(*project.colMainLayer, sprite);
    const Key key = AddKey(target.layer, 1, 30);
    ElementOf(key).X(50);
    ElementOf(key).Y(60);
    auto& effect = *dynamic_cast<clsObjSprite&>(*key->Object()).inEfElement();
    previewSlideInBothWays(project, effect);
    ASSERT_EQ(target.kept.size(), 2) << prompt.Texts().join(u'|').toStdString();
    const QString generated = e2e::MoviePath(QStringLiteral("effect-preview-generated.swf"));
    mdlMain::SaveFlgSWFCompress(false);
    generation.Generate(project, generated);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();

    // Midway and at rest in the preview without and with centring, at rest in the movie.
    const QStringList paths = {stoppedAt(target.kept[0], 8), stoppedAt(target.kept[0], 30),
                               stoppedAt(target.kept[1], 30), stoppedAt(generated, 30)};
    for (const QString& path : paths)
        ASSERT_FALSE(path.isEmpty());
    const std::vector<Ink> ink = playedInk(paths);
    ASSERT_EQ(ink.size(), 4u);
    EXPECT_GT(ink[3].pixels, 100) << "the generated movie shows the text";
    EXPECT_EQ(ink[1].bounds, ink[3].bounds) << "the preview shows it where the movie does";
    EXPECT_EQ(ink[1].pixels, ink[3].pixels);
    EXPECT_EQ(ink[2].pixels, ink[3].pixels) << "centred, the same text elsewhere";
    EXPECT_NE(ink[2].bounds, ink[3].bounds);
    EXPECT_NE(ink[0].bounds, ink[1].bounds) << "midway the text is on its way";
}

// A short Japanese text in the default font on a layer of a sprite, brought in letter by letter
// with the effect's own settings (fading in): every letter starts left of the stage. Once the
// effect has run the preview shows the text where the frame without the effect shows it,
// centred or not.
TEST_F(EffectPreviewMovies, ATextOnASpritesLayerSlidesInToItsPlace) {
    E2E_REQUIRE_TOOLS();

    ProjectContent project = stage(6);
    auto text = TextIn(project, QStringLiteral("ＭＳ ゴシック"), 16, QStringLiteral("こんにちは"),
                       QSize(80, 16));
    auto sprite = Sprite(project, QStringLiteral("title"), 200, 150);
    AddLayer(*project.colMainLayer, sprite);
    target.layer = AddLayer(LayersOf(sprite), text);
    const Key key = AddKey(target.layer, 1, 30);
    auto& effect = *dynamic_cast<clsObjText&>(*key->Object()).inEfElement();
    effect.blApplyOne(true);
    previewSlideInBothWays(project, effect);
    ASSERT_EQ(target.kept.size(), 2) << prompt.Texts().join(u'|').toStdString();
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();

    // The last frame of the effect and the frame after it, without the effect, of each preview.
    QStringList paths;
    for (const QString& kept : target.kept)
        for (const int frame : {30, 31})
            paths << stoppedAt(kept, frame);
    for (const QString& path : paths)
        ASSERT_FALSE(path.isEmpty());
    const std::vector<Ink> ink = playedInk(paths);
    ASSERT_EQ(ink.size(), 4u);
    for (const std::size_t preview : {0u, 2u}) {
        SCOPED_TRACE(preview == 0 ? "not centred" : "centred");
        const Ink& effected = ink[preview];
        const Ink& plain = ink[preview + 1];
        EXPECT_GT(plain.pixels, 50) << "the frame without the effect shows the letters";
        // Letters laid one by one may stand a pixel off the text laid as a whole.
        EXPECT_NEAR(effected.pixels, plain.pixels, plain.pixels / 5);
        EXPECT_NEAR(effected.bounds.left(), plain.bounds.left(), 2);
        EXPECT_NEAR(effected.bounds.right(), plain.bounds.right(), 2);
        EXPECT_NEAR(effected.bounds.top(), plain.bounds.top(), 2);
    }
    EXPECT_GT(ink[2].bounds.left(), ink[0].bounds.left() + 40)
        << "centred, the text stands mid-stage";
}

} // namespace
