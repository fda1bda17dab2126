// The page as an app on a phone: its manifest is linked and valid (name, standalone, portrait,
// the icons at 192 and 512 and a maskable one, each a PNG of its size); its service worker
// is registered after the first frame and keeps the build; with the network off a reload
// reaches the start screen and plays a battle; a new build is fetched whole while the old
// one plays, taken on the next visit, and after that no file of the old build is served and
// its cache is gone; a build whose files do not match its listing is never taken. On a plain
// static server (no compressed copies, no ETag) the page plays and keeps itself too.
//   node app.mjs BUILD_DIR
import {execFileSync} from 'node:child_process';
import {cp, mkdtemp, readFile, rm, writeFile} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {dirname, join} from 'node:path';
import {fileURLToPath} from 'node:url';

import {fail, Game, launch, phonePage, serveBuild, TestFailure} from './lib.mjs';

const dir = process.argv[2];
const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
// A copy of the build this test may change into another build.
const site = await mkdtemp(join(tmpdir(), 'xiyou-app-'));
// The sounds too: the worker keeps them with the build's files.
for (const f of ['index.html', 'xiyou.js', 'xiyou.wasm', 'xiyou.data', 'sw.js', 'manifest.webmanifest', 'fonts',
                 'icons', 'audio']) {
    await cp(join(dir, f), join(site, f), {recursive: true});
}
// The build changed as a new one would be: its script and its page, then its worker.
async function newBuild(mark, tamper = false) {
    await writeFile(join(site, 'xiyou.js'),
                    (await readFile(join(dir, 'xiyou.js'), 'utf8')) + `\nwindow.xiyouBuildMark = 'build-mark-${mark}';\n`);
    await writeFile(join(site, 'index.html'),
                    (await readFile(join(dir, 'index.html'), 'utf8'))
                        .replace('<head>', `<head>\n<meta name="xiyou-build" content="build-mark-${mark}">`));
    for (const f of ['xiyou.js', 'index.html', 'sw.js'])
        for (const s of ['.br', '.gz']) await rm(join(site, f + s), {force: true});
    execFileSync('/usr/bin/python3', [join(root, 'scripts', 'web-app.py'), site, '--template', join(root, 'web', 'sw.js')]);
    // A server halfway through an update: the listing of one build, a file of another.
    if (tamper) await writeFile(join(site, 'xiyou.js'), (await readFile(join(site, 'xiyou.js'), 'utf8')) + '\n');
}
const buildOf = async (page) => page.evaluate(() => ({
    script: (window.xiyouBuildMark || 'build-mark-A').slice(11),
    page: (document.querySelector('meta[name=xiyou-build]')?.content || 'build-mark-A').slice(11),
}));
const cacheNames = (page) => page.evaluate(() => caches.keys());
// Waits until `fn` (run in the page, may be async) answers true.
async function until(page, fn, arg, seconds, what) {
    const end = Date.now() + seconds * 1000;
    while (!(await page.evaluate(fn, arg).catch(() => false))) {
        if (Date.now() > end) fail(`${what} within ${seconds} s`);
        await page.waitForTimeout(200);
    }
}
const workerBuild = async () => /const BUILD = "([0-9a-f]+)"/.exec(await readFile(join(site, 'sw.js'), 'utf8'))[1];

const {server, url} = await serveBuild(site);
const plain = await serveBuild(site, null, {plain: true});
const browser = await launch();
let ok = false;
try {
    const {page, errors} = await phonePage(browser);
    const game = new Game(page, errors);
    await game.open(url);

    // The manifest as Chromium reads it, and its icons.
    const cdp = await page.context().newCDPSession(page);
    const m = await cdp.send('Page.getAppManifest');
    if (!m.url.endsWith('/manifest.webmanifest')) fail(`the page links no manifest (${m.url})`);
    if (m.errors.length) fail(`the manifest has errors: ${JSON.stringify(m.errors)}`);
    const manifest = JSON.parse(m.data);
    for (const [k, v] of [['name', '西游挂机传'], ['display', 'standalone'], ['orientation', 'portrait']]) {
        if (manifest[k] !== v) fail(`the manifest's ${k} is ${JSON.stringify(manifest[k])}, not ${v}`);
    }
    if (!/^#[0-9a-f]{6}$/i.test(manifest.theme_color || '')) fail('the manifest has no theme colour');
    const wanted = [['192x192', 'any'], ['512x512', 'any'], ['512x512', 'maskable']];
    for (const [sizes, purpose] of wanted) {
        const icon = manifest.icons.find((i) => i.sizes === sizes && (i.purpose || 'any').split(' ').includes(purpose));
        if (!icon) fail(`the manifest has no ${purpose} icon of ${sizes}`);
        const png = await (await page.request.get(new URL(icon.src, m.url).href)).body();
        const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
        if (png.toString('latin1', 1, 4) !== 'PNG' || `${w}x${h}` !== sizes)
            fail(`the icon ${icon.src} is not a ${sizes} PNG (${w}x${h})`);
    }

    // Kept for offline play once the first frame and the rarer characters are in.
    await game.moreFont();
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, {timeout: 30000})
        .catch(() => fail('no service worker controls the page'));
    const first = await workerBuild();
    if (JSON.stringify(await cacheNames(page)) !== JSON.stringify([`xiyou-${first}`]))
        fail(`the caches are ${JSON.stringify(await cacheNames(page))}, not the build's ${first}`);

    // The network off: the page comes back from the worker and plays.
    await page.context().setOffline(true);
    await game.open();
    await game.enterCity();
    await game.tap('btnGuaJi');
    await game.waitFor('a battle with the network off', (s) => s.battle === true, 90);
    await game.moreFont();
    await page.context().setOffline(false);

    // A new build: fetched whole by the new worker while the old build plays on.
    await newBuild('B');
    const second = await workerBuild();
    await game.open();
    await until(page, async () => !!(await navigator.serviceWorker.getRegistration())?.waiting, null, 60,
                'the new build\'s worker was not installed and waiting');
    let b = await buildOf(page);
    if (b.script !== 'A' || b.page !== 'A') fail(`the visit that found the new build mixed builds: ${JSON.stringify(b)}`);
    // The next visit: the new worker takes over before the game starts, the page loads again.
    const served = [];
    page.on('response', async (r) => {
        const name = new URL(r.url()).pathname.split('/').pop();
        if (name === 'xiyou.js' || name === 'index.html' || name === '')
            served.push({name, body: await r.text().catch(() => '')});
    });
    await page.reload();
    await page.waitForFunction(() => window.xiyouFirstFrameMs !== undefined && window.xiyouBuildMark === 'build-mark-B',
                               null, {timeout: 60000})
        .catch(async () => fail(`the next visit did not start the new build (${JSON.stringify(await page.evaluate(async () => {
            const r = await navigator.serviceWorker.getRegistration();
            return {mark: window.xiyouBuildMark, frame: window.xiyouFirstFrameMs, status: document.getElementById('statusText').textContent,
                    waiting: !!r?.waiting, active: r?.active?.state, controller: !!navigator.serviceWorker.controller};
        }))}; ${served.map((s) => s.name + (s.body.includes('build-mark-B') ? '(new)' : '(old)')).join(', ')})`));
    b = await buildOf(page);
    if (b.script !== 'B' || b.page !== 'B') fail(`the new build runs with old files: ${JSON.stringify(b)}`);
    await page.waitForTimeout(1000);
    const isNew = (s) => s.body.includes('build-mark-B');
    const firstNew = served.findIndex(isNew);
    const lastOld = served.findLastIndex((s) => !isNew(s));
    if (firstNew < 0 || lastOld > firstNew)
        fail(`an old file was served after the new build came: ${
            served.map((s) => s.name + (isNew(s) ? '(new)' : '(old)')).join(', ')}`);
    await until(page, async (c) => JSON.stringify(await caches.keys()) === JSON.stringify([c]), `xiyou-${second}`, 10,
                'the old build\'s cache was not deleted');
    await game.enterCity();

    // A build whose file does not match its listing is never taken: build B plays on.
    await newBuild('C', true);
    await game.open();
    // The worker's check of the new build done (its install ended, one way or the other).
    await page.evaluate(async () => (await navigator.serviceWorker.getRegistration()).update().catch(() => {}));
    await until(page, async () => !(await navigator.serviceWorker.getRegistration()).installing, null, 60,
                'the check of the mismatched build did not end');
    if (await page.evaluate(async () => !!(await navigator.serviceWorker.getRegistration()).waiting))
        fail('a build whose file does not match its listing is waiting to take over');
    await game.open();
    b = await buildOf(page);
    if (b.script !== 'B' || b.page !== 'B') fail(`a build that did not match its listing was taken: ${JSON.stringify(b)}`);
    if (JSON.stringify(await cacheNames(page)) !== JSON.stringify([`xiyou-${second}`]))
        fail(`the caches after a refused build: ${JSON.stringify(await cacheNames(page))}`);
    if (errors.filter((e) => !/sw\.js|service ?worker|not the file of build/i.test(e)).length)
        fail(`the page reported errors: ${errors.join(' | ')}`);

    // A plain static server: plays, and keeps itself.
    const {page: p2, errors: e2} = await phonePage(browser);
    const g2 = new Game(p2, e2);
    await g2.open(plain.url);
    await g2.enterCity();
    await g2.moreFont();
    await p2.waitForFunction(() => window.xiyouWorker === 'registered', null, {timeout: 30000})
        .catch(async () => fail(`on a plain server the worker is ${await p2.evaluate(() => window.xiyouWorker)}`));
    if (e2.length) fail(`on a plain server the page reported errors: ${e2.join(' | ')}`);

    console.log(`e2e-web: app: manifest and icons valid, build ${first} played offline, replaced by ${second} ` +
                'on the next visit with no old file after, a mismatched build refused, a plain server works');
    ok = true;
} catch (e) {
    console.error(`e2e-web: FAIL: ${e instanceof TestFailure ? e.message : e.stack}`);
} finally {
    await browser.close();
    server.close();
    plain.server.close();
    await rm(site, {recursive: true, force: true});
}
process.exit(ok ? 0 : 1);
