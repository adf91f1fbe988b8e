// Records survive: a reload keeps the best score, the tutorial and the consent, and so does
// closing the page the moment a game has ended.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {blocksScene, nextMove} from "./blocks.mjs";
import {ask, first, launchBrowser, PHONE, openGame, servePage, walk} from "./lib.mjs";

const LEVEL_END_TAG = 44739;
const TUTORIAL_KEY = "c.qv.grvn.tut.o";
let server, browser;
before(async () => {
  server = await servePage();
  browser = await launchBrowser(PHONE);
});
after(async () => { await browser.close(); server.close(); });

// A whole square game through the driver, to its level-end box.
async function playToTheEnd(page) {
  for (const line of ["wait 3", "tapnode text=Blocks", "wait 1.5", "tapnode text=8x8", "wait 2"]) await ask(page, line);
  for (let turn = 0; turn < 300; ++turn) {
    const scene = blocksScene((await ask(page, "dump")).tree);
    if (first(walk(scene), {tag: LEVEL_END_TAG})) return;
    const move = nextMove(scene);
    await ask(page, move ? `drag ${move.from.join(" ")} ${move.to.join(" ")} 0.3` : "wait 1");
    await ask(page, "wait 0.8");
  }
  throw new Error("no level-end box after 300 turns");
}

const settingsOf = async (page) => (await ask(page, "settings")).settings;
const bestKeys = (settings) => Object.keys(settings).filter((k) => /best|high|hs/i.test(k) && settings[k] > 0);

test("a reload keeps the best score, the tutorial and the consent", async () => {
  const query = "seed=5&host=consent=1";
  let {page} = await openGame(browser.context, server.url, query);
  // The consent box of a first start, accepted.
  await ask(page, "wait 1");
  for (let i = 0; i < 3 && (await ask(page, "find text=Accept")).nodes.length; ++i) {
    await ask(page, "tapnode text=Accept");
    await ask(page, "wait 1");
  }
  await playToTheEnd(page);
  await ask(page, "wait 2");
  const before = await settingsOf(page);
  assert.equal(before[TUTORIAL_KEY], 4, "the tutorial was not stored as done");
  assert.ok(bestKeys(before).length > 0, "no best score stored: " + JSON.stringify(before));
  await page.reload();
  await page.waitForFunction(() => document.documentElement.dataset.quirnel === "ready");
  await ask(page, "wait 1");
  assert.equal((await ask(page, "find type=IOFWConsent")).nodes.length, 0, "consent was asked again");
  const afterReload = await settingsOf(page);
  for (const key of [TUTORIAL_KEY, ...bestKeys(before)]) assert.equal(afterReload[key], before[key], key);
  await page.close();
});

test("closing the page right after a game ends keeps its best score", async () => {
  let {page} = await openGame(browser.context, server.url, "seed=11");
  const start = await settingsOf(page);
  await playToTheEnd(page);
  const ended = await settingsOf(page);
  // Let the page's own loop run its store sync, as it does right after a player's last move.
  await page.evaluate(() => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(done))));
  await page.close();
  ({page} = await openGame(browser.context, server.url));
  const reopened = await settingsOf(page);
  const played = Object.keys(ended).filter((k) => ended[k] !== start[k]);
  assert.ok(played.length > 0, "the game stored nothing");
  for (const key of played) assert.equal(reopened[key], ended[key], key);
  await page.close();
});

test("a browser that keeps no storage says the records are not saved", async () => {
  const page = await browser.context.newPage();
  await page.addInitScript(() => Object.defineProperty(window, "indexedDB", {value: undefined}));
  await page.goto(server.url);
  await page.waitForFunction(() => document.documentElement.dataset.quirnel === "ready");
  const notice = (await ask(page, "find text=Progress will not be saved: the profile cannot be written")).nodes;
  assert.equal(notice.length, 1, "no notice that progress will not be saved");
  await page.close();
});
