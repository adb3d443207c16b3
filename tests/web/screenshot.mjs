// Saves a picture of the page as headless Chromium shows it, for looking at by eye:
//   node screenshot.mjs '?scene=menu&store=memory' shot.png [milliseconds to wait]
import { servePage, launch, openGame } from './browser.mjs';

const [query = '?scene=menu&store=memory', file = 'page.png', wait = '2000'] = process.argv.slice(2);
const { server, base } = await servePage();
const browser = await launch();
const log = [];
try {
  const page = await openGame(browser, base, query, { log });
  await new Promise((resolve) => setTimeout(resolve, Number(wait)));
  await page.screenshot({ path: file });
  console.log(JSON.stringify(await page.evaluate(() => Module.parking)));
} finally {
  if (process.env.VERBOSE) console.log(log.join('\n'));
  await browser.close();
  server.close();
}
