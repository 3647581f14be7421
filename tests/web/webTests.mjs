// SPDX-License-Identifier: MIT
// The web edition in headless Chromium, against the folder scripts/web.sh writes, served on 127.0.0.1.
// Usage: node tests/web/webTests.mjs SITE_DIR SIM_BINARY [TEST_NAME...]
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { PNG } from 'pngjs';
import { startBrowser, openGame, heard, heardScene } from './browser.mjs';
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

// From the title: the start item, then a click on each line of the story until the stage runs.
async function startStage(page) {
  const start = await pagePoint(page, 325, 315);
  await page.mouse.click(start.x, start.y);
  await heardScene(page, 'opening', 30000);
  const aside = await pagePoint(page, 600, 20);
  for (let clicks = 0; clicks < 60; ++clicks) {
    const now = await page.evaluate(() => window.komorebiHeard.filter((entry) => entry[0] === 'scene').pop()[1]);
    if (now.startsWith('stage ')) return;
    await page.mouse.click(aside.x, aside.y);
    await new Promise((done) => setTimeout(done, 250));
  }
  throw new Error('the story did not lead to the stage');
}

// Sound waits for the player's first click or tap; the logo keeps its length meanwhile.
async function musicAfterFirst({ browser, url, work }, how) {
  // The frame after which the logo gives way to the title without any input, in the simulator:
  // the logo's sounds all go when it does.
  const empty = join(work, 'empty.replay');
  writeFileSync(empty, '');
  const trace = join(work, 'logo.trace');
  simulate(['--input', empty, '--frames', '1000', '--trace', trace]);
  const logoEnd = Number(readFileSync(trace, 'utf8').split('\n').find((line) => / deleteAllSounds$/.test(line)).split(' ')[0]);
  assert.ok(logoEnd > 60, `the logo lasts ${logoEnd} frames`);

  // Headless Chromium lets any page's sound start whatever its autoplay switch says; a desktop
  // browser holds a sound context back until the page has been clicked or typed into. That rule,
  // stood in for here: a context made before then starts suspended and cannot resume.
  const { page, errors } = await openGame(browser, url + '?lang=en', async (p) => {
    await p.evaluateOnNewDocument(() => {
      // (Chromium counts the test's navigation as the user's, so its own activation flag cannot say.)
      let activated = false;
      for (const kind of ['mousedown', 'keydown', 'touchend']) {
        window.addEventListener(kind, (event) => { if (event.isTrusted) activated = true; }, true);
      }
      const Real = window.AudioContext;
      window.AudioContext = class extends Real {
        constructor(...args) {
          super(...args);
          if (!activated) super.suspend();
        }
        resume() {
          return activated ? super.resume() : new Promise(() => {});
        }
      };
    });
  });
  await heard(page, 'first-frame', 30000);
  const audio = () => page.evaluate(() => {
    const context = Module.SDL2 && Module.SDL2.audioContext;
    return context ? { state: context.state, time: context.currentTime } : null;
  });
  // Until a click the browser holds the sound back, and the logo keeps its own time regardless.
  assert.equal((await audio()).state, 'suspended');
  assert.equal(await heardScene(page, 'title', 60000), logoEnd, 'the logo ends at the frame it ends on the desktop');
  assert.equal((await audio()).state, 'suspended');

  // A tap on the mixer's output: what SDL writes once the sound runs.
  await page.evaluate(() => {
    const node = Module.SDL2.audio.scriptProcessorNode;
    window.loudest = 0;
    const listen = Module.SDL2.audioContext.createScriptProcessor(4096, 2, 2);
    listen.onaudioprocess = (event) => {
      for (let c = 0; c < 2; ++c) {
        for (const sample of event.inputBuffer.getChannelData(c)) window.loudest = Math.max(window.loudest, Math.abs(sample));
      }
    };
    node.connect(listen);
    listen.connect(Module.SDL2.audioContext.destination);
  });
  // The first click or tap (on nothing in particular) lets the sound start...
  const aside = await pagePoint(page, 20, 20);
  if (how === 'tap' || how === 'long press') {
    // A long press clicks the right button while the finger is still down, before the browser lets
    // sound start: the sound must still start when the finger is lifted.
    const session = await page.createCDPSession();
    await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [aside] });
    if (how === 'long press') await new Promise((done) => setTimeout(done, 700));
    await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  } else {
    await page.mouse.click(aside.x, aside.y);
  }
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', { timeout: 5000 });
  const before = (await audio()).time;
  await new Promise((done) => setTimeout(done, 500));
  assert.ok((await audio()).time > before, 'the sound clock runs');
  // ...and the stage's music is heard once a game starts.
  await startStage(page);
  await page.waitForFunction(() => window.loudest > 0.01, { timeout: 10000 });
  console.log(`  logo ends after frame ${logoEnd}; loudest sample in the stage's music ${(await page.evaluate(() => window.loudest)).toFixed(3)}`);
  assert.deepEqual(errors, []);
  await page.close();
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
    assert.ok(await heardScene(page, 'opening', 30000) > 0);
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
  async shippedPageHasNoTestEntry({ browser, url }) {
    // Nothing in the published page reads a recorded input...
    for (const name of ['index.html', 'page.js']) {
      const text = readFileSync(join(siteFolder, name), 'utf8');
      assert.doesNotMatch(text, /replay|shownEvery|komorebiPicture/, name);
    }
    // ...so an address asking for one gets the game as a player does: the logo, and no replay.
    const { page, errors } = await openGame(browser, `${url}?replay=/test/${replay}&shownEvery=60&frames=200`,
      undefined, { replayHook: false });
    await heardScene(page, 'logo', 30000);
    await new Promise((done) => setTimeout(done, 3000));
    const told = await page.evaluate(() => window.komorebiHeard.map((entry) => entry[0]));
    assert.ok(!told.includes('replay-end') && !told.includes('frame-limit'), told.join(' '));
    assert.deepEqual(errors, []);
    await page.close();
  },

  async musicAfterFirstClick(context) {
    await musicAfterFirst(context, 'click');
  },

  async musicAfterFirstTap(context) {
    await musicAfterFirst(context, 'tap');
  },

  async musicAfterFirstLongPress(context) {
    await musicAfterFirst(context, 'long press');
  },

  async focusLossPauses({ browser, url }) {
    const { page, errors } = await openGame(browser, url + '?lang=en');
    await heardScene(page, 'logo', 30000);
    // A click skips the logo.
    const aside = await pagePoint(page, 20, 20);
    await page.mouse.click(aside.x, aside.y);
    await heardScene(page, 'title', 30000);
    await startStage(page);
    // The tab loses the focus (another window or tab is chosen): the game pauses, as on the desktop,
    // and stays paused when the focus comes back.
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('blur')));
    const paused = await heardScene(page, 'pause', 5000);
    await page.evaluate(() => window.dispatchEvent(new FocusEvent('focus')));
    await new Promise((done) => setTimeout(done, 1000));
    const after = await page.evaluate(() => window.komorebiHeard.filter((entry) => entry[0] === 'scene').pop()[1]);
    assert.match(after, /^pause /, 'still paused after the focus came back');
    assert.ok(paused > 0);
    assert.deepEqual(errors, []);
    await page.close();
  },

  async fullscreenAndScaling({ browser, url }) {
    const { page, errors } = await openGame(browser, url);
    await heard(page, 'first-frame', 30000);
    await new Promise((done) => setTimeout(done, 300));
    const box = () => page.evaluate(() => {
      const canvas = document.getElementById('canvas').getBoundingClientRect();
      const room = document.getElementById('stage').getBoundingClientRect();
      return { width: canvas.width, height: canvas.height, left: canvas.left - room.left, top: canvas.top - room.top,
               roomWidth: room.width, roomHeight: room.height,
               rendering: getComputedStyle(document.getElementById('canvas')).imageRendering };
    });
    // The window's size, and the scale the canvas should take in the room it leaves: a whole multiple
    // of 640 x 480 where one fits, else the largest sharp fit.
    const sizes = [
      { window: [1400, 1100], scale: 2 },
      { window: [2000, 1700], scale: 3 },
      { window: [800, 700], scale: 1 },
      { window: [1279, 1100], scale: 1 },
      { window: [560, 520], scale: 'fit' },
      { window: [400, 900], scale: 'fit' },
    ];
    const table = [];
    for (const size of sizes) {
      await page.setViewport({ width: size.window[0], height: size.window[1] });
      await new Promise((done) => setTimeout(done, 300));
      const got = await box();
      table.push(`  | ${size.window.join(' x ')} | ${got.roomWidth} x ${got.roomHeight} | ${got.width} x ${got.height} |`);
      const expected = size.scale === 'fit' ? Math.min(got.roomWidth / 640, got.roomHeight / 480) : size.scale;
      if (size.scale === 'fit') assert.ok(expected < 1, `${size.window}: no whole scale fits`);
      assert.equal(got.width, Math.floor(640 * expected), `${size.window}: width`);
      assert.equal(got.height, Math.floor(480 * expected), `${size.window}: height`);
      // Centred, within the room.
      assert.ok(Math.abs(got.left - (got.roomWidth - got.width) / 2) <= 1, `${size.window}: centred across`);
      assert.ok(Math.abs(got.top - (got.roomHeight - got.height) / 2) <= 1, `${size.window}: centred down`);
      assert.match(got.rendering, /^(pixelated|crisp-edges)$/, 'nearest-neighbour scaling');
    }
    console.log('  | window | room | canvas |\n  | --- | --- | --- |\n' + table.join('\n'));

    // The button puts the game's room in fullscreen, where the canvas is fitted again; pressed again it leaves.
    await page.setViewport({ width: 1400, height: 1100 });
    const button = await page.$('#fullscreen');
    await button.click();
    await page.waitForFunction(() => document.fullscreenElement && document.fullscreenElement.id === 'stage', { timeout: 5000 });
    await new Promise((done) => setTimeout(done, 300));
    const full = await box();
    const scale = Math.floor(Math.min(full.roomWidth / 640, full.roomHeight / 480));
    assert.equal(full.width, 640 * scale, 'fitted in fullscreen');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'canvas', 'the keys go to the game');
    await button.click().catch(() => page.keyboard.press('Escape'));
    await page.evaluate(() => document.exitFullscreen && document.fullscreenElement ? document.exitFullscreen() : null);
    await page.waitForFunction(() => !document.fullscreenElement, { timeout: 5000 });
    assert.deepEqual(errors, []);
    await page.close();
  },

  async missingWebAssemblyIsSaid({ browser, url }) {
    const { page } = await openGame(browser, url + '?lang=en', async (p) => {
      await p.evaluateOnNewDocument(() => { delete window.WebAssembly; });
    });
    const notice = await page.evaluate(() => ({
      hidden: document.getElementById('notice').hidden,
      text: document.getElementById('notice').textContent,
      loading: document.getElementById('loading').hidden,
      glue: !!document.querySelector('script[src="komorebi.js"]'),
    }));
    assert.equal(notice.hidden, false);
    assert.match(notice.text, /no WebAssembly/);
    assert.equal(notice.loading, true, 'no endless "Loading"');
    assert.equal(notice.glue, false, 'the game is not fetched');
    await page.close();
  },

  async playsWithoutWebGL({ browser, url }) {
    // The game draws with SDL's software renderer into the 2D canvas: a browser without WebGL plays it
    // the same and is told nothing.
    const { page, errors } = await openGame(browser, url + '?lang=en', async (p) => {
      await p.evaluateOnNewDocument(() => {
        const get = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
          if (/webgl/i.test(kind)) { window.askedForWebGL = true; return null; }
          return get.call(this, kind, ...rest);
        };
      });
    });
    await heard(page, 'first-frame', 30000);
    await heardScene(page, 'logo', 30000);
    const state = await page.evaluate(() => ({ notice: document.getElementById('notice').hidden, asked: !!window.askedForWebGL }));
    assert.equal(state.notice, true);
    assert.equal(state.asked, false, 'the game never asks for WebGL');
    assert.deepEqual(errors, []);
    await page.close();
  },
  async laterDataIsWaitedFor({ browser, work }) {
    // On a slow network the game's later files arrive after it needs them: the frames that need them
    // wait, and the game goes on exactly as the simulator's, frame for frame.
    const slow = await serve(siteFolder, { '/test/': root }, { '/komorebi-later.data': 15000 });
    try {
      const stateFile = join(work, 'slow.jsonl');
      const frames = 1500;
      simulate(['--input', join(root, replay), '--frames', String(frames), '--state', stateFile]);
      const lines = readFileSync(stateFile, 'utf8').trim().split('\n');
      const expected = lines[lines.length - 1];
      const { page, errors } = await openGame(browser,
        `http://127.0.0.1:${slow.port}/?replay=/test/${replay}&shownEvery=1&frames=${frames}`);
      await heard(page, 'first-frame', 30000);
      const waited = await heard(page, 'waiting-for-data', 60000);
      const told = await page.evaluate(() => window.komorebiHeard.map((entry) => entry[0]));
      assert.ok(!told.includes('later-data'), 'the game waited before the later files came');
      const end = await heard(page, 'replay-end', 120000);
      const [, frame, ...rest] = end.split(' ');
      console.log(`  waited for ${waited}; the replay went on to frame ${frame}`);
      assert.ok(Number(frame) >= frames, `the replay ran to frame ${frames}`);
      assert.equal(rest.join(' '), expected);
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      slow.close();
    }
  },
};

const browserArgs = {};
const siteFolder = resolve(site);
const work = mkdtempSync(join(tmpdir(), 'komorebi-webtest-'));
const server = await serve(resolve(site), { '/test/': root, '/test/empty.replay': null });
const url = `http://127.0.0.1:${server.port}/`;
let failed = 0;
for (const [name, test] of Object.entries(tests)) {
  if (only.length > 0 && !only.includes(name)) continue;
  const { browser, close } = await startBrowser(browserArgs[name] || []);
  const started = Date.now();
  try {
    await test({ browser, url, work, site: siteFolder });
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
