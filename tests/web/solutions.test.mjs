// Every level's solution played in the page by headless Chromium wins as the desktop's headless
// runner wins it: the same recorded time (within one frame, since the browser's floating-point
// library may round the last bit differently) and the page's own frame times.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, writeFileSync } from 'node:fs';
import path from 'node:path';
import { repo, servePage, launch, openGame } from './browser.mjs';
import { nativeSolutionRun, kSolutionDt, kSolutionSeed } from './native.mjs';

const levels = readdirSync(path.join(repo, 'assets/solutions'))
  .filter((f) => /^level_\d+\.txt$/.test(f)).map((f) => f.replace(/\.txt$/, ''))
  .sort((a, b) => Number(a.split('_')[1]) - Number(b.split('_')[1]));
const parallel = Number(process.env.PARKING_WEB_PAGES || 6);

// Each browser plays one page at a time: Chromium pauses the frames of a page that is not its
// window's visible one.
let served;
const browsers = [];
const figures = {};
before(async () => {
  served = await servePage();
  for (let i = 0; i < parallel; ++i) browsers.push(await launch());
});
after(async () => {
  await Promise.all(browsers.map((b) => b.close()));
  served?.server.close();
  if (process.env.PARKING_WEB_FIGURES) writeFileSync(process.env.PARKING_WEB_FIGURES,
    JSON.stringify(figures, null, 1));
});

async function pageRun(browser, level) {
  const log = [];
  const query = `?scene=${level}&replay=solutions/${level}.txt&store=memory` +
    `&seed=${kSolutionSeed}&dt=${kSolutionDt}`;
  const page = await openGame(browser, served.base, query, { log, timeout: 60000 });
  try {
    await page.waitForFunction(() => document.getElementById('result').textContent,
      { timeout: 240000, polling: 500 });
    return JSON.parse(await page.evaluate(() => document.getElementById('result').textContent));
  } catch (e) {
    throw new Error(`${level}: ${e.message}\n${log.slice(-20).join('\n')}`);
  } finally {
    await page.close();
  }
}

// Each browser takes the next level as soon as it is free; each level is its own test.
const runs = new Map();
let queued = null;
function startAll() {
  if (queued) return;
  queued = [...levels];
  const settle = new Map(levels.map((l) => {
    let resolve, reject;
    const promise = new Promise((res, rej) => { resolve = res; reject = rej; });
    promise.catch(() => {});
    return [l, { promise, resolve, reject }];
  }));
  for (const [l, s] of settle) runs.set(l, s.promise);
  for (const browser of browsers) {
    (async () => {
      while (queued.length) {
        const level = queued.shift();
        try { settle.get(level).resolve(await pageRun(browser, level)); }
        catch (e) { settle.get(level).reject(e); }
      }
    })();
  }
}

for (const level of levels) {
  test(`${level}: the page's run of the solution wins as the native one does`, async () => {
    startAll();
    const native = nativeSolutionRun(level);
    const web = await runs.get(level);
    figures[level] = { web, native };
    assert.equal(web.scene, level);
    assert.equal(native.won, true, `${level}: the native run does not win`);
    assert.equal(web.won, true, `${level}: the page's run does not win`);
    assert.ok(Math.abs(web.time - native.time) <= kSolutionDt + 1e-6,
      `${level}: recorded ${web.time} s in the page, ${native.time} s natively`);
  });
}
