// The page's stills: each staged by the page (index.html?still=NAME&seed=N) and held, the
// picture left in the build directory as still-NAME.png for run.sh to compare with
// xiyou-shot's picture of the same still. The still is staged on saves in memory: the
// page's own saves are not touched.
//   node stills.mjs BUILD_DIR NAME...
import {writeFile} from 'node:fs/promises';
import {join} from 'node:path';

import {fail, Game, launch, phonePage, serveBuild, TestFailure} from './lib.mjs';

const [dir, ...names] = process.argv.slice(2);
const {server, url} = await serveBuild(dir);
const browser = await launch();
let ok = false;
try {
    for (const name of names) {
        const {page, errors} = await phonePage(browser);
        const game = new Game(page, errors);
        await game.open(`${url}?still=${encodeURIComponent(name)}&seed=1`);
        // The rarer characters' font comes after the first frame and is drawn once.
        await game.moreFont();
        await page.waitForTimeout(300);
        const held = await game.status();
        await page.waitForTimeout(500);
        // Held: neither time nor drawing moves on.
        const later = await game.status();
        if (later.frames !== held.frames)
            fail(`the still ${name} was drawn again while nothing changed (${held.frames} -> ${
                later.frames} frames)`);
        await page.screenshot({path: join(dir, `still-${name}.png`)});
        // The head portrait's place when the still shows one (compare.py looks at it alone).
        const head = await game.node('tBtnHead');
        await writeFile(join(dir, `still-${name}.json`), JSON.stringify(head.w > 0 ? {head} : {}));
        const saves = await page.evaluate(() => FS.readdir('/saves'));
        if (saves.some((f) => f.startsWith('save-')))
            fail(`the still ${name} wrote the page's own saves: ${saves.join(' ')}`);
        if (errors.length) fail(`the still ${name} reported errors: ${errors.join(' | ')}`);
        await page.context().close();
    }
    console.log(`e2e-web: stills: ${names.join(', ')} staged and held`);
    ok = true;
} catch (e) {
    console.error(`e2e-web: FAIL: ${e instanceof TestFailure ? e.message : e.stack}`);
} finally {
    await browser.close();
    server.close();
}
process.exit(ok ? 0 : 1);
