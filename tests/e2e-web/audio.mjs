// The page's sound in Chromium under a phone's autoplay rule (no sound before a gesture): no
// audio context runs before the first tap; the first tap starts one, and what it plays is
// not silence (the place's music, started at the tap); hidden, the context is suspended and
// asks for no samples (nothing is mixed); shown again it runs and sounds; muted on the
// settings screen it is suspended again. Every context the page makes and every block of
// samples it hands the browser are watched from a script that runs before the page's own.
//   node audio.mjs BUILD_DIR
import {fail, Game, launch, phonePage, serveBuild, TestFailure} from './lib.mjs';

const dir = process.argv[2];
const {server, url} = await serveBuild(dir);
const browser = await launch(['--autoplay-policy=user-gesture-required']);
let ok = false;
try {
    const {page, errors} = await phonePage(browser);
    await page.addInitScript(() => {
        const watch = window.xiyouAudioWatch = {contexts: [], blocks: 0, loud: 0};
        const Real = window.AudioContext;
        window.AudioContext = window.webkitAudioContext = class extends Real {
            constructor(...args) {
                super(...args);
                watch.contexts.push(this);
            }
        };
        // The samples of each block the game hands over: counted, and loud ones apart.
        const slot = Object.getOwnPropertyDescriptor(ScriptProcessorNode.prototype, 'onaudioprocess');
        Object.defineProperty(ScriptProcessorNode.prototype, 'onaudioprocess', {
            configurable: true,
            get() { return slot.get.call(this); },
            set(fn) {
                slot.set.call(this, fn && function(e) {
                    fn.call(this, e);
                    ++watch.blocks;
                    const data = e.outputBuffer.getChannelData(0);
                    let peak = 0;
                    for (let i = 0; i < data.length; ++i) peak = Math.max(peak, Math.abs(data[i]));
                    if (peak > 0.005) ++watch.loud;
                });
            }
        });
    });
    const game = new Game(page, errors);
    const states = () => page.evaluate(() => window.xiyouAudioWatch.contexts.map((c) => c.state));
    const watched = () => page.evaluate(() => ({...window.xiyouAudioWatch, contexts: undefined}));
    const waitStates = async (what, test, seconds = 5) => {
        const until = Date.now() + seconds * 1000;
        for (;;) {
            const s = await states();
            if (test(s)) return s;
            if (Date.now() > until) fail(`${what}: the audio contexts are ${JSON.stringify(s)}`);
            await page.waitForTimeout(100);
        }
    };
    const running = (s) => s.filter((x) => x === 'running').length;
    // Some blocks of samples in `seconds`, and loud ones among them.
    const sounds = async (what, seconds = 5) => {
        const before = await watched();
        const until = Date.now() + seconds * 1000;
        for (;;) {
            const now = await watched();
            if (now.loud - before.loud >= 3) return;
            if (Date.now() > until)
                fail(`${what}: ${now.blocks - before.blocks} blocks of samples, ${
                    now.loud - before.loud} of them loud`);
            await page.waitForTimeout(100);
        }
    };
    // No block asked for in a second: nothing is mixed.
    const stillness = async (what) => {
        await page.waitForTimeout(300);  // a block under way ends
        const before = await watched();
        await page.waitForTimeout(1000);
        const after = await watched();
        if (after.blocks !== before.blocks)
            fail(`${what}: ${after.blocks - before.blocks} blocks of samples were mixed`);
    };

    await game.open(url);
    await game.waitFor('the start screen', (s) => s.screen === 'StartScreen', 20);
    await page.waitForTimeout(2000);  // the sounds come meanwhile
    const untapped = await states();
    if (running(untapped) !== 0)
        fail(`an audio context runs before any tap: ${JSON.stringify(untapped)}`);

    // The first tap picks the zone: the city's music plays.
    await game.enterCity();
    await waitStates('after the first tap', (s) => running(s) === 1);
    await sounds('the city after the first tap');

    await game.setHidden(true);
    await waitStates('hidden', (s) => running(s) === 0 && s.includes('suspended'));
    await stillness('hidden');
    await game.setHidden(false);
    await waitStates('shown again', (s) => running(s) === 1);
    await sounds('the city shown again');

    // Muted on the settings screen: silent, nothing mixed.
    await game.tap('TextureButton');
    await game.tap('btnSheZhi');
    await game.tap('cbJingYin');
    await waitStates('muted', (s) => running(s) === 0);
    await stillness('muted');
    await game.tap('cbJingYin');
    await waitStates('unmuted', (s) => running(s) === 1);
    await sounds('unmuted');
    if ((await states()).length !== 1) fail(`the page made ${(await states()).length} audio contexts`);
    if (errors.length) fail(`the page reported errors: ${errors.join(' | ')}`);
    const w = await watched();
    console.log(`e2e-web: audio: one context, started by the first tap, suspended while hidden ` +
                `or muted; ${w.blocks} blocks of samples, ${w.loud} loud`);
    ok = true;
} catch (e) {
    console.error(`e2e-web: FAIL: ${e instanceof TestFailure ? e.message : e.stack}`);
} finally {
    await browser.close();
    server.close();
}
process.exit(ok ? 0 : 1);
