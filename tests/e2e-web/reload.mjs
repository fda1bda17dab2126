// The browser build in a phone viewport: zone picked by touch, the city, the idle map,
// a reload that finds the same hero. Prints what it measured (first frame, download size).
//   node reload.mjs BUILD_DIR
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize } from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';

const dir = process.argv[2];
const TYPES = { '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.wasm': 'application/wasm',
                '.data': 'application/octet-stream' };

function fail(message) {
  console.error(`e2e-web: FAIL: ${message}`);
  process.exit(1);
}

// A static server of the build directory on a loopback port of its own.
const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^\/+/, '');
  const file = join(dir, path === '' ? 'index.html' : path);
  if (!file.startsWith(dir)) { res.writeHead(403).end(); return; }
  try {
    const body = await readFile(file);
    res.writeHead(200, { 'Content-Type': TYPES[extname(file)] || 'application/octet-stream' });
    res.end(body);
  } catch {
    res.writeHead(404).end();
  }
});
await new Promise((ok) => server.listen(0, '127.0.0.1', ok));
const url = `http://127.0.0.1:${server.address().port}/`;

const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');  // root only
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', headless: true, args });
let ok = false;
try {
  const context = await browser.newContext({
    viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  const page = await context.newPage();
  const errors = [];
  page.on('pageerror', (e) => errors.push(String(e)));
  page.on('console', (m) => { if (m.type() === 'error') errors.push(m.text()); });

  const status = () => page.evaluate(() => window.xiyouStatus());
  async function waitFor(what, test, seconds) {
    const until = Date.now() + seconds * 1000;
    for (;;) {
      const s = await status().catch(() => ({}));
      if (test(s)) return s;
      if (Date.now() > until) fail(`${what} did not happen within ${seconds} s (status ${JSON.stringify(s)}; ` +
                                   `errors: ${errors.join(' | ')})`);
      await page.waitForTimeout(100);
    }
  }
  // Every commit flushed to IndexedDB: no flush under way, and none since the last status.
  async function flushed() {
    await page.waitForFunction(() => !Module.xiyouFlushing && !Module.xiyouFlushAgain, null, { timeout: 10000 });
  }
  async function open() {
    await page.goto(url);
    await page.waitForFunction(() => window.xiyouFirstFrameMs !== undefined, null, { timeout: 60000 });
    return page.evaluate(() => window.xiyouFirstFrameMs);
  }
  async function enterCity() {
    await waitFor('the start screen', (s) => s.screen === 'StartScreen', 20);
    await page.waitForTimeout(800);  // the start screen's buttons come in
    await page.touchscreen.tap(180, 387);  // 一区
    return waitFor('the city', (s) => s.screen === 'MapZhuCheng', 30);
  }

  const firstFrame = await open();
  const canvas = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight };
  });
  if (canvas.cssW !== 360 || canvas.cssH !== 640) fail(`the canvas is ${canvas.cssW}x${canvas.cssH} CSS pixels`);
  if (canvas.w !== 720 || canvas.h !== 1280) fail(`the canvas is not drawn at the device's pixel ratio: ${canvas.w}x${canvas.h}`);
  await page.screenshot({ path: join(dir, 'shot-start.png') });
  await enterCity();
  await page.waitForTimeout(1500);
  await page.screenshot({ path: join(dir, 'shot-city.png') });
  await page.touchscreen.tap(91, 606);  // 挂机
  await page.waitForTimeout(1500);
  await page.screenshot({ path: join(dir, 'shot-idle.png') });
  await waitFor('a battle', (s) => s.battle === true, 90);
  await page.waitForTimeout(1000);
  await page.screenshot({ path: join(dir, 'shot-battle.png') });
  // The battle won: its experience is in the record (a new hero has 1000 unspent).
  await waitFor('the end of the battle', (s) => s.battle === false && s.exp !== 1000, 120);
  await flushed();
  const before = await status();
  if (!(before.commits >= 1)) fail(`nothing was saved (status ${JSON.stringify(before)})`);

  await page.reload();
  await page.waitForFunction(() => window.xiyouFirstFrameMs !== undefined, null, { timeout: 60000 });
  const files = await page.evaluate(() => FS.readdir('/saves'));
  for (const f of ['save-info.json', 'save-djl.json', 'save-rw.json']) {
    if (!files.includes(f)) fail(`${f} did not come back from IndexedDB (found ${files.join(' ')})`);
  }
  const after = await enterCity();
  // Experience only grows from here (a battle may already be paying out again).
  if (after.level !== before.level || after.stage !== before.stage || after.exp < before.exp) {
    fail(`after the reload the hero is level ${after.level} at ${after.stage} with ${after.exp} ` +
         `experience, was level ${before.level} at ${before.stage} with ${before.exp}`);
  }
  if (errors.length) fail(`the page reported errors: ${errors.join(' | ')}`);

  let total = 0;
  let compressed = 0;
  for (const f of ['index.html', 'xiyou.js', 'xiyou.wasm', 'xiyou.data']) {
    const bytes = await readFile(join(dir, f));
    total += (await stat(join(dir, f))).size;
    compressed += gzipSync(bytes, { level: 9 }).length;
  }
  console.log(`e2e-web: first frame ${Math.round(firstFrame)} ms after navigation; ` +
              `download ${(total / 1048576).toFixed(2)} MB, ${(compressed / 1048576).toFixed(2)} MB gzipped; ` +
              `hero level ${after.level} at ${after.stage} ` +
              `with ${before.exp} experience before the reload, ${after.exp} after`);
  console.log('e2e-web: 1 passed, 0 failed');
  ok = true;
} finally {
  await browser.close();
  server.close();
}
process.exit(ok ? 0 : 1);
