#include "platform/webplayer/MovieBridge.h"
#include "platform/webplayer/PlayerFonts.h"
#include "platform/webplayer/PlayerScheme.h"
#include "platform/webplayer/PreviewServer.h"

#include <QByteArray>
#include <QFile>

namespace webplayer {
namespace {

// The player's settings that every page of ours gives it: it plays at once, as the player whose
// version the program's movies are written for, and shows no messages of its own.
constexpr char kPlayerDefaults[] =
    R"JS(autoplay: "on", splashScreen: false, warnOnUnsupportedContent: false, showSwfDownload: false, playerVersion: 32, logLevel: "error")JS";

} // namespace

// The page holds one player element at a time. The program calls window.quilloLoad, quilloClear,
// quilloPlay, quilloPause and quilloSeek; the page reports through console lines that begin with
// "\u0001quillo\u0001" and a JSON array [kind, a, b]: ["metadata", frames, playing],
// ["frame", frame, seek], ["fscommand", command, args], ["error", text].
//
// While the movie runs, the page asks the movie's frame bridge (MovieBridge.h) for the current
// frame every 20 ms and reports a change, with the number of the last seek it took; a paused
// movie is asked once, when it pauses or seeks. A still movie is paused once its first frame ran
// and is not run again; a paused movie's player rests once its frame is drawn.
//
// A movie is played with the faces that have Japanese letters that its texts need (PlayerFonts.h,
// handed to quilloLoad as the player's settings `fonts`); the player takes them in before the
// movie's first frame. The page reads each face once, from the first movie that needs it on, and
// starts reading as the movie is handed over, while the player's code still loads.
//
// A movie's scripting addresses (getURL "javascript:...") would run in the page as inline script
// and could print bridge lines of their own: the page's policy runs only the scripts that carry
// this response's nonce, and the player's files.
QByteArray PageMarkup() {
    const QByteArray nonce = RandomHex();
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
    const request = (url) => new Promise((resolve, reject) => {
        const xhr = new XMLHttpRequest();
        xhr.open("GET", url.href);
        xhr.responseType = "arraybuffer";
        xhr.onload = () => resolve({
            status: xhr.status >= 200 && xhr.status <= 599 ? xhr.status : 200,
            type: xhr.getResponseHeader("Content-Type") || "", body: xhr.response});
        xhr.onerror = () => reject(new TypeError("Failed to fetch"));
        xhr.send();
    });
    // Every movie's player asks for its fonts anew: the page reads each once (window.quilloFonts
    // starts the reading while the player's own code still loads).
    const fonts = new Map();
    const fontRequest = (url) => {
        if (!fonts.has(url.href)) {
            const read = request(url);
            fonts.set(url.href, read);
            const forget = () => fonts.delete(url.href);
            read.then((r) => { if (r.status !== 200) forget(); }, forget);
        }
        return fonts.get(url.href);
    };
    window.quilloFonts = (sources) =>
        sources.forEach((source) => fontRequest(new URL(source, location.href)));
    window.fetch = (input, init) => {
        const url = new URL(input instanceof Request ? input.url : String(input), location.href);
        if (!sameOrigin(url)) return Promise.reject(new TypeError("Failed to fetch"));
        // The player takes a font's bytes (and copies them) and asks nothing else of its
        // response: the bytes read once are handed over as they are. A Response would copy
        // megabytes into its body and stream them out again for every movie.
        if (url.pathname.startsWith("/fonts/")) {
            return fontRequest(url).then((r) => ({ok: r.status === 200, status: r.status,
                headers: new Headers({"Content-Type": r.type}),
                arrayBuffer: () => Promise.resolve(r.body)}));
        }
        // A response's body is a copy of the bytes it is made from.
        return request(url).then(
            (r) => new Response(r.status === 204 ? null : r.body,
                {status: r.status, headers: {"Content-Type": r.type}}));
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
    let still = false;
    let paused = false; // by the program
    let frame = -1;
    let seek = 0;
    let watch = 0;
    let framePeriod = 1000 / 12; // ms
    let showing = 0;
    let heldBySeek = false; // a seek while paused stopped the main timeline
    // The player's animation loop is held while its movie rests (paused, its frame drawn): a
    // standing movie then costs nothing between the program's calls. The loop is the player
    // module's, shared by its players: what is held is always given back.
    const nextFrame = window.requestAnimationFrame.bind(window);
    const cancelFrame = window.cancelAnimationFrame.bind(window);
    let resting = false;
    let held = new Map(); // by the negative numbers handed out for them
    let heldNumber = 0;
    window.requestAnimationFrame = (callback) => {
        if (!resting) return nextFrame(callback);
        held.set(--heldNumber, callback);
        return heldNumber;
    };
    window.cancelAnimationFrame = (number) => {
        if (number < 0) held.delete(number);
        else cancelFrame(number);
    };
    const wake = () => {
        resting = false;
        const callbacks = [...held.values()];
        held = new Map();
        callbacks.forEach((callback) => nextFrame(callback));
    };
    // Rests once the frames asked for so far are drawn, unless it plays again meanwhile.
    const rest = (current) => nextFrame(() => nextFrame(() => {
        if (current === player && !current.isPlaying) resting = true;
    }));
    const call = (name, ...args) => {
        try {
            return player?.ruffle().callExternalInterface(name, ...args);
        } catch (e) {
            return undefined; // a movie without the bridge
        }
    };
    const report = () => {
        let now = call("@FRAME@");
        if (!Number.isInteger(now)) now = -1;
        if (now !== frame) {
            frame = now;
            send("frame", frame, seek);
        }
        // The bridge answers once the first frame ran: a still movie has nothing more to show
        // once that is drawn.
        if (still && frame >= 0 && watch) {
            watching(false);
            show();
        }
    };
    const watching = (on) => {
        clearInterval(watch);
        watch = on ? setInterval(report, 20) : 0;
    };
    // A paused player draws nothing: it runs until the frame it stands on is drawn (two frame
    // periods and three animation frames), then pauses and rests again.
    const show = () => {
        clearTimeout(showing);
        wake();
        player.play();
        const current = player;
        let drawn = 0;
        const count = () => {
            if (++drawn < 3) nextFrame(count);
        };
        nextFrame(count);
        const settle = () => {
            if (current !== player || !(paused || still)) return;
            if (drawn < 3) {
                showing = setTimeout(settle, framePeriod);
                return;
            }
            current.pause();
            rest(current);
            report();
        };
        showing = setTimeout(settle, 2 * framePeriod + 20);
    };
    window.quilloClear = () => {
        clearTimeout(showing);
        watching(false);
        if (player) player.remove();
        player = null;
        frame = -1;
        wake();
    };
    window.quilloLoad = (url, base, parameters, quality, background, isStill, seekNumber,
        fonts) => {
        window.quilloFonts(fonts.fontSources ?? []);
        window.quilloClear();
        still = isStill;
        seek = seekNumber;
        paused = false;
        heldBySeek = false;
        if (typeof window.RufflePlayer?.newest !== "function") {
            send("error", "the player's script did not load");
            return;
        }
        const current = window.RufflePlayer.newest().createPlayer();
        player = current;
        // A paused player lays its own play button over the movie: the program has its own, and
        // a stopped movie shows its frame as it is.
        const ownButton = document.createElement("style");
        ownButton.textContent = "#play-button{display:none!important}";
        current.shadowRoot?.appendChild(ownButton);
        document.body.appendChild(current);
        current.onFSCommand = (command, args) => {
            if (current === player) send("fscommand", String(command), String(args));
            return true;
        };
        current.addEventListener("loadedmetadata", () => {
            if (current !== player) return;
            framePeriod = 1000 / (current.metadata?.frameRate || 12);
            send("metadata", current.metadata?.numFrames ?? 0, current.isPlaying);
        });
        watching(true);
        // The player hands a movie's FSCommand on only with script access; the page offers the
        // movie nothing else to reach (the program's scheme and profile hold it in).
        current.ruffle().load({url, base, parameters, @DEFAULTS@, ...fonts,
            unmuteOverlay: "hidden", letterbox: "off", contextMenu: "off", menu: false,
            allowScriptAccess: true, openUrlMode: "deny", allowFullscreen: false,
            quality, scale: "noScale", salign: "TL", backgroundColor: background,
            preferredRenderer: "canvas"})
            .catch((e) => send("error", String(e)));
    };
    window.quilloPlay = () => {
        if (!player || still) return;
        clearTimeout(showing);
        wake();
        if (heldBySeek) call("@PLAY@");
        heldBySeek = false;
        paused = false;
        player.play();
        watching(true);
    };
    window.quilloPause = () => {
        if (!player) return;
        clearTimeout(showing);
        paused = true;
        player.pause();
        watching(false);
        report();
        rest(player);
    };
    window.quilloSeek = (to, seekNumber) => {
        if (!player) return;
        seek = seekNumber;
        const standing = paused || still;
        call("@SEEK@", to, standing);
        frame = -2; // report even an unchanged frame: it answers this seek
        report();
        if (standing) {
            heldBySeek = !still;
            show();
        }
    };
    send("ready");
})();
</script></head><body></body></html>
)HTML");
    return page.replace("@NONCE@", nonce)
        .replace("@DEFAULTS@", kPlayerDefaults)
        .replace("@FRAME@", kFrameCallback)
        .replace("@SEEK@", kSeekCallback)
        .replace("@PLAY@", kPlayCallback);
}

// The page lies in the served folder, the player's files in their own beside it. The player takes
// the page's movies in by itself (its polyfills) with the movie settings the page gives them. A
// movie loads from the server only: it opens no address, runs no script of the page's and reaches
// no socket. The browser starts no sound before the user clicks, and the player dims the movie
// under its offer to unmute until then: a movie that plays no sound is left without it.
QString PreviewPagePlayer(const QString& movie) {
    QFile file(movie);
    const MovieFacts facts =
        file.open(QIODevice::ReadOnly) ? ReadMovieFacts(file.readAll()) : MovieFacts();
    const bool silent = facts.readable && !facts.sound;
    const QString fonts = PlayerFontSettings(QStringLiteral("../fonts/"), facts);
    return QStringLiteral(
               "<script>window.RufflePlayer = {config: {polyfills: true, %1, "
               "allowScriptAccess: false, allowNetworking: \"internal\", openUrlMode: \"deny\", "
               "upgradeToHttps: false, socketProxy: []%2}};</script>\r\n"
               "<script src=\"../ruffle/ruffle.js\"></script>\r\n")
        .arg(QLatin1String(kPlayerDefaults) +
                 (fonts.isEmpty() ? QString() : QStringLiteral(", ") + fonts),
             silent ? QStringLiteral(", unmuteOverlay: \"hidden\"") : QString());
}

} // namespace webplayer
