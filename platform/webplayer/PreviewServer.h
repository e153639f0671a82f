#pragma once

#include "platform/webplayer/HttpRequest.h"
#include "platform/webplayer/SocketOwner.h"

#include <QByteArray>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QThread>
#include <QUrl>

namespace webplayer {

// What the server sends for one request: `head` (the status line, the header fields and the blank
// line, followed by the whole body of a short answer), then the first `length` bytes of `file`
// (its length as the head gives it) when one is named.
struct PreviewReply {
    int status = 0;
    QByteArray head;
    QString file;
    qint64 length = 0;
};

// Serves the browser preview to the user's browser, which runs the player only from a web
// address: read-only, GET only, on 127.0.0.1, under a random path made anew for every served
// folder. "/<path>/movie/<relative path>" reads the page named to Address or a file below its
// folder that a movie there may read, as the program's own player serves it (MovieFileBelow:
// movies, pictures, sounds, video, text and XML data), "/<path>/ruffle/<name>" one of the
// player's files and "/<path>/fonts/<name>" one of its fonts (PlayerFonts.h). Nothing else is
// served: no folder listing, no hidden name (a segment starting with "."), no name reaching
// beyond its folder (".." or links leading out), no project file.
//
// The page is sent with a policy that runs only the server's scripts and the page's own (given a
// fresh nonce per response) and lets it connect to the server alone; everything else, the
// player's files included, with one that runs nothing. The connections are served on a thread
// of their own, taken from the listening queue a batch at each turn of its loop, so that a flood
// of them keeps none it took waiting: only this user's (another local user's are reset at once,
// the kernel telling whose they are: PeerOwners), a few at a time per peer and in all (one more
// is reset at once, so a flood of them never starves the program of descriptors); files are sent
// in chunks with a bounded buffer per connection. Where the system tells no connection's owner,
// the server says so once and serves them all: what it serves is reached only under the secret
// path.
class PreviewServer : public QObject {
public:
    explicit PreviewServer(QObject* parent = nullptr);
    // Learning the owners of connections from `owners` only.
    explicit PreviewServer(PeerOwners::Sources owners, QObject* parent = nullptr);
    ~PreviewServer() override;
    PreviewServer(const PreviewServer&) = delete;
    PreviewServer& operator=(const PreviewServer&) = delete;

    // The address under which the browser reads the page `file`, whose folder becomes the served
    // one; empty when the server cannot listen. The address holds the server's secret path: it is
    // for this user's eyes only (the shell hands the browser mdlMain::ForwardingPage instead).
    QUrl Address(const QString& file);

    // The file a complete GET request reads, or empty when it reads nothing.
    QString FileFor(const HttpRequest& request) const;

    // The reply to the bytes of a request head. Safe from any thread. What it raises ends that
    // connection unanswered and is reported on the application's thread
    // (HandlerFailure::ReportCurrent); the server goes on.
    virtual PreviewReply Answer(const QByteArray& head) const;

    // The program's server, made at the first call (needs the application object).
    static PreviewServer& Instance();

private:
    class Connections;

    struct Served {
        QString folder;
        QString page; // the page's file name in `folder`
        QString path; // the secret path
    };
    Served served() const;

    // Runs the connections' events until it is told to quit, then deletes them.
    class ServerThread : public QThread {
    public:
        Connections* connections = nullptr;

    protected:
        void run() override;
    };

    mutable QMutex mutex_;
    Served served_;
    Connections* connections_;
    ServerThread thread_;
};

// 128 random bits as 32 hexadecimal digits: a served folder's secret path, a page's script nonce.
QByteArray RandomHex();

// The markup that lets a preview page play its movie, the file `movie`: the browser player's
// script, named relative to a page that the preview server serves, and its settings.
QString PreviewPagePlayer(const QString& movie);

} // namespace webplayer
