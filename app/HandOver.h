#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <cstdint>
#include <map>

class QLocalServer;
class QLocalSocket;
class QTimer;

// The hand-over of a project path from a second start to the running instance: a local socket
// that only the user can reach, one message per connection, a 4-byte big-endian length followed by
// that many bytes of UTF-8 text.
namespace mdlMain {

// Longest text of one message, in UTF-8 bytes.
inline constexpr std::int32_t HandOverMaxBytes = 4096;
// A message not complete this long after its connection is dropped.
inline constexpr int HandOverTimeoutMs = 2000;

// A folder no other user can reach: a directory, not a link, owned by this process's user with no
// access for group or others.
bool PrivateFolder(const QString& path);

// Whether the process at the other end of a connected local socket runs as this process's user.
// False when that cannot be told.
bool SameUserPeer(qintptr socketDescriptor);

// Where this user's private files of the running program go: the runtime folder when it is
// private, else the folder "handover" of the settings folder, made private when missing; empty
// when neither is private.
QString PrivateRuntimeFolder();

// The socket of this user and settings folder, in PrivateRuntimeFolder. Empty when there is none
// (another user could listen there or read what is sent) or the path is too long for a local
// address: the program then runs without the hand-over.
QString HandOverServerName();

// The message carrying `text`; empty when its UTF-8 form is empty or too long.
QByteArray EncodeHandOver(const QString& text);

enum class HandOverStatus { Incomplete, Complete, Invalid };
// Reads the bytes received so far. Complete sets `text`; Invalid for a length of 0 or above the
// limit, bytes past the message or text that is no UTF-8.
HandOverStatus DecodeHandOver(const QByteArray& received, QString& text);

// Sends `text` to the instance listening on `serverName`. False when nobody answers (no
// instance) or the one answering runs as another user (nothing is sent to it); true when one of
// this user answers, whether anything was sent or not (nothing for an empty or over-long text).
bool PassCommandToPrevInstance(const QString& serverName, const QString& text);

} // namespace mdlMain

// The receiving end in the running instance. Reads without blocking and emits LinkExecute once
// per complete, well-formed message; over-long, malformed and late messages are dropped, and so
// is every connection of another user.
class HandOverServer : public QObject {
    Q_OBJECT
public:
    explicit HandOverServer(QObject* parent = nullptr);
    ~HandOverServer() override;

    // Listens on `serverName`, taking the place of a socket that nobody answers any more. False
    // when another instance answers there or the socket cannot be made.
    bool Listen(const QString& serverName);

signals:
    void LinkExecute(const QString& text);

private:
    void accept();
    void read(QLocalSocket* socket);
    void drop(QLocalSocket* socket);

    QLocalServer* server_;
    std::map<QLocalSocket*, QByteArray> received_;
};
