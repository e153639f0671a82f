// The browser preview's loopback server over real connections: what it serves under its random
// path, and what it refuses (other methods, escapes from its folders, unreadable requests).
#include "app/HandOver.h"
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/mdlMain.h"
#include "core/vb/VbError.h"
#include "platform/webplayer/HttpRequest.h"
#include "platform/webplayer/PlayerFonts.h"
#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/PreviewServer.h"
#include "tests/platform/player/SwfBytes.h"
#include "tests/platform/webplayer/HeldConnections.h"
#include "tests/support/FileBytes.h"
#include "tests/support/PeakHeap.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QSet>
#include <QTcpSocket>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

using webplayer::HttpRequest;
using webplayer::PreviewServer;

namespace {

struct Reply {
    int status = 0;
    QByteArray head;
    QByteArray body;
};

// Everything the server sends until it closes the connection.
QByteArray readUntilClosed(QTcpSocket& socket) {
    QByteArray received;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            received += socket.readAll();
            return socket.state() == QAbstractSocket::UnconnectedState;
        },
        30000));
    return received + socket.readAll();
}

// Sends `request` as it stands and reads until the server closes the connection.
Reply exchange(quint16 port, const QByteArray& request) {
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    EXPECT_TRUE(socket.waitForConnected(10000));
    socket.write(request);
    const QByteArray received = readUntilClosed(socket);
    Reply reply;
    const qsizetype end = received.indexOf("\r\n\r\n");
    reply.head = received.left(end);
    reply.body = end < 0 ? QByteArray() : received.mid(end + 4);
    if (received.startsWith("HTTP/1.1 "))
        reply.status = received.mid(9, 3).toInt();
    return reply;
}

// The value of a header field of the reply's head, or empty.
QByteArray field(const Reply& reply, const QByteArray& name) {
    for (const QByteArray& line : reply.head.split('\n'))
        if (line.startsWith(name + ": "))
            return line.mid(name.size() + 2).trimmed();
    return {};
}

// The warnings written while it lives, from any thread.
class LoggedWarnings {
public:
    LoggedWarnings() { previous_ = qInstallMessageHandler(&LoggedWarnings::record); }
    ~LoggedWarnings() { qInstallMessageHandler(previous_); }
    LoggedWarnings(const LoggedWarnings&) = delete;
    LoggedWarnings& operator=(const LoggedWarnings&) = delete;

    QStringList Texts() const {
        const QMutexLocker lock(&mutex());
        return texts();
    }

private:
    static void record(QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type != QtWarningMsg)
            return;
        const QMutexLocker lock(&mutex());
        texts() << text;
    }
    static QMutex& mutex() {
        static QMutex m;
        return m;
    }
    static QStringList& texts() {
        static QStringList t;
        return t;
    }
    QtMessageHandler previous_ = nullptr;
};

Reply get(const QUrl& url) {
    return exchange(url.port(), "GET " + url.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                                    " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
}

class PreviewServerTest : public ::testing::Test {
protected:
    PreviewServerTest() {
        preview = QDir(outer.path()).filePath(QStringLiteral("preview"));
        player = QDir(outer.path()).filePath(QStringLiteral("player"));
        QDir().mkpath(preview + QStringLiteral("/sub"));
        QDir().mkpath(player);
        EXPECT_TRUE(WriteFileBytes(preview + QStringLiteral("/_preview.html"), "<html>page"));
        EXPECT_TRUE(WriteFileBytes(preview + QStringLiteral("/_preview.swf"), "FWS\x08movie"));
        EXPECT_TRUE(WriteFileBytes(preview + QStringLiteral("/sub/data.txt"), "below"));
        // What lies beside a project in a home folder, none of it for a movie to load.
        QDir().mkpath(preview + QStringLiteral("/.ssh"));
        EXPECT_TRUE(WriteFileBytes(preview + QStringLiteral("/.ssh/id_rsa"), "secret key"));
        EXPECT_TRUE(WriteFileBytes(preview + QStringLiteral("/.ssh/known.txt"), "secret hosts"));
        EXPECT_TRUE(WriteFileBytes(preview + QStringLiteral("/.profile.txt"), "secret profile"));
        EXPECT_TRUE(WriteFileBytes(preview + QStringLiteral("/movie.jxv"), "secret project"));
        EXPECT_TRUE(WriteFileBytes(preview + QStringLiteral("/movie.JXVZ"), "secret packed"));
        EXPECT_TRUE(WriteFileBytes(preview + QStringLiteral("/notes.doc"), "secret notes"));
        EXPECT_TRUE(WriteFileBytes(preview + QStringLiteral("/other.html"), "secret page"));
        EXPECT_TRUE(QFile::link(preview + QStringLiteral("/.ssh/id_rsa"),
                                preview + QStringLiteral("/key.txt")));
        EXPECT_TRUE(QFile::link(preview + QStringLiteral("/movie.jxv"),
                                preview + QStringLiteral("/project.xml")));
        EXPECT_TRUE(WriteFileBytes(player + QStringLiteral("/ruffle.js"), "// player"));
        EXPECT_TRUE(WriteFileBytes(player + QStringLiteral("/.hidden.js"), "secret"));
        EXPECT_TRUE(WriteFileBytes(outer.file(QStringLiteral("secret.txt")), "secret"));
        EXPECT_TRUE(QFile::link(outer.file(QStringLiteral("secret.txt")),
                                preview + QStringLiteral("/link.txt")));
        webplayer::SetPlayerFolder(player);
    }
    ~PreviewServerTest() override { webplayer::SetPlayerFolder(QString()); }

    TempDir outer;
    QString preview;
    QString player;
    PreviewServer server;
};

TEST_F(PreviewServerTest, ServesThePreviewFolderAndThePlayerUnderARandomPath) {
    const QUrl page = server.Address(preview + QStringLiteral("/_preview.html"));
    ASSERT_TRUE(page.isValid());
    EXPECT_EQ(page.scheme(), QStringLiteral("http"));
    EXPECT_EQ(page.host(), QStringLiteral("127.0.0.1"));
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^/[0-9a-f]{32}/movie/_preview\\.html$"))
                    .match(page.path())
                    .hasMatch())
        << page.path().toStdString();

    const struct {
        const char* relative;
        QByteArray type;
        QByteArray body;
    } served[] = {
        {"_preview.html", "text/html", "<html>page"},
        {"_preview.swf", "application/x-shockwave-flash", "FWS\x08movie"},
        {"sub/data.txt", "application/octet-stream", "below"},
        {"../ruffle/ruffle.js", "text/javascript", "// player"},
    };
    for (const auto& s : served) {
        SCOPED_TRACE(s.relative);
        const Reply reply = get(page.resolved(QUrl(QLatin1String(s.relative))));
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, s.body);
        EXPECT_TRUE(reply.head.contains("\r\nContent-Type: " + s.type + "\r\n"))
            << reply.head.data();
        EXPECT_TRUE(reply.head.contains("\r\nReferrer-Policy: no-referrer\r\n"));
    }

    // Another folder gets another path; the old one reads nothing any more.
    TempDir other;
    ASSERT_TRUE(WriteFileBytes(other.file(QStringLiteral("_preview.html")), "other"));
    const QUrl moved = server.Address(other.file(QStringLiteral("_preview.html")));
    EXPECT_NE(moved.path(), page.path());
    EXPECT_EQ(get(moved).body, QByteArray("other"));
    EXPECT_EQ(get(page).status, 404);
}

TEST_F(PreviewServerTest, RefusesOtherMethodsEscapesAndUnreadableRequests) {
    const QUrl page = server.Address(preview + QStringLiteral("/_preview.html"));
    const QByteArray root = page.path().section(QLatin1Char('/'), 0, 1).toLatin1(); // "/<random>"
    const QByteArray movie = root + "/movie/";
    const struct {
        QByteArray request;
        int status;
    } cases[] = {
        {"POST " + movie + "_preview.html HTTP/1.1\r\n\r\n", 405},
        {"HEAD " + movie + "_preview.html HTTP/1.1\r\n\r\n", 405},
        {"PUT " + movie + "new.txt HTTP/1.1\r\nContent-Length: 1\r\n\r\nx", 405},
        {"GET /0123456789abcdef0123456789abcdef/movie/_preview.html HTTP/1.1\r\n\r\n", 404},
        {"GET /movie/_preview.html HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + " HTTP/1.1\r\n\r\n", 404},         // no folder listing
        {"GET " + movie + "sub HTTP/1.1\r\n\r\n", 404},      // nor of a folder below
        {"GET " + movie + "link.txt HTTP/1.1\r\n\r\n", 404}, // a link leading out
        // Hidden names, project files and kinds a movie does not load, by any name.
        {"GET " + movie + ".ssh/id_rsa HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + ".ssh/known.txt HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + "%2essh/known.txt HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + ".profile.txt HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + "movie.jxv HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + "movie.JXVZ HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + "notes.doc HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + "other.html HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + "key.txt HTTP/1.1\r\n\r\n", 404},     // a link to a hidden file
        {"GET " + movie + "project.xml HTTP/1.1\r\n\r\n", 404}, // a link to the project
        {"GET " + root + "/ruffle/.hidden.js HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + "missing.swf HTTP/1.1\r\n\r\n", 404},
        {"GET " + root + "/other/_preview.html HTTP/1.1\r\n\r\n", 404},
        {"GET " + movie + "../secret.txt HTTP/1.1\r\n\r\n", 400},
        {"GET " + movie + "%2e%2E/secret.txt HTTP/1.1\r\n\r\n", 400},
        {"GET " + movie + "..%2fsecret.txt HTTP/1.1\r\n\r\n", 400},
        {"GET " + movie + "..%5csecret.txt HTTP/1.1\r\n\r\n", 400},
        {"GET " + movie + "_preview.html%00 HTTP/1.1\r\n\r\n", 400},
        {"GET " + movie + "%zz HTTP/1.1\r\n\r\n", 400},
        {"GET " + root + "/ruffle/../movie/_preview.html HTTP/1.1\r\n\r\n", 400},
        {"GET http://127.0.0.1" + movie + "_preview.html HTTP/1.1\r\n\r\n", 400},
        {"GET " + movie + "_preview.html\r\n\r\n", 400},
        {"hello\r\n\r\n", 400},
        {"GET /" + QByteArray(webplayer::kMaxRequestHead, 'a') + " HTTP/1.1\r\n", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request.left(120).toStdString());
        const Reply reply = exchange(page.port(), c.request);
        EXPECT_EQ(reply.status, c.status) << reply.head.data();
        EXPECT_FALSE(reply.body.contains("secret"));
        EXPECT_FALSE(reply.body.contains("page"));
    }
    // A request may arrive in pieces; the query and the fragment are not part of the name.
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, page.port());
    ASSERT_TRUE(socket.waitForConnected(10000));
    socket.write("GET " + movie + "_preview.html?x=1 HT");
    ASSERT_TRUE(socket.waitForBytesWritten(10000));
    QTest::qWait(50);
    socket.write("TP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    const QByteArray received = readUntilClosed(socket);
    EXPECT_TRUE(received.startsWith("HTTP/1.1 200 OK\r\n"));
    EXPECT_TRUE(received.endsWith("\r\n\r\n<html>page"));
}

// Both player pages read the player's fonts from their own server by a few fixed names, each
// standing for the installed Japanese face of one cut; no other name under "fonts" reaches a file.
// The player's font settings as a pair: its sources and its default fonts; both empty for none.
std::pair<QJsonArray, QJsonObject> fontSettings(const QString& settings) {
    const auto match = QRegularExpression(QStringLiteral("^fontSources: (.*), defaultFonts: (.*)$"))
                           .match(settings);
    if (!match.hasMatch())
        return {};
    return {QJsonDocument::fromJson(match.captured(1).toUtf8()).array(),
            QJsonDocument::fromJson(match.captured(2).toUtf8()).object()};
}

TEST_F(PreviewServerTest, ServesThePlayersFontsByTheirNamesAlone) {
    webplayer::MovieFacts anyFont;
    anyFont.readable = true;
    anyFont.anyDeviceFont = true;
    const auto [sources, defaults] =
        fontSettings(webplayer::PlayerFontSettings(QStringLiteral("../fonts/"), anyFont));
    // The device fonts' faces: proportional for "_sans" and "_serif", fixed-pitch for
    // "_typewriter", the faces of our own renderer for the Japanese ones.
    const QJsonObject expected{
        {QStringLiteral("sans"), QJsonArray{QStringLiteral("IPAPGothic")}},
        {QStringLiteral("serif"), QJsonArray{QStringLiteral("IPAPMincho")}},
        {QStringLiteral("typewriter"), QJsonArray{QStringLiteral("IPAGothic")}},
        {QStringLiteral("japaneseGothic"), QJsonArray{QStringLiteral("IPAGothic")}},
        {QStringLiteral("japaneseGothicMono"), QJsonArray{QStringLiteral("IPAGothic")}},
        {QStringLiteral("japaneseMincho"), QJsonArray{QStringLiteral("IPAMincho")}},
    };
    EXPECT_EQ(defaults, expected);
    EXPECT_EQ(sources.size(), 4);

    const QUrl page = server.Address(preview + QStringLiteral("/_preview.html"));
    for (const QJsonValue& source : sources) {
        const QString address = source.toString();
        SCOPED_TRACE(address.toStdString());
        ASSERT_TRUE(address.startsWith(QStringLiteral("../fonts/")));
        const QString name = address.mid(9);
        const QString file = webplayer::PlayerFontFile(name);
        ASSERT_FALSE(file.isEmpty());
        const Reply reply = get(page.resolved(QUrl(address)));
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(field(reply, "Content-Type"), QByteArray("font/ttf"));
        EXPECT_EQ(field(reply, "Content-Security-Policy"),
                  QByteArray("default-src 'none'; sandbox"));
        EXPECT_EQ(field(reply, "X-Content-Type-Options"), QByteArray("nosniff"));
        EXPECT_TRUE(reply.body == ReadFileBytes(file)) << reply.body.size();
        // The program's own page reads the same file under the same name.
        EXPECT_EQ(webplayer::ServedFile(QUrl(QStringLiteral("quillo-player://p1/fonts/") + name)),
                  file);
    }

    const QByteArray fonts = page.path().section(QLatin1Char('/'), 0, 1).toLatin1() + "/fonts/";
    const QString file = webplayer::PlayerFontFile(QStringLiteral("IPAGothic"));
    const struct {
        QByteArray name;
        int status;
    } refused[] = {
        {"", 404},
        {"Arial", 404},
        {"ipagothic", 404},
        {QFileInfo(file).fileName().toUtf8(), 404},
        {"IPAGothic/x", 404},
        {".IPAGothic", 404},
        {"../ruffle/ruffle.js", 400},
        {QUrl::toPercentEncoding(file), 400},
    };
    for (const auto& r : refused) {
        SCOPED_TRACE(r.name.toStdString());
        EXPECT_EQ(exchange(page.port(), "GET " + fonts + r.name + " HTTP/1.1\r\n\r\n").status,
                  r.status);
        EXPECT_TRUE(webplayer::ServedFile(QUrl(QStringLiteral("quillo-player://p1/fonts/") +
                                               QString::fromUtf8(r.name)))
                        .isEmpty());
    }
}

// A movie is handed only the faces its texts fall to, as the player takes a font's name: the
// device fonts by theirs, the Western faces by theirs (a field without a font by the default
// format's, "Times New Roman"), a Mincho face by its name, the rest as "sans"; every face for a
// movie that may lay out text in any font or does not read.
TEST_F(PreviewServerTest, AMovieIsHandedOnlyTheFacesItsTextsFallTo) {
    const auto facts = [](QStringList fonts, bool any = false, bool readable = true) {
        webplayer::MovieFacts f;
        f.readable = readable;
        f.deviceFonts = std::move(fonts);
        f.anyDeviceFont = any;
        return f;
    };
    const auto defaults = [](std::initializer_list<std::pair<const char*, const char*>> faces) {
        QJsonObject o;
        for (const auto& [player, face] : faces)
            o.insert(QLatin1String(player), QJsonArray{QLatin1String(face)});
        return o;
    };
    const struct {
        const char* name;
        webplayer::MovieFacts movie;
        QStringList sources;
        QJsonObject defaults;
    } cases[] = {
        {"no text", facts({}), {}, {}},
        {"one text in _ゴシック", facts({QStringLiteral("_ゴシック")}), {QStringLiteral("IPAGothic")},
         defaults({{"japaneseGothic", "IPAGothic"}})},
        {"_sans", facts({QStringLiteral("_sans")}), {QStringLiteral("IPAPGothic")},
         defaults({{"sans", "IPAPGothic"}})},
        {"a field without a font", facts({QStringLiteral("Times New Roman")}),
         {QStringLiteral("IPAPMincho")}, defaults({{"serif", "IPAPMincho"}})},
        {"a font without a name", facts({QString()}), {QStringLiteral("IPAPGothic")},
         defaults({{"sans", "IPAPGothic"}})},
        {"a Mincho face and an unknown one",
         facts({QStringLiteral("ＭＳ 明朝"), QStringLiteral("Foo")}),
         {QStringLiteral("IPAPGothic"), QStringLiteral("IPAMincho")},
         defaults({{"sans", "IPAPGothic"}, {"japaneseMincho", "IPAMincho"}})},
        {"Western faces and fixed-pitch ones",
         facts({QStringLiteral("Courier New"), QStringLiteral("_等幅"), QStringLiteral("Arial")}),
         {QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic")},
         defaults({{"sans", "IPAPGothic"}, {"typewriter", "IPAGothic"},
                   {"japaneseGothicMono", "IPAGothic"}})},
        {"an installed face by its full name", facts({QStringLiteral("IPAMincho")}),
         {QStringLiteral("IPAMincho")}, {}},
        {"any font", facts({}, true),
         {QStringLiteral("IPAPGothic"), QStringLiteral("IPAPMincho"), QStringLiteral("IPAGothic"),
          QStringLiteral("IPAMincho")},
         {}},
        {"a file that does not read", facts({}, false, false),
         {QStringLiteral("IPAPGothic"), QStringLiteral("IPAPMincho"), QStringLiteral("IPAGothic"),
          QStringLiteral("IPAMincho")},
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString settings = webplayer::PlayerFontSettings(QStringLiteral("/fonts/"), c.movie);
        const auto [sources, defaults] = fontSettings(settings);
        QStringList names;
        for (const QJsonValue& source : sources)
            names << source.toString().remove(QStringLiteral("/fonts/"));
        EXPECT_EQ(names, c.sources) << settings.toStdString();
        if (c.sources.isEmpty())
            EXPECT_TRUE(settings.isEmpty());
        else if (!c.defaults.isEmpty())
            EXPECT_EQ(defaults, c.defaults);
        else
            EXPECT_EQ(defaults.size(), c.sources.size() == 4 ? 6 : 0);
    }
}

// The page runs only the server's scripts and its own, each response with a nonce of its own, and
// connects nowhere else; what is served beside it never runs as a page.
TEST_F(PreviewServerTest, PagesCarryAPolicyThatKeepsThemOnTheServer) {
    ASSERT_TRUE(
        WriteFileBytes(preview + QStringLiteral("/_preview.html"),
                       "<HTML><HEAD><SCRIPT>a()</SCRIPT><script src=\"../ruffle/ruffle.js\">"
                       "</script><scripts></HEAD><BODY>\x82\xa0</BODY></HTML>"));
    const QUrl page = server.Address(preview + QStringLiteral("/_preview.html"));
    QSet<QByteArray> nonces;
    for (int i = 0; i < 2; ++i) {
        const Reply reply = get(page);
        ASSERT_EQ(reply.status, 200);
        const QByteArray policy = field(reply, "Content-Security-Policy");
        const QByteArray nonce = QRegularExpression(QStringLiteral("'nonce-([0-9a-f]{32})'"))
                                     .match(QString::fromLatin1(policy))
                                     .captured(1)
                                     .toLatin1();
        ASSERT_FALSE(nonce.isEmpty()) << policy.data();
        nonces << nonce;
        EXPECT_EQ(reply.body, "<HTML><HEAD><SCRIPT nonce=\"" + nonce +
                                  "\">a()</SCRIPT><script nonce=\"" + nonce +
                                  "\" src=\"../ruffle/ruffle.js\"></script><scripts></HEAD>"
                                  "<BODY>\x82\xa0</BODY></HTML>");
        const QList<QByteArray> directives = policy.split(';');
        const auto directive = [&](const QByteArray& name) {
            for (const QByteArray& d : directives)
                if (d.trimmed().startsWith(name + ' '))
                    return d.trimmed();
            return QByteArray();
        };
        EXPECT_EQ(directive("default-src"), "default-src 'self'");
        EXPECT_EQ(directive("script-src"),
                  "script-src 'self' 'nonce-" + nonce + "' 'wasm-unsafe-eval'")
            << "no 'unsafe-inline': no javascript: address runs";
        EXPECT_EQ(directive("connect-src"), "connect-src 'self'");
        EXPECT_EQ(directive("form-action"), "form-action 'none'");
        EXPECT_FALSE(policy.contains('*')) << policy.data();
        EXPECT_FALSE(policy.contains("http")) << policy.data();
    }
    EXPECT_EQ(nonces.size(), 2);
    // Everything else, the player's files and refusals included.
    const struct {
        const char* relative;
        int status;
    } others[] = {
        {"sub/data.txt", 200}, {"_preview.swf", 200}, {"../ruffle/ruffle.js", 200},
        {"missing.swf", 404},  {".ssh/id_rsa", 404},  {"../ruffle/.hidden.js", 404},
    };
    for (const auto& other : others) {
        SCOPED_TRACE(other.relative);
        const Reply reply = get(page.resolved(QUrl(QLatin1String(other.relative))));
        EXPECT_EQ(reply.status, other.status);
        EXPECT_EQ(field(reply, "Content-Security-Policy"), "default-src 'none'; sandbox");
    }
}

// Files go out in chunks off the requesting thread: clients that take nothing of a large file
// hold a bounded buffer each, and one that reads gets the file whole.
TEST_F(PreviewServerTest, StreamsFilesWithABoundedBufferPerConnection) {
    const QString large = preview + QStringLiteral("/large.flv");
    {
        QFile file(large);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.resize(qint64(256) << 20)); // sparse: no disk taken
    }
    QByteArray pattern;
    for (int i = 0; i < (3 << 20); ++i)
        pattern += static_cast<char>(i * 7 + (i >> 9));
    ASSERT_TRUE(WriteFileBytes(preview + QStringLiteral("/patterned.mp3"), pattern));
    const QUrl page = server.Address(preview + QStringLiteral("/_preview.html"));
    const QByteArray request = "GET " +
                               page.resolved(QUrl(QStringLiteral("large.flv")))
                                   .toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority) +
                               " HTTP/1.1\r\n\r\n";
    std::vector<std::unique_ptr<QTcpSocket>> stalled;
    {
        const PeakHeap heap;
        for (int i = 0; i < 6; ++i) {
            auto socket = std::make_unique<QTcpSocket>();
            socket->setReadBufferSize(64 * 1024); // takes no more once this much waits
            socket->connectToHost(QHostAddress::LocalHost, page.port());
            ASSERT_TRUE(socket->waitForConnected(10000));
            socket->write(request);
            stalled.push_back(std::move(socket));
        }
        for (auto& socket : stalled) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return socket->bytesAvailable() > 0; }, 30000));
            EXPECT_TRUE(socket->peek(17) == "HTTP/1.1 200 OK\r\n");
        }
        // Time for the server to fill what it would; it is done once the sockets' buffers are full.
        QTest::qWait(500);
        if (PeakHeap::Counted()) {
            EXPECT_LT(heap.Rise(), 32 << 20) << "bytes held while six clients read nothing";
        }
    }
    const Reply whole = get(page.resolved(QUrl(QStringLiteral("patterned.mp3"))));
    EXPECT_EQ(whole.status, 200);
    EXPECT_EQ(field(whole, "Content-Length"), QByteArray::number(pattern.size()));
    EXPECT_TRUE(whole.body == pattern) << whole.body.size() << " bytes";
}

// The main window with a project of the user's; what its commands hand the desktop to open is
// recorded instead.
class BrowserPreview : public ::testing::Test {
protected:
    BrowserPreview() {
        mdlMain::SetUserFileFolder(user.path());
        mdlMain::InstallServices(previews.path());
        mdlMain::SetShellLauncher([this](const QString& program, const QStringList& arguments) {
            opened << (QStringList{program} + arguments);
            return true;
        });
    }
    ~BrowserPreview() override {
        mdlMain::SetShellLauncher({});
        mdlMain::SetUserFileFolder({});
    }

    // Opens the project in `window` and previews it through Window > browser.
    void preview(frmMain& window) {
        window.Load();
        const QString project = dir.file(QStringLiteral("v0_6_4.jxv"));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QUILLO_FIXTURES_DIR "/projects/v0_6_4.jxv"), project));
        QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
        window.LinkExecute(project);
        window.MenuItem(QStringLiteral("mnuPreViewBrowse"))->trigger();
    }

    TempDir user;
    TempDir dir;
    TempDir previews;
    ScriptedPrompt prompt;
    QList<QStringList> opened;
};

// The window's browser preview: the desktop's browser is handed a page only this user can read,
// never the served address with its secret path (a command line is open to every local user).
// That page forwards to the address on the loopback server, where the page, its movie and the
// player all come from.
TEST_F(BrowserPreview, PageNamesTheMovieAndThePlayerAndTheServerHoldsAll) {
    if (!QFileInfo(QDir(webplayer::PlayerFolder()).filePath(QStringLiteral("ruffle.js"))).isFile())
        GTEST_SKIP() << "no browser player beside the program";
    {
        frmMain window;
        preview(window);
        ASSERT_EQ(opened.size(), 1) << prompt.Texts().join(u'|').toStdString();
        ASSERT_EQ(opened[0].size(), 2);
        EXPECT_EQ(opened[0][0], QStringLiteral("xdg-open"));
        const QString handed = opened[0][1];
        const QFileInfo forwarding(handed);
        ASSERT_TRUE(forwarding.isFile()) << handed.toStdString();
        EXPECT_TRUE(forwarding.isAbsolute());
        EXPECT_TRUE(mdlMain::PrivateFolder(forwarding.absolutePath())) << handed.toStdString();
        EXPECT_EQ(forwarding.permissions() & ~(QFile::ReadUser | QFile::WriteUser),
                  QFile::ReadOwner | QFile::WriteOwner)
            << "only its owner reads it";
        const QByteArray forwards = ReadFileBytes(handed);
        const QRegularExpression refresh(QStringLiteral(
            "<meta http-equiv=\"refresh\" content=\"0; url=(http://127\\.0\\.0\\.1:\\d+/"
            "([0-9a-f]{32})/movie/_preview\\.html)\">"));
        const auto match = refresh.match(QString::fromUtf8(forwards));
        ASSERT_TRUE(match.hasMatch()) << forwards.toStdString();
        const QUrl page(match.captured(1));
        EXPECT_FALSE(handed.contains(match.captured(2)));
        EXPECT_FALSE(handed.contains(QStringLiteral("127.0.0.1")));

        const Reply markup = get(page);
        EXPECT_EQ(markup.status, 200);
        // The page as written, each script given the response's nonce.
        const QByteArray nonce =
            QRegularExpression(QStringLiteral("'nonce-([0-9a-f]+)'"))
                .match(QString::fromLatin1(field(markup, "Content-Security-Policy")))
                .captured(1)
                .toLatin1();
        ASSERT_FALSE(nonce.isEmpty()) << markup.head.data();
        EXPECT_EQ(markup.body, ReadFileBytes(dir.file(QStringLiteral("_preview.html")))
                                   .replace("<script", "<script nonce=\"" + nonce + "\""));
        EXPECT_TRUE(markup.body.contains("data=\"_preview.swf\"")) << markup.body.data();
        EXPECT_TRUE(markup.body.contains("<script nonce=\"" + nonce +
                                         "\" src=\"../ruffle/ruffle.js\"></script>"));
        // The player reaches nothing beyond the server and runs no script of the page's.
        for (const char* setting : {"allowScriptAccess: false", "allowNetworking: \"internal\"",
                                    "openUrlMode: \"deny\"", "upgradeToHttps: false"})
            EXPECT_TRUE(markup.body.contains(setting)) << setting;
        const Reply movie = get(page.resolved(QUrl(QStringLiteral("_preview.swf"))));
        EXPECT_EQ(movie.status, 200);
        EXPECT_EQ(movie.body, ReadFileBytes(dir.file(QStringLiteral("_preview.swf"))));
        EXPECT_EQ(get(page.resolved(QUrl(QStringLiteral("v0_6_4.jxv")))).status, 404);
        const Reply player = get(page.resolved(QUrl(QStringLiteral("../ruffle/ruffle.js"))));
        EXPECT_EQ(player.status, 200);
        EXPECT_EQ(
            player.body,
            ReadFileBytes(QDir(webplayer::PlayerFolder()).filePath(QStringLiteral("ruffle.js"))));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    }
}

// The number of descriptors this process has open.
int openDescriptors() {
    return static_cast<int>(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System).size());
}

// While it lives, this process may hold at most `most` descriptors. Nothing is raised: a desktop
// session's usual limit is far below what a flood of connections can reach.
class DescriptorLimit {
public:
    explicit DescriptorLimit(rlim_t most) {
        ::getrlimit(RLIMIT_NOFILE, &previous_);
        rlimit limited = previous_;
        limited.rlim_cur = std::min(previous_.rlim_cur, most);
        active_ = ::setrlimit(RLIMIT_NOFILE, &limited) == 0;
    }
    ~DescriptorLimit() { ::setrlimit(RLIMIT_NOFILE, &previous_); }
    DescriptorLimit(const DescriptorLimit&) = delete;
    DescriptorLimit& operator=(const DescriptorLimit&) = delete;

    bool Active() const { return active_; }

private:
    rlimit previous_{};
    bool active_ = false;
};

// A thousand idle connections to the preview's port, held by another process, take only a few of
// the program's descriptors: its project saves keep working while they last, and the preview
// serves again once they are gone.
TEST_F(BrowserPreview, IdleConnectionsLeaveSavesWorking) {
    {
        frmMain window;
        preview(window);
        ASSERT_EQ(opened.size(), 1) << prompt.Texts().join(u'|').toStdString();
        ASSERT_EQ(opened[0].size(), 2);
        const QUrl page(QRegularExpression(QStringLiteral("url=([^\"]+)\""))
                            .match(QString::fromUtf8(ReadFileBytes(opened[0][1])))
                            .captured(1));
        ASSERT_TRUE(page.isValid() && page.port() > 0) << opened[0][1].toStdString();
        {
            // The other process keeps the limit this one had; this one gets room for 256 more
            // descriptors than it had before the flood.
            const int before = openDescriptors();
            HeldConnections flood(static_cast<quint16>(page.port()), 1000);
            const DescriptorLimit limit(static_cast<rlim_t>(before + 256));
            ASSERT_TRUE(limit.Active());
            ASSERT_TRUE(QTest::qWaitFor([&] { return flood.Ready(); }, 120000));
            EXPECT_EQ(flood.Connected(), 1000);
            // The program's loop runs until the server has taken in all it would: its count of
            // descriptors stays the same for two seconds.
            for (int round = 0, last = -1, same = 0; round < 600 && same < 10; ++round) {
                QTest::qWait(200);
                const int now = openDescriptors();
                same = now == last ? same + 1 : 0;
                last = now;
            }
            for (int i = 0; i < 20; ++i) {
                SCOPED_TRACE(i);
                // The program's loop runs between a user's saves, and with it the server.
                QTest::qWait(100);
                const QString saved = dir.file(QStringLiteral("saved%1.jxv").arg(i));
                EXPECT_TRUE(window.Project().SaveProject(saved))
                    << prompt.Texts().join(u'|').toStdString();
                EXPECT_GT(QFileInfo(saved).size(), 0);
            }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return get(page).status == 200; }, 30000));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    }
}

// Every local user connects from 127.0.0.1: more idle connections than one peer may hold, held
// by another user, keep none of this user's requests out.
TEST_F(PreviewServerTest, AnotherUsersIdleConnectionsKeepNoneOfTheUsersRequestsOut) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "holding connections as another user needs the right to switch users";
    const auto nobody = OtherUser();
    ASSERT_TRUE(nobody.has_value());
    const QUrl page = server.Address(preview + QStringLiteral("/_preview.html"));
    HeldConnections other(static_cast<quint16>(page.port()), 24, {.user = nobody});
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.Ready(); }, 60000));
    ASSERT_EQ(other.Connected(), 24);
    // The server takes the held connections first: they were opened before these.
    for (int i = 0; i < 12; ++i) {
        SCOPED_TRACE(i);
        const Reply reply = get(page);
        EXPECT_EQ(reply.status, 200);
        EXPECT_EQ(reply.body, "<html>page");
    }
}

// The rows of the kernel's tables of TCP sockets: all of them, and those of closed connections
// of `port` that wait out their last packets there.
struct TableRows {
    int all = 0;
    int waitingAtPort = 0;
};

TableRows tableRows(quint16 port) {
    constexpr int kTimeWait = 0x06;
    TableRows rows;
    for (const char* path : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile table(QString::fromLatin1(path));
        if (!table.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : table.readAll().split('\n')) {
            const auto row = webplayer::ParseTcpTableRow(line);
            if (!row)
                continue;
            ++rows.all;
            rows.waitingAtPort += row->state == kTimeWait && row->local.port == port;
        }
    }
    return rows;
}

// Another local user opens hundreds of idle connections again as fast as the server drops them,
// with tens of thousands of rows in the kernel's tables of TCP sockets: every one of the user's
// requests for the page and its movie is answered, and the refusals leave no rows behind.
TEST_F(PreviewServerTest, AnotherUsersReopenedConnectionsKeepNoneOfTheUsersRequestsWaiting) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "holding connections as another user needs the right to switch users";
    const auto nobody = OtherUser();
    ASSERT_TRUE(nobody.has_value());
    const QUrl page = server.Address(preview + QStringLiteral("/_preview.html"));
    const QUrl movie = page.resolved(QUrl(QStringLiteral("_preview.swf")));
    const auto port = static_cast<quint16>(page.port());
    constexpr int kHeld = 500;
    HeldConnections other(port, kHeld, {.user = nobody, .reopen = true, .closedRows = 40000});
    ASSERT_TRUE(QTest::qWaitFor([&] { return other.Ready(); }, 120000));
    ASSERT_EQ(other.Connected(), kHeld);
    const TableRows rows = tableRows(port);

    std::vector<qint64> latencies; // ms, from opening the connection to its close
    for (int i = 0; i < 80; ++i) {
        SCOPED_TRACE(i);
        const bool isPage = i % 2 == 0;
        QElapsedTimer timer;
        timer.start();
        const Reply reply = get(isPage ? page : movie);
        latencies.push_back(timer.elapsed());
        ASSERT_EQ(reply.status, 200);
        ASSERT_EQ(reply.body, isPage ? QByteArray("<html>page") : QByteArray("FWS\x08movie"));
    }
    const TableRows after = tableRows(port);
    const int reopened = other.Release();
    std::sort(latencies.begin(), latencies.end());
    std::printf("[ timing   ] 80 requests beside %d connections of another user, opened again %d "
                "times, and %d rows in the TCP tables: median %lld ms, at most %lld ms\n",
                kHeld, reopened, rows.all, static_cast<long long>(latencies[40]),
                static_cast<long long>(latencies.back()));
    EXPECT_GT(reopened, 0) << "the server took none of the other user's connections";
    // The user's own connections, closed by the server once answered, wait out their last
    // packets; the refused ones leave nothing.
    EXPECT_LE(after.waitingAtPort, 80);
}

// Where the system tells no connection's owner, the server serves every connection and says so
// once: what it serves is reached only under the secret path.
TEST_F(PreviewServerTest, SaysOnceThatItCannotTellOwnersAndServes) {
    const LoggedWarnings warnings;
    PreviewServer blind({.diagnostics = false, .tables = {outer.file(QStringLiteral("none"))}});
    const QUrl page = blind.Address(preview + QStringLiteral("/_preview.html"));
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(get(page).status, 200);
    }
    EXPECT_EQ(get(page.resolved(QUrl(QStringLiteral("../../other/_preview.html")))).status, 404);
    const QStringList told = warnings.Texts().filter(QStringLiteral("browser preview"));
    ASSERT_EQ(told.size(), 1) << warnings.Texts().join(u'|').toStdString();
    EXPECT_TRUE(told[0].contains(QStringLiteral("cannot tell which local user")))
        << told[0].toStdString();
}

// A server whose answer to a request for "fail.txt" raises, as a fault of the program's own code
// on the server's thread would.
class FailingAnswer : public PreviewServer {
public:
    webplayer::PreviewReply Answer(const QByteArray& head) const override {
        if (head.contains("/fail.txt "))
            throw vb::VbError(9, QStringLiteral("PreviewServer"),
                              QStringLiteral("インデックスが有効範囲にありません。"));
        return PreviewServer::Answer(head);
    }
};

// An error while answering, on the server's thread: that connection ends unanswered, the error
// box shows once, on the program's main thread, and the server serves the next requests.
TEST_F(PreviewServerTest, AnErrorWhileAnsweringEndsThatConnectionAndServingGoesOn) {
    ScriptedPrompt prompt;
    std::vector<QThread*> boxThreads;
    prompt.whileOpen = [&boxThreads] { boxThreads.push_back(QThread::currentThread()); };
    FailingAnswer failing;
    const QUrl page = failing.Address(preview + QStringLiteral("/_preview.html"));
    const Reply failed = get(page.resolved(QUrl(QStringLiteral("fail.txt"))));
    EXPECT_EQ(failed.status, 0);
    EXPECT_TRUE(failed.head.isEmpty()) << failed.head.toStdString();
    ASSERT_TRUE(QTest::qWaitFor([&prompt] { return !prompt.messages.empty(); }, 10000));
    EXPECT_EQ(prompt.messages.size(), 1u);
    EXPECT_TRUE(prompt.messages[0].text.startsWith(QStringLiteral(
        "PreviewServer\nErr Number：9\nインデックスが有効範囲にありません。")))
        << prompt.messages[0].text.toStdString();
    EXPECT_EQ(boxThreads, std::vector<QThread*>{QCoreApplication::instance()->thread()});
    for (const char* file : {"_preview.html", "sub/data.txt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(get(page.resolved(QUrl(QString::fromLatin1(file)))).status, 200);
    }
    EXPECT_EQ(prompt.messages.size(), 1u);
}

// The page's player lays its offer to unmute over a movie that may play sound only; a file that
// does not read is the player's to judge.
TEST(PreviewPagePlayer, LeavesTheOfferToUnmuteOutOfAMovieWithoutSound) {
    using namespace swfbytes;
    TempDir dir;
    const QByteArray stop = Tag(12, QByteArray("\x07\x00", 2));
    const struct {
        const char* name;
        QByteArray file;
        bool offered;
    } cases[] = {
        {"shapes and a stop",
         Movie(RectShape(1, 0, 0, 400, 400, 0xFFFF0000u) + Place(1, 1) + stop + ShowFrame()),
         false},
        {"a sound started", Movie(Tag(15, QByteArray("\x01\x00\x00", 3)) + ShowFrame()), true},
        {"no movie", "FWS", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString movie = dir.file(QString::fromLatin1(c.name) + QStringLiteral(".swf"));
        ASSERT_TRUE(WriteFileBytes(movie, c.file));
        const QString markup = webplayer::PreviewPagePlayer(movie);
        EXPECT_TRUE(markup.contains(QStringLiteral("allowScriptAccess: false")))
            << markup.toStdString();
        EXPECT_EQ(!markup.contains(QStringLiteral("unmuteOverlay: \"hidden\"")), c.offered)
            << markup.toStdString();
    }
    EXPECT_FALSE(webplayer::PreviewPagePlayer(dir.file(QStringLiteral("missing.swf")))
                     .contains(QStringLiteral("unmuteOverlay")));
}

TEST(HttpRequest, ReadsTheRequestLineOnly) {
    using Status = HttpRequest::Status;
    const struct {
        QByteArray received;
        Status status;
        QStringList segments;
    } cases[] = {
        {"GET /a/b", Status::Incomplete, {}},
        {"GET /a/b HTTP/1.1\r\nHost: x\r\n", Status::Incomplete, {}},
        {"GET /a/b%20c HTTP/1.1\r\nHost: x\r\n\r\n", Status::Complete, {"a", "b c"}},
        {"GET /%E3%81%82.swf?q=/../#f HTTP/1.0\n\n", Status::Complete, {"\u3042.swf"}},
        {"GET /a/ HTTP/1.1\r\n\r\n", Status::Complete, {"a", ""}},
        {"GET /%ff HTTP/1.1\r\n\r\n", Status::Malformed, {}},
        {"GET /a%2 HTTP/1.1\r\n\r\n", Status::Malformed, {}},
        {"GET /. HTTP/1.1\r\n\r\n", Status::Malformed, {}},
        {"get /a HTTP/1.1\r\n\r\n", Status::Malformed, {}},
        {"GET  /a HTTP/1.1\r\n\r\n", Status::Malformed, {}},
        {"GET /a\tb HTTP/1.1\r\n\r\n", Status::Malformed, {}},
        {"GET /a HTTP/2\r\n\r\n", Status::Malformed, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.received.toStdString());
        const HttpRequest request = webplayer::ParseRequest(c.received);
        EXPECT_EQ(request.status, c.status);
        EXPECT_EQ(request.segments, c.segments);
    }
}

} // namespace
