// A hidden page is the game in the background: no frames run until it is shown again, and
// then the game goes on. (Headless Chromium never hides a page itself: the test sets
// document.hidden and sends the browser's visibilitychange event.)
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {ask, launchBrowser, openGame, servePage, sleep} from "./lib.mjs";

let server, browser;
before(async () => {
  server = await servePage();
  browser = await launchBrowser({viewport: {width: 412, height: 915}, deviceScaleFactor: 2});
});
after(async () => { await browser.close(); server.close(); });

const setHidden = (page, hidden) => page.evaluate((h) => {
  Object.defineProperty(document, "hidden", {configurable: true, get: () => h});
  Object.defineProperty(document, "visibilityState", {configurable: true, get: () => (h ? "hidden" : "visible")});
  document.dispatchEvent(new Event("visibilitychange"));
}, hidden);
const framesRun = (page) => page.evaluate(() => Module._quirnelFramesRun());

test("a hidden page runs no frames, and the game resumes when it is shown", async () => {
  const {page, errors} = await openGame(browser.context, server.url, "seed=3");
  await ask(page, "wait 3");
  // A game in play keeps frames coming (its timers and animations).
  for (const line of ["tapnode text=Blocks", "wait 1.5", "tapnode text=8x8", "wait 2"]) await ask(page, line);
  await setHidden(page, true);
  const hiddenAt = await framesRun(page);
  await page.mouse.move(100, 100);
  await page.mouse.move(200, 300);
  await sleep(1000);
  assert.equal(await framesRun(page), hiddenAt, "frames ran while the page was hidden");

  await setHidden(page, false);
  await sleep(500);
  assert.ok(await framesRun(page) > hiddenAt, "no frames after the page was shown again");
  assert.equal((await ask(page, "find type=GorvanScene")).nodes.length, 1, "the game is gone after the return");
  assert.deepEqual(errors, []);
});
