// What every page test needs: the built page served on this machine, Chromium from the PATH,
// the page opened and ready, and the automation driver inside it.
import {spawnSync} from "node:child_process";
import {createReadStream, existsSync, mkdtempSync, rmSync, statSync} from "node:fs";
import {createServer} from "node:http";
import {tmpdir} from "node:os";
import {delimiter, extname, join, resolve} from "node:path";
import zlib from "node:zlib";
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
// A phone held upright: the shape and touch screen most players have.
export const PHONE = {viewport: {width: 412, height: 915}, deviceScaleFactor: 2.625, hasTouch: true, isMobile: true};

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
  return {context, profileDir: userDataDir,
          close: async () => { await context.close(); rmSync(userDataDir, {recursive: true, force: true}); }};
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

// The pixels of an 8-bit RGB or RGBA PNG (all that our encoder and the canvas write), as RGBA.
export function decodePng(bytes) {
  const {inflateSync} = zlib;
  let width = 0, height = 0, type = 0;
  const chunks = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const name = bytes.toString("ascii", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (name === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error("only 8-bit, non-interlaced PNGs");
      type = body[9];
    } else if (name === "IDAT") {
      chunks.push(body);
    }
    at += 12 + length;
  }
  const channels = type === 6 ? 4 : type === 2 ? 3 : 0;
  if (!channels) throw new Error("only RGB or RGBA PNGs");
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      let v = line[x];
      if (filter === 1) v += a;
      else if (filter === 2) v += b;
      else if (filter === 3) v += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      rows[y * stride + x] = v & 255;
    }
  }
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; ++i)
    for (let k = 0; k < channels; ++k) rgba[i * 4 + k] = rows[i * channels + k];
  return {width, height, rgba};
}

// How far two pictures of one size are apart: the mean difference per channel, and the share
// of pixels where some channel differs by more than `far`.
export function pictureDifference(one, two, far = 48) {
  if (one.width !== two.width || one.height !== two.height)
    throw new Error(`sizes differ: ${one.width}x${one.height} and ${two.width}x${two.height}`);
  let sum = 0, farPixels = 0;
  for (let i = 0; i < one.rgba.length; i += 4) {
    let most = 0;
    for (let k = 0; k < 3; ++k) {
      const d = Math.abs(one.rgba[i + k] - two.rgba[i + k]);
      sum += d;
      most = Math.max(most, d);
    }
    if (most > far) ++farPixels;
  }
  const pixels = one.width * one.height;
  return {mean: sum / (pixels * 3), farShare: farPixels / pixels};
}
