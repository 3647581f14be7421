// SPDX-License-Identifier: MIT
// Figures of the web edition (a benchmark, not a test): download size, navigation to the first
// drawn frame, main-thread CPU per frame against a page that draws a blank frame at the same
// pace, and the tab's memory after the whole game.
// Usage: node bench/webBench.mjs [SITE_DIR] [size|first|cpu|memory...]   (after scripts/web.sh;
// tests/web's npm packages; all parts unless some are named)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { gzipSync, brotliCompressSync, constants } from 'node:zlib';
import { startBrowser, openGame, heard } from '../tests/web/browser.mjs';
import { serve } from '../tests/web/serve.mjs';

const root = resolve(new URL('..', import.meta.url).pathname);
const site = resolve(process.argv[2] || join(root, 'build/web/site'));
const parts = process.argv.slice(3);
const wanted = (part) => parts.length === 0 || parts.includes(part);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const mb = (bytes) => (bytes / 1048576).toFixed(2) + ' MB';

// --- Download size: what a browser fetches to play (the licences page aside) ---
if (wanted('size')) {
const files = readdirSync(site).filter((name) => statSync(join(site, name)).isFile());
let raw = 0; let gz = 0; let br = 0;
const rows = [];
for (const name of files) {
  const body = readFileSync(join(site, name));
  const g = gzipSync(body, { level: 9 }).length;
  const b = brotliCompressSync(body, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
  raw += body.length; gz += g; br += b;
  rows.push(`| ${name} | ${mb(body.length)} | ${mb(g)} | ${mb(b)} |`);
}
console.log('| file | size | gzip -9 | brotli 11 |\n| --- | --- | --- | --- |');
console.log(rows.join('\n'));
console.log(`| all | ${mb(raw)} | ${mb(gz)} | ${mb(br)} |\n`);
}

const blank = `<!doctype html><canvas id="c" width="640" height="480"></canvas><script>
const c = document.getElementById('c').getContext('2d');
const picture = c.createImageData(640, 480);
window.frames = 0;
(function turn() { c.putImageData(picture, 0, 0); ++window.frames; setTimeout(turn, 16); })();
</script>`;
const server = await serve(site, { '/blank.html': null });
// The blank page is served from memory.
const blankServer = await new Promise((ready) => {
  import('node:http').then(({ createServer }) => {
    const s = createServer((request, answer) => { answer.writeHead(200, { 'Content-Type': 'text/html' }); answer.end(blank); });
    s.listen(0, '127.0.0.1', () => ready({ port: s.address().port, close: () => s.close() }));
  });
});
const url = `http://127.0.0.1:${server.port}/`;

// --- Navigation to the first drawn frame, and the bytes fetched before it (fresh browser and profile each round) ---
// On 127.0.0.1 the bytes cost almost nothing; the same again on a 10 Mbit/s line with 20 ms of latency.
for (const network of ['loopback', '10 Mbit/s']) {
if (!wanted('first')) break;
const firsts = [];
const bytes = [];
for (let round = 0; round < 5; ++round) {
  const { browser, close } = await startBrowser();
  const { page } = await openGame(browser, url, async (p) => {
    if (network === 'loopback') return;
    const session = await p.createCDPSession();
    await session.send('Network.enable');
    await session.send('Network.emulateNetworkConditions',
      { offline: false, latency: 20, downloadThroughput: 10e6 / 8, uploadThroughput: 10e6 / 8 });
  });
  await heard(page, 'first-frame', 60000);
  const { first, fetched } = await page.evaluate(() => {
    const at = window.komorebiFirstFrame();
    // What had fully arrived when the first frame was drawn (the page's address included).
    const entries = [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')];
    return { first: at, fetched: entries.filter((e) => e.responseEnd <= at).reduce((sum, e) => sum + e.encodedBodySize, 0) };
  });
  firsts.push(first);
  bytes.push(fetched);
  await close();
}
console.log(`${network}: navigation to the first drawn frame, median of 5: ${median(firsts).toFixed(0)} ms ` +
            `(${firsts.map((v) => v.toFixed(0)).join(', ')})`);
console.log(`bytes fetched before the first drawn frame, median of 5: ${mb(median(bytes))} (${bytes.join(', ')})`);
}

// --- Main-thread CPU per frame: the title screen against the blank page, both for 10 s ---
async function cpuPerFrame(address, frameCount) {
  const { browser, close } = await startBrowser();
  const { page } = await openGame(browser, address);
  await new Promise((done) => setTimeout(done, 12000));  // past the logo: the title runs
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    const get = (name) => metrics.find((m) => m.name === name).value;
    return { task: get('TaskDuration'), frames: await frameCount(page) };
  };
  const before = await metric();
  await new Promise((done) => setTimeout(done, 10000));
  const after = await metric();
  await close();
  const frames = after.frames - before.frames;
  return { us: ((after.task - before.task) * 1e6) / frames, frames };
}
if (wanted('cpu')) {
const game = await cpuPerFrame(url + '?lang=ja', (page) =>
  page.evaluate(() => window.komorebiPresented()));
const floor = await cpuPerFrame(`http://127.0.0.1:${blankServer.port}/`, (page) => page.evaluate(() => window.frames));
console.log(`main-thread CPU per frame, title / blank page: ${game.us.toFixed(0)} us / ${floor.us.toFixed(0)} us = ` +
            `${(game.us / floor.us).toFixed(2)} (${game.frames} and ${floor.frames} frames in 10 s)`);

}

// --- The tab's memory after the whole game (the replay, drawn one frame in 60) ---
if (wanted('memory')) {
  const { browser, close } = await startBrowser();
  const replayServer = await serve(site, { '/test/': root });
  const { page } = await openGame(browser,
    `http://127.0.0.1:${replayServer.port}/?replay=/test/replays/whole_game.replay&shownEvery=60`);
  await heard(page, 'replay-end', 15 * 60 * 1000);
  const metrics = await page.metrics();
  const wasm = await page.evaluate(() => Module.HEAP8.length);
  // The renderer processes of this browser (its own profile folder names them).
  const { execSync } = await import('node:child_process');
  const profile = browser.process().spawnargs.find((arg) => arg.startsWith('--user-data-dir=')).split('=')[1];
  const rss = execSync(`ps -eo rss=,args= | grep -F -- '${profile}' | grep -- '--type=renderer' | grep -v -e grep -e extension | awk '{s+=$1} END {print s+0}'`,
    { encoding: 'utf8' }).trim();
  console.log(`after the whole game: wasm memory ${mb(wasm)}, JS heap ${mb(metrics.JSHeapUsedSize)}, ` +
              `renderer process resident ${mb(Number(rss) * 1024)}`);
  replayServer.close();
  await close();
}
server.close();
blankServer.close();
