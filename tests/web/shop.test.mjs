// The shop in the page downloads its catalogue and pictures through the browser's fetch: from a
// loopback server it fills its entries (the served pictures appear on screen); a catalogue over
// the desktop's 1 MiB cap is refused; with the server stopped it fails cleanly (the download's error is logged, no entry is drawn). The catalogue's
// default address is the maker's; the browser routes it to the loopback server.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { createServer } from 'node:http';
import { deflateSync } from 'node:zlib';
import { servePage, launch, openGame } from './browser.mjs';

const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const shots = process.env.PARKING_WEB_SHOTS;
const kCatalogueAddress = 'https://quillmarsh.example/projects/shop_test.txt';

// A plain-colour PNG, written here so the test needs no picture file.
function png(width, height, [r, g, b]) {
  const crcTable = [...Array(256)].map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc = (buf) => {
    let c = 0xffffffff;
    for (const byte of buf) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const chunk = (type, data) => {
    const body = Buffer.concat([Buffer.from(type), data]);
    const out = Buffer.alloc(body.length + 8);
    out.writeUInt32BE(data.length, 0);
    body.copy(out, 4);
    out.writeUInt32BE(crc(body), body.length + 4);
    return out;
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8);
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array(width).fill([r, g, b]).flat())]);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk('IHDR', header),
    chunk('IDAT', deflateSync(Buffer.concat(Array(height).fill(row)))), chunk('IEND', Buffer.alloc(0))]);
}

// The shop's server: the catalogue and its pictures, readable from any page (CORS); the
// oversized catalogue is past the 1 MiB a text may have.
async function shopServer() {
  const picture = png(64, 64, [255, 0, 0]);
  let base;
  const server = createServer((req, res) => {
    const headers = { 'Access-Control-Allow-Origin': '*' };
    if (req.url === '/catalogue.txt') {
      res.writeHead(200, { ...headers, 'Content-Type': 'text/plain' });
      res.end(`Red car,${base}red.png,9.99,https://shop.example/red,Fast car\n` +
        `Other red car,${base}red.png,12.50,https://shop.example/other,Roomy`);
    } else if (req.url === '/oversized.txt') {
      res.writeHead(200, { ...headers, 'Content-Type': 'text/plain' });
      res.end('Big car,x.png,1,https://shop.example/big,' + 'x'.repeat(2 << 20));
    } else if (req.url === '/red.png') {
      res.writeHead(200, { ...headers, 'Content-Type': 'image/png' });
      res.end(picture);
    } else {
      res.writeHead(404, headers).end();
    }
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  base = `http://127.0.0.1:${server.address().port}/`;
  return { server, base };
}

// Pixels of the served picture's pure red on screen.
async function redPixels(page) {
  const shot = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const img = new Image();
    img.src = 'data:image/png;base64,' + data;
    await img.decode();
    const c = document.createElement('canvas');
    c.width = img.width;
    c.height = img.height;
    const g = c.getContext('2d');
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    let n = 0;
    for (let i = 0; i < px.length; i += 4) if (px[i] > 240 && px[i + 1] < 16 && px[i + 2] < 16) n++;
    return n;
  }, shot);
}

async function openShop(browser, base, shopBase, log, catalogue = 'catalogue.txt') {
  const page = await browser.newPage();
  page.on('console', (m) => log.push(m.text()));
  await page.setRequestInterception(true);
  page.on('request', async (request) => {
    if (request.url() !== kCatalogueAddress) return request.continue();
    try {
      const answer = await fetch(shopBase + catalogue);
      request.respond({ status: answer.status, headers: { 'Access-Control-Allow-Origin': '*' },
        contentType: 'text/plain', body: await answer.text() });
    } catch {
      request.abort('connectionrefused');
    }
  });
  await page.goto(base + 'index.html?scene=shop&store=memory');
  await page.waitForFunction(() => window.Module && Module.parking && Module.parking.firstFrameMs,
    { timeout: 30000 });
  return page;
}

test('the shop fills from a loopback server, refuses an oversized catalogue, fails cleanly with the server stopped', async () => {
  const { server, base } = await servePage();
  const shop = await shopServer();
  const browser = await launch();
  const log = [];
  try {
    const page = await openShop(browser, base, shop.base, log);
    await wait(4000);
    if (shots) await page.screenshot({ path: `${shots}/shop-filled.png` });
    const red = await redPixels(page);
    assert.ok(red > 500, `the served pictures are on screen (${red} red pixels)`);
    assert.ok(!log.some((l) => l.includes('WWW Error')), 'no download failed');
    await page.close();

    log.length = 0;
    const oversized = await openShop(browser, base, shop.base, log, 'oversized.txt');
    await wait(4000);
    assert.ok(log.some((l) => l.includes('WWW Error') && l.includes('larger than the 1 MiB')),
      'a catalogue over its cap is refused:\n' + log.join('\n'));
    await oversized.close();

    await new Promise((resolve) => shop.server.close(resolve));
    log.length = 0;
    const failing = await openShop(browser, base, shop.base, log);
    await wait(4000);
    if (shots) await failing.screenshot({ path: `${shots}/shop-failed.png` });
    assert.equal(await redPixels(failing), 0, 'no entry is drawn');
    assert.ok(log.some((l) => l.includes('WWW Error')), 'the failure is logged:\n' + log.join('\n'));
    assert.ok(!log.some((l) => l.startsWith('page error')), 'nothing broke in the page');
  } finally {
    await browser.close();
    shop.server.close();
    server.close();
  }
});
