// What the page's canvas shows matches the native headless build's screenshot of the same
// seed and script, for the title and for a game. The page draws with SDL's software renderer
// here (?renderer=software), as the headless build does. Tolerance: a mean difference under
// 3 of 255 per channel, and under 1.5 % of the pixels off by more than 48 in some channel
// (the tutorial's hand moves on the page's own clock before the script starts).
import assert from "node:assert/strict";
import {readFileSync, rmSync} from "node:fs";
import {tmpdir} from "node:os";
import {join} from "node:path";
import {after, before, test} from "node:test";

import {ask, decodePng, launchBrowser, nativeRun, openGame, pictureDifference, servePage} from "./lib.mjs";

const SEED = 3;
let server, browser, page;
before(async () => {
  server = await servePage();
  // SDL's software renderer draws the page at one pixel per CSS pixel.
  browser = await launchBrowser({viewport: {width: 412, height: 915}, deviceScaleFactor: 1});
  ({page} = await openGame(browser.context, server.url, `seed=${SEED}&renderer=software`));
});
after(async () => { await browser.close(); server.close(); });

async function canvasPicture() {
  const url = await page.evaluate(() => document.getElementById("canvas").toDataURL("image/png"));
  return decodePng(Buffer.from(url.slice(url.indexOf(",") + 1), "base64"));
}

function nativePicture(script, [width, height]) {
  const file = join(tmpdir(), `quirnel-native-${process.pid}-${Date.now()}.png`);
  try {
    nativeRun(["--seed", String(SEED), "--window", `${width}x${height}`], [...script, `screenshot ${file}`, "quit"].join("\n"));
    return decodePng(readFileSync(file));
  } finally {
    rmSync(file, {force: true});
  }
}

const steps = [["the title", ["wait 3"]],
               ["a game", ["tapnode text=Blocks", "wait 1.5", "tapnode text=8x8", "wait 2"]]];

test("the page's pictures match the native build's", async () => {
  const done = [];
  for (const [name, script] of steps) {
    for (const line of script) await ask(page, line);
    done.push(...script);
    const frame = (await ask(page, "window")).frame;
    const difference = pictureDifference(await canvasPicture(), nativePicture(done, frame));
    assert.ok(difference.mean < 3 && difference.farShare < 0.015,
              `${name} differs from the native build's: ${JSON.stringify(difference)}`);
  }
});
