// A player on a touch screen: menu, Play, level 1, the throttle pedal held with one finger while
// another turns the steering wheel one way and back, a win; after a reload the record is still there (kept in
// IndexedDB) and the level selection shows level 2 open. Touches go in through the DevTools
// protocol, as a phone's would.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { servePage, launch, openGame } from './browser.mjs';

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const shots = process.env.PARKING_WEB_SHOTS;  // a folder to keep the screenshots in

// Where things are on the 1280x720 screen (the level selection's cards, level 1's controls).
const at = { play: [640, 316], level1: [640, 330], adClose: [1208, 72], ready: [640, 480],
  throttle: [1200, 590], brake: [1075, 605], wheelTop: [150, 470], level2Lock: [898, 398],
  approach: [720, 264], parkedNose: [764, 264] };

function touches(cdp) {
  const send = (type, touchPoints) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints });
  return {
    send,
    async tap([x, y]) {
      await send('touchStart', [{ x, y, id: 1 }]);
      await wait(80);
      await send('touchEnd', []);
      await wait(400);
    },
  };
}

// The stored records as the page's file system holds them (synced from IndexedDB on load):
// the store file and its journal.
async function storeHolds(page, key) {
  return page.evaluate((k) => FS.readdir('/data').filter((f) => f.startsWith('store.sqlite'))
    .some((f) => new TextDecoder('latin1').decode(FS.readFile('/data/' + f)).includes(k)), key);
}

async function pixel(page, [x, y]) {
  const png = await page.screenshot({ clip: { x, y, width: 1, height: 1 }, encoding: 'base64' });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = c.height = 1;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    return [...g.getImageData(0, 0, 1, 1).data.slice(0, 3)];
  }, png);
}

const whiteish = (rgb) => rgb.every((v) => v > 200);

test('two fingers win level 1 by touch, and the record survives a reload', async () => {
  const profile = mkdtempSync(path.join(tmpdir(), 'parking-web-'));
  const { server, base } = await servePage();
  const browser = await launch({ userDataDir: profile });
  const log = [];
  try {
    const page = await openGame(browser, base, '', { log });
    const touch = touches(await page.createCDPSession());
    await wait(1000);
    await touch.tap(at.play);
    await wait(1500);
    const lockBefore = await pixel(page, at.level2Lock);
    if (shots) await page.screenshot({ path: path.join(shots, 'touch-selection-before.png') });
    assert.ok(whiteish(lockBefore), 'level 2 starts locked: ' + lockBefore);
    await touch.tap(at.level1);
    await wait(2500);
    await touch.tap(at.adClose);  // an interstitial may come first; nothing is there otherwise
    await wait(800);
    if (shots) await page.screenshot({ path: path.join(shots, 'touch-level_1.png') });
    await touch.tap(at.ready);
    await wait(4200);  // the countdown: 3, 2, 1 and Go
    // Finger 1 holds the throttle; finger 2 turns the wheel a little each way while it does.
    const [tx, ty] = at.throttle;
    const [wx, wy] = at.wheelTop;
    await touch.send('touchStart', [{ x: tx, y: ty, id: 1 }]);
    await touch.send('touchStart', [{ x: tx, y: ty, id: 1 }, { x: wx, y: wy, id: 2 }]);
    for (const dx of [6, 12, 6, 0, -6, -12, -6, 0]) {
      await wait(20);
      await touch.send('touchMove', [{ x: tx, y: ty, id: 1 }, { x: wx + dx, y: wy, id: 2 }]);
    }
    // The wheel finger lifts: a touch point left out of the list is released.
    await touch.send('touchMove', [{ x: tx, y: ty, id: 1 }]);
    // As a player would: the foot comes off as the car's nose nears the slot, then short taps
    // bring it in until the nose is near the far line, the whole car inside (it stops when the
    // throttle is let go).
    const noseAt = ([x, y], timeout) => page.waitForFunction(([px, py]) => {
      // Read right after the game's own frame, while the drawing buffer still holds it.
      const gl = document.getElementById('canvas').getContext('webgl');
      const rgb = new Uint8Array(4);
      gl.readPixels(px, gl.drawingBufferHeight - 1 - py, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, rgb);
      return Math.max(rgb[0], rgb[1], rgb[2]) - Math.min(rgb[0], rgb[1], rgb[2]) > 60;
    }, { polling: 'raf', timeout }, [x, y]).then(() => true, () => false);
    assert.ok(await noseAt(at.approach, 8000), 'the car drove up to the slot');
    await touch.send('touchEnd', []);
    await wait(1500);
    for (let tap = 0; tap < 30 && !(await noseAt(at.parkedNose, 300)); ++tap) {
      await touch.send('touchStart', [{ x: tx, y: ty, id: 3 }]);
      await wait(120);
      await touch.send('touchEnd', []);
      await wait(900);
    }
    // The car must stand in the slot for a while; the win writes the level's time.
    await page.waitForFunction(() => Module.parking.syncs > 0 && !Module.parking.syncing,
      { timeout: 20000 });
    await wait(4000);
    await page.waitForFunction(() => !Module.parking.syncing, { timeout: 10000 });
    if (shots) await page.screenshot({ path: path.join(shots, 'touch-win.png') });
    assert.ok(await storeHolds(page, 'level_1_time'), 'the win stored level 1\'s time');

    await page.reload();
    await page.waitForFunction(() => window.Module && Module.parking && Module.parking.firstFrameMs,
      { timeout: 30000 });
    assert.ok(await storeHolds(page, 'level_1_time'), 'the record came back from IndexedDB');
    await wait(1000);
    await touch.tap(at.play);
    await wait(1500);
    if (shots) await page.screenshot({ path: path.join(shots, 'touch-selection-after.png') });
    assert.ok(!whiteish(await pixel(page, at.level2Lock)), 'level 2 is open after the reload');

    // A second tab of the game is told it is open already, and does not start.
    const second = await browser.newPage();
    await second.goto(base + 'index.html');
    await second.waitForFunction(
      () => document.getElementById('notice').textContent.includes('already open'), { timeout: 10000 });
    await second.close();
  } catch (e) {
    e.message += '\n' + log.filter((l) => !l.includes('GL Driver')).slice(-30).join('\n');
    throw e;
  } finally {
    await browser.close();
    server.close();
    rmSync(profile, { recursive: true, force: true });
  }
});
