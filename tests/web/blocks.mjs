// A square 8 x 8 Blocks player over the driver's dump: the tutorial's hinted cells first,
// then the first piece that fits anywhere. Moves are in the game's design points.
import {first, walk} from "./lib.mjs";

const TILE = 102;  // a square cell in board points
const LIFT = 204;  // a dragged piece floats this far above the finger (plus half its height)
const SIDE = 8;

export function blocksScene(tree) {
  return walk(tree).find((n) => n.type === "GorvanScene") || null;
}

// The score shown at the top middle of the game.
export function scoreOf(scene) {
  const middle = scene.box[0] + scene.box[2] / 2;
  const numbers = walk(scene).filter((n) => n.type === "Label" && /^\d+$/.test(n.text || "") &&
                                            Math.abs(n.box[0] + n.box[2] / 2 - middle) < 2);
  numbers.sort((a, b) => b.box[1] - a.box[1]);
  return numbers.length ? Number(numbers[0].text) : null;
}

export function boardOf(scene) {
  const board = first(scene.children, {type: "GorvanMap"});
  const [bx, by, bw] = board.box;
  const cell = bw / SIDE;
  const filled = new Set(), hints = new Set();
  for (const n of walk(board).slice(1)) {
    if (n.type !== "GorvanTile") continue;
    const key = `${Math.round((n.box[0] - bx) / cell)},${Math.round((n.box[1] - by) / cell)}`;
    (n.tag === 7373 ? hints : filled).add(key);
  }
  return {bx, by, cell, filled, hints};
}

function piecesOf(scene) {
  const pieces = [];
  for (const p of scene.children) {
    if (p.type !== "GorvanTileSeq") continue;
    const tiles = (p.children || []).filter((t) => t.type === "GorvanTile");
    if (!tiles.length) continue;
    const [px, py, pw, ph] = p.box;
    const side = tiles[0].box[2];
    const cells = tiles.map((t) => [Math.round((t.box[0] - px) / side), Math.round((t.box[1] - py) / side)]);
    const rest = side / TILE;
    pieces.push({box: p.box, cells, content: [pw / rest, ph / rest]});
  }
  return pieces;
}

// The next move as {from, to} design points, or null when nothing fits. A finger's piece
// floats above it; a mouse holds the piece at the pointer (lifted: false).
export function nextMove(scene, {lifted = true} = {}) {
  const {bx, by, cell, filled, hints} = boardOf(scene);
  for (const piece of piecesOf(scene)) {
    for (let a = 0; a < SIDE; ++a) {
      for (let b = 0; b < SIDE; ++b) {
        const covered = piece.cells.map(([i, j]) => [a + i, b + j]);
        if (!covered.every(([c, r]) => c >= 0 && c < SIDE && r >= 0 && r < SIDE && !filled.has(`${c},${r}`))) continue;
        const keys = covered.map(([c, r]) => `${c},${r}`);
        if (hints.size && !(keys.length === hints.size && keys.every((k) => hints.has(k)))) continue;
        const scale = cell / TILE;
        const [cw, ch] = piece.content;
        const [px, py, pw, ph] = piece.box;
        return {from: [px + pw / 2, py + ph / 2],
                to: [bx + a * cell + (cw * scale) / 2, by + b * cell + (ch * scale) / 2 - (lifted ? ch / 2 + LIFT : 0)]};
      }
    }
  }
  return null;
}

// The filled cells, sorted, to compare two boards.
export function boardKey(scene) {
  return [...boardOf(scene).filled].sort().join(" ");
}
