// Opens a page in Debian's chromium, headless, and waits until the browser player on it has drawn
// the given colour over most of its box: the movie's first frame is on the screen. A local page
// that forwards to a served one is followed there.
//
//   node first-frame.mjs URL-OR-FILE R,G,B SHOT.png [TIMEOUT_MS]
//
// Exit status 0 when the frame was seen (the last screenshot is kept in SHOT.png either way).
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';
import { createRequire } from 'node:module';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
// The browser driver as the end-to-end tier installs it (scripts/install-deps).
const { chromium } = createRequire(path.resolve(here, '../e2e/package.json'))('playwright-core');

// The pixels of an 8-bit, non-interlaced RGB or RGBA PNG (what the browser's screenshots are).
function decodePng(bytes) {
    let width = 0, height = 0, channels = 0;
    const data = [];
    for (let at = 8; at < bytes.length;) {
        const length = bytes.readUInt32BE(at);
        const type = bytes.toString('latin1', at + 4, at + 8);
        const body = bytes.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            if (body[8] !== 8 || body[12] !== 0 || (body[9] !== 2 && body[9] !== 6))
                throw new Error('unexpected PNG format');
            channels = body[9] === 6 ? 4 : 3;
        } else if (type === 'IDAT') {
            data.push(body);
        }
        at += 12 + length;
    }
    const raw = zlib.inflateSync(Buffer.concat(data));
    const stride = width * channels;
    const pixels = Buffer.alloc(stride * height);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        for (let x = 0; x < stride; ++x) {
            const a = x >= channels ? pixels[y * stride + x - channels] : 0;
            const b = y > 0 ? pixels[(y - 1) * stride + x] : 0;
            const c = x >= channels && y > 0 ? pixels[(y - 1) * stride + x - channels] : 0;
            let v = line[x];
            if (filter === 1) v += a;
            else if (filter === 2) v += b;
            else if (filter === 3) v += (a + b) >> 1;
            else if (filter === 4) {
                const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            }
            pixels[y * stride + x] = v & 0xff;
        }
    }
    return { width, height, channels, pixels };
}

// The share of the box's pixels within 12 of the colour in every channel.
function share(png, box, colour) {
    let hits = 0, total = 0;
    for (let y = Math.ceil(box.y); y < Math.floor(box.y + box.height) && y < png.height; ++y)
        for (let x = Math.ceil(box.x); x < Math.floor(box.x + box.width) && x < png.width; ++x) {
            const at = (y * png.width + x) * png.channels;
            ++total;
            if (colour.every((c, i) => Math.abs(png.pixels[at + i] - c) <= 12)) ++hits;
        }
    return total ? hits / total : 0;
}

const [url, rgb, shot, timeoutText] = process.argv.slice(2);
if (!url || !rgb || !shot) {
    console.error('usage: node first-frame.mjs URL-OR-FILE R,G,B SHOT.png [TIMEOUT_MS]');
    process.exit(2);
}
const colour = rgb.split(',').map(Number);
const deadline = Date.now() + Number(timeoutText || 120000);

const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
});
let seen = false;
try {
    const tab = await browser.newPage({ viewport: { width: 800, height: 600 } });
    tab.on('console', (msg) => console.log(`console: ${msg.text()}`));
    tab.on('pageerror', (e) => console.log(`page error: ${e.message}`));
    const address = /^[a-z]+:/.test(url) ? url : pathToFileURL(path.resolve(url)).href;
    // The served page's answer, reached at once or through the local page.
    const served = tab.waitForResponse(
        (r) => r.request().isNavigationRequest() && /^https?:/.test(r.url()),
        { timeout: Math.max(1, deadline - Date.now()) });
    await tab.goto(address);
    const response = await served;
    if (response.status() !== 200)
        throw new Error(`the page answered ${response.status()}`);
    // The player replaces the page's movie element with its own.
    const player = tab.locator('ruffle-object, ruffle-embed').first();
    while (!seen && Date.now() < deadline) {
        const box = await player.boundingBox().catch(() => null);
        if (box && box.width > 0 && box.height > 0) {
            const bytes = await tab.screenshot();
            fs.writeFileSync(shot, bytes);
            const part = share(decodePng(bytes), box, colour);
            seen = part >= 0.5;
            if (seen) console.log(`first frame: ${Math.round(part * 100)}% of the player's box in ${rgb}`);
        }
        if (!seen) await new Promise((resolve) => setTimeout(resolve, 250));
    }
    if (!seen) console.error(`no frame in ${rgb} within the time; last screenshot: ${shot}`);
} finally {
    await browser.close();
}
process.exit(seen ? 0 : 1);
