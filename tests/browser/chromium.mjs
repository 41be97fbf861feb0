// Debian's Chromium as every browser check and bench drives it, a check's command line,
// oarlume-sim serve started for one and its tuning page opened, a check's faults and deadline, a
// screenshot's colours, and what a window's width cuts off. Takes nothing; gives launchChromium,
// checkArguments, startServe, openTuningPage, drawnWhole, startCheck, coloursOf, widths,
// layoutFaults.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { chromium } from 'playwright-core';

export const chromiumPath = process.env.OARLUME_CHROMIUM || '/usr/bin/chromium';
// The machine has no network: Chromium must not try to reach one on its own.
export const chromiumFlags = [
  '--no-sandbox', '--disable-gpu', '--disable-quic',
  '--disable-background-networking', '--disable-component-update', '--disable-sync',
  '--no-first-run',
];

// A headless Chromium on a fresh profile; close() also removes the profile.
export async function launchChromium(viewport = { width: 1200, height: 900 }) {
  const profile = mkdtempSync(join(tmpdir(), 'oarlume-chromium-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath, args: chromiumFlags, headless: true, timeout: 60_000,
    viewport, acceptDownloads: true,
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// A check's command line: PROGRAM [--runner RUNNER] [--NAME VALUE]...; gives the program to
// start (the runner starts it where it is not this system's own: cmake/wineRun.sh for
// OarlumeTuner.exe) and the other options by name.
export function checkArguments(words) {
  const [binary, ...rest] = words;
  const options = {};
  for (let i = 0; i < rest.length; i += 2) {
    if (!rest[i].startsWith('--') || rest[i + 1] === undefined) throw new Error(`unexpected argument ${rest[i]}`);
    options[rest[i].slice(2)] = rest[i + 1];
  }
  if (!binary) throw new Error('no program named');
  return { program: { binary, runner: options.runner }, options };
}

// The program's serve (a path, or checkArguments' program) on a free port with these arguments,
// without a browser of its own; resolves with its address (the first line it prints) and a
// stop() that ends it: SIGTERM, or under a runner the console's Ctrl-C (wine ends a Windows
// program on SIGTERM before any code of its own runs). It is also ended if this process exits
// first.
export function startServe(program, args) {
  const { binary, runner } = typeof program === 'string' ? { binary: program } : program;
  // Only the Windows build (under its runner) opens a browser, and only it knows --no-browser.
  const words = [binary, 'serve', ...(runner ? ['--no-browser'] : []), '--port', '0', ...args];
  const server = runner ? spawn(runner, words, { stdio: ['ignore', 'pipe', 'inherit'] })
                        : spawn(words[0], words.slice(1), { stdio: ['ignore', 'pipe', 'inherit'] });
  const stop = () => { if (server.exitCode === null) server.kill(runner ? 'SIGINT' : 'SIGTERM'); };
  process.on('exit', stop);
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.on('exit', (code) => reject(new Error(`${binary} serve exited with ${code}`)));
    createInterface({ input: server.stdout }).once('line', (url) => {
      const stopped = new Promise((done) => server.once('exit', (code) => done(code)));
      resolve({ url, stop: async () => { stop(); return stopped; } });
    });
  });
}

// Ends the process with exit 1 when it has not ended within seconds: no check or bench may
// outlive its bound, whatever hangs.
export function exitAfter(name, seconds) {
  const deadline = setTimeout(() => {
    console.error(`${name}: no answer within ${seconds} s`);
    process.exit(1);
  }, seconds * 1000);
  deadline.unref();
}

// A check's list of faults and its expect(ok, fault), within exitAfter's bound.
export function startCheck(name, seconds) {
  exitAfter(name, seconds);
  const faults = [];
  return { faults, expect: (ok, fault) => { if (!ok) faults.push(fault); } };
}

// The tuning page at server.url in a new tab, once its first ride is drawn. A console error
// (but those whose text holds one of expectedConsole's, answers a check asks for) or an error
// in the page becomes a fault; onRequest, if given, sees every request from the first.
export async function openTuningPage(browser, server, faults, { expectedConsole = new Set(), onRequest } = {}) {
  const page = await browser.context.newPage();
  if (onRequest) page.on('request', onRequest);
  page.on('console', (m) => {
    if (m.type() === 'error' && ![...expectedConsole].some((text) => m.text().includes(text)))
      faults.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (error) => faults.push(`page error: ${error.message}`));
  await page.goto(server.url, { waitUntil: 'load', timeout: 30_000 });
  await page.waitForSelector('body[data-drawn]', { timeout: 30_000 });
  return page;
}

// Waits until the tuning page has drawn its latest ride whole, the drawing it leaves for when
// the browser is idle included.
export const drawnWhole = (page) => page.waitForFunction(
  () => document.body.dataset.drawnWhole === document.body.dataset.drawn, null, { timeout: 30_000 });

// Counts the screenshot's colours in the browser itself (a canvas decodes the PNG): a blank or
// one-colour page has few, a drawn report thousands.
export async function coloursOf(page, png) {
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const counts = new Map();
    for (let i = 0; i < pixels.length; i += 4) {
      const key = (pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2];
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
    const commonest = Math.max(...counts.values());
    return { distinct: counts.size, commonestShare: commonest / (pixels.length / 4) };
  }, png.toString('base64'));
}

// The window widths every page must fit: a small laptop's and a desktop's.
export const widths = [1024, 1440];

// What the page cuts off at the window's width: a page wider than the window (a sideways
// scroll), anything inside wider than its own box (a table or drawing spilling out of it, or an
// inner scroll box that hides columns until scrolled), or a drawing's legend text outside the
// part of its SVG a reader can see (the SVG's box, within every ancestor that clips, within the
// window). Gives a fault per finding.
export async function layoutFaults(page) {
  return page.evaluate(() => {
    const faults = [];
    const width = window.innerWidth;
    const scrolled = document.documentElement.scrollWidth;
    if (scrolled > width) faults.push(`the page is ${scrolled} px wide in a ${width} px window`);
    for (const e of document.body.querySelectorAll('*'))
      if (e.clientWidth > 0 && e.scrollWidth > e.clientWidth + 1) {
        const name = `${e.tagName.toLowerCase()}${e.id ? `#${e.id}` : ''}` +
          `${typeof e.className === 'string' && e.className ? `.${e.className.split(' ').join('.')}` : ''}`;
        faults.push(`${name} holds ${e.scrollWidth} px in ${e.clientWidth} px: what is past its edge is cut`);
      }
    const clips = (style) => style.overflowX !== 'visible' || style.overflowY !== 'visible' ||
      /paint|content|strict/.test(style.contain);
    for (const [index, svg] of [...document.querySelectorAll('svg')].entries()) {
      const box = svg.getBoundingClientRect();
      const seen = { left: Math.max(box.left, 0), right: Math.min(box.right, width),
                     top: box.top, bottom: box.bottom };
      for (let e = svg.parentElement; e && e !== document.documentElement; e = e.parentElement) {
        if (!clips(getComputedStyle(e))) continue;
        const r = e.getBoundingClientRect();
        seen.left = Math.max(seen.left, r.left), seen.right = Math.min(seen.right, r.right);
        seen.top = Math.max(seen.top, r.top), seen.bottom = Math.min(seen.bottom, r.bottom);
      }
      const name = svg.closest('figure')?.className || `svg ${index + 1}`;
      for (const text of svg.querySelectorAll('.legend text')) {
        const r = text.getBoundingClientRect();
        if (r.left < seen.left - 0.5 || r.right > seen.right + 0.5 ||
            r.top < seen.top - 0.5 || r.bottom > seen.bottom + 0.5)
          faults.push(`${name}: legend "${text.textContent}" reaches ${Math.round(r.right)} px, ` +
                      `the drawing is seen from ${Math.round(seen.left)} to ${Math.round(seen.right)} px`);
      }
    }
    return faults;
  });
}
