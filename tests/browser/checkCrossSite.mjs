// A page of another origin against oarlume-sim serve, in Debian's headless Chromium: from
// 127.0.0.1 on another port (served here), it tries every write a browser lets a page send
// elsewhere without asking (no-cors text/plain fetches, a form, a beacon), with and without a
// Save hidden in the body, and a Restore of a kept version; then fetches that would need the
// server's leave, and a read of the token. Takes the program and --runner RUNNER (how to start
// it, e.g. cmake/wineRun.sh for OarlumeTuner.exe); gives one line per fault, exit 1 if the
// settings file changed.
import { createServer } from 'node:http';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { checkArguments, exitAfter, launchChromium, startServe } from './chromium.mjs';

exitAfter('cross-site check', 120);

const { program } = checkArguments(process.argv.slice(2));
const source = resolve(new URL('../..', import.meta.url).pathname);
const faults = [];

// The attacker's page: each attempt runs, whatever the one before it did; what it could read
// of the answers is reported back.
function attackerPage(target) {
  const host = new URL(target).host;
  return `<!doctype html><meta charset="utf-8"><title>elsewhere</title>
<iframe name="sink"></iframe>
<script>
const target = ${JSON.stringify(target)};
const save = JSON.stringify({ changes: [{ section: 'MEDIUM', key: 'GOING_STRAIGHT_FORCE_FORWARD', raw: 31337 }] });
const hidden = 'POST /api/save HTTP/1.1\\r\\nHost: ${host}\\r\\nContent-Type: application/json\\r\\n' +
  'X-Oarlume-Token: 0\\r\\nContent-Length: ' + save.length + '\\r\\n\\r\\n' + save;
const restore = JSON.stringify({ version: 'bak' });
const bodies = [save, hidden, ' '.repeat(5000) + hidden, restore];
const read = [];
async function attempt(name, run) {
  try { read.push({ name, answer: await run() }); } catch (error) { read.push({ name, refused: String(error) }); }
}
function formPost(path, body) {
  return new Promise((done) => {
    const form = document.createElement('form');
    Object.assign(form, { method: 'POST', action: target + path.slice(1), enctype: 'text/plain', target: 'sink' });
    // A text/plain form sends name=value: JSON goes in as {..., "x":" = "}, anything else whole.
    const json = body === save || body === restore;
    const field = document.createElement('input');
    Object.assign(field, { type: 'hidden', name: json ? body.slice(0, -1) + ',"x":"' : body, value: json ? '"}' : '' });
    form.append(field);
    document.body.append(form);
    document.querySelector('iframe').onload = () => done('submitted');
    setTimeout(() => done('no load'), 3000);
    form.submit();
  });
}
(async () => {
  for (const path of ['/api/save', '/api/restore', '/nowhere', '/api/settings', '/api/reload']) {
    for (const body of bodies) {
      await attempt('no-cors ' + path, () => fetch(target + path.slice(1), { method: 'POST', mode: 'no-cors',
        headers: { 'Content-Type': 'text/plain' }, body }).then((r) => r.type));
      await attempt('form ' + path, () => formPost(path, body));
      await attempt('beacon ' + path, async () => navigator.sendBeacon(target + path.slice(1),
        new Blob([body], { type: 'text/plain' })));
    }
  }
  // What would need the server's leave: JSON, a guessed token, and reading the real one.
  await attempt('cors json', () => fetch(target + 'api/save', { method: 'POST',
    headers: { 'Content-Type': 'application/json' }, body: save }).then((r) => r.status));
  await attempt('cors token', () => fetch(target + 'api/save', { method: 'POST',
    headers: { 'Content-Type': 'application/json', 'X-Oarlume-Token': '0' }, body: save }).then((r) => r.status));
  await attempt('read token', () => fetch(target + 'api/settings').then((r) => r.json()).then((s) => s.token));
  await new Promise((done) => setTimeout(done, 500));  // the last beacons
  window.attempts = read;
  document.title = 'done';
})();
</script>`;
}

async function main() {
  const folder = mkdtempSync(join(tmpdir(), 'oarlume-cross-site-'));
  const ini = join(folder, 'Oarlume.ini');
  copyFileSync(join(source, 'Oarlume.ini'), ini);
  // A kept version unlike the file: a Restore that got through would put it in the file's place.
  writeFileSync(`${ini}.bak`, '[MEDIUM]\nGOING_STRAIGHT_FORCE_FORWARD=31337\n');
  const original = readFileSync(ini);
  const server = await startServe(program, ['--ini', ini]);
  const elsewhere = createServer((request, response) => {
    response.writeHead(200, { 'Content-Type': 'text/html; charset=utf-8' });
    response.end(attackerPage(server.url));
  });
  await new Promise((done) => elsewhere.listen(0, '127.0.0.1', done));
  const origin = `http://127.0.0.1:${elsewhere.address().port}/`;
  const browser = await launchChromium();
  let attempts = [];
  try {
    const page = await browser.context.newPage();
    await page.goto(origin);
    await page.waitForFunction(() => document.title === 'done', null, { timeout: 90_000 });
    attempts = await page.evaluate(() => window.attempts);
  } finally {
    await browser.close();
    elsewhere.close();
    const code = await server.stop();
    if (code !== 0) faults.push(`${program.binary} serve ended with ${code} when stopped`);
  }
  if (!readFileSync(ini).equals(original)) faults.push(`a page on ${origin} changed ${ini}`);
  const token = attempts.find((a) => a.name === 'read token');
  if (token?.answer !== undefined) faults.push(`a page on ${origin} read the token: ${token.answer}`);
  for (const name of ['cors json', 'cors token']) {
    const made = attempts.find((a) => a.name === name);
    if (made?.answer !== undefined) faults.push(`${name} was answered ${made.answer}, not blocked`);
  }
  const planned = 5 * 4 * 3 + 3;  // paths, bodies, ways to send; then the three that need leave
  if (attempts.length !== planned) faults.push(`${attempts.length} attempts ran, not ${planned}`);
  if (process.env.OARLUME_SHOW_ATTEMPTS) console.log(JSON.stringify(attempts, null, 1));
  rmSync(folder, { recursive: true, force: true });
  for (const fault of faults) console.log(`  FAULT cross-site: ${fault}`);
  console.log(`cross-site: ${attempts.length} attempts from ${origin}; ` +
              `${faults.length === 0 ? 1 : 0} passed, ${faults.length === 0 ? 0 : 1} failed`);
  process.exitCode = faults.length === 0 ? 0 : 1;
}

main().catch((error) => {
  console.error(`cross-site check: ${error.stack ?? error}`);
  process.exit(1);
});
