#pragma once

#include "platform/webplayer/HttpRequest.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QTcpServer>
#include <QUrl>

namespace webplayer {

// Serves the browser preview to the user's browser, which runs the player only from a web
// address: read-only, GET only, on 127.0.0.1, under a random path made anew for every served
// folder. "/<path>/movie/<relative path>" reads a file below the served folder and
// "/<path>/ruffle/<name>" one of the player's files; nothing else is served, no folder is
// listed and no name reaches beyond its folder (".." or links leading out).
class PreviewServer : public QObject {
public:
    explicit PreviewServer(QObject* parent = nullptr);

    // The address under which the browser reads `file`, whose folder becomes the served one;
    // empty when the server cannot listen.
    QUrl Address(const QString& file);

    // The file a complete GET request reads, or empty when it reads nothing.
    QString FileFor(const HttpRequest& request) const;

    // The whole response to the bytes of a request head.
    QByteArray Respond(const QByteArray& head) const;

    // The program's server, made at the first call (needs the application object).
    static PreviewServer& Instance();

private:
    void accept();

    QTcpServer server_;
    QString folder_;
    QString path_;
};

// The markup that lets a preview page play its movies: the browser player's script, named
// relative to a page that the preview server serves, and its settings.
QString PreviewPagePlayer();

} // namespace webplayer
