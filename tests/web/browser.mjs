// What the browser tests share: a loopback server for the page (build/web) and the shipped
// solutions, and Debian's Chromium, headless, with WebGL on SwiftShader.
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { execFileSync } from 'node:child_process';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import puppeteer from 'puppeteer-core';

export const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const pageDir = process.env.PARKING_WEB_DIR || path.join(repo, 'build/web');

const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm',
  '.data': 'application/octet-stream', '.txt': 'text/plain', '.png': 'image/png',
  '.csv': 'text/csv' };

// Serves build/web at / and assets/solutions at /solutions/, on 127.0.0.1 and a free port.
export async function servePage() {
  const roots = [['/solutions/', path.join(repo, 'assets/solutions')], ['/', pageDir]];
  const server = createServer(async (req, res) => {
    const url = new URL(req.url, 'http://127.0.0.1');
    for (const [prefix, dir] of roots) {
      if (!url.pathname.startsWith(prefix)) continue;
      const rel = decodeURIComponent(url.pathname.slice(prefix.length)) || 'index.html';
      const file = path.join(dir, rel);
      if (!file.startsWith(dir + path.sep)) break;
      try {
        if (!(await stat(file)).isFile()) break;
        res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
          'Cache-Control': 'no-store' });
        res.end(await readFile(file));
        return;
      } catch { break; }
    }
    res.writeHead(404).end('not found');
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { server, base: `http://127.0.0.1:${server.address().port}/` };
}

// Chromium on PATH (or PARKING_CHROMIUM), as the machine's browser tests start it.
export function chromiumPath() {
  if (process.env.PARKING_CHROMIUM) return process.env.PARKING_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`]).toString().trim();
    } catch { /* next */ }
  }
  throw new Error('no Chromium on PATH (scripts/web.sh installs Debian\'s)');
}

export async function launch({ width = 1280, height = 720, userDataDir } = {}) {
  const args = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--enable-unsafe-swiftshader', '--use-angle=swiftshader', '--autoplay-policy=no-user-gesture-required',
    `--window-size=${width},${height}`];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir,
    defaultViewport: { width, height, deviceScaleFactor: 1 } });
}

// Opens the page at `query` and waits until the game drew its first frame.
export async function openGame(browser, base, query, { timeout = 30000, log = [] } = {}) {
  const page = await browser.newPage();
  page.on('console', (m) => log.push(m.text()));
  page.on('pageerror', (e) => log.push('page error: ' + e.message));
  await page.goto(base + 'index.html' + query);
  await page.waitForFunction(() => window.Module && Module.parking && Module.parking.firstFrameMs,
    { timeout });
  return page;
}
