// The tuning page's answer to a keystroke, measured in Debian's headless Chromium: from a
// changed value to the page redrawn (summary, tables, both drawings painted), over the tour.
// Takes the program (--runner RUNNER starts it: cmake/wineRun.sh for OarlumeTuner.exe), --count N
// and --out FILE; gives median and 95th percentile.
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { checkArguments, exitAfter, launchChromium, startServe } from '../tests/browser/chromium.mjs';

const { program, options } = checkArguments(process.argv.slice(2));
const count = Number(options.count ?? 40);
const output = options.out;
const source = resolve(new URL('..', import.meta.url).pathname);

exitAfter('serve redraw bench', 300);

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil(p * sorted.length) - 1)];
const median = (values) => percentile([...values].sort((a, b) => a - b), 0.5);

async function main() {
  const folder = mkdtempSync(join(tmpdir(), 'oarlume-serve-bench-'));
  copyFileSync(join(source, 'Oarlume.ini'), join(folder, 'Oarlume.ini'));
  const server = await startServe(program, ['--ini', join(folder, 'Oarlume.ini'), '--scenario', 'tour']);
  const browser = await launchChromium({ width: 1400, height: 1000 });
  try {
    const page = await browser.context.newPage();
    await page.goto(server.url);
    await page.waitForSelector('body[data-drawn]');
    // One change at a time, each waited for, as a tuner types a value and looks.
    for (let i = 1; i <= count; ++i) {
      const drawn = await page.evaluate(() => Number(document.body.dataset.drawn));
      await page.fill('#field-MEDIUM-GOING_STRAIGHT_FORCE_FORWARD', String(1500 + 10 * i));
      await page.waitForFunction((n) => Number(document.body.dataset.drawn) > n, drawn);
    }
    const timings = (await page.evaluate(() => window.oarlumeTimings)).slice(1);  // not the first load
    const total = timings.map((t) => t.drawnAt - t.changedAt).sort((a, b) => a - b);
    const figures = {
      samples: total.length,
      median_ms: percentile(total, 0.5),
      p95_ms: percentile(total, 0.95),
      parts_median_ms: {
        waiting: median(timings.map((t) => t.askedAt - t.changedAt)),
        server: median(timings.map((t) => t.answeredAt - t.askedAt)),
        drawing: median(timings.map((t) => t.drawnAt - t.answeredAt)),
      },
    };
    console.log(JSON.stringify(figures));
    if (output) writeFileSync(output, JSON.stringify(figures));
  } finally {
    await browser.close();
    await server.stop();
    rmSync(folder, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error(`serve redraw bench: ${error.stack ?? error}`);
  process.exit(1);
});
