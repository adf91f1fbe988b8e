/*
 * Simulates a board of sliding blocks on a flat list, with row 0 as the floor. settle() repeats
 * pass() until a pass clears no row, and rowBlocks(), covers() and rowHits() answer its questions
 * about position. bestMove() settles a copy of the board for each possible slide, while
 * randomRow() and randomBoard() build boards from the caller's generator and load() copies a list
 * into the game's own board. Blocks of one row must not overlap, since a row counts as full when
 * its widths add up to kColumns.
 */
#pragma once

#include <algorithm>
#include <random>
#include <vector>

#include "slide/DragDragMapData.h"
#include "slide/DragDragTileData.h"

// A plain Block Slide board kept as a list of blocks, with its own settle and an exhaustive
// best-move search that copies the whole list for every candidate. It shares no code with
// the game's board, so the two can check each other; the benchmark times it as the baseline.
namespace slideref {

constexpr int kRows = 10;
constexpr int kColumns = 8;

// column is the leftmost cell, so a block fills column to column + width - 1.
struct Block {
    int column, row, width, type;
};
using Board = std::vector<Block>;

inline std::vector<int> rowBlocks(const Board& b, int row) {
    std::vector<int> out;
    for (int i = 0; i < int(b.size()); ++i)
        if (b[i].row == row) out.push_back(i);
    // Left to right order makes a block's neighbours in this list the limits of its slide.
    std::sort(out.begin(), out.end(), [&](int l, int r) { return b[l].column < b[r].column; });
    return out;
}

// Both ranges leave out their right end, so touching is not overlapping: a 2-wide block at column
// 0 does not cover a range starting at 2.
inline bool covers(const Block& k, int column, int width) {
    return k.column < column + width && k.column + k.width > column;
}

inline bool rowHits(const Board& b, int row, int column, int width) {
    for (const Block& k : b)
        if (k.row == row && covers(k, column, width)) return true;
    return false;
}

// One trial pass; the rows it cleared.
inline int pass(Board& b) {
    int cleared = 0;
    int row = 0;
    // Walks upwards, but returns to the landing row after a fall and stays on the same row after a
    // clear, because the rows above have moved down into it. It ends because each fall lowers a
    // block and each clear removes some.
    while (row < kRows) {
        const std::vector<int> blocks = rowBlocks(b, row);
        int filled = 0;
        for (int i : blocks) filled += b[i].width;
        int fellTo = -1;
        if (row > 0)
            for (int i : blocks) {
                // Stays 0, the floor, when no lower row has a block under this one.
                int landing = 0;
                for (int below = row - 1; below >= 0; --below)
                    if (rowHits(b, below, b[i].column, b[i].width)) {
                        landing = below + 1;
                        break;
                    }
                if (landing != row) {
                    b[i].row = landing;
                    fellTo = landing;
                    // b has changed, so filled is out of date; the walk restarts from the landing
                    // row, which may now be full.
                    break;
                }
            }
        if (fellTo >= 0) {
            row = fellTo;
            continue;
        }
        if (filled != kColumns) {
            ++row;
            continue;
        }
        std::vector<bool> dead(b.size(), false);
        bool tornBelow = false;
        for (int i : blocks) {
            // Only specials in the full row take neighbours with them; a special taken from the
            // row above or below sets off nothing further.
            if (b[i].type == DragDragTileData::kSpecialType)
                for (int j = 0; j < int(b.size()); ++j) {
                    const bool near = b[j].row == row + 1 || b[j].row == row - 1;
                    if (dead[j] || !near || !covers(b[j], b[i].column, b[i].width)) continue;
                    dead[j] = true;
                    tornBelow = tornBelow || b[j].row == row - 1;
                }
            dead[i] = true;
        }
        Board kept;
        for (int j = 0; j < int(b.size()); ++j)
            if (!dead[j]) kept.push_back(b[j]);
        for (Block& k : kept)
            if (k.row > row) --k.row;
        b = kept;
        ++cleared;
        // Goes back to the row that lost a block. This cannot pass below 0, since tornBelow needs
        // a block in row - 1.
        if (tornBelow) --row;
    }
    return cleared;
}

// A pass that only drops blocks returns 0 and ends the loop, with its falls kept in b.
inline int settle(Board& b) {
    int total = 0;
    while (int n = pass(b)) total += n;
    return total;
}

inline DragDragMapData::Move bestMove(const Board& board) {
    DragDragMapData::Move best;
    for (int row = 0; row < kRows; ++row) {
        const std::vector<int> blocks = rowBlocks(board, row);
        for (size_t n = 0; n < blocks.size(); ++n) {
            const Block& k = board[blocks[n]];
            const int leftEnd = n == 0 ? 0 : board[blocks[n - 1]].column + board[blocks[n - 1]].width;
            const int rightEnd = n + 1 == blocks.size() ? kColumns : board[blocks[n + 1]].column;
            std::vector<int> targets;
            // Nearest targets come first, left before right: a 1-wide block at column 3, free from
            // 1 to 5, tries 2, 1, 4, 5.
            for (int t = k.column - 1; t >= leftEnd; --t) targets.push_back(t);
            for (int t = k.column + 1; t + k.width <= rightEnd; ++t) targets.push_back(t);
            for (int t : targets) {
                Board copy = board;
                copy[blocks[n]].column = t;
                const int rows = settle(copy);
                // The strict > keeps the first of equal moves: lower row, then block further left,
                // then target order.
                if (rows > best.rows) best = {k.column, row, t, rows};
            }
        }
    }
    return best;
}

// A generated row: widths 1-4 leaving 1 to 3 cells empty, gaps anywhere.
inline std::vector<Block> randomRow(std::mt19937& rng, int specialOneIn) {
    std::vector<int> widths;
    int used = 0;
    for (;;) {
        const int w = 1 + int(rng() % 4);
        if (used + w > 7) break;
        widths.push_back(w);
        used += w;
    }
    // Drawing 4 and 4 stops at used = 4; one 1-wide block brings it to 5 and leaves 3 cells empty.
    // The row is never full by itself.
    while (8 - used > 3) {
        widths.push_back(1);
        ++used;
    }
    std::shuffle(widths.begin(), widths.end(), rng);
    int free = 8 - used;
    std::vector<Block> out;
    int column = 0;
    for (int w : widths) {
        while (free > 0 && rng() % 3 == 0) {
            ++column;
            --free;
        }
        // specialOneIn must not be 0, as it is a divisor.
        const int type = rng() % specialOneIn == 0 ? DragDragTileData::kSpecialType : int(rng() % 7);
        out.push_back({column, 0, w, type});
        column += w;
    }
    return out;
}

// A settled board as play leaves it: rows rise under the stack and random slides are made.
inline Board randomBoard(std::mt19937& rng, int risings, int specialOneIn) {
    Board b;
    for (int i = 0; i < risings; ++i) {
        Board raised;
        // k is a copy, so b stays as it was; blocks lifted past row 9 are dropped.
        for (Block k : b)
            if (++k.row < kRows) raised.push_back(k);
        for (const Block& k : randomRow(rng, specialOneIn)) raised.push_back(k);
        b = raised;
        settle(b);
        if (!b.empty() && rng() % 2 == 0) {
            const int i0 = int(rng() % b.size());
            const Block& k = b[i0];
            const std::vector<int> blocks = rowBlocks(b, k.row);
            const auto at = std::find(blocks.begin(), blocks.end(), i0) - blocks.begin();
            const int leftEnd = at == 0 ? 0 : b[blocks[at - 1]].column + b[blocks[at - 1]].width;
            const int rightEnd = at + 1 == int(blocks.size()) ? kColumns : b[blocks[at + 1]].column;
            // Picks any free column, the present one included: with leftEnd 2, rightEnd 7 and
            // width 2 that is 2 to 5.
            b[i0].column = leftEnd + int(rng() % (rightEnd - k.width - leftEnd + 1));
            settle(b);
        }
    }
    return b;
}

// Puts the blocks into a game board, which owns them from then on.
inline void load(DragDragMapData& data, const Board& b) {
    for (const Block& k : b) {
        auto* block = new DragDragTileData(k.width, k.type);
        block->row = k.row;
        data.put(block, k.column, k.row);
    }
}

}  // namespace slideref
