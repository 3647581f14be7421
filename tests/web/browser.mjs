// SPDX-License-Identifier: MIT
// Headless Chromium from Debian, started fresh for every test (its own profile folder).
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import puppeteer from 'puppeteer-core';

const replayHook = readFileSync(new URL('./replayHook.js', import.meta.url), 'utf8');

// extraArgs: more of Chromium's switches (e.g. an autoplay policy).
export async function startBrowser(extraArgs = []) {
  const profile = mkdtempSync(join(tmpdir(), 'komorebi-web-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--headless=new', '--no-sandbox', '--use-gl=swiftshader', '--disable-background-networking',
           '--disable-component-update', '--disable-sync', '--no-first-run', '--mute-audio',
           '--window-size=1400,1100', ...extraArgs],
  });
  return {
    browser,
    async close() {
      await browser.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A page that keeps what the game told it; stops at the first page error. The tests' replay entry
// is added unless { replayHook: false }.
export async function openGame(browser, url, prepare, { replayHook: withHook = true } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 1400, height: 1100 });
  const errors = [];
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => { if (process.env.KOMOREBI_WEB_VERBOSE) console.log('  page:', message.text()); });
  if (withHook) await page.evaluateOnNewDocument(replayHook);
  if (prepare) await prepare(page);
  await page.goto(url, { waitUntil: 'load' });
  return { page, errors };
}

// Waits until the game has told the page `what`; returns its detail.
export async function heard(page, what, timeoutMs) {
  const handle = await page.waitForFunction(
    (name) => (window.komorebiHeard || []).find((entry) => entry[0] === name),
    { timeout: timeoutMs, polling: 100 }, what);
  const entry = await handle.jsonValue();
  return entry[1];
}

// Waits until the game has told the page it shows a kind of scene ('logo', 'title', 'opening',
// 'stage', 'pause', ...); returns the frame after which it does.
export async function heardScene(page, kind, timeoutMs) {
  const handle = await page.waitForFunction(
    (name) => (window.komorebiHeard || []).find((entry) => entry[0] === 'scene' && entry[1].split(' ')[0] === name),
    { timeout: timeoutMs, polling: 50 }, kind);
  const entry = await handle.jsonValue();
  return Number(entry[1].split(' ')[1]);
}
