// Opens a page as the desktop's browser would (Debian's chromium, headless) and reports every
// request the page and its player made, with the status each got, until a request's address
// contains a given text (and a little after, for what the page does meanwhile) or the time is up.
//
//   node browse.mjs PAGE UNTIL [TIMEOUT_MS [SHOT]]
//
// PAGE is a local file or a web address. One JSON line on stdout: {"ok": true when UNTIL was
// requested, "url": the page's address at the end, "requests": [{"url", "status" (0: none, the
// request failed or was refused by the browser)}], "popups": count of windows the page opened,
// "unmuteOverlay": whether a player's offer to unmute lay over its movie at the end,
// "console": [lines]}. With SHOT, a PNG picture of the page's first player element is written
// there at the end. Waits are timed on the monotonic clock.
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [page, until, timeoutText, shot] = process.argv.slice(2);
if (!page || !until) {
    console.error('usage: node browse.mjs PAGE UNTIL [TIMEOUT_MS [SHOT]]');
    process.exit(2);
}
const limit = Number(timeoutText || 60000);
const start = performance.now();
const address = /^[a-z]+:/.test(page) ? page : pathToFileURL(path.resolve(page)).href;

const browser = await chromium.launch({
    executablePath: '/usr/bin/chromium',
    args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking',
        '--disable-component-update', '--disable-sync'],
});
const answer = { ok: false, url: '', requests: [], popups: 0, console: [] };
try {
    const context = await browser.newContext({ viewport: { width: 800, height: 600 } });
    const requests = new Map();
    let seenAt = 0;
    context.on('request', (request) => {
        const entry = { url: request.url(), status: 0 };
        requests.set(request, entry);
        answer.requests.push(entry);
        if (!seenAt && entry.url.includes(until)) seenAt = performance.now();
    });
    context.on('response', (response) => {
        const entry = requests.get(response.request());
        if (entry) entry.status = response.status();
    });
    const tab = await context.newPage();
    context.on('page', () => ++answer.popups);
    tab.on('console', (msg) => answer.console.push(msg.text()));
    tab.on('pageerror', (e) => answer.console.push(`page error: ${e.message}`));
    await tab.goto(address).catch((e) => answer.console.push(`goto: ${e.message}`));
    // The page and its movie go on for two seconds after the awaited request.
    while (performance.now() - start < limit && (!seenAt || performance.now() - seenAt < 2000))
        await new Promise((resolve) => setTimeout(resolve, 100));
    answer.ok = seenAt > 0;
    answer.url = tab.url();
    // A player that may not start its sound lays an overlay over the movie until it is clicked.
    const overlay = tab.locator('#unmute-overlay').first();
    answer.unmuteOverlay = await overlay.isVisible().catch(() => false);
    if (shot) {
        // Clicked as its user does (the pointer would reach the player's own notes first).
        if (answer.unmuteOverlay) {
            await overlay.dispatchEvent('click')
                .catch((e) => answer.console.push(`unmute: ${e.message}`));
            await new Promise((resolve) => setTimeout(resolve, 500));
        }
        await tab.locator('ruffle-object, ruffle-embed, ruffle-player').first()
            .screenshot({ path: shot, timeout: 10000 })
            .catch((e) => answer.console.push(`shot: ${e.message}`));
    }
} finally {
    await browser.close();
}
console.log(JSON.stringify(answer));
