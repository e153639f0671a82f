// The effect dialog and the simple action dialog as the real window offers them: the element
// panel's effect button opens the effect dialog over the program's templates and records its
// undo steps; the element panel's script button opens the simple action dialog on a copy of a
// button's script; the frame action panel embeds the simple action controls.
#include "app/FilterEffectDialogsImpl.h"
#include "app/StartUp.h"
#include "app/MainScriptEditorHost.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/EffectParamHook.h"
#include "model/elements/clsObjSprite.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/timeline/clsObjFrameAction.h"
#include "script/frmScriptSimpleEditor.h"
#include "tests/app/ElementPanelFixture.h"
#include "tests/app/PanelWindow.h"
#include "tests/generate/EffectTemplateSamples.h"
#include "tests/support/MovieTags.h"
#include "tests/support/OwnFolders.h"
#include "ui/dialogs/frmEfPrmEdit.h"
#include "ui/dialogs/frmPreView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

namespace {

using namespace elementpanel;

class EffectWindowTest : public ElementPanelTest {
protected:
    void SetUp() override {
        ElementPanelTest::SetUp();
        previousParser_ = EffectParamHook::Install(&mdlSWFAuthoring::ParseEffectParams);
        ASSERT_TRUE(writeShippedTemplates(folders.program.file(QStringLiteral("effect"))));
        window.Seams().filterDialogs = std::make_shared<FilterEffectDialogsImpl>(window);
    }
    void TearDown() override { EffectParamHook::Install(std::move(previousParser_)); }

    // Answers the effect dialog as soon as it shows: chooses the template of the kind, then OK
    // or Cancel.
    void answer(std::int32_t kind, const QString& title, bool ok) {
        QTimer::singleShot(0, [this, kind, title, ok] {
            auto* dialog = dynamic_cast<frmEfPrmEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(window.blShowModal);
            dialog->optEffectInOut[std::size_t(kind)]->click();
            const int index = dialog->cboEffect->findText(title);
            EXPECT_GE(index, 0);
            dialog->cboEffect->setCurrentIndex(index);
            emit dialog->cboEffect->activated(index);
            (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
    }

    OwnFolders folders;

private:
    EffectParamHook::Parser previousParser_;
};

// OK records the dialog's step, and a second one when it switches the effect on; Cancel records
// nothing and leaves the settings as they were.
TEST_F(EffectWindowTest, EffectButtonOpensTheDialogAndRecordsItsSteps) {
    const Key key = element(SymbolType::Sprite);
    clsEffectElement& effect = *dynamic_cast<clsObjSprite&>(*key->Object()).inEfElement();
    auto* button = control<QPushButton>("cmdEffectPrm");
    ASSERT_TRUE(button->isEnabled());

    struct Case {
        bool effectOn;
        bool ok;
        std::int32_t steps;
    };
    const Case cases[] = {{false, true, 2}, {true, true, 1}, {true, false, 0}, {false, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.effectOn << c.ok);
        effect.EffectName(QStringLiteral("Hop"));
        effect.EffectType(2);
        effect.blEffect(c.effectOn);
        select(1);
        const auto before = effect.Copy();
        const std::int32_t was = steps();
        answer(0, QStringLiteral("SlideIn"), c.ok);
        button->click();
        EXPECT_FALSE(window.blShowModal);
        EXPECT_EQ(steps(), was + c.steps);
        if (c.ok) {
            EXPECT_EQ(effect.EffectName(), QStringLiteral("SlideIn"));
            EXPECT_EQ(effect.EffectType(), 0);
            EXPECT_TRUE(effect.blEffect());
            EXPECT_TRUE(control<QCheckBox>("chkEffect")->isChecked());
            EXPECT_EQ(control<QLabel>("lblEfName")->text(), QStringLiteral("SlideIn"));
            EXPECT_EQ(control<QLabel>("lblEfType")->text(), QStringLiteral("登場"));
            // The template's parameter came along.
            ASSERT_NE(effect.colEffectPrm(), nullptr);
            EXPECT_EQ(effect.colEffectPrm()->Item(1)->Name(), QStringLiteral("fade"));
        } else {
            EXPECT_TRUE(effect.Compare(*before));
        }
    }
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// The preview button writes the movie of the selected key frame into the preview folder, sized
// to the timeline, and plays it in the preview window, shown over the dialog.
TEST_F(EffectWindowTest, PreviewPlaysInThePreviewWindow) {
    const QString path = QDir(mdlMain::PreviewFolder()).filePath(QStringLiteral("EffectPrev.swf"));
    QFile::remove(path);
    window.Project().MainWidth(250);
    window.Project().MainHeight(120);
    auto sprite = NewSymbol(SymbolType::Sprite);
    PropertyOf<clsPropertySprite>(sprite).colLayer(std::make_shared<LayerCollection>());
    window.Project().colSymbol().Add(sprite);
    sprite->Index(window.Project().colSymbol().Count());
    sprite->ID(1);
    const Key key = AddKey(AddLayer(layers(), sprite), 1, 7);
    select(layers().Count());
    auto& effect = *dynamic_cast<clsObjSprite&>(*key->Object()).inEfElement();
    effect.EffectName(QStringLiteral("SlideIn"));

    QString width;
    int frames = 0;
    bool previewed = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = dynamic_cast<frmEfPrmEdit*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        width = dialog->txtWidth->text();
        frames = dialog->hscFrames->value();
        QTimer::singleShot(0, [&] {
            auto* preview = dynamic_cast<frmPreView*>(QApplication::activeModalWidget());
            ASSERT_NE(preview, nullptr);
            previewed = true;
            preview->close();
        });
        dialog->cmdEffectPreview->click();
        dialog->cmdCancel->click();
    });
    control<QPushButton>("cmdEffectPrm")->click();
    EXPECT_EQ(width, QStringLiteral("250"));
    EXPECT_EQ(frames, 7);
    EXPECT_TRUE(previewed);
    const movietags::Movie movie = movietags::Read(path);
    ASSERT_TRUE(movie.ok);
    EXPECT_EQ(movie.frameCount, 8);
    EXPECT_EQ(movie.width, 250 * 20);
    EXPECT_EQ(movie.height, 120 * 20);
    EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
}

// A button's script in simple mode: the window's own simple action dialog edits a copy, which
// OK stores in the layer with a step; Cancel keeps the layer's own script.
TEST_F(ElementPanelTest, SimpleActionDialogOfAButtonScript) {
    window.Seams().script = NewMainScriptEditor(window);
    auto layer = AddLayer(layers(), NewSymbol(SymbolType::Button));
    AddKey(layer, 1, 3);
    layer->inScript()->eScriptMode(0);
    select(1);
    auto* button = control<QPushButton>("cmdEditClipScript");
    ASSERT_TRUE(control<QCheckBox>("chkSimple")->isChecked());
    ASSERT_TRUE(button->isEnabled());

    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok);
        const auto own_script = layer->inScript();
        const std::int32_t was = steps();
        QTimer::singleShot(0, [this, ok] {
            auto* dialog = dynamic_cast<frmScriptSimpleEditor*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_TRUE(window.blShowModal);
            EXPECT_EQ(dialog->cboFScriptMode->currentIndex(), 0);
            EXPECT_EQ(dialog->lblScript->text(), QStringLiteral("play();"));
            dialog->cboFScriptMode->setCurrentIndex(1);
            emit dialog->cboFScriptMode->activated(1);
            EXPECT_EQ(dialog->lblScript->text(), QStringLiteral("stop();"));
            (ok ? dialog->cmdOK : dialog->cmdCancel)->click();
        });
        button->click();
        EXPECT_FALSE(window.blShowModal);
        if (ok) {
            EXPECT_NE(layer->inScript(), own_script);
            EXPECT_EQ(layer->inScript()->eScriptMode(), 1);
            EXPECT_TRUE(
                control<QLabel>("lblClipScript")->text().contains(QStringLiteral("stop();")));
            EXPECT_EQ(steps(), was + 1);
        } else {
            EXPECT_EQ(layer->inScript(), own_script);
            EXPECT_EQ(layer->inScript()->eScriptMode(), 0);
            EXPECT_EQ(steps(), was);
        }
    }
}

// The frame action panel holds the window's own simple action controls: a mode chosen there is
// written into the key frame's action at once and shows in the panel's label with a step.
TEST_F(PanelWindowTest, FrameActionPanelEmbedsTheSimpleActionControls) {
    ASSERT_NE(window.Seams().script, nullptr);
    auto layer = AddLayer(layers(), SymbolType::FrameAction, QStringLiteral("act"));
    modelproject::Action(layer, 1, QStringLiteral("trace(1);"));
    auto& action = dynamic_cast<clsObjFrameAction&>(*layer->Object(1)->Object());
    action.eScriptMode(0);
    select(1);
    auto* simple = in(FramePanel::Action, "picFraSimpleScript");
    ASSERT_NE(simple, nullptr);
    EXPECT_EQ(simple->parentWidget(), in(FramePanel::Action, "picFraScript"));
    EXPECT_TRUE(simple->isVisible());
    auto* modes = simple->findChild<QComboBox*>(QStringLiteral("cboFScriptMode"));
    ASSERT_NE(modes, nullptr);
    EXPECT_EQ(modes->currentIndex(), 0);
    EXPECT_EQ(in<QLabel>(FramePanel::Action, "lblScript")->text(), QStringLiteral("play();"));

    const std::int32_t was = steps();
    modes->setCurrentIndex(1);
    emit modes->activated(1);
    EXPECT_EQ(action.eScriptMode(), 1);
    EXPECT_EQ(in<QLabel>(FramePanel::Action, "lblScript")->text(), QStringLiteral("stop();"));
    EXPECT_EQ(steps(), was + 1);

    // The jump's frame number, typed and entered.
    modes->setCurrentIndex(2);
    emit modes->activated(2);
    auto* number = simple->findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(number, nullptr);
    EXPECT_TRUE(number->isVisible());
    activate();
    number->setFocus();
    QTest::keyClicks(number, QStringLiteral("7"));
    QTest::keyClick(number, Qt::Key_Return);
    EXPECT_EQ(action.inScript()->strPrm1(), QStringLiteral("7"));
    EXPECT_EQ(in<QLabel>(FramePanel::Action, "lblScript")->text(),
              QStringLiteral("gotoAndPlay(7);"));
}

} // namespace
