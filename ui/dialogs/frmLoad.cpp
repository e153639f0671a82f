#include "ui/dialogs/frmLoad.h"

#include "core/ProgramFolder.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/settings/mdlMainSettings.h"
#include "ui/widgets/PictureBox.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

namespace {

std::int64_t steadyMilliseconds() {
    static QElapsedTimer timer = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return timer.elapsed();
}

constexpr std::int64_t kLongestWait = 5000; // ms after loading

} // namespace

frmLoad::frmLoad(QWidget* parent, Clock clock)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint),
      clock_(clock ? std::move(clock) : Clock(steadyMilliseconds)) {
    resize(PictureBox::TwipsToPixels(4800), PictureBox::TwipsToPixels(1920));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());

    ShockwaveFlash1 = MakePlayer(this);
    ShockwaveFlash1.view->setGeometry(rect());
    PlayerControl& player = *ShockwaveFlash1.control;
    player.OnFSCommand(
        [this](const QString& command, const QString& args) { FSCommand(command, args); });
    player.Movie(QStringLiteral("Window"));
    player.Movie(QDir(mdlMain::ProgramFolder()).filePath(QStringLiteral("load/load.swf")));
    player.Quality(1);
    player.Loop(false);
    player.SetVariable(QStringLiteral("p_version"), mdlMain::GetVersionString());
    player.SetVariable(QStringLiteral("blGetVersion"), QStringLiteral("true"));
    // The control plays the movie once through; its last frame sends "blEnd".
    player.Play();
    start_ = clock_();
}

bool frmLoad::blEnd() const {
    return end_ || clock_() - start_ >= kLongestWait;
}

void frmLoad::WaitForEnd() {
    if (blEnd())
        return;
    // Polled every 10 ms with the events handled in between as they come: the browser player
    // loads and plays through them, and a sleep between polls would hold it up.
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [this, &loop] {
        if (blEnd())
            loop.quit();
    });
    poll.start(10);
    loop.exec();
}

void frmLoad::FSCommand(const QString& command, const QString& args) {
    if (command != QLatin1String("blEnd"))
        return;
    try {
        end_ = vb::CBool(args);
    } catch (const vb::VbError&) {
        // No Boolean: the flag stays.
    }
}
