// What a phone player does with the page's characters and saves, by touch: every art glyph
// and every text shown draws with the bundled fonts; the ninety head portraits; a Chinese
// name typed on the phone's keyboard (唐僧张三, characters of the font fetched after the first
// frame) is taken and shown, a name with an emoji the fonts lack is refused with the tip; the
// name shown again before that font arrives is drawn with marks and drawn again, whole, once
// it came; the save exported from the pause menu lands on the
// system clipboard and as a download named xiyou-export-<zone>-<date>-<time>.txt; a bad
// paste is refused and changes nothing; the pasted export is confirmed and imported; a
// picked file reaches the same confirmation; turned to landscape and back, the canvas follows
// the window without stretching the picture. Leaves its pictures in the build directory.
//   node transfer.mjs BUILD_DIR
import {readFile} from 'node:fs/promises';
import {join} from 'node:path';

import {fail, Game, launch, phonePage, serveBuild, TestFailure} from './lib.mjs';

const dir = process.argv[2];
const {server, url} = await serveBuild(dir);
const browser = await launch();
let ok = false;

async function noGaps(page, where) {
    const gaps = await page.evaluate(() => window.xiyouGlyphGaps());
    if (!Array.isArray(gaps)) fail(`the page cannot list what its fonts lack (${where})`);
    if (gaps.length) fail(`${where}: the bundled fonts lack ${gaps.join(', ')}`);
}

try {
    const {page, errors} = await phonePage(browser, {clipboard: true, workers: false});
    const game = new Game(page, errors);
    await game.open(url);
    await game.enterCity();
    await noGaps(page, 'the city');

    // The ninety portraits, each drawn from the fonts.
    await game.tap('tBtnHead');
    await game.tap('btnTouXiang2');
    await noGaps(page, 'the portrait popup');
    await page.screenshot({path: join(dir, 'shot-heads.png')});
    await game.tap('btnTouXiangQueDing');
    await page.waitForTimeout(400);

    // A name typed on the phone's keyboard.
    async function rename(name) {
        if (!((await game.node('txtName')).w > 0)) await game.tap('tBtnName');
        await game.tap('txtName');
        await game.focusedOn('txtName');
        await page.keyboard.press('Control+A');
        await page.keyboard.press('Backspace');
        await page.keyboard.insertText(name);
        const typed = (await game.node('txtName')).text;
        if (typed !== name) fail(`typed ${name}, the field holds ${JSON.stringify(typed)}`);
        await game.tap('btnNameQueDing');
    }
    await rename('悟空\u{1F600}');
    await page.waitForTimeout(300);
    await page.screenshot({path: join(dir, 'shot-name-refused.png')});
    if (!((await game.node('txtName')).w > 0)) fail('a name with an emoji the fonts lack was taken');
    await page.waitForTimeout(1500);  // the tip fades
    await game.moreFont();
    await rename('唐僧张三');
    await page.waitForTimeout(600);
    const shownName = (await game.node('lblName')).text;
    if (shownName !== '唐僧张三') fail(`the head panel shows the name ${JSON.stringify(shownName)}`);
    await noGaps(page, 'the renamed city');
    await page.screenshot({path: join(dir, 'shot-name.png')});

    // Opened again with the rarer characters' font held back: the name's marks first, then
    // the name itself once the font came.
    await game.flushed();
    let release = null;
    const held = new Promise((ok) => (release = ok));
    await page.route('**/fonts/text-more.otf', async (route) => {
        await held;
        await route.continue();
    });
    await game.open();
    await game.enterCity();
    await page.waitForTimeout(600);
    const gapsEarly = await page.evaluate(() => window.xiyouGlyphGaps());
    if (!gapsEarly.some((g) => g.endsWith('lblName')))
        fail(`before the rarer characters came, the name had no gaps (${gapsEarly.join(', ')})`);
    const nameBox = await game.node('lblName');
    const nameClip = {x: nameBox.x, y: nameBox.y, width: nameBox.w, height: nameBox.h};
    const nameEarly = await page.screenshot({clip: nameClip});
    release();
    await game.moreFont();
    await page.waitForTimeout(600);
    await noGaps(page, 'the city once the rarer characters came');
    if (nameEarly.equals(await page.screenshot({clip: nameClip})))
        fail('the name was not drawn again when the rarer characters came');
    await page.unrouteAll();

    // Export: the clipboard and a download, in the tap.
    await game.tap('TextureButton');
    const download = page.waitForEvent('download', {timeout: 10000});
    await game.tap('btnDaoChu');
    const file = await download;
    const name = file.suggestedFilename();
    if (!/^xiyou-export-1-\d{8}-\d{6}\.txt$/.test(name)) fail(`the export is named ${name}`);
    const saved = await readFile(await file.path(), 'utf8');
    const clip = await page.evaluate(() => navigator.clipboard.readText());
    if (!saved || clip !== saved)
        fail(`the clipboard (${clip.length} chars) does not hold the downloaded export (${
            saved.length} chars)`);
    const said = (await game.node('lblPauseMsg')).text;
    if (said !== `存档已复制到剪贴板，并下载为 ${name}`) fail(`the export says ${JSON.stringify(said)}`);

    // Import: a bad paste is refused, nothing changes.
    const before = await game.status();
    await game.tap('btnDaoRu');
    await page.waitForSelector('#importText', {state: 'visible', timeout: 5000});
    await page.tap('#importText');
    await page.keyboard.insertText('这不是存档');
    await page.tap('#importGo');
    await page.waitForTimeout(300);
    const badSaid = (await game.node('lblPauseMsg')).text;
    if (!badSaid || (await game.node('popDaoRu')).w > 0)
        fail(`a bad paste was not refused plainly (${JSON.stringify(badSaid)})`);

    // The pasted export: the confirmation, then the import.
    await game.tap('btnDaoRu');
    await page.waitForSelector('#importText', {state: 'visible', timeout: 5000});
    await page.tap('#importText');
    await page.keyboard.insertText(clip);
    await page.tap('#importGo');
    await game.tap('btnDaoRuOK');
    const after = await game.waitFor('the city after the import', (s) => s.screen === 'MapZhuCheng' &&
                                      !s.battle, 30);
    if (after.level !== before.level || after.stage !== before.stage)
        fail(`the import gave level ${after.level} at ${after.stage}, the export had ${
            before.level} at ${before.stage}`);

    // A picked file reaches the same confirmation; cancelled, nothing changes. (The pause
    // menu stays over the city the import brought back.)
    if (!((await game.node('btnDaoRu')).w > 0)) await game.tap('TextureButton');
    await game.tap('btnDaoRu');
    await page.waitForSelector('#importText', {state: 'visible', timeout: 5000});
    await page.setInputFiles('#importFile', await file.path());
    await game.tap('btnDaoRuCancel');
    if ((await game.node('popDaoRu')).w > 0) fail('the import confirmation did not close');

    // Turned to landscape and back: the canvas follows the window, its pixels keep the
    // window's shape (the frame is fitted inside, never stretched), and play goes on.
    const canvasShape = () => page.evaluate(() => {
        const c = document.getElementById('canvas');
        return {w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight};
    });
    for (const [w, h] of [[640, 360], [360, 640]]) {
        await page.setViewportSize({width: w, height: h});
        await page.waitForTimeout(800);
        const c = await canvasShape();
        if (c.cssW !== w || c.cssH !== h || c.w !== 2 * w || c.h !== 2 * h)
            fail(`in a ${w}x${h} window the canvas is ${c.cssW}x${c.cssH} CSS pixels, ${c.w}x${
                c.h} drawn`);
        if (w > h) await page.screenshot({path: join(dir, 'shot-landscape.png')});
    }
    if (!((await game.node('btnResume')).w > 0)) await game.tap('TextureButton');
    await game.tap('btnResume');

    if (errors.length) fail(`the page reported errors: ${errors.join(' | ')}`);
    console.log(`e2e-web: transfer: name 唐僧张三 shown, export ${name} (${
        saved.length} chars) on the clipboard and downloaded, pasted and picked back`);
    ok = true;
} catch (e) {
    console.error(`e2e-web: FAIL: ${e instanceof TestFailure ? e.message : e.stack}`);
} finally {
    await browser.close();
    server.close();
}
process.exit(ok ? 0 : 1);
