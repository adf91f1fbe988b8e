// The title's own buttons on a phone: privacy opens the privacy text over the game and closing
// it (its button, Escape, the browser's Back) leaves the title as it was; the sound switch
// silences the game and lets it be heard again, and a reload keeps what it was set to.
import assert from "node:assert/strict";
import {readFileSync} from "node:fs";
import {join} from "node:path";
import {after, before, test} from "node:test";

import {ask, launchBrowser, PHONE, nodeMiddle, openGame, pageMapping, root, servePage, sleep, touchInput} from "./lib.mjs";

const SOUND_KEY = "com.qv.grvn.audio";
let server, browser;
before(async () => {
  server = await servePage();
  browser = await launchBrowser(PHONE);
  // What the page sends to the speakers: audio blocks with something louder than silence in them.
  await browser.context.addInitScript(() => {
    window.quirnelHeard = 0;
    const make = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (...args) {
      const node = make.apply(this, args);
      Object.defineProperty(node, "onaudioprocess", {configurable: true, set(fill) {
        node.addEventListener("audioprocess", (event) => {
          fill.call(node, event);
          if (event.outputBuffer.getChannelData(0).some((v) => Math.abs(v) > 1e-3)) ++window.quirnelHeard;
        });
      }});
      return node;
    };
  });
});
after(async () => { await browser.close(); server.close(); });

async function onTitle(query = "") {
  const {page, errors} = await openGame(browser.context, server.url, query);
  await ask(page, "wait 3");
  const touch = await touchInput(browser.context, page);
  const toPage = await pageMapping(page);
  const tap = async (nodeQuery) => {
    await touch.tap(toPage(...(await nodeMiddle(page, nodeQuery))));
    await ask(page, "wait 0.5");
  };
  return {page, errors, tap};
}

const textBox = (page) => page.evaluate(() => {
  const box = document.getElementById("text");
  return {shown: getComputedStyle(box).display !== "none", title: box.querySelector("h1").textContent,
          text: box.querySelector("pre").textContent};
});
const onScreen = async (page, query) => (await ask(page, "find " + query)).nodes.length;

test("the privacy button opens the privacy text over the title, and closing it returns there", async () => {
  const notice = readFileSync(join(root, "assets", "privacy.txt"), "utf8");
  const {page, errors, tap} = await onTitle();
  const closes = {
    "its Close button": async () => {
      const box = await page.locator("#text button").boundingBox();
      await (await touchInput(browser.context, page)).tap({x: box.x + box.width / 2, y: box.y + box.height / 2});
    },
    "Escape": () => page.keyboard.press("Escape"),
    "the browser's Back": () => page.goBack({waitUntil: "commit"}).catch(() => {}),
  };
  for (const [how, close] of Object.entries(closes)) {
    await tap("frame=buttonPrivacy.png");
    const open = await textBox(page);
    assert.ok(open.shown, "no privacy text");
    assert.equal(open.title, "Privacy");
    assert.equal(open.text, notice);
    assert.equal(await onScreen(page, "type=GorvanTitle"), 1, "the title is not under the text");
    const before = JSON.stringify((await ask(page, "dump")).tree);
    await close();
    await sleep(200);
    await ask(page, "wait 1");
    assert.equal((await textBox(page)).shown, false, `${how} left the text up`);
    assert.equal(JSON.stringify((await ask(page, "dump")).tree), before, `${how} reached the game under the text`);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test("the sound switch turns sound off and on, and a reload keeps it", async () => {
  const heard = async (page, act) => {
    const before = await page.evaluate(() => window.quirnelHeard);
    await act();
    await sleep(600);
    return (await page.evaluate(() => window.quirnelHeard)) > before;
  };
  let {page, errors, tap} = await onTitle();
  assert.equal(await onScreen(page, "frame=iconSoundOn.png"), 1, "sound is not on at first");
  await tap("frame=iconSoundOn.png");
  assert.equal(await onScreen(page, "frame=iconSoundOff.png"), 1, "the switch does not show sound off");
  assert.equal((await ask(page, "settings")).settings[SOUND_KEY], 0, "sound off was not stored");
  assert.equal(await heard(page, () => tap("frame=buttonPrivacy.png")), false, "a button was heard with sound off");
  await page.keyboard.press("Escape");
  await page.close();

  ({page, errors, tap} = await onTitle());
  assert.equal(await onScreen(page, "frame=iconSoundOff.png"), 1, "a reload turned sound on again");
  assert.equal(await heard(page, () => tap("frame=iconSoundOff.png")), true, "turning sound on was not heard");
  assert.equal(await onScreen(page, "frame=iconSoundOn.png"), 1, "the switch does not show sound on");
  await page.close();

  ({page, errors, tap} = await onTitle());
  assert.equal(await onScreen(page, "frame=iconSoundOn.png"), 1, "a reload turned sound off again");
  assert.equal(await heard(page, () => tap("frame=buttonPrivacy.png")), true, "a button was not heard with sound on");
  assert.deepEqual(errors, []);
  await page.close();
});
