#include "platform/webplayer/WebPlayer.h"

#include "platform/webplayer/MovieBridge.h"
#include "platform/webplayer/PlayerFonts.h"
#include "platform/webplayer/PlayerScheme.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QtWebEngineCore/qtwebenginecoreglobal.h>

namespace webplayer {

namespace {

// The page's own console (the player's errors): QT_LOGGING_RULES="quillo.webplayer.debug=true".
Q_LOGGING_CATEGORY(pageLog, "quillo.webplayer", QtWarningMsg)

int nextId() {
    static int id = 0;
    return ++id;
}

const QString kMessagePrefix = QStringLiteral("\u0001quillo\u0001");

// The version the browser player is told to be and answers to the movie.
constexpr std::int32_t kPlayerMajorVersion = 32;

QString jsString(const QString& text) {
    return QString::fromUtf8(QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact))
        .mid(1)
        .chopped(1);
}

} // namespace

// The player's page: it stays on its one address, opens no window and hands its bridge lines
// to the player.
class WebPlayer::Page : public QWebEnginePage {
public:
    Page(WebPlayer& owner, const QUrl& home)
        : QWebEnginePage(Profile(), &owner), owner_(owner), home_(home) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType, bool isMainFrame) override {
        return isMainFrame && url == home_;
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString& message, int,
                                  const QString& source) override {
        if (message.startsWith(kMessagePrefix))
            owner_.pageMessage(message.mid(kMessagePrefix.size()));
        else
            qCDebug(pageLog) << source << message;
    }

private:
    WebPlayer& owner_;
    QUrl home_;
};

WebPlayer::WebPlayer(QWidget* parent) : QWebEngineView(parent), id_(nextId()) {
    setContextMenuPolicy(Qt::NoContextMenu);
    const QUrl home(QStringLiteral("%1://p%2/page.html").arg(QLatin1String(kScheme)).arg(id_));
    SetPlayerOpen(id_, true);
    page_ = new Page(*this, home);
    QWebEngineSettings* settings = page_->settings();
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    settings->setAttribute(QWebEngineSettings::JavascriptCanAccessClipboard, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    settings->setAttribute(QWebEngineSettings::FocusOnNavigationEnabled, false);
    settings->setAttribute(QWebEngineSettings::NavigateOnDropEnabled, false);
    page_->setBackgroundColor(Qt::white);
    setPage(page_);
    connect(page_, &QWebEnginePage::renderProcessTerminated, this, [this] {
        error_ = QStringLiteral("the browser process ended");
        pageReady_ = false;
        playing_ = false;
    });
    page_->load(home);
}

WebPlayer::~WebPlayer() {
    // What the page still asks from here on is dropped.
    SetPlayerOpen(id_, false);
    // The page goes before the view it is shown in.
    setPage(nullptr);
    delete page_;
}

void WebPlayer::Movie(const QString& path) {
    movie_ = path;
    started_ = false;
    playing_ = false;
    error_.clear();
    parameters_.clear();
    totalFrames_ = 0;
    frame_ = -1;
    still_ = false;
    fonts_.clear();
    const QFileInfo file(path);
    hasMovie_ = file.isFile();
    if (!file.isFile()) {
        // "Window" and other names that are no file leave the control empty.
        pending_ = false;
        SetMovieFolder(id_, {});
        SetBridgedMovie(id_, {});
        if (pageReady_)
            run(QStringLiteral("quilloClear()"));
        return;
    }
    // A file that does not read is the player's to judge, fonts and all.
    MovieFacts facts;
    QFile source(path);
    if (source.open(QIODevice::ReadOnly)) {
        facts = ReadMovieFacts(source.readAll());
        totalFrames_ = facts.frameCount;
        still_ = facts.still;
    }
    fonts_ = PlayerFontSettings(QStringLiteral("/fonts/"), facts);
    SetMovieFolder(id_, file.absolutePath());
    SetBridgedMovie(id_, path);
    pending_ = true;
    // The load runs once the caller's other settings (variables, quality) are made.
    QMetaObject::invokeMethod(this, [this] { startMovie(); }, Qt::QueuedConnection);
}

void WebPlayer::startMovie() {
    if (!pending_ || !pageReady_)
        return;
    pending_ = false;
    QJsonObject parameters;
    for (auto it = parameters_.cbegin(); it != parameters_.cend(); ++it)
        parameters.insert(it.key(), it.value());
    // The movie's folder is the base of the addresses it names (data, movies and sounds beside
    // it); the player would take them relative to the page.
    const QString folder = QStringLiteral("%1://p%2/movie/").arg(QLatin1String(kScheme)).arg(id_);
    const QString url = folder +
                        QString::fromUtf8(QUrl::toPercentEncoding(QFileInfo(movie_).fileName())) +
                        QStringLiteral("?v=") + QString::number(++generation_);
    const QString background =
        background_ < 0 ? QStringLiteral("null")
                        : jsString(QStringLiteral("#%1").arg(background_ & 0xFFFFFF, 6, 16,
                                                             QLatin1Char('0')));
    // Reports about the movie before carry an older number.
    ++seek_;
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    run(QStringLiteral("quilloLoad(%1, %2, %3, %4, %5, %6, %7, %8)")
            .arg(jsString(url), jsString(folder),
                 QString::fromUtf8(QJsonDocument(parameters).toJson(QJsonDocument::Compact)),
                 jsString(quality_ == 1 ? QStringLiteral("high") : QStringLiteral("low")),
                 background, flag(still_))
            .arg(seek_)
            .arg(QLatin1Char('{') + fonts_ + QLatin1Char('}')));
    playing_ = true;
}

void WebPlayer::Quality(std::int32_t value) {
    quality_ = value;
}

void WebPlayer::Play() {
    // Only a movie that loads or runs can play.
    playing_ = hasMovie_ && error_.isEmpty();
    run(QStringLiteral("quilloPlay()"));
}

void WebPlayer::Stop() {
    playing_ = false;
    run(QStringLiteral("quilloPause()"));
}

void WebPlayer::FrameNum(std::int32_t frame) {
    // A movie that tells no frame cannot be sent to one either.
    if (frame_ < 0 || frame < 0 || frame >= totalFrames_)
        return;
    frame_ = frame;
    run(QStringLiteral("quilloSeek(%1, %2)").arg(frame).arg(++seek_));
}

void WebPlayer::OleDraw(QPainter& painter, const QRect& bounds) {
    painter.save();
    painter.setClipRect(bounds);
    painter.drawPixmap(bounds.topLeft(), grab());
    painter.restore();
}

std::int32_t WebPlayer::FlashVersion() const {
    return kPlayerMajorVersion << 16;
}

QString WebPlayer::PlayerName() const {
    QFile package(QDir(PlayerFolder()).filePath(QStringLiteral("package.json")));
    QString version;
    // The package file is small; a larger one is not the player's.
    if (package.open(QIODevice::ReadOnly) && package.size() < (1 << 20))
        version = QJsonDocument::fromJson(package.readAll())
                      .object()
                      .value(QStringLiteral("version"))
                      .toString();
    return QStringLiteral("Ruffle ") + (version.isEmpty() ? QStringLiteral("?") : version) +
           QStringLiteral(" (Qt WebEngine ") + QString::fromLatin1(qWebEngineVersion()) + u')';
}

void WebPlayer::SetVariable(const QString& name, const QString& value) {
    // The browser player sets no variable of a running movie: only a movie not yet started
    // takes them, as its parameters.
    if (pending_)
        parameters_.insert(name, value);
}

void WebPlayer::run(const QString& script) {
    if (pageReady_)
        page_->runJavaScript(script);
}

void WebPlayer::pageMessage(const QString& message) {
    const QJsonArray parts = QJsonDocument::fromJson(message.toUtf8()).array();
    const QString kind = parts.at(0).toString();
    if (kind == QLatin1String("ready")) {
        pageReady_ = true;
        startMovie();
    } else if (kind == QLatin1String("metadata")) {
        started_ = true;
        totalFrames_ = parts.at(1).toInt();
        playing_ = parts.at(2).toBool();
    } else if (kind == QLatin1String("frame")) {
        if (parts.at(2).toInt() == seek_)
            frame_ = parts.at(1).toInt(-1);
    } else if (kind == QLatin1String("fscommand")) {
        RaiseFSCommand(parts.at(1).toString(), parts.at(2).toString());
    } else if (kind == QLatin1String("error")) {
        error_ = parts.at(1).toString();
        playing_ = false;
    }
}

} // namespace webplayer
