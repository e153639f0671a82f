// The preview server's request reader and its answer on arbitrary received bytes. The server
// serves a folder with a page and a link leading out, beside a secret file; "/@/" in the input
// stands for the server's random path, so inputs reach the served names. A crash, a read outside
// the data, a decoded name that could reach another folder, an answer that is no HTTP response or
// one that carries the secret or names a file outside the two served folders is a finding. Seed it
// with tests/fuzz/seeds/previewrequest.
#include "FuzzInput.h"
#include "platform/webplayer/HttpRequest.h"
#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/PreviewServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
}

// The server's random path.
QByteArray serve(webplayer::PreviewServer& server) {
    const QString served = fuzz::PathOf(QStringLiteral("served"));
    const QString player = fuzz::PathOf(QStringLiteral("player"));
    if (!QDir().mkpath(served + QStringLiteral("/sub")) || !QDir().mkpath(player))
        std::abort();
    writeFile(served + QStringLiteral("/_preview.html"), "page");
    writeFile(served + QStringLiteral("/sub/a.swf"), "movie");
    writeFile(player + QStringLiteral("/ruffle.js"), "player");
    writeFile(served + QStringLiteral("/.hidden.txt"), "SECRET");
    writeFile(served + QStringLiteral("/project.jxv"), "SECRET");
    writeFile(fuzz::PathOf(QStringLiteral("secret.txt")), "SECRET");
    QFile::link(fuzz::PathOf(QStringLiteral("secret.txt")), served + QStringLiteral("/link.txt"));
    webplayer::SetPlayerFolder(player);
    const QUrl page = server.Address(served + QStringLiteral("/_preview.html"));
    if (!page.isValid())
        std::abort();
    return page.path().section(QLatin1Char('/'), 1, 1).toLatin1();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_previewrequest";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
    static webplayer::PreviewServer server;
    static const QByteArray path = serve(server);

    QByteArray received(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    received.replace("/@/", "/" + path + "/");
    const webplayer::HttpRequest request = webplayer::ParseRequest(received);
    if (request.status == webplayer::HttpRequest::Status::Complete) {
        for (const QString& segment : request.segments)
            if (segment == QLatin1String(".") || segment == QLatin1String("..") ||
                segment.contains(QLatin1Char('/')) || segment.contains(QLatin1Char('\\')) ||
                segment.contains(QChar(0)))
                std::abort();
    }
    const webplayer::PreviewReply answer = server.Answer(received);
    if (!answer.head.startsWith("HTTP/1.1 ") || answer.head.contains("SECRET"))
        std::abort();
    static const QStringList allowed{
        QFileInfo(fuzz::PathOf(QStringLiteral("served"))).canonicalFilePath() +
            QStringLiteral("/_preview.html"),
        QFileInfo(fuzz::PathOf(QStringLiteral("served"))).canonicalFilePath() +
            QStringLiteral("/sub/a.swf"),
        QFileInfo(fuzz::PathOf(QStringLiteral("player"))).canonicalFilePath() +
            QStringLiteral("/ruffle.js")};
    if (!answer.file.isEmpty() && !allowed.contains(answer.file))
        std::abort();
    return 0;
}
