// From launch to the tuning page answering: the program started (serve on a free port), its
// address read, GET / answered whole; then stopped, and again. Takes the program (--runner
// RUNNER starts it: cmake/wineRun.sh for OarlumeTuner.exe), --count N and --out FILE; gives the
// first launch, the median and the slowest, in ms.
import { copyFileSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { checkArguments, exitAfter, startServe } from '../tests/browser/chromium.mjs';

const { program, options } = checkArguments(process.argv.slice(2));
const count = Number(options.count ?? 7);
const source = resolve(new URL('..', import.meta.url).pathname);

exitAfter('serve start bench', 300);

async function main() {
  const folder = mkdtempSync(join(tmpdir(), 'oarlume-serve-start-'));
  const ini = join(folder, 'Oarlume.ini');
  copyFileSync(join(source, 'Oarlume.ini'), ini);
  const times = [];
  try {
    for (let i = 0; i < count; ++i) {
      const began = performance.now();
      const server = await startServe(program, ['--ini', ini]);
      try {
        const answer = await fetch(server.url);
        const page = await answer.text();
        if (answer.status !== 200 || !page.includes('<title>')) throw new Error(`${server.url} answered ${answer.status}`);
        times.push(performance.now() - began);
      } finally {
        await server.stop();
      }
    }
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
  const sorted = [...times].sort((a, b) => a - b);
  const figures = { samples: times.length, first_ms: times[0], median_ms: sorted[Math.floor((sorted.length - 1) / 2)],
                    slowest_ms: sorted.at(-1) };
  console.log(JSON.stringify(figures));
  if (options.out) writeFileSync(options.out, JSON.stringify(figures));
}

main().catch((error) => {
  console.error(`serve start bench: ${error.stack ?? error}`);
  process.exit(1);
});
