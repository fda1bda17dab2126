// A new phone player's bag, by touch only: a gift code typed on the phone's keyboard brings
// ascension pills; in the bag a tapped piece is selected, worn, another locked, another
// discarded; a tapped pill is used after its question, which resets the level. Leaves
// shot-bag.png (the bag with a tapped item) in the build directory.
//   node bag.mjs BUILD_DIR
import {join} from 'node:path';

import {fail, Game, launch, phonePage, serveBuild, TestFailure} from './lib.mjs';

const dir = process.argv[2];
const {server, url} = await serveBuild(dir);
const browser = await launch();
let ok = false;

// The bag's count line "格子：N/200".
async function used(game) {
    const t = (await game.node('lblGeShu')).text || '';
    const m = /(\d+)\/\d+/.exec(t);
    if (!m) fail(`the bag tells no count (${JSON.stringify(t)})`);
    return Number(m[1]);
}

try {
    const {page, errors} = await phonePage(browser);
    const game = new Game(page, errors);
    await game.open(url);
    await game.enterCity();

    // Ten ascension pills from a gift code.
    await game.tap('btnLiPinMa');
    await game.tap('txtLiPinMa');
    await game.focusedOn('txtLiPinMa');
    await page.keyboard.insertText('jzxd10');
    await game.tap('btnLiPinMaQueDing');
    await page.waitForTimeout(300);
    await game.tap('btnLPMClose');

    await game.tap('btnItem');
    const before = await used(game);
    if (before < 4) fail(`a new player's bag holds ${before} things, not the set and the pills`);

    // A tap on a slot selects it: its detail shows.
    await game.tap('slot0');
    await page.waitForTimeout(300);
    const detail = (await game.node('lblXiangQing')).text || '';
    if (!detail.includes('级')) fail(`a tapped piece shows no detail (${JSON.stringify(detail)})`);
    await page.screenshot({path: join(dir, 'shot-bag.png')});

    // Worn: it leaves the bag.
    await game.tap('btnZhuangBei');
    await page.waitForTimeout(300);
    if (await used(game) !== before - 1) fail('the tapped piece was not worn');

    // Locked, then another discarded.
    await game.tap('slot1');
    await game.tap('btnJiaSuo');
    await page.waitForTimeout(200);
    await game.tap('slot2');
    await game.tap('btnDiuQi');
    await page.waitForTimeout(300);
    if (await used(game) !== before - 2) fail('the tapped piece was not discarded');

    // The pill: its question first, then the ascension.
    let pill = -1;
    for (let i = 0; i < 8 && pill < 0; ++i) {
        await game.tap(`slot${i}`);
        await page.waitForTimeout(200);
        if (((await game.node('lblXiangQing')).text || '').includes('仙丹')) pill = i;
    }
    if (pill < 0) fail('no tapped slot shows the ascension pill');
    await game.tap('btnZhuangBei');
    if (!((await game.node('btnFeiShengQueDing')).w > 0)) {
        await page.waitForTimeout(500);
        if (!((await game.node('btnFeiShengQueDing')).w > 0)) fail('the pill was used with no question');
    }
    await game.tap('btnFeiShengQueDing');
    await page.waitForTimeout(500);
    const s = await game.status();
    if (errors.length) fail(`the page reported errors: ${errors.join(' | ')}`);
    console.log(`bag: a tapped piece worn, one locked, one discarded, a pill used (${JSON.stringify(s)})`);
    ok = true;
} catch (e) {
    if (!(e instanceof TestFailure)) throw e;
    console.error(`bag: FAIL: ${e.message}`);
} finally {
    await browser.close();
    server.close();
}
process.exit(ok ? 0 : 1);
