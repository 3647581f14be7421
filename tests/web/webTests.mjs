// SPDX-License-Identifier: MIT
// The web edition in headless Chromium, against the folder scripts/web.sh writes, served on 127.0.0.1.
// Usage: node tests/web/webTests.mjs SITE_DIR SIM_BINARY [TEST_NAME...]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { PNG } from 'pngjs';
import { startBrowser, openGame, heard } from './browser.mjs';
import { serve } from './serve.mjs';

const [site, sim, ...only] = process.argv.slice(2);
if (!site || !sim) {
  console.error('usage: node tests/web/webTests.mjs SITE_DIR SIM_BINARY [TEST_NAME...]');
  process.exit(2);
}
const root = resolve(new URL('../..', import.meta.url).pathname);
const replay = 'replays/whole_game.replay';
const titleFrame = 500;  // the title, before the replay's first click (frame 520)
// Pixels may differ by this much in any channel (none is expected: both draw with SDL's software
// renderer from the same pictures), and no more than this share of them at all.
const channelTolerance = 8;
const shareTolerance = 0.002;

function lastInputFrame(text) {
  let last = 0;
  for (const line of text.split('\n')) {
    const match = /^\s*(\d+)\s/.exec(line);
    if (match) last = Math.max(last, Number(match[1]));
  }
  return last;
}

function simulate(args) {
  return execFileSync(sim, ['--root', root, ...args], { encoding: 'utf8', maxBuffer: 1 << 28 });
}

// The canvas as the game drew it, in its own 640 x 480 pixels.
function decodeDataUrl(url) {
  return PNG.sync.read(Buffer.from(url.replace(/^data:image\/png;base64,/, ''), 'base64'));
}

function comparePictures(a, b) {
  assert.equal(a.width, b.width);
  assert.equal(a.height, b.height);
  let differing = 0;
  let worst = 0;
  for (let i = 0; i < a.data.length; i += 4) {
    let d = 0;
    for (let c = 0; c < 3; ++c) d = Math.max(d, Math.abs(a.data[i + c] - b.data[i + c]));
    worst = Math.max(worst, d);
    if (d > channelTolerance) ++differing;
  }
  return { differing, share: differing / (a.width * a.height), worst };
}

// Canvas position of a game pixel, in page coordinates.
async function pagePoint(page, x, y) {
  return page.evaluate((gx, gy) => {
    const box = document.getElementById('canvas').getBoundingClientRect();
    return { x: box.left + (gx + 0.5) * box.width / 640, y: box.top + (gy + 0.5) * box.height / 480 };
  }, x, y);
}

const tests = {
  async pageLoads({ browser, url }) {
    const { page, errors } = await openGame(browser, url);
    await heard(page, 'started', 30000);
    await heard(page, 'first-frame', 30000);
    const state = await page.evaluate(() => ({
      notice: document.getElementById('notice').hidden,
      width: document.getElementById('canvas').width,
      height: document.getElementById('canvas').height,
      cssWidth: document.getElementById('canvas').getBoundingClientRect().width,
      help: document.getElementById('help').textContent,
    }));
    assert.equal(state.notice, true, 'no notice on a working browser');
    assert.deepEqual([state.width, state.height], [640, 480]);
    // 1400 x 1100 leaves room for twice the game's size, not three times.
    assert.equal(state.cssWidth, 1280);
    assert.match(state.help, /triangle/);
    const menu = await page.evaluate(() => {
      const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
      return document.getElementById('canvas').dispatchEvent(event);
    });
    assert.equal(menu, false, 'the context menu is held back over the canvas');
    assert.deepEqual(errors, []);
    await page.close();
  },

  async picturesMatchSimulator({ browser, url, work }) {
    // The title, a line of the ending's story and the credits (the last two drawn with the font).
    const frames = [{ frame: titleFrame, what: 'title' }, { frame: 34200, what: 'ending story line' },
                    { frame: 36000, what: 'credits' }];
    const shots = frames.map(({ frame }) => ['--shot', `${frame}:${join(work, `shot${frame}.png`)}`]).flat();
    simulate(['--input', join(root, replay), '--frames', String(frames[frames.length - 1].frame), ...shots]);
    for (const { frame, what } of frames) {
      const expected = PNG.sync.read(readFileSync(join(work, `shot${frame}.png`)));
      const { page, errors } = await openGame(browser,
        `${url}?replay=/test/${replay}&shownEvery=100&frames=${frame}`);
      await heard(page, 'frame-limit', 120000);
      const got = decodeDataUrl(await page.evaluate(() => window.komorebiPicture));
      const result = comparePictures(got, expected);
      console.log(`  ${what} at frame ${frame}: ${result.differing} pixels differ (worst channel ${result.worst})`);
      assert.ok(result.share <= shareTolerance, `${what}: ${result.differing} pixels differ`);
      assert.deepEqual(errors, []);
      await page.close();
    }
  },

  async clickStartsGame({ browser, url }) {
    const { page, errors } = await openGame(browser, url + '?lang=ja');
    await heard(page, 'first-frame', 30000);
    // A click skips the logo; the next one, on the title's first item, starts the game.
    const start = await pagePoint(page, 325, 315);
    await page.mouse.click(start.x, start.y);
    await new Promise((done) => setTimeout(done, 1500));
    await page.mouse.click(start.x, start.y);
    const scene = await page.waitForFunction(
      () => (window.komorebiHeard || []).some((entry) => entry[0] === 'scene' && entry[1] === 'play'),
      { timeout: 30000, polling: 100 });
    assert.ok(await scene.jsonValue());
    assert.deepEqual(errors, []);
    await page.close();
  },

  async wholeGameReplay({ browser, url, work }) {
    const script = readFileSync(join(root, replay), 'utf8');
    const frames = lastInputFrame(script) + 10000;
    const stateFile = join(work, 'state.jsonl');
    simulate(['--input', join(root, replay), '--frames', String(frames), '--state', stateFile]);
    const lines = readFileSync(stateFile, 'utf8').trim().split('\n');
    const expected = lines[lines.length - 1];
    const { page, errors } = await openGame(browser, `${url}?replay=/test/${replay}&shownEvery=60&frames=${frames}`);
    const started = Date.now();
    const end = await heard(page, 'replay-end', 15 * 60 * 1000);
    const [how, frame, ...rest] = end.split(' ');
    console.log(`  whole game: ${how} at frame ${frame} after ${((Date.now() - started) / 1000).toFixed(1)} s`);
    assert.equal(how, 'title', 'the replay reaches the title after the ending');
    assert.equal(rest.join(' '), expected);
    assert.match(expected, /"ending"/);
    const memory = await page.metrics();
    console.log(`  JS heap after the whole game: ${(memory.JSHeapUsedSize / 1048576).toFixed(1)} MB`);
    assert.deepEqual(errors, []);
    await page.close();
  },

  async progressSurvivesReload({ browser, url, work }) {
    // The first stage cleared by the whole game's input, kept as a player's progress.
    const stateFile = join(work, 'first.jsonl');
    const script = readFileSync(join(root, replay), 'utf8');
    simulate(['--input', join(root, replay), '--frames', String(lastInputFrame(script)), '--state', stateFile]);
    const cleared = readFileSync(stateFile, 'utf8').split('\n').find((line) => line.includes('"cleared"'));
    assert.ok(cleared, 'the replay clears a stage');
    const frames = JSON.parse(cleared).frame + 30;
    const first = await openGame(browser, `${url}?replay=/test/${replay}&keep=1&shownEvery=60&frames=${frames}`);
    await heard(first.page, 'replay-end', 120000);
    await first.page.waitForFunction(() => (window.komorebiHeard || []).some((entry) => entry[0] === 'saved'),
      { timeout: 10000 });
    await first.page.close();
    const again = await openGame(browser, url);
    await heard(again.page, 'started', 30000);
    const progress = await again.page.evaluate(() => new TextDecoder().decode(Module.FS.readFile('/save/progress.txt')));
    assert.match(progress, /^komorebi-progress 1\n/);
    assert.match(progress, /main\.reached [1-9]/);
    assert.deepEqual([...first.errors, ...again.errors], []);
    await again.page.close();
  },

  async touchMakesClicks({ browser, url }) {
    const { page, errors } = await openGame(browser, url);
    await heard(page, 'first-frame', 30000);
    await page.evaluate(() => {
      window.clicks = [];
      document.getElementById('canvas').addEventListener('mousedown', (event) => window.clicks.push(event.button));
    });
    const point = await pagePoint(page, 300, 200);
    const session = await page.createCDPSession();
    const touch = (type, points) => session.send('Input.dispatchTouchEvent', { type, touchPoints: points });
    const one = [{ x: point.x, y: point.y }];
    const two = [{ x: point.x, y: point.y }, { x: point.x + 40, y: point.y }];
    const cases = [
      { name: 'tap', steps: async () => { await touch('touchStart', one); await touch('touchEnd', []); }, button: 0 },
      { name: 'long press', steps: async () => {
        await touch('touchStart', one);
        await new Promise((done) => setTimeout(done, 700));
        await touch('touchEnd', []);
      }, button: 2 },
      { name: 'two-finger tap', steps: async () => { await touch('touchStart', two); await touch('touchEnd', []); }, button: 2 },
    ];
    for (const c of cases) {
      await page.evaluate(() => { window.clicks = []; });
      await c.steps();
      await new Promise((done) => setTimeout(done, 100));
      assert.deepEqual(await page.evaluate(() => window.clicks), [c.button], c.name);
    }
    assert.deepEqual(errors, []);
    await page.close();
  },

  async refusedStorageIsSaid({ browser, url }) {
    const { page, errors } = await openGame(browser, url + '?lang=en', async (p) => {
      await p.evaluateOnNewDocument(() => {
        IDBFactory.prototype.open = function () { throw new DOMException('storage refused', 'SecurityError'); };
      });
    });
    await heard(page, 'first-frame', 30000);
    const notice = await page.evaluate(() => ({
      hidden: document.getElementById('notice').hidden,
      text: document.getElementById('notice').textContent,
      times: window.komorebiHeard.filter((entry) => entry[0] === 'storage-refused').length,
    }));
    assert.equal(notice.hidden, false);
    assert.match(notice.text, /progress and settings are forgotten/);
    assert.equal(notice.times, 1);
    // The game still runs: a click reaches it and nothing broke.
    const point = await pagePoint(page, 320, 240);
    await page.mouse.click(point.x, point.y);
    await new Promise((done) => setTimeout(done, 500));
    assert.deepEqual(errors, []);
    await page.close();
  },
};

const work = mkdtempSync(join(tmpdir(), 'komorebi-webtest-'));
const server = await serve(resolve(site), { '/test/': root, '/test/empty.replay': null });
const url = `http://127.0.0.1:${server.port}/`;
let failed = 0;
for (const [name, test] of Object.entries(tests)) {
  if (only.length > 0 && !only.includes(name)) continue;
  const { browser, close } = await startBrowser();
  const started = Date.now();
  try {
    await test({ browser, url, work });
    console.log(`PASS ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
  } catch (error) {
    ++failed;
    console.log(`FAIL ${name}: ${error.stack || error}`);
  } finally {
    await close();
  }
}
server.close();
rmSync(work, { recursive: true, force: true });
process.exit(failed === 0 ? 0 : 1);
