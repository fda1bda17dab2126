// The browser build in a phone viewport: zone picked by touch, the city, the idle map and a
// battle, then a reload that finds the same hero, then half an hour with the page hidden,
// paid as offline time when it is shown again. Prints what it measured (first frame,
// download size) and leaves screenshots in the build directory.
//   node reload.mjs BUILD_DIR
import {mkdir, readFile, rm, stat, writeFile} from 'node:fs/promises';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {fail, Game, launch, phonePage, serveBuild, TestFailure} from './lib.mjs';

const dir = process.argv[2];
const {server, url} = await serveBuild(dir);
const browser = await launch();
let ok = false;
try {
    const {page, errors} = await phonePage(browser);
    const game = new Game(page, errors);
    const firstFrame = await game.open(url);
    const canvas = await page.evaluate(() => {
        const c = document.getElementById('canvas');
        return {w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight};
    });
    if (canvas.cssW !== 360 || canvas.cssH !== 640)
        fail(`the canvas is ${canvas.cssW}x${canvas.cssH} CSS pixels`);
    if (canvas.w !== 720 || canvas.h !== 1280) {
        fail(`the canvas is not drawn at the device's pixel ratio: ${canvas.w}x${canvas.h}`);
    }
    await page.screenshot({path: join(dir, 'shot-start.png')});
    await game.enterCity();
    await page.waitForTimeout(1500);
    await page.screenshot({path: join(dir, 'shot-city.png')});
    await game.tap('btnGuaJi');  // 挂机
    await game.waitFor('a battle', (s) => s.battle === true, 90);
    await page.waitForTimeout(1000);
    await page.screenshot({path: join(dir, 'shot-battle.png')});
    // The battle won: its experience is in the record (a new hero has 1000 unspent).
    await game.waitFor('the end of the battle', (s) => s.battle === false && s.exp !== 1000, 120);
    await game.flushed();
    const before = await game.status();
    if (!(before.commits >= 1)) fail(`nothing was saved (status ${JSON.stringify(before)})`);

    await game.open();
    const files = await page.evaluate(() => FS.readdir('/saves'));
    for (const f of ['save-info.json', 'save-djl.json', 'save-rw.json']) {
        if (!files.includes(f))
            fail(`${f} did not come back from IndexedDB (found ${files.join(' ')})`);
    }
    const after = await game.enterCity();
    // Experience only grows from here (a battle may already be paying out again).
    if (after.level !== before.level || after.stage !== before.stage || after.exp < before.exp) {
        fail(
            `after the reload the hero is level ${after.level} at ${after.stage} with ${
                after.exp} ` +
            `experience, was level ${before.level} at ${before.stage} with ${before.exp}`);
    }
    // The saves as the page holds them, for the desktop's pictures of the same hero.
    await page.waitForTimeout(1500);
    await page.screenshot({path: join(dir, 'shot-city-after.png')});
    // Where the head portrait is, for the comparison with the desktop's picture.
    await writeFile(join(dir, 'shot-city-after.json'), JSON.stringify({head: await game.node('tBtnHead')}));
    const saves = await page.evaluate(
        () => FS.readdir('/saves')
                  .filter((f) => f.startsWith('save-') && f.endsWith('.json'))
                  .map((f) => [f, Array.from(FS.readFile('/saves/' + f))]));
    await rm(join(dir, 'saves-export'), {recursive: true, force: true});
    await mkdir(join(dir, 'saves-export'));
    for (const [name, bytes] of saves)
        await writeFile(join(dir, 'saves-export', name), Buffer.from(bytes));

    // The page hidden for half an hour: nothing is drawn and the game stands still; shown
    // again, the time away is paid as offline time and the reward shown.
    await game.setHidden(true);
    const left = await game.status();
    await page.waitForTimeout(800);
    const hidden = await game.status();
    if (hidden.frames !== left.frames || hidden.exp !== left.exp)
        fail(`the hidden page went on: ${JSON.stringify(left)} -> ${JSON.stringify(hidden)}`);
    if (!(hidden.lastLogin >= left.time - 1))
        fail(`the record does not say when the player left: ${JSON.stringify(hidden)}`);
    await game.moveClock(30 * 60);
    await game.setHidden(false);
    const back = await game.waitFor(
        'the offline reward on return', (s) => s.offlinePopup === true && s.frames > hidden.frames,
        10);
    const reward = await game.node('lblLXShuoMing');
    if (!/^本次离线共计 30 分钟/.test(reward.text || ''))
        fail(`the offline reward says ${JSON.stringify(reward.text)}`);
    if (!(back.exp > hidden.exp))
        fail(`the time away paid no experience: ${hidden.exp} before, ${back.exp} after`);
    await game.flushed();
    await page.screenshot({path: join(dir, 'shot-returned.png')});
    if (errors.length) fail(`the page reported errors: ${errors.join(' | ')}`);

    let total = 0;
    let compressed = 0;
    for (const f of ['index.html', 'xiyou.js', 'xiyou.wasm', 'xiyou.data']) {
        const bytes = await readFile(join(dir, f));
        total += (await stat(join(dir, f))).size;
        compressed += gzipSync(bytes, {level: 9}).length;
    }
    console.log(
        `e2e-web: reload: first frame ${Math.round(firstFrame)} ms after navigation; ` +
        `download ${(total / 1048576).toFixed(2)} MB, ${
            (compressed / 1048576).toFixed(2)} MB gzipped; ` +
        `hero level ${after.level} at ${after.stage} ` +
        `with ${before.exp} experience before the reload, ${after.exp} after; ` +
        `half an hour hidden paid ${back.exp - hidden.exp} experience`);
    ok = true;
} catch (e) {
    console.error(`e2e-web: FAIL: ${e instanceof TestFailure ? e.message : e.stack}`);
} finally {
    await browser.close();
    server.close();
}
process.exit(ok ? 0 : 1);
