// The effect dialog and the simple action dialog as the real window offers them: the element
// panel's effect button opens the effect dialog over the program's templates and records its
// undo steps; the element panel's script button opens the simple action dialog on a copy of a
// button's script; the frame action panel embeds the simple action controls.
#include "app/FilterEffectDialogsImpl.h"
#include "app/MainScriptEditorHost.h"
#include "app/ShellProjectServices.h"
#include "app/StartUp.h"
#include "app/StatusBoxTarget.h"
#include "core/progress.h"
#include "generate/mdlSWFAuthoringEffect.h"
#include "model/effects/EffectParamHook.h"
#include "model/elements/clsObjSprite.h"
#include "model/project/ProjectWriter.h"
#include "model/symbols/clsPropertySprite.h"
#include "model/symbols/clsPropertyText.h"
#include "model/timeline/clsObjFrameAction.h"
#include "script/frmScriptSimpleEditor.h"
#include "swf/clsFontAdmin.h"
#include "tests/app/ElementPanelFixture.h"
#include "tests/app/OpenedWindow.h"
#include "tests/app/PanelWindow.h"
#include "tests/generate/EffectTemplateSamples.h"
#include "tests/support/MovieTags.h"
#include "tests/support/OwnFolders.h"
#include "ui/dialogs/frmEfPrmEdit.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/widgets/PictureBox.h"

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

// A sprite holding a text, previewed with an in effect as the program runs it (the status box
// installed as reading's progress target): the preview plays and leaves the box as it was. With
// a frame script of the sprite that does not compile, the error is told and no preview opens.
TEST_F(EffectWindowTest, PreviewOfASpriteTellsItsScriptErrorInsteadOfPlaying) {
    // Sprites are written through generation's services, as the program installs them.
    InstallServicesOnce();
    const QString path = QDir(mdlMain::PreviewFolder()).filePath(QStringLiteral("EffectPrev.swf"));
    auto* status = window.findChild<PictureBox*>(QStringLiteral("picStatus"));
    ASSERT_NE(status, nullptr);
    const auto barDrawn = [status] {
        const QImage image = status->Image();
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xFFFFFF) == 0x0000FFu)
                    return true;
        return false;
    };
    progress::InstallStatusBox(&window.StatusBox());
    for (const bool broken : {false, true}) {
        SCOPED_TRACE(broken);
        QFile::remove(path);
        prompt.messages.clear();
        layers().Clear();
        auto& symbols = window.Project().colSymbol();
        const auto add = [&](const Symbol& symbol) {
            symbols.Add(symbol);
            symbol->Index(symbols.Count());
            symbol->ID(symbols.Count());
        };
        auto text = NewSymbol(SymbolType::Text);
        auto& property = PropertyOf<clsPropertyText>(text);
        property.FontName(QStringLiteral("IPAGothic"));
        property.FontSize(30);
        property.InitialText(QStringLiteral("ABC"));
        property.Width(100);
        property.height(40);
        add(text);
        // The project's glyphs, as the text dialog gathers them.
        ShellProjectServices::Installed()->inFontAdmin()->SetOutLine(property);
        auto sprite = NewSymbol(SymbolType::Sprite);
        PropertyOf<clsPropertySprite>(sprite).colLayer(std::make_shared<LayerCollection>());
        add(sprite);
        LayerCollection& inside = *PropertyOf<clsPropertySprite>(sprite).colLayer();
        AddKey(AddLayer(inside, text), 1, 1);
        Action(AddLayer(inside, SymbolType::FrameAction), 1,
               broken ? QStringLiteral("stop(") : QStringLiteral("stop();"));
        const Key key = AddKey(AddLayer(layers(), sprite), 1, 30);
        select(layers().Count());
        auto& effect = *dynamic_cast<clsObjSprite&>(*key->Object()).inEfElement();
        effect.EffectName(QStringLiteral("SlideIn"));

        bool previewed = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = dynamic_cast<frmEfPrmEdit*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            QTimer::singleShot(0, [&] {
                auto* preview = dynamic_cast<frmPreView*>(QApplication::activeModalWidget());
                previewed = preview != nullptr;
                if (preview)
                    preview->close();
            });
            dialog->cmdEffectPreview->click();
            dialog->cmdCancel->click();
        });
        control<QPushButton>("cmdEffectPrm")->click();
        EXPECT_FALSE(barDrawn());
        if (broken) {
            EXPECT_FALSE(previewed);
            ASSERT_EQ(prompt.messages.size(), 1u);
            EXPECT_TRUE(
                prompt.messages[0].text.startsWith(QStringLiteral("文法に誤りがあります。")))
                << prompt.Texts().join(u'|').toStdString();
        } else {
            EXPECT_TRUE(previewed);
            EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
            const movietags::Movie movie = movietags::Read(path);
            ASSERT_TRUE(movie.ok);
            EXPECT_EQ(movie.frameCount, 31);
        }
    }
    progress::InstallStatusBox(nullptr);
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
