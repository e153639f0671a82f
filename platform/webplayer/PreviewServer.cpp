#include "platform/webplayer/PreviewServer.h"

#include "platform/webplayer/PlayerScheme.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTcpSocket>
#include <QTimer>

#include <array>

namespace webplayer {
namespace {

// A connection that sends no complete request within this time is closed (ms).
constexpr int kIdleLimit = 15000;

QByteArray response(QByteArray status, const QByteArray& type, const QByteArray& body,
                    const QByteArray& extra = {}) {
    QByteArray head = "HTTP/1.1 " + status + "\r\n";
    head += "Content-Type: " + type + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    // The address holds the server's secret path: pages never pass it on to the sites they
    // link to.
    head += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
            "Referrer-Policy: no-referrer\r\nConnection: close\r\n";
    return head + extra + "\r\n" + body;
}

QByteArray refusal(const QByteArray& status, const QByteArray& extra = {}) {
    return response(status, "text/plain; charset=utf-8", status + "\n", extra);
}

QString randomPath() {
    std::array<quint32, 4> random;
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(random.data()), sizeof random).toHex());
}

} // namespace

PreviewServer::PreviewServer(QObject* parent) : QObject(parent) {
    connect(&server_, &QTcpServer::newConnection, this, &PreviewServer::accept);
}

PreviewServer& PreviewServer::Instance() {
    static PreviewServer* server = new PreviewServer(QCoreApplication::instance());
    return *server;
}

QUrl PreviewServer::Address(const QString& file) {
    if (!server_.isListening() && !server_.listen(QHostAddress::LocalHost))
        return {};
    const QFileInfo info(file);
    const QString folder = info.absolutePath();
    if (folder != folder_) {
        folder_ = folder;
        path_ = randomPath();
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(server_.serverPort());
    url.setPath(QStringLiteral("/%1/movie/%2").arg(path_, info.fileName()));
    return url;
}

QString PreviewServer::FileFor(const HttpRequest& request) const {
    if (request.status != HttpRequest::Status::Complete || request.method != "GET" ||
        path_.isEmpty() || request.segments.size() < 3 || request.segments[0] != path_)
        return {};
    const QString relative = request.segments.mid(2).join(QLatin1Char('/'));
    if (request.segments[1] == QLatin1String("movie"))
        return FileBelow(folder_, relative);
    if (request.segments[1] == QLatin1String("ruffle"))
        return FileBelow(PlayerFolder(), relative);
    return {};
}

QByteArray PreviewServer::Respond(const QByteArray& head) const {
    const HttpRequest request = ParseRequest(head);
    if (request.status != HttpRequest::Status::Complete)
        return refusal("400 Bad Request");
    if (request.method != "GET")
        return refusal("405 Method Not Allowed", "Allow: GET\r\n");
    const QString file = FileFor(request);
    QFile source(file);
    if (file.isEmpty() || !source.open(QIODevice::ReadOnly))
        return refusal("404 Not Found");
    return response("200 OK", ContentType(file), source.readAll());
}

void PreviewServer::accept() {
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, &QTcpSocket::abort);
        idle->start(kIdleLimit);
        // One request per connection: what comes after it is dropped.
        auto received = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, idle, received, answered] {
            const QByteArray bytes = socket->readAll();
            if (*answered)
                return;
            *received += bytes.left(kMaxRequestHead + 4 - received->size());
            if (ParseRequest(*received).status == HttpRequest::Status::Incomplete)
                return;
            *answered = true;
            idle->stop();
            socket->write(Respond(*received));
            socket->disconnectFromHost();
        });
    }
}

} // namespace webplayer
