// What every page test needs: the built page served on this machine, Chromium from the PATH,
// the page opened and ready, and the automation driver inside it.
import {spawnSync} from "node:child_process";
import {createReadStream, existsSync, mkdtempSync, rmSync, statSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {delimiter, extname, join, resolve} from "node:path";
import {chromium} from "playwright-core";

export const root = resolve(import.meta.dirname, "../..");
export const pageDir = process.env.QUIRNEL_WEB_DIR || join(root, "build-web");
export const nativeBinary = process.env.QUIRNEL_NATIVE || join(root, "build", "quirnel");

const types = {".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
               ".data": "application/octet-stream", ".webmanifest": "application/manifest+json",
               ".png": "image/png"};

// A static server for the page folder, on a free loopback port.
export async function servePage() {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://x").pathname);
    const file = join(pageDir, path.endsWith("/") ? path + "index.html" : path);
    if (!file.startsWith(pageDir) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, {"Content-Type": types[extname(file)] || "application/octet-stream"});
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return {url: `http://127.0.0.1:${server.address().port}/`, close: () => server.close()};
}

function onPath(name) {
  for (const dir of (process.env.PATH || "").split(delimiter)) {
    const file = join(dir, name);
    if (existsSync(file)) return file;
  }
  return null;
}

// Debian's Chromium, headless, with a fresh profile of its own every time.
export async function launchBrowser(contextOptions = {}) {
  const executablePath = process.env.CHROMIUM || onPath("chromium") || onPath("chromium-browser");
  if (!executablePath) throw new Error("no chromium on the PATH (make test-web installs Debian's)");
  const userDataDir = mkdtempSync(join(tmpdir(), "quirnel-chromium-"));
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath,
    headless: true,
    args: ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
           "--disable-component-update", "--disable-sync", "--autoplay-policy=no-user-gesture-required"],
    ...contextOptions,
  });
  return {context, close: async () => { await context.close(); rmSync(userDataDir, {recursive: true, force: true}); }};
}

// Opens the page and waits until the game runs; console errors are collected on the way.
export async function openGame(context, url, query = "") {
  const page = await context.newPage();
  const errors = [];
  page.on("console", (message) => { if (message.type() === "error") errors.push(message.text()); });
  page.on("pageerror", (error) => errors.push(String(error) + (process.env.QUIRNEL_STACKS ? error.stack : "")));
  await page.goto(url + (query ? "?" + query : ""));
  await page.waitForFunction(() => document.documentElement.dataset.quirnel === "ready", null, {timeout: 20000});
  return {page, errors};
}

// One driver command in the page; its answer as an object.
export async function ask(page, line) {
  const text = await page.evaluate((l) => window.quirnelDriver(l), line);
  const answer = text ? JSON.parse(text) : null;
  if (answer && answer.error) throw new Error(`${line}: ${answer.error}`);
  return answer;
}

// Design points of the game's world to the page's CSS pixels.
export async function pageMapping(page) {
  const w = await ask(page, "window");
  const ratio = await page.evaluate(() => window.devicePixelRatio);
  const [ax, atop, , ah] = w.area;
  return (x, y) => ({x: (ax + x * w.scale) / ratio, y: (atop + ah - y * w.scale) / ratio});
}

export function walk(node, out = []) {
  out.push(node);
  for (const child of node.children || []) walk(child, out);
  return out;
}

export function first(nodes, props) {
  return nodes.find((n) => Object.entries(props).every(([k, v]) => n[k] === v)) || null;
}

// The native build's answers to a driver script, read from its headless run.
export function nativeRun(args, script) {
  const profile = mkdtempSync(join(tmpdir(), "quirnel-native-"));
  try {
    const run = spawnSync(nativeBinary, ["--headless", "--assets", join(root, "assets"), "--profile", profile,
                                         ...args, "--script", "-"], {input: script, encoding: "utf8", maxBuffer: 1 << 28});
    if (run.status !== 0) throw new Error(`native run failed: ${run.stderr}`);
    return run.stdout.trim().split("\n").map((line) => JSON.parse(line));
  } finally {
    rmSync(profile, {recursive: true, force: true});
  }
}

export const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// Real touch events through the browser's input pipeline, one finger.
export async function touchInput(context, page) {
  const cdp = await context.newCDPSession(page);
  const send = (type, points) => cdp.send("Input.dispatchTouchEvent", {type, touchPoints: points});
  return {
    async tap({x, y}) {
      await send("touchStart", [{x, y, id: 1}]);
      await sleep(60);
      await send("touchEnd", []);
      await sleep(60);
    },
    async drag(from, to, seconds = 0.8, steps = 16) {
      await send("touchStart", [{x: from.x, y: from.y, id: 1}]);
      for (let i = 1; i <= steps; ++i) {
        await sleep((seconds * 1000) / steps);
        const t = i / steps;
        await send("touchMove", [{x: from.x + (to.x - from.x) * t, y: from.y + (to.y - from.y) * t, id: 1}]);
      }
      await send("touchEnd", []);
    },
    send,
  };
}

// The middle of the first visible node a driver query finds, in design points.
export async function nodeMiddle(page, query) {
  const nodes = (await ask(page, "find " + query)).nodes;
  if (!nodes.length) throw new Error("nothing on screen matches " + query);
  const [x, y, w, h] = nodes[0].box;
  return [x + w / 2, y + h / 2];
}
