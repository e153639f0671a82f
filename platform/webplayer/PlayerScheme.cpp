/*
 * Serves the web player's own scheme inside a browser profile of its own. Each request is first
 * checked against the set of open player ids, read from its host. It is then answered with the
 * generated page, the bridge movie, or the bytes of a file that ServedFile resolves; the
 * registered movie is wrapped in the frame bridge. Function-local statics hold the open players,
 * movie folders, bridged movies, scheme registration and folder override, which tie the program's
 * setters to the handler. PrepareApplication runs before the application object is made and
 * Profile after it, while the interceptor blocks every scheme but this one, blob and data.
 */
#include "platform/webplayer/PlayerScheme.h"

#include "core/ProgramFolder.h"
#include "platform/webplayer/MovieBridge.h"
#include "platform/webplayer/PlayerFonts.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QLoggingCategory>
#include <QMap>
#include <QSet>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>

#include <unistd.h>

namespace webplayer {

namespace {

// A function-local static exists from its first use, whatever the order of static initialization;
// empty means the default folder under the program folder.
QString& playerFolderOverride() {
    static QString folder;
    return folder;
}

// What the scheme answers and drops: QT_LOGGING_RULES="quillo.webplayer.scheme.debug=true".
Q_LOGGING_CATEGORY(schemeLog, "quillo.webplayer.scheme", QtWarningMsg)

QSet<int>& openPlayers() {
    static QSet<int> players;
    return players;
}

// The player whose page an address of the scheme belongs to ("p<N>"), or 0 for none.
int playerOf(const QUrl& url) {
    const QString host = url.host();
    bool ok = false;
    // "p12" gives 12, while "p0", "p-3", "px" and "q12" all give 0, because either the conversion
    // fails or the id is not above zero.
    const int id = host.startsWith(QLatin1Char('p')) ? host.mid(1).toInt(&ok) : 0;
    return ok && id > 0 ? id : 0;
}

QMap<int, QString>& movieFolders() {
    static QMap<int, QString> folders;
    return folders;
}

QMap<int, QString>& bridgedMovies() {
    static QMap<int, QString> movies;
    return movies;
}

bool& schemeRegistered() {
    static bool registered = false;
    return registered;
}

class SchemeHandler : public QWebEngineUrlSchemeHandler {
public:
    using QWebEngineUrlSchemeHandler::QWebEngineUrlSchemeHandler;

    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        // A request reaches the scheme some time after its page made it: the page may have gone
        // meanwhile, and nothing is read or answered for a page that is gone.
        if (!openPlayers().contains(playerOf(url))) {
            qCDebug(schemeLog).noquote() << "dropped" << url.toString();
            job->fail(QWebEngineUrlRequestJob::RequestAborted);
            return;
        }
        // Only GET is served; any other method is denied before the path is read.
        if (job->requestMethod() != "GET") {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        // The path is fully decoded, so an escaped "/" or "." compares and resolves like the
        // character itself. The two fixed paths are matched before any file lookup, because the
        // page and the bridge movie are built in memory.
        const QString path = url.path(QUrl::FullyDecoded);
        if (path == QLatin1String("/page.html")) {
            reply(job, "text/html", PageMarkup());
            return;
        }
        if (path == QLatin1String(kBridgeMoviePath)) {
            reply(job, "application/x-shockwave-flash", BridgeMovie());
            return;
        }
        const QString file = ServedFile(url);
        QFile source(file);
        // An empty name from ServedFile and an unreadable file both fail the same way, as not
        // found.
        if (file.isEmpty() || !source.open(QIODevice::ReadOnly)) {
            job->fail(QWebEngineUrlRequestJob::UrlNotFound);
            return;
        }
        QByteArray bytes = source.readAll();
        // If WithFrameBridge yields no bytes, the movie is served unchanged.
        if (bridged(url, file))
            if (QByteArray withBridge = WithFrameBridge(bytes); !withBridge.isEmpty())
                bytes = std::move(withBridge);
        reply(job, ContentType(file), bytes);
    }

private:
    // Both sides are canonical paths (SetBridgedMovie stores one and ServedFile returns one), so a
    // link or another spelling of the same file still matches.
    static bool bridged(const QUrl& url, const QString& file) {
        const int id = playerOf(url);
        return id && url.path(QUrl::FullyDecoded).startsWith(QLatin1String("/movie/")) &&
               bridgedMovies().value(id) == file;
    }
    static void reply(QWebEngineUrlRequestJob* job, const QByteArray& type,
                      const QByteArray& bytes) {
        qCDebug(schemeLog).noquote() << "answered" << job->requestUrl().toString();
        // The engine reads the bytes on a thread of its own until it lets the job go, which
        // takes the buffer with it.
        auto* buffer = new QBuffer(job);
        buffer->setData(bytes);
        buffer->open(QIODevice::ReadOnly);
        job->reply(type, buffer);
    }
};

// Only our own scheme and the page's in-memory data reach the player: no network, no files.
class SchemeOnly : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        const QString scheme = info.requestUrl().scheme();
        // Every other scheme, http, https and file included, is blocked before its request is
        // made.
        if (scheme != QLatin1String(kScheme) && scheme != QLatin1String("blob") &&
            scheme != QLatin1String("data"))
            info.block(true);
    }
};

} // namespace

QString FileBelow(const QString& folder, const QString& relative) {
    if (folder.isEmpty() || relative.isEmpty())
        return {};
    // The folder and the target are both canonicalized with links followed, so the prefix test
    // compares real paths. With root "/srv/m", "../x" resolves to "/srv/x" and fails, while
    // "a/b.swf" gives "/srv/m/a/b.swf" and passes.
    const QString root = QFileInfo(folder).canonicalFilePath();
    if (root.isEmpty())
        return {};
    const QFileInfo file(QDir(root).filePath(relative));
    const QString canonical = file.canonicalFilePath();
    // A missing file canonicalizes to empty. The added "/" keeps a sibling such as "/srv/mx/f"
    // from passing as a file under "/srv/m", and the folder itself fails both the prefix and
    // isFile.
    if (canonical.isEmpty() || !file.isFile() || !canonical.startsWith(root + QLatin1Char('/')))
        return {};
    return canonical;
}

QString MovieFileBelow(const QString& folder, const QString& relative, const QString& own) {
    // The kinds of file a movie loads, by suffix (lower case).
    static const QStringList loaded{
        QStringLiteral("swf"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("gif"), QStringLiteral("mp3"), QStringLiteral("flv"),  QStringLiteral("f4v"),
        QStringLiteral("mp4"), QStringLiteral("m4v"), QStringLiteral("m4a"),  QStringLiteral("txt"),
        QStringLiteral("xml"),
    };
    const QString file = FileBelow(folder, relative);
    if (file.isEmpty())
        return {};
    // The name as found, links followed, decides too: a link "notes.txt" to a hidden file or to
    // the project reads nothing.
    const QString found = file.mid(QFileInfo(folder).canonicalFilePath().size() + 1);
    // The file the folder is served for skips the kind and hidden-name checks only when it is
    // asked for by exactly its resolved name, not through a link.
    if (file == own && relative == found)
        return file;
    // Both the requested name and the resolved name must pass: no segment may start with "."
    // (which also rejects ".."), and the suffix must be listed. So a link "a.txt" to "b.fla" fails
    // on the suffix of the resolved name.
    for (const QString& name : {relative, found}) {
        for (const QString& segment : name.split(QLatin1Char('/')))
            if (segment.startsWith(QLatin1Char('.')))
                return {};
        if (!loaded.contains(QFileInfo(name).suffix().toLower()))
            return {};
    }
    return file;
}

QByteArray ContentType(const QString& path) {
    // Suffixes are compared in lower case, so "MOVIE.SWF" is sent as swf; unlisted kinds such as
    // png or mp3 go out as octet-stream.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("html") || suffix == QLatin1String("htm"))
        return "text/html";
    if (suffix == QLatin1String("js"))
        return "text/javascript";
    if (suffix == QLatin1String("wasm"))
        return "application/wasm";
    if (suffix == QLatin1String("swf"))
        return "application/x-shockwave-flash";
    if (suffix == QLatin1String("ttf") || suffix == QLatin1String("otf"))
        return "font/" + suffix.toLatin1();
    if (suffix == QLatin1String("ttc"))
        return "font/collection";
    return "application/octet-stream";
}

void SetBridgedMovie(int id, const QString& file) {
    // A name that resolves to no existing file canonicalizes to empty and removes the entry, just
    // as an empty name does.
    const QString canonical = file.isEmpty() ? QString() : QFileInfo(file).canonicalFilePath();
    if (canonical.isEmpty())
        bridgedMovies().remove(id);
    else
        bridgedMovies().insert(id, canonical);
}

QString ServedFile(const QUrl& url) {
    if (url.scheme() != QLatin1String(kScheme))
        return {};
    const QString path = url.path(QUrl::FullyDecoded);
    // "/ruffle/" is 8 characters long, and "/fonts/" and "/movie/" are 7; the rest of the path is
    // the name handed on. A movie path also needs a player id in the host.
    if (path.startsWith(QLatin1String("/ruffle/")))
        return FileBelow(PlayerFolder(), path.mid(8));
    if (path.startsWith(QLatin1String("/fonts/")))
        return PlayerFontFile(path.mid(7));
    const int id = playerOf(url);
    if (path.startsWith(QLatin1String("/movie/")) && id)
        return MovieFileBelow(movieFolders().value(id), path.mid(7), bridgedMovies().value(id));
    return {};
}

void PrepareApplication() {
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    // The scheme is registered once, and the flag lets Unavailable report when this step never
    // ran.
    if (!schemeRegistered()) {
        QWebEngineUrlScheme scheme(kScheme);
        // With host syntax, "p<N>" is parsed as the host, which is where playerOf reads the player
        // id.
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Host);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(scheme);
        schemeRegistered() = true;
    }
    if (geteuid() == 0) {
        // The browser's sandbox refuses to start as root.
        QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
        // The flag is appended only once, after whatever flags are already set; trimmed drops the
        // leading space when there were none.
        if (!flags.contains("--no-sandbox"))
            qputenv("QTWEBENGINE_CHROMIUM_FLAGS", (flags + " --no-sandbox").trimmed());
    }
}

QString Unavailable() {
    if (!schemeRegistered())
        return QStringLiteral("the player's scheme was not registered before the application");
    const QString process =
        QDir(QLibraryInfo::path(QLibraryInfo::LibraryExecutablesPath))
            .filePath(QStringLiteral("QtWebEngineProcess"));
    // The process counts as missing only when it is not beside Qt's executables and
    // QTWEBENGINEPROCESS_PATH is unset; the checks run in order, so only the first reason is
    // returned.
    if (!QFileInfo(process).isExecutable() && qEnvironmentVariableIsEmpty("QTWEBENGINEPROCESS_PATH"))
        return QStringLiteral("no browser process at ") + process;
    if (!QFileInfo(QDir(PlayerFolder()).filePath(QStringLiteral("ruffle.js"))).isFile())
        return QStringLiteral("no browser player in ") + PlayerFolder();
    return {};
}

QString PlayerFolder() {
    if (!playerFolderOverride().isEmpty())
        return playerFolderOverride();
    return QDir(mdlMain::ProgramFolder()).filePath(QStringLiteral("ruffle"));
}

void SetPlayerFolder(const QString& folder) {
    playerFolderOverride() = folder;
}

QWebEngineProfile* Profile() {
    // The profile is built on the first call and parented to qApp; the handler and interceptor are
    // parented to the profile and go with it.
    static QWebEngineProfile* profile = [] {
        // No storage name: nothing of the pages is kept on disk.
        auto* p = new QWebEngineProfile(qApp);
        p->setHttpCacheType(QWebEngineProfile::NoCache);
        p->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        p->installUrlSchemeHandler(kScheme, new SchemeHandler(p));
        p->setUrlRequestInterceptor(new SchemeOnly(p));
        return p;
    }();
    return profile;
}

void SetPlayerOpen(int id, bool open) {
    if (open) {
        openPlayers().insert(id);
        return;
    }
    // Closing a player also forgets its movie folder and bridged movie, so later requests for that
    // id are dropped and nothing is read for them.
    openPlayers().remove(id);
    SetMovieFolder(id, {});
    SetBridgedMovie(id, {});
}

void SetMovieFolder(int id, const QString& folder) {
    if (folder.isEmpty())
        movieFolders().remove(id);
    else
        movieFolders().insert(id, folder);
}

} // namespace webplayer
