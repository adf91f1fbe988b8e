// The first visit: the page loads without a console error, and where consent is required the
// box comes first and Accept leads to the title.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {ask, launchBrowser, PHONE, nodeMiddle, openGame, pageMapping, servePage, touchInput} from "./lib.mjs";

let server, browser;
before(async () => {
  server = await servePage();
  browser = await launchBrowser(PHONE);
});
after(async () => { await browser.close(); server.close(); });

test("the page loads with no console error and shows the title", async () => {
  const {page, errors} = await openGame(browser.context, server.url);
  await ask(page, "wait 3");
  assert.equal((await ask(page, "find type=GorvanTitle")).nodes.length, 1, "no title after loading");
  assert.ok(await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!r)),
            "the offline worker was not registered");
  assert.deepEqual(errors, []);
  await page.close();
});

test("consent required: the box first, Accept leads to the title", async () => {
  const {context} = browser;
  await context.clearCookies();
  const {page, errors} = await openGame(context, server.url, "host=consent=1,first_open=1");
  const touch = await touchInput(context, page);
  await ask(page, "wait 1");
  assert.equal((await ask(page, "find type=IOFWConsent")).nodes.length, 1, "no consent box on a first start");
  const toPage = await pageMapping(page);
  for (let i = 0; i < 3 && (await ask(page, "find text=Accept")).nodes.length; ++i) {
    const [x, y] = await nodeMiddle(page, "text=Accept");
    await touch.tap(toPage(x, y));
    await ask(page, "wait 1");
  }
  await ask(page, "wait 2");
  assert.equal((await ask(page, "find type=GorvanTitle")).nodes.length, 1, "Accept did not lead to the title");
  assert.deepEqual(errors, []);
  await page.close();
});

test("once visited, the page starts offline", async () => {
  const {context} = browser;
  const {page} = await openGame(context, server.url);
  await page.waitForFunction(() => navigator.serviceWorker.ready.then(() => !!navigator.serviceWorker.controller ||
                                                                     caches.keys().then((k) => k.length > 0)));
  await page.waitForFunction(() => caches.keys().then((keys) => Promise.all(keys.map((k) => caches.open(k)
    .then((c) => c.keys())))).then((lists) => lists.flat().length >= 7));
  await context.setOffline(true);
  try {
    await page.reload();
    await page.waitForFunction(() => document.documentElement.dataset.quirnel === "ready", null, {timeout: 20000});
    await ask(page, "wait 3");
    assert.equal((await ask(page, "find type=GorvanTitle")).nodes.length, 1, "no title offline");
  } finally {
    await context.setOffline(false);
    await page.close();
  }
});
