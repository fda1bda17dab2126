// CPU of Debian's Chromium (all its processes) showing the game's idle map in battle,
// against the same browser showing an empty page that draws a canvas every animation
// frame; the first frame after the page opens, on the machine and over emulated phone
// networks (each against its target, as `figure NAME VALUE UNIT` lines like the other
// benchmarks, with NAME_target_..._met 1 or 0); the size of what a phone downloads before
// the first frame and after it.
//   node bench/web/cpu.mjs BUILD_DIR [SECONDS]
import {readdirSync, readFileSync} from 'node:fs';
import {readFile, stat} from 'node:fs/promises';
import {join} from 'node:path';
import {gzipSync} from 'node:zlib';

import {Game, launch, phonePage, serveBuild} from '../../tests/e2e-web/lib.mjs';

const dir = process.argv[2];
const seconds = Number(process.argv[3] || 20);
const TICK = 100;  // clock ticks a second (Linux)

// Jiffies of CPU used so far by every process under `root` (the browser's, under this one).
function treeCpu(root) {
    const parent = new Map();
    const cpu = new Map();
    for (const name of readdirSync('/proc')) {
        if (!/^\d+$/.test(name)) continue;
        try {
            const stat = readFileSync(`/proc/${name}/stat`, 'utf8');
            const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
            parent.set(Number(name), Number(fields[1]));
            cpu.set(Number(name), Number(fields[11]) + Number(fields[12]));
        } catch { /* gone meanwhile */
        }
    }
    let total = 0;
    for (const [pid, jiffies] of cpu) {
        if (pid === root) continue;
        for (let p = pid; p > 1; p = parent.get(p) ?? 0) {
            if (p === root) {
                total += jiffies;
                break;
            }
        }
    }
    return total;
}

async function measure(browser, fn) {
    const pid = process.pid;
    const before = treeCpu(pid);
    const start = Date.now();
    await fn();
    return ((treeCpu(pid) - before) / TICK) / ((Date.now() - start) / 1000);
}

const {server, url} = await serveBuild(dir);
const browser = await launch();
try {
    const {page, errors} = await phonePage(browser);
    const game = new Game(page, errors);
    const firstFrames = [];
    firstFrames.push(await game.open(url));
    await game.enterCity();
    await game.tap('btnGuaJi');
    await game.waitFor('a battle', (s) => s.battle === true, 90);
    const gameCpu = await measure(browser, () => page.waitForTimeout(seconds * 1000));
    for (let i = 0; i < 3; ++i) firstFrames.push(await game.open());

    await page.goto('about:blank');
    await page.setContent(
        `<canvas id=c width=720 height=1280 style="width:360px;height:640px"></canvas><script>
    const g = document.getElementById('c').getContext('2d'); let t = 0;
    (function f() { g.fillStyle = 'hsl(' + (t++ % 360) + ',60%,50%)'; g.fillRect(0, 0, 720, 1280); requestAnimationFrame(f); })();
  </script>`);
    await page.waitForTimeout(1000);
    const emptyCpu = await measure(browser, () => page.waitForTimeout(seconds * 1000));

    // First frame over emulated phone networks, a fresh browser context each (empty cache),
    // the page's brotli copies served as a phone's browser takes them.
    const networks = [
        {name: '4G (9 Mbit/s, 85 ms)', key: '4g', mbit: 9, latency: 85, target: 2500},
        {name: '1.6 Mbit/s, 150 ms', key: 'slow', mbit: 1.6, latency: 150, target: 10000},
    ];
    const figures = [];
    const slow = [];
    for (const n of networks) {
        const {page: p} = await phonePage(browser);
        const cdp = await p.context().newCDPSession(p);
        await cdp.send('Network.enable');
        await cdp.send('Network.emulateNetworkConditions', {
            offline: false,
            latency: n.latency,
            downloadThroughput: n.mbit * 1e6 / 8,
            uploadThroughput: n.mbit * 1e6 / 8 / 2,
        });
        const ms = Math.round(await new Game(p, []).open(url));
        slow.push(`${n.name} ${ms} ms (target ${n.target} ms${ms <= n.target ? '' : ', MISSED'})`);
        figures.push(`figure web_first_frame_${n.key}_ms ${ms} ms`);
        figures.push(`figure web_first_frame_${n.key}_target_${n.target}ms_met ${
            ms <= n.target ? 1 : 0} bool`);
        await p.context().close();
    }

    // What the first frame waits for, and what the page fetches after it.
    async function sizes(files) {
        let raw = 0, gzip = 0, br = 0;
        for (const f of files) {
            const bytes = await readFile(join(dir, f)).catch(() => null);
            if (!bytes) continue;
            raw += bytes.length;
            gzip += gzipSync(bytes, {level: 9}).length;
            br += (await stat(join(dir, f + '.br')).catch(() => ({size: NaN}))).size;
        }
        return {raw, gzip, br};
    }
    const first = await sizes(['index.html', 'xiyou.js', 'xiyou.wasm', 'xiyou.data']);
    const later = await sizes(['fonts/text-more.otf', 'manifest.webmanifest', 'sw.js',
        'icons/icon-192.png', 'icons/icon-512.png', 'icons/icon-180.png', 'icons/maskable-512.png']);
    const mb = (b) => (b / 1048576).toFixed(2);
    const [cold, ...warm] = firstFrames.map((t) => Math.round(t));
    console.log(
        `bench-web: CPU with the idle battle ${(gameCpu * 100).toFixed(0)}% of a core, ` +
        `empty canvas page ${(emptyCpu * 100).toFixed(0)}%: ratio ${
            (gameCpu / emptyCpu).toFixed(2)}`);
    console.log(
        `bench-web: first frame after navigation ${cold} ms with an empty cache, ` +
        `${warm.join(', ')} ms on reloads`);
    console.log(`bench-web: first frame, empty cache: ${slow.join('; ')}`);
    console.log(
        `bench-web: download before the first frame ${mb(first.raw)} MB, ${
            mb(first.gzip)} MB gzipped, ${mb(first.br)} MB with brotli ` +
        `(target under 8 MB compressed); after it ${mb(later.raw)} MB, ${
            mb(later.gzip)} MB gzipped, ${mb(later.br)} MB with brotli`);
    figures.push(`figure web_first_frame_download_br_bytes ${first.br} bytes`);
    figures.push(`figure web_first_frame_download_gzip_bytes ${first.gzip} bytes`);
    figures.push(`figure web_first_frame_download_target_8mb_met ${
        first.gzip < 8 * 1048576 ? 1 : 0} bool`);
    for (const f of figures) console.log(f);
} finally {
    await browser.close();
    server.close();
}
