#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/PreviewServer.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <array>

namespace webplayer {
namespace {

// The player's settings that every page of ours gives it: it plays at once, as the player whose
// version the program's movies are written for, and shows no messages of its own.
constexpr char kPlayerDefaults[] =
    R"JS(autoplay: "on", splashScreen: false, warnOnUnsupportedContent: false, showSwfDownload: false, playerVersion: 32, logLevel: "error")JS";

} // namespace

// The page holds one player element at a time. The program calls window.quilloLoad, quilloClear,
// quilloPlay and quilloPause; the page reports through console lines that begin with
// "\u0001quillo\u0001" and a JSON array [kind, a, b]: ["metadata", frames, playing],
// ["fscommand", command, args], ["error", text].
//
// A movie's scripting addresses (getURL "javascript:...") would run in the page as inline script
// and could print bridge lines of their own: the page's policy runs only the scripts that carry
// this response's nonce, and the player's files.
QByteArray PageMarkup() {
    std::array<quint32, 4> random;
    QRandomGenerator::system()->fillRange(random.data(), random.size());
    const QByteArray nonce =
        QByteArray(reinterpret_cast<const char*>(random.data()), sizeof random).toBase64();
    QByteArray page = QByteArrayLiteral(R"HTML(<!doctype html>
<html><head><meta charset="utf-8">
<meta http-equiv="Content-Security-Policy" content="default-src 'self' blob: data:; script-src 'self' 'nonce-@NONCE@' 'wasm-unsafe-eval'; style-src 'self' 'unsafe-inline'; form-action 'none'; base-uri 'none'">
<style>html,body{margin:0;padding:0;overflow:hidden;background:#fff;width:100%;height:100%}
ruffle-player{display:block;width:100%;height:100%}</style>
<script nonce="@NONCE@">
"use strict";
(() => {
    // Qt's fetch reaches no custom scheme: the page's own requests go through XMLHttpRequest.
    const sameOrigin = (url) => url.protocol === location.protocol && url.host === location.host;
    window.fetch = (input, init) => {
        const url = new URL(input instanceof Request ? input.url : String(input), location.href);
        if (!sameOrigin(url)) return Promise.reject(new TypeError("Failed to fetch"));
        return new Promise((resolve, reject) => {
            const xhr = new XMLHttpRequest();
            xhr.open("GET", url.href);
            xhr.responseType = "arraybuffer";
            xhr.onload = () => {
                const status = xhr.status >= 200 && xhr.status <= 599 ? xhr.status : 200;
                resolve(new Response(status === 204 ? null : xhr.response, {status,
                    headers: {"Content-Type": xhr.getResponseHeader("Content-Type") || ""}}));
            };
            xhr.onerror = () => reject(new TypeError("Failed to fetch"));
            xhr.send();
        });
    };
    // Nothing may leave the page.
    window.open = () => null;
})();
window.RufflePlayer = {config: {publicPath: "/ruffle/", polyfills: false}};
</script>
<script src="/ruffle/ruffle.js"></script>
<script nonce="@NONCE@">
"use strict";
(() => {
    const send = (kind, a, b) =>
        console.log("\u0001quillo\u0001" + JSON.stringify([kind, a ?? "", b ?? ""]));
    let player = null;
    window.quilloClear = () => {
        if (player) player.remove();
        player = null;
    };
    window.quilloLoad = (url, base, parameters, quality, background) => {
        window.quilloClear();
        if (typeof window.RufflePlayer?.newest !== "function") {
            send("error", "the player's script did not load");
            return;
        }
        const current = window.RufflePlayer.newest().createPlayer();
        player = current;
        document.body.appendChild(current);
        current.onFSCommand = (command, args) => {
            if (current === player) send("fscommand", String(command), String(args));
            return true;
        };
        current.addEventListener("loadedmetadata", () => {
            if (current === player)
                send("metadata", current.metadata?.numFrames ?? 0, current.isPlaying);
        });
        // The player hands a movie's FSCommand on only with script access; the page offers the
        // movie nothing else to reach (the program's scheme and profile hold it in).
        current.ruffle().load({url, base, parameters, @DEFAULTS@,
            unmuteOverlay: "hidden", letterbox: "off", contextMenu: "off", menu: false,
            allowScriptAccess: true, openUrlMode: "deny", allowFullscreen: false,
            quality, scale: "noScale", salign: "TL", backgroundColor: background,
            preferredRenderer: "canvas"})
            .catch((e) => send("error", String(e)));
    };
    window.quilloPlay = () => player?.play();
    window.quilloPause = () => player?.pause();
    send("ready");
})();
</script></head><body></body></html>
)HTML");
    return page.replace("@NONCE@", nonce).replace("@DEFAULTS@", kPlayerDefaults);
}

// The page lies in the served folder, the player's files in their own beside it. The player takes
// the page's movies in by itself (its polyfills) with the movie settings the page gives them. A
// movie loads from the server only: it opens no address, runs no script of the page's and reaches
// no socket.
QString PreviewPagePlayer() {
    return QStringLiteral(
               "<script>window.RufflePlayer = {config: {polyfills: true, %1, "
               "allowScriptAccess: false, allowNetworking: \"internal\", openUrlMode: \"deny\", "
               "upgradeToHttps: false, socketProxy: []}};</script>\r\n"
               "<script src=\"../ruffle/ruffle.js\"></script>\r\n")
        .arg(QLatin1String(kPlayerDefaults));
}

} // namespace webplayer
