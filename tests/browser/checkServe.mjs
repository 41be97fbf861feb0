// The tuning page of oarlume-sim serve in Debian's headless Chromium, as a tuner uses it: load,
// change a value, check the figures against `ride --json`, see it fit windows 1024 and 1440 px
// wide, Download, Save, Reload after a change on disk. Takes the program, --runner RUNNER (how to
// start it, e.g. cmake/wineRun.sh for OarlumeTuner.exe), --ride PROGRAM (whose `ride --json` the
// page must match; default: the program itself) and --shots DIR; gives a line per check,
// screenshots, exit 1 on a fault.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import {
  checkArguments, coloursOf, drawnWhole, launchChromium, layoutFaults, openTuningPage, startCheck, startServe,
  widths,
} from './chromium.mjs';

const { faults, expect } = startCheck('serve page check', 120);
const { program, options } = checkArguments(process.argv.slice(2));
const shots = options.shots ?? 'build/browser';
// The figures the page must show come from this program's own ride (Linux's for the exe).
const ride = options.ride ?? program.binary;
const source = resolve(new URL('../..', import.meta.url).pathname);
// The browser's own console line for an answer a check asks for (Save's 409), not a fault.
const expectedConsole = new Set();

// The page's summary as drawn: each edited figure with the exact number it came from.
const summaryOf = (page) => page.evaluate(() => Object.fromEntries(
  [...document.querySelectorAll('.ride .summary td.edited')].map((td) => [td.dataset.key,
    td.dataset.value === '' ? null : Number(td.dataset.value)])));

async function changeAndCompare(page, folder) {
  const drawn = await page.evaluate(() => Number(document.body.dataset.drawn));
  await page.fill('#field-MEDIUM-GOING_STRAIGHT_FORCE_FORWARD', '2500');
  await page.waitForFunction((n) => Number(document.body.dataset.drawn) > n, drawn);
  const changed = await page.locator('.setting.changed').count();
  expect(changed === 1, `${changed} rows marked changed, wanted 1`);
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  const edited = join(folder, 'downloaded.ini');
  await download.saveAs(edited);
  const text = readFileSync(edited, 'utf8');
  expect(/^GOING_STRAIGHT_FORCE_FORWARD=2500$/m.test(text), 'the download lacks the new value');
  const ridden = JSON.parse(execFileSync(ride, ['ride', '--ini', edited, '--scenario', 'tour', '--json'],
                                         { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
  const shown = await summaryOf(page);
  for (const [key, value] of Object.entries(shown))
    expect(value === ridden.summary[key], `summary ${key}: page ${value}, ride --json ${ridden.summary[key]}`);
  expect(Object.keys(shown).length >= 8, `summary shows ${Object.keys(shown).length} figures`);
  return text;
}

// The page with its drawings at each width: nothing wider than the window, no legend cut off,
// every drawing there; a screenshot of each.
async function fitsEachWidth(page) {
  const written = [];
  await drawnWhole(page);
  for (const width of widths) {
    await page.setViewportSize({ width, height: 900 });
    for (const fault of await layoutFaults(page)) faults.push(`at ${width} px: ${fault}`);
    const drawn = await page.evaluate(() => ['track', 'plot', 'aligned'].filter(
      (name) => document.querySelector(`.ride figure.${name} svg .legend text`) === null));
    expect(drawn.length === 0, `at ${width} px, no legend in ${drawn.join(', ')}`);
    written.push(join(shots, `serve-${width}.png`));
    await page.screenshot({ path: written.at(-1), fullPage: true });
  }
  return written;
}

async function saveAndCheck(page, ini, original, downloaded) {
  await page.click('#save');
  await page.waitForFunction(() => document.getElementById('saved').textContent.startsWith('saved'));
  expect(readFileSync(ini, 'utf8') === downloaded, 'the saved file is not the downloaded text');
  expect(readFileSync(`${ini}.bak`, 'utf8') === original, 'FILE.bak is not the previous file');
  const changed = await page.locator('.setting.changed').count();
  expect(changed === 0, `${changed} rows still marked changed after Save`);
}

// Someone else changes one key on disk while the tuner has edited another: Save is refused,
// Reload shows the other key as the file has it, unmarked, and keeps the tuner's own edit, so
// the next Save writes both.
async function reloadKeepsOnlyTheTunersEdit(page, ini) {
  const theirs = '#field-MEDIUM-TURNING_FORCE_LEFT_RIGHT', mine = '#field-MEDIUM-STAMINA_DRAIN';
  const rowOf = (field) => page.locator('.setting', { has: page.locator(field) });
  const drawn = await page.evaluate(() => Number(document.body.dataset.drawn));
  await page.fill(mine, '1234');
  await page.waitForFunction((n) => Number(document.body.dataset.drawn) > n, drawn);
  const onDisk = readFileSync(ini, 'utf8').replace(/^TURNING_FORCE_LEFT_RIGHT=600$/m,
                                                   'TURNING_FORCE_LEFT_RIGHT=650');
  expect(onDisk.includes('TURNING_FORCE_LEFT_RIGHT=650'), 'no TURNING_FORCE_LEFT_RIGHT=600 to change');
  writeFileSync(ini, onDisk);
  expectedConsole.add('status of 409');
  await page.click('#save');
  await page.waitForSelector('#banner-reload', { state: 'visible' });
  const before = await page.evaluate(() => Number(document.body.dataset.drawn));
  await page.click('#banner-reload');  // the file as reloaded rides again
  // Reload's answer hides the banner; a ride that was already in flight may be drawn before it.
  await page.waitForSelector('#banner', { state: 'hidden' });
  await page.waitForFunction((n) => Number(document.body.dataset.drawn) > n, before);
  const shown = await page.inputValue(theirs);
  expect(shown === '650', `the key changed on disk shows ${shown}, not 650`);
  expect(!(await rowOf(theirs).getAttribute('class')).includes('changed'),
         'the key changed on disk is marked changed');
  const kept = await page.inputValue(mine);
  expect(kept === '1234', `the tuner's edit became ${kept}`);
  expect((await rowOf(mine).getAttribute('class')).includes('changed'),
         "the tuner's edit is not marked changed");
  await page.click('#save');
  await page.waitForFunction(() => document.getElementById('saved').textContent.startsWith('saved'));
  const saved = readFileSync(ini, 'utf8');
  expect(/^TURNING_FORCE_LEFT_RIGHT=650$/m.test(saved) && /^STAMINA_DRAIN=1234$/m.test(saved),
         'Save after Reload did not keep both edits');
}

async function main() {
  const folder = mkdtempSync(join(tmpdir(), 'oarlume-serve-check-'));
  const ini = join(folder, 'Oarlume.ini');
  copyFileSync(join(source, 'Oarlume.ini'), ini);
  const original = readFileSync(ini, 'utf8');
  let taken = [];
  const server = await startServe(program, ['--ini', ini]);
  const browser = await launchChromium({ width: 1400, height: 1000 });
  try {
    const page = await openTuningPage(browser, server, faults, {
      expectedConsole,
      onRequest: (r) => expect(r.url().startsWith(server.url) || r.url().startsWith('blob:'),
                               `fetched ${r.url()}: the page must stand alone`),
    });
    const note = await page.textContent('#physics-note');
    const rideText = execFileSync(ride, ['ride', '--ini', ini, '--scenario', 'forward', '--seconds', '1'],
                                  { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
    expect(note.length > 0 && rideText.includes(`\n${note}\n`), `the page's note "${note}" is not the one ride prints`);
    const downloaded = await changeAndCompare(page, folder);
    mkdirSync(shots, { recursive: true });
    const png = await page.screenshot({ path: join(shots, 'serve.png') });
    const colours = await coloursOf(page, png);
    expect(colours.distinct >= 50, `screenshot looks blank: ${JSON.stringify(colours)}`);
    taken = await fitsEachWidth(page);
    await saveAndCheck(page, ini, original, downloaded);
    await reloadKeepsOnlyTheTunersEdit(page, ini);
  } finally {
    await browser.close();
    const code = await server.stop();
    expect(code === 0, `${program.binary} serve ended with ${code} when stopped`);
    rmSync(folder, { recursive: true, force: true });
  }
  for (const fault of faults) console.log(`  FAULT serve page: ${fault}`);
  console.log(`serve page: screenshots ${[join(shots, 'serve.png'), ...taken].join(', ')}; ` +
              `${faults.length === 0 ? 1 : 0} passed, ` +
              `${faults.length === 0 ? 0 : 1} failed`);
  process.exitCode = faults.length === 0 ? 0 : 1;
}

main().catch((error) => {
  console.error(`serve page check: ${error.stack ?? error}`);
  process.exit(1);
});
