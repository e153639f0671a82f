/*
 * Passes a text from a second start of the program to the running instance over a local socket.
 * The socket name is built from a folder only this user can reach and a hash of the settings
 * folder. The sender connects, checks that the peer runs as the same user, sends one
 * length-prefixed message and disconnects. The server rejects other users' connections and keeps a
 * buffer per connection in received_, decoding after each read. A connection is dropped on
 * completion, error, disconnect or timeout. drop acts only while the socket is still in received_,
 * so these several paths never release a socket twice.
 */
#include "app/HandOver.h"

#include "core/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr qsizetype kLengthBytes = 4;
constexpr int kConnectMs = 1000;
constexpr int kWriteMs = 2000;

// The program's own private folder below the settings folder, for a system without a private
// runtime folder. Made without access for others from the start; one found there is checked as any.
QString settingsSocketFolder(const QString& settings) {
    const QString folder = QDir(settings).filePath(QStringLiteral("handover"));
    (void)::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    return folder;
}

} // namespace

namespace mdlMain {

bool PrivateFolder(const QString& path) {
    struct stat status {};
    // lstat does not follow links, so a link to a folder fails the S_ISDIR test.
    if (path.isEmpty() || ::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return false;
    return S_ISDIR(status.st_mode) && status.st_uid == ::geteuid() &&
           (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

bool SameUserPeer(qintptr socketDescriptor) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    // SO_PEERCRED reports the credentials of the connected process; a reply of any other size is
    // refused.
    if (socketDescriptor < 0 ||
        ::getsockopt(static_cast<int>(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) !=
            0 ||
        size != sizeof(peer))
        return false;
    return peer.uid == ::geteuid();
}

QString PrivateRuntimeFolder() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (PrivateFolder(folder))
        return folder;
    // This fallback is used only when the runtime location is missing or not private.
    const QString own = settingsSocketFolder(QDir(UserFileFolder()).absolutePath());
    return PrivateFolder(own) ? own : QString();
}

QString HandOverServerName() {
    const QString settings = QDir(UserFileFolder()).absolutePath();
    const QString folder = PrivateRuntimeFolder();
    if (folder.isEmpty())
        return {};
    // The settings folder tells apart two installations of one user; a hash keeps the socket
    // path short.
    const QByteArray hash =
        QCryptographicHash::hash(settings.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString name = QDir(folder).filePath(QStringLiteral("quillo-%1-%2")
                                                   .arg(static_cast<qulonglong>(::geteuid()))
                                                   .arg(QString::fromLatin1(hash)));
    // A local address holds the path and its terminating zero.
    if (QFile::encodeName(name).size() >= qsizetype(sizeof(sockaddr_un::sun_path)))
        return {};
    return name;
}

QByteArray EncodeHandOver(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    if (utf8.isEmpty() || utf8.size() > HandOverMaxBytes)
        return {};
    QByteArray message(kLengthBytes, '\0');
    const auto n = static_cast<std::uint32_t>(utf8.size());
    for (int i = 0; i < kLengthBytes; ++i)
        message[i] = static_cast<char>((n >> (8 * (kLengthBytes - 1 - i))) & 0xFF);
    return message + utf8;
}

HandOverStatus DecodeHandOver(const QByteArray& received, QString& text) {
    if (received.size() < kLengthBytes)
        return HandOverStatus::Incomplete;
    std::uint32_t n = 0;
    for (int i = 0; i < kLengthBytes; ++i)
        n = (n << 8) | static_cast<std::uint8_t>(received[i]);
    if (n == 0 || n > static_cast<std::uint32_t>(HandOverMaxBytes))
        return HandOverStatus::Invalid;
    // With n = 5, total is 9: 8 bytes received give Incomplete and 10 give Invalid.
    const qsizetype total = kLengthBytes + static_cast<qsizetype>(n);
    if (received.size() < total)
        return HandOverStatus::Incomplete;
    if (received.size() > total)
        return HandOverStatus::Invalid;
    // A leading byte-order mark is kept as text: the message is taken byte for byte.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    // The decoder is stateless and sees the whole payload at once, so an error means the bytes are
    // not valid UTF-8, not a cut-off sequence.
    QString decoded = utf8.decode(QByteArrayView(received).sliced(kLengthBytes));
    if (utf8.hasError())
        return HandOverStatus::Invalid;
    text = std::move(decoded);
    return HandOverStatus::Complete;
}

bool PassCommandToPrevInstance(const QString& serverName, const QString& text) {
    QLocalSocket socket;
    socket.connectToServer(serverName);
    if (!socket.waitForConnected(kConnectMs))
        return false;
    // The peer is checked before anything is written, so the text never reaches a listener run by
    // another user.
    if (!SameUserPeer(socket.socketDescriptor())) {
        socket.abort();
        return false;
    }
    const QByteArray message = EncodeHandOver(text);
    if (!message.isEmpty()) {
        socket.write(message);
        // The loop ends when the buffer is empty or a wait times out or fails; a failed write
        // still returns true below.
        while (socket.bytesToWrite() > 0 && socket.waitForBytesWritten(kWriteMs)) {
        }
    }
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWriteMs);
    return true;
}

} // namespace mdlMain

HandOverServer::HandOverServer(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
    // UserAccessOption limits the socket file's permissions to the owning user.
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &HandOverServer::accept);
}

HandOverServer::~HandOverServer() = default;

bool HandOverServer::Listen(const QString& serverName) {
    // Asked first: with access options the socket is made beside its place and renamed into it,
    // which would silently take a live instance's place.
    QLocalSocket probe;
    probe.connectToServer(serverName);
    if (probe.waitForConnected(kConnectMs)) {
        probe.abort();
        return false;
    }
    if (server_->listen(serverName))
        return true;
    // Only an address that is already in use counts as a stale socket; any other error gives up.
    if (server_->serverError() != QAbstractSocket::AddressInUseError)
        return false;
    // A socket left behind by an instance that ended without closing it.
    QLocalServer::removeServer(serverName);
    return server_->listen(serverName);
}

void HandOverServer::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!mdlMain::SameUserPeer(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // operator[] inserts an empty buffer. Being in received_ marks the connection as live, and
        // read and drop both rely on this.
        received_[socket];
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { read(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] { drop(socket); });
        // The socket is the timer's context, so the timer is cancelled if the socket goes first.
        // After an earlier drop, the timer's drop finds no entry and returns.
        QTimer::singleShot(mdlMain::HandOverTimeoutMs, socket, [this, socket] { drop(socket); });
        // Bytes may have arrived before the readyRead connection was made; they are read here so
        // they are not missed.
        if (socket->bytesAvailable() > 0)
            read(socket);
    }
}

void HandOverServer::read(QLocalSocket* socket) {
    auto it = received_.find(socket);
    if (it == received_.end())
        return;
    // At most one byte more than the longest message is kept: enough to see it is too long.
    const qsizetype room = kLengthBytes + mdlMain::HandOverMaxBytes + 1 - it->second.size();
    it->second += socket->read(room);
    QString text;
    switch (mdlMain::DecodeHandOver(it->second, text)) {
    case mdlMain::HandOverStatus::Incomplete:
        return;
    case mdlMain::HandOverStatus::Invalid:
        drop(socket);
        return;
    case mdlMain::HandOverStatus::Complete:
        // The connection is dropped before the signal is emitted; text is a local copy, so the
        // handler does not depend on the socket.
        drop(socket);
        emit LinkExecute(text);
        return;
    }
}

void HandOverServer::drop(QLocalSocket* socket) {
    if (received_.erase(socket) == 0)
        return;
    // Disconnecting first keeps the read and drop lambdas from running on a socket that is about
    // to be deleted.
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}
