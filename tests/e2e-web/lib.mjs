// What the browser tests share: a static server of the build, Debian's Chromium in a phone
// viewport with touch, and the page's test hooks (window.xiyouStatus, window.xiyouNode).
import {readFile} from 'node:fs/promises';
import {createServer} from 'node:http';
import {extname, join, normalize} from 'node:path';
import {chromium} from 'playwright-core';

const TYPES = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript',
    '.wasm': 'application/wasm',
    '.data': 'application/octet-stream',
    '.webmanifest': 'application/manifest+json',
    '.png': 'image/png',
    '.otf': 'font/otf',
    '.ttf': 'font/ttf'
};

// Ends the test: thrown, so that the scripts' `finally` stops the browser and the servers.
export class TestFailure extends Error {}
export function fail(message) {
    throw new TestFailure(message);
}

// Serves `dir` on a loopback port of its own (`extra` may answer a request first);
// resolves to the server and its address. `plain`: the files as they are, as a plain static
// server sends them (no compressed copies).
export async function serveBuild(dir, extra = null, {plain = false} = {}) {
    const server = createServer(async (req, res) => {
        if (extra && await extra(req, res)) return;
        const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname))
                         .replace(/^\/+/, '');
        const file = join(dir, path === '' ? 'index.html' : path);
        if (!file.startsWith(dir)) {
            res.writeHead(403).end();
            return;
        }
        try {
            // The brotli or gzip copy beside the file when the browser takes it, as
            // scripts/serve-web.py sends it.
            const accepted = String(req.headers['accept-encoding'] || '');
            let body = null;
            const headers = {
                'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
                'Vary': 'Accept-Encoding'
            };
            for (const [enc, suffix] of [['br', '.br'], ['gzip', '.gz']]) {
                if (plain || !accepted.includes(enc)) continue;
                body = await readFile(file + suffix).catch(() => null);
                if (body) {
                    headers['Content-Encoding'] = enc;
                    break;
                }
            }
            if (!body) body = await readFile(file);
            res.writeHead(200, headers);
            res.end(body);
        } catch {
            res.writeHead(404).end();
        }
    });
    await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
    return {server, url: `http://127.0.0.1:${server.address().port}/`};
}

export async function launch(extraArgs = []) {
    const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', ...extraArgs];
    if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root only
    return chromium.launch({executablePath: '/usr/bin/chromium', headless: true, args});
}

// A phone: 360x640 CSS pixels at twice the density (`scale`), touch.
// With `clipboard`, the page may write and read the system clipboard, and downloads are kept.
// `workers: false`: no service worker (every request reaches the network, where a test may
// hold it back).
export async function phonePage(browser, {clipboard = false, workers = true, scale = 2} = {}) {
    const context = await browser.newContext({
        serviceWorkers: workers ? 'allow' : 'block',
        viewport: {width: 360, height: 640},
        deviceScaleFactor: scale,
        hasTouch: true,
        isMobile: true,
        acceptDownloads: clipboard,
    });
    if (clipboard) await context.grantPermissions(['clipboard-read', 'clipboard-write']);
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (e) => errors.push(String(e)));
    page.on('console', (m) => {
        if (m.type() === 'error') errors.push(m.text());
    });
    return {page, errors};
}

export class Game {
    constructor(page, errors) {
        this.page = page;
        this.errors = errors;
    }
    status() {
        return this.page.evaluate(() => window.xiyouStatus());
    }
    async waitFor(what, test, seconds) {
        const until = Date.now() + seconds * 1000;
        for (;;) {
            const s = await this.status().catch(() => ({}));
            if (test(s)) return s;
            if (Date.now() > until) {
                fail(
                    `${what} did not happen within ${seconds} s (status ${JSON.stringify(s)}; ` +
                    `errors: ${this.errors.join(' | ')})`);
            }
            await this.page.waitForTimeout(100);
        }
    }
    // Opens the page (or reloads it); resolves to the first frame's time after navigation (ms).
    async open(url) {
        if (url)
            await this.page.goto(url);
        else
            await this.page.reload();
        await this.page.waitForFunction(
            () => window.xiyouFirstFrameMs !== undefined, null, {timeout: 60000});
        return this.page.evaluate(() => window.xiyouFirstFrameMs);
    }
    // The font of the rarer characters (fetched after the first frame) taken by the game.
    async moreFont(seconds = 30) {
        await this.page
            .waitForFunction(() => window.xiyouMoreFont === 'ready', null, {timeout: seconds * 1000})
            .catch(async () => fail(`the rarer characters' font was not taken within ${seconds} s (${
                await this.page.evaluate(() => window.xiyouMoreFont)})`));
    }
    // Every commit flushed to IndexedDB: no flush under way or waiting.
    async flushed() {
        await this.page.waitForFunction(
            () => !Module.xiyouFlushing && !Module.xiyouFlushAgain, null, {timeout: 10000});
    }
    // The centre of the named control on the screen once it is shown (CSS pixels of the
    // window; the frame is scaled to fit the window and centred). Fails unless a tap there
    // reaches that control and nothing else.
    async centre(name, seconds = 10) {
        const until = Date.now() + seconds * 1000;
        for (;;) {
            const r = await this.node(name);
            if (r.w > 0) {
                await this.page.waitForTimeout(400);  // a popup's opening move settles
                const s = (await this.node(name)).screen;
                const p = {x: s.x + s.w / 2, y: s.y + s.h / 2};
                const hit = await this.hit(p);
                if (hit !== name) fail(`a tap on ${name} would reach ${JSON.stringify(hit)}`);
                return p;
            }
            if (Date.now() > until) fail(`no control ${name} was shown within ${seconds} s`);
            await this.page.waitForTimeout(100);
        }
    }
    // Taps the named control once it is shown.
    async tap(name, seconds = 10) {
        const p = await this.centre(name, seconds);
        await this.page.touchscreen.tap(p.x, p.y);
    }
    // The name of the control a tap at the window's point p would reach ('' for none).
    hit(p) {
        return this.page.evaluate(([x, y]) => window.xiyouHit(x, y), [p.x, p.y]);
    }
    node(name) {
        return this.page.evaluate((n) => window.xiyouNode(n), name);
    }
    // The page hidden or shown as when the player switches to another app and back: the
    // page's visibility as the browser reports it, and its change event.
    async setHidden(hidden) {
        await this.page.evaluate((h) => {
            Object.defineProperty(document, 'hidden', {configurable: true, get: () => h});
            Object.defineProperty(
                document, 'visibilityState',
                {configurable: true, get: () => (h ? 'hidden' : 'visible')});
            document.dispatchEvent(new Event('visibilitychange'));
        }, hidden);
    }
    // The device's clock moved on by `seconds` (the game reads the time from Date.now).
    async moveClock(seconds) {
        await this.page.evaluate((ms) => {
            const real = Date.now.bind(Date);
            Date.now = () => real() + ms;
        }, seconds * 1000);
    }
    // Waits until the named text field has the focus.
    async focusedOn(name, seconds = 5) {
        await this.page
            .waitForFunction(
                (n) => window.xiyouNode(n).focused === true, name, {timeout: seconds * 1000})
            .catch(() => fail(`the text field ${name} did not take the focus within ${seconds} s`));
    }
    // Whether the page's keyboard input has the focus (the phone's keyboard is up).
    keyboardUp() {
        return this.page.evaluate(
            () => document.activeElement === document.getElementById('keyboard'));
    }
    async enterCity() {
        await this.waitFor('the start screen', (s) => s.screen === 'StartScreen', 20);
        await this.tap('btnQu1');  // 一区
        return this.waitFor('the city', (s) => s.screen === 'MapZhuCheng', 30);
    }
}
