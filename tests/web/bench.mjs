// The page's figures in headless Chromium (`make bench-web`), beside their targets: what a
// first visit transfers (gzip), navigation to the first frame, frames per second while a
// piece is dragged, the CPU an idle tab takes, and the page's memory. Not a test: it prints.
import {readdirSync, readFileSync} from "node:fs";
import {join} from "node:path";
import {gzipSync} from "node:zlib";

import {blocksScene, nextMove} from "./blocks.mjs";
import {ask, launchBrowser, openGame, pageDir, pageMapping, servePage, sleep} from "./lib.mjs";

const pageFiles = ["index.html", "quirnel.js", "quirnel.wasm", "quirnel.data", "sw.js", "manifest.webmanifest", "icon.png"];
const compressed = pageFiles.filter((f) => readdirSync(pageDir).includes(f))
  .reduce((sum, f) => sum + gzipSync(readFileSync(join(pageDir, f)), {level: 9}).length, 0);

const server = await servePage();
const browser = await launchBrowser({viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625});
try {
  const started = Date.now();
  const {page, context} = {...(await openGame(browser.context, server.url, "seed=7")), context: browser.context};
  await page.waitForFunction(() => Module.quirnelFirstFrameAt !== undefined);
  const firstFrame = await page.evaluate(() => Module.quirnelFirstFrameAt);

  const cdp = await context.newCDPSession(page);
  await cdp.send("Performance.enable");
  await ask(page, "wait 3");
  await sleep(1000);
  const metric = async (name) => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
  const idleStart = await metric("TaskDuration");
  await sleep(5000);
  const idleCpu = ((await metric("TaskDuration")) - idleStart) / 5;

  for (const line of ["tapnode text=Blocks", "wait 1.5", "tapnode text=8x8", "wait 2"]) await ask(page, line);
  const move = nextMove(blocksScene((await ask(page, "dump")).tree), {lifted: false});
  const toPage = await pageMapping(page);
  const from = toPage(...move.from), to = toPage(...move.to);
  await page.mouse.move(from.x, from.y);
  await page.mouse.down();
  const framesBefore = await page.evaluate(() => Module._quirnelFramesRun());
  const dragStart = Date.now();
  for (let i = 0; i < 120; ++i) {
    const t = (i % 40) / 40;
    await page.mouse.move(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t);
    await sleep(16);
  }
  const fps = ((await page.evaluate(() => Module._quirnelFramesRun())) - framesBefore) / ((Date.now() - dragStart) / 1000);
  await page.mouse.up();
  const heap = await metric("JSHeapUsedSize");
  const wasm = await page.evaluate(() => Module.HEAP8.length);

  const rows = [
    ["first visit, gzip", `${(compressed / 1e6).toFixed(2)} MB`, "<= 5 MB"],
    ["navigation to first frame", `${Math.round(firstFrame)} ms`, "<= 1000 ms (local server)"],
    ["frames per second, dragging", fps.toFixed(1), "60"],
    ["idle tab CPU", `${(idleCpu * 100).toFixed(1)} % of a core`, "< 5 %"],
    ["memory (wasm + JS heap)", `${((wasm + heap) / 1e6).toFixed(0)} MB`, ""],
  ];
  console.log("web page (headless Chromium, software GL)   value            target");
  for (const [name, value, target] of rows) console.log(`  ${name.padEnd(42)} ${value.padEnd(16)} ${target}`);
  console.log(`(measured in ${((Date.now() - started) / 1000).toFixed(0)} s; the native figures: make bench)`);
} finally {
  await browser.close();
  server.close();
}
