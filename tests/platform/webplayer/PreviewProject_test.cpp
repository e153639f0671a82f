// End to end: the main window opens a project and previews it in the web player; the movie's
// traces reach the trace window, and texts in the device fonts show every letter, as the canvas
// shows them.
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "model/project/ProjectWriter.h"
#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/WebPlayer.h"
#include "tests/platform/player/SwfBytes.h"
#include "tests/support/DeviceFontLines.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "ui/dialogs/PlayerHost.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmTrace.h"
#include "ui/main/canvas/MainCanvas.h"

#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The program's services and movie player, with settings and previews in folders of the test's.
class PreviewProject : public ::testing::Test {
protected:
    void SetUp() override {
        const QString unavailable = webplayer::Unavailable();
        if (!unavailable.isEmpty())
            GTEST_SKIP() << unavailable.toStdString();
        mdlMain::SetUserFileFolder(user.path());
        mdlMain::InstallServices(previews.path());
        InstallPlayerFactory(mdlMain::MoviePlayerFactory());
    }
    void TearDown() override {
        InstallPlayerFactory({});
        mdlMain::SetUserFileFolder({});
    }

    QTemporaryDir user;
    QTemporaryDir dir;
    QTemporaryDir previews;
    ScriptedPrompt prompt;
};

TEST_F(PreviewProject, OpenedProjectPlaysInThePreviewAndTracesReachTheTraceWindow) {
    mdlMain::TraceBuffer().Clear();
    {
        frmMain window;
        window.Load();
        const QString project = dir.filePath(QStringLiteral("v0_6_4.jxv"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QUILLO_FIXTURES_DIR "/projects/v0_6_4.jxv"), project));
        QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
        window.LinkExecute(project);
        ASSERT_FALSE(window.Project().ProjectPath().isEmpty())
            << prompt.Texts().join(u'|').toStdString();
        // A frame script of the project's own on a new top layer.
        auto layer = modelproject::AddLayer(*window.Project().colMainLayer(), SymbolType::FrameAction);
        modelproject::Action(layer, 1,
                             QStringLiteral("fscommand(\"VelmoraTrace\", \"from the project\");"));

        window.MenuItem(QStringLiteral("mnuTraceShow"))->trigger();
        ASSERT_NE(frmTrace::Loaded(), nullptr);
        window.MenuItem(QStringLiteral("mnuPreView"))->trigger();
        frmPreView* preview = ShellWindows::PreView(&window);
        EXPECT_TRUE(preview->isVisible());
        auto* player = dynamic_cast<webplayer::WebPlayer*>(preview->ShockwaveFlash1.control);
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(QFileInfo(player->Movie()).fileName(), QStringLiteral("_preview.swf"));
        QElapsedTimer timer;
        timer.start();
        while (!mdlMain::TraceBuffer().Text().contains(QStringLiteral("from the project")) &&
               timer.elapsed() < 60000)
            QTest::qWait(10);
        EXPECT_TRUE(player->MovieStarted()) << player->LastError().toStdString();
        EXPECT_GT(player->TotalFrames(), 0);
        // The project's movie (version 6) tells its frame through the bridge it loads: the
        // slider and the frame number follow it.
        timer.restart();
        while (!preview->hscFrame->isEnabled() && timer.elapsed() < 60000)
            QTest::qWait(10);
        EXPECT_TRUE(preview->hscFrame->isEnabled());
        EXPECT_EQ(window.Project().SWFVersion(), 6);
        EXPECT_EQ(preview->lblFrameNum->text(), QString::number(preview->hscFrame->value() + 1));
        EXPECT_TRUE(frmTrace::Loaded()->txtTrace->toPlainText().contains(
            QStringLiteral("from the project\n")));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        delete frmTrace::Loaded();
        delete preview;
    }
}

// The player's picture of the preview window's movie once it holds every line of `ours`; the last
// picture taken when it never does.
QImage previewPicture(frmPreView& preview, const QImage& ours, const QStringList& texts) {
    auto* player = dynamic_cast<webplayer::WebPlayer*>(preview.ShockwaveFlash1.control);
    QImage theirs;
    QElapsedTimer timer;
    timer.start();
    // The frame is drawn once the bridge tells it; the picture is taken until it holds every line
    // (a page paints in its own time).
    auto shown = [&] {
        if (player->FrameNum() < 0)
            return false;
        theirs = preview.ShockwaveFlash1.view->grab().toImage().convertToFormat(
            QImage::Format_RGB32);
        return bool(devicefonts::InkAlike(ours, theirs, {}, texts));
    };
    while (!shown() && timer.elapsed() < 60000)
        QTest::qWait(50);
    return theirs;
}

// A project with a text in each device font, Japanese and Latin letters on each line, opened and
// previewed in the window: the player draws the same letters along every line as our own renderer
// draws in the same frame, and as the main window's canvas shows. The player's built-in device
// font has Latin letters only; the canvas must not show less than the preview.
TEST_F(PreviewProject, TextsInEveryDeviceFontLookTheSameOnTheCanvasAsInThePreview) {
    {
        ProjectContent content;
        devicefonts::AddTexts(content);
        const QString project = dir.filePath(QStringLiteral("device fonts.jxv"));
        std::int32_t number = 0;
        QString description;
        ASSERT_TRUE(ProjectWriter::SaveProject(content, StoredPath::FromNative(project), number,
                                               description))
            << description.toStdString();

        frmMain window;
        window.Load();
        window.LinkExecute(project);
        ASSERT_FALSE(window.Project().ProjectPath().isEmpty())
            << prompt.Texts().join(u'|').toStdString();
        // The canvas's picture of the stage, at 1:1 with the stage corner at the margin.
        const QImage* picture = window.Canvas().inCanvasPicture().hDC();
        ASSERT_NE(picture, nullptr);
        const QSize stage(devicefonts::kStageWidth, devicefonts::kStageHeight);
        const QImage canvas =
            picture
                ->copy(QRect(QPoint((picture->width() - stage.width()) / 2,
                                    (picture->height() - stage.height()) / 2),
                             stage))
                .convertToFormat(QImage::Format_RGB32);

        window.MenuItem(QStringLiteral("mnuPreView"))->trigger();
        frmPreView* preview = ShellWindows::PreView(&window);
        ASSERT_NE(preview, nullptr);
        auto* player = dynamic_cast<webplayer::WebPlayer*>(preview->ShockwaveFlash1.control);
        ASSERT_NE(player, nullptr);
        const QImage ours = devicefonts::OwnPicture(player->Movie(), stage);
        ASSERT_FALSE(ours.isNull());
        const QImage theirs = previewPicture(*preview, ours, devicefonts::DeviceFontNames());
        EXPECT_TRUE(player->MovieStarted()) << player->LastError().toStdString();
        EXPECT_TRUE(devicefonts::InkAlike(ours, theirs, QStringLiteral("preview-device-fonts")));
        EXPECT_TRUE(devicefonts::InkAlike(canvas, theirs, QStringLiteral("canvas-device-fonts")));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        delete preview;
    }
}

// A field of a movie another program wrote, Japanese and Latin letters on one line, in the font
// the movie holds as `fontId` (0: none named), or of the class `fontClass`.
QByteArray textField(int id, int line, int fontId, const QByteArray& fontClass) {
    using namespace swfbytes;
    Bits b;
    b.U16(id);
    Rect(b, 0, (devicefonts::kStageWidth - 20) * 20, 0, (devicefonts::kLinePitch - 10) * 20);
    // Text, colour and read-only; a font's id; a font class.
    b.U8(0x80 | 0x04 | 0x08 | (fontId ? 0x01 : 0x00));
    b.U8(fontClass.isEmpty() ? 0x00 : 0x80);
    if (fontId)
        b.U16(fontId);
    if (!fontClass.isEmpty())
        b.String(fontClass);
    if (fontId || !fontClass.isEmpty())
        b.U16(devicefonts::kFontSize * 20);
    b.Rgba(0xFF000000);
    b.String("");
    b.String(devicefonts::kText.toUtf8());
    return Tag(37, b.bytes) + Place(id, id, 10 * 20, (10 + devicefonts::kLinePitch * line) * 20);
}

// Movies another program wrote, with texts in fonts the players do not find by name, Japanese
// and Latin letters on each: a field that names no font, a font the movie does not hold, a font
// without a name, a font class the movie does not define, fonts of names the players do not
// know. Each is laid out as the players take its font's name (a field without one in their
// default format): the preview window's player draws the same letters along every line as our
// own renderer, which draws the canvas and the symbol previews. The first movie is handed only
// the faces its texts fall to, the second every face (a font class may name any font).
TEST_F(PreviewProject, TextsWithoutAKnownFontLookTheSameInOurRendererAsInThePreview) {
    using swfbytes::DeviceFontTag;
    const struct {
        const char* name;
        QByteArray fonts;
        struct Text {
            QString name;
            int fontId;
            QByteArray fontClass;
        } texts[3];
    } movies[] = {
        {"without a font",
         DeviceFontTag(50, ""),
         {{QStringLiteral("no font"), 0, {}},
          {QStringLiteral("a font the movie does not hold"), 99, {}},
          {QStringLiteral("a font without a name"), 50, {}}}},
        {"in fonts the players do not know",
         DeviceFontTag(51, "Foo") + DeviceFontTag(52, "Courier New"),
         {{QStringLiteral("a font class the movie does not define"), 0, "NoSuchFont"},
          {QStringLiteral("Foo"), 51, {}},
          {QStringLiteral("Courier New"), 52, {}}}},
    };
    const QSize stage(devicefonts::kStageWidth, devicefonts::kStageHeight);
    frmPreView* preview = ShellWindows::PreView(nullptr);
    preview->CanvasWidth(stage.width());
    preview->CanvasHeight(stage.height());
    auto* player = dynamic_cast<webplayer::WebPlayer*>(preview->ShockwaveFlash1.control);
    ASSERT_NE(player, nullptr);
    for (const auto& m : movies) {
        SCOPED_TRACE(m.name);
        QByteArray tags = swfbytes::Background(0xFFFFFF) + m.fonts;
        QStringList names;
        for (const auto& t : m.texts) {
            tags += textField(int(names.size()) + 1, int(names.size()), t.fontId, t.fontClass);
            names << t.name;
        }
        const QString movie = dir.filePath(QString::fromLatin1(m.name) + QStringLiteral(".swf"));
        {
            QFile file(movie);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(
                swfbytes::Movie(tags + swfbytes::ShowFrame(), 8, stage.width(), stage.height()));
        }
        const QImage ours = devicefonts::OwnPicture(movie, stage);
        ASSERT_FALSE(ours.isNull());
        preview->LoadSwf(movie);
        preview->Show();
        const QImage theirs = previewPicture(*preview, ours, names);
        EXPECT_TRUE(player->MovieStarted()) << player->LastError().toStdString();
        EXPECT_TRUE(devicefonts::InkAlike(
            ours, theirs, QStringLiteral("preview-") + QString::fromLatin1(m.name), names));
    }
    delete preview;
}

} // namespace
