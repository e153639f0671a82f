// Plays SWF movies in the browser player (@ruffle-rs/ruffle in Debian's chromium, headless) and
// reports what each movie traced and a screenshot of what it drew. One browser serves every
// movie of a run.
//
//   node player.mjs [--shot out.png] [--until TEXT] movie.swf   one movie: traces on stdout
//   node player.mjs --serve                                     requests as JSON lines on stdin
//
// A request: {"id": any, "movie": "/abs/path.swf", "screenshot": "/abs/out.png" (optional),
// "until": "text" (optional), "quietMs": 1000, "timeoutMs": 15000 (after loading),
// "loadTimeoutMs": 60000, "renderer": "canvas" (or "webgl", slow to start without a GPU, or
// "wgpu-webgl", the only one that draws filters),
// "clicks": [[x, y], ...] (optional: stage pixels clicked one after another once the movie has
// loaded; the pointer stays on the last one)}.
// A request may name a page instead of a movie: {"id", "page": "/abs/path.html", "screenshot",
// "until", "quietMs", "timeoutMs", "width", "height"}: a copy of the page with the player's
// script added at the start of its head is opened (the page's own bytes and encoding otherwise),
// and the files beside it are reachable by name, so the player takes over its object element.
// The answer, one JSON line: {"id", "ok", "traces": [...], "errors": [...], "width", "height", "error"}. A movie counts as
// finished when it traced `until`, or when nothing was traced for quietMs after it loaded.
// Waits are timed on the monotonic clock: a step of the system's clock ends no movie early.
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import zlib from 'node:zlib';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const ruffleDir = path.resolve(here, '../node_modules/@ruffle-rs/ruffle');
const concurrency = Math.max(1, Math.min(4, os.availableParallelism() - 1));

// The stage size in pixels from the movie's header (CWS bodies are inflated first).
function stageSize(bytes) {
    const sig = bytes.subarray(0, 3).toString('latin1');
    if (sig !== 'FWS' && sig !== 'CWS') throw new Error(`not a SWF movie (signature ${sig})`);
    let body = bytes.subarray(8);
    if (sig === 'CWS') body = zlib.inflateSync(body);
    let bit = 0;
    const bits = (n) => {
        let v = 0;
        for (let i = 0; i < n; ++i, ++bit) v = v * 2 + ((body[bit >> 3] >> (7 - (bit & 7))) & 1);
        return v;
    };
    const sbits = (n) => {
        const v = bits(n);
        return n > 0 && v >= 2 ** (n - 1) ? v - 2 ** n : v;
    };
    const nbits = bits(5);
    const [xmin, xmax, ymin, ymax] = [sbits(nbits), sbits(nbits), sbits(nbits), sbits(nbits)];
    // A damaged header must not ask for a page of any size.
    const pixels = (twips) => Math.min(4096, Math.max(1, Math.round(twips / 20) || 1));
    return { width: pixels(xmax - xmin), height: pixels(ymax - ymin) };
}

// The host page loads the player once; each movie gets a new player element of its stage size.
const hostPage = `<!doctype html>
<html><head><meta charset="utf-8"></head><body style="margin:0;background:#fff">
<script>window.RufflePlayer = { config: {} };</script>
<script src="/ruffle/ruffle.js"></script>
<script>
let current = null;
window.quilloPlay = (key, url, width, height, renderer) => {
    if (current) current.remove();
    console.log("quillo-e2e: begin " + key);
    const player = window.RufflePlayer.newest().createPlayer();
    player.style.cssText = "display:block;width:" + width + "px;height:" + height + "px";
    document.body.appendChild(player);
    // On a software adapter the wgpu renderer opens a notice over the stage at the first
    // mouseover (the pointer rests where earlier clicks left it); it must never cover a shot.
    player.shadowRoot?.getElementById("hardware-acceleration-modal")?.remove();
    current = player;
    player.addEventListener("loadedmetadata", () => console.log("quillo-e2e: loaded " + key));
    player.ruffle().load({ url, logLevel: "info", autoplay: "on", unmuteOverlay: "hidden",
        splashScreen: false, letterbox: "off", contextMenu: "off",
        warnOnUnsupportedContent: false, allowNetworking: "all", openUrlMode: "deny",
        preferredRenderer: renderer });
};
</script></body></html>`;

// An empty one-frame movie (SWF 6, zero stage) that each tab plays first, so that the player's
// start-up is not counted against the first real movie.
const warmUpMovie = Buffer.from('465753' + '06' + '12000000' + '0800' + '000c' + '0100' + '4000' + '0000', 'hex');

// Movies are served by number from the files the requests name, and the other .swf files of
// their folders by name (a movie may import from a library beside it); nothing else is reachable.
const movies = new Map();
const pages = new Map();
const movieFolders = new Set();
let nextMovie = 1;
const server = http.createServer((req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    const send = (type, data) => {
        res.writeHead(200, { 'content-type': type, 'cache-control': 'no-store' });
        res.end(data);
    };
    let m;
    if (url.pathname === '/host') return send('text/html', hostPage);
    if (url.pathname === '/warm-up.swf') return send('application/x-shockwave-flash', warmUpMovie);
    // No charset in the header: the page's own declaration decides.
    if ((m = url.pathname.match(/^\/page-(\d+)\.html$/)) && pages.has(m[1]))
        return send('text/html', pages.get(m[1]));
    if ((m = url.pathname.match(/^\/movie\/(\d+)\.swf$/)) && movies.has(m[1]))
        return send('application/x-shockwave-flash', movies.get(m[1]));
    if ((m = url.pathname.match(/^\/ruffle\/([\w.-]+\.(js|wasm|map))$/))) {
        const file = path.join(ruffleDir, m[1]);
        if (fs.existsSync(file))
            return send(m[2] === 'wasm' ? 'application/wasm' : 'text/javascript',
                        fs.readFileSync(file));
    }
    if ((m = url.pathname.match(/^\/([\w.-]+\.swf)$/))) {
        for (const folder of movieFolders) {
            const file = path.join(folder, m[1]);
            if (fs.existsSync(file)) return send('application/x-shockwave-flash', fs.readFileSync(file));
        }
    }
    if (url.pathname === '/favicon.ico') { res.writeHead(204); return res.end(); }
    res.writeHead(404);
    res.end();
});

let browser;
async function start() {
    await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
    browser = await chromium.launch({
        executablePath: '/usr/bin/chromium',
        args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
               '--disable-component-update', '--disable-sync',
               // Movies play (and start their sound) without a click.
               '--autoplay-policy=no-user-gesture-required'],
    });
}

// One browser tab per worker, each with the player loaded once. Log lines arrive as
// "%cLEVEL%c file:line%c text" followed by their styles; a trace is logged by the player's log
// adapter at level INFO.
class Worker {
    async open() {
        // A context of its own per tab: tabs that share one are not all painted, and a movie
        // whose tab is not painted does not advance.
        this.context = await browser.newContext({ deviceScaleFactor: 1 });
        this.tab = await this.context.newPage();
        this.listener = null;
        this.tab.on('console', (msg) => {
            const listener = this.listener;
            const line = (async () => {
                const first = await msg.args()[0]?.jsonValue().catch(() => undefined);
                return { type: msg.type(), text: typeof first === 'string' ? first : msg.text() };
            })();
            if (listener) listener(line);
        });
        this.tab.on('pageerror', (e) => this.listener?.(Promise.resolve({
            type: 'error', text: `page error: ${e.message}` })));
        await this.tab.goto(`http://127.0.0.1:${server.address().port}/host`);
        const loaded = new Promise((resolve) => {
            this.listener = (line) => line.then(({ text }) => {
                if (text === 'quillo-e2e: loaded warm-up') resolve();
            });
        });
        await this.tab.evaluate(() => window.quilloPlay('warm-up', '/warm-up.swf', 1, 1, 'canvas'));
        let timer;
        await Promise.race([loaded, new Promise((resolve) => (timer = setTimeout(resolve, 120000)))]);
        clearTimeout(timer);
        this.listener = null;
        return this;
    }

    // A page in a tab of its own, closed afterwards; the worker's host tab stays as it is.
    async playPage(request) {
        const answer = { id: request.id, ok: false, traces: [], errors: [] };
        const key = String(nextMovie++);
        let tab;
        try {
            const file = path.resolve(request.page);
            movieFolders.add(path.dirname(file));
            const bytes = fs.readFileSync(file);
            const head = bytes.toString('latin1').match(/<head[^>]*>/i);
            const at = head ? head.index + head[0].length : 0;
            const script = '<script>window.RufflePlayer = { config: { logLevel: "info", ' +
                'autoplay: "on", unmuteOverlay: "hidden", splashScreen: false, letterbox: "off", ' +
                'contextMenu: "off", warnOnUnsupportedContent: false, allowNetworking: "all", ' +
                'openUrlMode: "deny" } };</script><script src="/ruffle/ruffle.js"></script>';
            pages.set(key, Buffer.concat([bytes.subarray(0, at), Buffer.from(script, 'latin1'),
                                          bytes.subarray(at)]));
            tab = await this.context.newPage();
            await tab.setViewportSize({ width: request.width ?? 800, height: request.height ?? 600 });
            let last = performance.now();
            let finish;
            const finished = new Promise((resolve) => (finish = resolve));
            let chain = Promise.resolve();
            tab.on('console', (msg) => (chain = chain.then(async () => {
                const first = await msg.args()[0]?.jsonValue().catch(() => undefined);
                const text = typeof first === 'string' ? first : msg.text();
                last = performance.now();
                const trace = text.match(/^%cINFO%c web\/src\/log_adapter\.rs:\d+%c (.*)$/s);
                if (trace) {
                    answer.traces.push(trace[1]);
                    if (trace[1] === request.until) finish();
                } else if (msg.type() === 'error' || /^%c(ERROR|WARN)/.test(text))
                    answer.errors.push(text.replace(/%c/g, '').trim());
            })));
            tab.on('pageerror', (e) => answer.errors.push(`page error: ${e.message}`));
            await tab.goto(`http://127.0.0.1:${server.address().port}/page-${key}.html`);
            const started = performance.now();
            const timeoutMs = request.timeoutMs ?? 60000;
            const quietMs = request.quietMs ?? 1000;
            const timer = setInterval(() => {
                const now = performance.now();
                if (now - started > timeoutMs) {
                    answer.error = 'timed out';
                    finish();
                } else if (request.until === undefined && answer.traces.length > 0 &&
                           now - last >= quietMs)
                    finish();
            }, 20);
            await finished;
            clearInterval(timer);
            await chain;
            if (request.screenshot) await tab.screenshot({ path: request.screenshot });
            answer.ok = answer.error === undefined;
        } catch (e) {
            answer.error = String(e?.message ?? e);
        } finally {
            pages.delete(key);
            if (tab) await tab.close().catch(() => {});
        }
        return answer;
    }

    async play(request) {
        if (request.page !== undefined) return this.playPage(request);
        const answer = { id: request.id, ok: false, traces: [], errors: [] };
        const key = String(nextMovie++);
        try {
            const bytes = fs.readFileSync(request.movie);
            movieFolders.add(path.dirname(path.resolve(request.movie)));
            const { width, height } = stageSize(bytes);
            Object.assign(answer, { width, height });
            movies.set(key, bytes);
            const quietMs = request.quietMs ?? 1000;
            const timeoutMs = request.timeoutMs ?? 15000;
            const loadTimeoutMs = request.loadTimeoutMs ?? 60000;
            let begun = false;
            let loaded = false;
            // The movie is not finished while the scripted clicks run.
            let clicking = false;
            let clicked = !Array.isArray(request.clicks) || request.clicks.length === 0;
            let last = performance.now();
            let finish;
            const finished = new Promise((resolve) => (finish = resolve));
            // Lines are handled in the order they were logged, whatever order their texts arrive.
            let chain = Promise.resolve();
            this.listener = (line) => (chain = chain.then(() => line).then(({ type, text }) => {
                if (text === `quillo-e2e: begin ${key}`) begun = true;
                if (!begun) return;
                last = performance.now();
                const trace = text.match(/^%cINFO%c web\/src\/log_adapter\.rs:\d+%c (.*)$/s);
                if (text === `quillo-e2e: loaded ${key}`) loaded = true;
                else if (trace) {
                    answer.traces.push(trace[1]);
                    if (trace[1] === request.until) finish();
                } else if (type === 'error' || /^%c(ERROR|WARN)/.test(text))
                    answer.errors.push(text.replace(/%c/g, '').trim());
            }));
            await this.tab.setViewportSize({ width, height });
            await this.tab.evaluate(([k, u, w, h, r]) => window.quilloPlay(k, u, w, h, r),
                [key, `/movie/${key}.swf`, width, height, request.renderer ?? 'canvas']);
            const started = performance.now();
            let loadedAt = 0;
            const click = async () => {
                clicking = true;
                try {
                    // A few frames to settle before the first click, and between the steps.
                    const pause = () => new Promise((resolve) => setTimeout(resolve, 150));
                    await pause();
                    for (const [x, y] of request.clicks) {
                        await this.tab.mouse.move(x, y, { steps: 2 });
                        await pause();
                        await this.tab.mouse.down();
                        await pause();
                        await this.tab.mouse.up();
                        await pause();
                    }
                } catch (e) {
                    answer.error = `clicking: ${e?.message ?? e}`;
                    finish();
                } finally {
                    clicking = false;
                    last = performance.now();
                }
            };
            const timer = setInterval(() => {
                const now = performance.now();
                if (loaded && !loadedAt) loadedAt = now;
                if (loaded && !clicked) {
                    clicked = true;
                    click();
                }
                if (!loaded && now - started > loadTimeoutMs) {
                    answer.error = 'the movie did not load';
                    finish();
                } else if (loaded && now - loadedAt > timeoutMs) {
                    answer.error = 'timed out';
                    finish();
                } else if (loaded && !clicking && clicked && request.until === undefined &&
                           now - last >= quietMs)
                    finish();
            }, 20);
            await finished;
            clearInterval(timer);
            this.listener = null;
            await chain;
            if (request.screenshot) await this.tab.screenshot({ path: request.screenshot });
            answer.ok = answer.error === undefined;
        } catch (e) {
            this.listener = null;
            answer.error = String(e?.message ?? e);
        } finally {
            movies.delete(key);
        }
        return answer;
    }
}

async function serve() {
    const lines = readline.createInterface({ input: process.stdin });
    let running = 0;
    const queue = [];
    let closed = false;
    let done;
    const allDone = new Promise((resolve) => (done = resolve));
    const idle = [];
    const workers = [];
    const pump = () => {
        while (running < concurrency && queue.length) {
            const request = queue.shift();
            ++running;
            const worker = idle.pop() ?? (workers[workers.length] = new Worker().open());
            worker.then((w) => w.play(request)).then((answer) => {
                process.stdout.write(JSON.stringify(answer) + '\n');
                idle.push(worker);
                --running;
                pump();
            });
        }
        if (closed && running === 0 && queue.length === 0) done();
    };
    lines.on('line', (line) => {
        if (!line.trim()) return;
        try {
            queue.push(JSON.parse(line));
        } catch (e) {
            process.stdout.write(JSON.stringify({ ok: false, error: `bad request: ${e}` }) + '\n');
        }
        pump();
    });
    lines.on('close', () => {
        closed = true;
        pump();
    });
    process.stdout.write(JSON.stringify({ ready: true }) + '\n');
    await allDone;
}

async function main() {
    const args = process.argv.slice(2);
    await start();
    try {
        if (args[0] === '--serve') return await serve();
        const request = { id: 1 };
        for (let i = 0; i < args.length; ++i) {
            if (args[i] === '--shot') request.screenshot = path.resolve(args[++i]);
            else if (args[i] === '--until') request.until = args[++i];
            else if (args[i] === '--renderer') request.renderer = args[++i];
            else request.movie = path.resolve(args[i]);
        }
        const answer = await (await new Worker().open()).play(request);
        for (const t of answer.traces) console.log(t);
        for (const e of answer.errors) console.error(e);
        if (!answer.ok) {
            console.error(answer.error);
            process.exitCode = 1;
        }
    } finally {
        await browser.close();
        server.close();
    }
}

await main();
