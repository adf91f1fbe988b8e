// A phone's shape: a square Blocks game played by real touches in the page scores and fills
// the board exactly as the native headless build does for the same seed and the same moves.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {blocksScene, boardKey, nextMove, scoreOf} from "./blocks.mjs";
import {ask, launchBrowser, PHONE, nativeRun, nodeMiddle, openGame, pageMapping, servePage, touchInput} from "./lib.mjs";

const SEED = 7;
const MOVES = 8;
let server, browser;
before(async () => {
  server = await servePage();
  browser = await launchBrowser(PHONE);
});
after(async () => { await browser.close(); server.close(); });

test("a game played by touch scores as the native build does", async () => {
  const {page, errors} = await openGame(browser.context, server.url, `seed=${SEED}`);
  const touch = await touchInput(browser.context, page);
  await ask(page, "wait 3");
  const toPage = await pageMapping(page);
  const at = ([x, y]) => toPage(x, y);

  await touch.tap(at(await nodeMiddle(page, "text=Blocks")));
  await ask(page, "wait 1.5");
  await touch.tap(at(await nodeMiddle(page, "text=8x8")));
  await ask(page, "wait 2");

  const moves = [];
  let scene = blocksScene((await ask(page, "dump")).tree);
  assert.ok(scene, "touching Blocks and 8x8 opened no game");
  while (moves.length < MOVES) {
    const move = nextMove(scene);
    if (!move) break;
    await touch.drag(at(move.from), at(move.to));
    await ask(page, "wait 1.5");
    moves.push(move);
    scene = blocksScene((await ask(page, "dump")).tree);
  }
  assert.ok(moves.length >= 4, `only ${moves.length} moves could be played`);
  const pageScore = scoreOf(scene);
  assert.ok(pageScore > 0, "the touches scored nothing");

  const script = ["wait 3", "tapnode text=Blocks", "wait 1.5", "tapnode text=8x8", "wait 2",
                  ...moves.flatMap((m) => [`drag ${m.from.join(" ")} ${m.to.join(" ")} 0.8`, "wait 1.5"]),
                  "dump", "quit"].join("\n");
  // The native frame of the page's own pixel size lays the game out the same.
  const [width, height] = (await ask(page, "window")).frame;
  const answers = nativeRun(["--seed", String(SEED), "--window", `${width}x${height}`], script);
  const nativeScene = blocksScene(answers.find((a) => a.tree).tree);
  assert.equal(pageScore, scoreOf(nativeScene), "the page and the native build scored differently");
  assert.equal(boardKey(scene), boardKey(nativeScene), "the boards differ");
  assert.deepEqual(errors, []);
});

test("a second finger is ignored, and a cancelled touch puts the piece back", async () => {
  const {page, errors} = await openGame(browser.context, server.url, `seed=${SEED}`);
  const touch = await touchInput(browser.context, page);
  for (const line of ["wait 3", "tapnode text=Blocks", "wait 1.5", "tapnode text=8x8", "wait 2"]) await ask(page, line);
  const toPage = await pageMapping(page);
  const at = ([x, y]) => toPage(x, y);
  let scene = blocksScene((await ask(page, "dump")).tree);
  const empty = boardKey(scene);
  const move = nextMove(scene);
  const from = at(move.from), to = at(move.to);

  // Over the right cells, the browser calls the touch off: nothing is placed.
  await touch.send("touchStart", [{x: from.x, y: from.y, id: 1}]);
  for (let i = 1; i <= 10; ++i) {
    await touch.send("touchMove", [{x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10, id: 1}]);
    await new Promise((done) => setTimeout(done, 40));
  }
  await touch.send("touchCancel", []);
  await ask(page, "wait 1.5");
  assert.equal(boardKey(blocksScene((await ask(page, "dump")).tree)), empty, "a cancelled touch placed the piece");

  // A second finger down and up during the drag changes nothing; the first one still drops.
  await touch.send("touchStart", [{x: from.x, y: from.y, id: 1}]);
  for (let i = 1; i <= 10; ++i) {
    const point = {x: from.x + ((to.x - from.x) * i) / 10, y: from.y + ((to.y - from.y) * i) / 10, id: 1};
    // The browser's touch list lifts the second finger where it leaves the list.
    if (i === 5) await touch.send("touchStart", [point, {x: 40, y: 60, id: 2}]);
    else await touch.send("touchMove", [point]);
    await new Promise((done) => setTimeout(done, 40));
  }
  await touch.send("touchEnd", []);
  await ask(page, "wait 1.5");
  scene = blocksScene((await ask(page, "dump")).tree);
  assert.notEqual(boardKey(scene), empty, "the first finger's drop was lost to the second finger");
  assert.deepEqual(errors, []);
});
