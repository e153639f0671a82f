// The effect dialog's preview movie, written over the templates that ship with the program:
// yaswfp reads it whole, N frames of the effect and one frame without it, and the independent
// player plays it without an error.
#include "E2E.h"
#include "core/ProgramFolder.h"
#include "model/effects/clsEffectElement.h"
#include "model/elements/clsObjSprite.h"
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

#include <gtest/gtest.h>

using namespace modelproject;

namespace {

// Keeps a copy of each movie the dialog asks to show.
struct KeepingTarget : EfPrmEditTarget {
    std::shared_ptr<clsLayer> layer;
    SymbolCollection symbols;
    QString folder;
    QStringList kept;

    std::shared_ptr<clsLayer> EditLayer() const override { return layer; }
    const SymbolCollection& colSymbol() const override { return symbols; }
    std::shared_ptr<clsFontAdmin> inFontAdmin() const override { return nullptr; }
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

TEST(EffectPreviewMovies, PreviewOfEachKindParsesAndPlays) {
    E2E_REQUIRE_TOOLS();
    TempDir settings;
    mdlMain::SetUserFileFolder(settings.path());
    ScriptedPrompt prompt;
    headless::Generation generation;
    TempDir folder;
    KeepingTarget target;
    target.folder = folder.path();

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
    mdlMain::SetUserFileFolder(QString());
}

} // namespace
