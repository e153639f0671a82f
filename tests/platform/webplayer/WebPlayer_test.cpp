// The browser player in a web view, offscreen: movies written by our writer run their scripts,
// send their commands to the shell windows and show their stage.
#include "core/ProgramFolder.h"
#include "generate/mdlSWFAuthoringCompile.h"
#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/WebPlayer.h"
#include "swf/clsSWFAdmin.h"
#include "swf/clsSWFTagDoAction.h"
#include "swf/mdlSWFTag.h"
#include "tests/platform/player/SwfBytes.h"
#include "tests/platform/webplayer/PlayerProbes.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TempDir.h"
#include "ui/dialogs/PlayerHost.h"
#include "ui/dialogs/ShellWindows.h"
#include "ui/dialogs/frmLoad.h"
#include "ui/dialogs/frmPreView.h"
#include "ui/dialogs/frmTrace.h"
#include "ui/dialogs/frmVersionInfo.h"
#include "ui/widgets/PictureBox.h"
#include "ui/widgets/clsCmdPictureBox.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLoggingCategory>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSet>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineScript>
#include <QWebEngineScriptCollection>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace {

using namespace playerprobes;

// A movie of `frames` frames on a 200 x 150 stage of `background`; frame 1 runs `script`.
void writeMovie(const QString& path, QRgb background, const QString& script,
                std::int32_t frames = 1) {
    const std::int32_t saved = mdlSWFTag::CurrentSWFVersion;
    mdlSWFTag::CurrentSWFVersion = 8;
    clsSWFAdmin swf;
    swf.SetDimension(0, 4000, 0, 3000, 0);
    swf.Ver(8);
    swf.InitSWF();
    swf.FrameCount(frames);
    // The writer takes colours as &HBBGGRR.
    swf.BackGroundColor(qBlue(background) << 16 | qGreen(background) << 8 | qRed(background));
    if (!script.isEmpty()) {
        QByteArray actions;
        ASSERT_TRUE(mdlSWFAuthoring::CompileActionScript(actions, script, 8, true))
            << actions.toStdString();
        auto tag = std::make_shared<clsSWFTagDoAction>();
        tag->bufAction(actions);
        swf.AddTag(1, tag, false);
    }
    swf.Save(path);
    mdlSWFTag::CurrentSWFVersion = saved;
}

const char* const kTraceScript = R"(
fscommand("VelmoraTrace", "version " + p_version);
fscommand("velmoratrace", "other case");
fscommand("blEnd", "true");
)";

class WebPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString unavailable = webplayer::Unavailable();
        if (!unavailable.isEmpty())
            GTEST_SKIP() << unavailable.toStdString();
        InstallPlayerFactory([](QWidget* parent) {
            auto* player = new webplayer::WebPlayer(parent);
            return HostedPlayer{player, player};
        });
        mdlMain::TraceBuffer().Clear();
        webplayer::SetPlayerFolder(QCoreApplication::applicationDirPath() +
                                   QStringLiteral("/ruffle"));
    }
    void TearDown() override {
        InstallPlayerFactory({});
        webplayer::SetPlayerFolder({});
    }

    // A player shown at 200 x 150 (a page not shown is not painted, and its movie does not
    // advance) whose FSCommands `commands` gathers as "command|args".
    std::unique_ptr<webplayer::WebPlayer> recordingPlayer() {
        auto player = std::make_unique<webplayer::WebPlayer>();
        player->resize(200, 150);
        player->show();
        player->OnFSCommand([this](const QString& command, const QString& args) {
            commands << command + u'|' + args;
        });
        return player;
    }

    TempDir dir;
    QStringList commands;
};

TEST_F(WebPlayerTest, PreviewTracesReachTheOpenTraceWindowAndTheStageShows) {
    const QString path = dir.file(QStringLiteral("preview.swf"));
    writeMovie(path, qRgb(255, 0, 0), QString::fromLatin1(kTraceScript) + QStringLiteral("stop();"),
               3);
    frmTrace::ShowTrace(nullptr);
    ASSERT_TRUE(frmTrace::Loaded());
    frmPreView preview;
    preview.CanvasWidth(200);
    preview.CanvasHeight(150);
    QElapsedTimer sinceLoad;
    sinceLoad.start();
    preview.LoadSwf(path);
    preview.Show();
    auto* player = static_cast<webplayer::WebPlayer*>(preview.ShockwaveFlash1.control);
    EXPECT_EQ(player->TotalFrames(), 3); // from the header at once
    ASSERT_TRUE(waitFor([&] {
        return mdlMain::TraceBuffer().Text().contains(QStringLiteral("version"));
    })) << player->LastError().toStdString();
    // No variable was given; the other letter case is no trace.
    EXPECT_EQ(mdlMain::TraceBuffer().Text(), QStringLiteral("version undefined\n"));
    EXPECT_EQ(frmTrace::Loaded()->txtTrace->toPlainText(), QStringLiteral("version undefined\n"));
    ASSERT_TRUE(waitFor([&] { return near(middle(player), qRgb(255, 0, 0)); }))
        << QColor(middle(player)).name().toStdString();
    std::printf("[ timing   ] first frame %lld ms after LoadSwf\n",
                static_cast<long long>(sinceLoad.elapsed()));
    EXPECT_TRUE(player->MovieStarted());
    EXPECT_EQ(player->TotalFrames(), 3);
    // The movie stopped itself on its first frame; the slider follows once the frame is told.
    EXPECT_TRUE(waitFor([&] { return preview.hscFrame->isEnabled(); }));
    EXPECT_EQ(player->FrameNum(), 0);
    EXPECT_EQ(preview.lblFrameNum->text(), QStringLiteral("1"));
    EXPECT_TRUE(player->IsPlaying());
    player->Stop();
    EXPECT_FALSE(player->IsPlaying());
    player->Play();
    EXPECT_TRUE(player->IsPlaying());
    delete frmTrace::Loaded();
}

// A movie of four frames on a 200 x 150 stage, each frame covering the stage in its own colour
// (a square over the last one), written as another program would.
const QRgb kFrameColours[] = {qRgb(255, 0, 0), qRgb(0, 160, 0), qRgb(0, 0, 255), qRgb(255, 255, 0)};

void writeFourColours(const QString& path, double rate, int version = 8) {
    using namespace swfbytes;
    QByteArray tags;
    for (int i = 0; i < 4; ++i) {
        const QRgb c = kFrameColours[i];
        tags +=
            RectShape(i + 1, 0, 0, 4000, 3000, 0xFF000000u | c) + Place(i + 1, i + 1) + ShowFrame();
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(Movie(tags, version, 200, 150, true, rate));
}

// The window's slider and label follow the playing movie; stopped, the slider sends the movie to
// the frame it is moved to, and playing goes on from there. A movie of version 8 offers the
// bridge itself, an older one loads it.
class PreviewSliderTest : public WebPlayerTest, public ::testing::WithParamInterface<int> {};

INSTANTIATE_TEST_SUITE_P(Versions, PreviewSliderTest, ::testing::Values(8, 6, 4));

TEST_P(PreviewSliderTest, TheSliderSeeksThePreviewedMovieAndLabelAndPictureFollow) {
    const QString path = dir.file(QStringLiteral("colours.swf"));
    writeFourColours(path, 6, GetParam());
    frmPreView preview;
    preview.CanvasWidth(200);
    preview.CanvasHeight(150);
    preview.LoadSwf(path);
    preview.Show();
    QWidget* view = preview.ShockwaveFlash1.view;
    QScrollBar* slider = preview.hscFrame;
    EXPECT_EQ(slider->maximum(), 3);
    // Playing: the slider and the label come round with the movie.
    QSet<int> seen;
    ASSERT_TRUE(waitFor([&] {
        if (slider->isEnabled())
            seen.insert(slider->value());
        return seen.size() >= 3;
    })) << preview.lblFrameNum->text().toStdString();
    EXPECT_EQ(preview.lblFrameNum->text(), QString::number(slider->value() + 1));

    QTest::mouseClick(preview.picCmdPlay, Qt::LeftButton);
    ASSERT_EQ(preview.m_CmdPlay->Caption(), QStringLiteral("▼"));
    // A click on one of the slider's arrows, or a key.
    const auto arrow = [slider](QStyle::SubControl part) {
        QTest::mouseClick(slider, Qt::LeftButton, {}, partOf(slider, part).center());
    };
    const struct {
        std::function<void()> move;
        int frame;
    } moves[] = {
        {[&] { QTest::keyClick(slider, Qt::Key_Home); }, 0},
        {[&] { arrow(QStyle::SC_ScrollBarAddLine); }, 1},
        {[&] { arrow(QStyle::SC_ScrollBarAddLine); }, 2},
        {[&] { QTest::keyClick(slider, Qt::Key_End); }, 3},
        {[&] { arrow(QStyle::SC_ScrollBarSubLine); }, 2},
        {[&] { QTest::keyClick(slider, Qt::Key_Home); }, 0},
    };
    for (const auto& move : moves) {
        move.move();
        EXPECT_EQ(slider->value(), move.frame);
        EXPECT_EQ(preview.lblFrameNum->text(), QString::number(move.frame + 1));
        const QRgb colour = kFrameColours[move.frame];
        EXPECT_TRUE(waitFor([&] { return near(middle(view), colour); }))
            << move.frame << " " << QColor(middle(view)).name().toStdString();
        // Stopped, the timer keeps the slider where it was put.
        QTest::qWait(60);
        EXPECT_EQ(slider->value(), move.frame);
        EXPECT_EQ(preview.ShockwaveFlash1.control->FrameNum(), move.frame);
    }
    // Played on from the second frame: the third one comes next.
    arrow(QStyle::SC_ScrollBarAddLine);
    QTest::mouseClick(preview.picCmdPlay, Qt::LeftButton);
    EXPECT_EQ(preview.m_CmdPlay->Caption(), QStringLiteral("□"));
    ASSERT_TRUE(waitFor([&] { return slider->value() != 1; }));
    EXPECT_EQ(slider->value(), 2);
}

// The number a script run in the page gives; -1 when the page does not answer.
int askNumber(QWebEnginePage* page, const QString& script) {
    QVariant answer;
    bool done = false;
    page->runJavaScript(script, [&](const QVariant& v) {
        answer = v;
        done = true;
    });
    waitFor([&] { return done; }, 10000);
    return done ? answer.toInt() : -1;
}

// The page counts from now on the animation frames its player asks for.
void countAnimationFrames(QWebEnginePage* page) {
    askNumber(page,
              QStringLiteral("window.__asked = 0; window.__next = window.requestAnimationFrame;"
                             " window.requestAnimationFrame = (c) => { ++window.__asked;"
                             " return window.__next(c); }; 0"));
}

// The frames asked for since countAnimationFrames.
int animationFramesCounted(QWebEnginePage* page) {
    return askNumber(page, QStringLiteral("window.__asked"));
}

// Ends the count and gives it.
int endAnimationFrameCount(QWebEnginePage* page) {
    return askNumber(
        page, QStringLiteral("window.requestAnimationFrame = window.__next; window.__asked"));
}

// Animation frames the page's player asks for while the test waits `ms`.
int animationFramesIn(QWebEnginePage* page, int ms) {
    countAnimationFrames(page);
    QTest::qWait(ms);
    return endAnimationFrameCount(page);
}

// Whether the page's player comes to ask for no animation frame over a span of 300 ms.
bool comesToRest(QWebEnginePage* page) {
    return waitFor([page] { return animationFramesIn(page, 300) == 0; });
}

// A still movie's preview stands once its frame is drawn: its player asks for no more animation
// frames while the window's timer goes on, and the window shows it playing all the same. A
// playing movie's player goes on asking.
TEST_F(WebPlayerTest, AStillMoviesPreviewRestsOnceItsFrameIsDrawn) {
    const QString still = dir.file(QStringLiteral("still.swf"));
    writeMovie(still, qRgb(255, 0, 0), {});
    const QString moving = dir.file(QStringLiteral("moving.swf"));
    writeFourColours(moving, 12);
    frmPreView preview;
    preview.CanvasWidth(200);
    preview.CanvasHeight(150);
    preview.Show();
    auto* player = static_cast<webplayer::WebPlayer*>(preview.ShockwaveFlash1.control);
    QWidget* view = preview.ShockwaveFlash1.view;

    preview.LoadSwf(still);
    ASSERT_TRUE(waitFor([&] { return preview.hscFrame->isEnabled(); }))
        << player->LastError().toStdString();
    ASSERT_TRUE(waitFor([&] { return near(middle(view), qRgb(255, 0, 0)); }));
    EXPECT_TRUE(comesToRest(player->page()));
    EXPECT_TRUE(near(middle(view), qRgb(255, 0, 0))) << QColor(middle(view)).name().toStdString();
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(preview.m_CmdPlay->Caption(), QStringLiteral("□"));
    EXPECT_EQ(preview.lblFrameNum->text(), QStringLiteral("1"));

    preview.LoadSwf(moving);
    ASSERT_TRUE(waitFor([&] { return preview.hscFrame->value() > 0; }));
    // Playing, its player goes on asking for frames, however long the machine takes to draw them.
    countAnimationFrames(player->page());
    EXPECT_TRUE(waitFor([&] { return animationFramesCounted(player->page()) > 5; }));
    endAnimationFrameCount(player->page());
    // Stopped, the movie rests too, on the frame it stopped at.
    QTest::mouseClick(preview.picCmdPlay, Qt::LeftButton);
    EXPECT_TRUE(comesToRest(player->page()));
    const QRgb colour = kFrameColours[preview.hscFrame->value()];
    EXPECT_TRUE(waitFor([&] { return near(middle(view), colour); }))
        << QColor(middle(view)).name().toStdString();
}

TEST_F(WebPlayerTest, RewrittenMovieUnderTheSamePathShowsAnew) {
    const QString path = dir.file(QStringLiteral("again.swf"));
    frmPreView preview;
    preview.CanvasWidth(200);
    preview.CanvasHeight(150);
    preview.Show();
    QWidget* view = preview.ShockwaveFlash1.view;
    for (const QRgb colour : {qRgb(0, 160, 0), qRgb(0, 0, 255)}) {
        writeMovie(path, colour, {});
        QElapsedTimer sinceLoad;
        sinceLoad.start();
        preview.LoadSwf(path);
        EXPECT_TRUE(waitFor([&] { return near(middle(view), colour); }))
            << QColor(middle(view)).name().toStdString();
        std::printf("[ timing   ] first frame %lld ms after LoadSwf (%s window)\n",
                    static_cast<long long>(sinceLoad.elapsed()),
                    colour == qRgb(0, 160, 0) ? "new" : "same");
    }
}

// The page's requests for the player's fonts, by name, in order.
class FontRequests : public QWebEngineUrlRequestInterceptor {
public:
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString path = info.requestUrl().path();
        if (path.startsWith(QLatin1String("/fonts/")))
            names << path.mid(7);
    }
    QStringList names;
};

// A movie makes the page read only the faces its texts need, each once for all the movies the
// window shows: none for a movie without text, IPAGothic for a field in "_ゴシック" (whose
// Japanese letters then show), nothing again for the next such movie, IPAMincho besides for one
// in "_明朝".
TEST_F(WebPlayerTest, TheWindowReadsOnlyTheFacesItsMoviesTextsNeedAndEachOnce) {
    using namespace swfbytes;
    const auto writeText = [&](const QString& name, const QByteArray& font,
                               const QByteArray& text) {
        QFile file(dir.file(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Movie(Background(0xFFFFFF) + DeviceFontTag(2, font) +
                         TextFieldTag(3, 2, 600, text, 3800, 1200, false, false) + Place(3, 3) +
                         ShowFrame()));
        return file.fileName();
    };
    const QString noText = dir.file(QStringLiteral("no text.swf"));
    writeMovie(noText, qRgb(255, 255, 255), {});
    const QString gothic = writeText(QStringLiteral("gothic.swf"), "_ゴシック", "日本語");
    const QString gothicAgain = writeText(QStringLiteral("gothic again.swf"), "_ゴシック", "本");
    const QString mincho = writeText(QStringLiteral("mincho.swf"), "_明朝", "日本語");
    auto player = recordingPlayer();
    FontRequests requests;
    player->page()->setUrlRequestInterceptor(&requests);
    const struct {
        QString movie;
        QStringList read; // so far
    } steps[] = {
        {noText, {}},
        {gothic, {QStringLiteral("IPAGothic")}},
        {gothicAgain, {QStringLiteral("IPAGothic")}},
        {mincho, {QStringLiteral("IPAGothic"), QStringLiteral("IPAMincho")}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(QFileInfo(step.movie).fileName().toStdString());
        player->Movie(step.movie);
        ASSERT_TRUE(waitFor([&] { return player->FrameNum() >= 0; }))
            << player->LastError().toStdString();
        EXPECT_EQ(requests.names, step.read);
    }
    // The last movie's letters are drawn in the face it was handed: the player's own font has
    // no Japanese letters.
    EXPECT_TRUE(waitFor([&] {
        const QImage shot = player->grab().toImage();
        for (int y = 0; y < shot.height(); ++y)
            for (int x = 0; x < shot.width(); ++x)
                if (qGray(shot.pixel(x, y)) < 128)
                    return true;
        return false;
    }));
    player->page()->setUrlRequestInterceptor(nullptr);
}

TEST_F(WebPlayerTest, VariablesSetBeforeTheStartReachTheMovie) {
    const QString path = dir.file(QStringLiteral("variables.swf"));
    writeMovie(path, qRgb(255, 255, 255), QString::fromLatin1(kTraceScript));
    const auto player = recordingPlayer();
    player->Movie(path);
    player->SetVariable(QStringLiteral("p_version"), QStringLiteral("1.2.3.1"));
    ASSERT_TRUE(waitFor([&] { return commands.size() == 3; })) << commands.join(u',').toStdString();
    // The command names arrive as the movie wrote them.
    EXPECT_EQ(commands, (QStringList{QStringLiteral("VelmoraTrace|version 1.2.3.1"),
                                     QStringLiteral("velmoratrace|other case"),
                                     QStringLiteral("blEnd|true")}));
    // A running movie takes no more variables.
    player->SetVariable(QStringLiteral("late"), QStringLiteral("x"));
    EXPECT_EQ(player->FlashVersion() >> 16, 32);
}

// Addresses a movie names relative to itself are taken in its own folder: a text of variables,
// the same through loadVariables, and another movie beside it.
TEST_F(WebPlayerTest, RelativeAddressesOfTheMovieReachItsFolder) {
    QDir(dir.path()).mkdir(QStringLiteral("parts"));
    QFile data(dir.file(QStringLiteral("data.txt")));
    ASSERT_TRUE(data.open(QIODevice::WriteOnly));
    data.write("greeting=hello%20there&count=2");
    data.close();
    writeMovie(dir.file(QStringLiteral("parts/child.swf")), qRgb(255, 255, 255),
               QStringLiteral("fscommand(\"child\", \"ran\");"));
    const QString path = dir.file(QStringLiteral("main.swf"));
    writeMovie(path, qRgb(255, 255, 255), QStringLiteral(R"(
var text = new LoadVars();
text.onLoad = function (ok) { fscommand("LoadVars", ok + " " + this.greeting); };
text.load("data.txt");
var holder = _root.createEmptyMovieClip("holder", 1);
holder.onData = function () { fscommand("loadVariables", this.count); };
loadVariables("data.txt", holder);
loadMovieNum("parts/child.swf", 2);
)"));
    const auto player = recordingPlayer();
    player->Movie(path);
    ASSERT_TRUE(waitFor([&] { return commands.size() == 3; }))
        << commands.join(u',').toStdString() << player->LastError().toStdString();
    commands.sort();
    EXPECT_EQ(commands.join(u',').toStdString(),
              "LoadVars|true hello there,child|ran,loadVariables|2");
}

// A movie previewed beside a project in a home folder reads the data beside it, and nothing of
// what is hidden there nor the project.
TEST_F(WebPlayerTest, AMovieReadsItsDataButNoHiddenFileNorTheProject) {
    QDir(dir.path()).mkdir(QStringLiteral(".ssh"));
    for (const auto& [name, bytes] :
         {std::pair{"data.txt", "word=sibling"}, std::pair{".ssh/id_rsa", "KEYSECRET"},
          std::pair{".profile.txt", "PROFILESECRET"}, std::pair{"home.jxv", "PROJECTSECRET"}}) {
        QFile file(dir.file(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    const QString path = dir.file(QStringLiteral("_preview.swf"));
    writeMovie(path, qRgb(255, 255, 255), QStringLiteral(R"(
function read(path) {
    var lv = new LoadVars();
    lv.onData = function (src) { fscommand(path, src == undefined ? "none" : src); };
    lv.load(path);
}
read("data.txt");
read(".ssh/id_rsa");
read(".profile.txt");
read("home.jxv");
)"));
    const auto player = recordingPlayer();
    player->Movie(path);
    ASSERT_TRUE(waitFor([&] { return commands.size() == 4; }))
        << commands.join(u',').toStdString() << player->LastError().toStdString();
    commands.sort();
    EXPECT_EQ(commands.join(u',').toStdString(),
              ".profile.txt|none,.ssh/id_rsa|none,data.txt|word=sibling,home.jxv|none");
}

// The start-up movie shipped beside the program asks to end the wait from its last frame, after
// about a second of play: the movie stands there once the wait has ended.
TEST_F(WebPlayerTest, ShippedStartUpMovieEndsTheWaitWithItsCommand) {
    ASSERT_TRUE(QFileInfo::exists(mdlMain::ProgramFolder() + QStringLiteral("/load/load.swf")));
    // A clock that stands still: only the movie's command can end the wait.
    frmLoad window(nullptr, [] { return std::int64_t{0}; });
    window.show();
    EXPECT_TRUE(waitFor([&] { return window.blEnd(); }));
    const PlayerControl& player = *window.ShockwaveFlash1.control;
    EXPECT_EQ(player.TotalFrames(), 12);
    EXPECT_TRUE(waitFor([&] { return player.FrameNum() == player.TotalFrames() - 1; }))
        << player.FrameNum();
}

// What happens, in order, while preview windows come and go: the faces a page asks for, what the
// player's scheme answers and drops (its log), and the players that go.
class Happenings : public QWebEngineUrlRequestInterceptor {
public:
    Happenings() {
        log() = this;
        QLoggingCategory::setFilterRules(QStringLiteral("quillo.webplayer.scheme.debug=true"));
        previous_ = qInstallMessageHandler(&Happenings::message);
    }
    ~Happenings() override {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules({});
        log() = nullptr;
    }

    // Follows `player`: its page's face requests, and its going.
    void Follow(webplayer::WebPlayer* player) {
        const QString host = player->page()->requestedUrl().host();
        player->page()->setUrlRequestInterceptor(this);
        QObject::connect(player, &QObject::destroyed,
                         [this, host] { lines << QStringLiteral("gone ") + host; });
    }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!info.requestUrl().path().startsWith(QLatin1String("/fonts/")))
            return;
        lines << QStringLiteral("asked ") + info.requestUrl().toString();
        if (onFace)
            onFace();
    }

    QStringList lines;
    std::function<void()> onFace; // after a face is asked for

private:
    static Happenings*& log() {
        static Happenings* happenings = nullptr;
        return happenings;
    }
    static void message(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (log() && context.category &&
            QByteArrayView(context.category) == QByteArrayView("quillo.webplayer.scheme"))
            log()->lines << text;
        else if (log() && log()->previous_)
            log()->previous_(type, context, text);
    }

    QtMessageHandler previous_ = nullptr;
};

// The player a movie window plays in.
webplayer::WebPlayer* webPlayerOf(const HostedPlayer& hosted) {
    return static_cast<webplayer::WebPlayer*>(hosted.control);
}

// Preview windows, modal previews and About boxes closed as soon as the movie is handed over, as
// soon as their page asks for a face, or once the movie's first frame ran, and the start-up window
// ended by its time-out at those moments of its page's load: each goes cleanly, and the scheme
// answers nothing for a player once it is gone. A page that still asks under a gone player's
// address is dropped.
TEST_F(WebPlayerTest, WindowsClosedWhileTheirFacesLoadGoAndAreAnsweredNothingMore) {
    using namespace swfbytes;
    const QString movie = dir.file(QStringLiteral("faces.swf"));
    {
        QFile file(movie);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Movie(Background(0xFFFFFF) + DeviceFontTag(2, "_ゴシック") +
                         TextFieldTag(3, 2, 600, "日本", 3800, 1200, false, false) + Place(3, 3) +
                         ShowFrame()));
    }
    Happenings happenings;
    enum class Close { AtOnce, OnAFace, AfterTheFirstFrame };
    int windows = 0;
    // Runs until the window `player` plays in is to close.
    const auto until = [&](webplayer::WebPlayer* player, Close when) {
        ++windows;
        happenings.Follow(player);
        // Set at the turn after a face is asked for, not while the page waits on its request;
        // shared with a turn that comes after the window went.
        const auto faceAsked = std::make_shared<bool>(false);
        happenings.onFace = [faceAsked] {
            QTimer::singleShot(0, [faceAsked] { *faceAsked = true; });
        };
        EXPECT_TRUE(waitFor([&] {
            switch (when) {
            case Close::AtOnce:
                return true;
            case Close::OnAFace:
                return *faceAsked;
            case Close::AfterTheFirstFrame:
                return player->FrameNum() >= 0;
            }
            return true;
        }));
        happenings.onFace = {};
    };
    for (const Close when : {Close::AtOnce, Close::OnAFace, Close::AfterTheFirstFrame}) {
        auto* preview = new frmPreView(nullptr);
        preview->CanvasWidth(200);
        preview->CanvasHeight(150);
        preview->LoadSwf(movie);
        preview->Show();
        until(webPlayerOf(preview->ShockwaveFlash1), when);
        delete preview;
    }
    for (const Close when : {Close::AtOnce, Close::OnAFace}) {
        QTimer::singleShot(0, [&] {
            auto* modal = dynamic_cast<frmPreView*>(QApplication::activeModalWidget());
            ASSERT_NE(modal, nullptr);
            until(webPlayerOf(modal->ShockwaveFlash1), when);
            modal->reject();
        });
        ShellWindows::PlayModalPreView(nullptr, movie, QSize(200, 150));
    }
    for (const Close when : {Close::AtOnce, Close::OnAFace}) {
        frmVersionInfo box(nullptr);
        box.show();
        until(webPlayerOf(box.ShockwaveFlash1), when);
    }
    for (const Close when : {Close::AtOnce, Close::OnAFace}) {
        // The loader's wait ends at the time-out whatever the page is doing, and the window goes
        // at once, as on a machine too busy to play the movie through in time.
        std::int64_t now = 0;
        auto window = std::make_unique<frmLoad>(nullptr, [&now] { return now; });
        window->show();
        until(webPlayerOf(window->ShockwaveFlash1), when);
        now = 5000;
        window->WaitForEnd();
        window.reset();
    }
    // Whatever the scheme settled after a player went was dropped, not answered.
    EXPECT_EQ(happenings.lines.filter(QStringLiteral("gone ")).size(), windows);
    QSet<QString> gone;
    for (const QString& line : happenings.lines) {
        if (line.startsWith(QLatin1String("gone ")))
            gone << line.mid(5);
        else if (line.startsWith(QLatin1String("answered "))) {
            EXPECT_FALSE(gone.contains(QUrl(line.mid(9)).host())) << line.toStdString();
        }
    }
    EXPECT_FALSE(happenings.lines.filter(QStringLiteral("answered ")).isEmpty());

    // A page under a gone player's address is answered nothing.
    ASSERT_FALSE(gone.isEmpty());
    QWebEnginePage page(webplayer::Profile());
    std::optional<bool> loaded;
    QObject::connect(&page, &QWebEnginePage::loadFinished, [&](bool ok) { loaded = ok; });
    const QUrl address(
        QStringLiteral("%1://%2/page.html").arg(QLatin1String(webplayer::kScheme), *gone.begin()));
    page.load(address);
    ASSERT_TRUE(waitFor([&] { return loaded.has_value(); }));
    EXPECT_FALSE(*loaded);
    EXPECT_EQ(happenings.lines.last(), QStringLiteral("dropped ") + address.toString());
}

// The loader's own wait lets the browser player load and play: the movie's command ends it, not
// the time-out. The loader's clock moves a millisecond per poll of 10 ms, so that a busy machine
// starting the browser slowly does not reach the time-out first.
TEST_F(WebPlayerTest, TheLoadersWaitEndsWithTheShippedMoviesCommand) {
    std::int64_t polls = 0;
    frmLoad window(nullptr, [&polls] { return polls++; });
    window.show();
    window.WaitForEnd();
    EXPECT_LT(polls, 5000);
}

// The scheme serves the player's files and files below the movie's own folder, nothing else:
// no way out by "..", escaped or not, nor through a link, nor under another player's address.
// A movie's scripts run in the page: the page must keep its one address, open no window and
// reach nothing outside the program's own scheme.
TEST_F(WebPlayerTest, PageStaysOnItsAddressOpensNoWindowAndReachesNoOtherScheme) {
    const QString path = dir.file(QStringLiteral("sandbox.swf"));
    writeMovie(path, qRgb(0, 160, 0), {});
    webplayer::WebPlayer player;
    player.resize(200, 150);
    player.show();
    player.Movie(path);
    ASSERT_TRUE(waitFor([&] { return player.MovieStarted(); })) << player.LastError().toStdString();
    const QUrl home = player.page()->url();

    // Runs `script` in the page and returns what it gives (a string), or "timeout".
    const auto ask = [&](const QString& script) {
        QString answer = QStringLiteral("timeout");
        bool done = false;
        player.page()->runJavaScript(script, [&](const QVariant& v) {
            answer = v.toString();
            done = true;
        });
        waitFor([&] { return done; }, 10000);
        return answer;
    };
    EXPECT_EQ(ask(QStringLiteral("String(window.open('https://example.invalid/') === null)")),
              QStringLiteral("true"));
    // Other schemes: blocked before they leave the page, whatever the request.
    const QString fetchScript = QStringLiteral(
        "new Promise(done => { const x = new XMLHttpRequest(); x.open('GET', '%1');"
        " x.onload = () => done('loaded ' + x.status); x.onerror = () => done('blocked');"
        " x.send(); })");
    for (const QString& url :
         {QStringLiteral("file:///etc/hostname"), QStringLiteral("http://127.0.0.1:9/"),
          QStringLiteral("https://example.invalid/")}) {
        SCOPED_TRACE(url.toStdString());
        bool done = false;
        QString answer;
        player.page()->runJavaScript(
            QStringLiteral("(%1).then(r => window.__answer = r)").arg(fetchScript.arg(url)),
            [&](const QVariant&) { done = true; });
        ASSERT_TRUE(waitFor([&] {
            answer = ask(QStringLiteral("String(window.__answer || '')"));
            return !answer.isEmpty();
        }));
        EXPECT_EQ(answer, QStringLiteral("blocked"));
        ask(QStringLiteral("window.__answer = ''; ''"));
    }
    ask(QStringLiteral("location.href = 'https://example.invalid/'; ''"));
    QTest::qWait(500);
    EXPECT_EQ(player.page()->url(), home);
    EXPECT_TRUE(player.MovieStarted());
}

// A movie's scripting address would run in the page, where it could forge the bridge's lines to
// the program. Each way below would send an FSCommand "forged" named after itself; the page's
// policy refuses the script the plain getURL would run, and the others reach no script either.
TEST_F(WebPlayerTest, MovieScriptingAddressesRunNothingInThePage) {
    const auto forge = [](const char* way) {
        return QStringLiteral("javascript:void(console.log(unescape('%01quillo%01%5B%22fscommand"
                              "%22%2C%22forged%22%2C%22") +
               QLatin1String(way) + QStringLiteral("%22%5D')))");
    };
    const struct {
        const char* way;
        const char* target; // nullptr: none given
        const char* method;
    } ways[] = {
        {"none", nullptr, nullptr},    {"_self", "_self", nullptr}, {"_top", "_top", nullptr},
        {"_blank", "_blank", nullptr}, {"GET", "_self", "GET"},
    };
    QString script;
    for (const auto& w : ways) {
        script += QStringLiteral("getURL(\"") + forge(w.way) + u'"';
        if (w.target)
            script += QStringLiteral(", \"%1\"").arg(QLatin1String(w.target));
        if (w.method)
            script += QStringLiteral(", \"%1\"").arg(QLatin1String(w.method));
        script += QStringLiteral(");\n");
    }
    script += QStringLiteral("fscommand(\"tried\", \"\");");
    const QString path = dir.file(QStringLiteral("forge.swf"));
    writeMovie(path, qRgb(0, 160, 0), script);
    const auto player = recordingPlayer();
    // The policy's refusals, as the page sees them, kept where the test can read them.
    QWebEngineScript listener;
    listener.setInjectionPoint(QWebEngineScript::DocumentCreation);
    listener.setWorldId(QWebEngineScript::MainWorld);
    listener.setSourceCode(
        QStringLiteral("window.__refused = []; document.addEventListener('securitypolicyviolation',"
                       " e => window.__refused.push(e.effectiveDirective + ' ' + e.blockedURI));"));
    player->page()->scripts().insert(listener);
    player->Movie(path);
    QString refused;
    ASSERT_TRUE(waitFor([&] {
        bool done = false;
        player->page()->runJavaScript(QStringLiteral("(window.__refused || []).join('\\n')"),
                                      [&](const QVariant& v) {
                                          refused = v.toString();
                                          done = true;
                                      });
        waitFor([&] { return done; }, 10000);
        return (commands.contains(QStringLiteral("tried|")) &&
                refused.contains(QStringLiteral("script-src-elem inline"))) ||
               commands.contains(QStringLiteral("forged|none"));
    })) << player->LastError().toStdString();
    EXPECT_EQ(commands, QStringList{QStringLiteral("tried|")});
    EXPECT_TRUE(refused.contains(QStringLiteral("script-src-elem inline")))
        << refused.toStdString();
    EXPECT_TRUE(player->MovieStarted());
}

// What the movie of a player may read through the scheme: its own file and, beside it, the kinds
// a movie loads; never a hidden file, the project or anything beyond its folder, whatever the
// path or link that names it. The movie's folder is a project folder in a home folder.
TEST(PlayerScheme, ServesThePlayerFilesAndWhatTheMovieLoadsBesideIt) {
    TempDir root;
    QDir dir(root.path());
    for (const char* folder : {"ruffle", "movies/sub", "movies/.ssh", "outside"})
        dir.mkpath(QString::fromLatin1(folder));
    for (const char* file :
         {"ruffle/ruffle.js", "movies/a.swf", "movies/sub/b.swf", "movies/sub/data.txt",
          "movies/Picture.PNG", "movies/sound.mp3", "movies/list.xml", "movies/take",
          "movies/.ssh/id_rsa", "movies/.ssh/hosts.txt", "movies/.hidden", "movies/.hidden.swf",
          "movies/x.jxv", "movies/x.JXVZ", "movies/notes.doc", "movies/page.html",
          "outside/secret.txt", "secret.txt"}) {
        QFile f(root.file(QString::fromLatin1(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(root.file(QStringLiteral("outside")),
                            root.file(QStringLiteral("movies/link"))));
    // Links inside the folder to what it does not serve, under names of kinds it does.
    ASSERT_TRUE(QFile::link(root.file(QStringLiteral("movies/.ssh/id_rsa")),
                            root.file(QStringLiteral("movies/key.txt"))));
    ASSERT_TRUE(QFile::link(root.file(QStringLiteral("movies/x.jxv")),
                            root.file(QStringLiteral("movies/project.xml"))));
    ASSERT_TRUE(QFile::link(root.file(QStringLiteral("secret.txt")),
                            root.file(QStringLiteral("movies/out.swf"))));
    webplayer::SetPlayerFolder(root.file(QStringLiteral("ruffle")));
    webplayer::SetMovieFolder(7, root.file(QStringLiteral("movies")));
    // The movie itself is served whatever its name.
    webplayer::SetBridgedMovie(7, root.file(QStringLiteral("movies/take")));
    const struct {
        const char* url;
        const char* served; // below the folder; nullptr: refused
    } cases[] = {
        {"quillo-player://p7/movie/a.swf", "movies/a.swf"},
        {"quillo-player://p7/movie/sub/b.swf?v=3", "movies/sub/b.swf"},
        {"quillo-player://p7/movie/sub%2Fb.swf", "movies/sub/b.swf"},
        {"quillo-player://p7/movie/sub/data.txt", "movies/sub/data.txt"},
        {"quillo-player://p7/movie/Picture.PNG", "movies/Picture.PNG"},
        {"quillo-player://p7/movie/sound.mp3", "movies/sound.mp3"},
        {"quillo-player://p7/movie/list.xml", "movies/list.xml"},
        {"quillo-player://p7/movie/take", "movies/take"},
        {"quillo-player://p7/ruffle/ruffle.js", "ruffle/ruffle.js"},
        {"quillo-player://p7/movie/.ssh/id_rsa", nullptr},
        {"quillo-player://p7/movie/.ssh/hosts.txt", nullptr},
        {"quillo-player://p7/movie/%2Essh/hosts.txt", nullptr},
        {"quillo-player://p7/movie/.hidden", nullptr},
        {"quillo-player://p7/movie/.hidden.swf", nullptr},
        {"quillo-player://p7/movie/x.jxv", nullptr},
        {"quillo-player://p7/movie/x.JXVZ", nullptr},
        {"quillo-player://p7/movie/notes.doc", nullptr},
        {"quillo-player://p7/movie/page.html", nullptr},
        {"quillo-player://p7/movie/key.txt", nullptr},
        {"quillo-player://p7/movie/project.xml", nullptr},
        {"quillo-player://p7/movie/out.swf", nullptr},
        {"quillo-player://p7/movie/sub/../a.swf", nullptr},
        {"quillo-player://p7/movie/sub/../../etc/passwd", nullptr},
        {"quillo-player://p7/movie/sub/../../secret.txt", nullptr},
        {"quillo-player://p7/movie/../secret.txt", nullptr},
        {"quillo-player://p7/movie/%2E%2E/secret.txt", nullptr},
        {"quillo-player://p7/movie/..%2Fsecret.txt", nullptr},
        {"quillo-player://p7/movie/link/secret.txt", nullptr},
        {"quillo-player://p7/movie/sub", nullptr},
        {"quillo-player://p7/movie/missing.swf", nullptr},
        {"quillo-player://p7/ruffle/../secret.txt", nullptr},
        {"quillo-player://p7/ruffle/..%2Fsecret.txt", nullptr},
        {"quillo-player://p8/movie/a.swf", nullptr},
        {"quillo-player://x7/movie/a.swf", nullptr},
        {"quillo-player://p7/page.html", nullptr},
        {"quillo-player://p7/a.swf", nullptr},
        {"file:///etc/passwd", nullptr},
        {"http://127.0.0.1/movie/a.swf", nullptr},
    };
    for (const auto& c : cases) {
        const QString served = webplayer::ServedFile(QUrl(QString::fromLatin1(c.url)));
        const QString expected =
            c.served ? QFileInfo(root.file(QString::fromLatin1(c.served))).canonicalFilePath()
                     : QString();
        EXPECT_EQ(served.toStdString(), expected.toStdString()) << c.url;
    }
    webplayer::SetMovieFolder(7, {});
    webplayer::SetBridgedMovie(7, {});
    EXPECT_TRUE(
        webplayer::ServedFile(QUrl(QStringLiteral("quillo-player://p7/movie/a.swf"))).isEmpty());
    webplayer::SetPlayerFolder({});
}

} // namespace
