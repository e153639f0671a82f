#include "ui/dialogs/frmLoad.h"

#include "core/ProgramFolder.h"
#include "core/vb/VbError.h"
#include "core/vb/convert.h"
#include "model/settings/mdlMainSettings.h"
#include "ui/widgets/PictureBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>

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
    start_ = clock_();
}

bool frmLoad::blEnd() const {
    return end_ || clock_() - start_ >= kLongestWait;
}

void frmLoad::WaitForEnd() {
    while (!blEnd()) {
        QThread::msleep(10);
        QCoreApplication::processEvents();
    }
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
