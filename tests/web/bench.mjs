// The page's figures in headless Chromium (`make bench-web`) beside the native build's, as
// `make bench` measures those (native_figures.py), and the targets: what a first visit
// transfers (gzip), navigation to the first frame, frames per second while a piece is
// dragged, the CPU an idle tab takes, and memory. Then where a drag's frame time goes: the
// game's own frame (script and WebAssembly, inside the animation frame) against the frame
// interval and the CPU of Chromium's GPU process, which draws WebGL (in software without a
// GPU). Not a test: it prints.
import {spawnSync} from "node:child_process";
import {readdirSync, readFileSync} from "node:fs";
import {join} from "node:path";
import {gzipSync} from "node:zlib";

import {blocksScene, nextMove} from "./blocks.mjs";
import {ask, launchBrowser, nativeBinary, openGame, pageDir, pageMapping, servePage, sleep} from "./lib.mjs";

// A phone held upright: 412 × 915 CSS pixels at this many device pixels each.
const RATIO = 2.625;
const DRAG_MOVES = 180;

const pageFiles = ["index.html", "quirnel.js", "quirnel.wasm", "quirnel.data", "sw.js", "manifest.webmanifest", "icon.png"];
const compressed = pageFiles.filter((f) => readdirSync(pageDir).includes(f))
  .reduce((sum, f) => sum + gzipSync(readFileSync(join(pageDir, f)), {level: 9}).length, 0);

// CPU seconds so far of this browser's processes, by kind (browser, renderer, gpu-process...).
function browserCpu(profileMark) {
  const seconds = {};
  for (const pid of readdirSync("/proc").filter((p) => /^\d+$/.test(p))) {
    try {
      const command = readFileSync(`/proc/${pid}/cmdline`, "utf8");
      if (!command.includes(profileMark)) continue;
      const kind = (command.match(/--type=([a-z-]+)/) || [null, "browser"])[1];
      const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
      seconds[kind] = (seconds[kind] || 0) + (Number(fields[11]) + Number(fields[12])) / 100;
    } catch {
      // a process that ended meanwhile
    }
  }
  return seconds;
}

// Time spent inside each animation frame callback (the game's frame runs in one) and when
// each began, while `on`.
function watchFrames() {
  const watch = window.quirnelBenchFrames = {on: false, inside: [], starts: []};
  const request = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => request((time) => {
    const start = performance.now();
    callback(time);
    if (!watch.on) return;
    watch.inside.push(performance.now() - start);
    watch.starts.push(start);
  });
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)] ?? NaN;

async function measurePage(ratio) {
  const server = await servePage();
  const browser = await launchBrowser({viewport: {width: 412, height: 915}, deviceScaleFactor: ratio});
  try {
    await browser.context.addInitScript(watchFrames);
    const {page} = await openGame(browser.context, server.url, "seed=7");
    await page.waitForFunction(() => Module.quirnelFirstFrameAt !== undefined);
    const firstFrame = await page.evaluate(() => Module.quirnelFirstFrameAt);

    const cdp = await browser.context.newCDPSession(page);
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
    // A new place every 16 ms, sent without waiting for each to be handled, as a real mouse
    // does: the page shows what it can of them.
    const framesBefore = await page.evaluate(() => { window.quirnelBenchFrames.on = true; return Module._quirnelFramesRun(); });
    const mark = browser.profileDir;
    const cpuBefore = browserCpu(mark);
    const dragStart = Date.now();
    const sent = [];
    for (let i = 0; i < DRAG_MOVES; ++i) {
      const t = (i % 60) / 60;
      sent.push(cdp.send("Input.dispatchMouseEvent", {type: "mouseMoved", button: "left", buttons: 1,
                                                     x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t}));
      await sleep(16);
    }
    await Promise.all(sent);
    const dragSeconds = (Date.now() - dragStart) / 1000;
    const cpuAfter = browserCpu(mark);
    const watched = await page.evaluate(() => {
      const watch = window.quirnelBenchFrames;
      watch.on = false;
      return {inside: watch.inside, starts: watch.starts, frames: Module._quirnelFramesRun()};
    });
    await page.mouse.up();
    const share = (kind) => (100 * ((cpuAfter[kind] || 0) - (cpuBefore[kind] || 0))) / dragSeconds;
    const heap = await metric("JSHeapUsedSize");
    const wasm = await page.evaluate(() => Module.HEAP8.length);
    return {
      compressedMB: compressed / 1e6, firstFrameMs: firstFrame, idlePercent: idleCpu * 100, memoryMB: (wasm + heap) / 1e6,
      fps: (watched.frames - framesBefore) / dragSeconds,
      gameFrameMs: median(watched.inside),
      intervalMs: median(watched.starts.slice(1).map((s, i) => s - watched.starts[i])),
      gpuPercent: share("gpu-process"), rendererPercent: share("renderer"),
    };
  } finally {
    await browser.close();
    server.close();
  }
}

function measureNative() {
  const run = spawnSync("python3", [join(import.meta.dirname, "native_figures.py"), join(nativeBinary, "..")],
                        {encoding: "utf8"});
  if (run.status !== 0) {
    console.error(`native figures failed: ${run.stderr.trim().split("\n").pop()}`);
    return {};
  }
  return JSON.parse(run.stdout);
}

const started = Date.now();
const web = await measurePage(RATIO);
// The same at one pixel per CSS pixel: the canvas has a seventh of the pixels to fill.
const single = await measurePage(1);
const native = measureNative();
const figure = (value, unit, digits = 1) => (value === undefined || value === null || Number.isNaN(value)
  ? "n/a" : `${value.toFixed(digits)} ${unit}`.trim());
const rows = [
  ["First visit, gzip", figure(web.compressedMB, "MB", 2), "-", "<= 5 MB"],
  ["First frame (page: from navigation, local server; native: from launch)", figure(web.firstFrameMs, "ms", 0),
   `${figure(native.window_first_frame_ms, "ms", 0)} window, ${figure(native.headless_first_frame_ms, "ms", 0)} headless`,
   "<= 1000 ms"],
  ["Memory (page: wasm + JS heap; native: peak resident)", figure(web.memoryMB, "MB", 0),
   `${figure(native.window_peak_mb, "MB", 0)} window, ${figure(native.headless_peak_mb, "MB", 0)} headless`, "-"],
  ["Held drag, Blocks (page: 412 × 915 at ×2.625; native: 1080 × 1920 window)", figure(web.fps, "fps"),
   `${figure(native.drag_software_fps, "fps")} software, ${figure(native.drag_gl_fps, "fps")} OpenGL`, "60 fps"],
  ["Idle title CPU", figure(web.idlePercent, "% of a core", 2), figure(native.idle_title_cpu_percent, "% of a core", 2),
   "< 5 %"],
];
const head = ["Measure", "Web page, headless Chromium", "Native", "Target"];
const widths = head.map((_, i) => Math.max(...[head, ...rows].map((r) => r[i].length)));
const line = (r) => "| " + r.map((c, i) => c.padEnd(widths[i])).join(" | ") + " |";
console.log(line(head));
console.log("|" + widths.map((w) => "-".repeat(w + 2)).join("|") + "|");
for (const r of rows) console.log(line(r));
console.log(`Drag frames: the game's own ${figure(web.gameFrameMs, "ms", 2)} (median, script and WebAssembly) of a ` +
            `${figure(web.intervalMs, "ms")} frame interval; Chromium's GPU process ${figure(web.gpuPercent, "%", 0)} ` +
            `of a core, the page's renderer process ${figure(web.rendererPercent, "%", 0)}. At ×1: ` +
            `${figure(single.fps, "fps")}, the game's ${figure(single.gameFrameMs, "ms", 2)}, the GPU process ` +
            `${figure(single.gpuPercent, "%", 0)}.`);
console.log(`(${((Date.now() - started) / 1000).toFixed(0)} s; load ${(await import("node:os")).loadavg()[0].toFixed(1)}` +
            ` on ${(await import("node:os")).cpus().length} cores)`);
