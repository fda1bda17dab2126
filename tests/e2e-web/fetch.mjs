// The browser's HTTP transport (FetchHttpClient) in Chromium, against this script's own
// server: the check program prints one line a case (tests/web/FetchHttpClientCheck.cpp).
//   node fetch.mjs BUILD_DIR
import {fail, launch, phonePage, serveBuild, TestFailure} from './lib.mjs';

const dir = process.argv[2];
const PAGE = '<!doctype html><meta charset="utf-8"><script>var lines = [];' +
    'var Module = {print: function (t) { lines.push(t); }, printErr: function (t) { lines.push(t); }};' +
    '</script><script src="xiyou_web_checks.js"></script>';

async function answer(req, res) {
    const path = new URL(req.url, 'http://x').pathname;
    if (path === '/checks.html') {
        res.writeHead(200, {'Content-Type': 'text/html; charset=utf-8'}).end(PAGE);
        return true;
    }
    if (!path.startsWith('/check/')) return false;
    const chunks = [];
    for await (const c of req) chunks.push(c);
    const body = Buffer.concat(chunks).toString('utf8');
    if (path === '/check/echo') {
        res.writeHead(200, {'Content-Type': 'text/plain; charset=utf-8'})
            .end(`${req.method} ${body}`);
    } else if (path === '/check/big') {
        res.writeHead(200, {'Content-Type': 'text/plain'}).end('x'.repeat(100));
    } else if (path === '/check/slow') {
        setTimeout(() => res.writeHead(200, {'Content-Type': 'text/plain'}).end('late'), 3000);
    } else {
        res.writeHead(404, {'Content-Type': 'text/plain'}).end('gone');
    }
    return true;
}

const {server, url} = await serveBuild(dir, answer);
const browser = await launch();
let ok = false;
try {
    const {page} = await phonePage(browser);
    await page.goto(`${url}checks.html`);
    await page
        .waitForFunction(
            () => lines.some((l) => l.startsWith('checks done')), null, {timeout: 60000})
        .catch(() => {});
    const lines = await page.evaluate(() => lines);
    for (const l of lines) console.log(`e2e-web: fetch: ${l}`);
    const done = lines.find((l) => l.startsWith('checks done'));
    if (!done) fail('the fetch checks did not finish');
    if (done !== 'checks done, 0 failed') fail(`the fetch checks: ${done}`);
    ok = true;
} catch (e) {
    console.error(`e2e-web: FAIL: ${e instanceof TestFailure ? e.message : e.stack}`);
} finally {
    await browser.close();
    server.close();
}
process.exit(ok ? 0 : 1);
