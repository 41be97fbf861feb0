// The tuning page's answers checked against the command line, in Debian's headless Chromium:
// how a typed value is read (against `oarlume-sim ini` over a table of texts), that a text the
// plug-in would not read as typed is neither ridden nor written, the comparison with the shipped
// settings and with a file picked in the browser, the scenarios chosen for the maneuvers
// changed (against `compare` without --scenario), the kept versions and Restore, and the layout
// of several scenarios at 1024 and 1440 px. Takes the program and --shots DIR; gives a line per
// fault, screenshots, exit 1 on any fault.
import { execFileSync, spawnSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import {
  drawnWhole, launchChromium, layoutFaults, openTuningPage, startCheck, startServe, widths,
} from './chromium.mjs';

const { faults, expect } = startCheck('tuning check', 240);
const [binary, , shots = 'build/browser'] = process.argv.slice(2);
const source = resolve(new URL('../..', import.meta.url).pathname);
const shipped = join(source, 'Oarlume.ini');

const drawnCount = (page) => page.evaluate(() => Number(document.body.dataset.drawn));
const redrawn = (page, before) =>
  page.waitForFunction((n) => Number(document.body.dataset.drawn) > n, before);
const rowOf = (page, field) => page.locator('.setting', { has: page.locator(field) });
// Waits for what the page should come to show; a fault when it does not within 15 s.
const eventually = (page, fault, shows, arg) =>
  page.waitForFunction(shows, arg, { timeout: 15_000 }).then(() => true, () => {
    faults.push(fault);
    return false;
  });

// The figures of the first scenario's summary, as drawn: {reference: {key: value}, edited: ...}.
const summaryOf = (page) => page.evaluate(() => {
  const figures = (kind) => Object.fromEntries(
    [...document.querySelectorAll(`.ride .summary td.${kind}`)].map((td) => [td.dataset.key,
      td.dataset.value === '' ? null : Number(td.dataset.value)]));
  return { reference: figures('reference'), edited: figures('edited'),
           heads: [...document.querySelectorAll('.ride .summary tr:first-child th')].map((th) => th.textContent) };
});

// What `oarlume-sim ini` says of a file holding text as [MEDIUM] STAMINA_DRAIN's value: the
// integer found, the value used, and whether it warns about the value (the page must not ride
// a value the checker warns about).
function cliReading(folder, text) {
  const file = join(folder, 'reading.ini');
  const bytes = readFileSync(shipped, 'utf8');
  expect(/^STAMINA_DRAIN=1000$/m.test(bytes), 'the shipped file has no [MEDIUM] STAMINA_DRAIN=1000');
  writeFileSync(file, bytes.replace(/^STAMINA_DRAIN=1000$/m, `STAMINA_DRAIN=${text}`));
  const { stdout } = spawnSync(binary, ['ini', file], { encoding: 'utf8' });
  const row = stdout.split('\n').map((line) => line.trim().split(/\s+/))
    .find((cells) => cells[1] === 'MEDIUM' && cells[2] === 'STAMINA_DRAIN');
  return { found: Number(row[3]), used: row[4],
           rides: !stdout.includes('[MEDIUM] STAMINA_DRAIN = ') };
}

// Each text typed into the field: the page's "used as" and whether it rides equal what the
// command line reads from a file holding it; a text not ridden leaves the figures as they were
// and says beside the field what the plug-in would read and which value the figures are of.
async function readingsAsTheCommandLine(page, folder) {
  const field = '#field-MEDIUM-STAMINA_DRAIN';
  const texts = ['99999999999', '4294967296', '4294967295', '-5', '1.5', '1e3', ' 1500 ', '007', '+5',
                 '0x10', '', 'abc'];
  let showing = 1000;
  for (const text of texts) {
    const cli = cliReading(folder, text);
    const before = await drawnCount(page);
    const figures = await summaryOf(page);
    await page.fill(field, text);
    await page.waitForFunction(([f, t]) =>
      document.querySelector(f).closest('.setting').dataset.read === t, [field, text]);
    const shown = await page.evaluate((f) => {
      const row = document.querySelector(f).closest('.setting');
      return { used: row.querySelector('.used').dataset.used, ridden: !row.classList.contains('not-ridden'),
               note: row.querySelector('.not-ridden').textContent,
               invalid: document.querySelector(f).getAttribute('aria-invalid') === 'true' };
    }, field);
    const what = `typed ${JSON.stringify(text)}`;
    expect(shown.used === cli.used, `${what}: the page says used as ${shown.used}, ini says ${cli.used}`);
    expect(shown.ridden === cli.rides,
           `${what}: the page ${shown.ridden ? 'rides' : 'does not ride'} it, ini ${cli.rides ? 'takes it as typed' : 'warns'}`);
    if (cli.rides) {
      await redrawn(page, before);
      const changed = await page.textContent('#differing');
      expect(changed.includes(`STAMINA_DRAIN: 1000 → ${cli.found}`), `${what}: the keys that differ say "${changed}"`);
      showing = cli.found;
      continue;
    }
    const wanted = `not ridden: the plug-in would read ${cli.found} from this; showing ${showing}`;
    expect(shown.note.startsWith(wanted), `${what}: beside the field "${shown.note}", wanted "${wanted}"`);
    expect(shown.invalid, `${what}: the field is not marked`);
    await page.waitForTimeout(300);  // a ride it started would be drawn by now
    expect(await drawnCount(page) === before, `${what}: the page rode it`);
    expect(JSON.stringify(await summaryOf(page)) === JSON.stringify(figures), `${what}: the figures changed`);
  }
}

// With a text not ridden in a field, Save and Download write nothing and say why next to
// themselves; undo brings the field back and the reason goes.
async function saveAndDownloadRefuse(page, ini) {
  const before = readFileSync(ini, 'utf8');
  const field = '#field-MEDIUM-STAMINA_DRAIN';
  await page.fill(field, '1.5');
  await page.waitForFunction((f) => document.querySelector(f).closest('.setting').dataset.read === '1.5', field);
  await page.click('#save');
  const refusal = await page.textContent('#actions-problem');
  expect(/^Not saved: STAMINA_DRAIN holds a value the plug-in would not read as typed/.test(refusal),
         `next to Save: "${refusal}"`);
  expect(await page.evaluate((f) => document.activeElement === document.querySelector(f), field),
         'the field at fault does not have the focus after Save refused');
  let downloads = 0;
  const counted = () => { downloads += 1; };
  page.on('download', counted);
  await page.click('#download');
  expect((await page.textContent('#actions-problem')).startsWith('Not downloaded: STAMINA_DRAIN'),
         `next to Download: "${await page.textContent('#actions-problem')}"`);
  await page.waitForTimeout(500);
  page.off('download', counted);
  expect(downloads === 0, 'Download downloaded a file with a value not ridden');
  expect(readFileSync(ini, 'utf8') === before, 'Save wrote a file with a value not ridden');
  await rowOf(page, field).locator('.undo').click();
  expect(await page.inputValue(field) === '1000', 'undo did not bring back the value as loaded');
  expect(await page.textContent('#actions-problem') === '', 'the reason stays after undo');
}

// Compared with the shipped settings, then with a file picked in the browser: the tables and
// drawings name the reference, its figures are the command line's ride of that file, and the
// picked file goes to the server as text and name, never as a path.
async function comparesWithTheReferencePicked(page, folder) {
  const ride = (file) => JSON.parse(execFileSync(binary, ['ride', '--ini', file, '--scenario', 'tour', '--json'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] })).summary;
  const previews = [];
  const listen = (request) => { if (request.url().endsWith('/api/preview')) previews.push(request.postData()); };
  page.on('request', listen);
  const check = async (label, file, differing) => {
    const shown = await summaryOf(page);
    expect(shown.heads[1] === label, `the summary's reference column is "${shown.heads[1]}", not "${label}"`);
    const cli = ride(file);
    for (const [key, value] of Object.entries(shown.reference))
      expect(value === cli[key], `${label}: ${key} ${value}, ride --json of the file ${cli[key]}`);
    const keys = await page.textContent('#differing');
    for (const line of differing) expect(keys.includes(line), `${label}: the keys that differ lack "${line}": ${keys}`);
    const legend = await page.evaluate(() => [...document.querySelectorAll('.ride figure.track svg .legend text')]
      .map((t) => t.textContent));
    expect(legend.includes(label), `${label}: the track's legend is ${JSON.stringify(legend)}`);
  };
  await page.selectOption('#reference', 'shipped');
  if (await eventually(page, 'no summary against "shipped"', (l) => document.querySelector('.ride .summary th:nth-child(2)')?.textContent === l, 'shipped'))
    await check('shipped', shipped, ['[MEDIUM] TURNING_FORCE_LEFT_RIGHT: 600 → 650']);

  const other = join(folder, 'other.ini');
  writeFileSync(other, readFileSync(shipped, 'utf8').replace(/^GOING_STRAIGHT_FORCE_FORWARD=1500$/m,
                                                               'GOING_STRAIGHT_FORCE_FORWARD=2000'));
  const [chooser] = await Promise.all([page.waitForEvent('filechooser'), page.selectOption('#reference', 'picked')]);
  await chooser.setFiles(other);
  if (await eventually(page, 'no summary against the picked file', (l) => document.querySelector('.ride .summary th:nth-child(2)')?.textContent === l, 'picked other.ini'))
    await check('picked other.ini', other, ['[MEDIUM] GOING_STRAIGHT_FORCE_FORWARD: 2000 → 1500',
                                            '[MEDIUM] TURNING_FORCE_LEFT_RIGHT: 600 → 650']);
  // A file too large to send once escaped as JSON (a CRLF is four bytes there) is refused in the
  // browser, and the figures go on comparing with the file picked before.
  const big = join(folder, 'big.ini');
  writeFileSync(big, readFileSync(shipped, 'utf8') + ';\r\n'.repeat(15000));
  await page.setInputFiles('#reference-file', big);
  await eventually(page, 'no word that big.ini is too large to compare with', () =>
    document.getElementById('status').textContent.startsWith('not compared: big.ini'));
  const field = '#field-MEDIUM-STAMINA_DRAIN';
  for (const value of ['1100', '1000']) {
    const before = await drawnCount(page);
    await page.fill(field, value);
    await eventually(page, `after big.ini, ${value} is not drawn against other.ini`, ([n, l]) =>
      Number(document.body.dataset.drawn) > n &&
      document.querySelector('.ride .summary th:nth-child(2)')?.textContent === l, [before, 'picked other.ini']);
  }
  page.off('request', listen);
  const last = JSON.parse(previews.at(-1));
  expect(last.reference?.text === readFileSync(other, 'utf8') && last.reference?.name === 'other.ini',
         `the preview's reference is ${JSON.stringify(last.reference)?.slice(0, 80)}`);
  expect(!previews.some((body) => body.includes(folder)), 'a preview sent a path of this machine');

  await page.selectOption('#reference', 'loaded');
  await eventually(page, 'no summary against the file as loaded', (l) => document.querySelector('.ride .summary th:nth-child(2)')?.textContent === l, 'as loaded');
}

// "The maneuvers I changed": the page rides and names the scenarios that compare without
// --scenario chooses for the same two files, each with what it was chosen for; all of them fit
// 1024 and 1440 px.
async function ridesTheScenariosChosen(page, folder, ini) {
  await page.fill('#field-TURNING_NOT_ROWING_FORWARD-FAST_SPEED_BACKWARDS_FORCE', '1300');
  await page.fill('#field-MEDIUM-STAMINA_DRAIN', '1400');
  await page.waitForFunction(() => document.querySelectorAll('.setting.changed').length === 2);
  await page.selectOption('#scenario', { label: 'the maneuvers I changed' });
  // Drawn from the chosen scenarios with both changes: a ride of the tour may land first.
  await eventually(page, 'no scenarios chosen for the two changes', () =>
    document.querySelectorAll('#differing li').length === 2 &&
    document.getElementById('compared').textContent.includes('isolate'));
  const [download] = await Promise.all([page.waitForEvent('download'), page.click('#download')]);
  const edited = join(folder, 'edited.ini');
  await download.saveAs(edited);
  const cli = JSON.parse(execFileSync(binary, ['compare', ini, edited, '--json'],
    { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] }));
  const wanted = cli.comparisons.map((c) => `${c.scenario.name}: chosen for ${c.chosen_for.join(', ')}`);
  const shown = await page.evaluate(() => [...document.querySelectorAll('.ride')].map((section) =>
    `${section.dataset.scenario}: ${section.querySelector('.ride-title small')?.textContent}`));
  expect(wanted.length > 1, `compare chose ${wanted.length} scenario(s)`);
  expect(JSON.stringify(shown) === JSON.stringify(wanted),
         `the page rides ${JSON.stringify(shown)}, compare chooses ${JSON.stringify(wanted)}`);
  const taken = [];
  await drawnWhole(page);
  for (const width of widths) {
    await page.setViewportSize({ width, height: 900 });
    for (const fault of await layoutFaults(page)) faults.push(`chosen scenarios at ${width} px: ${fault}`);
    taken.push(join(shots, `tuning-${width}.png`));
    await page.screenshot({ path: taken.at(-1), fullPage: true });
  }
  await page.setViewportSize({ width: 1400, height: 1000 });
  await page.selectOption('#scenario', 'tour');
  await eventually(page, 'the tour is not drawn again', () =>
    document.querySelectorAll('.ride').length === 1 && document.querySelector('.ride').dataset.scenario === 'tour');
  return taken;
}

// Two Saves keep the file as it first was as FILE.orig and the one before as FILE.bak; the
// page lists both, and Restore asks first (a No changes nothing), then brings the first back
// and leaves no edit of the page standing.
async function keepsAndRestoresVersions(page, ini) {
  const original = readFileSync(ini, 'utf8');
  const field = '#field-MEDIUM-STAMINA_DRAIN';
  const saveNow = async () => {
    await page.click('#save');
    await page.waitForFunction(() => document.getElementById('saved').textContent.startsWith('saved'));
    await page.evaluate(() => { document.getElementById('saved').textContent = ''; });
  };
  await saveNow();  // the two values changed by the check before
  const first = readFileSync(ini, 'utf8');
  await page.fill(field, '1600');
  await page.waitForFunction((f) => document.querySelector(f).closest('.setting').classList.contains('changed'), field);
  await saveNow();
  const second = readFileSync(ini, 'utf8');
  expect(readFileSync(`${ini}.orig`, 'utf8') === original, 'FILE.orig is not the file before the first Save');
  expect(readFileSync(`${ini}.bak`, 'utf8') === first, 'FILE.bak is not the version before the latest Save');
  await page.waitForFunction(() => document.querySelectorAll('#version-list li').length === 2);
  const listed = await page.evaluate(() => [...document.querySelectorAll('#version-list li code')].map((c) => c.textContent));
  expect(JSON.stringify(listed) === '["Oarlume.ini.orig","Oarlume.ini.bak"]', `the versions listed: ${JSON.stringify(listed)}`);

  await page.fill(field, '4321');  // unsaved when Restore is asked for
  await page.waitForFunction((f) => document.querySelector(f).closest('.setting').classList.contains('changed'), field);
  const restoreOrig = page.locator('#version-list li[data-version="orig"] .restore');
  let asked = '';
  page.once('dialog', (dialog) => { asked = dialog.message(); dialog.dismiss(); });
  await restoreOrig.click();
  expect(/unsaved change/.test(asked), `Restore asked "${asked}", not about the unsaved change`);
  expect(readFileSync(ini, 'utf8') === second, 'Restore went ahead though the tuner said no');
  expect(await page.inputValue(field) === '4321', 'Restore refused, yet the edit went');

  page.once('dialog', (dialog) => dialog.accept());
  await restoreOrig.click();
  await page.waitForFunction(() => document.getElementById('saved').textContent.startsWith('restored'));
  await eventually(page, 'after Restore, keys still differ from the file as loaded', () =>
    document.getElementById('differing').textContent.includes('No value differs'));
  expect(readFileSync(ini, 'utf8') === original, 'Restore did not bring back the first version');
  expect(readFileSync(`${ini}.bak`, 'utf8') === second, 'Restore did not keep the version it replaced');
  expect(await page.inputValue(field) === '1000', `after Restore the field shows ${await page.inputValue(field)}`);
  const changed = await page.locator('.setting.changed').count();
  expect(changed === 0, `${changed} rows still marked changed after Restore`);
}

async function main() {
  const folder = mkdtempSync(join(tmpdir(), 'oarlume-tuning-check-'));
  const ini = join(folder, 'Oarlume.ini');
  const served = readFileSync(shipped, 'utf8').replace(/^TURNING_FORCE_LEFT_RIGHT=600$/m, 'TURNING_FORCE_LEFT_RIGHT=650');
  writeFileSync(ini, served);
  mkdirSync(shots, { recursive: true });
  let taken = [];
  const server = await startServe(binary, ['--ini', ini, '--scenario', 'tour']);
  const browser = await launchChromium({ width: 1400, height: 1000 });
  try {
    const page = await openTuningPage(browser, server, faults);
    // Each part on its own: a part that cannot go on is one fault, and the next still runs.
    const parts = [
      ['readings', () => readingsAsTheCommandLine(page, folder)],
      ['refusals', () => saveAndDownloadRefuse(page, ini)],
      ['references', () => comparesWithTheReferencePicked(page, folder)],
      ['chosen scenarios', async () => { taken = await ridesTheScenariosChosen(page, folder, ini); }],
      ['versions', () => keepsAndRestoresVersions(page, ini)],
    ];
    for (const [name, run] of parts)
      await run().catch((error) => faults.push(`${name}: ${String(error.message ?? error).split('\n')[0]}`));
  } finally {
    await browser.close();
    const code = await server.stop();
    expect(code === 0, `oarlume-sim serve ended with ${code} on SIGTERM`);
    rmSync(folder, { recursive: true, force: true });
  }
  for (const fault of faults) console.log(`  FAULT tuning page: ${fault}`);
  console.log(`tuning page: screenshots ${taken.join(', ') || 'none'}; ` +
              `${faults.length === 0 ? 1 : 0} passed, ${faults.length === 0 ? 0 : 1} failed`);
  process.exitCode = faults.length === 0 ? 0 : 1;
}

main().catch((error) => {
  console.error(`tuning check: ${error.stack ?? error}`);
  process.exit(1);
});
