// The browser build against a real xiyou-server on loopback: the page's origin is allowed
// with --allow-origin; an account typed on the phone's keyboard is registered from the cloud
// save screen and the save uploaded, through the browser's fetch. The server then knows the hero's
// level.
//   node online.mjs BUILD_DIR SERVER_BIN
import {spawn} from 'node:child_process';
import {mkdtemp, readFile, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join} from 'node:path';

import {fail, Game, launch, phonePage, serveBuild, TestFailure} from './lib.mjs';

const [dir, serverBin] = process.argv.slice(2);
const {server, url} = await serveBuild(dir);
const work = await mkdtemp(join(tmpdir(), 'xiyou-e2e-web-'));
const origin = url.replace(/\/$/, '');
const gameServer = spawn(
    serverBin,
    [
        '--listen', '127.0.0.1:0', '--db', `sqlite:${join(work, 'db.sqlite')}`, '--hash-cost',
        'test', '--access-log', 'off', '--port-file', join(work, 'port'), '--allow-origin', origin
    ],
    {stdio: ['ignore', 'ignore', 'pipe']});
let serverLog = '';
gameServer.stderr.on('data', (d) => {
    serverLog += d;
});
let browser = null;
let ok = false;
try {
    let port = '';
    for (let i = 0; i < 200 && !port; ++i) {
        port = (await readFile(join(work, 'port'), 'utf8').catch(() => '')).trim();
        if (!port) await new Promise((r) => setTimeout(r, 50));
    }
    if (!port) fail(`the game server did not start: ${serverLog}`);
    const api = `http://127.0.0.1:${port}/`;

    browser = await launch();
    const {page, errors} = await phonePage(browser);
    const game = new Game(page, errors);
    await game.open(`${url}?server=${encodeURIComponent(api)}`);
    await game.enterCity();
    await game.tap('UIShuXingYunCunDang');  // 云存档
    // 账号管理: without an account 云存档 shows the account popup at once.
    await page.waitForTimeout(500);
    if (!((await game.node('txtZCID')).w > 0)) await game.tap('btnZCZH');
    // The account typed on the phone's keyboard: a tap on the field brings it up, what is
    // typed (a mistake taken back) reaches the field, the field's length limit holds.
    const account = `web${Date.now() % 100000000}`;
    await game.tap('txtZCID');
    await game.focusedOn('txtZCID');
    // The field holds a random account number: the input shows it, and clearing the input
    // clears the field.
    const offered = await game.node('txtZCID');
    const inInput = await page.evaluate(() => document.getElementById('keyboard').value);
    if (!offered.text || inInput !== offered.text)
        fail(`the keyboard input shows ${JSON.stringify(inInput)}, the field ${
            JSON.stringify(offered.text)}`);
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    if ((await game.node('txtZCID')).text !== '')
        fail('clearing the keyboard input left the field as it was');
    if (!(await game.keyboardUp()))
        fail('the phone keyboard did not come up for the account field');
    await page.keyboard.type(`${account}q`);
    await page.keyboard.press('Backspace');
    const typed = await game.node('txtZCID');
    if (typed.text !== account)
        fail(`the account field shows ${JSON.stringify(typed.text)}, typed ${account}`);
    await game.tap('txtZCMM');
    await game.focusedOn('txtZCMM');
    await page.keyboard.press('Control+A');
    await page.keyboard.press('Backspace');
    await page.keyboard.type('secret1234567890abcdefgh');  // 24 characters: the field takes 20
    const password = await game.node('txtZCMM');
    const held = password.chars ?? Array.from(password.text || '').length;
    if (held !== 20 || !password.focused || !(await game.keyboardUp()))
        fail(`the password field holds ${held} characters (focused ${password.focused})`);
    if ((await page.evaluate(() => document.getElementById('keyboard').value.length)) !== 20)
        fail('the keyboard input does not show what the password field took');
    if ((await game.node('txtZCID')).text !== account) fail('the account field changed');
    // The phone's own Done sends the keyboard away: the field lets go of the focus and keeps
    // its text; a tap on it brings both back.
    await page.evaluate(() => document.getElementById('keyboard').blur());
    await page
        .waitForFunction(() => window.xiyouNode('txtZCMM').focused === false, null,
                         {timeout: 3000})
        .catch(() => fail('the password field kept the focus after the keyboard went away'));
    const kept = await game.node('txtZCMM');
    if ((kept.chars ?? Array.from(kept.text || '').length) !== 20)
        fail('sending the keyboard away changed the password field');
    await game.tap('txtZCMM');
    await game.focusedOn('txtZCMM');
    if (!(await game.keyboardUp())) fail('a tap on the field did not bring the keyboard back');
    await game.tap('btnZCQueDing');  // 注册
    await page
        .waitForFunction(
            () => document.activeElement !== document.getElementById('keyboard'), null,
            {timeout: 3000})
        .catch(() => fail('the phone keyboard stayed up after the focus left the fields'));
    const registered = await game.waitFor('the registration', (s) => s.account !== '', 30);
    if (registered.account !== account) fail(`registered ${registered.account}, typed ${account}`);
    await game.tap('btnZCClose');
    await game.tap('btnYCDSC');  // 上传存档
    // The server's own record of the upload: its history lists the version.
    let history = '';
    for (let i = 0; i < 100 && !/info/.test(history); ++i) {
        await page.waitForTimeout(200);
        history = await new Promise((resolve) => {
            const p = spawn(
                serverBin,
                [
                    'history', registered.account, '--zone', '', '--db',
                    `sqlite:${join(work, 'db.sqlite')}`
                ],
                {stdio: ['ignore', 'pipe', 'pipe']});
            let out = '';
            p.stdout.on('data', (d) => {
                out += d;
            });
            p.stderr.on('data', (d) => {
                out += d;
            });
            p.on('close', () => resolve(out));
        });
    }
    if (!/info/.test(history))
        fail(`the server holds no upload of ${registered.account}: ${history} (errors ${
            errors.join(' | ')})`);
    if (errors.length) fail(`the page reported errors: ${errors.join(' | ')}`);
    console.log(
        `e2e-web: online: account ${registered.account} registered and uploaded through fetch; ` +
        `the server's history:\n${history.trim()}`);
    ok = true;
} catch (e) {
    console.error(`e2e-web: FAIL: ${e instanceof TestFailure ? e.message : e.stack}`);
} finally {
    if (browser) await browser.close();
    server.close();
    gameServer.kill('SIGTERM');
    await rm(work, {recursive: true, force: true});
}
process.exit(ok ? 0 : 1);
