// A phone player by touch alone (360x640 at three times the density, touch, no mouse): every
// control found by its name and touched at its centre, where nothing else may take the touch.
// A long list dragged moves under the finger and a tap afterwards picks what is under it; a
// held + spends several points while held and none after it is let go; a name typed with an
// input method shows the word being composed in the field until it is chosen; the phone
// turned to landscape and back keeps the frame whole and centred, and taps still land.
// Leaves shot-compose.png, shot-phone-landscape.png and shot-phone-portrait.png in the build directory.
//   node phone.mjs BUILD_DIR
import {join} from 'node:path';

import {fail, Game, launch, phonePage, serveBuild, TestFailure} from './lib.mjs';

const dir = process.argv[2];
const {server, url} = await serveBuild(dir);
const browser = await launch();
let ok = false;

// The finger: touch events as the phone's screen sends them, nothing else.
class Finger {
    constructor(cdp, page) {
        this.cdp = cdp;
        this.page = page;
    }
    touch(type, p) {
        return this.cdp.send(
            'Input.dispatchTouchEvent', {type, touchPoints: p ? [{x: p.x, y: p.y}] : []});
    }
    async drag(from, to, steps = 12) {
        await this.touch('touchStart', from);
        for (let i = 1; i <= steps; ++i) {
            await this.page.waitForTimeout(16);
            await this.touch('touchMove', {
                x: from.x + (to.x - from.x) * i / steps,
                y: from.y + (to.y - from.y) * i / steps
            });
        }
        await this.page.waitForTimeout(50);
        await this.touch('touchEnd');
    }
    async hold(p, ms) {
        await this.touch('touchStart', p);
        await this.page.waitForTimeout(ms);
        await this.touch('touchEnd');
    }
}

// A label's number ("12", or "剩余点数：12").
async function number(game, name) {
    const t = (await game.node(name)).text || '';
    const m = /-?\d+/.exec(t);
    if (!m) fail(`${name} shows no number (${JSON.stringify(t)})`);
    return Number(m[0]);
}

// What the window shows of the frame: the bounding box, across the middle, of what is not the
// bars beside it (device pixels).
async function shownBox(page) {
    const png = (await page.screenshot()).toString('base64');
    return page.evaluate(async (data) => {
        const img = new Image();
        img.src = 'data:image/png;base64,' + data;
        await img.decode();
        const c = document.createElement('canvas');
        c.width = img.width;
        c.height = img.height;
        const g = c.getContext('2d');
        g.drawImage(img, 0, 0);
        const px = g.getImageData(0, 0, c.width, c.height).data;
        const lit = (x, y) => {
            const i = (y * c.width + x) * 4;
            // Beside the frame the game clears to its dark brown (12, 8, 6).
            return Math.max(Math.abs(px[i] - 12), Math.abs(px[i + 1] - 8), Math.abs(px[i + 2] - 6)) > 8;
        };
        const midY = Math.floor(c.height / 2), midX = Math.floor(c.width / 2);
        let left = 0, right = c.width - 1, top = 0, bottom = c.height - 1;
        while (left < c.width && !lit(left, midY)) ++left;
        while (right > 0 && !lit(right, midY)) --right;
        while (top < c.height && !lit(midX, top)) ++top;
        while (bottom > 0 && !lit(midX, bottom)) --bottom;
        return {width: c.width, height: c.height, left, right, top, bottom};
    }, png);
}

// The frame shown whole in a window of w x h CSS pixels: scaled to fit, centred, not stretched.
async function frameFits(page, w, h, scale, when) {
    await page.waitForFunction(([w, h]) => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return r.width === w && r.height === h;
    }, [w, h], {timeout: 10000}).catch(() => fail(`${when}: the canvas did not follow the window`));
    await page.waitForTimeout(500);  // a frame drawn at the new size
    const b = await shownBox(page);
    const k = Math.min(w / 360, h / 640) * scale;
    const want = {w: 360 * k, h: 640 * k, left: (b.width - 360 * k) / 2, top: (b.height - 640 * k) / 2};
    const got = {w: b.right - b.left + 1, h: b.bottom - b.top + 1, left: b.left, top: b.top};
    const near = (a, z) => Math.abs(a - z) <= 3 * scale;
    if (!near(got.w, want.w) || !near(got.h, want.h) || !near(got.left, want.left) ||
        !near(got.top, want.top))
        fail(`${when}: the frame shows at ${JSON.stringify(got)}, not ${JSON.stringify(want)}`);
    return got;
}

try {
    const scale = 3;
    const {page, errors} = await phonePage(browser, {scale});
    const mice = [];
    await page.exposeFunction('xiyouMouseSeen', (type) => mice.push(type));
    await page.addInitScript(() => {
        for (const type of ['mousedown', 'mousemove', 'mouseup']) {
            window.addEventListener(type, (e) => {
                // The browser's own echo of a touch is no mouse a test moved.
                if (!e.sourceCapabilities || !e.sourceCapabilities.firesTouchEvents)
                    window.xiyouMouseSeen(type);
            }, true);
        }
    });
    const game = new Game(page, errors);
    const finger = new Finger(await page.context().newCDPSession(page), page);
    await game.open(url);
    await game.enterCity();

    // The bag's grid follows a dragged finger, by as much as the finger moved.
    await game.tap('btnItem');
    const grid = (await game.node('scrollDaoJuLan')).screen;
    const slotBefore = (await game.node('slot0')).screen;
    const from = {x: grid.x + grid.w / 2, y: grid.y + grid.h * 0.85};
    const to = {x: from.x, y: grid.y + grid.h * 0.2};
    await finger.drag(from, to);
    await page.waitForTimeout(200);
    const moved = slotBefore.y - (await game.node('slot0')).screen.y;
    if (Math.abs(moved - (from.y - to.y)) > 4)
        fail(`the bag moved ${moved} px under a finger that moved ${from.y - to.y} px`);
    await game.tap('btnDaoJuLanClose');

    // The portraits: a drag picks nothing, the tap after it the portrait under the finger.
    await game.tap('tBtnHead');
    const headBefore = (await game.status()).head;
    const box = (await game.node('scTouXiang')).screen;
    await finger.drag({x: box.x + box.w / 2, y: box.y + box.h * 0.9},
                      {x: box.x + box.w / 2, y: box.y + box.h * 0.1});
    await page.waitForTimeout(300);
    const under = await page.evaluate(([x, y]) => {
        for (let i = 0; i < 90; ++i) {
            const s = window.xiyouNode(`btnTouXiang${i}`).screen;
            if (s && x >= s.x && x < s.x + s.w && y >= s.y && y < s.y + s.h) return i;
        }
        return -1;
    }, [box.x + box.w / 2, box.y + box.h / 2]);
    if (under < 10) fail(`the portraits did not move under the finger (${under} under it)`);
    await game.tap('btnTouXiangQueDing');
    await page.waitForTimeout(300);
    if ((await game.status()).head !== headBefore) fail('the drag picked a portrait');
    if (!((await game.node('scTouXiang')).w > 0)) await game.tap('tBtnHead');
    await game.tap(`btnTouXiang${under}`);
    await game.tap('btnTouXiangQueDing');
    await game.waitFor(`portrait ${under} taken`, (s) => s.head === String(under), 5);

    // The attributes: held − buttons free points (the attribute may fall below its start),
    // then a held ＋ spends several of them while held and stops when let go.
    await game.tap('btnShuXing');
    const free0 = await number(game, 'lblShengYu');
    for (const name of ['btnTiZhiJian', 'btnLiLiangJian', 'btnNaiLiJian'])
        await finger.hold(await game.centre(name), 1200);
    const free1 = await number(game, 'lblShengYu');
    if (free1 < free0 + 30) fail(`held − buttons freed ${free1 - free0} points, not a run of them`);
    const tz0 = await number(game, 'lblTiZhi');
    await finger.hold(await game.centre('btnTiZhiJia'), 260);
    await page.waitForTimeout(100);
    const tz1 = await number(game, 'lblTiZhi');
    await page.waitForTimeout(800);
    const tz2 = await number(game, 'lblTiZhi');
    const free2 = await number(game, 'lblShengYu');
    if (tz1 - tz0 < 20) fail(`a held ＋ rose 体质 by ${tz1 - tz0}, not several steps of 10`);
    if (tz2 !== tz1 || free2 <= 0) fail(`＋ went on after it was let go (${tz1}, then ${tz2}, ${free2} left)`);
    if (tz1 - tz0 + free2 !== free1) fail('the points spent and left do not add up');
    await game.tap('PlayerShuXingClose');

    // A name typed with an input method: the word being composed shows in the field, and
    // the chosen characters take its place (a name's characters may need the later font).
    await game.moreFont();
    await game.tap('tBtnName');
    await game.tap('txtName');
    await game.focusedOn('txtName');
    await page.evaluate(() => document.getElementById('keyboard').select());
    await page.keyboard.press('Backspace');
    if ((await game.node('txtName')).text !== '') fail('the old name was not cleared');
    const field = async () => {
        await page.waitForTimeout(150);
        const n = await game.node('txtName');
        return `${n.text}|${n.composing}`;
    };
    const ime = (text) =>
        finger.cdp.send('Input.imeSetComposition', {text, selectionStart: text.length, selectionEnd: text.length});
    await ime('qi');
    if (await field() !== '|qi') fail(`while composing the field shows ${await field()}`);
    await ime('qitian');
    await ime('齐天');
    if (await field() !== '|齐天') fail(`while composing the field shows ${await field()}`);
    await finger.cdp.send('Input.insertText', {text: '齐天'});
    if (await field() !== '齐天|') fail(`the chosen word shows as ${await field()}`);
    await ime('dasheng');
    await page.screenshot({path: join(dir, 'shot-compose.png')});
    if (await field() !== '齐天|dasheng') fail(`while composing after a word the field shows ${await field()}`);
    await finger.cdp.send('Input.insertText', {text: '大圣'});
    if (await field() !== '齐天大圣|') fail(`the chosen words show as ${await field()}`);
    await game.tap('btnNameQueDing');
    await page.waitForFunction(() => window.xiyouNode('lblName').text === '齐天大圣', null, {timeout: 5000})
        .catch(async () => fail(`the head panel shows ${JSON.stringify((await game.node('lblName')).text)}`));
    await game.tap('UIGaiMingPopupClose');

    // Turned to landscape and back: the frame whole and centred each time, and a tap lands.
    await page.setViewportSize({width: 640, height: 360});
    await page.waitForTimeout(800);
    await page.screenshot({path: join(dir, 'shot-phone-landscape.png')});
    await frameFits(page, 640, 360, scale, 'in landscape');
    await game.tap('btnShuXing');
    await game.centre('btnTiZhiJia');  // the attributes opened
    await game.tap('PlayerShuXingClose');
    await page.setViewportSize({width: 360, height: 640});
    await frameFits(page, 360, 640, scale, 'back in portrait');
    await page.screenshot({path: join(dir, 'shot-phone-portrait.png')});
    await game.tap('btnItem');
    await game.centre('slot0');  // the bag opened

    if (mice.length) fail(`mouse events reached the page: ${[...new Set(mice)].join(', ')}`);
    if (errors.length) fail(`the page reported errors: ${errors.join(' | ')}`);
    console.log(`phone: dragged lists, a held ＋ (${tz1 - tz0} while held), a composed name, ` +
                'landscape and back, by touch alone');
    ok = true;
} catch (e) {
    if (!(e instanceof TestFailure)) throw e;
    console.error(`phone: FAIL: ${e.message}`);
} finally {
    await browser.close();
    server.close();
}
process.exit(ok ? 0 : 1);
