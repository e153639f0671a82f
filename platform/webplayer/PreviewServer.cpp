#include "platform/webplayer/PreviewServer.h"

#include "core/HandlerFailure.h"
#include "platform/webplayer/PlayerFonts.h"
#include "platform/webplayer/PlayerScheme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QHostAddress>
#include <QMutexLocker>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTcpSocket>
#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <utility>

namespace webplayer {
namespace {

// A connection that sends no complete request within this time, or takes nothing of its answer
// for as long, is closed (ms).
constexpr int kIdleLimit = 15000;
// Connections served at once: from one peer address, and in all. The browser opens at most six
// to one server.
constexpr int kMaxPerPeer = 8;
constexpr int kMaxConnections = 16;
// Connections taken from the listening queue at one turn of the server's loop.
constexpr int kBatch = 32;
// The listening queue, as deep as the kernel makes one by default: a browser's connection finds
// room in it beside the connections other users open at once, where a full queue would drop its
// opening for a second or more.
constexpr int kBacklog = 4096;
// Out of descriptors, the server takes no connection for this long (ms).
constexpr int kShortOfRoomWait = 100;
// A file is read and sent this many bytes at a time; the next chunk is read only when less than
// one chunk waits to be sent.
constexpr qint64 kChunk = 64 * 1024;
// The page is read whole to give its scripts the response's nonce (bytes).
constexpr qint64 kMaxPage = 1024 * 1024;

// What the server sends beside the page: the player's files, what movies load and refusals.
// Nothing of it runs as a page of its own, wherever the browser is led to open it.
constexpr char kDataPolicy[] = "default-src 'none'; sandbox";

// The page's policy: scripts only from the server and the page itself (by the nonce), no
// connection and no form beyond the server; without 'unsafe-inline' no "javascript:" address
// runs either.
QByteArray pagePolicy(const QByteArray& nonce) {
    return "default-src 'self'; script-src 'self' 'nonce-" + nonce +
           "' 'wasm-unsafe-eval'; connect-src 'self'; img-src 'self' blob: data:; "
           "media-src 'self' blob: data:; font-src 'self' data:; style-src 'self' "
           "'unsafe-inline'; worker-src 'self' blob:; frame-src 'none'; object-src 'none'; "
           "form-action 'none'; base-uri 'none'; frame-ancestors 'none'";
}

QByteArray head(const QByteArray& status, const QByteArray& type, qint64 length,
                const QByteArray& extra) {
    QByteArray text = "HTTP/1.1 " + status + "\r\n";
    text += "Content-Type: " + type + "\r\n";
    text += "Content-Length: " + QByteArray::number(length) + "\r\n";
    // The address holds the server's secret path: pages never pass it on to the sites they
    // link to.
    text += "Cache-Control: no-store\r\nX-Content-Type-Options: nosniff\r\n"
            "Referrer-Policy: no-referrer\r\nConnection: close\r\n";
    return text + extra + "\r\n";
}

PreviewReply refusal(int status, const QByteArray& text, const QByteArray& extra = {}) {
    const QByteArray line = QByteArray::number(status) + ' ' + text;
    return {status,
            head(line, "text/plain; charset=utf-8", line.size() + 1,
                 "Content-Security-Policy: " + QByteArray(kDataPolicy) + "\r\n" + extra) +
                line + '\n',
            {},
            0};
}

// Every script element of the page carries `nonce`.
QByteArray withNonce(QByteArray page, const QByteArray& nonce) {
    static const QRegularExpression scriptTag(QStringLiteral("(<script)(?=[\\s>/])"),
                                              QRegularExpression::CaseInsensitiveOption);
    // Latin-1 keeps every byte as it is, whatever the page's encoding.
    QString text = QString::fromLatin1(page);
    text.replace(scriptTag, QStringLiteral("\\1 nonce=\"%1\"").arg(QLatin1String(nonce)));
    return text.toLatin1();
}

} // namespace

QByteArray RandomHex() {
    std::array<quint32, 4> random{};
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    return QByteArray(reinterpret_cast<const char*>(random.data()), sizeof random).toHex();
}

// The listening socket and the open connections, on the server's thread.
class PreviewServer::Connections : public QObject {
public:
    Connections(const PreviewServer& server, PeerOwners::Sources owners)
        : server_(server), owners_(std::move(owners)) {}
    // The connections go while the counts they keep still exist.
    ~Connections() override {
        qDeleteAll(findChildren<QTcpSocket*>(Qt::FindDirectChildrenOnly));
        delete waiting_;
        if (listening_ >= 0)
            ::close(listening_);
    }
    Connections(const Connections&) = delete;
    Connections& operator=(const Connections&) = delete;

    // The port, listening on 127.0.0.1 from the first call on; 0 when the server cannot listen.
    quint16 Listen() {
        if (listening_ >= 0)
            return port_;
        const int listening = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (listening < 0 ||
            ::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(listening, kBacklog) != 0 ||
            ::getsockname(listening, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
            if (listening >= 0)
                ::close(listening);
            return 0;
        }
        listening_ = listening;
        port_ = ntohs(address.sin_port);
        waiting_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
        connect(waiting_, &QSocketNotifier::activated, this, &Connections::takeBatch);
        return port_;
    }

private:
    // A batch of the connections that wait, at each turn of the loop: connections refused and
    // opened again as fast as they are refused never keep the loop from serving those it took.
    // The notifier calls again at the next turn while more wait.
    void takeBatch() {
        for (int taken = 0; taken < kBatch; ++taken) {
            sockaddr_in peer{};
            socklen_t size = sizeof peer;
            const int descriptor = ::accept4(listening_, reinterpret_cast<sockaddr*>(&peer), &size,
                                             SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (descriptor >= 0) {
                take(descriptor, {QHostAddress(reinterpret_cast<const sockaddr*>(&peer)),
                                  ntohs(peer.sin_port)});
                continue;
            }
            if (errno == EAGAIN || errno == EWOULDBLOCK)
                return;
            if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
                // The queue waits until the program has room again.
                waiting_->setEnabled(false);
                QTimer::singleShot(kShortOfRoomWait, this, [this] { waiting_->setEnabled(true); });
                return;
            }
            // Else one was reset while it waited, or the like: the next one.
        }
    }

    void take(int descriptor, const SocketEnd& peer) {
        bool admit = false;
        try {
            admit = admitted(peer);
        } catch (...) {
            // Refused, and reported on the program's main thread; the server goes on.
            HandlerFailure::ReportCurrent();
        }
        if (!admit) {
            refuse(descriptor);
            return;
        }
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            refuse(descriptor);
            return;
        }
        ++open_;
        ++perPeer_[peer.address];
        connect(socket, &QObject::destroyed, this, [this, address = peer.address] {
            --open_;
            if (--perPeer_[address] == 0)
                perPeer_.remove(address);
        });
        serve(socket);
    }

    bool admitted(const SocketEnd& peer) {
        // Every local user connects from the same address: another user's connections go
        // before they count, so none of them keeps this user's browser out. The owner is
        // asked last, for connections that would be served.
        if (open_ >= kMaxConnections || perPeer_.value(peer.address) >= kMaxPerPeer)
            return false;
        switch (owners_.Of({QHostAddress(QHostAddress::LocalHost), port_}, peer)) {
        case PeerOwners::Owner::ThisUser:
            return true;
        case PeerOwners::Owner::NotThisUser:
            return false;
        case PeerOwners::Owner::Unknown:
            break;
        }
        // Refusing them all would leave the preview blank without a word. What is served is
        // reached only under the secret path, which only this user's browser is handed.
        if (!toldUnknownOwners_) {
            toldUnknownOwners_ = true;
            qWarning("Quillo: the browser preview cannot tell which local user opens a "
                     "connection to it (neither the kernel's socket diagnostics nor its tables "
                     "of TCP sockets answer): it serves every connection");
        }
        return true;
    }

    // Reset rather than closed: the end that closes a connection stays in the kernel's tables
    // while it waits out its last packets, and a flood of refusals would fill them.
    static void refuse(int descriptor) {
        const linger reset{1, 0};
        ::setsockopt(descriptor, SOL_SOCKET, SO_LINGER, &reset, sizeof reset);
        ::close(descriptor);
    }

    // One request per connection: what comes after it is dropped.
    void serve(QTcpSocket* socket) {
        socket->setReadBufferSize(kMaxRequestHead + 4);
        auto* idle = new QTimer(socket);
        idle->setSingleShot(true);
        connect(idle, &QTimer::timeout, socket, [socket] {
            socket->abort();
            socket->deleteLater();
        });
        idle->start(kIdleLimit);
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        auto received = std::make_shared<QByteArray>();
        auto answered = std::make_shared<bool>(false);
        auto file = std::make_shared<QFile>();
        auto left = std::make_shared<qint64>(0);
        // Sends the next chunks of the file while less than one waits; closes when all is sent.
        auto pump = [socket, file, left] {
            while (*left > 0 && socket->bytesToWrite() < kChunk) {
                const QByteArray chunk = file->read(std::min(kChunk, *left));
                if (chunk.isEmpty()) {
                    // The file shrank or failed: the answer cannot be whole.
                    socket->abort();
                    socket->deleteLater();
                    return;
                }
                *left -= chunk.size();
                socket->write(chunk);
            }
            if (*left == 0 && socket->bytesToWrite() == 0)
                socket->disconnectFromHost();
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, [idle, pump] {
            idle->start(kIdleLimit);
            pump();
        });
        connect(socket, &QTcpSocket::readyRead, socket,
                [this, socket, received, answered, file, left, pump] {
                    try {
                        const QByteArray bytes = socket->readAll();
                        if (*answered)
                            return;
                        *received += bytes.left(kMaxRequestHead + 4 - received->size());
                        if (ParseRequest(*received).status == HttpRequest::Status::Incomplete)
                            return;
                        *answered = true;
                        PreviewReply reply = server_.Answer(*received);
                        if (!reply.file.isEmpty()) {
                            file->setFileName(reply.file);
                            if (file->open(QIODevice::ReadOnly)) {
                                *left = reply.length;
                            } else {
                                reply = refusal(404, "Not Found");
                            }
                        }
                        socket->write(reply.head);
                        pump();
                    } catch (...) {
                        // The connection ends without an answer, the error is reported on the
                        // program's main thread, and the server goes on with the others.
                        socket->abort();
                        socket->deleteLater();
                        HandlerFailure::ReportCurrent();
                    }
                });
    }

    const PreviewServer& server_;
    PeerOwners owners_;
    int listening_ = -1;
    quint16 port_ = 0;
    QSocketNotifier* waiting_ = nullptr;
    QHash<QHostAddress, int> perPeer_;
    int open_ = 0;
    bool toldUnknownOwners_ = false;
};

void PreviewServer::ServerThread::run() {
    exec();
    // On the thread they live on, whatever state the application is in.
    delete connections;
}

PreviewServer::PreviewServer(QObject* parent) : PreviewServer(PeerOwners::Sources(), parent) {}

PreviewServer::PreviewServer(PeerOwners::Sources owners, QObject* parent)
    : QObject(parent), connections_(new Connections(*this, std::move(owners))) {
    thread_.connections = connections_;
    thread_.setObjectName(QStringLiteral("preview server"));
    connections_->moveToThread(&thread_);
    thread_.start();
}

PreviewServer::~PreviewServer() {
    thread_.quit();
    thread_.wait();
}

PreviewServer& PreviewServer::Instance() {
    static PreviewServer* server = new PreviewServer(QCoreApplication::instance());
    return *server;
}

PreviewServer::Served PreviewServer::served() const {
    const QMutexLocker lock(&mutex_);
    return served_;
}

QUrl PreviewServer::Address(const QString& file) {
    quint16 port = 0;
    QMetaObject::invokeMethod(
        connections_, [this] { return connections_->Listen(); }, Qt::BlockingQueuedConnection,
        &port);
    if (port == 0)
        return {};
    const QFileInfo info(file);
    QString path;
    {
        const QMutexLocker lock(&mutex_);
        if (info.absolutePath() != served_.folder || served_.path.isEmpty()) {
            served_.folder = info.absolutePath();
            served_.path = QString::fromLatin1(RandomHex());
        }
        served_.page = info.fileName();
        path = served_.path;
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(port);
    url.setPath(QStringLiteral("/%1/movie/%2").arg(path, info.fileName()));
    return url;
}

QString PreviewServer::FileFor(const HttpRequest& request) const {
    const Served now = served();
    if (request.status != HttpRequest::Status::Complete || request.method != "GET" ||
        now.path.isEmpty() || request.segments.size() < 3 || request.segments[0] != now.path)
        return {};
    const QStringList names = request.segments.mid(2);
    const QString relative = names.join(QLatin1Char('/'));
    if (request.segments[1] == QLatin1String("ruffle")) {
        for (const QString& name : names)
            if (name.startsWith(QLatin1Char('.')))
                return {};
        return FileBelow(PlayerFolder(), relative);
    }
    if (request.segments[1] == QLatin1String("fonts"))
        return PlayerFontFile(relative);
    if (request.segments[1] != QLatin1String("movie"))
        return {};
    return MovieFileBelow(now.folder, relative,
                          QFileInfo(QDir(now.folder).filePath(now.page)).canonicalFilePath());
}

PreviewReply PreviewServer::Answer(const QByteArray& received) const {
    const HttpRequest request = ParseRequest(received);
    if (request.status != HttpRequest::Status::Complete)
        return refusal(400, "Bad Request");
    if (request.method != "GET")
        return refusal(405, "Method Not Allowed", "Allow: GET\r\n");
    const QString file = FileFor(request);
    if (file.isEmpty())
        return refusal(404, "Not Found");
    const QByteArray type = ContentType(file);
    const qint64 length = QFileInfo(file).size();
    if (type != "text/html" || request.segments[1] != QLatin1String("movie"))
        return {200,
                head("200 OK", type, length,
                     "Content-Security-Policy: " + QByteArray(kDataPolicy) + "\r\n"),
                file, length};
    // The page.
    QFile source(file);
    if (source.size() > kMaxPage || !source.open(QIODevice::ReadOnly))
        return refusal(404, "Not Found");
    const QByteArray nonce = RandomHex();
    const QByteArray page = withNonce(source.read(kMaxPage), nonce);
    return {200,
            head("200 OK", "text/html", page.size(),
                 "Content-Security-Policy: " + pagePolicy(nonce) + "\r\n") +
                page,
            {},
            0};
}

} // namespace webplayer
