// The game's frame without drawing in the page (the headless runner in WebAssembly, &headless=N)
// against the desktop's headless runner, on the benchmark's scenario
// (tools/bench/make_scenario.py: level_1 with N boxes and N/10 slots), both with --timing.
//   node scenario_bench.mjs [N...]     (default 10 1000; FRAMES=20220 frames at 1/60 s)
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import path from 'node:path';
import { repo, pageDir, servePage, launch } from './browser.mjs';
import { nativeBinary } from './native.mjs';

const sizes = process.argv.slice(2).length ? process.argv.slice(2) : ['10', '1000'];
const frames = Number(process.env.FRAMES || 20220);
const dir = mkdtempSync(path.join(pageDir, 'bench-'));
const { server, base } = await servePage();
const browser = await launch();
try {
  for (const n of sizes) {
    execFileSync('python3', [path.join(repo, 'tools/bench/make_scenario.py'), n, dir]);
    const rel = path.basename(dir);
    const page = await browser.newPage();
    await page.goto(`${base}index.html?scene=${rel}/scenario_${n}.json&replay=${rel}/scenario.txt` +
      `&store=memory&headless=${frames}`);
    await page.waitForFunction(() => document.getElementById('result').textContent,
      { timeout: 600000, polling: 500 });
    const web = JSON.parse(await page.evaluate(() => document.getElementById('result').textContent));
    await page.close();
    const native = JSON.parse(execFileSync(nativeBinary, ['--headless', '--no-ads', '--fresh-store',
      '--scene', path.join(dir, `scenario_${n}.json`), '--input', path.join(dir, 'scenario.txt'),
      '--frames', String(frames), '--timing', '-']).toString().trim().split('\n').pop());
    console.log(`N=${n}: frame median ${web.frame_us.median} us in the page, ` +
      `${native.frame_us.median} us natively (mean ${web.frame_us.mean} / ${native.frame_us.mean})`);
    console.log(JSON.stringify({ n: Number(n), frames, page: web, native }));
  }
} finally {
  await browser.close();
  server.close();
  rmSync(dir, { recursive: true, force: true });
}
