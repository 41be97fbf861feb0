// Opens each oarlume-sim HTML report named on the command line in Debian's headless Chromium,
// in a window 1024 and 1440 px wide. Takes pages and --shots DIR; gives a line per page, its
// screenshot at each width, and exit 1 on a fault.
import { mkdirSync, writeFileSync } from 'node:fs';
import { basename, join, resolve } from 'node:path';
import { pathToFileURL } from 'node:url';
import { coloursOf, exitAfter, launchChromium, layoutFaults, widths } from './chromium.mjs';

// Stops the whole check if the browser hangs: no test may outlive its bound.
exitAfter('browser check', 120);

function parseArguments(argv) {
  const pages = [];
  let shots = 'build/browser';
  for (let i = 0; i < argv.length; ++i) {
    if (argv[i] === '--shots') shots = argv[++i];
    else pages.push(resolve(argv[i]));
  }
  if (pages.length === 0) {
    console.error('usage: node checkPage.mjs PAGE.html... [--shots DIR]');
    process.exit(2);
  }
  return { pages, shots };
}

// What the page shows a reader: its tables with their rows, and the drawings with their size,
// number of shapes and legend texts.
async function contentOf(page) {
  return page.evaluate(() => {
    const measure = (svg) => {
      const box = svg.getBoundingClientRect();
      return { width: box.width, height: box.height,
               shapes: svg.querySelectorAll('polyline, path, rect, circle, line').length,
               lines: svg.querySelectorAll('polyline').length,
               legend: svg.querySelectorAll('.legend text').length };
    };
    const drawing = (selector) => {
      const svg = document.querySelector(selector);
      return svg ? measure(svg) : null;
    };
    return {
      tables: [...document.querySelectorAll('table')].map((t) => t.rows.length),
      track: drawing('figure.track svg'),
      plot: drawing('figure.plot svg'),
      aligned: [...document.querySelectorAll('figure.aligned svg')].map(measure),
      title: document.querySelector('h1')?.textContent ?? '',
    };
  });
}

// Loads one page and returns a list of faults, empty when the page is as it should be.
async function checkPage(context, path, shots) {
  const faults = [];
  const url = pathToFileURL(path).href;
  const page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') faults.push(`console error: ${message.text()}`);
  });
  page.on('pageerror', (error) => faults.push(`page error: ${error.message}`));
  page.on('request', (request) => {
    if (request.url() !== url) faults.push(`fetched ${request.url()}: the page must stand alone`);
  });
  await page.goto(url, { waitUntil: 'load', timeout: 30_000 });
  const content = await contentOf(page);
  if (content.tables.length < 2 || content.tables.some((rows) => rows < 2))
    faults.push(`tables: ${JSON.stringify(content.tables)}, wanted two or more with rows`);
  for (const name of ['track', 'plot']) {
    const d = content[name];
    if (!d || d.width < 200 || d.height < 200 || d.shapes < 20)
      faults.push(`${name} drawing missing or empty: ${JSON.stringify(d)}`);
  }
  // Aligned drawings however short a maneuver is: each file (one without a legend) a line in
  // the heading and the speed panel.
  if (content.aligned.length === 0) faults.push('no aligned drawing');
  for (const d of content.aligned)
    if (d.width < 200 || d.height < 150 || d.lines < 2 * Math.max(d.legend, 1))
      faults.push(`aligned drawing missing or empty: ${JSON.stringify(d)}`);
  for (const name of ['track', 'plot'])
    if (content[name] && content[name].legend === 0) faults.push(`${name} drawing has no legend`);
  mkdirSync(shots, { recursive: true });
  const taken = [];
  for (const width of widths) {
    await page.setViewportSize({ width, height: 900 });
    for (const fault of await layoutFaults(page)) faults.push(`at ${width} px: ${fault}`);
    const shot = join(shots, `${basename(path, '.html')}-${width}.png`);
    const png = await page.screenshot({ fullPage: true });
    writeFileSync(shot, png);
    const colours = await coloursOf(page, png);
    if (colours.distinct < 50 || colours.commonestShare > 0.97)
      faults.push(`screenshot at ${width} px looks blank: ${JSON.stringify(colours)}`);
    taken.push(shot);
  }
  console.log(`${basename(path)}: "${content.title}", tables ${JSON.stringify(content.tables)}, ` +
              `screenshots ${taken.join(', ')}`);
  await page.close();
  return faults;
}

async function main() {
  const { pages, shots } = parseArguments(process.argv.slice(2));
  let failed = 0;
  const browser = await launchChromium();
  const context = browser.context;
  try {
    for (const path of pages) {
      const faults = await checkPage(context, path, shots);
      for (const fault of faults) console.log(`  FAULT ${basename(path)}: ${fault}`);
      if (faults.length > 0) ++failed;
    }
  } finally {
    await browser.close();
  }
  console.log(`browser: ${pages.length - failed} passed, ${failed} failed`);
  process.exitCode = failed > 0 ? 1 : 0;
}

main().catch((error) => {
  console.error(`browser check: ${error.stack ?? error}`);
  process.exit(1);
});
