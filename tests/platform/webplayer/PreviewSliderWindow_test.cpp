// The preview window's frame slider on a real X server with a window manager, driven as a user
// drives it (xdotool: the server's own pointer and keyboard): F12 in the main window previews the
// project in the browser player; a click on the slider's thumb or Tab from the play button gives
// the slider the focus, and its keys send the stopped movie to their frames. Projects of every
// SWF version the project's properties offer tell their frame, version 4 included.
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/StoredPath.h"
#include "model/project/ProjectWriter.h"
#include "platform/webplayer/PlayerScheme.h"
#include "tests/app/VirtualServer.h"
#include "tests/platform/webplayer/PlayerProbes.h"
#include "tests/support/ModelProjects.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"
#include "ui/dialogs/PlayerHost.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsCmdPictureBox.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

using namespace modelproject;

namespace {

using namespace playerprobes;

// Runs xdotool with `arguments` (input through the X server, to whatever window has the focus
// or lies under the pointer).
void xdotool(const QStringList& arguments) {
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    ASSERT_TRUE(tool.waitForFinished(10000)) << arguments.join(u' ').toStdString();
    ASSERT_EQ(tool.exitCode(), 0) << arguments.join(u' ').toStdString();
}

void clickAt(QWidget* widget, QPoint point) {
    const QPoint global = widget->mapToGlobal(point);
    xdotool({QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y()),
             QStringLiteral("click"), QStringLiteral("1")});
}

void key(const char* name) {
    xdotool({QStringLiteral("key"), QString::fromLatin1(name)});
}

// Frame k of the project's movie is covered in colour k.
const QRgb kFrameColours[] = {qRgb(220, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 220), qRgb(230, 200, 0)};
constexpr int kFrames = 4;

// A project of `version` on a 200 x 150 stage whose frames 1 to 4 each show a picture of their
// own colour over the whole stage, as the window saves it.
QString writeProject(const TempDir& folder, std::int32_t version) {
    ProjectContent project;
    project.SWFVersion = version;
    project.MainWidth = 200;
    project.MainHeight = 150;
    project.FrameRate = 8.0F;
    for (int k = 0; k < kFrames; ++k) {
        const QRgb c = kFrameColours[k];
        const QString file = folder.file(QStringLiteral("frame%1.png").arg(k + 1));
        QImage image(200, 150, QImage::Format_RGB32);
        image.fill(c);
        EXPECT_TRUE(image.save(file));
        auto picture = Bitmap(project, Color(qRed(c), qGreen(c), qBlue(c)), 200, 150);
        picture->FilePathName(StoredPath::FromNative(file));
        AddKey(AddLayer(*project.colMainLayer, picture), k + 1, 1);
    }
    const QString path = folder.file(QStringLiteral("version%1.jxv").arg(version));
    std::int32_t number = 0;
    QString description;
    EXPECT_TRUE(
        ProjectWriter::SaveProject(project, StoredPath::FromNative(path), number, description))
        << description.toStdString();
    return path;
}

// Previews the open project by F12 in the active main window.
frmPreView* previewByF12(frmMain& window) {
    window.activateWindow();
    EXPECT_TRUE(waitFor([&] { return window.isActiveWindow(); }, 10000));
    key("F12");
    frmPreView* preview = nullptr;
    EXPECT_TRUE(waitFor([&] {
        preview = ShellWindows::LoadedPreView();
        return preview && preview->isVisible();
    }, 10000));
    return preview;
}

// The slider, the label, the frame the player tells and the picture all stand on `frame`.
void expectFrame(frmPreView* preview, int frame, const char* step) {
    QScrollBar* slider = preview->hscFrame;
    ASSERT_TRUE(waitFor([&] { return slider->value() == frame; }, 5000))
        << step << ": slider at " << slider->value();
    EXPECT_EQ(preview->lblFrameNum->text(), QString::number(frame + 1)) << step;
    PlayerControl* player = preview->ShockwaveFlash1.control;
    EXPECT_TRUE(waitFor([&] { return player->FrameNum() == frame; }, 10000))
        << step << ": the player tells " << player->FrameNum();
    QWidget* view = preview->ShockwaveFlash1.view;
    EXPECT_TRUE(waitFor([&] { return near(middle(view), kFrameColours[frame]); }, 10000))
        << step << ": " << QColor(middle(view)).name().toStdString();
}

// The name of the widget with the focus.
std::string focused() {
    const QWidget* widget = QApplication::focusWidget();
    return widget ? widget->metaObject()->className() : "nothing";
}

void clickPlay(frmPreView* preview, const QString& caption) {
    clickAt(preview->picCmdPlay, preview->picCmdPlay->rect().center());
    ASSERT_TRUE(waitFor([&] { return preview->m_CmdPlay->Caption() == caption; }, 5000));
}

// Previews a project of `version` by F12 and moves its slider by the mouse and the keys.
void previewAndMoveTheSlider(frmMain& window, const QString& project, std::int32_t version,
                             int startMs) {
    window.LinkExecute(project);
    ASSERT_EQ(window.Project().SWFVersion(), version);
    frmPreView* preview = previewByF12(window);
    ASSERT_NE(preview, nullptr);
    QScrollBar* slider = preview->hscFrame;
    ASSERT_EQ(slider->maximum(), kFrames - 1);

    // Playing, the movie tells its frame: the slider and the label come round with it.
    QSet<int> seen;
    ASSERT_TRUE(waitFor([&] {
        if (slider->isEnabled()) {
            seen.insert(slider->value());
            EXPECT_EQ(preview->lblFrameNum->text(), QString::number(slider->value() + 1));
        }
        return seen.size() >= 3;
    }, startMs)) << "the slider stayed " << (slider->isEnabled() ? "at " : "disabled at ")
                 << slider->value();

    // Stopped by the play button, which then has the focus; a click on the thumb moves it to
    // the slider, whose keys then move the movie.
    ASSERT_NO_FATAL_FAILURE(clickPlay(preview, QStringLiteral("▼")));
    EXPECT_TRUE(waitFor([&] { return preview->isActiveWindow(); }, 5000));
    EXPECT_TRUE(preview->picCmdPlay->hasFocus()) << focused();
    clickAt(slider, partOf(slider, QStyle::SC_ScrollBarSlider).center());
    ASSERT_TRUE(waitFor([&] { return slider->hasFocus(); }, 5000))
        << "after a click on the thumb the focus is on " << focused();
    const struct {
        const char* key;
        int frame;
    } keys[] = {
        {"End", 3}, {"Home", 0}, {"Right", 1}, {"Right", 2}, {"Left", 1},
        {"Page_Down", 3}, {"Page_Up", 0},
    };
    for (const auto& k : keys) {
        key(k.key);
        ASSERT_NO_FATAL_FAILURE(expectFrame(preview, k.frame, k.key));
    }

    // Played and stopped again by the play button (two clicks, not a double click); Tab goes on
    // to the slider.
    ASSERT_NO_FATAL_FAILURE(clickPlay(preview, QStringLiteral("□")));
    QTest::qWait(QApplication::doubleClickInterval() + 100);
    ASSERT_NO_FATAL_FAILURE(clickPlay(preview, QStringLiteral("▼")));
    ASSERT_TRUE(waitFor([&] { return preview->picCmdPlay->hasFocus(); }, 5000)) << focused();
    key("Tab");
    ASSERT_TRUE(waitFor([&] { return slider->hasFocus(); }, 5000))
        << "after Tab the focus is on " << focused();
    key("End");
    ASSERT_NO_FATAL_FAILURE(expectFrame(preview, 3, "End after Tab"));
    key("Left");
    ASSERT_NO_FATAL_FAILURE(expectFrame(preview, 2, "Left after Tab"));
}

TEST(PreviewSliderWindow, InnerSliderTakesTheFocusAndItsKeysSeekInEveryVersion) {
    if (!virtualserver::Inner())
        GTEST_SKIP() << "runs under xvfb-run, started by SliderUnderAWindowManager";
    const QString unavailable = webplayer::Unavailable();
    if (!unavailable.isEmpty())
        GTEST_SKIP() << unavailable.toStdString();
    TempDir user;
    TempDir previews;
    TempDir folder;
    mdlMain::SetUserFileFolder(user.path());
    mdlMain::InstallServices(previews.path());
    ScriptedPrompt prompt;
    InstallPlayerFactory(mdlMain::MoviePlayerFactory());
    {
        frmMain window;
        window.Load();
        window.move(20, 20);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // The first preview starts the browser engine; the second finds it running.
        const struct {
            std::int32_t version;
            int startMs;
        } rounds[] = {{8, kWaitMs}, {4, 20000}};
        for (const auto& round : rounds) {
            SCOPED_TRACE(round.version);
            previewAndMoveTheSlider(window, writeProject(folder, round.version), round.version,
                                    round.startMs);
        }
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
        delete ShellWindows::LoadedPreView();
    }
    InstallPlayerFactory({});
    mdlMain::SetUserFileFolder({});
}

TEST(PreviewSliderWindow, SliderUnderAWindowManager) {
    if (virtualserver::Inner())
        GTEST_SKIP();
    if (const QString unavailable = webplayer::Unavailable(); !unavailable.isEmpty())
        GTEST_SKIP() << unavailable.toStdString();
    // On an X server the browser engine and the X libraries keep blocks to the end of the
    // process that the leak check cannot trace to a library (as for the program itself under
    // the window check); the offscreen tests check this code for leaks.
    const bool set = qEnvironmentVariableIsSet("ASAN_OPTIONS");
    const QByteArray sanitizer = qgetenv("ASAN_OPTIONS");
    const auto restore = qScopeGuard([&] {
        if (set)
            qputenv("ASAN_OPTIONS", sanitizer);
        else
            qunsetenv("ASAN_OPTIONS");
    });
    qputenv("ASAN_OPTIONS", sanitizer + (sanitizer.isEmpty() ? "" : ":") + "detect_leaks=0");
    virtualserver::RunInner(
        QStringLiteral("PreviewSliderWindow.InnerSliderTakesTheFocusAndItsKeysSeekInEveryVersion"),
        virtualserver::Desktop::WindowManager);
}

} // namespace
