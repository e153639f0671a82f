// The browser preview's loopback server over real connections: what it serves under its random
// path, and what it refuses (other methods, escapes from its folders, unreadable requests).
#include "app/StartUp.h"
#include "app/frmMain.h"
#include "core/ProgramFolder.h"
#include "core/mdlMain.h"
#include "platform/webplayer/HttpRequest.h"
#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/PreviewServer.h"
#include "tests/support/FileBytes.h"
#include "tests/support/ScriptedPrompt.h"
#include "tests/support/TempDir.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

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
        EXPECT_TRUE(WriteFileBytes(player + QStringLiteral("/ruffle.js"), "// player"));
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

// The window's browser preview: the desktop's browser is handed the page's address on the
// loopback server, and the page, its movie and the player all come from there.
TEST(BrowserPreview, PageNamesTheMovieAndThePlayerAndTheServerHoldsAll) {
    if (!QFileInfo(QDir(webplayer::PlayerFolder()).filePath(QStringLiteral("ruffle.js"))).isFile())
        GTEST_SKIP() << "no browser player beside the program";
    TempDir user;
    TempDir dir;
    TempDir previews;
    mdlMain::SetUserFileFolder(user.path());
    mdlMain::InstallServices(previews.path());
    ScriptedPrompt prompt;
    QStringList opened;
    mdlMain::SetShellLauncher([&opened](const QString& program, const QStringList& arguments) {
        opened << program + QLatin1Char(' ') + arguments.join(QLatin1Char(' '));
        return true;
    });
    {
        frmMain window;
        window.Load();
        const QString project = dir.file(QStringLiteral("v0_6_4.jxv"));
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(QUILLO_FIXTURES_DIR "/projects/v0_6_4.jxv"), project));
        QFile::setPermissions(project, QFile::ReadOwner | QFile::WriteOwner);
        window.LinkExecute(project);
        window.MenuItem(QStringLiteral("mnuPreViewBrowse"))->trigger();
        ASSERT_EQ(opened.size(), 1) << prompt.Texts().join(u'|').toStdString();
        ASSERT_TRUE(opened[0].startsWith(QStringLiteral("xdg-open http://127.0.0.1:")));
        const QUrl page(opened[0].mid(9));

        const Reply markup = get(page);
        EXPECT_EQ(markup.status, 200);
        EXPECT_EQ(markup.body, ReadFileBytes(dir.file(QStringLiteral("_preview.html"))));
        EXPECT_TRUE(markup.body.contains("data=\"_preview.swf\"")) << markup.body.data();
        EXPECT_TRUE(markup.body.contains("<script src=\"../ruffle/ruffle.js\"></script>"));
        const Reply movie = get(page.resolved(QUrl(QStringLiteral("_preview.swf"))));
        EXPECT_EQ(movie.status, 200);
        EXPECT_EQ(movie.body, ReadFileBytes(dir.file(QStringLiteral("_preview.swf"))));
        const Reply player = get(page.resolved(QUrl(QStringLiteral("../ruffle/ruffle.js"))));
        EXPECT_EQ(player.status, 200);
        EXPECT_EQ(
            player.body,
            ReadFileBytes(QDir(webplayer::PlayerFolder()).filePath(QStringLiteral("ruffle.js"))));
        EXPECT_TRUE(prompt.messages.empty()) << prompt.Texts().join(u'|').toStdString();
    }
    mdlMain::SetShellLauncher({});
    mdlMain::SetUserFileFolder({});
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
