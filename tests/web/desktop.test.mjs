// A desktop browser window: the portrait play area letterboxed in the middle, a piece dragged
// with the mouse, and the area fitted again when the window is resized.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {blocksScene, boardKey, nextMove} from "./blocks.mjs";
import {ask, launchBrowser, openGame, pageMapping, servePage, sleep} from "./lib.mjs";

let server, browser;
before(async () => {
  server = await servePage();
  browser = await launchBrowser({viewport: {width: 1280, height: 720}, deviceScaleFactor: 1});
});
after(async () => { await browser.close(); server.close(); });

function assertLetterboxed({frame, area}, width, height) {
  assert.deepEqual(frame, [width, height]);
  const [x, y, w, h] = area;
  assert.ok(h > w, `the play area ${w}x${h} is not portrait`);
  assert.ok(Math.abs(h - height) <= 1 && y <= 1, `the area ${JSON.stringify(area)} does not fill the height`);
  assert.ok(Math.abs(x - (width - w) / 2) <= 1, `the area ${JSON.stringify(area)} is not in the middle`);
}

test("letterboxed, played with the mouse, fitted again on resize", async () => {
  const {page, errors} = await openGame(browser.context, server.url, "seed=7");
  await ask(page, "wait 3");
  assertLetterboxed(await ask(page, "window"), 1280, 720);

  for (const line of ["tapnode text=Blocks", "wait 1.5", "tapnode text=8x8", "wait 2"]) await ask(page, line);
  let scene = blocksScene((await ask(page, "dump")).tree);
  const before = boardKey(scene);
  const move = nextMove(scene, {lifted: false});
  const toPage = await pageMapping(page);
  const from = toPage(...move.from), to = toPage(...move.to);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  for (let i = 1; i <= 16; ++i) {
    await page.mouse.move(from.x + ((to.x - from.x) * i) / 16, from.y + ((to.y - from.y) * i) / 16);
    await sleep(50);
  }
  await page.mouse.up();
  await ask(page, "wait 1.5");
  scene = blocksScene((await ask(page, "dump")).tree);
  assert.notEqual(boardKey(scene), before, "the mouse drag placed nothing");

  await page.setViewportSize({width: 900, height: 1000});
  // The browser's resize event arrives on its own time; the game fits on the frame after it.
  await page.waitForFunction(() => JSON.parse(window.quirnelDriver("window")).frame[0] === 900, null,
                             {timeout: 5000}).catch(() => {});
  assertLetterboxed(await ask(page, "window"), 900, 1000);
  assert.deepEqual(errors, []);
});

test("the browser's Back, Escape and Backspace are the back key", async () => {
  const {page, errors} = await openGame(browser.context, server.url);
  await ask(page, "wait 3");
  const presses = {
    "Back": () => page.goBack({waitUntil: "commit"}).catch(() => {}),
    "Escape": () => page.keyboard.press("Escape"),
    "Backspace": () => page.keyboard.press("Backspace"),
  };
  for (const [name, press] of Object.entries(presses)) {
    await ask(page, "tapnode text=Blocks");
    await ask(page, "wait 1.5");
    assert.equal((await ask(page, "find text=8x8")).nodes.length, 1, "the Blocks menu did not open");
    await press();
    await sleep(200);
    await ask(page, "wait 1.5");
    assert.equal((await ask(page, "find text=8x8")).nodes.length, 0, `${name} did not close the Blocks menu`);
  }
  assert.equal(page.url(), server.url, "Back left the page");
  assert.deepEqual(errors, []);
});
