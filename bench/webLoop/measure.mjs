// SPDX-License-Identifier: MIT
// Measures the two loop prototypes bench/webLoop/run.sh built: wasm size, and the main thread's
// CPU time per presented frame over 10 s (median of 3 runs, a fresh browser each).
// Usage: node bench/webLoop/measure.mjs BUILD_FOLDER
import { statSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { startBrowser } from '../../tests/web/browser.mjs';
import { serve } from '../../tests/web/serve.mjs';

const folder = resolve(process.argv[2]);
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function cpuPerFrame(url) {
  const { browser, close } = await startBrowser();
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100 });
  await page.goto(url, { waitUntil: 'load' });
  await new Promise((done) => setTimeout(done, 3000));
  const session = await page.createCDPSession();
  await session.send('Performance.enable');
  const metric = async () => {
    const { metrics } = await session.send('Performance.getMetrics');
    return { task: metrics.find((m) => m.name === 'TaskDuration').value, frames: await page.evaluate(() => Module.presented) };
  };
  const before = await metric();
  await new Promise((done) => setTimeout(done, 10000));
  const after = await metric();
  await close();
  const frames = after.frames - before.frames;
  return { us: ((after.task - before.task) * 1e6) / frames, fps: frames / 10 };
}

console.log('| loop | wasm | CPU per frame (median of 3) | frames per second |\n| --- | --- | --- | --- |');
for (const kind of ['asyncify', 'animation-frame']) {
  const server = await serve(join(folder, kind));
  const runs = [];
  for (let i = 0; i < 3; ++i) runs.push(await cpuPerFrame(`http://127.0.0.1:${server.port}/`));
  server.close();
  const wasm = statSync(join(folder, kind, 'loop.wasm')).size;
  console.log(`| ${kind} | ${(wasm / 1024).toFixed(0)} KB | ${median(runs.map((r) => r.us)).toFixed(0)} us ` +
              `(${runs.map((r) => r.us.toFixed(0)).join(', ')}) | ${median(runs.map((r) => r.fps)).toFixed(1)} |`);
}
