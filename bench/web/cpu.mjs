// CPU of Debian's Chromium (all its processes) showing the game's idle map in battle,
// against the same browser showing an empty page that draws a canvas every animation
// frame; the first frame after the page opens; the size of what a phone downloads.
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
        {name: '4G (9 Mbit/s, 85 ms)', mbit: 9, latency: 85, target: 2500},
        {name: '1.6 Mbit/s, 150 ms', mbit: 1.6, latency: 150, target: 10000},
    ];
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
        await p.context().close();
    }

    let total = 0;
    let compressed = 0;
    let brotli = 0;
    for (const f of ['index.html', 'xiyou.js', 'xiyou.wasm', 'xiyou.data']) {
        total += (await stat(join(dir, f))).size;
        compressed += gzipSync(await readFile(join(dir, f)), {level: 9}).length;
        brotli += (await stat(join(dir, f + '.br')).catch(() => ({size: NaN}))).size;
    }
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
        `bench-web: download ${(total / 1048576).toFixed(2)} MB, ${
            (compressed / 1048576).toFixed(2)} MB gzipped, ${
            (brotli / 1048576).toFixed(2)} MB with brotli ` +
        `(target under 8 MB compressed)`);
} finally {
    await browser.close();
    server.close();
}
